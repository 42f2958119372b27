// The stand-in bull table without sockets: its round on the clock, the snapshot each phase sends, the
// bets it refuses, what a settlement pays, seats and the banker queue, and its test knobs.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "brnn_message.pb.h"
#include "servers/games/brnn/BullGame.h"

namespace servers::bull {
namespace {

namespace pb = brnn::message;
using namespace std::chrono_literals;

constexpr std::int64_t kMe = 100001;
constexpr std::int64_t kOther = 100002;

// An in-memory wallet the tests can read and set directly. An id it does not know has 0 coins, and
// a balance may go below zero, because nothing here checks it.
class MapWallet : public Wallet {
public:
    std::map<std::int64_t, std::int64_t> coinsById;
    std::int64_t coins(std::int64_t userId) const override {
        auto it = coinsById.find(userId);
        return it == coinsById.end() ? 0 : it->second;
    }
    // Reports success whatever the balance, so the table never sees a payment fail in these tests.
    // An id seen for the first time starts from 0.
    bool add(std::int64_t userId, std::int64_t delta) override {
        coinsById[userId] += delta;
        return true;
    }
    void roundPlayed(std::int64_t userId) override { played.push_back(userId); }
    // Keeps the calls in order and keeps repeats, so a round counted twice for one player would
    // show up as a second entry.
    std::vector<std::int64_t> played;
};

// One message from the table, logged in the order of sending. The body stays serialized until a
// test parses it as the type it expects.
struct Sent {
    std::int64_t to;
    int sub;
    std::string body;
    double at;  // seconds since the table started
};

// Drives a table by hand. Requests go in through request(), the table's callback appends what it
// sends to sent_, and the tests read that log back by recipient and sub number. Time stands still
// unless a test moves now_, so a phase lasts exactly as long as the test lets it.
class BullGameTest : public ::testing::Test {
protected:
    // Leaves the table without bots and with a fixed seed, so that the bets, seats and player
    // counts a test sees come only from the players it brings in.
    BullSettings quiet() {
        BullSettings settings;
        settings.seed = 11;
        settings.seatedBots = 0;
        settings.standingBots = 0;
        return settings;
    }
    // May be called again in a test to replace the table from SetUp() with one that has other
    // settings. The wallet, the clock and the sent_ log carry over, so do this before any player
    // enters.
    void make(BullSettings settings) {
        game_ = std::make_unique<
            BullGame>(settings, wallet_, [this](std::int64_t to, MessagePair pair, const std::string& body) {
            // A failed ASSERT leaves only this callback, not the test: the message is then not
            // logged, and the test goes on, marked as failed.
            ASSERT_EQ(pair.first, 150);
            sent_.push_back({to, pair.second, body, std::chrono::duration<double>(now_ - start_).count()});
        });
        game_->start(now_);
    }
    void SetUp() override { make(quiet()); }

    // The player comes in and the others hear of it at once (the pushes of a tick).
    void enter(std::int64_t id, std::int64_t coins) {
        arrive(id, coins);
        game_->flushPushes();
    }
    // Enters without flushing, so the head count and seat pushes stay pending. Tests that compare
    // the exact list of messages after an entry use this one. The balance is overwritten, so a
    // player who comes back must be given his current coins to keep them.
    void arrive(std::int64_t id, std::int64_t coins) {
        wallet_.coinsById[id] = coins;
        game_->enter(id, {"玩家" + std::to_string(id), 2, 1});
    }
    // Moves the clock in small steps and lets the table act after each one, so an event is seen at
    // most one step late. A span that is no multiple of the step is overrun to the next full step.
    void run(std::chrono::milliseconds span, std::chrono::milliseconds step = 100ms) {
        for (auto t = 0ms; t < span; t += step) {
            now_ += step;
            game_->advance(now_);
        }
    }
    // Changes the phase without moving the clock, so a test can be in the middle of a round while
    // no time has passed.
    void forcePhase(Phase phase) { game_->forcePhase(phase, now_); }

    // Searches from the newest message back, so earlier answers on the same sub do not get in the
    // way. If there is none, the default message returned would read as error code 0, which is why
    // the failure is recorded first. Clear sent_ beforehand where an older message must not match.
    template <class Message>
    Message last(int sub, std::int64_t to = kMe) {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
            if (it->sub == sub && it->to == to) {
                Message message;
                EXPECT_TRUE(message.ParseFromString(it->body));
                return message;
            }
        }
        ADD_FAILURE() << "nothing on (150, " << sub << ") to " << to;
        return {};
    }
    std::vector<int> subsTo(std::int64_t to) const {
        std::vector<int> subs;
        for (const auto& s : sent_) {
            if (s.to == to) subs.push_back(s.sub);
        }
        return subs;
    }
    // Sends a bet as a client would and returns the answer, which comes back on the sub of the
    // request. A malformed bet makes request() throw Refused, and then no answer is looked up.
    pb::ServerMessageReplyAddBet bet(const std::string& area, std::int64_t amount, std::int64_t who = kMe) {
        pb::ClientMessageRequestAddBet request;
        request.set_betarea(area);
        request.set_singlescore(amount);
        game_->request(who, 1, request.SerializeAsString());
        return last<pb::ServerMessageReplyAddBet>(1, who);
    }
    // For the requests that carry no fields: 4 asks for the records, 5 calls for the bank, 6 gives
    // it up and 7 lists the bankers.
    void empty(int sub, std::int64_t who = kMe) { game_->request(who, sub, ""); }
    // Returns only the code of the answer. As with bet(), a seat number that does not exist ends
    // in an exception instead of a code.
    int seat(int id, std::int64_t who = kMe) {
        pb::ClientMessageRequestHonoredSite request;
        request.set_honoredsiteid(id);
        game_->request(who, 2, request.SerializeAsString());
        return last<pb::ServerMessageReplyHonoredSite>(2, who).errorcode();
    }

