// The stand-in fishing table without sockets: what a newcomer and the others are told, the shots it
// refuses, hits only for the shooter's own shots against the fish it holds, bombs that take only their
// kinds, the cannon ladder, the spawner, and coins kept whole over many shots of players who come and go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "by_message.pb.h"
#include "game_server_message.pb.h"
#include "servers/Store.h"
#include "servers/Tasks.h"
#include "servers/games/vuda/FishGame.h"
#include "servers/games/vuda/FishTable.h"
#include "servers/games/vuda/FishTroops.h"

namespace servers::fish {
namespace {

namespace pb = by::message;
using namespace std::chrono_literals;

// Drives FishGame directly: requests go in as serialized messages, whatever the table sends is
// recorded in sent_, and time is the now_ that run() moves on. MapWallet stands in for the
// accounts and keeps open stakes apart from coins, so a test can tell a stake that is held from
// one that is lost. Tests put in fish with addFish and use the catch knobs where the outcome must
// not depend on the odds. The sender's answer is recorded at once, while pushes to the other
// players wait for the tick or for flushPushes.
constexpr std::int64_t kMe = 100001;
constexpr std::int64_t kOther = 100002;

// Coins by player, and every shot's stake while it is open.
class MapWallet : public Wallet {
public:
    std::map<std::int64_t, std::int64_t> coinsById;
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> open;  // round -> (user, amount)
    // Totals over settled shots: credited sums the payouts, lost the stakes, whether or not the
    // shot caught anything. A refund touches neither.
    std::int64_t credited = 0, lost = 0;
    std::int64_t rounds = 0;
    std::map<std::int64_t, int> caught;  // fish counted for each player's tasks

    std::int64_t coins(std::int64_t userId) const override {
        auto it = coinsById.find(userId);
        return it == coinsById.end() ? 0 : it->second;
    }
    std::int64_t newRound() override { return ++rounds; }
    // Refuses without changing anything when the coins fall short or the round already holds a
    // stake. A stake equal to the whole balance is accepted.
    bool stake(std::int64_t round, std::int64_t userId, int, std::int64_t amount) override {
        if (coins(userId) < amount || open.contains(round)) return false;
        coinsById[userId] -= amount;
        open[round] = {userId, amount};
        return true;
    }
    // Checks that the round is open and belongs to this user before it changes anything. The stake
    // left the coins in stake(), so the credit is the full payout: 100 staked and 500 credited is
    // a net gain of 400. A second settlement of the same round finds nothing open and returns
    // false.
    bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit, int fishCaught) override {
        auto it = open.find(round);
        if (it == open.end() || it->second.first != userId) return false;
        caught[userId] += fishCaught;
        coinsById[userId] += credit;
        credited += credit;
        lost += it->second.second;
        open.erase(it);
        return true;
    }
    // Gives the stake back to the player recorded with the round. An unknown or already settled
    // round is ignored, so a stake cannot come back twice.
    void refund(std::int64_t round) override {
        auto it = open.find(round);
        if (it == open.end()) return;
        coinsById[it->second.first] += it->second.second;
        open.erase(it);
    }
    // Sums the stakes that have left the players' coins but are not yet settled or refunded; three
    // open shots at 100 make 300.
    std::int64_t inPlay() const {
        std::int64_t sum = 0;
        for (const auto& [round, stake] : open)
            sum += stake.second;
        return sum;
    }
};

// One message as the table handed it to the callback. The body stays serialized until all() parses
// it as the type a test asks for.
struct Sent {
    std::int64_t to;
    MessagePair pair;
    std::string body;
};

class FishGameTest : public ::testing::Test {
protected:
    // The base for most tests: a fixed seed, no bots and spawns 1000 s apart, so a test brings in
    // the players and fish it needs. Tests that want more change the returned settings and call
    // make() again.
    FishSettings quiet() {
        FishSettings settings;
        settings.seed = 5;
        settings.bots = 0;
        settings.spawnSeconds = 1000;
        return settings;
    }
    // Replaces the table SetUp made with one that starts at the present now_. The wallet and the
    // recorded messages are kept, so a test that makes a second table clears sent_ itself if old
    // messages would mislead it.
    void make(FishSettings settings) {
        game_ = std::make_unique<FishGame>(
            settings, wallet_, [this](std::int64_t to, MessagePair pair, const std::string& body) {
                sent_.push_back({to, pair, body});
            });
        game_->start(now_);
    }
    void SetUp() override { make(quiet()); }

    // Sets the balance rather than adding to it, and does so before entering because the table's
    // first messages already report the coins.
    void enter(std::int64_t id, std::int64_t coins) {
        wallet_.coinsById[id] = coins;
        game_->enter(id, {"玩家" + std::to_string(id), 2, 1});
    }
    // Calls advance once per step rather than once for the whole span, so things due in between
    // happen at their own time. A span that is no multiple of the step runs over: 120 ms in steps
    // of 50 ms moves the clock 150 ms.
    void run(std::chrono::milliseconds span, std::chrono::milliseconds step = 50ms) {
        for (auto t = 0ms; t < span; t += step) {
            now_ += step;
            game_->advance(now_);
        }
    }
    // Collects one player's messages on one (main, sub) pair, oldest first, out of everything
    // recorded since sent_ was last cleared. A body that does not parse fails the test but still
    // counts in the result.
    template <class Message>
    std::vector<Message> all(int main, int sub, std::int64_t to = kMe) const {
        std::vector<Message> found;
        for (const auto& s : sent_) {
            if (s.to == to && s.pair.first == main && s.pair.second == sub) {
                Message message;
                EXPECT_TRUE(message.ParseFromString(s.body));
                found.push_back(message);
            }
        }
        return found;
    }
    // Returns the newest match. As sent_ builds up, this may be the answer to an earlier request,
    // so tests clear sent_ or compare counts when it matters. Without a match it records a failure
    // and returns an empty message, and the test goes on.
    template <class Message>
    Message last(int main, int sub, std::int64_t to = kMe) const {
        const auto found = all<Message>(main, sub, to);
        if (found.empty()) {
            ADD_FAILURE() << "nothing on (" << main << ", " << sub << ") to " << to;
            return {};
        }
        return found.back();
    }
    // Keeps the order of sending, which lets a test compare the whole sequence a player received.
    std::vector<std::pair<int, int>> pairsTo(std::int64_t to) const {
        std::vector<std::pair<int, int>> pairs;
        for (const auto& s : sent_) {
            if (s.to == to) pairs.emplace_back(s.pair.first, s.pair.second);
        }
        return pairs;
    }
    // The default aim and position are ones the table accepts, so tests that are not about aiming
    // name just the shooter and the shot's id.
    void fire(std::int64_t who, std::int64_t id, float angle = 0, float x = 500, float y = 300) {
        pb::ByFire shot;
        shot.set_bulletid(id);
        shot.set_bulletangle(angle);
        shot.set_bulletx(x);
        shot.set_bullety(y);
        game_->request(who, 101, shot.SerializeAsString());
    }
    void hit(std::int64_t who, std::int64_t bullet, std::int64_t fish) {
        pb::ByCrash crash;
        crash.add_fishid(fish);
        crash.set_bulletid(bullet);
        game_->request(who, 102, crash.SerializeAsString());
    }
    // The first of a bomb's two steps: asks whether this shot sets off the special fish. The
    // answer names the fish when granted and 0 when not.
    void preBomb(std::int64_t who, std::int64_t bullet, std::int64_t fish) {
        pb::ByPreCrashSpecial ask;
        ask.set_bulletid(bullet);
        ask.set_specialfishid(fish);
        game_->request(who, 106, ask.SerializeAsString());
    }
    // The second step: names the bomb again with the fish the client says it reached. The table
    // filters that list itself, so tests may pass wrong, unknown or repeated ids.
    void bomb(std::int64_t who, std::int64_t bullet, std::int64_t fish,
              const std::vector<std::int64_t>& attached) {
        pb::ByCrashSpecial ask;
        ask.set_bulletid(bullet);
        ask.set_specialfishid(fish);
        for (auto id : attached)
            ask.add_attachfishid(id);
        game_->request(who, 104, ask.SerializeAsString());
    }
    // Moves one step along the ladder, up for true and down for false; the caller does not choose
    // an amount.
    void cannon(std::int64_t who, bool up) {
        pb::ByChangeCannon change;
        change.set_cannon(up);
        game_->request(who, 105, change.SerializeAsString());
    }

