// hc-artgen run as the build runs it: the same tables give the same bytes, and a bad table stops it with
// a message naming the table and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "support/CaseNames.h"

namespace {

namespace fs = std::filesystem;

// The tables, scripts and art tree of this checkout and build. The tests only read them; whatever
// a test generates goes into its own temporary folder, so the build's output in kArt stays a valid
// reference to compare with.
const fs::path kTables = fs::path(HC_SOURCE_DIR) / "tools" / "art" / "tables";
const fs::path kAnim = fs::path(HC_SOURCE_DIR) / "tools" / "anim";
const fs::path kArt = fs::path(HC_BINARY_DIR) / "art";

// The outcome of one shell command. The status is what pclose returns, a wait status and not a
// plain exit code (an exit code of 1 reads as 256 on Linux), so compare it with 0 only. It stays
// -1 when the command could not be started, which the tests then read as a failure.
struct ArtRun {
    int status = -1;
    std::string output;
};

ArtRun run(const std::string& command) {
    ArtRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    // Reads to the end of the output before pclose, so the child can't block on a full pipe or be
    // cut off while still writing. A line longer than 511 characters comes in several pieces,
    // which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    result.status = pclose(pipe);
    return result;
}

// The quotes keep a path with spaces as one shell argument. The pipe carries standard output only,
// so standard error is merged into it; otherwise the bad-table tests could miss the message they
// search for.
ArtRun artgen(const fs::path& tables, const fs::path& out) {
    return run(std::string("'") + HC_ARTGEN + "' --tables '" + tables.string() + "' --out '" + out.string() +
               "' 2>&1");
}

// The build's step: the pictures, then the timelines the animation generators write into the same tree.
ArtRun artTree(const fs::path& out) {
    // The first step that fails ends the run and its result is returned, message included. When
    // all succeed, the result is that of the picture step, and the generators' output is dropped.
    ArtRun pictures = artgen(kTables, out);
    if (pictures.status != 0) return pictures;
    // Every gen_*.py, as the build runs them.
    std::vector<fs::path> generators;
    for (const auto& entry : fs::directory_iterator(kAnim)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("gen_") && entry.path().extension() == ".py") generators.push_back(entry.path());
    }
    // A directory is listed in no specified order. Sorting makes each run call the generators in
    // the same sequence, so a difference between two trees can't come from the listing.
    std::sort(generators.begin(), generators.end());
    for (const fs::path& generator : generators) {
        ArtRun timelines = run(std::string("'") + HC_PYTHON + "' '" + generator.string() + "' --out '" +
                               out.string() + "' 2>&1");
        if (timelines.status != 0) return timelines;
    }
    return pictures;
}

// Every file under a folder by its path inside it.
std::map<std::string, std::vector<std::uint8_t>> filesOf(const fs::path& folder) {
    // Keyed by relative path with forward slashes, so trees under different roots compare equal
    // when they hold the same files with the same bytes. One missing or extra file makes the maps
    // differ; empty folders don't count.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] =
                engine::FileUtils::readFileBytes(entry.path().string());
    }
    return files;
}

// Gives each test an empty folder of its own and removes it afterwards. The seed in the name is 0
// unless the tests are shuffled, so the same path comes back from run to run; SetUp therefore
// clears what an interrupted run left. The name of a parameterised test contains a slash, which
// makes the path a level deeper, hence create_directories.
class ArtGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("hc-artgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtGenerator, TwoRunsGiveTheSameBytesAsTheBuild) {
    ASSERT_EQ(artTree(dir_ / "a").status, 0);
    ASSERT_EQ(artTree(dir_ / "b").status, 0);
    const auto a = filesOf(dir_ / "a"), b = filesOf(dir_ / "b"), build = filesOf(kArt);
    // Two empty or half-written trees would also compare equal, so the count and the list of kinds
    // first establish that there is something to compare. The kinds are path endings: some are
    // mere extensions, others one particular file.
    EXPECT_GT(a.size(), 50u);
    // Pictures, fonts, sprite sheets, timelines and particle files, all of them.
    for (const char* kind :
         {".png", ".fnt", ".plist", "res/ClAnim/cl_denglu.json", "res/Games/BRNN/anim/brcshengli.json",
          "res/Games/DZ/Source/Effect/dzpk_tx_yingpai2.json", "res/Games/DZ/Source/PList/card.plist"}) {
        EXPECT_TRUE(
            std::any_of(a.begin(), a.end(), [&](const auto& file) { return file.first.ends_with(kind); }))
            << "a run writes no " << kind;
    }
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the maps and their bytes on a
    // failure.
    EXPECT_TRUE(a == b) << "two runs differ";
    EXPECT_TRUE(a == build) << "a run differs from what the build drew into " << kArt;
}

