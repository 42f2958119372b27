// The slot table on the game port: after the game login of a slot room the player's record follows, a
// spin takes the bet and answers the drawn board with the win the line rule pays, a bet the room does
// not offer or the coins do not cover is refused with nothing taken, a pending win is paid at the next
// spin, at the logout and at a stop of the servers, and spins count for the slot task. The pay rule is
// held to the table of lines and boards the client is tested against.
#include <gtest/gtest.h>

#include <numeric>

#include "ServerFixture.h"
#include "reels/PayLines.h"
#include "game_server_message.pb.h"
#include "servers/games/shz/SlotRules.h"
#include "servers/games/shz/SlotTable.h"
#include "shz_message.pb.h"
#include "support/CaseNames.h"
#include "support/SlotLineCases.h"

namespace servers::test {
namespace {

namespace pb = shz::message;
using slot::Board;
using slot::kMaryExit;

constexpr const char* kDevice = "slot-device";
constexpr int kSlotKind = 4;

// Symbols that make no run on any line and no full board.
const Board kNothing{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7};

class SlotTableTest : public ServerFixture {
protected:
    // The base class goes first because the connections below need its servers. Every test then
    // begins with the guest logged in on logon_ and seated in room 401 on game_.
    void SetUp() override {
        ServerFixture::SetUp();
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, kDevice);
        enterRoom(401);
    }
    // The factory gets the same knobs object the test holds, so boards, dice and Mary turns can be
    // queued while the servers run. What is not queued is drawn, with the fixed seed 7.
    void prepare(ServerSuite& suite) override {
        suite.registerGame(kSlotKind, slotTableFactory({.seed = 7, .knobs = knobs_}));
    }
    // Opens a new game connection in place of the old one and logs in with the ticket from the
    // hall login. The order of reads matters: the login reply (151, 0) comes first, then the
    // player's record (151, 2), which is kept in seated_ for the tests to inspect. Calling it
    // again after a logout is how a test makes a second visit.
    void enterRoom(int serverId) {
        game_ = connectGame();
        common::message::LoginByUserIDRequest body;
        body.set_password(std::to_string(player_.lottery()));
        body.set_userid(player_.userid());
        body.set_kindid(kSlotKind);
        body.set_serverid(serverId);
        body.set_machineid(kDevice);
        game_->send(151, 0, body);
        ASSERT_EQ(game_->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0);
        seated_ = game_->expect<game::message::ServerMessageAllPlayersInfo>(151, 2);
    }
    pb::ServerMsgScene1Result spin(std::int64_t bet) {
        pb::ClientMsgScene1Start request;
        request.set_betscore(bet);
        game_->send(150, 1, request);
        return game_->expect<pb::ServerMsgScene1Result>(150, 1);
    }
    // The account's coins, as the hall's own query shows them.
    std::int64_t coins() {
        logon_->sendEmpty(1, 0);
        return logon_->expect<logon::message::ReplyUserInfo>(1, 0).score();
    }
    // The wire counts symbols from 0 and the rules count from 1, hence the + 1. The bound of 15
    // keeps a longer reply from writing past the board, and cells missing from a shorter one stay
    // 0.
    static Board boardOf(const pb::ServerMsgScene1Result& result) {
        Board board{};
        for (int i = 0; i < result.icons_size() && i < 15; ++i)
            board[static_cast<std::size_t>(i)] = result.icons(i) + 1;
        return board;
    }