    MapWallet wallet_;
    std::vector<Sent> sent_;
    std::unique_ptr<FishGame> game_;
    // A fixed start instead of the real time, so each run sees the same clock.
    TimePoint now_ = TimePoint(std::chrono::seconds(1767232800));
};

TEST_F(FishGameTest, TheNewcomerLearnsTheTableAndTheOthersHearOfItWithTheTick) {
    FishSettings settings = quiet();
    settings.bots = 1;
    make(settings);
    enter(kMe, 5000);
    // The comparison covers the full sequence, so an extra message or a changed order fails too.
    EXPECT_EQ(pairsTo(kMe), (std::vector<std::pair<int, int>>{{151, 2}, {150, 201}, {150, 205}}));
    const auto everybody = last<game::message::ServerMessageAllPlayersInfo>(151, 2);
    ASSERT_EQ(everybody.playerinfos_size(), 2) << "the bot and the user";
    EXPECT_EQ(game_->chairOf(kMe), 0);
    const auto games = last<pb::ByNotifyPlayer>(150, 205);
    ASSERT_EQ(games.players_size(), 2);
    EXPECT_EQ(games.players(0).chairid(), 0);
    EXPECT_EQ(games.players(0).fishscore(), 5000);
    EXPECT_EQ(games.players(0).curcannon(), 100);
    EXPECT_EQ(last<pb::ByNotifyScene>(150, 201).pausetime(), 5);

    // A forced chair, taken from the bot that sat there.
    settings.forcedChair = 3;
    sent_.clear();
    // Destroys the old table first. With make() alone, the new one would be built while the old
    // one still existed, because the pointer lets go of its old object after the new one is ready.
    game_ = nullptr;
    make(settings);
    enter(kMe, 5000);
    EXPECT_EQ(game_->chairOf(kMe), 3);
    enter(kOther, 5000);
    // Chair 3 is taken by now, so the second player gets chair 0 although forcedChair is still
    // set.
    EXPECT_EQ(game_->chairOf(kOther), 0);
    EXPECT_TRUE(all<game::message::ServerMessageOtherPlayerSitDown>(151, 7).empty()) << "not before the tick";
    // Stands in for the tick, as the clock is not moved in this test.
    game_->flushPushes();
    EXPECT_EQ(last<game::message::ServerMessageOtherPlayerSitDown>(151, 7).playerinfos().chairid(), 0);
    EXPECT_TRUE(all<game::message::ServerMessageOtherPlayerSitDown>(151, 7, kOther).empty())
        << "nobody hears of himself";
    game_->leave(kOther);
    game_->flushPushes();
    EXPECT_EQ(last<game::message::ServerMessageOtherPlayerStandUp>(151, 8).chairid(), 0);
}

TEST_F(FishGameTest, AShotMustCarryTheShootersChairAFreshIdAnAimAndItsCost) {
    enter(kMe, 250);
    enter(kOther, 1000);  // chair 1: its shots are 1 followed by eight digits
    const struct {
        const char* name;
        std::int64_t who, id;
        float angle, x, y;
        int code;
    } cases[] = {
        {"accepted", kMe, 1, 10, 500, 300, 0},
        {"idUsedBefore", kMe, 1, 0, 500, 300, 2},
        {"otherChairsDigit", kMe, 100000002, 0, 500, 300, 2},
        {"tooFarRound", kMe, 3, 103.8f, 600, 0, 2},
        {"offTheScreen", kMe, 4, 0, 500, 700, 2},
        {"notANumber", kMe, 5, std::nanf(""), 500, 300, 2},
        {"secondShot", kMe, 6, -100, 10, 10, 0},
        {"tooFewCoins", kMe, 7, 0, 500, 300, 1},
        {"otherChair", kOther, 100000001, 0, 500, 300, 0},
    };
    // The cases depend on their order. 250 coins pay for two shots at 100, so after "accepted" and
    // "secondShot" 50 are left and "tooFewCoins" gets code 1. The refusals with code 2 in between
    // must cost nothing, or that sum would not come out.
    for (const auto& c : cases) {
        fire(c.who, c.id, c.angle, c.x, c.y);
        const auto answer = last<pb::ByNotifyFire>(150, 101, c.who);
        EXPECT_EQ(answer.errorcode(), c.code) << c.name;
        EXPECT_EQ(answer.bulletid(), c.id) << c.name << ": a refusal names its shot";
    }
    EXPECT_EQ(wallet_.coins(kMe), 50);
    EXPECT_EQ(game_->shotsInFlight(kMe), 2u);
    // Two shots of the first player and one of the second, at 100 each.
    EXPECT_EQ(wallet_.inPlay(), 300);
    // The second player already holds the answer to its own shot, so the list is taken before the
    // flush and the growth is what gets checked.
    const auto seen = all<pb::ByNotifyFire>(150, 101, kOther);
    game_->flushPushes();
    const auto heard = all<pb::ByNotifyFire>(150, 101, kOther);
    ASSERT_EQ(heard.size(), seen.size() + 2)
        << "the other player sees the two accepted shots, and no refusal";
    EXPECT_EQ(heard.back().fishscore(), 50);
    EXPECT_EQ(heard.back().chairid(), 0);
}

TEST_F(FishGameTest, ShotsAreLimitedInFlightAndInRate) {
    enter(kMe, 1000000);
    // All eight are fired at the same moment, which uses up the second's allowance without any of
    // them being refused.
    for (int i = 1; i <= 8; ++i)
        fire(kMe, i);
    fire(kMe, 9);
    EXPECT_EQ(last<pb::ByNotifyFire>(150, 101).errorcode(), 2) << "a ninth shot in one second";
    // With the first 8, the batches bring the shots in flight to 16, then 24, and the next one can
    // add just 6 before the limit of 30. The rate allows 8 in each of these seconds and a million
    // coins cover them all, so the limit in flight is what stops the rest.
    for (int second = 0; second < 5; ++second) {
        run(1000ms);
        for (int i = 0; i < 8; ++i)
            fire(kMe, 10 + second * 8 + i);
    }
    EXPECT_EQ(game_->shotsInFlight(kMe), 30u) << "no more than thirty in the air";
}

TEST_F(FishGameTest, AHitCountsOnlyForTheShootersOwnShotAgainstAFishTheTableHolds) {
    // With catches forced, a hit that takes no fish shows that the table's own checks turned it
    // away, not bad luck.
    game_->setForcedCatch(true);
    enter(kMe, 10000);
    enter(kOther, 10000);
    const std::int64_t small = game_->addFish(5);
    fire(kMe, 1);
    fire(kMe, 2);
    fire(kOther, 100000001);
    hit(kMe, 100000001, small);  // another player's shot: nothing happens
    EXPECT_EQ(game_->shotsInFlight(kOther), 1u);
    hit(kMe, 1, 999);  // no such fish: the shot is spent
    // A hit on a fish that does not exist is still answered, with an empty list, and uses up the
    // shot. The coins stay at 9800 because both stakes were paid when the shots were fired.
    EXPECT_EQ(last<pb::ByNotifyCrash>(150, 102).fishs_size(), 0);
    EXPECT_EQ(wallet_.coins(kMe), 9800);
    hit(kMe, 2, small);
    const auto caught = last<pb::ByNotifyCrash>(150, 102);
    ASSERT_EQ(caught.fishs_size(), 1);
    EXPECT_EQ(caught.fishs(0).fishscore(), 100 * multipleOf(5));
    EXPECT_EQ(caught.fishscore(), 9800 + 500);
    EXPECT_EQ(wallet_.coins(kMe), 10300);
    EXPECT_FALSE(game_->fishAlive(small));
    // A spent shot gets no answer at all, unlike a live shot at a fish that is gone, so the count
    // of messages must not move.
    const std::size_t before = sent_.size();
    hit(kMe, 2, small);  // the same shot twice
    EXPECT_EQ(sent_.size(), before);
    hit(kOther, 100000001, small);  // the fish is gone: a miss
    EXPECT_EQ(last<pb::ByNotifyCrash>(150, 102, kOther).fishs_size(), 0);
}

TEST_F(FishGameTest, ABombTakesOnlyTheFishOfItsKindsAfterItsGrant) {
    game_->setForcedCatch(true);
    enter(kMe, 10000);
    const std::int64_t bombFish = game_->addFish(31);
    // This bomb takes kind 3 but not kind 4, so the second fish checks that a neighbour of the
    // wrong kind is left alone.
    const std::int64_t threeA = game_->addFish(3), four = game_->addFish(4), threeB = game_->addFish(3);
    fire(kMe, 1);
    bomb(kMe, 1, bombFish, {threeA});  // no grant yet: nothing
    EXPECT_TRUE(game_->fishAlive(threeA));
    preBomb(kMe, 1, bombFish);
    EXPECT_EQ(last<pb::ByNotifyPreCrashSpecial>(150, 106).specialfishid(), bombFish);
    hit(kMe, 1, threeA);  // the shot waits for its second step
    EXPECT_TRUE(game_->fishAlive(threeA));
    // The list mixes valid fish with one of the wrong kind, an unknown id, a repeat and the bomb
    // itself. What remains is the bomb, once and in first place, and the two fish of kind 3.
    bomb(kMe, 1, bombFish, {threeA, four, threeB, 999, threeA, bombFish});
    const auto caught = last<pb::ByNotifyCrashSpecial>(150, 104);
    ASSERT_EQ(caught.fishs_size(), 3);
    EXPECT_EQ(caught.fishs(0).fishid(), bombFish);
    // Compared as sets because the order of the attached fish does not matter here.
    EXPECT_EQ((std::set<std::int64_t>{caught.fishs(1).fishid(), caught.fishs(2).fishid()}),
              (std::set<std::int64_t>{threeA, threeB}));
    // One stake of 100 covers the whole bomb. Each fish pays the cannon times its multiple, and
    // the repeated id must not be paid twice.
    EXPECT_EQ(wallet_.coins(kMe), 10000 - 100 + 100 * (multipleOf(31) + 2 * multipleOf(3)));
    EXPECT_EQ(wallet_.caught[kMe], 3) << "every fish a bomb takes counts for the tasks";
    EXPECT_TRUE(game_->fishAlive(four));
    EXPECT_EQ(game_->shotsInFlight(kMe), 0u);

    // Not granted: the answer names no bomb and the shot is spent.
    game_->setForcedCatch(false);
    const std::int64_t another = game_->addFish(28);
    fire(kMe, 2);
    // With misses forced, the first step already settles the shot, so there is no second step left
    // to send.
    preBomb(kMe, 2, another);
    EXPECT_EQ(last<pb::ByNotifyPreCrashSpecial>(150, 106).specialfishid(), 0);
    EXPECT_EQ(game_->shotsInFlight(kMe), 0u);
    EXPECT_TRUE(game_->fishAlive(another));
}

TEST_F(FishGameTest, TheCannonClimbsItsLadderWithinItsEnds) {
    enter(kMe, 1000);
    cannon(kMe, true);
    EXPECT_EQ(last<pb::ByNotifyChangeCannon>(150, 105).cannon(), 200);
    // From 200, three steps down lead to 20. Together with the step up they make four changes
    // within the same second, which is the allowance.
    for (int i = 0; i < 3; ++i)
        cannon(kMe, false);
    EXPECT_EQ(game_->cannonOf(kMe), 20);
    cannon(kMe, false);
    EXPECT_EQ(game_->cannonOf(kMe), 20) << "a fifth change in a second is refused";
    run(1000ms);
    // Two changes are sent to show that the cannon comes to rest at 10, the lowest for this
    // ladder, and goes no further.
    cannon(kMe, false);
    cannon(kMe, false);
    EXPECT_EQ(game_->cannonOf(kMe), 10);
}

TEST_F(FishGameTest, EachRoomsLadderIsMeasuredFromItsBaseBet) {
    // Base bets of the fishing rooms 1 to 4: the first cannon, the ladder's ends, one step up.
    const struct {
        // Each row follows from its base bet: the start is 10 times the base, the ends are the
        // base itself and 1000 times it, and one step up leads to 20 times. For base 100 that is
        // 1000, 100, 100000 and 2000.
        std::int64_t base, start, min, max, up;
    } rooms[] = {{1, 10, 1, 1000, 20}, {10, 100, 10, 10000, 200}, {100, 1000, 100, 100000, 2000},
                 {1000, 10000, 1000, 1000000, 20000}};
    std::int64_t id = kMe;
    for (const auto& room : rooms) {
        // A new player for each room, because sent_ is not cleared and last() must not find the
        // scene of an earlier room.
        ++id;
        wallet_.coinsById[id] = 10000000;
        game_->enter(id, {"玩家", 2, 1, room.base});
        EXPECT_EQ(game_->cannonOf(id), room.start) << room.base;
        const auto scene = last<pb::ByNotifyScene>(150, 201, id);
        EXPECT_EQ(scene.mincannon(), room.min) << room.base;
        EXPECT_EQ(scene.maxcannon(), room.max) << room.base;
        cannon(id, true);
        EXPECT_EQ(game_->cannonOf(id), room.up) << room.base;
        game_->leave(id);
    }
}

TEST_F(FishGameTest, CoinsGrantedOutsideTheTableReachEverySeat) {
    enter(kMe, 300);
    enter(kOther, 5000);
    // The wallet changes without the table taking part; coinsChanged carries no amount, so the
    // table has to look up the new balance of 300 + 1000.
    wallet_.coinsById[kMe] += 1000;
    game_->coinsChanged(kMe);
    const auto mine = last<pb::ByNotifyScore>(150, 206, kMe);
    EXPECT_EQ(mine.chairid(), game_->chairOf(kMe));
    EXPECT_EQ(mine.fishscore(), 1300);
    EXPECT_TRUE(all<pb::ByNotifyScore>(150, 206, kOther).empty()) << "the others hear it with the tick";
    run(50ms);
    EXPECT_EQ(last<pb::ByNotifyScore>(150, 206, kOther).fishscore(), 1300);
    game_->coinsChanged(424242);  // nobody at the table: nothing
    // Still one message: neither the tick nor the unknown id sent the player a second one.
    EXPECT_EQ(all<pb::ByNotifyScore>(150, 206, kMe).size(), 1u);
}

TEST_F(FishGameTest, FishSwimInEveryFewSecondsAndLeaveAfterTheirTime) {
    FishSettings settings = quiet();
    settings.spawnSeconds = 2;
    settings.fishSeconds = 5;
    make(settings);
    enter(kMe, 1000);
    // The first fish come within these 100 ms and the next 2 s later, so 2.1 s in there are two
    // messages. At 6.1 s the first fish are past their 5 s.
    run(100ms);
    const auto first = all<pb::ByNotifyAppearFish>(150, 202);
    ASSERT_EQ(first.size(), 1u);
    for (const auto& fish : first[0].fishs()) {
        EXPECT_TRUE(game_->fishAlive(fish.fishid()));
        EXPECT_GE(fish.fishtype(), 1);
        EXPECT_LE(fish.fishtype(), 45);
        EXPECT_GT(fish.fishspeed(), 0);
    }
    run(2000ms);
    EXPECT_EQ(all<pb::ByNotifyAppearFish>(150, 202).size(), 2u);
    run(4000ms);
    EXPECT_FALSE(game_->fishAlive(first[0].fishs(0).fishid())) << "it has swum its time";
}

// Every path 600 pixels long: a fish is gone once it has waited its turn, swum 600 / speed and the margin.
TEST_F(FishGameTest, EachFishLivesItsPathTimeAndAMarginAndComesWithTheChildrenItsKindShows) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "fish-paths";
    std::filesystem::create_directories(folder);
    // Writes the same path under every number, so whichever one a fish draws, it swims 600 pixels.
    for (int n = 0; n < kPathCount; ++n)
        std::ofstream(folder / (std::to_string(n) + ".json")) << R"([{"X": 0, "Y": 0}, {"X": 600, "Y": 0}])";
    FishSettings settings = quiet();
    settings.spawnSeconds = 2;
    // Far longer than the test runs, so a fish that leaves does so because of its path and speed.
    // The high maxFish likewise keeps the cap from holding back spawns.
    settings.fishSeconds = 1000;
    settings.fishMarginSeconds = 1;
    settings.maxFish = 1000;
    settings.pathFolder = folder.string();
    make(settings);
    enter(kMe, 1000);
    const auto start = now_;
    std::map<std::int64_t, double> leaves;  // seconds from the start
    std::set<int> counts;
    // 600 steps of 50 ms make 30 seconds.
    for (int step = 0; step < 600; ++step) {
        run(50ms);
        const double t = std::chrono::duration<double>(now_ - start).count();
        const auto appeared = all<pb::ByNotifyAppearFish>(150, 202);
        for (const auto& message : appeared) {
            counts.insert(message.fishs_size());
            for (int i = 0; i < message.fishs_size(); ++i) {
                const auto& fish = message.fishs(i);
                // all() returns the earlier messages again at each step, so a known fish is
                // skipped and its leaving time stays the one worked out when it first appeared.
                if (leaves.contains(fish.fishid())) continue;
                EXPECT_GE(fish.fishpath(), 0);
                EXPECT_LT(fish.fishpath(), kPathCount);
                EXPECT_GE(fish.fishspeed(), 60);
                EXPECT_LE(fish.fishspeed(), 150);
                const int kind = fish.fishtype();
                const bool carries = kind == 22 || kind == 23 || kind == 39 || kind == 40;
                EXPECT_EQ(fish.fishchild_size() > 0, carries) << kind;
                // In a message of type 1 the fish set off one after another, a second apart;
                // otherwise they start together.
                const double wait = message.type() == 1 ? i : 0;
                // A fish at index 2 of a type 1 message, seen at 4 s with speed 100, leaves at 4 +
                // 2 + 6 + 1 = 13 s.
                leaves[fish.fishid()] = t + wait + 600 / fish.fishspeed() + 1;
            }
        }
        for (const auto& [id, leave] : leaves) {
            // The clock moves in 50 ms steps, so nothing is checked within 0.1 s of the computed
            // moment.
            if (t < leave - 0.1) {
                EXPECT_TRUE(game_->fishAlive(id)) << id << " at " << t;
            } else if (t > leave + 0.1) {
                EXPECT_FALSE(game_->fishAlive(id)) << id << " at " << t;
            }
        }
    }
    EXPECT_GT(leaves.size(), 20u);
    // The set is sorted, so its first and last entries are the smallest and the largest group that
    // swam in.
    EXPECT_GE(*counts.begin(), 1);
    EXPECT_LE(*counts.rbegin(), 5);
    std::filesystem::remove_all(folder);
}