    // The wallet and the log are declared before the table, so they are destroyed after it: the
    // table's callback writes to sent_ for as long as the table exists.
    MapWallet wallet_;
    std::vector<Sent> sent_;
    std::unique_ptr<BullGame> game_;
    TimePoint start_ = TimePoint(std::chrono::seconds(1767232800));
    // Must stay below start_, since members are initialised in the order of their declaration.
    TimePoint now_ = start_;
};

TEST_F(BullGameTest, ARoundRunsOnTheServersClock) {
    enter(kMe, 100000);
    // From one start to the next takes 40.5 s (1 + 15 + 0.5 + 8 + 6 + 10), so 60 s hold the first
    // round and the start of the second.
    run(60s);
    std::map<int, std::vector<double>> times;
    for (const auto& s : sent_) {
        // Messages from 50 s on belong to the second round and would spoil the counts below, such
        // as the fifteen broadcasts. Only the start message is kept beyond that, to time the
        // second round.
        if (s.at < 50 || s.sub == 100) times[s.sub].push_back(s.at);
    }
    ASSERT_EQ(times[151].size(), 1u);
    EXPECT_DOUBLE_EQ(times[151][0], 0);
    // free 10 s, start, 1 s, betting with a broadcast a second for 15 s, 0.5 s, the hands, 8 s, the
    // results, 6 s, the end, and after another free time the next round.
    ASSERT_EQ(times[100].size(), 2u);
    // The tolerance is one clock step of 0.1 s with a little room for rounding.
    EXPECT_NEAR(times[100][0], 10, 0.11);
    EXPECT_NEAR(times[101][0], 11, 0.11);
    ASSERT_EQ(times[102].size(), 15u);
    // Betting opens at 11 s and the first broadcast comes a second later, so the fifteenth falls
    // at 11 + 15 = 26 s, the moment betting ends.
    EXPECT_NEAR(times[102].front(), 12, 0.11);
    EXPECT_NEAR(times[102].back(), 26, 0.11);
    EXPECT_NEAR(times[103][0], 26.5, 0.11);
    EXPECT_NEAR(times[104][0], 34.5, 0.11);
    EXPECT_NEAR(times[105][0], 40.5, 0.11);
    EXPECT_NEAR(times[100][1], 50.5, 0.11);

    int lastFlags = 0;
    for (const auto& s : sent_) {
        if (s.sub != 102 || s.at > 50) continue;
        pb::ServerMessageOutGivingBetInfo info;
        ASSERT_TRUE(info.ParseFromString(s.body));
        // Adds 1 for a broadcast that carries the flag, so the sum shows that one broadcast of the
        // round, and no more, is marked as the last.
        lastFlags += info.islast();
        EXPECT_EQ(info.betscore_size(), 4);
    }
    EXPECT_EQ(lastFlags, 1);
}

TEST_F(BullGameTest, AClockThatLeapsAheadDoesNotReplayMissedRounds) {
    enter(kMe, 100000);
    // Five hours would hold over 440 rounds of 40.5 s. The limit below also covers what the entry
    // itself sent, so the leap may add next to nothing.
    now_ += std::chrono::hours(5);
    game_->advance(now_);
    EXPECT_LE(sent_.size(), 3u);
}

struct SnapshotCase {
    const char* name;
    Phase phase;
    int sub;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SnapshotCase& c, std::ostream* out) {
    *out << c.name;
}

class BullSnapshot : public BullGameTest, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(BullSnapshot, FollowsTheLoginByPhase) {
    // The first card differs from hand to hand, so checking that one card is enough to tell which
    // hand stands at which place.
    const std::array<Hand, 5> hands{Hand{0x01, 0x02, 0x03, 0x04, 0x05}, Hand{0x11, 0x12, 0x13, 0x14, 0x15},
                                    Hand{0x21, 0x22, 0x23, 0x24, 0x25}, Hand{0x31, 0x32, 0x33, 0x34, 0x35},
                                    Hand{0x06, 0x07, 0x08, 0x09, 0x0A}};
    // The script has to be in place before the phase is forced, because forcing a late phase also
    // deals the cards.
    game_->scriptDeal(hands);
    forcePhase(GetParam().phase);
    ASSERT_EQ(game_->phase(), GetParam().phase);
    sent_.clear();
    // With enter() the count push (109) would follow the snapshot, and the list below must hold
    // the snapshot alone.
    arrive(kMe, 123456);
    ASSERT_EQ(subsTo(kMe), std::vector<int>{GetParam().sub});

