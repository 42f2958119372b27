#pragma once
// A started client on the test host with the real layouts of res/, entering the login scene as the
// splash would, with helpers for the host's load progress, the logon replies and the login scene's nodes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/conf/HCConfig.h"
#include "app/conf/Language.h"
#include "app/modules/login/HCAccountLoginView.h"
#include "app/modules/login/HCLoginModel.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace logintest {

using nlohmann::ordered_json;

inline constexpr const char* kLogin = "login.HCLoginView";
inline constexpr const char* kHall = "hall.HCHallView";

// Names a parameterised case by its `name` field.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
        return param.param.name;
    }
};

class LoginTest : public apptest::AppTest {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        host.setPackageRoots({std::filesystem::path(HC_BINARY_DIR) / "package"});
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }

    std::shared_ptr<HCLoginView> enterLogin() {
        auto view = std::dynamic_pointer_cast<HCLoginView>(enter(kLogin));
        EXPECT_TRUE(view);
        return view;
    }
    // The first visit up to the end of the load, with the host's connects answered at the next frame.
    std::shared_ptr<HCLoginView> loadedLogin() {
        host.setAnswerConnects(true);
        auto view = enterLogin();
        host.injectLoadProcess(101);
        return view;
    }
    // The login reply on the pair of the request that was sent.
    void reply(int sub, const ordered_json& record) {
        host.inject(0, sub, "common.message.ReplyPlayerDetailInfo", record);
        host.advanceFrames(1);
    }
    static ordered_json player(int errorCode = 0) {
        if (errorCode != 0) return {{"ErrorCode", errorCode}};
        return {{"ErrorCode", 0},  {"UserID", 100001},  {"NickName", "游客100001"}, {"FaceID", 2},
                {"Score", 123456}, {"MobilePhone", ""}, {"ServerMask", 1 << 2}};
    }

    ordered_json decodeSent(int sub, const std::string& type) {
        const auto sent = host.sentTo(0, sub);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? ordered_json() : host.decodeSent(sent.front(), type);
    }
    std::size_t connects() const { return host.calls().count("HCHostBridge", "connectProxyServer"); }
    static std::string scene() { return services().HCUIManager().HCCurrentSceneName; }
    static bool spinnerUp() {
        return services().HCUIManager().HCCurrentScene() &&
               services().HCUIManager().HCCurrentScene()->getChildByName(HCUtilsEffect::kWaitSpinnerName);
    }
    static std::vector<HCPromptCtrl::Shown> alerts() { return services().HCPromptCtrl().shown(); }

    template <class T>
    static std::shared_ptr<T> node(const ViewBase& view, const std::string& name) {
        auto found = std::dynamic_pointer_cast<T>(view.field(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static std::string text(const ViewBase& view, const std::string& name) {
        auto label = node<engine::ui::Text>(view, name);
        return label ? label->string() : "?";
    }
    static bool visible(const ViewBase& view, const std::string& name) {
        auto found = view.field(name);
        return found && found->isVisible();
    }

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace logintest