TEST_F(FishGameTest, CoinsStayWholeOverManyShotsOfPlayersWhoComeAndGo) {
    FishSettings settings = quiet();
    settings.bots = 2;
    settings.spawnSeconds = 0.5;
    make(settings);
    // The test has its own seeded generator, so the same choices come up on each run.
    std::mt19937 random(3);
    const std::int64_t players[] = {kMe, kOther, 100003};
    std::map<std::int64_t, std::int64_t> nextBullet;
    std::int64_t start = 0;
    for (std::int64_t id : players) {
        enter(id, 20000);
        start += 20000;
        nextBullet[id] = 1;
    }
    for (int step = 0; step < 600; ++step) {
        run(100ms);
        const std::int64_t who = players[random() % 3];
        const int chair = game_->chairOf(who);
        if (chair < 0) {
            // Calls the table directly, because the helper enter() would set the balance anew and
            // break the sum checked below.
            game_->enter(who, {"回来", 1, 1});
            continue;
        }
        // The chair is the leading digit: chair 2 with counter 17 gives 200000017. The counter
        // carries on when a player leaves and returns, so an id is not used again.
        const std::int64_t id = chair * 100000000LL + nextBullet[who]++;
        const auto fish = game_->liveFish();
        switch (random() % 6) {
            case 0:
            case 1:
                fire(who, id);
                break;
            case 2:
                fire(who, id);
                if (!fish.empty()) hit(who, id, fish[random() % fish.size()]);
                break;
            case 3:
                fire(who, id);
                if (!fish.empty()) {
                    preBomb(who, id, fish[random() % fish.size()]);
                    // The fish for the two steps are drawn separately and need not be bombs, so
                    // refused requests are mixed in with accepted ones.
                    bomb(who, id, fish[random() % fish.size()], fish);
                }
                break;
            case 4:
                cannon(who, random() % 2 == 0);
                break;
            case 5:
                if (random() % 4 == 0) game_->leave(who);
                break;
        }
        std::int64_t coins = 0;
        for (std::int64_t id2 : players)
            coins += wallet_.coins(id2);
        // Firing at 100 moves 100 from coins to in play and leaves the left side as it was. If
        // that shot then pays 500, coins gain 500 and in play loses 100, while paidOut grows by
        // 500 and keptIn by 100: both sides rise by 400. Checking after each step names the first
        // one that breaks the balance.
        ASSERT_EQ(coins + wallet_.inPlay(), start + game_->paidOut() - game_->keptIn()) << "step " << step;
    }
    // Shows that stakes really were settled, as the balance would also hold if no shot had ever
    // been accepted.
    EXPECT_GT(game_->keptIn(), 0);
    EXPECT_EQ(game_->paidOut(), wallet_.credited);
    EXPECT_EQ(game_->keptIn(), wallet_.lost);
    // Called for all three, though some may be away from the table already. Leaving has to refund
    // the shots still open.
    for (std::int64_t id : players)
        game_->leave(id);
    EXPECT_EQ(wallet_.inPlay(), 0) << "the shots in flight went back with their shooters";
}


