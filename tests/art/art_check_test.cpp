// The pictures the build draws (build/art, from tools/art/tables): every picture that a layout of any
// module names (those under res/ and the timelines the build writes) is drawn, at the size the layout
// shows it, nine-slice where the layout stretches it with caps the layout's size can hold, premultiplied
// where the layout adds it to the screen; every bitmap font a layout names is drawn and carries its glyphs;
// a nine-slice picture is flat across its middle bands, with caps on whole pixels, so stretching never
// smears a corner, a border or a gloss, nor draws a seam; and res/ keeps no picture or font of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Utf8.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Insets = std::array<float, 4>;

const fs::path kRes = fs::path(HC_SOURCE_DIR) / "res";
const fs::path kArt = fs::path(HC_BINARY_DIR) / "art";

Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

struct Drawn {
    int width = 0, height = 0;
    bool nineSlice = false;
    bool premultiplied = false;
    std::optional<Insets> insets;
};

std::map<std::string, Drawn> manifest() {
    std::map<std::string, Drawn> drawn;
    for (const Json& row : readJson(kArt / "manifest.json")) {
        Drawn d;
        d.width = row["size"][0].get<int>();
        d.height = row["size"][1].get<int>();
        d.nineSlice = row.value("nineSlice", false);
        d.premultiplied = row.value("premultiplied", false);
        if (row.contains("insets")) d.insets = row["insets"].get<Insets>();
        const std::string sheet = row.value("sheet", std::string());
        drawn.emplace((sheet.empty() ? "" : sheet + ": ") + row["name"].get<std::string>(), d);
    }
    return drawn;
}

// One place where a layout shows a picture.
struct Use {
    std::string picture, layout, node;
    float width = 0, height = 0;  // 0: the picture's own size
    bool nineSlice = false;
    std::optional<Insets> insets;
    bool addsItsColour = false;       // a (one, one) or (one, one minus source colour) blend
    std::vector<std::string> sheets;  // the layout's sprite sheets, whose frames come first
};

bool isPicture(const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".jpg");
}

// The bitmap fonts a layout names, by the layout and node naming them.
struct FontUse {
    std::string font, layout, node;
};