TEST_F(ArtGenerator, ARunLeavesNoPictureThatNoTableNames) {
    const fs::path out = dir_ / "out";
    fs::create_directories(out / "res" / "Modules" / "Gone");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the generator starts. The tables below are written the same way.
    std::ofstream(out / "res" / "Modules" / "Gone" / "old.png") << "stale";
    ASSERT_EQ(artgen(kTables, out).status, 0);
    EXPECT_FALSE(fs::exists(out / "res" / "Modules" / "Gone" / "old.png"));
}

// The darkest opaque pixel of a picture: a card's ink.
engine::Rgba inkOf(const fs::path& file) {
    const engine::Image image = engine::Image::load(file.string());
    // Starts as white with alpha 0, a channel sum of 765, so any darker opaque pixel replaces it.
    // Translucent edge pixels are skipped because their colour is not pure ink. A picture with no
    // opaque pixel darker than white returns this start value, which counts as neither red nor
    // black below.
    engine::Rgba ink{255, 255, 255, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const engine::Rgba p = image.at(x, y);
            if (p.a == 255 && p.r + p.g + p.b < ink.r + ink.g + ink.b) ink = p;
        }
    }
    return ink;
}

TEST_F(ArtGenerator, CardsTakeTheirInkFromTheSuitUnlessTheTableGivesOne) {
    const fs::path tables = dir_ / "tables";
    fs::create_directories(tables);
    // The frames 0 to 3 fill the %d of each name, and frame i takes entry i of the ranks and
    // suits: rank_1.png is the 10 of hearts. The ranks mix strings with a bare number, so both
    // spellings are exercised. The red spade gives an ink against its suit, and the joker an ink
    // with no suit at all.
    std::ofstream(tables / "cards.json") << R"({"module": "Cards", "defaults": {"role": "card"}, "images": [
        {"name": "C/rank_%d.png", "frames": [0, 3], "size": [56, 50],
         "options": {"part": "rank", "ranks": ["A", "10", "Q", 7], "suits": ["spade", "heart", "club", "diamond"]}},
        {"name": "C/suit_%d.png", "frames": [0, 3], "size": [40, 40],
         "options": {"part": "suit", "suits": ["spade", "heart", "club", "diamond"]}},
        {"name": "C/face_%d.png", "frames": [0, 3], "size": [116, 158],
         "options": {"ranks": ["A", "10", "Q", 7], "suits": ["spade", "heart", "club", "diamond"], "style": "gold"}},
        {"name": "C/red_spade.png", "size": [40, 40], "options": {"part": "suit", "suit": "spade", "ink": "red"}},
        {"name": "C/joker.png", "size": [116, 158], "options": {"part": "joker", "ink": "black"}},
        {"name": "C/back.png", "size": [116, 158], "caption": "牛", "options": {"part": "back"}}]})";
    ASSERT_EQ(artgen(tables, dir_ / "out").status, 0);
    const fs::path out = dir_ / "out" / "res" / "C";
    // The two ranges can't overlap, as red needs more than 150 in a channel where black allows
    // less than 60. A colour between them, such as a gold, is neither.
    auto red = [](engine::Rgba p) { return p.r > 150 && p.g < 60 && p.b < 60; };
    auto black = [](engine::Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    for (int i = 0; i < 4; ++i) {
        // Indices 1 and 3 are heart and diamond in the table's suit lists; reordering those lists
        // means changing this line too.
        const bool redSuit = i == 1 || i == 3;
        for (const char* part : {"rank_", "suit_", "face_"}) {
            SCOPED_TRACE(std::string(part) + std::to_string(i));
            const engine::Rgba ink = inkOf(out / (part + std::to_string(i) + ".png"));
            EXPECT_TRUE(redSuit ? red(ink) : black(ink))
                << int(ink.r) << "," << int(ink.g) << "," << int(ink.b);
        }
    }
    EXPECT_TRUE(red(inkOf(out / "red_spade.png")));
    EXPECT_TRUE(black(inkOf(out / "joker.png")));
    // A back carries no ink of a face.
    const engine::Rgba back = inkOf(out / "back.png");
    EXPECT_FALSE(red(back) || black(back));
}

