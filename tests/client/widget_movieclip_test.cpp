// MMovieClip: the four play modes over a small test sheet, the frame search (200 at most, stopping at the
// first gap), rebuilding on a second entry, and texts it cannot read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/widgets/MMovieClip.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/CaseNames.h"
#include "widget_fixture.h"

namespace {

namespace fs = std::filesystem;
using widgettest::WidgetTest;

// 6 frames a second is 10 engine frames a clip frame.
constexpr int kEngineFramesPerClipFrame = 10;

// Writes small sprite sheets to a temporary folder, points the engine's file search at it, and
// collects what the completion callbacks of the clips receive.
class MovieClip : public WidgetTest {
protected:
    // The base class resets the engine first, and the search paths are saved before they are
    // replaced so that TearDown can put them back. The long sheet has more than the 200 frames a
    // clip takes, and the gap sheet lacks frame 7.
    void SetUp() override {
        WidgetTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        root_ = fs::path(testing::TempDir()) / ("movieclip_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Games" / "Test");
        writeSheet("clip.plist", "clip", 12);
        writeSheet("long.plist", "long", 250);
        writeSheet("gap.plist", "gap", 12, {7});
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({root_.string()});
    }
    // Cached frames are dropped so that they don't outlive the sheets they came from. The base
    // class comes last, after the paths are restored and the files deleted.
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAll();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        fs::remove_all(root_);
        WidgetTest::TearDown();
    }

    // Frames stem0001.png .. stem<count>.png, leaving out `missing`, over one missing picture.
    void writeSheet(const std::string& file, const std::string& stem, int count, std::set<int> missing = {}) {
        std::string frames;
        for (int k = 1; k <= count; ++k) {
            if (missing.count(k)) continue;
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d.png", stem.c_str(), k);
            // The comma depends on whether anything has been written yet, not on k being 1, so the
            // JSON stays valid when the first frame is the one left out.
            frames += std::string(frames.empty() ? "" : ",") + "\"" + name +
                      "\": {\"x\": 0, \"y\": 0, \"w\": 8, \"h\": 8}";
        }
        // The stream is a temporary that closes at the end of this statement, so the sheet is
        // complete on disk before anything loads it.
        std::ofstream(root_ / "Games" / "Test" / file)
            << R"({"image": "none.png", "frames": {)" << frames << "}}";
    }

    // Makes a clip that is not in a scene yet; the caller adds it or calls init(). The target is
    // given as a std::string because any_cast needs the exact type: a plain literal would be
    // stored as a const char* and the cast would throw.
    MMovieClipPtr clipOf(const std::string& text) {
        MMovieClipPtr movie = MMovieClip::CreateCustomNode();
        movie->setString(text);
        movie->addFunc = MMovieClip::Completion{
            [this](const std::any& target) { completions.push_back(std::any_cast<std::string>(target)); },
            std::string("target")};
        return movie;
    }

    // The frame number the clip shows in the middle of each of the next `count` clip frames.
    static std::vector<int> shownFrames(const MMovieClipPtr& movie, int count) {
        std::vector<int> numbers;
        // Moves half a clip frame ahead, so samples fall at engine frames 5, 15, 25 and so on,
        // well away from the moments when the picture changes.
        frames(kEngineFramesPerClipFrame / 2);
        for (int i = 0; i < count; ++i) {
            const std::string& name = movie->clip()->displayFrame()->name;
            // Takes the four digits before ".png": for "clip0012.png" that is the text "0012",
            // which gives 12.
            numbers.push_back(std::stoi(name.substr(name.size() - 8, 4)));
            frames(kEngineFramesPerClipFrame);
        }
        return numbers;
    }

    std::vector<std::string> completions;

private:
    fs::path root_;
    std::vector<std::string> savedPaths_;
};

// Both ends are included, so run(5, 12) gives eight numbers.
std::vector<int> run(int from, int to) {
    std::vector<int> numbers;
    for (int k = from; k <= to; ++k)
        numbers.push_back(k);
    return numbers;
}

// Takes the left side by value and appends to that copy, so the expected sequences below can be
// chained like sums.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> held(int frame, int times) {
    // The round brackets matter: with braces this would be a list of two numbers instead of
    // `times` copies of the frame.
    return std::vector<int>(static_cast<std::size_t>(times), frame);
}