void collect(const Json& node, const std::string& layout, std::map<std::string, const Json*>& byName,
             std::vector<Use>& uses, std::vector<FontUse>& fonts) {
    if (!node.is_object()) return;
    const std::string name = node.value("name", std::string());
    byName.emplace(name, &node);
    if (const std::string font = node.value("font", std::string()); font.ends_with(".fnt"))
        fonts.push_back({font, layout, name});
    const Json size = node.value("size", Json());
    for (const char* key : {"texture", "normal", "pressed", "disabled", "bgImage"}) {
        const std::string picture = node.value(key, std::string());
        if (!isPicture(picture)) continue;
        Use use{picture, layout, name};
        if (size.is_array() && size.size() == 2) {
            use.width = size[0].get<float>();
            use.height = size[1].get<float>();
        }
        const bool background = std::string(key) == "bgImage";
        use.nineSlice = node.value(background ? "bgScale9" : "scale9", false) || node.contains("capInsets");
        if (node.contains("capInsets")) use.insets = node["capInsets"].get<Insets>();
        const Json blend = node.value("blend", Json());
        use.addsItsColour =
            blend.is_array() && blend.size() == 2 && blend[0] == 1 && (blend[1] == 1 || blend[1] == 769);
        uses.push_back(use);
    }
    // A particle system shows its file's texture, under the layout's blend or else the file's.
    if (const std::string file = node.value("file", std::string());
        node.value("kind", std::string()) == "Particle" && !file.empty()) {
        Json particles = readJson(kArt / "res" / file);
        if (!particles.is_object()) particles = readJson(kRes / file);
        const std::string picture = particles.is_object() ? particles.value("texture", std::string()) : "";
        if (isPicture(picture)) {
            const Json blend = node.value("blend", particles.value("blend", Json()));
            Use use{picture, layout, name};
            use.addsItsColour =
                blend.is_array() && blend.size() == 2 && blend[0] == 1 && (blend[1] == 1 || blend[1] == 769);
            uses.push_back(use);
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        for (const Json& child : *children)
            collect(child, layout, byName, uses, fonts);
    }
}

// Every layout of every module, in res/ and in the build's art tree, and every picture and font they show.
std::vector<Use> allUses(std::set<std::string>& layouts, std::vector<FontUse>& fonts) {
    std::vector<Use> uses;
    for (const fs::path& root : {kRes, kArt / "res"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string module = fs::relative(entry.path(), root).replace_extension().generic_string();
            const Json doc = readJson(entry.path());
            if (!doc.is_object() || doc.value("type", std::string()) != "layout") continue;
            layouts.insert(module);
            std::map<std::string, const Json*> byName;
            const std::size_t first = uses.size();
            collect(doc["root"], module, byName, uses, fonts);
            // Pictures a timeline switches to show at the size of the node it drives.
            for (const Json& track : doc.value("timeline", Json::object()).value("tracks", Json::array())) {
                if (track.value("property", std::string()) != "texture") continue;
                auto owner = byName.find(track.value("node", std::string()));
                for (const Json& key : track.value("keys", Json::array())) {
                    const std::string picture = key.value("value", std::string());
                    if (!isPicture(picture) || owner == byName.end()) continue;
                    Use use{picture, module, owner->first};
                    const Json blend = owner->second->value("blend", Json());
                    use.addsItsColour = blend.is_array() && blend.size() == 2 && blend[0] == 1 &&
                                        (blend[1] == 1 || blend[1] == 769);
                    const Json size = owner->second->value("size", Json());
                    if (size.is_array() && size.size() == 2) {
                        use.width = size[0].get<float>();
                        use.height = size[1].get<float>();
                    }
                    uses.push_back(use);
                }
            }
            const auto sheets = doc.value("spriteSheets", std::vector<std::string>());
            for (std::size_t i = first; i < uses.size(); ++i)
                uses[i].sheets = sheets;
        }
    }
    return uses;
}

Insets capsOf(const Drawn& d) {
    if (d.insets) return *d.insets;
    const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
    return {w / 3, h / 3, w / 3, h / 3};
}

bool samePixel(engine::Rgba a, engine::Rgba b) {
    if (a.a == 0 && b.a == 0) return true;
    auto near = [](int x, int y) { return std::abs(x - y) <= 1; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// A picture of one colour throughout (a line, a clear spacer) looks the same at any proportions.
bool oneColour(const fs::path& file) {
    const engine::Image image = engine::Image::load(file.string());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!samePixel(image.at(x, y), image.at(0, 0))) return false;
        }
    }
    return true;
}

