/*
 * Reads a folder of JSON tables into one flat list of sound rows and checks them on the way.
 * `loadTables` handles what a table's rows share, namely the module, the folder and unique file
 * names, then hands each row to `readRow`, which passes music on to `readMusic`. Reading stops at
 * the first bad row, and its message gains the table and row name on the way out. The file name
 * has to be settled before the row is read, because default seeds are hashed from it.
 */
#include "sound/SoundTable.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace sound {
namespace {

using nlohmann::json;

// Fields absent from the table take the defaults given here. Names, tempo and drums are checked
// before the length is worked out.
bool readMusic(const json& spec, MusicPiece& piece, std::string& error) {
    piece.tempo = spec.value("tempo", 120.0);
    piece.key = spec.value("key", "");
    piece.lead = spec.value("lead", "bell");
    piece.pad = spec.value("pad", "strings");
    piece.bass = spec.value("bass", "round");
    piece.bassStyle = spec.value("bassStyle", "root");
    piece.form = spec.value("form", "");
    piece.swing = spec.value("swing", 0.0);
    // 0 stands for no seed given; `readRow` then puts in one of its own.
    piece.seed = spec.value("seed", 0u);
    static const std::set<std::string> pads{"strings", "organ", "none"}, basses{"round", "synth", "upright"},
        styles{"root", "walk", "pulse", "octave"}, drums{"kick", "snare", "hat", "block", "shaker"};
    if (!pads.count(piece.pad) || !basses.count(piece.bass) || !styles.count(piece.bassStyle)) {
        error = "unknown pad, bass or bassStyle";
        return false;
    }
    if (piece.tempo < 40 || piece.tempo > 240) {
        error = "a tempo of 40 to 240 beats a minute";
        return false;
    }
    const json sections = spec.value("sections", json::object()), beat = spec.value("beat", json::object());
    for (const auto& [name, section] : sections.items())
        piece.sections[name] = {section.value("chords", ""), section.value("melody", "")};
    for (const auto& [drum, pattern] : beat.items()) {
        if (!drums.count(drum)) {
            error = "no drum \"" + drum + "\"";
            return false;
        }
        piece.beat[drum] = pattern.get<std::string>();
    }
    // Failure shows only as a non-empty `error`, so `error` has to be empty when this function is
    // entered.
    const double seconds = musicLength(piece, error);
    if (!error.empty()) return false;
    // At a tempo of 120 a bar of four beats lasts 2 s, so a form may hold 10 to 20 bars.
    if (seconds < 20 || seconds > 40) {
        error = "a loop of " + std::to_string(seconds) + " s: loops last 20 to 40 s";
        return false;
    }
    return true;
}

// The keys decide the type: "music" is looked for first, then "voice", and a row with neither is
// an effect. A row with both is therefore read as music.
bool readRow(const json& row, SoundRow& out, std::string& error) {
    if (row.contains("music")) {
        out.type = SoundType::Music;
        if (!readMusic(row["music"], out.music, error)) return false;
        // Hashing the file name gives a loop the same seed on every run, while differently named
        // loops get their own.
        if (out.music.seed == 0) out.music.seed = hashOf(out.file);
        return true;
    }
    if (row.contains("voice")) {
        out.type = SoundType::Voice;
        out.voice = row["voice"].get<std::string>();
        out.text = row.value("text", "");
        if (out.voice != "male" && out.voice != "female") {
            error = "a voice is \"male\" or \"female\"";
            return false;
        }
        if (out.text.empty()) {
            error = "a voice row needs its text";
            return false;
        }
        return true;
    }
    out.type = SoundType::Effect;
    EffectRecipe& e = out.effect;
    e.kind = row.value("kind", "");
    if (!isEffectKind(e.kind)) {
        error = "no effect kind \"" + e.kind + "\"";
        return false;
    }
    e.length = row.value("length", 0.0);
    e.pitch = row.value("pitch", 0.0);
    e.decay = row.value("decay", 0.0);
    // An absent noise reads as -1, which keeps it apart from a row that asks for 0.
    e.noise = row.value("noise", -1.0);
    e.repeats = row.value("repeats", 0);
    e.notes = row.value("notes", std::vector<double>{});
    // Unlike the music seed, a 0 written in the row is kept here; only an absent seed is replaced
    // by the hash.
    e.seed = row.value("seed", hashOf(out.file));
    if (e.length > 5 || e.length < 0) {
        error = "an effect lasts at most 5 s";
        return false;
    }
    return true;
}

}  // namespace

const char* typeName(SoundType type) {
    switch (type) {
        case SoundType::Effect:
            return "effect";
        case SoundType::Voice:
            return "voice";
        case SoundType::Music:
            return "music";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "?";
}

// Rows are appended, so what `rows` held before stays, and after a failure it also holds the rows
// read up to that point.
bool loadTables(const std::filesystem::path& folder, std::vector<SoundRow>& rows, std::string& error) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration comes in no fixed order; sorting makes the row order, and which error is
    // met first, the same everywhere.
    std::sort(files.begin(), files.end());
    // Shared by all the tables, so two modules that write to the same file are caught as well.
    std::set<std::string> seen;
    for (const auto& path : files) {
        json table;
        try {
            table = json::parse(std::ifstream(path));
        } catch (const std::exception& e) {
            error = path.filename().string() + ": " + e.what();
            return false;
        }
        const std::string module = table.value("module", path.stem().string());
        std::string folderName = table.value("folder", "");
        // "Games/X/audio//" becomes "Games/X/audio", so one folder has one spelling for the
        // duplicate check below. A lone "/" becomes empty and is refused.
        while (!folderName.empty() && folderName.back() == '/')
            folderName.pop_back();
        // The test for empty must come first, since front() needs at least one character. The
        // other two keep the path relative and without steps upward.
        if (folderName.empty() || folderName.find("..") != std::string::npos || folderName.front() == '/') {
            error = path.filename().string() + ": the table needs a folder under res/";
            return false;
        }
        const json sounds = table.value("sounds", json::array());
        for (const json& row : sounds) {
            SoundRow out;
            out.module = module;
            const std::string name = row.value("name", "");
            if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                error = path.filename().string() + ": a row needs a plain name";
                return false;
            }
            out.file = folderName + "/" + name + ".ogg";
            if (!seen.insert(out.file).second) {
                error = path.filename().string() + ": " + out.file + " comes twice";
                return false;
            }
            if (!readRow(row, out, error)) {
                // The right side is built before the assignment, so the reason from `readRow` ends
                // up behind the table and row name.
                error = path.filename().string() + ": " + name + ": " + error;
                return false;
            }
            rows.push_back(std::move(out));
        }
    }
    return true;
}

}  // namespace sound
