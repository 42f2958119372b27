// The Mary game's rules without a screen: the step counts of a turn from the lit position, where each
// symbol lands, the centre windows' runs and the replies that may be used.
#include <gtest/gtest.h>

#include <set>

#include "app/games/shz/maryGame/SHZMaryGameRules.h"
#include "support/CaseNames.h"

namespace {

using namespace SHZMaryGameRules;
using nlohmann::ordered_json;

struct StepCase {
    const char* name;
    int beforePoint;  // 0-based lit position
    int landing;      // 1-24
    std::size_t steps;
};
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

// Both tests below run over the same turns: the first checks the schedule itself, the second plays
// it call by call.
class SHZMarySteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SHZMarySteps, RunOneLapAndTheDistanceAndEndOnTheLanding) {
    const StepCase& c = GetParam();
    const std::vector<int> steps = schedule(c.landing, c.beforePoint);
    // The count is 23 plus the landing plus the distance from the lit position to position 1. From
    // index 4 to landing 6 that gives 23 + 6 + 20 = 49.
    EXPECT_EQ(steps.size(), c.steps);
    // The intervals shrink over the first four steps and grow again in mirror order over the last
    // four. The shortest schedule is 24 steps, so the two ramps do not overlap.
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 4), (std::vector<int>{10, 6, 4, 2}));
    EXPECT_EQ(std::vector<int>(steps.end() - 4, steps.end()), (std::vector<int>{2, 4, 6, 10}));
    // The light moves one position a step from the lit one and stops on the landing.
    EXPECT_EQ((c.beforePoint + static_cast<int>(steps.size())) % kRing + 1, c.landing);
}

// The step timer's calls come 0.1 s apart: the last step comes on call 36 + 2n, the end one call later.
TEST_P(SHZMarySteps, TheTimerStepsTheLightAroundWithItsSoundsAndStopsTheCentreEightStepsEarly) {
    const StepCase& c = GetParam();
    SHZMaryGameState state;
    // The running position is seeded with the 0-based lit index, the same one the schedule was
    // made from. With a different index the light would stop beside the landing.
    state._countTotal = c.beforePoint;
    state._speeds = schedule(c.landing, c.beforePoint);
    const int n = static_cast<int>(state._speeds.size());
    std::vector<int> lit, centreStops, starts, loops, stops;
    int calls = 0, lastStepCall = 0;
    // The longest case here, 70 steps, ends on call 177. The cap of 1000 keeps a turn that does
    // not end from looping forever.
    for (SHZMaryTick tick; !tick.turnEnded && calls < 1000;) {
        tick = inCircles(state);
        ++calls;
        // Many calls only wait out the interval of the current step; they count as calls but must
        // not add a position or a sound.
        if (!tick.stepped) continue;
        const int step = static_cast<int>(lit.size());  // steps made before this one
        lastStepCall = calls;
        EXPECT_EQ(tick.faded, lit.empty() ? c.beforePoint + 1 : lit.back()) << "the light leaves where it was";
        lit.push_back(tick.lit);
        if (tick.centreStops) centreStops.push_back(step);
        if (tick.sound == SHZMaryCue::Start) starts.push_back(step);
        if (tick.sound == SHZMaryCue::Loop) loops.push_back(step);
        if (tick.sound == SHZMaryCue::Stop) stops.push_back(step);
    }
    EXPECT_EQ(lastStepCall, 36 + 2 * n);
    EXPECT_EQ(calls, 37 + 2 * n);
    ASSERT_EQ(static_cast<int>(lit.size()), n);
    // The first step already leaves the lit position: from index 4, which is position 5, the light
    // goes to 6. The modulo takes it from 24 back to 1.
    EXPECT_EQ(lit.front(), (c.beforePoint + 1) % kRing + 1);
    EXPECT_EQ(lit.back(), c.landing);
    // Comparing whole lists proves that the centre is stopped exactly once. Steps count from 0, so
    // in a run of 24 it happens at step 16, with eight steps left including that one.
    EXPECT_EQ(centreStops, std::vector<int>{n - 8});
    EXPECT_EQ(starts, std::vector<int>{1});
    EXPECT_EQ(loops, std::vector<int>{4});
    // The stop sound belongs to the last four steps, the ones that slow down: 20 to 23 in a run of
    // 24.
    EXPECT_EQ(stops, (std::vector<int>{n - 4, n - 3, n - 2, n - 1}));
    // The counter still holds the full number of steps after the end; clearing it is left to the
    // caller.
    EXPECT_EQ(state._countRvery, n);
}

// The turns around position 5 cover the wrap: landing on the lit position takes two laps, 48
// steps, one position behind it 47 and one ahead 49.
INSTANTIATE_TEST_SUITE_P(Turns, SHZMarySteps,
                         ::testing::Values(StepCase{"firstTurnOnOne", 0, 1, 24}, StepCase{"fromFiveToFive", 4, 5, 48},
                                           StepCase{"fromFiveToFour", 4, 4, 47},
                                           StepCase{"fromFiveToSix", 4, 6, 49},
                                           StepCase{"fromTwoToTwentyFour", 1, 24, 70}),
                         casenames::ByName{});

TEST(SHZMaryLanding, EachSymbolLandsOnItsPositionsOnly) {
    for (int draw = 1; draw <= 4; ++draw)
        EXPECT_EQ(landing(8, draw), 4);
    // Sets are compared because the rule is which corners the four draws reach, not which draw
    // gives which corner.
    std::set<int> exits, jiang;
    for (int draw = 1; draw <= 4; ++draw) {
        exits.insert(landing(kExit, draw));
        jiang.insert(landing(10, draw));
    }
    EXPECT_EQ(exits, (std::set<int>{1, 7, 13, 19})) << "the exit lands on each corner";
    EXPECT_EQ(jiang, exits) << "将 lands on a corner too";
    EXPECT_EQ(landing(2, 1), 3);
    EXPECT_EQ(landing(2, 4), 3);
    // Zero means no position. It is the answer both to a symbol outside the ring's and to a draw
    // above 4.
    EXPECT_EQ(landing(0, 1), 0);
    EXPECT_EQ(landing(3, 5), 0);
}

