// Room for a thousand players: their two connections each fit under caps sized from the descriptor
// limit, and one more player still gets in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ServerFixture.h"

namespace servers::test {
namespace {

class CapacityTest : public ServerFixture {
protected:
    // Logs a player in on the logon port and into a bull room; the connections stay open.
    bool play(int index) {
        // A few players per loopback address, as players behind one network would be.
        const int address = index / 25;
        const std::string from = "127.3." + std::to_string(address / 250) + "." + std::to_string(address % 250 + 1);
        auto logon = std::make_unique<TestClient>(ports_.logon, from);
        const auto record = guestLogin(*logon, "crowd-" + std::to_string(index));
        if (record.errorcode() != 0) return false;
        auto game = std::make_unique<TestClient>(ports_.game, from);
        common::message::LoginByUserIDRequest entry;
        entry.set_userid(record.userid());
        entry.set_password(std::to_string(record.lottery()));
        entry.set_kindid(1);
        entry.set_serverid(101);
        entry.set_machineid("crowd-" + std::to_string(index));
        game->send(151, 0, entry);
        const bool entered = game->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode() == 0;
        held_.push_back(std::move(logon));
        held_.push_back(std::move(game));
        return entered;
    }

    std::vector<std::unique_ptr<TestClient>> held_;
};

TEST_F(CapacityTest, TheThousandAndFirstPlayerIsAdmittedWhileAThousandPlay) {
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(play(i)) << "player " << i;
    EXPECT_TRUE(play(1000)) << "the thousand-and-first";
}

}  // namespace
}  // namespace servers::test