    // A generic lambda, because the four snapshots are separate message types that merely share
    // these field names.
    auto common = [](const auto& snapshot) {
        EXPECT_EQ(snapshot.selfinfo().userid(), kMe);
        EXPECT_EQ(snapshot.selfinfo().score(), 123456);
        EXPECT_EQ(snapshot.totalbettime(), 15);
        EXPECT_EQ(snapshot.honoredseatscoreminlimit(), 100000);
        EXPECT_TRUE(snapshot.issystembanker());
        EXPECT_EQ(snapshot.bankerinfo().baseinfo().nickname(), "萌萌哒庄家");
        EXPECT_EQ(snapshot.bankerinfo().baseinfo().score(), 88880000);
    };
    switch (GetParam().sub) {
        case 151:
            common(last<pb::ServerScenceMessageFree>(151));
            break;
        case 152: {
            auto betting = last<pb::ServerScenceMessageAddBet>(152);
            common(betting);
            // The clock has not moved since betting was forced open, so the whole time is left.
            EXPECT_EQ(betting.bettimeremaining(), 15);
            EXPECT_EQ(betting.totalbetinfo_size(), 4);
            break;
        }
        case 153: {
            auto dealing = last<pb::ServerScenceMessageSendCard>(153);
            common(dealing);
            ASSERT_EQ(dealing.cards_size(), 5);
            EXPECT_EQ(dealing.cards(0).cards(0), 0x01) << "tian first";
            EXPECT_EQ(dealing.cards(4).cards(0), 0x06) << "the banker last";
            break;
        }
        case 154: {
            auto settled = last<pb::ServerScenceMessageSettlement>(154);
            common(settled);
            ASSERT_EQ(settled.cards_size(), 5);
            // The order differs from the dealing snapshot: here the banker moves to index 0 and
            // each area shifts up by one, so tian is at 1.
            EXPECT_EQ(settled.cards(0).cards(0), 0x06) << "the banker first";
            EXPECT_EQ(settled.cards(1).cards(0), 0x01);
            break;
        }
    }
}

// Six phases share four snapshots: a started round still shows the free one, and closed betting
// already shows the dealing one.
INSTANTIATE_TEST_SUITE_P(Phases, BullSnapshot,
                         ::testing::Values(SnapshotCase{"Free", Phase::Free, 151},
                                           SnapshotCase{"Started", Phase::Started, 151},
                                           SnapshotCase{"Betting", Phase::Betting, 152},
                                           SnapshotCase{"Closed", Phase::Closed, 153},
                                           SnapshotCase{"Dealt", Phase::Dealt, 153},
                                           SnapshotCase{"Settled", Phase::Settled, 154}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BullGameTest, TheBettingSnapshotCountsTheSecondsLeft) {
    enter(kMe, 100000);
    forcePhase(Phase::Betting);
    run(4s);
    enter(kOther, 100000);
    // 15 s of betting less the 4 s that ran.
    EXPECT_EQ(last<pb::ServerScenceMessageAddBet>(152, kOther).bettimeremaining(), 11);
}

// What a player entering between two phases is shown is what the table then does: before betting opens
// a bet is refused under the free snapshot, and a player shown the dealt hands is not dealt them again.
TEST_F(BullGameTest, TheSnapshotAndWhatTheTableAcceptsComeFromOnePhase) {
    enter(kOther, 100000);
    forcePhase(Phase::Started);
    sent_.clear();
    enter(kMe, 100000);
    EXPECT_EQ(subsTo(kMe), (std::vector<int>{151, 109}));
    EXPECT_EQ(bet("0", 100).errorcode(), 2) << "refused, as the free snapshot said";
    run(1s);
    ASSERT_EQ(game_->phase(), Phase::Betting);
    // The 1 is the answer to the refused bet: a bet at the wrong time gets a code, while a
    // malformed one throws. The 101 that follows opens the betting.
    EXPECT_EQ(subsTo(kMe), (std::vector<int>{151, 109, 1, 101}));
    EXPECT_EQ(bet("0", 100).errorcode(), 0);

    forcePhase(Phase::Closed);
    sent_.clear();
    game_->leave(kMe);
    // Passing the current balance keeps the stake of the bet above deducted, since arriving sets
    // the wallet anew.
    arrive(kMe, wallet_.coins(kMe));
    EXPECT_EQ(subsTo(kMe), std::vector<int>{153});
    // Closed lasts 0.5 s, so one second leads into Dealt and not beyond its 8 s.
    run(1s);
    ASSERT_EQ(game_->phase(), Phase::Dealt);
    EXPECT_EQ(subsTo(kMe), std::vector<int>{153}) << "the hands it was shown are not dealt again";
    EXPECT_EQ(subsTo(kOther), std::vector<int>{103}) << "the others see the deal";
    // Going through Free starts a new round, so the player who was left out of the last deal must
    // get this one.
    forcePhase(Phase::Free);
    forcePhase(Phase::Closed);
    run(1s);
    EXPECT_EQ(last<pb::ServerMessageSendCardsInfo>(103).cards_size(), 5) << "the next round's deal comes";
}

struct BetCase {
    const char* name;
    std::int64_t coins;
    std::vector<std::int64_t> before;  // accepted bets on tian first
    std::int64_t amount;
    bool betting;
    int code;
};
void PrintTo(const BetCase& c, std::ostream* out) {
    *out << c.name;
}

class BullBetVerdict : public BullGameTest, public ::testing::WithParamInterface<BetCase> {};

TEST_P(BullBetVerdict, ChecksTheBetAgainstTheTableAndTheCoins) {
    auto settings = quiet();
    // The player's own limit is set above the area's, so the AreaFull case meets code 3 and not
    // code 4 first.
    settings.systemAreaLimit = 2000000;
    settings.playerBetLimit = 3000000;
    make(settings);
    const auto& c = GetParam();
    enter(kMe, c.coins);
    if (c.betting) forcePhase(Phase::Betting);
    for (auto amount : c.before)
        ASSERT_EQ(bet("0", amount).errorcode(), 0);
    // Read after the earlier bets, whose stakes are already gone from the wallet, so the check
    // below sees the effect of the last bet alone.
    const auto coinsBefore = wallet_.coins(kMe);
    const auto reply = bet("0", c.amount);
    EXPECT_EQ(reply.errorcode(), c.code);
    if (c.code == 0) {
        EXPECT_EQ(reply.singlescore(), c.amount);
        EXPECT_EQ(reply.betarea(), 0);
        EXPECT_EQ(wallet_.coins(kMe), coinsBefore - c.amount) << "the stake is held at once";
    } else {
        EXPECT_EQ(wallet_.coins(kMe), coinsBefore);
    }
    ASSERT_EQ(reply.totalbetscore_size(), 4);
}

// Coverage is five times all stakes of the round against the coins at its start, not those left.
// With 10000 coins, stakes of 1000 + 1000 need exactly 10000 and are taken, though only 9000 are
// left by then. A further 100 needs 10500 and gets code 5, though 8000 are left. A single bet
// above the coins gets code 1, which comes before code 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BullBetVerdict,
    ::testing::Values(BetCase{"Taken", 100000, {}, 10000, true, 0},
                      BetCase{"OutsideBetting", 100000, {}, 100, false, 2},
                      BetCase{"MoreThanTheCoins", 50000, {}, 100000, true, 1},
                      BetCase{"AreaFull", 100000000, {1000000, 1000000}, 100, true, 3},
                      // Five times the stake must stay within the coins the round began with.
                      BetCase{"CoveredAtTheHighestMultiple", 5000, {}, 1000, true, 0},
                      BetCase{"NotCovered", 4999, {}, 1000, true, 5},
                      BetCase{"NotCoveredWithEarlierBets", 10000, {1000}, 1000, true, 0},
                      BetCase{"NotCoveredAfterTwo", 10000, {1000, 1000}, 100, true, 5}),
    [](const auto& test) { return std::string(test.param.name); });

struct AreaCase {
    const char* name;
    const char* area;  // as the request writes it
    int index;         // the area that takes the bet; -1: refused, none does
};
void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.name;
}

