// The stand-in hold'em table without sockets: one hand's messages in order, the pools of all-ins, the
// showdown ranked by the shared evaluator, the amounts and take-ins it refuses, the turn limit, and the
// coins that many hands, a player leaving mid-hand and the house neither make nor lose, and the test knobs read
// from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

#include "game_server_message.pb.h"
#include "servers/games/dz/HoldemGame.h"
#include "support/CaseNames.h"
#include "texas_message.pb.h"

namespace servers::holdem {
namespace {

namespace pb = texas::message;
using namespace std::chrono_literals;

// Drives the game directly on a clock the tests move by hand, with an in-memory wallet and a
// callback that records what is sent. A test seats players with enter, marks them ready, sends
// bets as serialized requests and moves time with run. It then reads the outcome back from the
// recorded messages, where last takes the newest match and count compares before with after. Money
// is checked through everything(), whose sum has to stay the same while coins move between wallet,
// table and house.
constexpr std::int64_t kBase = 50;

// Coins by user, and the stakes of each round until it is settled.
class MapWallet : public Wallet {
public:
    std::map<std::int64_t, std::int64_t> coinsById;
    std::map<std::int64_t, std::int64_t> openStakes;  // by round
    std::int64_t rounds = 0;

    // An unknown user has zero coins, and asking does not add an entry to the map.
    std::int64_t coins(std::int64_t userId) const override {
        auto it = coinsById.find(userId);
        return it == coinsById.end() ? 0 : it->second;
    }
    // Numbers start at 1, because the counter is raised before it is returned.
    std::int64_t newRound() override { return ++rounds; }
    // A stake beyond the balance is refused before either map changes, so a refusal leaves nothing
    // to undo.
    bool stake(std::int64_t round, std::int64_t userId, int, std::int64_t amount) override {
        if (coins(userId) < amount) return false;
        coinsById[userId] -= amount;
        openStakes[round] += amount;
        return true;
    }
    // The credit is not compared with the stake, since a winner gets back more than he put in. The
    // round's entry is erased whole, whatever it held.
    bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit) override {
        coinsById[userId] += credit;
        openStakes.erase(round);
        return true;
    }
    // The debit is unconditional, in contrast to stake.
    bool spend(std::int64_t userId, std::int64_t amount) override {
        coinsById[userId] -= amount;
        return true;
    }
    // Counts coins only. Chips on the table have already left the wallet and must be added from
    // the game. The 64-bit start value matters: a plain 0 would make accumulate sum in int.
    std::int64_t total() const {
        return std::accumulate(coinsById.begin(), coinsById.end(), std::int64_t{0},
                               [](std::int64_t sum, const auto& entry) { return sum + entry.second; });
    }
};

// One message as the game sent it. The body stays serialized, so a test decodes only the messages
// it looks at.
struct Sent {
    std::int64_t to;
    MessagePair pair;
    std::string body;
    double at;  // seconds since the table started
};

class HoldemGameTest : public ::testing::Test {
protected:
    // The fixed seed makes a run repeatable, and without bots only the players a test enters take
    // chairs.
    static HoldemSettings quiet() {
        HoldemSettings settings;
        settings.seed = 7;
        settings.bots = 0;
        return settings;
    }
    // A test may call this again after SetUp to replace the quiet game with its own. The wallet,
    // the recorded messages and the clock carry over, so call it before anyone enters. The
    // callback reads the clock when a message is sent, which gives each record its time.
    void make(HoldemSettings settings) {
        game_ = std::make_unique<HoldemGame>(settings, kBase, wallet_,
                                             [this](std::int64_t to, MessagePair pair, const std::string& body) {
                                                 sent_.push_back({to, pair, body, seconds()});
                                             });
        game_->start(now_);
    }
    void SetUp() override { make(quiet()); }
    double seconds() const { return std::chrono::duration<double>(now_ - start_).count(); }

