// The hold'em table on the game port: a player logs in to a hold'em room, takes chips in, plays a whole
// hand against the bots, and logs out with the chips back among the coins; a logout answered by silence.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "game_server_message.pb.h"
#include "texas_message.pb.h"

namespace servers::test {
namespace {

namespace pb = texas::message;

// Plays through two real connections of one guest: the logon connection creates the account and
// reports its coins, and the game connection seats the player and carries the hand. Time is moved
// a second at a time, and after each second the test collects the table's frames and answers those
// that give the player the turn. The order of frames and the coins before and after are then
// compared. The logon must come first, since its reply holds the user id and the number that the
// game login presents as password.
constexpr const char* kDevice = "holdem-device";
constexpr int kRoom = 201;  // 初级场: base bet 50

class HoldemTableTest : public ServerFixture {
protected:
    // Fixes the seed, so that what is drawn from it repeats from run to run.
    void configure(ServerConfig& config) override { config.gameSeed = 5; }
    // The base fixture comes first because the connections need it. The account must exist before
    // login() can use it on the game connection.
    void SetUp() override {
        ServerFixture::SetUp();
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, kDevice);
        game_ = connectGame();
        login();
    }
    // Also used for a second login on the same connection. A failed assertion in here leaves only
    // this helper, not the test that called it.
    void login() {
        common::message::LoginByUserIDRequest body;
        // The lottery number of the logon reply serves as the password here, not the account's own
        // password.
        body.set_password(std::to_string(player_.lottery()));
        body.set_userid(player_.userid());
        body.set_kindid(2);
        body.set_serverid(kRoom);
        body.set_machineid(kDevice);
        game_->send(151, 0, body);
        ASSERT_EQ(game_->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0);
    }
    // Ticks after each second and not once at the end, so turns and pauses run out one after the
    // other as they would in play.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            advanceClock(std::chrono::seconds(1));
            suite_->tick();
        }
    }
    // Every frame the table sent so far: the take-in setting's echo closes them.
    std::vector<Frame> drain() {
        // Works as a marker: the server echoes the setting on the same connection, so frames that
        // come before the echo were sent earlier. The echo itself is left out, and the loop also
        // ends when no further frame comes.
        pb::BuyChipsSetting setting;
        setting.set_buymaxchips(false);
        game_->send(150, 4, setting);
        std::vector<Frame> frames;
        while (auto frame = game_->next()) {
            if (frame->main == 150 && frame->sub == 4) break;
            frames.push_back(*frame);
        }
        return frames;
    }
    // A call when there is something to pay, otherwise a check with amount 0.
    void act(std::int64_t toCall) {
        pb::BetScoreToServer bet;
        bet.set_betstatus(toCall > 0 ? 3 : 2);
        bet.set_betscore(toCall);
        game_->send(150, 1, bet);
    }
    // Asks the hall, not the table, so it shows what the account holds without the chips in play.
    std::int64_t coins() {
        logon_->sendEmpty(1, 0);
        return logon_->expect<logon::message::ReplyUserInfo>(1, 0).score();
    }

    std::unique_ptr<TestClient> logon_;
    common::message::ReplyPlayerDetailInfo player_;
    std::unique_ptr<TestClient> game_;
};