class BullBetArea : public BullGameTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(BullBetArea, EachOfTheFourAreasTakesItsOwnBetAndNoFifthOneDoes) {
    const auto& c = GetParam();
    enter(kMe, 100000);
    forcePhase(Phase::Betting);
    std::array<std::int64_t, 4> totals{};
    if (c.index < 0) {
        // An unknown area is refused by an exception, without an answer, and no stake may be held.
        EXPECT_THROW(bet(c.area, 1000), Refused);
        EXPECT_EQ(wallet_.coins(kMe), 100000);
    } else {
        const auto reply = bet(c.area, 1000);
        EXPECT_EQ(reply.errorcode(), 0);
        EXPECT_EQ(reply.betarea(), c.index);
        EXPECT_EQ(reply.singlescore(), 1000);
        EXPECT_EQ(wallet_.coins(kMe), 99000);
        totals[static_cast<std::size_t>(c.index)] = 1000;
        ASSERT_EQ(reply.totalbetscore_size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reply.totalbetscore(i), totals[static_cast<std::size_t>(i)]) << "area " << i;
    }
    // Checked on both paths: after a refusal all four totals must still be zero.
    EXPECT_EQ(game_->areaTotals(), totals);
}

INSTANTIATE_TEST_SUITE_P(Areas, BullBetArea,
                         ::testing::Values(AreaCase{"Tian", "0", 0}, AreaCase{"Di", "1", 1},
                                           AreaCase{"Xuan", "2", 2}, AreaCase{"Huang", "3", 3},
                                           AreaCase{"NoFifth", "4", -1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BullGameTest, ThePlayersOwnTotalHasALimit) {
    auto settings = quiet();
    // The limit counts the stakes on all areas together: 1000000 on one and 1000000 on another
    // exceed 1500000. The refused bet must not count, so 100000 more still fits, at 1100000.
    settings.playerBetLimit = 1500000;
    make(settings);
    enter(kMe, 100000000);
    forcePhase(Phase::Betting);
    ASSERT_EQ(bet("1", 1000000).errorcode(), 0);
    EXPECT_EQ(bet("2", 1000000).errorcode(), 4);
    EXPECT_EQ(bet("2", 100000).errorcode(), 0);
}

TEST_F(BullGameTest, RefusesABetOnNoAreaOrOfNoChip) {
    enter(kMe, 100000000);
    forcePhase(Phase::Betting);
    // Only the plain digit of an area will do. Forms such as "01", "+1" or " 0", which a lenient
    // number parser would read as a valid area, are refused.
    for (const char* area : {"4", "-1", "01", " 0", "0 ", "", "a", "+1", "1.0"})
        EXPECT_THROW(bet(area, 100), Refused) << '"' << area << '"';
    // A positive amount the player can afford, such as 500, is refused too if there is no such
    // chip. The last value is so large that five times it does not fit into 64 bits.
    for (std::int64_t amount : {0LL, -100LL, 500LL, 99LL, 10000000LL, 1LL << 62})
        EXPECT_THROW(bet("1", amount), Refused) << amount;
    EXPECT_THROW(game_->request(kMe, 1, "\xff\xff\xff"), Refused);
    // None of the refusals may leave a trace, neither in the totals nor in the wallet.
    EXPECT_EQ(game_->areaTotals(), (std::array<std::int64_t, 4>{}));
    EXPECT_EQ(wallet_.coins(kMe), 100000000);
}

// tian bull-bull, di bull 2, xuan no bull, huang bull 4, the banker bull 8.
const std::array<Hand, 5> kScripted{Hand{0x3D, 0x2C, 0x1B, 0x04, 0x16}, Hand{0x35, 0x27, 0x1A, 0x2A, 0x0A},
                                    Hand{0x31, 0x22, 0x14, 0x36, 0x08}, Hand{0x32, 0x23, 0x15, 0x26, 0x18},
                                    Hand{0x3C, 0x2B, 0x3A, 0x03, 0x25}};

TEST_F(BullGameTest, SettlesEachAreaByItsMultiple) {
    // tian: bull-bull beats the banker's bull 8 and pays 3; di: bull 2 loses and costs the banker's 2.
    game_->scriptDeal(kScripted);
    enter(kMe, 100000);
    forcePhase(Phase::Betting);
    ASSERT_EQ(bet("0", 1000).errorcode(), 0);
    ASSERT_EQ(bet("1", 1000).errorcode(), 0);
    // Both stakes are taken when the bets are made: 100000 - 2 * 1000.
    EXPECT_EQ(wallet_.coins(kMe), 98000);
    forcePhase(Phase::Settled);

    const auto cards = last<pb::ServerMessageSendCardsInfo>(103);
    ASSERT_EQ(cards.cards_size(), 5);
    EXPECT_EQ(cards.cards(0).oxnum(), 10);
    // The rate is that of the winning hand, signed from the area's side: 3 for tian's own
    // bull-bull, -2 where the banker's bull 8 wins.
    EXPECT_EQ(cards.cards(0).winrate(), 3);
    EXPECT_EQ(cards.cards(4).oxnum(), 8);
    EXPECT_EQ(cards.cards(1).winrate(), -2);

    const auto result = last<pb::ServerMessageSettlementResult>(104);
    ASSERT_EQ(result.playerwinlostscore_size(), 5);
    EXPECT_EQ(result.playerwinlostscore(0), 3000);
    EXPECT_EQ(result.playerwinlostscore(1), -2000);
    // Index 4 holds the sum over the areas: 3000 - 2000 = 1000. The banker's row mirrors it with
    // the opposite sign.
    EXPECT_EQ(result.playerwinlostscore(4), 1000);
    EXPECT_EQ(result.bankerwinlostscore(0), -3000);
    EXPECT_EQ(result.bankerwinlostscore(4), -1000);
    EXPECT_EQ(result.score(), 101000);
    // From 98000, tian returns the stake of 1000 and pays 3000, while di costs 1000 beyond the
    // stake already held: 98000 + 4000 - 1000 = 101000.
    EXPECT_EQ(wallet_.coins(kMe), 101000);
    ASSERT_EQ(result.infos_size(), 1);
    EXPECT_EQ(result.infos(0).winlostscore(), 1000);

    empty(4);
    const auto records = last<pb::ServerMessageReplyRecords>(4);
    ASSERT_EQ(records.items_size(), 1);
    EXPECT_TRUE(records.items(0).tian());
    EXPECT_FALSE(records.items(0).di());
}

TEST_F(BullGameTest, BetsOfAPlayerWhoLeftAreSettledAllTheSame) {
    game_->scriptDeal(kScripted);
    enter(kMe, 100000);
    forcePhase(Phase::Betting);
    ASSERT_EQ(bet("0", 1000).errorcode(), 0);
    game_->leave(kMe);
    sent_.clear();
    forcePhase(Phase::Settled);
    // Nobody is left at the table, so settling sends nothing at all, yet the wallet is still paid.
    EXPECT_TRUE(sent_.empty());
    // 99000 after the stake, plus the stake of 1000 and a win of 3000.
    EXPECT_EQ(wallet_.coins(kMe), 103000);
    // Back at the table in the next round, as a new player.
    forcePhase(Phase::Betting);
    enter(kMe, wallet_.coins(kMe));
    EXPECT_EQ(last<pb::ServerScenceMessageAddBet>(152).selfinfo().score(), 103000);
}

TEST_F(BullGameTest, ARoundCountsAsPlayedForThePlayersWhoBetInIt) {
    enter(kMe, 100000);
    enter(kOther, 100000);
    forcePhase(Phase::Betting);
    ASSERT_EQ(bet("2", 1000).errorcode(), 0);
    forcePhase(Phase::Settled);
    EXPECT_EQ(wallet_.played, std::vector<std::int64_t>{kMe}) << "the player who only watched played no round";
    // Forcing an earlier phase begins a new round, in which the bet of the last one must no longer
    // count.
    forcePhase(Phase::Started);
    forcePhase(Phase::Settled);
    EXPECT_EQ(wallet_.played, std::vector<std::int64_t>{kMe}) << "a round without bets";
}

TEST_F(BullGameTest, SeatsAreCheckedAndAnnounced) {
    enter(kMe, 200000);
    enter(kOther, 50000);
    game_->flushPushes();
    sent_.clear();
    // The answer comes at once, but the news for the others waits for the next flush.
    EXPECT_EQ(seat(0), 0);
    game_->flushPushes();
    EXPECT_EQ(subsTo(kOther), (std::vector<int>{106, 109}));
    EXPECT_EQ(last<pb::ServerMessageOutGivingHonoredSite>(106, kOther).playerinfo().userid(), kMe);
    // The count covers those standing: two players are in, and one of them now sits.
    EXPECT_EQ(last<pb::ServerMessagePlayerCountChange>(109, kOther).currentplayercount(), 1);
    // This player also has too few coins, but a taken seat is reported first (1). On a free seat
    // the coins decide (2), and a player who already sits gets 3.
    EXPECT_EQ(seat(0, kOther), 1);
    EXPECT_EQ(seat(1, kOther), 2);
    EXPECT_EQ(seat(2), 3);
    EXPECT_THROW(seat(6), Refused);
    EXPECT_THROW(seat(-1), Refused);

    // Standing up: the answer first, the others hear of the free seat.
    sent_.clear();
    pb::ClientMessageRequestGiveupHonoredSite up;
    up.set_honoredsiteid(4);  // the client names a seat; the one held is freed
    game_->request(kMe, 3, up.SerializeAsString());
    game_->flushPushes();
    // The player who stands up gets his answer and the new count, but not the 107 that tells the
    // others about the seat.
    EXPECT_EQ(subsTo(kMe), (std::vector<int>{3, 109}));
    EXPECT_EQ(subsTo(kOther), (std::vector<int>{107, 109}));
    EXPECT_EQ(last<pb::ServerMessageReplyGiveupHonoredSite>(3).honoredsiteid(), 0);
    EXPECT_EQ(last<pb::ServerMessageOutGivingGiveUpHonoredSite>(107, kOther).honoredsiteid(), 0);
    EXPECT_FALSE(game_->seated(kMe));
}

// A player sitting down and standing up as fast as he can is refused past his few seats a second, on the
// servers' clock, while everyone else's bets are answered at once.
TEST_F(BullGameTest, ASeatTogglerIsRefusedPastItsLimitWhileTheOthersBetsAreAnswered) {
    enter(kMe, 200000);
    enter(kOther, 100000);
    forcePhase(Phase::Betting);
    std::vector<int> codes;
    pb::ClientMessageRequestGiveupHonoredSite up;
    for (int i = 0; i < 8; ++i) {
        codes.push_back(seat(0));
        game_->request(kMe, 3, up.SerializeAsString());
        const auto before = sent_.size();
        // The area rotates with i. Eight bets of 100 need 4000 coins at the highest multiple, so
        // coverage never gets in the way.
        EXPECT_EQ(bet(std::to_string(i % 4), 100, kOther).errorcode(), 0);
        // Exactly one new message also shows that the pending seat pushes are not sent along with
        // a bet.
        EXPECT_EQ(sent_.size(), before + 1) << "the bet is answered at once";
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 4, 4, 4, 4, 4}));
    run(1s);
    EXPECT_EQ(seat(0), 0) << "a second later on the servers' clock, the seat is his again";

    // Refused calls use up the limit as well: three get the code for too few coins, the fourth in
    // the same second is turned away before that.
    for (int i = 0; i < 3; ++i) {
        empty(5);
        EXPECT_EQ(last<pb::ServerMessageReplyCallBanker>(5).errorcode(), 2) << "too few coins for the bank";
    }
    empty(5);
    EXPECT_EQ(last<pb::ServerMessageReplyCallBanker>(5).errorcode(), 4) << "the banker queue has its limit too";
}