// The frames are one sample per clip frame, and completions is how often the callback must have
// run by the time they have all been taken.
struct ModeCase {
    const char* name;
    const char* text;
    std::vector<int> frames;
    int completions;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayModes : public MovieClip, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlayModes, PlayTheSequenceAndTheLoopPartAsTheTextSays) {
    MMovieClipPtr movie = clipOf(GetParam().text);
    scene->addChild(movie);
    ASSERT_TRUE(movie->clip());
    EXPECT_EQ(movie->clip()->name(), "clip");
    const std::vector<int>& expected = GetParam().frames;
    // Sampling is what moves time forward, so it has to come before the completions are counted.
    EXPECT_EQ(shownFrames(movie, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(completions.size(), static_cast<std::size_t>(GetParam().completions));
    for (const std::string& target : completions)
        EXPECT_EQ(target, "target");
}

// After the sheet name come the frame rate, the number of rounds and the first frame of the loop
// part. Zero rounds, or none given, means endless and never completes. The full first pass counts
// as a round: 6_3_5 plays 1 to 12 once, then 5 to 12 twice, 28 clip frames in all, and holds frame
// 12. With a single round, as in 6_1_5, the loop start has no effect.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayModes,
    ::testing::Values(ModeCase{"forever", "Test/clip.plist_6", run(1, 12) + run(1, 12) + run(1, 12), 0},
                      ModeCase{"twice", "Test/clip.plist_6_2", run(1, 12) + run(1, 12) + held(12, 6), 1},
                      ModeCase{"thenLoopForever", "Test/clip.plist_6_0_5",
                               run(1, 12) + run(5, 12) + run(5, 12), 0},
                      ModeCase{"thenLoopTwice", "Test/clip.plist_6_3_5",
                               run(1, 12) + run(5, 12) + run(5, 12) + held(12, 6), 1},
                      ModeCase{"onceWithLoopStart", "Test/clip.plist_6_1_5", run(1, 12) + held(12, 4), 1}),
    [](const auto& test) { return std::string(test.param.name); });

// Calls init() directly, so no scene is needed. The 250 frame sheet is cut to 200. The sheet
// without frame 7 gives frames 1 to 6, and a loop from 3 then holds 3, 4, 5 and 6.
TEST_F(MovieClip, TheSequenceStopsAtTwoHundredFramesOrAtTheFirstGap) {
    MMovieClipPtr longClip = clipOf("Test/long.plist_6");
    longClip->init();
    EXPECT_EQ(longClip->wholeFrames().size(), 200u);
    MMovieClipPtr gapClip = clipOf("Test/gap.plist_6_0_3");
    gapClip->init();
    EXPECT_EQ(gapClip->wholeFrames().size(), 6u);
    EXPECT_EQ(gapClip->loopFrames().size(), 4u);
}

// The clip is well past its first frame when it is taken out. On return the list must hold 12
// frames, not 24, and there must be one child called "clip", not two.
TEST_F(MovieClip, ASecondEntryRebuildsTheSameClipOnceAndPlaysFromTheStart) {
    MMovieClipPtr movie = clipOf("Test/clip.plist_6");
    scene->addChild(movie);
    shownFrames(movie, 5);
    movie->removeFromParent(false);
    scene->addChild(movie);
    EXPECT_EQ(movie->wholeFrames().size(), 12u);
    int clips = 0;
    for (const auto& child : movie->children())
        clips += child->name() == "clip";
    EXPECT_EQ(clips, 1);
    EXPECT_EQ(shownFrames(movie, 3), run(1, 3));
}

// Stopped before any time has passed, the clip stays on frame 1. Playing again has to begin at
// frame 1 too.
TEST_F(MovieClip, StopHoldsTheFrameAndPlayStartsAgain) {
    MMovieClipPtr movie = clipOf("Test/clip.plist_6");
    scene->addChild(movie);
    movie->stop();
    EXPECT_EQ(shownFrames(movie, 3), held(1, 3));
    movie->play();
    EXPECT_EQ(shownFrames(movie, 3), run(1, 3));
}

// Covers a zero, negative, non-numeric or absent rate, the default text, an unreadable third part
// and a sheet that does not exist. Each clip enters twice, yet only one log line is allowed, so
// the second entry must not report again.
TEST_F(MovieClip, ATextItCannotReadLeavesNoClipAndOneLogLine) {
    for (const char* text :
         {"Test/clip.plist_0", "Test/clip.plist_-6", "Test/clip.plist_fast", "Test/clip.plist",
          MMovieClip::kDefaultText, "Test/clip.plist_6_x", "Test/missing.plist_6"}) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        MMovieClipPtr movie = clipOf(text);
        scene->addChild(movie);
        movie->removeFromParent(false);
        scene->addChild(movie);
        EXPECT_FALSE(movie->clip());
        EXPECT_EQ(movie->getChildByName("clip"), nullptr);
        EXPECT_NO_THROW(movie->play());
        EXPECT_NO_THROW(movie->stop());
        std::size_t lines = 0;
        // Counts how often the class name appears in the log, so a message that named it twice
        // would count as two.
        for (std::size_t at = log.text().find("MMovieClip"); at != std::string::npos;
             at = log.text().find("MMovieClip", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u);
    }
}

TEST_F(MovieClip, ASheetWithoutItsFirstFrameLeavesNoClip) {
    // Leaves out frame 1, so the search meets its gap at once and finds no frames, although four
    // others exist.
    writeSheet("late.plist", "late", 5, {1});
    MMovieClipPtr movie = clipOf("Test/late.plist_6");
    engine::LogCapture log;
    scene->addChild(movie);
    EXPECT_FALSE(movie->clip());
    EXPECT_TRUE(log.contains("error"));
}

}  // namespace