    // Created with the fixture object, so it already exists when prepare hands it to the factory.
    std::shared_ptr<SlotKnobs> knobs_ = std::make_shared<SlotKnobs>();
    std::unique_ptr<TestClient> logon_;
    common::message::ReplyPlayerDetailInfo player_;
    std::unique_ptr<TestClient> game_;
    game::message::ServerMessageAllPlayersInfo seated_;
};

TEST_F(SlotTableTest, TheLoginIsFollowedByThePlayersRecord) {
    EXPECT_EQ(seated_.sitdowntype(), 0);
    ASSERT_EQ(seated_.playerinfos_size(), 1);
    EXPECT_EQ(seated_.playerinfos(0).userid(), player_.userid());
    EXPECT_EQ(seated_.playerinfos(0).score(), player_.score());
}

TEST_F(SlotTableTest, ASpinTakesTheBetAndHoldsTheWinUntilTheNextSpin) {
    const std::int64_t start = coins();
    // The top row all 将: line 2 pays the third multiple, 6 × 10.
    knobs_->queueBoard({10, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2});
    knobs_->queueBoard(kNothing);
    // A bet of 90 is 10 on each of nine lines. The first icon is 9 on the wire for symbol 10 on
    // the board.
    const auto first = spin(90);
    ASSERT_EQ(first.icons_size(), 15);
    EXPECT_EQ(first.icons(0), 9);
    EXPECT_EQ(first.scenewinscore(), 60);
    EXPECT_EQ(first.boundsgametimes(), 0);
    EXPECT_EQ(coins(), start - 90) << "the win is pending";
    // This spin pays the 60 held from the first and takes its own 90, which leaves the account 120
    // below the start.
    const auto second = spin(90);
    EXPECT_EQ(second.scenewinscore(), 0);
    EXPECT_EQ(coins(), start - 90 + 60 - 90);
}

struct RefusedCase {
    const char* name;
    std::int64_t bet;
};
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

// A guest with fewer coins than the room's highest bet (900).
class SlotRefusedBet : public SlotTableTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    void configure(ServerConfig& config) override { config.guestStartScore = 850; }
};

TEST_P(SlotRefusedBet, IsAnsweredWithoutSymbolsAndTakesNothing) {
    const std::int64_t start = coins();
    const auto reply = spin(GetParam().bet);
    EXPECT_EQ(reply.icons_size(), 0);
    EXPECT_EQ(reply.scenewinscore(), 0);
    EXPECT_EQ(coins(), start);
    // The table goes on taking a right bet.
    EXPECT_EQ(spin(90).icons_size(), 15);
}

// In this room a line bet is 10 times a step of one to ten. 100 does not divide by nine; 990 gives
// 110 a line, step eleven; 1800 gives 200 a line, step twenty here. 900 is a valid bet, step ten,
// and is refused only because the guest holds 850.
INSTANTIATE_TEST_SUITE_P(Bets, SlotRefusedBet,
                         ::testing::Values(RefusedCase{"notNineLines", 100}, RefusedCase{"stepEleven", 990},
                                           RefusedCase{"aLevelTwoBet", 1800}, RefusedCase{"zero", 0},
                                           RefusedCase{"negative", -90}, RefusedCase{"aboveTheCoins", 900}),
                         casenames::ByName{});

TEST_F(SlotTableTest, CoinsChangeOnlyByTheBetsAndTheWinsOfManySpins) {
    const std::int64_t start = coins();
    std::int64_t bets = 0, wins = 0;
    for (int i = 0; i < 120; ++i) {
        // The bet cycles through 90, 180 and 270, so the per-line bet passed to the rule is 10, 20
        // or 30.
        const std::int64_t bet = 90 * (1 + i % 3);
        const auto reply = spin(bet);
        ASSERT_EQ(reply.icons_size(), 15);
        // The win is what the rule pays for the board drawn.
        EXPECT_EQ(reply.scenewinscore(), slot::payout(boardOf(reply), bet / 9).win);
        bets += bet;
        wins += reply.scenewinscore();
    }
    // The win of the last spin is still pending here. The logout pays it, and its answer is
    // awaited before the coins are read; without this the sum would miss that last win.
    game_->sendEmpty(151, 1);
    ASSERT_TRUE(game_->expectFrame(151, 1));
    EXPECT_EQ(coins(), start - bets + wins);
}

