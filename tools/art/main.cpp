// hc-artgen: draws every picture the art tables name, at its size, in the style of its role.
//   hc-artgen --tables DIR --out DIR [--font FILE] [--only NAME] [--sheet FILE.png]
// Each *.json in the tables folder is one module's table. The output folder mirrors the source tree: a
// picture named "Modules/Login/x.png" (relative to res/) goes to OUT/res/Modules/Login/x.png, and
// OUT/manifest.json lists them all. Files there that no table names any more are removed, so the folder
// holds exactly what the tables say.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "art/ArtTable.h"
#include "art/Roles.h"
#include "engine/text/FontCache.h"

namespace {

namespace fs = std::filesystem;

// Writes the canvas as a JPEG or PNG, chosen by the extension, and creates missing folders. On
// failure it returns false with the library's message in `error`.
bool save(const art::Canvas& canvas, const fs::path& path, std::string& error, bool premultiplied = false) {
    std::vector<unsigned char> pixels = canvas.rgba8(premultiplied);
    // The surface borrows the bytes of `pixels` instead of copying them, so the vector has to live
    // until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.width(), canvas.height(),
                                                              32, canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // A bare file name such as "sheet.png" has no parent, and then there is no folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    const bool jpeg = path.extension() == ".jpg" || path.extension() == ".jpeg";
    // Any extension other than the two JPEG ones gets PNG data. The JPEG quality is 92.
    const int rc = jpeg ? IMG_SaveJPG(surface, path.c_str(), 92) : IMG_SavePNG(surface, path.c_str());
    if (rc != 0) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return rc == 0;
}

// Returns the exit status for a bad command line, 2, apart from the 1 that main gives when the
// work itself fails.
int usage() {
    std::fprintf(stderr,
                 "usage: hc-artgen --tables DIR --out DIR [--font FILE] [--only NAME] [--sheet FILE.png]\n");
    return 2;
}

// A contact sheet for people: every picture drawn scaled into a cell over a checkerboard, for review.
class Sheet {
public:
    static constexpr int kCell = 200, kColumns = 8;
    // Keeps a full copy of the canvas, because the caller's one is gone before the sheet is laid
    // out in save.
    void add(const art::Canvas& canvas) { cells_.push_back(canvas); }
    bool save(const fs::path& path, std::string& error) const {
        // Rounds up to whole rows: 9 pictures give (9 + 7) / 8 = 2 rows. With no pictures this is
        // 0, and the canvas below still gets one row.
        const int rows = (static_cast<int>(cells_.size()) + kColumns - 1) / kColumns;
        art::Canvas sheet(kColumns * kCell, std::max(1, rows) * kCell);
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const bool dark = ((x / 10) + (y / 10)) % 2 == 0;
                sheet.set(x, y,
                          dark ? art::Color{0.25f, 0.25f, 0.28f, 1} : art::Color{0.33f, 0.33f, 0.36f, 1});
            }
        }
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const art::Canvas& c = cells_[i];
            // Scales the longer side down to 192 pixels, and never scales up. A 768x384 picture
            // gets k = 0.25 and is drawn at 192x96, while a 50x50 one keeps its size.
            const float k = std::min(
                1.0f, static_cast<float>(kCell - 8) / static_cast<float>(std::max(c.width(), c.height())));
            // The 4 pixels centre the 192 pixel area in its 200 pixel cell. Index 9 falls in
            // column 1, row 1, so it starts at (204, 204).
            const int ox = static_cast<int>(i % kColumns) * kCell + 4,
                      oy = static_cast<int>(i / kColumns) * kCell + 4;
            const int w = static_cast<int>(static_cast<float>(c.width()) * k),
                      h = static_cast<int>(static_cast<float>(c.height()) * k);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Takes the nearest source pixel without filtering: at k = 0.25, column 10 of
                    // the cell reads column 40 of the picture.
                    const art::Color p = c.at(static_cast<int>(static_cast<float>(x) / k),
                                              static_cast<int>(static_cast<float>(y) / k));
                    const art::Color d = sheet.at(ox + x, oy + y);
                    // The picture's alpha is used as the mixing weight, so its own colour goes in
                    // as opaque and the checkerboard shows through where it is transparent.
                    sheet.set(ox + x, oy + y, art::mix(d, {p.r, p.g, p.b, 1}, p.a));
                }
            }
        }
        // The leading :: reaches the free function; a plain save would find this member instead.
        return ::save(sheet, path, error);
    }