    // The coins must be in the wallet first, because entering already takes chips out of them. The
    // chair wish must also come before the entry it applies to.
    void enter(std::int64_t id, std::int64_t coins, std::optional<int> chair = std::nullopt) {
        wallet_.coinsById[id] = coins;
        if (chair) game_->seatNextAt(*chair);
        game_->enter(id, {"玩家" + std::to_string(id), 2, 1});
        game_->flushPushes();
    }
    void ready(std::int64_t id) { game_->request(id, 151, 4, ""); }
    // Moves in small steps, so the game sees the times in between and not one jump. A span that is
    // no multiple of the step is rounded up: 250 ms in steps of 100 ms moves the clock 300 ms.
    void run(std::chrono::milliseconds span, std::chrono::milliseconds step = 100ms) {
        for (auto t = 0ms; t < span; t += step) {
            // The clock moves before the game does, so messages sent during advance carry the new
            // time.
            now_ += step;
            game_->advance(now_);
        }
    }
    // Searches from the newest record backwards. If nothing matches, the test is marked as failed
    // but goes on with an empty message, because the fatal assertions of gtest cannot be used in a
    // function that returns a value.
    template <class Message>
    Message last(MessagePair pair, std::int64_t to) {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
            if (it->pair == pair && it->to == to) {
                Message message;
                EXPECT_TRUE(message.ParseFromString(it->body));
                return message;
            }
        }
        ADD_FAILURE() << "nothing on (" << pair.first << ", " << pair.second << ") to " << to;
        return {};
    }
    std::size_t count(MessagePair pair, std::int64_t to) const {
        return static_cast<std::size_t>(std::count_if(sent_.begin(), sent_.end(), [&](const Sent& s) {
            return s.pair == pair && s.to == to;
        }));
    }
    // Status 1 is all-in, 2 check, 3 call and 4 raise. The amount is what is added now, not the
    // total of the round: a player with 1000 chips who posted a blind of 50 goes all-in with 950.
    void bet(std::int64_t id, int status, std::int64_t amount) {
        pb::BetScoreToServer request;
        request.set_betstatus(status);
        request.set_betscore(amount);
        game_->request(id, 150, 1, request.SerializeAsString());
    }
    // The answer is expected in the records as soon as the request returns, with no time run in
    // between. If that answer is withheld, last finds an older one, so a test of dropped replies
    // has to send its request by hand.
    pb::BuyChipsToClient buy(std::int64_t id, std::int64_t amount) {
        pb::BuyChipsToServer request;
        request.set_buychips(amount);
        game_->request(id, 150, 5, request.SerializeAsString());
        return last<pb::BuyChipsToClient>({150, 5}, id);
    }
    // Runs until a hand is being played and returns the chair whose turn it is.
    int untilPlaying() {
        // Gives up after 100 steps, ten seconds of game time, so a hand that does not start fails
        // the test and does not hang it.
        for (int i = 0; i < 100 && game_->phase() != Phase::Playing; ++i) run(100ms);
        EXPECT_EQ(game_->phase(), Phase::Playing);
        return game_->currentChair();
    }
    std::int64_t idAt(int chair, const std::vector<std::int64_t>& ids) {
        for (std::int64_t id : ids) {
            if (game_->chairOf(id) == chair) return id;
        }
        return 0;
    }
    // Coins, chips and the house together.
    std::int64_t everything() const { return wallet_.total() + game_->chipsOnTable() + game_->house(); }

    // The wallet and the records are declared before the game that uses them, so they are
    // destroyed after it.
    MapWallet wallet_;
    std::vector<Sent> sent_;
    std::unique_ptr<HoldemGame> game_;
    const TimePoint start_ = TimePoint{} + std::chrono::hours(1000);
    TimePoint now_ = start_;
};

