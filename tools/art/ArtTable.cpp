/*
 * Turns a JSON table of pictures and fonts into flat lists in which each picture to be drawn has
 * an entry of its own. The palette is resolved first, because the colours of images and fonts may
 * refer to it by name. Each image is then laid over the shared defaults, checked, unrolled into
 * its numbered frames if it has any, and followed by copies for its other looks. Fonts are read
 * last and take nothing from the defaults. The first problem met ends the reading with an
 * exception, so a caller never receives a partly filled table.
 */
#include "art/ArtTable.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace art {
namespace {

using Json = nlohmann::json;

// An empty `entry` drops the middle part of the message, which suits problems of the whole file.
// Being marked noreturn lets callers go on without a return value after it.
[[noreturn]] void fail(const std::string& file, const std::string& entry, const std::string& what) {
    throw std::runtime_error(file + ": " + (entry.empty() ? "" : entry + ": ") + what);
}

// Gives -1 for anything but a hex digit, so callers test for a negative value before combining
// digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Errors from parseColor know only the text, so they are caught and thrown again with the file and
// entry in front.
Color colorFrom(const Json& value, const std::map<std::string, Color>& palette, const std::string& file,
                const std::string& entry) {
    if (!value.is_string())
        fail(file, entry, "a colour is a text: \"#rrggbb\", \"#rrggbbaa\" or a palette name");
    const std::string text = value.get<std::string>();
    // The palette is asked first, so a palette name wins over reading the same text as hex digits.
    if (auto it = palette.find(text); it != palette.end()) return it->second;
    try {
        return parseColor(text);
    } catch (const std::exception& e) {
        fail(file, entry, e.what());
    }
}

// The pattern is a printf format for one int: "walk_%02d.png" with 3 gives "walk_03.png".
std::string numbered(const std::string& pattern, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
    return buffer;
}

}  // namespace

Color parseColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour " + text);
    if (text[0] != '#') throw std::runtime_error("bad colour " + text);
    // Alpha starts at 1, so the six-digit form is opaque.
    float v[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, so `v` is never overrun. "#ff8000"
    // becomes 1, 128 / 255 (about 0.502) and 0, with alpha left at 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]), lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bad colour " + text);
        v[i] = static_cast<float>(hi * 16 + lo) / 255;
    }
    return {v[0], v[1], v[2], v[3]};
}

// A missing key and a value that isn't a number both give the fallback without an error. readTable
// doesn't check the keys inside `options`, so a misspelt one shows up only as the fallback in use.
float PictureEntry::option(const char* key, float fallback) const {
    auto it = options.find(key);
    return it != options.end() && it->is_number() ? it->get<float>() : fallback;
}

