// Scenes and popups: the popup stack with its z orders and shared mask, closing, taps on the mask and the
// scene switch.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app_fixture.h"
#include "support/CaseNames.h"

namespace {

using apptest::AppTest;
using apptest::Box;

std::vector<std::string> journal;

class HostView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<HostView, ViewBase>(
            "HostView", {.RESOURCE_FILENAME = "Hall",
                         .RESOURCE_PREFIX = "Hall_",
                         .RESOURCE_BINDING = std::vector<ResourceBinding>{"Hall_Button"}});
        return cls;
    }
    void onCreate() override {
        ViewBase::onCreate();
        journal.push_back("create " + getName());
    }
    void touchUp(const engine::NodePtr& sender) override { journal.push_back("touch " + sender->name()); }
};

// A popup whose layout key is given by the template argument's descriptor.
template <const char* Key>
class PopupView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<PopupView, ViewBase>(Key, {.RESOURCE_FILENAME = Key});
        return cls;
    }
    void onClose() override {
        journal.push_back("close " + getName());
        ViewBase::onClose();
    }
};

constexpr char kSetting[] = "Setting";
constexpr char kNotice[] = "Notice";
constexpr char kPrompt[] = "Prompt_TipAlert";

HC_REGISTER_VIEW("app.modules.uitest.HostView", HostView);
HC_REGISTER_VIEW("app.modules.uitest.NextView", HostView);
HC_REGISTER_VIEW("app.modules.uitest.Small", PopupView<kSetting>);
HC_REGISTER_VIEW("app.modules.uitest.Other", PopupView<kSetting>);
HC_REGISTER_VIEW("app.modules.uitest.Notice", PopupView<kNotice>);
HC_REGISTER_VIEW("app.modules.uitest.Prompt", PopupView<kPrompt>);

class UIManager : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        journal.clear();
        layoutFor("Hall", Box{"Scene", {1136, 640}, {}, {{"Hall_Button", {100, 100}, {50, 50}}}});
        layoutFor("Setting", Box{"Layer", {400, 300}, {}, {}});
        layoutFor("Notice", Box{"Layer", {918, 550}, {}, {}});
        layoutFor("Prompt_TipAlert", Box{"Layer", {1136, 640}, {}, {}});
        host_ = enter("uitest.HostView");
        journal.clear();
    }
    engine::NodePtr open(const std::string& name) { return host_->showWithNode(name); }
    static bool removed(const engine::NodePtr& popup) { return !popup->parent(); }

    std::shared_ptr<ViewBase> host_;
};

TEST_F(UIManager, PopupsStackAtEvenZOrdersWithTheMaskJustUnderTheTopOne) {
    auto first = open("uitest.Small");
    auto second = open("uitest.Other");
    ASSERT_TRUE(host_->mask);
    EXPECT_EQ(first->localZOrder(), 102);
    EXPECT_EQ(second->localZOrder(), 104);
    EXPECT_EQ(host_->mask->localZOrder(), 103);
    EXPECT_EQ(host_->mask->scale(), 1);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), second);
    EXPECT_EQ(services().HCUIManager().HCCurrentScene(), host_);
    ASSERT_EQ(host_->nodeArray.size(), 2u);
    EXPECT_EQ(host_->nodeArray[1].key, "node_mask_uitest.Other");

    host_->removeWithNode("uitest.Other");
    EXPECT_EQ(host_->mask->localZOrder(), 101);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), first);

    host_->removeWithNode("uitest.Small");
    EXPECT_EQ(host_->mask->scale(), 0);
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
}

TEST_F(UIManager, APopupPopsInAndRestsAtNinetyFivePercentInTheCentre) {
    auto popup = open("uitest.Small");
    EXPECT_EQ(popup->scale(), 0);
    runFrames(30);
    EXPECT_FLOAT_EQ(popup->scale(), 0.95f);
    EXPECT_EQ(popup->position(), (engine::Vec2{568, 320}));
}

TEST_F(UIManager, ClosingTheLowerPopupRemovesTheUpperAtOnceAndShrinksTheLower) {
    auto lower = open("uitest.Small");
    auto upper = open("uitest.Other");

    host_->removeWithNode("uitest.Small");
    EXPECT_TRUE(removed(upper));
    EXPECT_FALSE(removed(lower));
    EXPECT_EQ(journal, (std::vector<std::string>{"close uitest.Other"}));
    EXPECT_EQ(host_->mask->scale(), 0);
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());

    runFrames(15);
    EXPECT_TRUE(removed(lower));
    EXPECT_EQ(journal, (std::vector<std::string>{"close uitest.Other", "close uitest.Small"}));
}