private:
    std::vector<art::Canvas> cells_;
};

// A sprite sheet the tables fill: its frames packed in rows into one PNG beside the sheet's JSON.
class FrameSheet {
public:
    // Converts to bytes at once, so each frame can have its own premultiplied setting and the
    // canvas need not be kept.
    void add(const std::string& frame, const art::Canvas& canvas, bool premultiplied) {
        frames_.push_back({frame, canvas.width(), canvas.height(), canvas.rgba8(premultiplied)});
    }

    // Writes PATH (the JSON) and PATH with ".png" in place of its extension; both paths go to `written`.
    bool save(const fs::path& path, std::set<fs::path>& written, std::string& error) const {
        constexpr int kWidth = 2048, kGap = 2;
        // Only these pointers are sorted. frames_ keeps its order, which is also the order of the
        // frames in the JSON, and the pointers serve as keys of `places`.
        std::vector<const Frame*> order;
        for (const Frame& f : frames_)
            order.push_back(&f);
        // Tallest first, so the first frame of a row sets its height and little space is lost
        // under the others. The stable sort keeps equal heights in the order they were added, so
        // the same input gives the same layout.
        std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) { return a->h > b->h; });
        struct Place {
            int x, y;
        };
        std::map<const Frame*, Place> places;
        int x = 0, y = 0, row = 0, width = 1;
        for (const Frame* f : order) {
            // Starts a new row when the frame would pass the width limit. Widths 1000, 1000 and
            // 100 are placed at x = 0 and 1002, then 2004 + 100 exceeds 2048 and the third wraps.
            // The x > 0 test lets a frame wider than the limit stay in an empty row instead of
            // leaving a blank one above it.
            if (x > 0 && x + f->w > kWidth) {
                x = 0;
                y += row + kGap;
                row = 0;
            }
            places[f] = {x, y};
            x += f->w + kGap;
            row = std::max(row, f->h);
            // Leaves out the gap after the last frame: the two 1000 pixel frames give 2002, not
            // 2004. A frame over the limit widens the whole sheet.
            width = std::max(width, x - kGap);
        }
        const int height = std::max(1, y + row);
        // Zero bytes leave the gaps and unused space fully transparent.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
        nlohmann::ordered_json frames = nlohmann::ordered_json::object();
        for (const Frame& f : frames_) {
            const Place at = places.at(&f);
            for (int row2 = 0; row2 < f.h; ++row2) {
                // Copied row by row because a frame's rows are f.w * 4 bytes apart and the sheet's
                // are width * 4.
                std::copy_n(f.pixels.begin() + static_cast<std::ptrdiff_t>(row2) * f.w * 4, f.w * 4,
                            pixels.begin() + (static_cast<std::ptrdiff_t>(at.y + row2) * width + at.x) * 4);
            }
            frames[f.name] = {{"x", at.x}, {"y", at.y}, {"w", f.w}, {"h", f.h}};
        }
        fs::path image = path;
        image.replace_extension(".png");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            error = SDL_GetError();
            return false;
        }
        fs::create_directories(path.parent_path());
        const int rc = IMG_SavePNG(surface, image.c_str());
        SDL_FreeSurface(surface);
        if (rc != 0) {
            error = IMG_GetError();
            return false;
        }
        // Written only after the image has been saved, so a failed image leaves no new JSON that
        // refers to it. The image is named without its folder, as the two lie side by side.
        nlohmann::ordered_json doc = {{"image", image.filename().string()}, {"frames", frames}};
        std::ofstream(path) << doc.dump(1) << "\n";
        // Normalised because main compares these paths with the ones it finds on disk when it
        // removes stale files.
        written.insert(path.lexically_normal());
        written.insert(image.lexically_normal());
        return true;
    }