// Windows are numbered from 1 and matched one by one, so they need not be neighbours: symbol 4 in
// {4, 2, 4, 6} gives windows 1 and 3.
TEST(SHZMaryRing, MatchesEveryCentreWindowOfItsSymbolButNeverForTheExit) {
    EXPECT_EQ(ringMatches(4, {4, 2, 4, 6}), (std::vector<int>{1, 3}));
    EXPECT_EQ(ringMatches(10, {10, 1, 2, 10}), (std::vector<int>{1, 4})) << "将 is no exit";
    EXPECT_TRUE(ringMatches(kExit, {9, 9, 9, 9}).empty());
    EXPECT_TRUE(ringMatches(3, {1, 2, 4, 5}).empty());
}

TEST(SHZMaryJudge, FlashesThePlateOfARingSymbolWithOneAndNoneForJiang) {
    SHZMaryGameState state;
    // The state is built by hand and no step is run: the judgement takes the landing from the
    // stored index, here 8 + 1 = 9.
    state._beforePoint = 8;
    state._rotateResult = 4;
    state._rollingResultAry = {4, 2, 4, 6};
    SHZMaryJudgement judged = judge(state);
    EXPECT_EQ(judged.landing, 9);
    EXPECT_EQ(judged.ringWindows, (std::vector<int>{1, 3}));
    EXPECT_EQ(judged.ringPlate, 4);
    EXPECT_FALSE(judged.run);
    // A ring match is a win by itself, even though 4, 2, 4, 6 holds no centre run.
    EXPECT_TRUE(judged.won());

    state._rotateResult = 10;
    state._rollingResultAry = {10, 10, 10, 2};
    judged = judge(state);
    // The ring and the centre are judged separately, so the same three windows count for both
    // here.
    EXPECT_EQ(judged.ringWindows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(judged.ringPlate, 0) << "plate 10 is the four-of-a-kind's";
    EXPECT_EQ(judged.run, (CentreRun{{1, 2, 3}, 9}));

    // The centre is left at 10, 10, 10, 2 and just the ring changes, so the empty list comes from
    // the exit.
    state._rotateResult = kExit;
    judged = judge(state);
    EXPECT_TRUE(judged.exit);
    EXPECT_TRUE(judged.ringWindows.empty());
}

struct RunCase {
    const char* name;
    std::array<int, 4> symbols;
    std::optional<CentreRun> run;
};
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZMaryCentre : public ::testing::TestWithParam<RunCase> {};

TEST_P(SHZMaryCentre, PlaysItsWindowsAndFlashesItsPlate) {
    EXPECT_EQ(centreRun(GetParam().symbols), GetParam().run);
}

// A run is at least three equal neighbours starting at either edge, with its windows listed in
// playing order: from the right that is 4, 3, 2. Four equal symbols make one run of four, not two
// overlapping threes. In {3, 5, 3, 3} three symbols are equal, but the break leaves no three in a
// row.
INSTANTIATE_TEST_SUITE_P(
    Runs, SHZMaryCentre,
    ::testing::Values(RunCase{"threeFromTheLeft", {3, 3, 3, 5}, CentreRun{{1, 2, 3}, 9}},
                      RunCase{"threeFromTheRight", {5, 3, 3, 3}, CentreRun{{4, 3, 2}, 11}},
                      RunCase{"fourOnce", {7, 7, 7, 7}, CentreRun{{1, 2, 3, 4}, 10}},
                      RunCase{"twoPairs", {3, 3, 5, 5}, std::nullopt},
                      RunCase{"aBreakAtTwo", {3, 5, 3, 3}, std::nullopt}),
    casenames::ByName{});

// The ring is held as JSON rather than a number so that a case can leave it null.
struct ReplyCase {
    const char* name;
    ordered_json centre;
    ordered_json ring;
    std::optional<Turn> turn;
};
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZMaryReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SHZMaryReply, IsUsedOnlyWithFourSymbolsAndARingOfZeroToNine) {
    EXPECT_EQ(turnOf(GetParam().centre, GetParam().ring), GetParam().turn);
}

// A good reply has one added to each symbol and to the ring, so {0, 4, 8, 9} with 8 becomes {1, 5,
// 9, 10} with 9. The limits apply to the wire's numbers before that step. A digit sent as text is
// refused, not converted.
INSTANTIATE_TEST_SUITE_P(
    Replies, SHZMaryReply,
    ::testing::Values(ReplyCase{"good", {0, 4, 8, 9}, 8, Turn{{1, 5, 9, 10}, 9}},
                      ReplyCase{"threeSymbols", {0, 4, 8}, 8, std::nullopt},
                      ReplyCase{"fiveSymbols", {0, 4, 8, 9, 1}, 8, std::nullopt},
                      ReplyCase{"aSymbolTen", {0, 4, 10, 9}, 8, std::nullopt},
                      ReplyCase{"aRingTen", {0, 4, 8, 9}, 10, std::nullopt},
                      ReplyCase{"noRing", {0, 4, 8, 9}, nullptr, std::nullopt},
                      ReplyCase{"aTextSymbol", {0, "4", 8, 9}, 8, std::nullopt}),
    casenames::ByName{});

}  // namespace
