/*
 * Gives a test both ends of one table: it plays the server by injecting messages and the player by
 * acting on the view. SetUp fills the shared session and the stored login request, open enters the
 * scene, and loginReply and push then feed it the state a round needs. The readers start from the
 * scene on screen and go on to its view, model and parts, so a test need not pass pointers around.
 * Static stores outlive a single test, so they are cleared both before and after each one.
 */
#pragma once
// The bull table scene on a started client and the test host: the stored game login, the player of the
// session, and helpers to answer the login, push the table's messages and read the table's nodes.
#include <gtest/gtest.h>

#include "app/HCSession.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNModel.h"
#include "app/games/brnn/BRNNView.h"
#include "app/messages/CommonMsgDefine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "login_fixture.h"

namespace brnntest {

using Json = nlohmann::ordered_json;
using logintest::kHall;

inline constexpr const char* kTable = "brnn.BRNNView";
inline constexpr std::int64_t kMe = 100001;

// Builds the player record nested in the table's messages. Its face key is FaceId, while the login
// reply below spells it FaceID.
inline Json someone(std::int64_t id, std::int64_t score, int face = 2) {
    return {{"UserID", id},
            {"NickName", "玩家" + std::to_string(id)},
            {"FaceId", face},
            {"Gender", 1},
            {"Score", score}};
}

inline Json hands() {
    Json list = Json::array();
    // The order matters: the four areas come first and the banker's hand is fifth. Each hand takes
    // five consecutive values, so 0x21 gives 0x21 to 0x25, and only that xuan hand gets WinRate 2
    // instead of -1.
    const int firsts[] = {0x01, 0x11, 0x21, 0x31, 0x06};  // tian, di, xuan, huang, banker
    for (int first : firsts) {
        list.push_back({{"OxNum", 3},
                        {"WinRate", first == 0x21 ? 2 : -1},
                        {"Cards", {first, first + 1, first + 2, first + 3, first + 4}}});
    }
    return list;
}

class BRNNTable : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        forgetEarlierVisits();
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}, {"Lottery", 777}};
        session().HCCurrentGameName = "brnn";
        session().HCRoomList.add(RoomEntry::fromRecord({{"GameName", "brnn"},
                                                        {"Level", 2},
                                                        {"ServerID", 102},
                                                        {"GameTypeID", 1},
                                                        {"MinEnterScoreLimit", 100000},
                                                        {"MaxEnterScoreLimit", 1000000}}));
        // ServerID 102 and KindID 1 repeat the ServerID and GameTypeID of the room added above, so
        // the stored login points at that room.
        preset_ = {{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                   {"KindID", 1},    {"ServerID", 102},      {"MachineID", "device-1"}};
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto = preset_;
    }
    // The stored request is static and would reach the next test if it stayed set. The caches are
    // cleared after the base has torn down, so nothing the closing table leaves there survives.
    void TearDown() override {
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        forgetEarlierVisits();
    }

    static void forgetEarlierVisits() {
        BRNNModel::forgetEarlierVisits();
        BRNNHands::cardCaches() = {};
    }
    // A wrong scene is recorded as a failure but does not stop the test, so the returned pointer
    // can be null.
    std::shared_ptr<BRNNView> open() {
        auto view = std::dynamic_pointer_cast<BRNNView>(enter(kTable));
        EXPECT_TRUE(view);
        opened_ = view;
        return view;
    }
    // The table view on screen, else the one opened last.
    std::shared_ptr<BRNNView> currentTable() {
        // When another scene such as the hall is on screen, the weak pointer still finds the
        // opened table, or gives null once that view is gone.
        if (auto view = std::dynamic_pointer_cast<BRNNView>(ui().HCCurrentScene())) return view;
        return opened_.lock();
    }
    void loginReply(int code = 0, std::int64_t score = 50000) {
        Json reply = {{"ErrorCode", code}};
        // Player data goes along only with code 0; a refusal carries nothing but its ErrorCode.
        if (code == 0) reply.update({{"UserID", kMe}, {"NickName", "我"}, {"FaceID", 3}, {"Score", score}});
        host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", reply);
    }
    static Json snapshot(std::int64_t myScore = 50000) {
        return {{"HonoredSeatScoreMinLimit", 100000},
                {"IsSystemBanker", true},
                {"GameIntervalTime", 10},
                {"TotalBetTime", 15},
                {"HonoredInfo", {{{"HonoredSiteId", 1}, {"PlayerInfo", someone(-1, 3000000, 4)}}}},
                {"CurrentPlayerCount", 8},
                {"BankerInfo", {{"BaseInfo", someone(0, 88880000, 0)}}},
                {"SelfInfo", someone(kMe, myScore, 3)},
                {"PrizePoolScore", 1500000}};
    }
    void push(int sub, const std::string& type, const Json& body) {
        host.inject(150, sub, "brnn.message." + type, body);
    }
    // For notices that carry no body, such as 101 when betting starts and 105 when the game ends.
    void bare(int sub) { host.inject(150, sub); }

    // The table's state, as the model of the table view holds it.
    BRNNTableState& state() {
        auto view = currentTable();
        auto model = view ? std::dynamic_pointer_cast<BRNNModel>(view->getMod()) : nullptr;
        EXPECT_TRUE(model) << "no table is open";
        // A reference must refer to something even when no table is open. The failure is already
        // recorded, and this shared spare object only keeps the caller running.
        static BRNNTableState none;
        return model ? model->state() : none;
    }
    // The table's seats.
    BRNNSeats& seatPart() {
        static BRNNSeats none;
        auto view = currentTable();
        EXPECT_TRUE(view) << "no table is open";
        return view ? view->seats : none;
    }
    // The table's chips and bets.
    BRNNChips& chipPart() {
        static BRNNChips none;
        auto view = currentTable();
        EXPECT_TRUE(view) << "no table is open";
        return view ? view->chips : none;
    }
    // The table's cards and hands.
    BRNNHands& handPart() {
        static BRNNHands none;
        auto view = currentTable();
        EXPECT_TRUE(view) << "no table is open";
        return view ? view->hands : none;
    }
    std::string tip(const BRNNView& view) { return text(view, "brnn_Text_tishiyu"); }
    // The tian area stands for all four here. A missing node or one of another kind reads as off.
    static bool areasOn(const BRNNView& view) {
        auto area = std::dynamic_pointer_cast<engine::ui::Widget>(view.field("brnn_Image_tian"));
        return area && area->isTouchEnabled();
    }
    static bool chipsOn(const BRNNView& view) {
        auto chip = std::dynamic_pointer_cast<engine::ui::Button>(view.field("brnn_Button_one"));
        return chip && chip->isTouchEnabled() && chip->isBright();
    }
    // Counts the direct children of the card node; a missing node counts as 0, just like an empty
    // table.
    static std::size_t onTable(const BRNNView& view) {
        auto cards = view.field("brnn_card_node");
        return cards ? cards->children().size() : 0;
    }

    Json preset_;
    // Weak, so the fixture does not keep a closed view alive.
    std::weak_ptr<BRNNView> opened_;
};

}  // namespace brnntest