// However many seat changes a tick brings, the others hear one push per seat that changed and one count.
TEST_F(BullGameTest, ManySeatChangesInATickMakeOnePushEach) {
    constexpr std::int64_t kThird = 100003;
    enter(kMe, 200000);
    enter(kOther, 200000);
    enter(kThird, 200000);
    constexpr std::int64_t kWatcher = 100004;
    enter(kWatcher, 1000);
    game_->flushPushes();
    sent_.clear();
    pb::ClientMessageRequestGiveupHonoredSite up;
    ASSERT_EQ(seat(0), 0);
    // He must stand up before he can take seat 2, since a seated player is refused another seat.
    game_->request(kMe, 3, up.SerializeAsString());
    ASSERT_EQ(seat(2), 0);
    ASSERT_EQ(seat(0, kOther), 0);
    ASSERT_EQ(seat(1, kThird), 0);
    game_->request(kThird, 3, up.SerializeAsString());
    game_->leave(kThird);
    // Not enter(), whose flush would split the changes over two ticks.
    arrive(kThird, 200000);
    EXPECT_TRUE(subsTo(kWatcher).empty()) << "nothing before the tick's pushes";
    game_->flushPushes();
    // Seat 0 went from one player to another and seat 2 was taken, which makes two pushes. Seat 1
    // was taken and freed again before the flush, so nobody hears of it.
    EXPECT_EQ(subsTo(kWatcher), (std::vector<int>{106, 106, 109}));
    // Four players are in and two of them sit, so two stand.
    EXPECT_EQ(last<pb::ServerMessagePlayerCountChange>(109, kWatcher).currentplayercount(), 2);
    game_->flushPushes();
    EXPECT_EQ(subsTo(kWatcher).size(), 3u) << "nothing changed since";
}

