#pragma once
// The hold'em table view on the test host with its real layout and model: a guest with 10万 coins at a
// table of base bet 100, the login answered, the players list pushed with the user at a given chair.
#include <string>
#include <vector>

#include "app/HCSession.h"
#include "app/games/dz/DZGameView.h"
#include "app/messages/CommonMsgDefine.h"
#include "engine/files/FileUtils.h"
#include "login_fixture.h"

namespace dztest {

using Json = nlohmann::ordered_json;

inline constexpr std::int64_t kMe = 100001;

inline Json seatRecord(std::int64_t user, int chair, std::int64_t score = 5000) {
    return {{"UserID", user}, {"ChairID", chair}, {"NickName", "p" + std::to_string(user)},
            {"Score", score}, {"FaceID", 2},      {"Status", 1}};
}

// Nine per-chair values, all `value` but `at`.
template <class T>
Json nine(T value, std::initializer_list<std::pair<int, T>> at = {}) {
    Json list = Json::array();
    for (int i = 0; i < 9; ++i) list.push_back(value);
    for (const auto& [chair, v] : at) list[static_cast<std::size_t>(chair)] = v;
    return list;
}

class DZViewTest : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The table's pictures are named under res/Games and res/Modules, as the client's search paths do.
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().addSearchPath(res + "/Games");
        engine::FileUtils::instance().addSearchPath(res + "/Modules");
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 100000}, {"Gender", 1}};
        session().HCCurrentGameName = "texas";
        session().HCBaseBet = 100;
        session().HCCurrentRoomName = "初级场";
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
            Json{{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                 {"KindID", 2},    {"ServerID", 201},      {"MachineID", "device-1"}};
    }
    void TearDown() override {
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        view.reset();
        LoginTest::TearDown();
    }

    // The table entered and its login answered; no players yet.
    std::shared_ptr<DZGameView> entered() {
        host.advance(6000);
        view = std::dynamic_pointer_cast<DZGameView>(enter("dz.DZGameView"));
        EXPECT_TRUE(view);
        host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 0}, {"UserID", kMe}});
        host.advanceFrames(1);
        return view;
    }
    // Entered, with the user at `chair` among bots at `bots`, and the seats turned.
    std::shared_ptr<DZGameView> seated(int chair, std::vector<int> bots = {1, 5}, std::int64_t coins = 100000) {
        entered();
        Json list = Json::array();
        for (int bot : bots) list.push_back(seatRecord(-10 - bot, bot));
        list.push_back(seatRecord(kMe, chair, coins));
        players(list);
        host.advance(2000);
        host.clearSent();
        return view;
    }
    void players(const Json& list, int sub = 2) {
        host.inject(151, sub, "game.message.ServerMessageAllPlayersInfo", {{"Reason", 0}, {"PlayerInfos", list}});
        host.advanceFrames(1);
    }
    void push(int sub, const std::string& type, const Json& body) {
        host.inject(150, sub, "texas.message." + type, body);
        host.advanceFrames(1);
    }
    std::size_t readies() const { return host.sentTo(151, 4).size(); }
    MPlayerPtr seat(int chair) const { return view->screen.allPlayer[static_cast<std::size_t>(chair)]; }
    std::string textOf(const std::string& name) const {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(view->node(name));
        return label ? label->string() : "?";
    }
    static std::string textOf(const engine::NodePtr& node) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node);
        return label ? label->string() : "?";
    }
    // The layout place p (the position of DZ_chair<p> before any turn).
    engine::Vec2 place(int p) const { return view->screen.allPlayerOriginPos[static_cast<std::size_t>(p)]; }
    // A hand start at base 100: chairs dealt in, the user's hole cards, dealer and blinds.
    static Json handStart(std::vector<int> dealt, std::vector<int> hole, int dealer, int small, int big, int current) {
        Json plays = nine(false);
        for (int c : dealt) plays[static_cast<std::size_t>(c)] = true;
        Json bets = nine(std::int64_t{0}, {{small, std::int64_t{50}}, {big, std::int64_t{100}}});
        return {{"PlayStatus", plays},      {"HandCardData", hole},   {"DUser", dealer},
                {"SmallBlindUser", small},  {"BigBlindUser", big},    {"CurrentUser", current},
                {"AddLessScore", 100},      {"BetMinScore", 200},     {"BetMaxScore", 20000},
                {"BottomPoolScore", 150},   {"BetScore", bets},       {"TableScore", bets},
                {"UserTakeScore", nine(std::int64_t{20000})}};
    }

    std::shared_ptr<DZGameView> view;
};

}  // namespace dztest
