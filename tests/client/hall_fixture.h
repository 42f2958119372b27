#pragma once
// A started client on the test host with the real layouts of res/, a signed-in player and the hall
// scene, with helpers for the gate's rooms, the replies of the logon server and the hall's nodes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCMsgManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/hall/HCHallView.h"
#include "app/modules/prompt/modules/HCPromptTipAward.h"
#include "app/utils/HCUtilsSound.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"

namespace halltest {

using nlohmann::ordered_json;

inline constexpr const char* kHallView = "hall.HCHallView";
inline constexpr const char* kRoomListView = "roomlist.HCRoomListView";

// Puts a view under a registry path for one test, and puts back what was there.
class ViewSwap {
public:
    ViewSwap(std::string path, MvcRegistry::ViewFactory factory) : path_(std::move(path)) {
        if (auto* old = MvcRegistry::findView(path_)) old_ = *old;
        MvcRegistry::addView(path_, std::move(factory));
    }
    ~ViewSwap() {
        MvcRegistry::removeView(path_);
        if (old_) MvcRegistry::addView(path_, *old_);
    }
    ViewSwap(const ViewSwap&) = delete;
    ViewSwap& operator=(const ViewSwap&) = delete;

private:
    std::string path_;
    std::optional<MvcRegistry::ViewFactory> old_;
};

// Music and effects as they would be played.
class RecordingAudio : public HCAudioPlayer {
public:
    struct Played {
        std::string file;
        bool loop;
        float volume;
    };
    int play(const std::string& file, bool loop, float volume) override {
        played.push_back({file, loop, volume});
        playing.insert(next);
        return next++;
    }
    void stop(int audioId) override { playing.erase(audioId); }
    std::vector<Played> played;
    std::set<int> playing;
    int next = 1;
};

// One room as the gate lists it.
inline ordered_json gateRoom(const std::string& game, int level, std::int64_t baseBet, std::int64_t min,
                             std::int64_t max = 0) {
    const int kind = game == "brnn" ? 1 : game == "texas" ? 2 : game == "by" ? 3 : 4;
    return {{"GameName", game},         {"Level", level},
            {"GameTypeID", kind},       {"ServerID", kind * 100 + level},
            {"BaseBet", baseBet},       {"MinEnterScoreLimit", min},
            {"MaxEnterScoreLimit", max}};
}

// Puts a model under a registry path for one test, and puts back what was there.
class ModelSwap {
public:
    ModelSwap(std::string path, MvcRegistry::ModelFactory factory) : path_(std::move(path)) {
        if (auto* old = MvcRegistry::findModel(path_)) old_ = *old;
        MvcRegistry::addModel(path_, std::move(factory));
    }
    ~ModelSwap() {
        MvcRegistry::removeModel(path_);
        if (old_) MvcRegistry::addModel(path_, *old_);
    }
    ModelSwap(const ModelSwap&) = delete;
    ModelSwap& operator=(const ModelSwap&) = delete;

private:
    std::string path_;
    std::optional<MvcRegistry::ModelFactory> old_;
};

class BeforeTheHall : public ViewBase {};
inline const bool beforeTheHallRegistered = [] {
    MvcRegistry::addView("app.modules.halltest.Before",
                         [] { return MvcRegistry::makeView<BeforeTheHall>(); });
    return true;
}();

class HallTest : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        services().HCMsgManager().regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
        audio = std::make_shared<RecordingAudio>();
        services().installed.HCUtilsSound = std::make_shared<HCUtilsSound>(services().installed.settings, "windows", audio);
        session().HCUserInfo = player();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
    }
    void TearDown() override {
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        std::filesystem::remove_all(extraRes_);
    }

    // The player record that the login left, a guest unless a phone is given.
    static ordered_json player(std::int64_t score = 100000, const std::string& phone = "", int mask = 0) {
        return {{"ErrorCode", 0}, {"UserID", 100001},     {"NickName", "游客100001"}, {"FaceID", 2},
                {"Score", score}, {"MobilePhone", phone}, {"ServerMask", mask},       {"Lottery", 0}};
    }
    // The feature switches of the login, from the player's mask.
    static void switchesFrom(int mask) {
        services().HCUtilsAide().resetSwitch();
        services().HCUtilsAide().modeSwitch(std::int64_t{mask});
    }

    // Entered from another scene, as after a login: the first scene of a run is shown before it is the
    // current scene, and the hall's offer opens on the current scene.
    std::shared_ptr<HCHallView> enterHall() {
        if (!services().HCUIManager().HCCurrentScene()) enter("halltest.Before");
        auto view = std::dynamic_pointer_cast<HCHallView>(enter(kHallView));
        EXPECT_TRUE(view);
        runFrames(2);
        return view;
    }
    // The gate's answer to the hall's room query.
    void gateReply(const ordered_json& options) {
        host.inject(100, 0, "gate.message.ReplyGameServerInfo", {{"Options", options}});
        host.advanceFrames(1);
    }
    void logonReply(int mainCmd, int subCmd, const std::string& type, const ordered_json& body) {
        host.inject(mainCmd, subCmd, type, body);
        host.advanceFrames(1);
    }
    // A file under an extra search path of res (app/database/banner.json, ...).
    void packagedFile(const std::string& path, const std::string& text) {
        const std::filesystem::path file = extraRes_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        auto paths = engine::FileUtils::instance().searchPaths();
        if (std::find(paths.begin(), paths.end(), extraRes_.string()) == paths.end()) {
            paths.insert(paths.begin(), extraRes_.string());
            engine::FileUtils::instance().setSearchPaths(paths);
        }
    }
    std::vector<std::pair<int, int>> sentPairs() const {
        std::vector<std::pair<int, int>> pairs;
        for (const auto& sent : host.sent())
            pairs.emplace_back(sent.mainCmd, sent.subCmd);
        return pairs;
    }
    static void tap(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        tapAt(centreOf(node));
    }
    static engine::Vec2 positionOf(const ViewBase& view, const std::string& name) {
        auto node = view.field(name);
        return node ? node->position() : engine::Vec2{-1, -1};
    }

    // The award notice on the current scene as the player reads it: its band shown, the title and the
    // amount it displays ("" without a notice).
    struct AwardShown {
        bool notice = false;
        bool band = false;
        std::string title, amount;
    };
    static AwardShown awardOnScreen() {
        AwardShown shown;
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return shown;
        for (const auto& child : scene->children()) {
            auto award = std::dynamic_pointer_cast<HCPromptTipAward>(child);
            if (!award) continue;
            shown.notice = true;
            shown.band = award->nodeInfo && award->nodeInfo->isVisible();
            if (award->textInfoTitle) shown.title = award->textInfoTitle->string();
            if (award->textInfoScore) shown.amount = award->textInfoScore->string();
        }
        return shown;
    }

    std::shared_ptr<RecordingAudio> audio;

private:
    std::filesystem::path extraRes_ =
        std::filesystem::temp_directory_path() / ("hall-res-" + std::to_string(::getpid()));
};

}  // namespace halltest