TEST_F(BullGameTest, APlayerFromTheQueueTakesTheBankAndGivesItBack) {
    enter(kMe, 10000000);
    enter(kOther, 1000000);
    empty(5, kOther);
    EXPECT_EQ(last<pb::ServerMessageReplyCallBanker>(5, kOther).errorcode(), 2);
    empty(5);
    auto queued = last<pb::ServerMessageReplyCallBanker>(5);
    EXPECT_EQ(queued.errorcode(), 0);
    // Calling for the bank only queues the player; the system keeps it until the next round
    // starts.
    EXPECT_TRUE(queued.issystembanker());
    ASSERT_EQ(queued.bankersinfo_size(), 1);
    EXPECT_EQ(queued.bankersinfo(0).userid(), kMe);
    empty(5);
    EXPECT_EQ(last<pb::ServerMessageReplyCallBanker>(5).errorcode(), 3);

    sent_.clear();
    forcePhase(Phase::Started);
    // The change of banker is announced before the start message, which already names the new
    // banker.
    EXPECT_EQ(subsTo(kOther), (std::vector<int>{108, 100}));
    EXPECT_FALSE(last<pb::ServerMessageChangeBanker>(108, kOther).issystembanker());
    const auto start = last<pb::ServerMessageGameStart>(100, kOther);
    EXPECT_FALSE(start.issystembanker());
    EXPECT_EQ(start.bankerinfo().baseinfo().userid(), kMe);

    forcePhase(Phase::Betting);
    EXPECT_EQ(bet("0", 100).errorcode(), 4) << "the banker does not bet";
    EXPECT_EQ(bet("0", 1000, kOther).errorcode(), 0);
    empty(7, kOther);
    const auto bankers = last<pb::ServerMessageReplyBankersInfo>(7, kOther);
    EXPECT_FALSE(bankers.issystembanker());
    ASSERT_EQ(bankers.bankersinfo_size(), 1);
    EXPECT_EQ(bankers.bankersinfo(0).userid(), kMe);

    sent_.clear();
    empty(6);
    EXPECT_EQ(last<pb::ServerMessageReplyGiveupBanker>(6).errorcode(), 0);
    empty(6, kOther);
    EXPECT_EQ(last<pb::ServerMessageReplyGiveupBanker>(6, kOther).errorcode(), 1)
        << "neither queued nor banker";
    EXPECT_EQ(game_->banker(), kMe) << "a give-up during the round waits for its end";
    // Only the answer to his own request: no change of banker is announced while the round runs.
    EXPECT_EQ(subsTo(kOther), (std::vector<int>{6}));
    forcePhase(Phase::Settled);
    EXPECT_EQ(game_->banker(), kMe);
    sent_.clear();
    forcePhase(Phase::Free);
    // The banker's coins answer for the round, then the system takes the bank back.
    EXPECT_EQ(wallet_.coins(kMe) + wallet_.coins(kOther), 11000000);
    EXPECT_EQ(game_->banker(), std::nullopt);
    EXPECT_EQ(subsTo(kOther), (std::vector<int>{105, 108}));
    EXPECT_TRUE(last<pb::ServerMessageChangeBanker>(108, kOther).issystembanker());
    sent_.clear();
    forcePhase(Phase::Started);
    EXPECT_TRUE(last<pb::ServerMessageGameStart>(100, kOther).issystembanker());
}

