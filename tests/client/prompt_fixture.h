#pragma once
// A started client on a host scene (the key "Hall", one bound button under every prompt), with the real
// prompt layouts of res/ on the search paths, and helpers that find the prompts that are showing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/prompt/modules/HCPromptCharityAlert.h"
#include "app/modules/prompt/modules/HCPromptConfirmAlert.h"
#include "app/modules/prompt/modules/HCPromptLoadAlert.h"
#include "app/modules/prompt/modules/HCPromptTipAlert.h"
#include "app/modules/prompt/modules/HCPromptTipAward.h"
#include "app/modules/prompt/modules/HCPromptTipToast.h"
#include "app_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace prompttest {

// The scene under the prompts; its button records the taps that reach it.
class HostScene : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<HostScene, ViewBase>(
            "HostScene", {.RESOURCE_FILENAME = "Hall",
                          .RESOURCE_PREFIX = "Host_",
                          .RESOURCE_BINDING = std::vector<ResourceBinding>{"Host_Button"}});
        return cls;
    }
    void touchUp(const engine::NodePtr&) override { ++taps; }
    int taps = 0;
};

class PromptTest : public apptest::AppTest {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        // The pictures the build draws, as the client finds them.
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        AppTest::SetUp();
        // A button in the toast's place, to see whether touches pass through the overlays.
        layoutFor("Hall", apptest::Box{"Scene", {1136, 640}, {}, {{"Host_Button", {200, 80}, {568, 150}}}});
        scene = std::dynamic_pointer_cast<HostScene>(enter("prompttest.HostScene"));
        ASSERT_TRUE(scene);
    }
    void TearDown() override {
        scene.reset();
        AppTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }

    static HCPromptCtrl& prompts() { return services().HCPromptCtrl(); }

    // The children of the scene view of that type, in drawing order (the upper last).
    template <class View>
    std::vector<std::shared_ptr<View>> showing() const {
        std::vector<std::shared_ptr<View>> views;
        for (const engine::NodePtr& child : scene->sortedChildren()) {
            if (auto view = std::dynamic_pointer_cast<View>(child)) views.push_back(view);
        }
        return views;
    }
    template <class View>
    std::shared_ptr<View> top() const {
        auto views = showing<View>();
        return views.empty() ? nullptr : views.back();
    }
    // Until the pop-in or the shrink has finished.
    static void settle() { runFrames(30); }
    static void tap(const engine::NodePtr& node) { tapAt(centreOf(node)); }
    static std::string title(const engine::ui::ButtonPtr& button) { return button->titleText(); }

    // The host's clock: frames and the 50 ms tick together, so keyed delayed calls move too.
    void advance(std::int64_t ms) { host.advance(ms); }

    std::shared_ptr<HostScene> scene;

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace prompttest

HC_REGISTER_VIEW("app.modules.prompttest.HostScene", prompttest::HostScene);