TEST(ArtCheck, EveryPictureOfEveryLayoutIsDrawnAtItsSize) {
    const auto drawn = manifest();
    ASSERT_FALSE(drawn.empty()) << "the build drew nothing into " << kArt;
    std::set<std::string> layouts;
    std::vector<FontUse> fonts;
    const auto uses = allUses(layouts, fonts);
    // The bull table's, the hall's and the generated timelines among them.
    for (const char* layout :
         {"Games/BRNN/BRNN", "Games/BRNN/anim/brcshengli", "Modules/Hall/Hall", "ClAnim/cl_dating"})
        EXPECT_TRUE(layouts.count(layout)) << layout << " is not checked";
    for (const Use& use : uses) {
        SCOPED_TRACE(use.layout + ": " + use.node + ": " + use.picture);
        // A frame of one of the layout's sheets, as the drawn sheet places it.
        std::optional<std::string> sheet;
        for (const std::string& name : use.sheets) {
            if (drawn.count(name + ": " + use.picture)) sheet = name;
        }
        auto it = drawn.find(sheet ? *sheet + ": " + use.picture : use.picture);
        if (it == drawn.end()) {
            ADD_FAILURE() << "no art table draws it";
            continue;
        }
        const Drawn& d = it->second;
        int w = 0, h = 0;
        if (sheet) {
            const Json frame =
                readJson(kArt / "res" / *sheet).value("frames", Json::object()).value(use.picture, Json());
            EXPECT_TRUE(frame.is_object()) << "not in the drawn sheet " << *sheet;
            w = frame.value("w", 0);
            h = frame.value("h", 0);
        } else {
            EXPECT_TRUE(engine::TextureCache::readImageSize(
                engine::FileUtils::readFileBytes((kArt / "res" / use.picture).string()), w, h))
                << "not drawn into " << kArt;
        }
        EXPECT_EQ(w, d.width);
        EXPECT_EQ(h, d.height);
        // Such a blend adds the picture's colour whatever its alpha: transparent pixels must be black.
        if (use.addsItsColour) {
            EXPECT_TRUE(d.premultiplied) << "added to the screen, but drawn with straight alpha";
        }
        if (use.width <= 0 || use.height <= 0) continue;
        const bool sameSize = std::abs(use.width - static_cast<float>(d.width)) < 1 &&
                              std::abs(use.height - static_cast<float>(d.height)) < 1;
        if (use.nineSlice && !sameSize) {
            EXPECT_TRUE(d.nineSlice) << "the layout stretches it by nine-slice, its table draws it plain";
            if (use.insets) {
                EXPECT_TRUE(d.insets && *d.insets == *use.insets)
                    << "the layout's cap insets differ from the table's";
            }
            const Insets c = capsOf(d);
            const float right = static_cast<float>(d.width) - c[0] - c[2];
            const float bottom = static_cast<float>(d.height) - c[1] - c[3];
            EXPECT_LE(c[0] + right, use.width + 0.5f) << "shown narrower than its corners";
            EXPECT_LE(c[1] + bottom, use.height + 0.5f) << "shown lower than its corners";
        } else if (!use.nineSlice && (sheet || !oneColour(kArt / "res" / use.picture))) {
            // A picture shared at several sizes is scaled, never distorted.
            const float drawnRatio = static_cast<float>(d.width) / static_cast<float>(d.height);
            EXPECT_NEAR(use.width / use.height / drawnRatio, 1.0f, 0.1f)
                << "shown at " << use.width << " x " << use.height << ", drawn at " << d.width << " x "
                << d.height;
        }
    }
}

// The engine draws a texture as straight alpha under every blend that weighs the colour by its alpha, a
// (one, one minus source alpha) pair among them: a picture drawn only so must keep straight pixels, or it
// comes out darkened wherever it is translucent.
TEST(ArtCheck, PicturesArePremultipliedOnlyWhereALayoutAddsThem) {
    const auto drawn = manifest();
    ASSERT_FALSE(drawn.empty()) << "the build drew nothing into " << kArt;
    std::set<std::string> layouts;
    std::vector<FontUse> fonts;
    std::map<std::string, std::vector<const Use*>> usesOf;  // by the drawn picture
    const auto uses = allUses(layouts, fonts);
    for (const Use& use : uses) {
        std::string key = use.picture;
        for (const std::string& name : use.sheets) {
            if (drawn.count(name + ": " + use.picture)) key = name + ": " + use.picture;
        }
        if (drawn.count(key)) usesOf[key].push_back(&use);
    }
    // The hold'em hand banners and the fish are drawn over, the sign-in lights and the catch's smoke added.
    for (const char* picture : {"Games/DZ/Source/Effect/xin_cuilan/paixingdonghua5_1.png",
                                "Modules/Service/SignIn/xin_cuilan/cl_mrqd_guang.png",
                                "Games/VUDA/Source/Image/Effect/Fish/vuda_particle_smoke.png"})
        EXPECT_TRUE(usesOf.count(picture)) << picture << " is not checked";
    for (const auto& [key, shown] : usesOf) {
        if (!drawn.at(key).premultiplied) continue;
        const bool added = std::any_of(shown.begin(), shown.end(), [](const Use* u) { return u->addsItsColour; });
        EXPECT_TRUE(added) << key << ": premultiplied, but every layout draws it over with straight alpha ("
                           << shown.front()->layout << ": " << shown.front()->node << ")";
    }
}