TEST_F(SlotTableTest, APendingWinIsPaidWhenTheServersStop) {
    const std::int64_t start = coins();
    knobs_->queueBoard({10, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2});
    ASSERT_EQ(spin(90).scenewinscore(), 60);
    // No logout comes before the stop, so the stop itself has to pay the 60. The score is then
    // read through a new hall login, as the old connections belong to the stopped servers.
    stopServers();
    startServers();
    auto logon = connectLogon();
    const auto again = guestLogin(*logon, kDevice);
    EXPECT_EQ(again.score(), start - 90 + 60);
}

TEST_F(SlotTableTest, ThreeMiddleWildsAwardAMaryGameKeptForTheNextVisit) {
    // The board is listed row by row, five symbols each. The wild, 9, stands in the three middle
    // cells of the middle row, at indexes 6 to 8.
    knobs_->queueBoard({1, 2, 3, 4, 5, 6, 9, 9, 9, 7, 8, 1, 2, 3, 4});
    const auto reply = spin(180);
    EXPECT_EQ(reply.boundsgametimes(), 1);
    game_->sendEmpty(151, 1);
    ASSERT_TRUE(game_->expectFrame(151, 1));
    // The second visit must differ from a plain one: sitdowntype is 1, not 0, and a scene frame
    // (150, 100) follows the record with the game left and the bet of 180 that won it.
    enterRoom(401);
    EXPECT_EQ(seated_.sitdowntype(), 1);
    const auto scene = game_->expect<pb::ServerMsgGameScene>(150, 100);
    EXPECT_EQ(scene.boundsgametimes(), 1);
    EXPECT_EQ(scene.betscore(), 180);
}

// A throw of the pending win: the call, the dice, the amount held after it.
struct ThrowCase {
    const char* name;
    // 0 calls a sum below seven, 1 a sum of exactly seven and 2 a sum above seven.
    int call;
    int left, right;
    std::int64_t held;  // of a pending 60
};
void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name;
}

class SlotDoubleUp : public SlotTableTest, public ::testing::WithParamInterface<ThrowCase> {
protected:
    pb::ServerMsgScene2Result doubleUp(int call) {
        pb::ClientMsgScene2Start request;
        request.set_type(call);
        game_->send(150, 2, request);
        return game_->expect<pb::ServerMsgScene2Result>(150, 2);
    }
    // A spin winning 60 (the top row all 将), pending.
    void winSixty() {
        knobs_->queueBoard({10, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2});
        ASSERT_EQ(spin(90).scenewinscore(), 60);
    }
    // Logs out of the table, which pays what is pending, and then reads the coins over the hall
    // connection, which stays open. Tests call it last, since the table has been left. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::int64_t leave() {
        game_->sendEmpty(151, 1);
        EXPECT_TRUE(game_->expectFrame(151, 1));
        return coins();
    }
};

TEST_P(SlotDoubleUp, ReplacesThePendingWinByTheThrow) {
    const ThrowCase& c = GetParam();
    const std::int64_t start = coins();
    winSixty();
    // The dice are queued before the call so that the outcome is known: 3 and 4 on call 1 make
    // seven and turn 60 into 360, while the same dice on call 0 leave 0.
    knobs_->queueDice(c.left, c.right);
    const auto reply = doubleUp(c.call);
    EXPECT_EQ(reply.dicepoint1(), c.left);
    EXPECT_EQ(reply.dicepoint2(), c.right);
    EXPECT_EQ(reply.scenewinscore(), c.held);
    EXPECT_EQ(coins(), start - 90) << "the new amount is pending";
    EXPECT_EQ(leave(), start - 90 + c.held);
}