TEST_F(HoldemGameTest, OneHandGoesFromTheDealToTheShowdownAndTheNextListInOrder) {
    // Replaces the quiet game by one with two bots. With the player on chair 0 they sit on chairs
    // 2 and 4, which the scripts below rely on.
    make([] {
        HoldemSettings settings = quiet();
        settings.bots = 2;
        return settings;
    }());
    constexpr std::int64_t me = 1;
    enter(me, 100000, 0);
    // The bots only ever check or call.
    for (int chair : {2, 4})
        for (int i = 0; i < 8; ++i) game_->scriptBot(chair, {BotMove::Call});
    ready(me);
    std::vector<MessagePair> order;
    std::vector<int> boards;
    // Ends at the first (150, 109) or after 60 seconds of game time. The player sends the call
    // code on each of his turns, with whatever amount the game says is open.
    for (int i = 0; i < 600 && count({150, 109}, me) == 0; ++i) {
        if (game_->phase() == Phase::Playing && game_->currentChair() == 0) bet(me, 3, game_->callAmount(0));
        run(100ms);
    }
    // The new player list follows (150, 109), so the loop above may stop just before it arrives.
    run(1s);
    for (const Sent& s : sent_) {
        if (s.to != me) continue;
        // Runs of the same message are folded into one entry, so the number of bets or take-ins
        // does not shift the order being checked.
        if (order.empty() || order.back() != s.pair) order.push_back(s.pair);
        if (s.pair == MessagePair{150, 101}) {
            pb::SendCardToClient board;
            ASSERT_TRUE(board.ParseFromString(s.body));
            // The number of cards in each message grows with the board: 3 at the flop, then 4,
            // then 5.
            boards.push_back(board.publiccarddata_size());
        }
    }
    // Entry: the players, the snapshot, the take-in; then the hand.
    ASSERT_GE(order.size(), 8u);
    EXPECT_EQ(order[0], (MessagePair{151, 2}));
    EXPECT_EQ(order[1], (MessagePair{150, 106}));
    EXPECT_EQ(order[2], (MessagePair{150, 200}));
    EXPECT_EQ(order[3], (MessagePair{150, 100}));
    EXPECT_EQ(boards, (std::vector<int>{3, 4, 5}));
    // Stepping back three entries is valid only because the size was asserted above.
    const std::vector<MessagePair> tail(order.end() - 3, order.end());
    EXPECT_EQ(tail, (std::vector<MessagePair>{{150, 103}, {150, 109}, {151, 6}}));
    double endAt = 0, readyAt = 0;
    for (const Sent& s : sent_) {
        if (s.to == me && s.pair == MessagePair{150, 103}) endAt = s.at;
        if (s.to == me && s.pair == MessagePair{150, 109}) readyAt = s.at;
    }
    // The result stays up for five seconds before players may get ready again. The tolerance
    // covers the 100 ms steps of the clock.
    EXPECT_NEAR(readyAt - endAt, 5.0, 0.2);
}

TEST_F(HoldemGameTest, BetsNotCalledYetMakeNoSidePool) {
    // Chair 0 deals; 1 and 2 post 50 and 100; 3 calls, and 0 and 1 have not matched it yet.
    const std::vector<std::int64_t> ids{10, 11, 12, 13};
    for (int chair = 0; chair < 4; ++chair) enter(ids[static_cast<std::size_t>(chair)], 8000, chair);
    for (std::int64_t id : ids) ready(id);
    // With four players the chair after the big blind acts first, here chair 3.
    ASSERT_EQ(untilPlaying(), 3);
    bet(13, 3, 100);
    const auto action = last<pb::BetScoreToClient>({150, 104}, 10);
    // The blinds of 50 and 100 and the call of 100 make 250. Cutting the pool at each different
    // stake now would give 150 and 100, although chairs 0 and 1 may still match the bet.
    EXPECT_EQ(action.bottompoolscore(), 250);
    EXPECT_EQ(action.mainpoolscore(), 250);
    EXPECT_EQ(action.sidepoolscore_size(), 0);
}