TEST_F(BullGameTest, TheQueueRotatesTheBankAndAGiveUpBetweenRoundsGoesAtOnce) {
    BullSettings settings = quiet();
    settings.bankerRounds = 1;
    settings.bankerRequestsPerSecond = 10;  // the clock stands still here
    make(settings);
    enter(kMe, 10000000);
    enter(kOther, 10000000);
    empty(5);
    empty(5, kOther);
    EXPECT_EQ(game_->bankerQueue(), (std::vector<std::int64_t>{kMe, kOther}));
    empty(6, kOther);
    EXPECT_EQ(last<pb::ServerMessageReplyGiveupBanker>(6, kOther).errorcode(), 0)
        << "a queued player leaves it";
    EXPECT_EQ(game_->bankerQueue(), (std::vector<std::int64_t>{kMe}));
    // Having left the queue, he joins again at its end, behind the first player.
    empty(5, kOther);

    forcePhase(Phase::Started);
    EXPECT_EQ(game_->banker(), kMe);
    empty(7, kOther);
    const auto rows = last<pb::ServerMessageReplyBankersInfo>(7, kOther);
    ASSERT_EQ(rows.bankersinfo_size(), 2) << "the banker first, then the queue";
    EXPECT_EQ(rows.bankersinfo(0).userid(), kMe);
    EXPECT_EQ(rows.bankersinfo(1).userid(), kOther);
    // With one round per banker, the bank moves on when the next round starts.
    forcePhase(Phase::Free);
    forcePhase(Phase::Started);
    EXPECT_EQ(game_->banker(), kOther) << "after its rounds the bank goes to the next in the queue";

    forcePhase(Phase::Free);
    sent_.clear();
    empty(6, kOther);
    // In the free phase he still held the bank although his one round was over; the give-up ends
    // it without waiting for the next start or a flush.
    EXPECT_EQ(game_->banker(), std::nullopt) << "between rounds the bank goes back at once";
    EXPECT_EQ(subsTo(kMe), (std::vector<int>{108}));
    EXPECT_TRUE(last<pb::ServerMessageChangeBanker>(108).issystembanker());
}