// A right call on small or big doubles the 60 to 120, a right call on seven pays six times, 360,
// and a wrong call loses it all. Each call appears once right and once wrong.
INSTANTIATE_TEST_SUITE_P(Throws, SlotDoubleUp,
                         ::testing::Values(ThrowCase{"smallOnSmall", 0, 2, 2, 120},
                                           ThrowCase{"bigOnBig", 2, 6, 6, 120},
                                           ThrowCase{"drawOnSeven", 1, 3, 4, 360},
                                           ThrowCase{"smallOnSeven", 0, 3, 4, 0},
                                           ThrowCase{"bigOnSmall", 2, 1, 3, 0},
                                           ThrowCase{"drawOnBig", 1, 5, 6, 0}),
                         casenames::ByName{});

TEST_F(SlotDoubleUp, RefusesACallWithoutAPendingWinOrOutsideTheThree) {
    const std::int64_t start = coins();
    // Queued before any win exists, so that the refused calls have dice they could wrongly use up.
    // A refusal shows as dice of 0.
    knobs_->queueDice(2, 2);
    const auto none = doubleUp(0);
    EXPECT_EQ(none.dicepoint1(), 0);
    EXPECT_EQ(none.scenewinscore(), 0);
    winSixty();
    for (int call : {3, -1}) {
        const auto refused = doubleUp(call);
        EXPECT_EQ(refused.dicepoint1(), 0) << call;
    }
    // The queued dice are still the next throw's, and the win still 60.
    EXPECT_EQ(doubleUp(0).scenewinscore(), 120);
    EXPECT_EQ(leave(), start - 90 + 120);
}

TEST_F(SlotDoubleUp, AThrowAfterALossIsRefusedAndAStopPaysTheHeldAmount) {
    const std::int64_t start = coins();
    winSixty();
    // Two right calls in a row: seven turns 60 into 360, then 1 and 1 on small doubles it to 720.
    // The servers stop with that amount still held, so the new login must show it on top of the
    // coins left after the bet.
    knobs_->queueDice(3, 4);
    ASSERT_EQ(doubleUp(1).scenewinscore(), 360);
    knobs_->queueDice(1, 1);
    ASSERT_EQ(doubleUp(0).scenewinscore(), 720);
    stopServers();
    startServers();
    auto logon = connectLogon();
    EXPECT_EQ(guestLogin(*logon, kDevice).score(), start - 90 + 720);
}

TEST_F(SlotDoubleUp, CoinsAreConservedOverManyRandomThrows) {
    const std::int64_t start = coins();
    std::int64_t bets = 0, kept = 0;
    for (int round = 0; round < 30; ++round) {
        knobs_->queueBoard({10, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2});
        bets += 90;
        ASSERT_EQ(spin(90).scenewinscore(), 60);
        std::int64_t held = 60;
        // A round ends early once the amount is lost, because a throw needs a pending win. The
        // three calls of a round are 0, 1 and 2 in rotated order, so the most a round can hold is
        // 60 × 2 × 6 × 2 = 1440.
        for (int t = 0; t < 3 && held > 0; ++t) {
            const int call = (round + t) % 3;
            const auto reply = doubleUp(call);
            const int sum = reply.dicepoint1() + reply.dicepoint2();
            ASSERT_GE(reply.dicepoint1(), 1);
            ASSERT_LE(reply.dicepoint2(), 6);
            // Works the result out again from the dice shown, independently of the server: below
            // seven is 0, seven is 1, above is 2, and the held amount is lost unless that equals
            // the call.
            const int outcome = sum < 7 ? 0 : sum == 7 ? 1 : 2;
            held = outcome != call ? 0 : call == 1 ? held * 6 : held * 2;
            EXPECT_EQ(reply.scenewinscore(), held);
        }
        // What a round still holds is paid by the next round's spin, and for the last round by the
        // logout.
        kept += held;
    }
    EXPECT_EQ(leave(), start - bets + kept);
}