TEST_F(HoldemGameTest, AllInsOfOneThreeAndFiveThousandAndACallMakeAMainPoolAndTwoSidePools) {
    // Chair 0 deals; 1 and 2 post the blinds; 3 acts first.
    const std::vector<std::int64_t> ids{10, 11, 12, 13};
    enter(10, 8000, 0);
    enter(11, 1000, 1);
    enter(12, 3000, 2);
    enter(13, 5000, 3);
    // Taken after all four have entered, when their 17000 coins are already split between wallet
    // and table.
    const std::int64_t before = everything();
    for (std::int64_t id : ids) ready(id);
    ASSERT_EQ(untilPlaying(), 3);
    bet(13, 1, 5000);
    // Chair 0 matches the 5000 and keeps 3000 of its 8000 chips, so it is the one player not
    // all-in.
    bet(10, 3, 5000);
    // The blinds already posted count towards the stake: 950 is 1000 less 50, and the 2900 of the
    // next player is 3000 less 100.
    bet(11, 1, 950);
    bet(12, 1, 2900);
    const auto action = last<pb::BetScoreToClient>({150, 104}, 10);
    EXPECT_EQ(action.bottompoolscore(), 14000);
    // The stakes are 5000, 1000, 3000 and 5000. The first 1000 of all four make the main pool of
    // 4000. The next 2000 of three players make 6000, and the last 2000 of two players make 4000.
    EXPECT_EQ(action.mainpoolscore(), 4000);
    EXPECT_EQ(std::vector<std::int64_t>(action.sidepoolscore().begin(), action.sidepoolscore().end()),
              (std::vector<std::int64_t>{6000, 4000}));
    EXPECT_EQ(action.currentuser(), kNobody) << "no one is left to bet: the board is dealt to the river";
    // No time is run after the last bet: the rest of the board and the end of the hand follow
    // within the same request.
    const auto end = last<pb::GameEndToClient>({150, 103}, 10);
    EXPECT_EQ(end.mainpoolscore(), 4000);
    EXPECT_EQ(std::vector<std::int64_t>(end.sidepoolscore().begin(), end.sidepoolscore().end()),
              (std::vector<std::int64_t>{6000, 4000}));
    std::int64_t chips = 0;
    for (int chair = 0; chair < 4; ++chair) {
        chips += end.usertakescore(chair);
        EXPECT_EQ(end.userscore(chair), wallet_.coins(ids[chair]) + game_->chips(chair)) << "coins with chips";
    }
    // The pot of 14000 and the 3000 chair 0 kept. Who wins depends on the cards, but the sum does
    // not.
    EXPECT_EQ(chips, 17000);
    EXPECT_EQ(everything(), before);
}

// One two-player showdown with all nine cards given, and the result the table has to announce.
struct ShowdownCase {
    const char* name;
    std::array<cards::CardByte, 2> first, second;  // chairs 0 and 1
    std::array<cards::CardByte, 5> board;
    // The code the game sends for the winning hand. The cases below use 3 for two pairs, 5 for a
    // straight, 6 for a flush and 10 for the royal flush.
    int winnerType;
    // Chairs that share the main pool, in the order of the message. Two entries mean a split.
    std::vector<int> winners;
};
// Found by gtest through the argument's namespace, so a failing case shows its name and not its
// raw bytes.
void PrintTo(const ShowdownCase& c, std::ostream* out) {
    *out << c.name;
}

class HoldemShowdown : public HoldemGameTest, public ::testing::WithParamInterface<ShowdownCase> {};