// Hits the table refuses outright: nothing is answered, no coin moves, the fish swim on and the shot stays
// as it was (open, or already settled).
enum class Refusal {
    AnotherPlayersBullet,
    ABulletSettledBefore,
    ABulletNeverAccepted,
    TwoFishForOneBullet,
    ASecondStepWithoutItsGrant,
    ASecondStepForAnotherBomb,
    AFirstStepTwice,
    APlainHitOnAGrantedBullet,
};

// Indexed by the enumerator's value, so the names must stay in the order of the enum. A new
// refusal needs its name at the same place here and an entry in the list of values below, or it is
// not run.
const char* nameOf(Refusal refusal) {
    constexpr const char* names[] = {"AnotherPlayersBullet",       "ABulletSettledBefore",
                                     "ABulletNeverAccepted",       "TwoFishForOneBullet",
                                     "ASecondStepWithoutItsGrant", "ASecondStepForAnotherBomb",
                                     "AFirstStepTwice",            "APlainHitOnAGrantedBullet"};
    return names[static_cast<int>(refusal)];
}

// googletest finds this overload by the argument's type and prints the name in its messages
// instead of a raw value.
void PrintTo(Refusal refusal, std::ostream* os) {
    *os << nameOf(refusal);
}

class FishRefusal : public FishGameTest, public ::testing::WithParamInterface<Refusal> {};