// Mary turns after a spin of 180 (per-line bet 20) that awards one Mary game and wins nothing else.
class SlotMary : public SlotTableTest {
protected:
    void awardOneGame() {
        knobs_->queueBoard({1, 2, 3, 4, 5, 6, 9, 9, 9, 7, 8, 1, 2, 3, 4});
        const auto reply = spin(180);
        ASSERT_EQ(reply.boundsgametimes(), 1);
        // Remembers what the spin itself paid, because the Mary wins are added to that pending
        // amount and the totals in the tests start from it.
        spinWin_ = reply.scenewinscore();
    }
    // Queues the turn first and then asks for it with an empty request, so the reply is of the
    // turn given here. Centre and ring use the rules' numbering from 1.
    pb::ServerMsgScene3Result turn(const slot::MaryTurn& next) {
        knobs_->queueMaryTurn(next);
        game_->sendEmpty(150, 3);
        return game_->expect<pb::ServerMsgScene3Result>(150, 3);
    }
    std::int64_t leave() {
        game_->sendEmpty(151, 1);
        EXPECT_TRUE(game_->expectFrame(151, 1));
        return coins();
    }
    std::int64_t spinWin_ = 0;
};

TEST_F(SlotMary, TurnsAddTheirWinsToThePendingTotalUntilTheExit) {
    const std::int64_t start = coins();
    awardOneGame();
    struct Step {
        slot::MaryTurn turn;
        // The win of this turn alone, at the per-line bet of 20. The replies carry the running
        // total instead.
        std::int64_t adds;
    };
    const std::vector<Step> steps{
        {{{4, 2, 4, 6}, 4}, 2 * 20 * 20},       // two 鲁智深 under a 鲁智深 ring: 20 × 20 each
        {{{5, 5, 5, 1}, 2}, 20 * 20},           // three 林冲 from the left
        {{{1, 3, 3, 3}, 10}, 20 * 20},          // three 大刀 from the right, the ring 将 pays nothing
        {{{7, 7, 7, 7}, 7}, (500 + 4 * 100) * 20},  // four 替天行道 once, and the ring on each of them
        {{{1, 2, 1, 1}, 3}, 0},
        {{{2, 2, 6, 6}, kMaryExit}, 0},         // the exit uses up the game
    };
    // The steps add 800, 400, 400, 18000, 0 and 0, so the last reply must show the spin's own win
    // plus 19600.
    std::int64_t total = spinWin_;
    for (const Step& step : steps) {
        const auto reply = turn(step.turn);
        total += step.adds;
        ASSERT_EQ(reply.centericons_size(), 4);
        EXPECT_EQ(reply.centericons(0), step.turn.centre[0] - 1);
        EXPECT_EQ(reply.rollicon(), step.turn.ring - 1);
        EXPECT_EQ(reply.scenewinscore(), total);
    }
    EXPECT_EQ(coins(), start - 180) << "the Mary total is pending";
    // No game is left: a further turn is refused and changes nothing.
    const auto refused = turn({{1, 1, 1, 1}, 1});
    EXPECT_EQ(refused.centericons_size(), 0);
    EXPECT_EQ(leave(), start - 180 + total);
}

TEST_F(SlotMary, GamesLeftAtTheLogoutAreKeptAndTheTotalIsPaid) {
    const std::int64_t start = coins();
    awardOneGame();
    // Two 8s under a ring of 8 pay 200 each at a line bet of 20, 8000 in all. The ring is not the
    // exit, so the game is not used up and is there again at the next visit.
    ASSERT_EQ(turn({{8, 8, 1, 2}, 8}).scenewinscore(), spinWin_ + 2 * 200 * 20);
    EXPECT_EQ(leave(), start - 180 + spinWin_ + 2 * 200 * 20);
    enterRoom(401);
    EXPECT_EQ(seated_.sitdowntype(), 1);
    EXPECT_EQ(game_->expect<pb::ServerMsgGameScene>(150, 100).boundsgametimes(), 1);
}