// Suits: 0x00 spades, 0x10 hearts, 0x20 clubs, 0x30 diamonds; ranks 1 (ace) to 13.
TEST_P(HoldemShowdown, RanksTheHandsWithTheEvaluatorAndSplitsEqualOnes) {
    const ShowdownCase& c = GetParam();
    enter(1, 10000, 0);
    enter(2, 10000, 1);
    // Two players: chair 0 deals and posts the small blind; the first cards go to it, then to chair 1.
    game_->stackDeck({c.first[0], c.second[0], c.first[1], c.second[1], c.board[0], c.board[1], c.board[2],
                      c.board[3], c.board[4]});
    ready(1);
    ready(2);
    ASSERT_EQ(untilPlaying(), 0);
    // The small blind adds 50 to match the 100. The big blind must still check before the first
    // round closes.
    bet(1, 3, kBase);
    bet(2, 2, 0);
    // From the flop on, chair 1 speaks first. Two checks close each of the three streets, and the
    // last pair brings the showdown.
    for (int street = 0; street < 3; ++street) {
        bet(2, 2, 0);
        bet(1, 2, 0);
    }
    const auto end = last<pb::GameEndToClient>({150, 103}, 1);
    EXPECT_EQ(end.winnertype(), c.winnerType);
    EXPECT_EQ(std::vector<int>(end.mainpool().chairid().begin(), end.mainpool().chairid().end()), c.winners);
    EXPECT_EQ(end.handcarddata(0), c.first[0]);
    // The cards lie flat, two for each chair, so index 3 is the second card of chair 1.
    EXPECT_EQ(end.handcarddata(3), c.second[1]);
    // Both players put in 100, which makes 200.
    const std::int64_t pot = 4 * kBase;
    if (c.winners.size() == 2) {
        EXPECT_EQ(end.usertakescore(0), 10000);
        EXPECT_EQ(end.usertakescore(1), 10000);
    } else {
        // The winner gets his own 100 back and the 100 of the other, so he ends with 10100. In a
        // split each ends at the 10000 he began with.
        EXPECT_EQ(end.usertakescore(c.winners.front()), 10000 + pot / 2);
    }
}

// The cases sit at the edges of the ranking. In WheelOverTrips, chair 0 makes ace to five with the
// ace counted low and beats three nines. In TheHigherTwoPairs both share the twos of the board, so
// tens beat nines.
INSTANTIATE_TEST_SUITE_P(
    Hands, HoldemShowdown,
    ::testing::Values(
        ShowdownCase{"RoyalFlush", {0x01, 0x0D}, {0x11, 0x21}, {0x0A, 0x0B, 0x0C, 0x32, 0x23}, 10, {0}},
        ShowdownCase{"WheelOverTrips", {0x02, 0x13}, {0x19, 0x29}, {0x31, 0x24, 0x05, 0x39, 0x1C}, 5, {0}},
        ShowdownCase{"FlushOverStraight", {0x12, 0x17}, {0x06, 0x27}, {0x13, 0x14, 0x15, 0x1B, 0x31}, 6, {0}},
        ShowdownCase{"TheBoardPlaysAndThePotSplits", {0x02, 0x13}, {0x22, 0x33}, {0x0A, 0x1B, 0x2C, 0x3D, 0x01}, 5,
                     {0, 1}},
        ShowdownCase{"TheHigherTwoPairs", {0x09, 0x19}, {0x0A, 0x2B}, {0x1A, 0x22, 0x32, 0x25, 0x07}, 3, {1}}),
    casenames::ByPrint());