// The first switch brings the table into the state a case needs, then everything visible is noted,
// and the second switch sends the one request that must be refused. Catches are forced, so a
// request that slipped through would take a fish and show up in the comparison.
TEST_P(FishRefusal, LeavesEveryCoinShotAndFishAsItWas) {
    game_->setForcedCatch(true);
    enter(kMe, 10000);
    enter(kOther, 10000);
    const std::int64_t plain = game_->addFish(5), bombFish = game_->addFish(31), three = game_->addFish(3);
    fire(kMe, 1);
    fire(kOther, 100000001);
    std::int64_t bullet = 1;
    switch (GetParam()) {
        case Refusal::ABulletSettledBefore:
            // Spends the shot on the other fish, so the plain one is still there for the second
            // hit to aim at.
            hit(kMe, 1, three);
            break;
        case Refusal::ABulletNeverAccepted:
            fire(kMe, 2, 170);  // aimed down: refused
            bullet = 2;
            break;
        case Refusal::ASecondStepForAnotherBomb:
        case Refusal::AFirstStepTwice:
        case Refusal::APlainHitOnAGrantedBullet:
            preBomb(kMe, 1, bombFish);
            break;
        default:
            break;
    }
    // Noted after the preparation, whose own answers and payouts must not count as changes.
    const std::size_t sentBefore = sent_.size();
    const std::int64_t coins = wallet_.coins(kMe), otherCoins = wallet_.coins(kOther);
    const std::size_t mine = game_->shotsInFlight(kMe), theirs = game_->shotsInFlight(kOther);
    const std::vector<std::int64_t> fish = game_->liveFish();
    switch (GetParam()) {
        case Refusal::AnotherPlayersBullet:
            hit(kMe, 100000001, plain);
            break;
        case Refusal::ABulletSettledBefore:
        case Refusal::ABulletNeverAccepted:
            hit(kMe, bullet, plain);
            break;
        case Refusal::TwoFishForOneBullet: {
            pb::ByCrash crash;
            crash.add_fishid(plain);
            // Both fish are alive and the shot is open, so the second id alone is the reason for
            // refusal. The whole request is dropped; the first fish is not taken.
            crash.add_fishid(three);
            crash.set_bulletid(1);
            game_->request(kMe, 102, crash.SerializeAsString());
            break;
        }
        case Refusal::ASecondStepWithoutItsGrant:
            bomb(kMe, 1, bombFish, {three});
            break;
        case Refusal::ASecondStepForAnotherBomb:
            // The grant was given for bombFish, and it does not carry over to another fish named
            // in the second step.
            bomb(kMe, 1, plain, {three});
            break;
        case Refusal::AFirstStepTwice:
            preBomb(kMe, 1, bombFish);
            break;
        case Refusal::APlainHitOnAGrantedBullet:
            hit(kMe, 1, plain);
            break;
    }
    EXPECT_EQ(sent_.size(), sentBefore);
    EXPECT_EQ(wallet_.coins(kMe), coins);
    EXPECT_EQ(wallet_.coins(kOther), otherCoins);
    EXPECT_EQ(game_->shotsInFlight(kMe), mine);
    EXPECT_EQ(game_->shotsInFlight(kOther), theirs);
    EXPECT_EQ(game_->liveFish(), fish);
}