private:
    struct Frame {
        std::string name;
        int w, h;
        // RGBA bytes, w * 4 per row with no padding, rows top to bottom.
        std::vector<unsigned char> pixels;
    };
    std::vector<Frame> frames_;
};

// Splits text into one string per code point, taking the length from the lead byte: below 0x80 is
// 1 byte, below 0xE0 is 2, below 0xF0 is 3, otherwise 4. Lead byte 0xE9 therefore takes three
// bytes. The text must be well-formed UTF-8, since continuation bytes are not checked.
std::vector<std::string> utf8Chars(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

// A bitmap font: each glyph over its outline, in one row of the picture, and the glyph sheet beside it.
bool drawFont(const art::FontEntry& font, art::TextMaker& text, const fs::path& out, std::set<fs::path>& written,
              nlohmann::ordered_json& manifestRow, std::string& error) {
    constexpr int kGap = 2;
    // A negative outline counts as none. The value is the margin on each side of a glyph
    // throughout this function.
    const int o = std::max(0, font.outline);
    std::vector<std::string> chars = utf8Chars(font.glyphs);
    std::vector<art::Canvas> glyphs;
    std::vector<int> advances;
    int width = 0, height = 1;
    for (const std::string& c : chars) {
        const art::TextMask fill = text.line(c, font.size);
        // A 20x30 fill with an outline of 2 gets a 24x34 canvas. The minimum of 1 keeps the canvas
        // valid when the font yields an empty mask.
        art::Canvas glyph(std::max(1, fill.width + 2 * o), std::max(1, fill.height + 2 * o));
        if (o > 0) {
            const art::TextMask around = text.line(c, font.size, o);
            glyph.drawMask(around.coverage, around.width, around.height, 0, 0, art::solid(font.outlineColor));
        }
        // The gradient runs over the height of the fill only, leaving out the outline margins
        // above and below.
        const float top = static_cast<float>(o), bottom = static_cast<float>(o + fill.height);
        glyph.drawMask(fill.coverage, fill.width, fill.height, o, o,
                       font.bottom ? art::verticalGradient(top, font.color, bottom, *font.bottom)
                                   : art::solid(font.color));
        // The gap is counted before every glyph but the first, so widths 20 and 30 add up to 52
        // with nothing left over at the end.
        width += glyph.width() + (glyphs.empty() ? 0 : kGap);
        height = std::max(height, glyph.height());
        // One outline width less than the glyph's canvas, so the outlines of neighbours overlap by
        // that much: a fill of 20 with an outline of 2 advances 22, while its canvas is 24.
        advances.push_back(std::max(1, fill.width + o));
        glyphs.push_back(std::move(glyph));
    }
    art::Canvas sheet(std::max(1, width), height);
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    int x = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const art::Canvas& g = glyphs[i];
        for (int y = 0; y < g.height(); ++y) {
            for (int gx = 0; gx < g.width(); ++gx)
                sheet.set(x + gx, y, g.at(gx, y));
        }
        // The negative xoffset puts the left edge of the fill, not of the outline, at the pen
        // position. A character listed twice is drawn twice, and its entry points to the later
        // drawing.
        table[chars[i]] = {{"x", x},         {"y", 0},       {"w", g.width()},       {"h", g.height()},
                           {"xoffset", -o},  {"yoffset", 0}, {"xadvance", advances[i]}};
        x += g.width() + kGap;
    }
    const fs::path fnt = out / "res" / font.name;
    fs::path picture = fnt;
    picture.replace_extension(".png");
    if (!save(sheet, picture, error)) return false;
    // The line height is that of the tallest glyph canvas, outline included. The base is four
    // fifths of it in whole pixels, so 34 gives 27.
    nlohmann::ordered_json doc = {{"image", picture.filename().string()},
                                  {"lineHeight", height},
                                  {"base", height * 4 / 5},
                                  {"glyphs", table}};
    // Relies on save having created the folder, which the picture shares.
    std::ofstream(fnt) << doc.dump(1) << "\n";
    written.insert(fnt.lexically_normal());
    written.insert(picture.lexically_normal());
    // The size is known only after layout, so it is added here to the row that main has begun.
    manifestRow["size"] = {sheet.width(), sheet.height()};
    return true;
}

}  // namespace