TEST_F(HoldemGameTest, RefusesEveryAmountTheTurnDoesNotAllowAndAnnouncesTheTurnAgain) {
    // 10000 of each one's coins go to the table.
    enter(1, 30000, 0);
    enter(2, 30000, 1);
    enter(3, 30000, 2);
    ready(1);
    ready(2);
    ready(3);
    // Chair 0 deals, 1 and 2 post the blinds: 0 acts first, 100 to call, the smallest raise is 200.
    ASSERT_EQ(untilPlaying(), 0);
    // One refused request. The rows share a single hand, which works only because a refusal
    // changes nothing.
    struct Try {
        std::int64_t who;
        int status;
        std::int64_t amount;
        bool turn;  // it was the sender's turn: the turn is announced again
    };
    const std::vector<Try> refused{
        {2, 3, 100, false},   // out of turn
        {1, 2, 0, true},      // a check with 100 to call
        {1, 3, 99, true},     // not the call
        {1, 4, 150, true},    // a raise below the smallest
        {1, 4, 10001, true},  // beyond the chips
        {1, 1, 500, true},    // an all-in that is not all the chips
        {1, 3, -100, true},
        {1, 7, 100, true},    // no such action
    };
    for (const Try& t : refused) {
        // Names the row in a failure message, since all rows run through the same lines.
        SCOPED_TRACE(std::to_string(t.who) + " " + std::to_string(t.status) + " " + std::to_string(t.amount));
        const std::size_t actions = count({150, 104}, t.who);
        const std::size_t errors = count({150, 105}, t.who);
        bet(t.who, t.status, t.amount);
        // The sender gets one error each time. Only a sender whose turn it was also gets the turn
        // again, so that his client can offer the choice anew.
        EXPECT_EQ(count({150, 105}, t.who), errors + 1);
        EXPECT_EQ(count({150, 104}, t.who), actions + (t.turn ? 1 : 0));
        if (t.turn) {
            const auto again = last<pb::BetScoreToClient>({150, 104}, t.who);
            // No bet was made, so the repeated message names nobody as bettor, while the chair to
            // act and the 100 to call are unchanged.
            EXPECT_EQ(again.betscoreuser(), kNobody);
            EXPECT_EQ(again.currentuser(), 0);
            EXPECT_EQ(again.addlessscore(), 2 * kBase);
        }
        EXPECT_EQ(game_->currentChair(), 0);
        // Chair 0 posted no blind, so all 10000 chips must still be there after each refusal.
        EXPECT_EQ(game_->chips(0), 10000);
    }
    // The call sent with the check code counts as the call it is.
    bet(1, 2, 100);
    const auto call = last<pb::BetScoreToClient>({150, 104}, 2);
    EXPECT_EQ(call.betscoreuser(), 0);
    EXPECT_EQ(call.betscorecount(), 100);
    // The status announced to the others is the corrected one, 3, and not the 2 that was sent.
    EXPECT_EQ(call.betstatus(0), 3);
    EXPECT_EQ(game_->currentChair(), 1);

    // Chips in the middle of one's own hand cannot be taken in; a folded player can, within the limit.
    EXPECT_EQ(buy(2, 1000).code(), 1);
    // Giving up carries no data, hence the empty body.
    game_->request(2, 150, 2, "");
    EXPECT_EQ(last<pb::GiveUpToClient>({150, 102}, 1).giveupuser(), 1);
    EXPECT_EQ(buy(2, 0).code(), 1);
    // The limit is 400 times 50, or 20000. The player holds 9950 after his blind, so 10050 would
    // just fit and 10051 is refused.
    EXPECT_EQ(buy(2, 400 * kBase - (10000 - kBase) + 1).code(), 1) << "at most 400 base bets on the table";
    const std::size_t pushesToBuyer = count({150, 200}, 2);
    const auto bought = buy(2, 5000);
    EXPECT_EQ(bought.code(), 0);
    EXPECT_EQ(bought.chairid(), 1);
    // 9950 and the 5000 bought make 14950.
    EXPECT_EQ(bought.takescore(), 10000 - kBase + 5000);
    EXPECT_EQ(count({150, 200}, 2), pushesToBuyer) << "the buyer has the answer only";
    EXPECT_EQ(last<pb::UserTakeScore>({150, 200}, 1).takescore(), 10000 - kBase + 5000);
    EXPECT_EQ(buy(2, 1000000).code(), 1) << "beyond the coins";
}