// The last argument turns each value into the end of the test's name, so a single refusal can be
// picked by name in a test filter.
INSTANTIATE_TEST_SUITE_P(Hits, FishRefusal,
                         ::testing::Values(Refusal::AnotherPlayersBullet, Refusal::ABulletSettledBefore,
                                           Refusal::ABulletNeverAccepted, Refusal::TwoFishForOneBullet,
                                           Refusal::ASecondStepWithoutItsGrant, Refusal::ASecondStepForAnotherBomb,
                                           Refusal::AFirstStepTwice, Refusal::APlainHitOnAGrantedBullet),
                         [](const auto& c) { return std::string(nameOf(c.param)); });

TEST_F(FishGameTest, TheNextHitKnobDecidesOneHitBeforeTheOdds) {
    game_->setForcedCatch(false);
    enter(kMe, 10000);
    const std::int64_t first = game_->addFish(2), second = game_->addFish(2);
    // Sets the result of one coming hit, ahead of the forced miss above. It is used up by the
    // first hit, so the second falls back to the miss.
    game_->nextHit(true);
    fire(kMe, 1);
    hit(kMe, 1, first);
    EXPECT_FALSE(game_->fishAlive(first));
    EXPECT_EQ(last<pb::ByNotifyCrash>(150, 102).fishs(0).fishscore(), 100 * multipleOf(2)) << "the cannon x the kind's multiple";
    fire(kMe, 2);
    hit(kMe, 2, second);
    EXPECT_TRUE(game_->fishAlive(second)) << "the knob was spent: the forced miss again";
    EXPECT_EQ(wallet_.caught[kMe], 1) << "the caught fish counts for the player's tasks";
}

TEST_F(FishGameTest, ABotsShotLandsAfterItsFlightAndEveryClientHearsItsHit) {
    FishSettings settings = quiet();
    settings.bots = 1;
    settings.botShotSeconds = 1.2;
    settings.botFlightSeconds = 0.8;
    make(settings);
    // With misses forced, the bot's hits do not take away the fish added below.
    game_->setForcedCatch(false);
    enter(kMe, 10000);
    game_->addFish(4);
    std::map<std::int64_t, int> fired, landed;  // bullet -> the step it was heard at
    for (int step = 0; step < 200; ++step) {  // 10 s
        // Reads just the messages of the present step, so the step stored for a bullet is the one
        // in which it was heard.
        const std::size_t from = sent_.size();
        run(50ms);
        for (std::size_t i = from; i < sent_.size(); ++i) {
            const Sent& s = sent_[i];
            if (s.to != kMe) continue;
            if (s.pair == MessagePair{150, 101}) {
                pb::ByNotifyFire shot;
                ASSERT_TRUE(shot.ParseFromString(s.body));
                // The user fires nothing here; a shot from any other chair is the bot's.
                if (shot.chairid() != game_->chairOf(kMe)) fired[shot.bulletid()] = step;
            } else if (s.pair == MessagePair{150, 102}) {
                pb::ByNotifyCrash crash;
                ASSERT_TRUE(crash.ParseFromString(s.body));
                landed[crash.bulletid()] = step;
            }
        }
    }
    // A shot every 1.2 s gives about eight in 10 s. Requiring them keeps the loop below from
    // passing on an empty map.
    ASSERT_GE(fired.size(), 8u);
    for (const auto& [bullet, step] : fired) {
        const auto hit = landed.find(bullet);
        if (step >= 200 - 16) continue;  // still flying when the run ends
        ASSERT_NE(hit, landed.end()) << "bullet " << bullet << " never landed";
        EXPECT_EQ(hit->second - step, 16) << "0.8 s of flight, in 50 ms steps";
    }
    EXPECT_LE(landed.size(), fired.size());
}

// ---- troops ---------------------------------------------------------------------------------------

