#pragma once
// The art tables: one JSON file per module naming each picture, its role, size, colours and caption.
// A name with a printf number ("cl_dt_gxb%04d.png") and "frames" [first, last] stands for a sequence;
// each picture then knows its place in it, and "captions" may give one caption per frame. Pictures with a
// "sheet" are frames of that sprite sheet (docs/sprite-sheet-format.md), packed into one image beside it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"

namespace art {

// Nine-slice caps in pixels, as the engine's cap insets: the middle rectangle (x, y, w, h).
struct Insets {
    float x = 0, y = 0, w = 0, h = 0;
};

struct PictureEntry {
    std::string table;  // the table file it came from, for messages
    std::string name;   // relative to res/, as the layouts name it; a sheet's frame name in a sheet
    // The sprite sheet (relative to res/) that holds this picture as a frame, or empty for a file of its own.
    std::string sheet;
    std::string role;
    int width = 0, height = 0;
    std::vector<Color> colors;
    std::string caption;
    std::optional<Color> captionColor;
    std::string symbol;
    std::string look = "normal";  // normal, pressed, disabled
    bool nineSlice = false;
    // Colour already multiplied by alpha: for pictures drawn with a (one, one) or (one, one minus source
    // colour) blend, which add the colour as it stands, so a transparent pixel must hold black.
    bool premultiplied = false;
    std::optional<Insets> insets;  // none: the engine's default, a third of each side
    int frame = 0;                 // index in its sequence, from 0
    int frames = 1;                // length of its sequence
    int number = 0;                // the number the sequence put into the name
    nlohmann::json options = nlohmann::json::object();

    float phase() const {
        return frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0;
    }
    Color color(std::size_t i, Color fallback) const { return i < colors.size() ? colors[i] : fallback; }
    float option(const char* key, float fallback) const;
    std::string optionText(const char* key, const std::string& fallback = {}) const;
    // The caps the engine will use.
    Insets caps() const;
};

// A bitmap font (engine/text/BitmapFont.h): its glyphs drawn in one row into NAME's picture (NAME with
// ".png" for ".fnt"), each glyph filled, from `color` down to `bottom`, over an outline.
struct FontEntry {
    std::string table;
    std::string name;  // relative to res/, as the layouts and the code name it
    std::string glyphs;
    int size = 24;
    Color color{1, 1, 1, 1};
    std::optional<Color> bottom;
    int outline = 2;
    Color outlineColor{0, 0, 0, 1};
};

struct ArtTable {
    std::string file;
    std::string module;
    std::vector<PictureEntry> images;
    std::vector<FontEntry> fonts;
};

// Reads one table; throws std::runtime_error naming the file and entry on a bad one.
ArtTable readTable(const std::string& path);
Color parseColor(const std::string& text);

}  // namespace art