TEST_F(BullGameTest, KnobsForceCodesAndDropAnswers) {
    enter(kMe, 100000);
    forcePhase(Phase::Betting);
    game_->dropNextReply(1);
    sent_.clear();
    // Built by hand, because bet() would look for the answer that is dropped here.
    pb::ClientMessageRequestAddBet request;
    request.set_betarea("2");
    request.set_singlescore(100);
    game_->request(kMe, 1, request.SerializeAsString());
    EXPECT_TRUE(subsTo(kMe).empty());
    EXPECT_EQ(game_->areaTotals()[2], 100) << "a dropped answer still took the bet";
    EXPECT_EQ(bet("2", 100).errorcode(), 0);

    game_->forceCode(1, 3);
    EXPECT_EQ(bet("2", 100).errorcode(), 3);
    // A code of -1 lifts the forced one, and the table judges bets itself again.
    game_->forceCode(1, -1);
    EXPECT_EQ(bet("2", 100).errorcode(), 0);
    // Without the forced code, a player with 100000 coins would get 2 here, for too few coins.
    game_->forceCode(5, 1);
    empty(5);
    EXPECT_EQ(last<pb::ServerMessageReplyCallBanker>(5).errorcode(), 1);
}

TEST_F(BullGameTest, BotsBetSitAndFillTheStandCount) {
    auto settings = quiet();
    settings.seatedBots = 3;
    settings.standingBots = 5;
    make(settings);
    enter(kMe, 100000);
    const auto free = last<pb::ServerScenceMessageFree>(151);
    EXPECT_EQ(free.honoredinfo_size(), 3);
    EXPECT_EQ(free.currentplayercount(), 6) << "five bots and the player stand";
    // Forcing the phase past betting makes the bots place their bets on the way, so the last
    // broadcast holds their stakes.
    forcePhase(Phase::Closed);
    const auto info = last<pb::ServerMessageOutGivingBetInfo>(102);
    std::int64_t total = 0;
    for (auto v : info.betscore())
        total += v;
    EXPECT_GT(total, 0);
    // One row for each seated bot; the five who stand show up only in the area totals.
    EXPECT_EQ(info.honoredbetinfo_size(), 3);
    for (const auto& seatBets : info.honoredbetinfo())
        EXPECT_EQ(seatBets.betscore_size(), 5);
}

}  // namespace
}  // namespace servers::bull