struct BlendCase {
    const char* name;
    engine::BlendFunc blend;
    bool premultiplied;  // the pixels that blend suits
    int expected;        // each channel of half-transparent white over (32, 32, 32)
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

// Draws the same disc with either kind of pixels, so that a case can show both that the suited
// pixels give the expected grey and that the other kind doesn't.
class ArtGeneratorBlend : public ArtGenerator, public ::testing::WithParamInterface<BlendCase> {
protected:
    // The centre of a generated half-transparent white disc, drawn by the engine over dark grey.
    int drawnCentre(bool premultiplied, engine::RenderBackend backend) {
        // Each kind of pixels has its own folder, so the one table never sits beside the other in
        // a run.
        const fs::path tables = dir_ / (premultiplied ? "pre" : "straight");
        fs::create_directories(tables);
        std::ofstream(tables / "a.json") << R"({"module": "A", "images": [{"name": "A/glow.png", "role": "layers",
            "size": [32, 32], "options": {"layers": [{"disc": [16, 16, 15], "color": "#ffffff80"}]},
            "premultiplied": )" << (premultiplied ? "true" : "false") << "}]}";
        const fs::path out = tables / "out";
        EXPECT_EQ(artgen(tables, out).status, 0);
        auto renderer = engine::SdlRenderer::createHeadless(1136, 640, backend);
        // No channel value is negative, so -1 tells the caller that the backend is not available.
        if (!renderer) return -1;
        auto root = engine::Node::create();
        auto ground = engine::LayerColor::create({32, 32, 32, 255}, 200, 200);
        auto glow = engine::Sprite::createWithTexture(std::make_shared<engine::Texture>(
            "glow", engine::Image::load((out / "res" / "A" / "glow.png").string())));
        glow->setPosition(100, 100);
        glow->setBlendFunc(GetParam().blend);
        root->addChild(ground);
        root->addChild(glow);
        renderer->beginFrame({0, 0, 0, 255});
        root->visit(*renderer, engine::AffineTransform::identity(), engine::DrawContext{});
        renderer->endFrame();
        // Node positions count up from the bottom, image rows down from the top: in a frame 640
        // high, y 100 is row 539.
        const engine::Rgba p = renderer->readPixels().at(100, 639 - 100);
        // White over grey must stay grey. With the three channels equal, returning red alone loses
        // nothing.
        EXPECT_TRUE(p.r == p.g && p.g == p.b) << int(p.r) << "," << int(p.g) << "," << int(p.b);
        return p.r;
    }
};

// A picture's pixels are premultiplied exactly where its blend takes the colour as it stands: drawn over
// by (one, one minus source alpha) premultiplied pixels come out darkened, added by (one, one) straight
// ones add their colour in full.
TEST_P(ArtGeneratorBlend, HalfTransparentWhiteShowsAsItsBlendSays) {
    for (const auto backend : {engine::RenderBackend::Software, engine::RenderBackend::Gpu}) {
        SCOPED_TRACE(backend == engine::RenderBackend::Gpu ? "GPU" : "software");
        // Only a missing GPU renderer is skipped. A missing software renderer goes on with -1 and
        // fails the comparison.
        const int suited = drawnCentre(GetParam().premultiplied, backend);
        // A machine without a GPU renderer draws in software only.
        if (suited < 0 && backend == engine::RenderBackend::Gpu) continue;
        EXPECT_NEAR(suited, GetParam().expected, 4);
        const int other = drawnCentre(!GetParam().premultiplied, backend);
        // Shows that the choice of pixels matters. Premultiplied pixels drawn over give about 64 +
        // 16 = 80 instead of 144, and straight ones added give 255 + 32, capped at 255, instead of
        // 160.
        EXPECT_GT(std::abs(other - GetParam().expected), 30) << "the other pixels give " << other;
    }
}

