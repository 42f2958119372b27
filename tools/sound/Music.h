#pragma once
// Music loops from note tables: sections of chords and melody played in a form, over a bass line
// drawn from the chords and a beat of sixteenth-note patterns. The loop is drawn on a circle, so
// whatever rings past the end sounds again at the start and the join is seamless.
#include <map>
#include <string>
#include <vector>

#include "sound/Signal.h"

namespace sound {

struct MusicSection {
    std::string chords;  // one chord a bar ("C Am F G7"); "F,G" splits a bar in two
    std::string melody;  // notes with their beats ("E5/2 D5 C5"), "-" a rest, "|" between bars
};

struct MusicPiece {
    double tempo = 120;  // beats a minute, four beats a bar
    std::string key;     // for readers of the table only
    std::string lead = "bell", pad = "strings", bass = "round", bassStyle = "root";
    std::map<std::string, MusicSection> sections;
    std::string form;                         // section names in order ("A A B A")
    std::map<std::string, std::string> beat;  // drum -> 16 steps a bar, repeated ("x...x...")
    double swing = 0;                         // 0..0.5 of a sixteenth that the off eighths of the beat lag
    std::uint64_t seed = 0;
};

const std::vector<std::string>& leadInstruments();

// The loop at `rate`, not yet normalised; false (and `error`) when the table does not read.
bool renderMusic(const MusicPiece& piece, int rate, Samples& out, std::string& error);

// Seconds the loop lasts.
double musicLength(const MusicPiece& piece, std::string& error);

}  // namespace sound