TEST(ArtCheck, EveryFontALayoutNamesIsDrawnWithItsGlyphs) {
    std::set<std::string> layouts;
    std::vector<FontUse> fonts;
    allUses(layouts, fonts);
    ASSERT_FALSE(fonts.empty());
    std::map<std::string, std::string> drawn;
    for (const Json& row : readJson(kArt / "manifest.json")) {
        if (row.value("role", std::string()) == "font")
            drawn[row["name"]] = row.value("glyphs", std::string());
    }
    // The bull's chip-button amounts are a font its code names.
    for (const char* font : {"Games/BRNN/fnt/multi_green_number.fnt", "Games/BRNN/fnt/brnnWinRate.fnt",
                             "Games/BRNN/fnt/brnnLoseRate.fnt"})
        fonts.push_back({font, "the bull table's code", ""});
    for (const FontUse& use : fonts) {
        SCOPED_TRACE(use.layout + ": " + use.node + ": " + use.font);
        auto it = drawn.find(use.font);
        if (it == drawn.end()) {
            ADD_FAILURE() << "no art table draws it";
            continue;
        }
        const fs::path file = kArt / "res" / use.font;
        std::string error;
        const auto font = engine::BitmapFont::fromJson(
            [&] {
                std::ifstream in(file);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }(),
            file.string(), &error);
        ASSERT_TRUE(font) << error;
        for (const char32_t glyph : engine::utf8::decode(it->second)) {
            const engine::BitmapGlyph* g = font->glyph(glyph);
            ASSERT_TRUE(g) << "glyph " << static_cast<std::uint32_t>(glyph) << " missing";
            EXPECT_GT(g->w, 0);
            EXPECT_GT(g->xadvance, 0);
        }
    }
}

// Pictures and fonts are built, never kept: res/ holds sources and data only.
TEST(ArtCheck, ResKeepsNoPictureOrFont) {
    for (const auto& entry : fs::recursive_directory_iterator(kRes)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_FALSE(ext == ".png" || ext == ".jpg" || ext == ".fnt")
            << fs::relative(entry.path(), kRes).generic_string()
            << " is kept under res/; draw it from a table";
    }
}

TEST(ArtCheck, NineSlicePicturesAreFlatAcrossTheirMiddleBands) {
    int checked = 0;
    for (const auto& [name, d] : manifest()) {
        if (!d.nineSlice) continue;
        SCOPED_TRACE(name);
        const engine::Image image = engine::Image::load((kArt / "res" / name).string());
        ASSERT_EQ(image.width(), d.width);
        // Caps on whole pixels: a slice edge inside a pixel is drawn twice or not at all, a seam across a
        // translucent plate.
        if (!d.insets) {
            EXPECT_EQ(d.width % 3, 0) << "its caps, a third of each side, fall between pixels";
            EXPECT_EQ(d.height % 3, 0) << "its caps, a third of each side, fall between pixels";
        }
        const Insets c = capsOf(d);
        // The stretched band, less a pixel each side that smooth sampling mixes with the caps.
        const int x0 = static_cast<int>(std::ceil(c[0])) + 1,
                  x1 = static_cast<int>(std::floor(c[0] + c[2])) - 1;
        const int y0 = static_cast<int>(std::ceil(c[1])) + 1,
                  y1 = static_cast<int>(std::floor(c[1] + c[3])) - 1;
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        bool flat = true;
        for (int y = 0; y < image.height() && flat; ++y) {
            for (int x = x0; x < x1 && flat; ++x) {
                if (!samePixel(image.at(x, y), image.at(x0, y))) {
                    ADD_FAILURE() << "row " << y << " changes across the middle columns at x " << x;
                    flat = false;
                }
            }
        }
        for (int x = 0; x < image.width() && flat; ++x) {
            for (int y = y0; y < y1 && flat; ++y) {
                if (!samePixel(image.at(x, y), image.at(x, y0))) {
                    ADD_FAILURE() << "column " << x << " changes down the middle rows at y " << y;
                    flat = false;
                }
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