TEST_F(FishGameTest, ASceneTroopReplacesTheFishAndANewcomerLearnsItIsPassing) {
    FishSettings settings = quiet();
    settings.spawnSeconds = 2;
    settings.troopAfterEntry = 3;
    make(settings);
    enter(kMe, 1000);
    run(100ms);
    // Put in before the troop is due, to be swept away when the scene changes.
    const std::int64_t old = game_->addFish(5);
    run(3000ms);
    const auto troops = all<pb::ByNotifyFishArray>(150, 203);
    ASSERT_EQ(troops.size(), 1u) << "the knob's troop, 3 s after the entry";
    const pb::ByNotifyFishArray& troop = troops[0];
    EXPECT_EQ(troop.deadfishid(), 0);
    EXPECT_FALSE(game_->fishAlive(old)) << "the fish on screen are gone";
    std::multiset<int> types;
    for (const auto& group : troop.fisharrays()) {
        types.insert(group.type());
        EXPECT_GT(group.speed(), 0);
        ASSERT_GT(group.actions_size(), 0);
        EXPECT_GT(group.actions(0).path_size(), 0);
        for (const auto& fish : group.fishs()) {
            EXPECT_TRUE(game_->fishAlive(fish.fishid()));
            EXPECT_GE(fish.fishtype(), 1);
            EXPECT_LE(fish.fishtype(), 45);
        }
    }
    EXPECT_EQ(types, (std::multiset<int>{0, 0, 1, 3})) << "Normal rows, a Waltz ring, a Discrete cluster";
    // The scene counts as passing for one second longer than the troop needs. The tolerance below
    // allows for the steps since it began.
    const double passes = 1 + troopSeconds(troop);
    ASSERT_TRUE(game_->troopPassing());
    EXPECT_NEAR(*game_->troopPassing(), passes, 0.15);

    // Five seconds in, a newcomer is told the troop is passing and for how long.
    const std::size_t spawned = all<pb::ByNotifyAppearFish>(150, 202).size();
    run(5000ms);
    enter(kOther, 1000);
    const auto scene = last<pb::ByNotifyScene>(150, 201, kOther);
    EXPECT_EQ(scene.curstatus(), 1);
    EXPECT_NEAR(scene.surplustime(), passes - 5, 0.2);
    // No single fish while it passes; they swim in again after it, and the troop's fish leave.
    run(std::chrono::milliseconds(static_cast<int>((passes - 5) * 1000) - 200));
    // The run above stops 200 ms before the troop is through, so the count must be the one noted
    // earlier.
    EXPECT_EQ(all<pb::ByNotifyAppearFish>(150, 202).size(), spawned);
    // Ends 2.8 s after the troop, which leaves room for the 2 s spawn wait.
    run(3000ms);
    EXPECT_GT(all<pb::ByNotifyAppearFish>(150, 202).size(), spawned);
    for (const auto& group : troop.fisharrays())
        EXPECT_FALSE(game_->fishAlive(group.fishs(0).fishid()));
    EXPECT_FALSE(game_->troopPassing());
    // Enters once the troop is gone and must find the normal scene, status 0, where the earlier
    // newcomer got 1.
    enter(100003, 1000);
    EXPECT_EQ(last<pb::ByNotifyScene>(150, 201, 100003).curstatus(), 0);
}

TEST_F(FishGameTest, ACaughtPlateSetsATroopFreeAtItsPlaceAndASmallFishDoesNot) {
    enter(kMe, 10000);
    const std::int64_t plate = game_->addFish(39), small = game_->addFish(5);
    // The two calls queue up: the first catch goes to the small fish, the second to the plate.
    game_->nextHit(true);
    game_->nextHit(true);
    fire(kMe, 1);
    hit(kMe, 1, small);
    // Gives a troop time to appear, so the empty list shows that a small fish brings none.
    run(100ms);
    EXPECT_TRUE(all<pb::ByNotifyFishArray>(150, 203).empty());
    fire(kMe, 2);
    hit(kMe, 2, plate);
    run(100ms);
    const auto troops = all<pb::ByNotifyFishArray>(150, 203);
    ASSERT_EQ(troops.size(), 1u);
    // A troop set free by a catch names the fish it came from; a change of scene carries 0 here.
    EXPECT_EQ(troops[0].deadfishid(), plate);
    ASSERT_EQ(troops[0].fisharrays_size(), 1);
    const auto& group = troops[0].fisharrays(0);
    EXPECT_EQ(group.type(), 3);
    ASSERT_EQ(group.actions_size(), 1);
    ASSERT_EQ(group.actions(0).path_size(), 1) << "it starts where the plate was: the client adds the place";
    EXPECT_EQ(group.actions(0).path(0).x(), 0);
    for (const auto& fish : group.fishs())
        EXPECT_TRUE(game_->fishAlive(fish.fishid()));
    EXPECT_FALSE(game_->troopPassing()) << "no change of scene";
}

// One troop group and the time it should take. rests needs an entry for each leg, as both are read
// with the same index.
struct TroopTimeCase {
    const char* name;
    int type;
    float speed;
    std::vector<std::vector<std::pair<float, float>>> legs;
    std::vector<float> rests;
    double seconds;
};
void PrintTo(const TroopTimeCase& c, std::ostream* os) {
    *os << c.name;
}
class TroopTime : public ::testing::TestWithParam<TroopTimeCase> {};

TEST_P(TroopTime, IsEachLegsDistanceOverTheSpeedWithItsRests) {
    const TroopTimeCase& c = GetParam();
    pb::ByTroopGroup group;
    group.set_type(c.type);
    group.set_speed(c.speed);
    for (std::size_t i = 0; i < c.legs.size(); ++i) {
        auto* leg = group.add_actions();
        for (const auto& [x, y] : c.legs[i]) {
            auto* point = leg->add_path();
            point->set_x(x);
            point->set_y(y);
        }
        leg->set_time(c.rests[i]);
    }
    EXPECT_NEAR(groupSeconds(group), c.seconds, 1e-4);
}

// Types 0 and 7 take just distance over speed: 100 pixels at 50 are 2 s. Types 1 and 3 add 10 s at
// the end. For the type 3 case each point is measured from the first one, not from the one before
// it: 500 + 100 = 600 pixels at 100 are 6 s, and with the 0.5 s rest and the 10 s that makes 16.5.
INSTANTIATE_TEST_SUITE_P(
    Troops, TroopTime,
    ::testing::Values(
        TroopTimeCase{"OnePointNormalEndsAtOnce", 0, 100, {{{5, 5}}}, {0}, 0},
        // 8 s, a 2 s rest, then 5 s (the second leg measured from its own first point), and 10 s more.
        TroopTimeCase{"WaltzOfTheWorkedExample", 1, 100, {{{0, 0}, {800, 0}}, {{0, 0}, {300, 400}}}, {2, 0}, 25},
        TroopTimeCase{"DiscreteCurveSumsFromItsFirstPoint", 3, 100, {{{0, 0}, {300, 400}, {0, 100}}}, {0.5}, 16.5},
        TroopTimeCase{"AnyOtherTypeIsNormal", 7, 50, {{{0, 0}, {100, 0}}}, {0}, 2}),
    [](const auto& param) { return std::string(param.param.name); });