TEST_F(HoldemTableTest, APlayerPlaysAWholeHandAgainstTheBotsAndLogsOutWithTheChipsBack) {
    const auto players = game_->expect<game::message::ServerMessageAllPlayersInfo>(151, 2);
    EXPECT_EQ(players.reason(), 0);
    int chair = -1, bots = 0;
    for (const auto& info : players.playerinfos()) {
        if (info.userid() == player_.userid()) chair = info.chairid();
        // Bots are told apart by their negative user ids, and each comparison adds 0 or 1.
        bots += info.userid() < 0;
    }
    ASSERT_GE(chair, 0);
    EXPECT_GE(bots, 2);
    EXPECT_LE(bots, 4);
    ASSERT_TRUE(game_->expectFrame(150, 106)) << "no hand runs yet";
    const auto taken = game_->expect<pb::UserTakeScore>(150, 200);
    EXPECT_EQ(taken.chairid(), chair);
    // 200 base bets of 50 are taken in on entry, 10000 in all.
    EXPECT_EQ(taken.takescore(), 200 * 50);
    EXPECT_EQ(coins(), player_.score() - 200 * 50) << "the chips are staked from the coins";

    // Tells the table that the player is ready.
    game_->sendEmpty(151, 4);
    std::vector<std::pair<int, int>> seen;
    std::optional<pb::GameEndToClient> end;
    bool listedAgain = false;
    // Bounded at three minutes of game time. The hand counts as over when the new player list
    // arrives.
    for (int second = 0; second < 180 && !listedAgain; ++second) {
        pass(1);
        for (const Frame& frame : drain()) {
            seen.emplace_back(frame.main, frame.sub);
            if (frame.main == 150 && frame.sub == 100) {
                pb::GameStartToClient start;
                ASSERT_TRUE(start.ParseFromString(frame.body));
                EXPECT_NE(start.handcarddata(0), 0u) << "the player is dealt in";
                // The turn can be handed over in three messages: the start of the hand, another
                // player's action and new board cards. All three have to be looked at, or the
                // player would miss a turn and be folded or checked by the time limit.
                if (start.currentuser() == chair) act(start.addlessscore());
            } else if (frame.main == 150 && frame.sub == 104) {
                pb::BetScoreToClient action;
                ASSERT_TRUE(action.ParseFromString(frame.body));
                if (action.currentuser() == chair) act(action.addlessscore());
            } else if (frame.main == 150 && frame.sub == 101) {
                pb::SendCardToClient board;
                ASSERT_TRUE(board.ParseFromString(frame.body));
                // A new street opens with no bet to match, so the answer is a check.
                if (board.currentuser() == chair) act(0);
            } else if (frame.main == 150 && frame.sub == 103) {
                end.emplace();
                ASSERT_TRUE(end->ParseFromString(frame.body));
            } else if (frame.main == 151 && frame.sub == 6) {
                listedAgain = true;
            }
            // A frame on (150, 105) reports a refused action, which would mean that the test
            // misread the turn or the amount.
            EXPECT_FALSE(frame.main == 150 && frame.sub == 105) << "every action was one the turn allows";
        }
    }
    // Must be fatal, because the end message is read below.
    ASSERT_TRUE(end) << "the hand reached its end";
    ASSERT_TRUE(listedAgain);
    // Gives the position of the first such frame, or the length of the list if there was none.
    const auto at = [&seen](int main, int sub) {
        return std::find(seen.begin(), seen.end(), std::pair{main, sub}) - seen.begin();
    };
    EXPECT_LT(at(150, 100), at(150, 103));
    EXPECT_LT(at(150, 103), at(150, 109));
    EXPECT_LT(at(150, 109), at(151, 6));

    // Coins and chips added together as the table counted them at the end of the hand, and so what
    // the account should hold after the logout.
    const std::int64_t withChips = end->userscore(chair);
    game_->sendEmpty(151, 1);
    ASSERT_TRUE(game_->expectFrame(151, 1));
    // The table gives the chips back on its own strand: the hall may see them a moment after the answer.
    std::int64_t after = coins();
    // Waits up to about two seconds of real time and stops as soon as the sum is right.
    for (int i = 0; i < 100 && after != withChips; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        after = coins();
    }
    EXPECT_EQ(after, withChips) << "the chips left are coins again";
}

TEST_F(HoldemTableTest, ALogoutCanBeLeftUnansweredForTheClientsFallback) {
    // The take-in shows that the player is seated, so the logout that follows is one from a
    // running table.
    ASSERT_TRUE(game_->expectFrame(150, 200));
    // With this result forced, the logout is carried out but gets no answer.
    suite_->forceResult(151, 1, 0);
    game_->sendEmpty(151, 1);
    // The next login's answer comes after the logout was handled, on the same connection.
    login();
    // Lifts the forced result again.
    suite_->forceResult(151, 1, -1);
    // An answer to the logout would have come before the one to the login, and waiting for the
    // login would have passed over it.
    EXPECT_FALSE(game_->skippedPair(151, 1));
    EXPECT_TRUE(game_->expectFrame(150, 200)) << "seated again, with chips taken in again";
}

}  // namespace
}  // namespace servers::test
