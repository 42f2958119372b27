#pragma once
// The fishing table on a started client and the test host: a fishing room and its stored game login,
// the entry through the loader, and helpers to answer the login, seat the players and push the table's
// messages.
#include <gtest/gtest.h>

#include "app/HCSession.h"
#include "app/games/vuda/modules/component/VUDALoad.h"
#include "app/games/vuda/types/VUDAClassicView.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "hall_fixture.h"

namespace vudatest {

using Json = nlohmann::ordered_json;
inline constexpr const char* kTable = "vuda.types.VUDAClassicView";
inline constexpr std::int64_t kMe = 100001;

class VUDATable : public halltest::HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 100000}, {"Lottery", 777}};
        session().HCCurrentGameName = "by";
        session().HCRoomList.add(RoomEntry::fromRecord({{"GameName", "by"},
                                                        {"Level", 2},
                                                        {"ServerID", 302},
                                                        {"GameTypeID", 3},
                                                        {"MinEnterScoreLimit", 100000},
                                                        {"MaxEnterScoreLimit", 1000000}}));
        preset_ = {{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                   {"KindID", 3},    {"ServerID", 302},      {"MachineID", "device-1"}};
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto = preset_;
    }

    // Through the loader, as the room list enters: the spinner, the scene a second later.
    std::shared_ptr<VUDAClassicView> open() {
        enter("halltest.Before");
        VUDALoad::startVUDA();
        host.advance(1100);
        return current();
    }
    static std::shared_ptr<VUDAClassicView> current() {
        return std::dynamic_pointer_cast<VUDAClassicView>(services().HCUIManager().HCCurrentScene());
    }
    void push(int mainCmd, int subCmd, const std::string& type, const Json& body) {
        host.inject(mainCmd, subCmd, type, body);
        host.advanceFrames(1);
    }
    void by(int sub, const std::string& type, const Json& body) {
        push(150, sub, "by.message." + type, body);
    }
    void loginReply(int code = 0) {
        Json reply = {{"ErrorCode", code}};
        if (code == 0) reply.update({{"UserID", kMe}, {"NickName", "我"}, {"Score", 100000}});
        push(151, 0, "common.message.ReplyPlayerDetailInfo", reply);
    }
    static Json seat(std::int64_t id, int chair, const std::string& name) {
        return {{"UserID", id}, {"ChairID", chair}, {"NickName", name}, {"Score", 100000}};
    }
    // The login, the seats (the user at myChair, a bot at botChair) and every seat's game.
    void seated(int myChair = 0, int botChair = 1) {
        loginReply();
        push(151, 2, "game.message.ServerMessageAllPlayersInfo",
             {{"PlayerInfos", {seat(kMe, myChair, "我"), seat(5, botChair, "机器人")}}});
        by(205, "ByNotifyPlayer",
           {{"Players",
             {{{"ChairID", myChair}, {"CurCannon", 100}, {"FishScore", 100000}},
              {{"ChairID", botChair}, {"CurCannon", 200}, {"FishScore", 50000}}}}});
    }
    static Json fish(std::int64_t id, int kind) {
        return {{"FishID", id}, {"FishPath", 1}, {"FishSpeed", 80}, {"FishType", kind}};
    }
    void fishes(const Json& list, int type = 0) {
        by(202, "ByNotifyAppearFish", {{"Type", type}, {"Fishs", list}});
    }
    std::vector<std::pair<int, int>> pairsSentAfter(std::size_t from) const {
        std::vector<std::pair<int, int>> pairs;
        for (std::size_t i = from; i < host.sent().size(); ++i)
            pairs.emplace_back(host.sent()[i].mainCmd, host.sent()[i].subCmd);
        return pairs;
    }

    Json preset_;
};

}  // namespace vudatest