// Reads and checks all tables before it draws anything, then writes the single pictures, the
// fonts, the sprite sheets and the contact sheet, and last the manifest. Stale files go at the
// very end, once `written` is complete. A failure on the way returns 1 before anything is removed.
int main(int argc, char** argv) {
    fs::path tables, out;
    std::string font = engine::FontCache::fallbackPath(), only;
    fs::path sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument in last place is an error whatever its name.
        // Each branch below steps over the value with ++i.
        if (i + 1 >= argc) return usage();
        if (arg == "--tables") {
            tables = argv[++i];
        } else if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--font") {
            font = argv[++i];
        } else if (arg == "--only") {
            only = argv[++i];
        } else if (arg == "--sheet") {
            sheetPath = argv[++i];
        } else {
            return usage();
        }
    }
    if (tables.empty() || out.empty()) return usage();

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(tables)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting fixes the order of the manifest, the frames and the
    // file named first in a duplicate error.
    std::sort(files.begin(), files.end());

    std::vector<art::PictureEntry> pictures;
    std::vector<art::FontEntry> fonts;
    // Maps each output name to the table file that named it first. Pictures and fonts share it, so
    // a font cannot take the name of a picture either.
    std::map<std::string, std::string> owner;
    try {
        for (const fs::path& file : files) {
            art::ArtTable table = art::readTable(file.string());
            for (auto& picture : table.images) {
                // Frames are keyed together with their sheet, so two sheets can each have a frame
                // of the same name, but one sheet cannot have it twice.
                const std::string key = picture.sheet.empty() ? picture.name : picture.sheet + ": " + picture.name;
                // emplace leaves an existing entry alone, so it->second is still the first file. A
                // name repeated within one table is caught too, and then both names in the message
                // are the same.
                if (auto [it, fresh] = owner.emplace(key, file.filename().string()); !fresh)
                    throw std::runtime_error(key + " is named by both " + it->second + " and " +
                                             file.filename().string());
                picture.table = table.module;
                pictures.push_back(std::move(picture));
            }
            for (auto& glyphSheet : table.fonts) {
                if (auto [it, fresh] = owner.emplace(glyphSheet.name, file.filename().string()); !fresh)
                    throw std::runtime_error(glyphSheet.name + " is named by both " + it->second + " and " +
                                             file.filename().string());
                glyphSheet.table = table.module;
                fonts.push_back(std::move(glyphSheet));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hc-artgen: %s\n", e.what());
        return 1;
    }

    art::TextMaker text(font);
    if (!text.ok()) {
        std::fprintf(stderr, "hc-artgen: cannot open the font %s\n", font.c_str());
        return 1;
    }

    Sheet sheet;
    // Collects frames by sheet name across all tables, so several modules can add to one sheet.
    // Nothing is saved until the picture loop has ended.
    std::map<std::string, FrameSheet> frameSheets;
    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    std::set<fs::path> written;
    for (const art::PictureEntry& picture : pictures) {
        const fs::path path = out / "res" / picture.name;
        // Recorded before the --only test, so `written` holds the pictures that are skipped as
        // well. Frames have no file of their own.
        if (picture.sheet.empty()) written.insert(path.lexically_normal());
        nlohmann::ordered_json row = {{"name", picture.name},           {"module", picture.table},
                                      {"role", picture.role},           {"size", {picture.width, picture.height}},
                                      {"nineSlice", picture.nineSlice}, {"premultiplied", picture.premultiplied}};
        if (picture.insets) row["insets"] = {picture.insets->x, picture.insets->y, picture.insets->w, picture.insets->h};
        if (!picture.caption.empty()) row["caption"] = picture.caption;
        if (!picture.sheet.empty()) row["sheet"] = picture.sheet;
        // Added before the --only test as well, so the manifest stays complete in a partial run.
        // The test itself matches any part of the name.
        manifest.push_back(row);
        // A sheet is written whole, whatever --only picks.
        if (picture.sheet.empty() && !only.empty() && picture.name.find(only) == std::string::npos) continue;
        art::Canvas canvas(picture.width, picture.height);
        std::string error;
        try {
            // A JPEG has no alpha: its picture lies on the colour it is shown over ("background").
            const fs::path ext = path.extension();
            if (ext == ".jpg" || ext == ".jpeg") {
                // Has to come before drawImage, which paints the picture over it. Without a
                // "background" option the colour is black.
                canvas.fill([](float, float) { return -1.0f; }, canvas.bounds(),
                            art::solid(art::parseColor(picture.optionText("background", "#000000"))));
            }
            art::drawImage(picture, canvas, text);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hc-artgen: %s: %s\n", picture.name.c_str(), e.what());
            return 1;
        }
        if (!picture.sheet.empty()) {
            // The first frame of a sheet creates its entry. The pixels go only into the sheet, so
            // the loop moves on without writing a file.
            frameSheets[picture.sheet].add(picture.name, canvas, picture.premultiplied);
            if (!sheetPath.empty()) sheet.add(canvas);
            continue;
        }
        if (!save(canvas, path, error, picture.premultiplied)) {
            std::fprintf(stderr, "hc-artgen: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        if (!sheetPath.empty()) sheet.add(canvas);
    }

    // Fonts are drawn on every run, whatever --only says.
    for (const art::FontEntry& glyphSheet : fonts) {
        nlohmann::ordered_json row = {{"name", glyphSheet.name}, {"module", glyphSheet.table}, {"role", "font"},
                                      {"glyphs", glyphSheet.glyphs}};
        if (std::string error; !drawFont(glyphSheet, text, out, written, row, error)) {
            std::fprintf(stderr, "hc-artgen: cannot write the font %s: %s\n", glyphSheet.name.c_str(),
                         error.c_str());
            return 1;
        }
        // Added after drawFont, because that call fills in the size.
        manifest.push_back(row);
    }
    for (const auto& [name, frames] : frameSheets) {
        if (std::string error; !frames.save(out / "res" / name, written, error)) {
            std::fprintf(stderr, "hc-artgen: cannot write the sheet %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
    }
    if (std::string error; !sheetPath.empty() && !sheet.save(sheetPath, error)) {
        std::fprintf(stderr, "hc-artgen: cannot write %s: %s\n", sheetPath.c_str(), error.c_str());
        return 1;
    }
    const fs::path manifestPath = out / "manifest.json";
    // The manifest has to be in the set too, or the clean-up below would delete it.
    written.insert(manifestPath.lexically_normal());
    std::ofstream(manifestPath) << manifest.dump(1) << "\n";
    // A run with --only removes nothing.
    if (only.empty()) {
        // Files are gathered first and removed afterwards, so the folder does not change while the
        // iterator walks it. The paths start with `out` as it was given, just like those in
        // `written`, so the normalised forms match.
        std::vector<fs::path> stale;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (entry.is_regular_file() && !written.count(entry.path().lexically_normal()))
                stale.push_back(entry.path());
        }
        for (const fs::path& file : stale)
            fs::remove(file);
    }
    // Counts the entries in the tables, so pictures skipped by --only and frames of sheets are
    // included.
    std::printf("hc-artgen: %zu pictures and %zu fonts from %zu tables\n", pictures.size(), fonts.size(),
                files.size());
    return 0;
}