TEST_F(HoldemGameTest, AForcedCodeAnswersEveryRequestOfItsSubAndADroppedReplyIsNotSent) {
    enter(1, 30000, 0);
    // From here each request with sub 5 is answered with code 7. The take-in is not carried out
    // either, as the unchanged chips show.
    game_->forceCode(5, 7);
    EXPECT_EQ(buy(1, 100).code(), 7);
    EXPECT_EQ(game_->chips(0), 10000);
    // The value -1 lifts the forced code, so the next request is handled normally again.
    game_->forceCode(5, -1);
    game_->dropNextReply(5);
    const std::size_t answers = count({150, 5}, 1);
    // Sent by hand, because buy would find the earlier answer in the records and take it for the
    // new one.
    pb::BuyChipsToServer request;
    request.set_buychips(100);
    game_->request(1, 150, 5, request.SerializeAsString());
    EXPECT_EQ(count({150, 5}, 1), answers) << "dropped";
    EXPECT_EQ(game_->chips(0), 10100) << "the take-in itself was made";
    EXPECT_EQ(buy(1, 100).code(), 0) << "only the next answer is dropped";
}

TEST_F(HoldemGameTest, APlayerOutOfTimeChecksWhereHeCanAndElseFolds) {
    enter(1, 10000, 0);
    enter(2, 10000, 1);
    ready(1);
    ready(2);
    ASSERT_EQ(untilPlaying(), 0);
    // The limit is 15 seconds. The two runs of 14.9 and 0.2 seconds stop just before it and just
    // after it.
    run(14900ms);
    EXPECT_EQ(game_->currentChair(), 0);
    run(200ms);
    EXPECT_EQ(last<pb::GiveUpToClient>({150, 102}, 2).giveupuser(), 0) << "50 to call: a fold";
    // Passes the five seconds in which the result is shown. Only then can the players get ready
    // for another hand.
    run(6s);
    ready(1);
    ready(2);
    // Chair 1 deals now and posts the small blind; it calls, and chair 0 lets its time run out.
    ASSERT_EQ(untilPlaying(), 1);
    // The call makes both stakes equal, so chair 0 has nothing to pay and its timeout becomes a
    // check.
    bet(2, 3, kBase);
    run(15100ms);
    const auto check = last<pb::BetScoreToClient>({150, 104}, 2);
    EXPECT_EQ(check.betscoreuser(), 0);
    EXPECT_EQ(check.betstatus(0), 2);
}

TEST_F(HoldemGameTest, ManyHandsAndALeaverMidHandNeitherMakeNorLoseCoins) {
    make([] {
        HoldemSettings settings = quiet();
        settings.bots = 4;
        settings.seed = 99;
        return settings;
    }());
    enter(1, 30000);
    // Far fewer coins than the usual take-in of 10000, so this player sits with a short stack
    // among deep ones.
    enter(2, 3000);
    enter(3, 60000);
    const std::int64_t start = everything();
    bool left = false;
    for (int second = 0; second < 900; ++second) {
        for (std::int64_t id : {1, 2, 3}) {
            // Readiness is needed for each new hand and is given only between hands. A player
            // without a chair has chair -1 and is passed over.
            if (game_->chairOf(id) >= 0 && game_->phase() == Phase::Free) ready(id);
        }
        // Player 1 calls when it is his turn; the others let their time run out.
        if (game_->phase() == Phase::Playing && game_->currentChair() == game_->chairOf(1)) {
            bet(1, 3, game_->callAmount(game_->chairOf(1)));
        }
        // The leaver goes in the second half of the run, at the first moment a hand is being
        // played. Leaving between hands would not test bets left in a pot.
        if (second >= 450 && !left && game_->phase() == Phase::Playing) {
            left = true;
            game_->leave(3);
            EXPECT_EQ(everything(), start) << "the leaver's coins are back, his bets stay in the pot";
        }
        run(1s, 250ms);
        // A fatal check, so the run stops at the first second in which the sum is off and not 900
        // failures later.
        ASSERT_EQ(everything(), start) << "after " << second << " s";
    }
    // Guards against a run in which hardly any hand was played and the sums held for that reason
    // alone.
    EXPECT_GE(count({150, 103}, 1), 10u);
    EXPECT_TRUE(left);
    EXPECT_EQ(game_->chairOf(3), -1);
}