TEST_F(UIManager, ACloseByANameTwoPopupsShareClosesTheUpperOne) {
    auto lower = open("uitest.Small");
    auto upper = open("uitest.Small");

    host_->removeWithNode("uitest.Small");
    runFrames(15);
    EXPECT_TRUE(removed(upper));
    EXPECT_FALSE(removed(lower));
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), lower);
}

TEST_F(UIManager, ASecondCloseDuringTheShrinkChangesNothing) {
    auto lower = open("uitest.Small");
    open("uitest.Other");

    host_->removeWithNode("uitest.Other");
    host_->removeWithNode("uitest.Other");
    runFrames(15);
    EXPECT_FALSE(removed(lower));
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), lower);
    EXPECT_EQ(host_->mask->localZOrder(), 101);
}

struct MaskTap {
    const char* popup;
    engine::Vec2 point;
    bool closes;
};

void PrintTo(const MaskTap& c, std::ostream* os) {
    *os << c.popup << " tapped at " << c.point.x << "," << c.point.y;
}

class MaskTaps : public UIManager, public ::testing::WithParamInterface<MaskTap> {};

TEST_P(MaskTaps, ATapOutsideTheTopPopupsFrameClosesIt) {
    auto popup = open(GetParam().popup);
    runFrames(30);
    tapAt(GetParam().point);
    runFrames(15);
    EXPECT_EQ(removed(popup), GetParam().closes);
    // The mask swallows: nothing under it is touched.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "touch Hall_Button"), 0);
}

// The notice's 918 x 550 frame spans x 109..1027 and y 45..595 around (568, 320), unscaled.
INSTANTIATE_TEST_SUITE_P(Frames, MaskTaps,
                         ::testing::Values(MaskTap{"uitest.Notice", {100, 100}, true},
                                           MaskTap{"uitest.Notice", {120, 60}, false},
                                           MaskTap{"uitest.Notice", {568, 320}, false},
                                           MaskTap{"uitest.Prompt", {100, 100}, false}),
                         casenames::ByPrint());

TEST_F(UIManager, WithNoPopupOpenATapReachesTheScene) {
    open("uitest.Small");
    host_->removeWithNode("uitest.Small");
    runFrames(15);
    journal.clear();
    tapAt({100, 100});
    EXPECT_EQ(journal, (std::vector<std::string>{"touch Hall_Button"}));
}

TEST_F(UIManager, ShowingTheCurrentSceneChangesNothing) {
    auto popup = open("uitest.Small");
    ui().showScene("uitest.HostView");
    runFrames(2);
    EXPECT_EQ(services().HCUIManager().HCCurrentScene(), host_);
    EXPECT_FALSE(removed(popup));
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), popup);
}

TEST_F(UIManager, ASceneSwitchRemovesEveryPopupAtOnceBeforeTheNewViewIsBuilt) {
    open("uitest.Small");
    open("uitest.Other");
    engine::Director::get().setInputEnabled(false);

    ui().showScene("uitest.NextView");
    EXPECT_EQ(journal, (std::vector<std::string>{"close uitest.Other", "close uitest.Small",
                                                 "create uitest.NextView"}));
    EXPECT_TRUE(host_->nodeArray.empty());
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
    EXPECT_EQ(services().HCUIManager().HCCurrentScene()->getName(), "uitest.NextView");
    EXPECT_TRUE(engine::Director::get().isInputEnabled());
}

TEST_F(UIManager, ANamelessNodeIsNamedByTheTimeAndClosesByThatName) {
    auto node = engine::Node::create();
    node->setContentSize({844, 392});
    auto popup = host_->showWithNode(node);
    ASSERT_TRUE(popup->name().starts_with("oneNode"));
    EXPECT_EQ(host_->nodeArray.back().key, "node_mask_" + popup->name());

    host_->removeWithNode(popup->name());
    runFrames(15);
    EXPECT_TRUE(removed(popup));
}

TEST_F(UIManager, APopupThatCannotBeBuiltPushesNothing) {
    auto popup = open("uitest.Small");
    EXPECT_THROW(open("uitest.Missing"), std::runtime_error);
    EXPECT_EQ(host_->nodeArray.size(), 1u);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), popup);
}

}  // namespace