// The table's wallet over the accounts: a shot's settlement pays and counts its caught fish for the
// fishing task in one change; a miss counts nothing.
TEST(FishWalletTest, ASettledShotCountsItsCaughtFishForTheFishingTask) {
    Store store{std::filesystem::path{}};
    store.open();
    const std::int64_t id = store.create(Account{.score = 1000})->userId;
    FishWallet wallet(store, "by");
    // Looks the account up again on each call, so it sees the latest settlement. A task with no
    // entry yet counts as 0.
    const auto caught = [&] {
        const auto account = store.find(id);
        const auto task = account->tasks.find(TaskId::FishCaught);
        return task == account->tasks.end() ? 0 : task->second.count;
    };

    const std::int64_t hit = wallet.newRound();
    ASSERT_TRUE(wallet.stake(hit, id, 0, 100));
    ASSERT_TRUE(wallet.settle(hit, id, 700, 3));
    // The stake of 100 left at firing and the settlement adds the full 700, which makes 1600.
    EXPECT_EQ(wallet.coins(id), 1000 - 100 + 700);
    EXPECT_EQ(caught(), 3);

    const std::int64_t miss = wallet.newRound();
    ASSERT_TRUE(wallet.stake(miss, id, 0, 100));
    // A miss still has to be settled, with nothing paid and no fish, to close its stake: 1600 -
    // 100 = 1500.
    ASSERT_TRUE(wallet.settle(miss, id, 0, 0));
    EXPECT_EQ(wallet.coins(id), 1500);
    EXPECT_EQ(caught(), 3);
    EXPECT_TRUE(store.openStakes().empty());
}

}  // namespace
TEST_F(FishGameTest, TheShowcaseBringsEachSpecialKindInTurnAndTheUsersNextShotCatchesItOnScreen) {
    FishSettings settings = quiet();
    settings.showcase = true;
    settings.spawnSeconds = 2;
    settings.bots = 1;
    settings.forcedCatch = true;  // outside the showcase every hit would catch
    make(settings);
    run(6s);  // the table has been open a while: the showcase waited for a player
    const std::int64_t start = 10'000'000;
    enter(kMe, start);
    // Outlives the clearing of sent_ in each round, so the kind of a fish that swam in earlier can
    // still be looked up. heard() therefore has to run before each clear.
    std::map<std::int64_t, int> kinds;  // every fish that swam in
    auto heard = [&] {
        for (const auto& appear : all<pb::ByNotifyAppearFish>(150, 202))
            for (const auto& fish : appear.fishs())
                kinds[fish.fishid()] = fish.fishtype();
    };
    // The user is also sent the bot's hits, so this covers catches by either of them.
    auto caughtAny = [&] {
        for (const auto& crash : all<pb::ByNotifyCrash>(150, 102))
            if (crash.fishs_size() > 0) return true;
        return !all<pb::ByNotifyCrashSpecial>(150, 104).empty();
    };
    // Counts each shot fired, the misses included, because all of them are paid for in the sum at
    // the end.
    std::int64_t bullet = 0, won = 0;
    std::vector<int> caughtKinds;
    for (const int kind : kShowcaseKinds) {
        sent_.clear();
        run(100ms);
        game_->flushPushes();
        const auto appears = all<pb::ByNotifyAppearFish>(150, 202);
        ASSERT_FALSE(appears.empty()) << kind;
        ASSERT_EQ(appears.front().fishs(0).fishtype(), kind) << "first in the sea the moment the last is caught";
        const std::int64_t showcase = appears.front().fishs(0).fishid();
        heard();
        // Not yet on the screen: a shot and a hit on it or any other fish miss.
        fire(kMe, ++bullet);
        hit(kMe, bullet, showcase);
        fire(kMe, ++bullet);
        // Aims at the lowest known id, which may be a fish from an earlier round.
        hit(kMe, bullet, kinds.begin()->first);
        EXPECT_TRUE(game_->fishAlive(showcase)) << kind;
        run(6s);
        EXPECT_TRUE(game_->fishAlive(showcase)) << kind;
        EXPECT_FALSE(caughtAny()) << kind << ": neither the user nor the bot caught anything";
        heard();
        // Its turn: the user's next shot catches it as it is fired.
        sent_.clear();
        fire(kMe, ++bullet);
        EXPECT_FALSE(game_->fishAlive(showcase)) << kind;
        const bool bomb = isBomb(kind);
        // Bombs are answered on (150, 104), other fish on (150, 102). The list is copied on
        // purpose: the message it belongs to is a temporary that is gone after this statement, so
        // a reference would dangle.
        const auto crash = bomb ? last<pb::ByNotifyCrashSpecial>(150, 104).fishs()
                                : last<pb::ByNotifyCrash>(150, 102).fishs();
        ASSERT_FALSE(crash.empty()) << kind;
        EXPECT_EQ(crash[0].fishid(), showcase);
        caughtKinds.push_back(kinds[crash[0].fishid()]);
        for (const auto& fish : crash) {
            won += fish.fishscore();
            // Whatever a bomb takes along has to be of a kind it may take. For other special fish
            // the list should hold just the fish itself.
            if (fish.fishid() != showcase) {
                EXPECT_TRUE(bombTakes(kind, kinds[fish.fishid()])) << kind;
            }
        }
        // A round lasts 0.1 + 6 + 1.9 = 8 s, a whole number of 2 s spawn waits, so the next
        // special fish is expected in the 100 ms after sent_ is cleared.
        run(1900ms);
    }
    EXPECT_EQ(caughtKinds, std::vector<int>(kShowcaseKinds.begin(), kShowcaseKinds.end()));
    // Three shots at 100 were fired for each kind and one of them caught, so the balance is the
    // start less all stakes plus the payouts added up above.
    EXPECT_EQ(wallet_.coins(kMe), start - bullet * 100 + won) << "every shot paid for, every catch paid out";
    sent_.clear();
    // Leaves the bot time for shots of its own before the user fires once more. The settings still
    // force catches, so the showcase itself must be what holds them back.
    run(10s);
    fire(kMe, ++bullet);
    EXPECT_FALSE(caughtAny()) << "after the eighth, no shot catches";
}

}  // namespace servers::fish
