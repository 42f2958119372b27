#pragma once
// The sound tables: one JSON file a module, each row an effect, a voice or a music loop.
//   {"module": "BRNN", "folder": "Games/BRNN/audio", "sounds": [
//     {"name": "brnn_send_card", "kind": "deal", "length": 0.2, "pitch": 2600},
//     {"name": "womanbull_10", "voice": "female", "text": "牛牛"},
//     {"name": "brnn_background", "music": {"tempo": 120, "sections": {...}, "form": "A B", ...}}]}
// A row's file is res/<folder>/<name>.ogg.
#include <filesystem>
#include <string>
#include <vector>

#include "sound/Effects.h"
#include "sound/Music.h"

namespace sound {

enum class SoundType { Effect, Voice, Music };

struct SoundRow {
    std::string module;
    std::string file;  // relative to res/, with ".ogg"
    SoundType type = SoundType::Effect;
    EffectRecipe effect;
    std::string voice, text;
    MusicPiece music;
};

const char* typeName(SoundType type);

// Every row of every *.json in `folder`, in file-name order; false (and `error`, naming the table and
// the row) on the first row that does not read.
bool loadTables(const std::filesystem::path& folder, std::vector<SoundRow>& rows, std::string& error);

}  // namespace sound