// A number isn't converted to text here: it gives the fallback, just as a missing key does.
std::string PictureEntry::optionText(const char* key, const std::string& fallback) const {
    auto it = options.find(key);
    return it != options.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Without insets of its own a picture is cut into equal thirds, given as x, y, width and height of
// the middle part: 90 by 60 gives 30, 20, 30, 20.
Insets PictureEntry::caps() const {
    if (insets) return *insets;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {w / 3, h / 3, w / 3, h / 3};
}

ArtTable readTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "", "cannot be read");
    // With exceptions switched off, a syntax error yields a discarded value. That isn't an object
    // either, so the next check catches both cases.
    Json doc = Json::parse(in, nullptr, false);
    if (!doc.is_object()) fail(path, "", "is not a JSON object");
    // Unknown keys are refused so that a misspelling stops the run instead of being silently
    // ignored.
    for (const auto& [key, value] : doc.items()) {
        static const std::vector<std::string> topLevel = {"module", "palette", "defaults", "images", "fonts"};
        if (std::find(topLevel.begin(), topLevel.end(), key) == topLevel.end())
            fail(path, "", "unknown key " + key);
    }
    ArtTable table;
    table.file = path;
    table.module = doc.value("module", std::string());
    if (table.module.empty()) fail(path, "", "names no module");

    std::map<std::string, Color> palette;
    if (auto p = doc.find("palette"); p != doc.end()) {
        if (!p->is_object()) fail(path, "palette", "is not an object");
        // Palette entries are read against an empty palette, so one can't name another and their
        // order doesn't matter.
        for (const auto& [key, value] : p->items())
            palette[key] = colorFrom(value, {}, path, "palette." + key);
    }
    const Json defaults = doc.value("defaults", Json::object());

    static const std::vector<std::string> known = {
        "name", "role",      "size",   "colors", "caption", "captions", "captionColor", "symbol",
        "look", "nineSlice", "insets", "frames", "pressed", "disabled", "options",      "premultiplied",
        "sheet"};
    const Json images = doc.value("images", Json::array());
    if (!images.is_array()) fail(path, "images", "is not a list");
    for (const Json& raw : images) {
        if (!raw.is_object()) fail(path, "", "an image entry is not an object");
        // The entry's keys replace those of the defaults whole, not merged inside: default options
        // {"a": 1} and an entry's {"b": 2} leave only "b".
        Json entry = defaults;
        entry.update(raw);
        const std::string name = entry.value("name", std::string());
        if (name.empty()) fail(path, "", "an image has no name");
        // The merged entry is checked, so a bad key in the defaults is reported under an image's
        // name.
        for (const auto& [key, value] : entry.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                fail(path, name, "unknown key " + key);
        }
        PictureEntry picture;
        picture.table = path;
        picture.role = entry.value("role", std::string());
        if (picture.role.empty()) fail(path, name, "has no role");
        const Json size = entry.value("size", Json());
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
            fail(path, name, "size is [width, height]");
        // Fractions are cut off before the range check, so a width of 0.5 becomes 0 and is
        // refused.
        picture.width = size[0].get<int>();
        picture.height = size[1].get<int>();
        if (picture.width < 1 || picture.height < 1 || picture.width > 4096 || picture.height > 4096)
            fail(path, name, "size out of range");
        for (const Json& c : entry.value("colors", Json::array()))
            picture.colors.push_back(colorFrom(c, palette, path, name));
        picture.caption = entry.value("caption", std::string());
        if (entry.contains("captionColor"))
            picture.captionColor = colorFrom(entry["captionColor"], palette, path, name);
        picture.symbol = entry.value("symbol", std::string());
        picture.look = entry.value("look", std::string("normal"));
        picture.nineSlice = entry.value("nineSlice", false);
        picture.premultiplied = entry.value("premultiplied", false);
        if (auto i = entry.find("insets"); i != entry.end()) {
            if (!i->is_array() || i->size() != 4) fail(path, name, "insets are [x, y, w, h]");
            picture.insets = Insets{(*i)[0].get<float>(), (*i)[1].get<float>(), (*i)[2].get<float>(),
                                 (*i)[3].get<float>()};
            // Giving insets makes the picture nine-sliced even where the entry sets nineSlice to
            // false.
            picture.nineSlice = true;
        }
        picture.options = entry.value("options", Json::object());
        picture.sheet = entry.value("sheet", std::string());

        const Json frames = entry.value("frames", Json());
        std::vector<int> numbers;
        if (frames.is_array() && frames.size() == 2 && frames[0].is_number_integer()) {
            // Both ends are included: [3, 5] gives 3, 4 and 5. When `frames` is absent the list
            // stays empty and the entry is a single picture.
            for (int n = frames[0].get<int>(); n <= frames[1].get<int>(); ++n)
                numbers.push_back(n);
        } else if (!frames.is_null()) {
            fail(path, name, "frames are [first, last]");
        }
        const Json captions = entry.value("captions", Json::array());
        if (numbers.empty()) {
            picture.name = name;
            table.images.push_back(picture);
        } else {
            if (name.find('%') == std::string::npos)
                fail(path, name, "a sequence's name needs a number field");
            // `frame` counts from 0 while `number` keeps the table's own number. Captions go by
            // position, so with frames [3, 5] and two captions, 3 and 4 get their own and 5 keeps
            // the shared caption.
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                PictureEntry one = picture;
                one.name = numbered(name, numbers[i]);
                one.frame = static_cast<int>(i);
                one.frames = static_cast<int>(numbers.size());
                one.number = numbers[i];
                if (i < captions.size()) one.caption = captions[i].get<std::string>();
                table.images.push_back(one);
            }
        }
        // A button's pressed and disabled pictures are the same plate in the other looks.
        for (const char* look : {"pressed", "disabled"}) {
            if (!entry.contains(look)) continue;
            // The copy is of the last entry added. For "disabled" that may already be the pressed
            // picture, which does no harm because name and look are both overwritten. After a
            // sequence it is the last frame.
            PictureEntry other = table.images.back();
            other.name = entry[look].get<std::string>();
            other.look = look;
            table.images.push_back(other);
        }
    }
    const Json fonts = doc.value("fonts", Json::array());
    if (!fonts.is_array()) fail(path, "fonts", "is not a list");
    for (const Json& entry : fonts) {
        if (!entry.is_object()) fail(path, "", "a font entry is not an object");
        FontEntry font;
        font.table = path;
        font.name = entry.value("name", std::string());
        // Checked before the rest so that later messages can name the font; an empty name fails
        // here too.
        if (!font.name.ends_with(".fnt")) fail(path, font.name, "a font's name ends in .fnt");
        for (const auto& [key, value] : entry.items()) {
            static const std::vector<std::string> fontKeys = {"name",    "glyphs", "size",        "color",
                                                              "bottom",  "outline", "outlineColor"};
            if (std::find(fontKeys.begin(), fontKeys.end(), key) == fontKeys.end())
                fail(path, font.name, "unknown key " + key);
        }
        font.glyphs = entry.value("glyphs", std::string());
        if (font.glyphs.empty()) fail(path, font.name, "names no glyphs");
        // The entry's initial value is passed as the fallback, so an absent key keeps the default
        // of FontEntry. The colours below keep theirs in the same way, by being set only when
        // present.
        font.size = entry.value("size", font.size);
        if (font.size < 6 || font.size > 200) fail(path, font.name, "size out of range");
        font.outline = entry.value("outline", font.outline);
        if (entry.contains("color")) font.color = colorFrom(entry["color"], palette, path, font.name);
        if (entry.contains("bottom")) font.bottom = colorFrom(entry["bottom"], palette, path, font.name);
        if (entry.contains("outlineColor"))
            font.outlineColor = colorFrom(entry["outlineColor"], palette, path, font.name);
        table.fonts.push_back(font);
    }
    return table;
}

}  // namespace art