// The alpha 0x80 is 128 of 255, about a half. Drawn over, white gives 128 and the ground keeps
// about 16 of its 32, so 144; added, the ground keeps all 32, so 160.
INSTANTIATE_TEST_SUITE_P(Blends, ArtGeneratorBlend,
                         ::testing::Values(BlendCase{"DrawnOver", {1, 771}, false, 144},
                                           BlendCase{"StraightAlpha", {770, 771}, false, 144},
                                           BlendCase{"Added", {1, 1}, true, 160},
                                           BlendCase{"AddedByAlpha", {770, 1}, false, 160}),
                         casenames::ByName());

// One faulty table and the text its error must contain: the picture or font at fault, or for a
// misspelt key the key itself.
struct BadTable {
    const char* name;
    const char* table;
    const char* named;  // what the message must name
};

void PrintTo(const BadTable& c, std::ostream* os) {
    *os << c.name;
}

class ArtGeneratorBadTable : public ArtGenerator, public ::testing::WithParamInterface<BadTable> {};

// The valid a.json stands beside the faulty b.json, so the search for the name shows that the
// message points at the right entry. It also owns the picture that the duplicate case claims a
// second time.
TEST_P(ArtGeneratorBadTable, StopsNamingTheTableAndThePicture) {
    const fs::path tables = dir_ / "tables";
    fs::create_directories(tables);
    std::ofstream(tables / "a.json") << R"({"module": "A", "images": [
        {"name": "Modules/A/ok.png", "role": "icon", "size": [20, 20], "symbol": "coin"}]})";
    std::ofstream(tables / "b.json") << GetParam().table;
    const ArtRun run = artgen(tables, dir_ / "out");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().named), std::string::npos) << run.output;
}

// Each table is meant to fail for one reason. The card of rank 14 has an ink, so only its rank is
// wrong, while the K has a good rank but nothing to take its colour from. The last table is valid
// alone and collides only with a.json.
INSTANTIATE_TEST_SUITE_P(
    Tables, ArtGeneratorBadTable,
    ::testing::Values(
        BadTable{"unknown role",
                 R"({"module": "B", "images": [{"name": "B/x.png", "role": "statue", "size": [9, 9]}]})",
                 "B/x.png"},
        BadTable{
            "unknown symbol",
            R"({"module": "B", "images": [{"name": "B/y.png", "role": "icon", "size": [9, 9], "symbol": "unicorn"}]})",
            "B/y.png"},
        BadTable{
            "bad colour",
            R"({"module": "B", "images": [{"name": "B/z.png", "role": "icon", "size": [9, 9], "colors": ["#12"]}]})",
            "B/z.png"},
        BadTable{"no size", R"({"module": "B", "images": [{"name": "B/w.png", "role": "icon"}]})", "B/w.png"},
        BadTable{
            "misspelt key",
            R"({"module": "B", "images": [{"name": "B/v.png", "role": "icon", "size": [9, 9], "colour": "#ffffff"}]})",
            "colour"},
        BadTable{
            "card of no known suit",
            R"({"module": "B", "images": [{"name": "B/c1.png", "role": "card", "size": [9, 9], "options": {"rank": "A", "suit": "cups"}}]})",
            "B/c1.png"},
        BadTable{
            "card rank out of range",
            R"({"module": "B", "images": [{"name": "B/c2.png", "role": "card", "size": [9, 9], "options": {"part": "rank", "rank": 14, "ink": "red"}}]})",
            "B/c2.png"},
        BadTable{
            "card rank with neither suit nor ink",
            R"({"module": "B", "images": [{"name": "B/c3.png", "role": "card", "size": [9, 9], "options": {"part": "rank", "rank": "K"}}]})",
            "B/c3.png"},
        BadTable{
            "layer of no known kind",
            R"({"module": "B", "images": [{"name": "B/l.png", "role": "layers", "size": [9, 9], "options": {"layers": [{"blob": 1}]}}]})",
            "B/l.png"},
        BadTable{"font without glyphs", R"({"module": "B", "fonts": [{"name": "B/f.fnt", "size": 20}]})", "B/f.fnt"},
        BadTable{
            "two tables, one picture",
            R"({"module": "B", "images": [{"name": "Modules/A/ok.png", "role": "icon", "size": [20, 20], "symbol": "coin"}]})",
            "Modules/A/ok.png"}),
    casenames::ByName());

}  // namespace