// The knobs a scenario sets in the environment: what reads is kept, an entry that does not read is
// skipped whole; a game made with them deals the first deck and seats each bot with its chips and moves.
TEST_F(HoldemGameTest, TheEnvironmentStacksDecksScriptsBotsAndGivesEachBotItsChips) {
    // Decks are separated by slashes, with cards in hexadecimal. A bot entry is a chair, a colon
    // and its moves, where *2 repeats the move. Each list mixes good entries with unreadable ones.
    const std::pair<const char*, const char*> variables[] = {
        {"HALL_HOLDEM_DECKS", "01,0d,11,21,0a,0b/01,01/zz/35"},
        {"HALL_HOLDEM_BOTS", "2:raise,call*2/4:call/9:fold/6:call,dance"},
        {"HALL_HOLDEM_BOT_CHIPS", "2000,x,7000"},
    };
    for (const auto& [name, value] : variables) setenv(name, value, 1);
    HoldemSettings settings = HoldemSettings::fromEnvironment();
    // The environment belongs to the whole process, so the variables are removed as soon as they
    // are read, before a check can end the test early.
    for (const auto& [name, value] : variables) unsetenv(name);
    EXPECT_EQ(settings.decks, (std::vector<std::vector<cards::CardByte>>{{0x01, 0x0D, 0x11, 0x21, 0x0A, 0x0B},
                                                                          {0x35}}))
        << "a repeated card and a word that is no card are skipped";
    // Only the kinds of the moves are compared, collected by chair. Chair 6 must be absent
    // although its first move is a known one.
    std::map<int, std::vector<BotMove::Kind>> moves;
    for (const auto& [chair, script] : settings.botMoves)
        for (const BotMove& move : script) moves[chair].push_back(move.kind);
    EXPECT_EQ(moves, (std::map<int, std::vector<BotMove::Kind>>{
                         {2, {BotMove::Raise, BotMove::Call, BotMove::Call}}, {4, {BotMove::Call}}}))
        << "no chair 9, no unknown move";
    EXPECT_EQ(settings.chipsOfBots, std::vector<std::int64_t>{2000}) << "the list ends where it stops reading";

    settings.seed = 7;
    settings.bots = 2;
    make(settings);
    enter(10, 50000, 0);
    EXPECT_EQ(game_->chips(2), 2000);
    // The list holds chips for one bot only, so the second gets the usual 200 base bets.
    EXPECT_EQ(game_->chips(4), 200 * kBase);
    ready(10);
    // Chair 0 deals, 2 and 4 post the blinds; the cards go 2, 4, 0 from the small blind.
    ASSERT_EQ(untilPlaying(), 0);
    const auto start = last<pb::GameStartToClient>({150, 100}, 10);
    ASSERT_EQ(start.handcarddata_size(), 2);
    // The cards go round one at a time: 01 to chair 2, 0d to chair 4, 11 to chair 0, then 21, 0a
    // and 0b. Chair 0 therefore holds the third and the sixth card.
    EXPECT_EQ(start.handcarddata(0), 0x11);
    EXPECT_EQ(start.handcarddata(1), 0x0B);
    bet(10, 3, 2 * kBase);
    run(2s);
    // The smallest raise goes to 200. Having posted 50, chair 2 adds 150 and keeps 1800 of its
    // 2000.
    EXPECT_EQ(game_->chips(2), 2000 - kBase - 3 * kBase) << "the small blind's scripted smallest raise";
    run(2s);
    // The big blind has 100 in and adds 100 to match the 200, which leaves 9800.
    EXPECT_EQ(game_->chips(4), 200 * kBase - 4 * kBase) << "the big blind's scripted call of it";
}

}  // namespace
}  // namespace servers::holdem