TEST_F(SlotMary, AMiddleRowOfFourWildsAwardsTwoGamesEachEndedByAnExit) {
    const std::int64_t start = coins();
    // The wilds fill the first four cells of the middle row, indexes 5 to 8.
    knobs_->queueBoard({1, 2, 3, 4, 5, 9, 9, 9, 9, 7, 8, 1, 2, 3, 4});
    const auto awarded = spin(180);
    ASSERT_EQ(awarded.boundsgametimes(), 2);
    std::int64_t total = awarded.scenewinscore();
    // An exit ends one game, not the whole award, so the turn after it is still answered with
    // symbols; only after the second exit is a turn refused.
    EXPECT_EQ(turn({{2, 2, 6, 6}, kMaryExit}).centericons_size(), 4) << "the first game's exit";
    total += 2 * 70 * 20;
    EXPECT_EQ(turn({{6, 1, 6, 2}, 6}).scenewinscore(), total) << "the second game is played";
    EXPECT_EQ(turn({{2, 2, 6, 6}, kMaryExit}).scenewinscore(), total);
    EXPECT_EQ(turn({{1, 1, 1, 1}, 1}).centericons_size(), 0) << "no game is left";
    EXPECT_EQ(leave(), start - 180 + total);
}

TEST_F(SlotMary, ADoubleUpStakesTheMaryTotal) {
    const std::int64_t start = coins();
    awardOneGame();
    // The centre still pays on a turn whose ring is the exit: four 5s give 500 × 20 = 10000. The
    // same turn ends the only game, and the whole total is then the stake of the throw.
    const std::int64_t total = turn({{5, 5, 5, 5}, kMaryExit}).scenewinscore();
    ASSERT_EQ(total, spinWin_ + 500 * 20);
    // A sum of two wins the call of 0, so the total doubles.
    knobs_->queueDice(1, 1);
    pb::ClientMsgScene2Start call;
    call.set_type(0);
    game_->send(150, 2, call);
    EXPECT_EQ(game_->expect<pb::ServerMsgScene2Result>(150, 2).scenewinscore(), 2 * total);
    EXPECT_EQ(leave(), start - 180 + 2 * total);
}

TEST_F(SlotMary, CoinsAreConservedOverRandomTurns) {
    const std::int64_t start = coins();
    awardOneGame();
    std::int64_t total = spinWin_;
    int games = 1;
    // The cap of 200 turns keeps the test from running on if no exit is drawn; the check that no
    // games are left then fails.
    for (int i = 0; i < 200 && games > 0; ++i) {
        game_->sendEmpty(150, 3);
        const auto reply = game_->expect<pb::ServerMsgScene3Result>(150, 3);
        ASSERT_EQ(reply.centericons_size(), 4);
        // Rebuilds the turn from the reply, moving symbols from the wire's count to the rules', so
        // that the rule can price exactly what the client was shown. The 20 is the bet of 180 over
        // nine lines.
        slot::MaryTurn seen;
        for (int w = 0; w < 4; ++w)
            seen.centre[static_cast<std::size_t>(w)] = reply.centericons(w) + 1;
        seen.ring = reply.rollicon() + 1;
        total += slot::maryTurnWin(seen, 20);
        EXPECT_EQ(reply.scenewinscore(), total);
        if (seen.ring == kMaryExit) --games;
    }
    EXPECT_EQ(games, 0);
    EXPECT_EQ(leave(), start - 180 + total);
}

TEST_F(SlotTableTest, SpinsCountForTheSlotTask) {
    spin(90);
    spin(90);
    common::message::RequestTaskInfo query;
    query.set_type(1);
    logon_->send(3, 0, query);
    const auto tasks = logon_->expect<common::message::ReplyTaskInfo>(3, 0);
    // The reply lists other tasks too, which are skipped. The flag makes the test fail if task 3
    // is absent, as the loop alone would then check nothing.
    bool found = false;
    for (const auto& info : tasks.info()) {
        if (info.taskid() != 3) continue;
        found = true;
        EXPECT_EQ(info.cnum(), 2);
    }
    EXPECT_TRUE(found);
}

