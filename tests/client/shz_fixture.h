#pragma once
// The slot's screens on a started client and the test host: the slot's run-wide state cleared around each
// test, a sound player that records what plays, boards as the server sends them, and the user signed in
// with the slot room's game login preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/HCSession.h"
#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/thanGame/SHZThanGameLayerModel.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/store/KeyValueStore.h"
#include "login_fixture.h"

namespace shztest {

using nlohmann::ordered_json;

inline constexpr std::int64_t kMe = 100001;

// Records every sound played and stopped.
class Sounds : public HCAudioPlayer {
public:
    int play(const std::string& file, bool, float) override {
        files.push_back(file);
        return static_cast<int>(files.size());
    }
    void stop(int id) override { stopped.push_back(id); }
    // How many plays were of a file whose name holds the stem.
    std::size_t count(const std::string& stem) const {
        return static_cast<std::size_t>(std::count_if(files.begin(), files.end(), [&stem](const std::string& file) {
            return file.find(stem) != std::string::npos;
        }));
    }
    std::vector<std::string> files;
    std::vector<int> stopped;
};

// Symbols as the server lists them.
inline ordered_json iconsOf(const std::vector<int>& symbols) {
    ordered_json icons = ordered_json::array();
    for (int symbol : symbols)
        icons.push_back(symbol);
    return icons;
}

// The slot's state that lives for the whole run, as a new run starts it.
inline void resetRun() {
    SHZGameNumber::instance() = SHZGameNumber();
    SHZMainGameLayerModel::_receiveBackmarkAry().clear();
    SHZMainGameLayerModel::_windowWinAry().clear();
    SHZThanGameLayerModel::_bet_notes().clear();
}

// The user with 100000 coins signed in, the slot room's game login preset, sounds recorded, and not the
// first visit (no hint) unless a test says so. A derived fixture drops its screen before this TearDown.
class SlotScreenTest : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        resetRun();
        sounds = std::make_shared<Sounds>();
        services().installed.HCUtilsSound =
            std::make_shared<HCUtilsSound>(services().installed.settings, "windows", sounds);
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 100000}};
        session().HCCurrentGameName = "shz";
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
            ordered_json{{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                         {"KindID", 4},    {"ServerID", 401},      {"MachineID", "device-1"}};
        host.advance(6000);
        services().settings().setString(SHZGameNumber::_shzGameStart, "1");
    }
    void TearDown() override {
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        resetRun();
    }

    std::shared_ptr<Sounds> sounds;
};

}  // namespace shztest