class SlotLinePay : public ::testing::TestWithParam<slotcases::LineCase> {};

TEST_P(SlotLinePay, PaysTheRunsTheClientShows) {
    const slotcases::LineCase& c = GetParam();
    const reels::LineRuns runs = reels::scanLine(c.symbols, slot::kWild);
    std::int64_t expected = 0;
    if (c.pairs > 0) {
        // Each counting run pays its symbol's multiple; a run over all five pays once.
        const auto multiple = [](int symbol, int pairs) -> std::int64_t {
            // The columns are for runs of two, three and four equal neighbouring pairs, that is
            // three, four and five symbols. X over all five is 100, which at the line bet of 10
            // must pay 1000. W on its own pays only as a run of five.
            const std::map<int, std::array<std::int64_t, 3>> rows{{slotcases::X, {7, 20, 100}},
                                                                  {slotcases::Y, {15, 40, 200}},
                                                                  {slotcases::Z, {3, 10, 40}},
                                                                  {slotcases::W, {0, 0, 2000}}};
            return rows.at(symbol)[static_cast<std::size_t>(pairs - 2)];
        };
        // A run over all five is found from the left and from the right alike; adding both would
        // count X as 200.
        if (runs.left.pairs == 4) {
            expected = multiple(runs.left.symbol, 4);
        } else {
            if (runs.left.counts()) expected += multiple(runs.left.symbol, runs.left.pairs);
            if (runs.right.counts()) expected += multiple(runs.right.symbol, runs.right.pairs);
        }
        // Guards the table itself: a case listed with a run must be worth something.
        EXPECT_GT(expected, 0);
    }
    EXPECT_EQ(reels::shownRun(runs).pairs, c.pairs);
    EXPECT_EQ(slot::linePay(c.symbols, 10), expected * 10);
}

INSTANTIATE_TEST_SUITE_P(Lines, SlotLinePay, ::testing::ValuesIn(slotcases::lineCases()), casenames::ByName{});

class SlotBoardPay : public ::testing::TestWithParam<slotcases::BoardCase> {};

TEST_P(SlotBoardPay, AFullBoardPaysItsKindInsteadOfTheLines) {
    const slotcases::BoardCase& c = GetParam();
    const slot::SpinOutcome outcome = slot::payout(c.board, 100);
    EXPECT_EQ(outcome.fullBoard, c.kind);
    // Multiples by kind of full board, applied to the 100 passed to payout; kind 5 must win
    // 360000. A kind that is not listed makes at() throw and so fails the test. For a board
    // without a kind only the empty fullBoard is checked.
    const std::map<int, std::int64_t> allMultiple{{1, 450}, {5, 3600}, {11, 135}, {12, 450}};
    if (c.kind) {
        EXPECT_EQ(outcome.win, allMultiple.at(*c.kind) * 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, SlotBoardPay, ::testing::ValuesIn(slotcases::boardCases()), casenames::ByName{});

// The result is the bet over nine, or nothing if the room does not offer it. 900 is accepted in
// both rooms 1 and 2, as step ten of a unit of 10 and as step one of a unit of 100. 90 fails in
// room 2 because 10 is below that unit, and 95 does not divide by nine.
TEST(SlotBet, IsNineTimesTheRoomsUnitTimesAStepOfOneToTen) {
    EXPECT_EQ(slot::perLineBetOf(90, 1), 10);
    EXPECT_EQ(slot::perLineBetOf(900, 1), 100);
    EXPECT_EQ(slot::perLineBetOf(900, 2), 100);
    EXPECT_EQ(slot::perLineBetOf(900000, 4), 100000);
    EXPECT_FALSE(slot::perLineBetOf(990, 1));
    EXPECT_FALSE(slot::perLineBetOf(90, 2));
    EXPECT_FALSE(slot::perLineBetOf(95, 1));
    EXPECT_FALSE(slot::perLineBetOf(90, 5));
}

}  // namespace
}  // namespace servers::test
