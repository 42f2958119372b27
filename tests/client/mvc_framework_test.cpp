// The view/model framework: building a view with its model, the class fields, the layout fields and
// bindings, image folders, the back key and the scene entry.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/HCApp.h"
#include "app/HCServices.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsView.h"
#include "app_fixture.h"
#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace {

using apptest::AppTest;
using apptest::Box;

// Shared by the probe models and views, so calls made on different objects end up in one order.
// Tests compare the whole list, which is why SetUp empties it.
std::vector<std::string> journal;
// A bare pair names no message type, so the tests can inject it without a body.
const MessageEntry kProbePair = MessageEntry::bare(4000, 1);

class ProbeModel : public ModelBase {
public:
    // The static is built on the first call and then shared, so there is one record per class.
    // Naming ModelBase in declare() links the record to its base.
    static const ModelClass& modelClass() {
        static const ModelClass cls =
            ModelClass::declare<ProbeModel, ModelBase>("ProbeModel", &ProbeModel::NET_CALLBACK);
        return cls;
    }
    // Ties the pair to a member function; the test expects this to be in force by the time the
    // view's onCreate runs.
    std::vector<NetCallbackEntry> NET_CALLBACK() {
        return {on<ProbeModel>(kProbePair, &ProbeModel::onProbe)};
    }
    void onCreate() override {
        ModelBase::onCreate();
        journal.push_back("model onCreate");
    }
    void onProbe(const NetMessage&) { ++received; }
    // Counts deliveries instead of setting a flag, so a callback registered twice would show up as
    // 2.
    int received = 0;
};

class ProbeView : public ViewBase {
public:
    // Setting is the layout key that the fixture fills with probeLayout(), and the prefix selects
    // which nodes become fields. The two bindings use the two forms: a name alone ends in
    // touchUp(), a name with a method ends in that method.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<ProbeView, ViewBase>(
            "ProbeView", {.RESOURCE_FILENAME = "Setting",
                          .RESOURCE_PREFIX = "Probe_",
                          .RESOURCE_BINDING =
                              std::vector<ResourceBinding>{"Probe_Plain", {"Probe_Pair", &ProbeView::onPair}},
                          .RESOURCE_SPRITE_FRAME =
                              [] {
                                  // Image folders come from a function that returns two lists;
                                  // these tests fill just the first.
                                  return SpriteFrameLists{{"Folder/Own"}, {}};
                              },
                          .BACK_VIEW = "mvctest.TargetView"});
        return cls;
    }
    // Writes down the callback and folder counts as they stand at this moment, so the journal
    // proves what was set up before onCreate and not merely by the end of construction.
    void onCreate() override {
        ViewBase::onCreate();
        journal.push_back("view onCreate, callbacks " +
                          std::to_string(services().HCSocketManager().callbackCount(4000, 1)) + ", folders " +
                          std::to_string(services().HCUtilsView().HCSpriteFrames.size()));
    }
    // Keeps the sender's name, so a tap on Probe_Plain can be told from one on Probe_Pair, which
    // records "onPair".
    void touchUp(const engine::NodePtr& sender) override { ups.push_back(sender->name()); }
    void onPair() { ups.push_back("onPair"); }
    std::vector<std::string> ups;
};

// Declares nothing itself: no layout, fields or bindings, though its base has them.
class ProbeChildView : public ProbeView {};

// Declares its own layout and images; its folders come before its base's.
class ProbeFramesView : public ProbeView {
public:
    // File name and prefix are repeated because a subclass does not take over its base's layout,
    // as ProbeChildView shows. The image folders differ: the base's are added after these.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<ProbeFramesView, ProbeView>(
            "ProbeFramesView",
            {.RESOURCE_FILENAME = "Setting", .RESOURCE_PREFIX = "Probe_", .RESOURCE_SPRITE_FRAME = [] {
                 return SpriteFrameLists{{"Folder/Child"}, {}};
             }});
        return cls;
    }
};

class TargetView : public ViewBase {
public:
    // Declares no layout at all; it only has to exist under its name to be the destination of the
    // back key.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<TargetView, ViewBase>("TargetView", {});
        return cls;
    }
};

// A popup without a model (its name holds no "View").
class SettingStub : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<SettingStub, ViewBase>(
            "SettingStub", {.RESOURCE_FILENAME = "Setting", .RESOURCE_PREFIX = "Probe_"});
        return cls;
    }
};

class BackHandlerView : public ViewBase {
public:
    // Declares both a handler and a back view, so the tests can tell which one wins: the handler
    // runs and the scene stays.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<BackHandlerView, ViewBase>(
            "BackHandlerView",
            {.BACK_VIEW = "mvctest.TargetView", .keyHandler = viewMethod(&BackHandlerView::onBack)});
        return cls;
    }
    void onBack() { journal.push_back("keyHandler"); }
};

class PlainSceneView : public ViewBase {
public:
    // Has neither handler nor back view, so the back key leaves it in place. It also serves as the
    // scene under the popups.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<PlainSceneView, ViewBase>("PlainSceneView", {});
        return cls;
    }
};

// A view found under the games root, with a model of that name only under the modules root.
class GamesRootView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<GamesRootView, ViewBase>("GamesRootView", {});
        return cls;
    }
};

class FadeView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<FadeView, ViewBase>("FadeView", {});
        return cls;
    }
    // Records when the view is shown, which in a faded entry is later than when it is created.
    void onShow() override { journal.push_back("onShow " + getName()); }
};

// A path is a search root plus the name given to createView(). The model's name is the view's with
// "View" turned into "Model", so mvctest.ProbeView leads to mvctest.ProbeModel under the same
// root.
HC_REGISTER_MODEL("app.modules.mvctest.ProbeModel", ProbeModel);
HC_REGISTER_VIEW("app.modules.mvctest.FadeView", FadeView);
HC_REGISTER_VIEW("app.modules.mvctest.ProbeView", ProbeView);
// Has no viewClass() of its own, so ProbeChildView::viewClass() names the inherited function and
// returns ProbeView's record; the view must still end up without ProbeView's layout.
HC_REGISTER_VIEW("app.modules.mvctest.ProbeChildView", ProbeChildView);
HC_REGISTER_VIEW("app.modules.mvctest.ProbeFramesView", ProbeFramesView);
HC_REGISTER_VIEW("app.modules.mvctest.TargetView", TargetView);
HC_REGISTER_VIEW("app.modules.mvctest.Setting", SettingStub);
HC_REGISTER_VIEW("app.modules.mvctest.BackHandlerView", BackHandlerView);
HC_REGISTER_VIEW("app.modules.mvctest.PlainSceneView", PlainSceneView);
HC_REGISTER_VIEW("app.games.mvctest.GamesRootView", GamesRootView);
// Registered under the modules root while its view is under the games root, so a search across
// both roots would wrongly find it.
HC_REGISTER_MODEL("app.modules.mvctest.GamesRootModel", ProbeModel);

// A view whose model cannot be made: its factory fails.
class BrokenModelView : public ProbeView {
public:
    // Inherits touchUp() and the ups list but binds only Probe_Plain, which is enough to show that
    // the view still works after its model has failed.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<BrokenModelView, ProbeView>(
            "BrokenModelView", {.RESOURCE_FILENAME = "Setting",
                                .RESOURCE_PREFIX = "Probe_",
                                .RESOURCE_BINDING = std::vector<ResourceBinding>{"Probe_Plain"}});
        return cls;
    }
};
HC_REGISTER_VIEW("app.modules.mvctest.BrokenModelView", BrokenModelView);
// Registered by hand because the failure has to come from the factory. The return type is written
// out since a lambda that only throws would otherwise be deduced to return void. The last part of
// the name is "BrokenModelView" with "View" replaced, hence the double "Model".
const ::mvc_detail::ModelRegistration brokenModel("app.modules.mvctest.BrokenModelModel",
                                                  []() -> std::shared_ptr<ModelBase> {
                                                      throw std::runtime_error("model table is corrupt");
                                                  });

// The popup layout: a full-screen root with the bound nodes, a duplicated name inside an unprefixed
// group, and a close button.
Box probeLayout() {
    // Each Box gives name, size, position and children. Probe_Plain and Probe_Pair are 100 wide
    // and 200 apart, so a tap on one cannot hit the other. The two Probe_Twice nodes differ in
    // size, 10 and 20, to show which one became the field.
    return Box{"Layer",
               {1136, 640},
               {},
               {{"Probe_Plain", {100, 100}, {100, 100}},
                {"Probe_Pair", {100, 100}, {300, 100}},
                {"Probe_Twice", {10, 10}, {0, 0}},
                {"Group", {}, {}, {{"Probe_Twice", {20, 20}, {0, 0}}}},
                {"btnClose", {60, 60}, {1000, 500}}}};
}

class MvcFramework : public AppTest {
protected:
    // The layout must be in place before a test creates a view that uses it; a test that needs a
    // different one calls layoutFor() again.
    void SetUp() override {
        AppTest::SetUp();
        journal.clear();
        layoutFor("Setting", probeLayout());
    }
};

TEST_F(MvcFramework, CreateViewBuildsTheModelFirstAndRegistersItsCallbacksBeforeOnCreate) {
    auto view = services().HCApp().createView("mvctest.ProbeView");

    auto model = std::dynamic_pointer_cast<ProbeModel>(view->getMod());
    ASSERT_TRUE(model);
    // A model is named by its full path including the root, while a view keeps the short name it
    // was created with.
    EXPECT_EQ(model->getName(), "app.modules.mvctest.ProbeModel");
    EXPECT_EQ(model->getView(), view);
    // The layout and its image folders exist before onCreate; the model listens before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"model onCreate", "view onCreate, callbacks 1, folders 1"}));

    // The count has to be exactly 1: 0 would mean the model is not listening, 2 that it was
    // registered twice.
    host.inject(4000, 1);
    EXPECT_EQ(model->received, 1);
}

TEST_F(MvcFramework, AViewNameWithoutViewHasNoModel) {
    auto view = services().HCApp().createView("mvctest.Setting");
    EXPECT_EQ(view->getName(), "mvctest.Setting");
    EXPECT_FALSE(view->getMod());
    // The layout does not depend on the model, so a popup without one still gets its nodes.
    EXPECT_TRUE(view->getResourceNode());
}

TEST_F(MvcFramework, TheModelComesOnlyFromTheRootThatHoldsTheView) {
    auto view = services().HCApp().createView("mvctest.GamesRootView");
    // The view is found under app.games, where no GamesRootModel is registered; the one under
    // app.modules must not be used instead.
    EXPECT_FALSE(view->getMod());
}

TEST_F(MvcFramework, AModelThatFailsToBuildLeavesAWorkingViewWithoutAModel) {
    auto scene = enter("mvctest.PlainSceneView");
    engine::LogCapture log;
    // Construction goes on when the model's factory throws: the error is logged, the model stays
    // null and the popup is shown as usual.
    auto view = std::dynamic_pointer_cast<BrokenModelView>(scene->showWithNode("mvctest.BrokenModelView"));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->getMod());
    EXPECT_TRUE(log.contains("load mod error: model table is corrupt"));
    runFrames(20);  // the pop-in has ended
    tapAt(centreOf(view->getNodeByName("Probe_Plain")));
    EXPECT_EQ(view->ups, (std::vector<std::string>{"Probe_Plain"})) << "its bindings work";
}

TEST_F(MvcFramework, AnUnknownViewFailsWithTheNotFoundText) {
    engine::LogCapture log;
    // Written as try and catch because the exact text matters, including both search roots in the
    // order they are tried.
    try {
        services().HCApp().createView("nowhere.HCNoView");
        FAIL() << "createView should fail";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "AppBase:createView() - not found view \"nowhere.HCNoView\" in search paths "
                     "\"app.modules,app.games\"");
    }
    // An unknown name must stay distinct from a registered class that fails while being built, so
    // neither load error may be logged.
    EXPECT_FALSE(log.contains("load mod error"));
    EXPECT_FALSE(log.contains("load view error"));
}

TEST_F(MvcFramework, PrefixedNodesBecomeFieldsAndTheLastOfADuplicatedNameWins) {
    auto view = services().HCApp().createView("mvctest.ProbeView");
    ASSERT_TRUE(view->getNodeByName("Probe_Plain"));
    // The later one in pre-order is the one inside the unprefixed group.
    ASSERT_TRUE(view->getNodeByName("Probe_Twice"));
    // The outer node is 10 wide and the one inside Group is 20. Group comes after the outer node,
    // so its child overwrites the field and the width reads 20.
    EXPECT_EQ(view->getNodeByName("Probe_Twice")->contentSize().width, 20);
    // Only names with the own class's prefix are answered.
    view->setField("btnClose", view->getResourceNode()->getChildByName("btnClose"));
    // field() returns whatever was stored under the name, while getNodeByName() filters by prefix
    // first. The field is set by hand so that the null on the next line can only come from that
    // filter.
    EXPECT_TRUE(view->field("btnClose"));
    EXPECT_FALSE(view->getNodeByName("btnClose"));
    EXPECT_FALSE(view->getNodeByName("Group"));
}

TEST_F(MvcFramework, ASubclassThatDeclaresNoLayoutKeyGetsNoLayoutFieldsOrBindingsButInheritsItsBackView) {
    auto view = services().HCApp().createView("mvctest.ProbeChildView");
    // Layout, bindings and image folders are taken from the class's own declaration, but the back
    // view is looked up through the bases, so a subclass must repeat the former and may omit the
    // latter.
    EXPECT_FALSE(view->getResourceNode());
    EXPECT_FALSE(view->field("Probe_Plain"));
    EXPECT_TRUE(services().HCUtilsView().HCSpriteFrames.empty());
    EXPECT_EQ(view->backView(), "mvctest.TargetView");
}

TEST_F(MvcFramework, BindingsSendABareNameToTouchUpAndAPairToItsMethod) {
    auto scene = enter("mvctest.PlainSceneView");
    auto popup = std::dynamic_pointer_cast<ProbeView>(scene->showWithNode("mvctest.ProbeView"));
    ASSERT_TRUE(popup);
    runFrames(20);  // the pop-in has ended

    // The taps go left to right, and ups must hold their results in the same order, one entry for
    // each tap.
    tapAt(centreOf(popup->field("Probe_Plain")));
    tapAt(centreOf(popup->field("Probe_Pair")));
    EXPECT_EQ(popup->ups, (std::vector<std::string>{"Probe_Plain", "onPair"}));
}

TEST_F(MvcFramework, ABindingOfAMissingNodeFailsTheConstruction) {
    // This layout lacks Probe_Pair, which ProbeView binds. Construction must fail at once instead
    // of leaving a button that does nothing.
    layoutFor("Setting", Box{"Layer", {1136, 640}, {}, {{"Probe_Plain", {100, 100}, {}}}});
    EXPECT_THROW(services().HCApp().createView("mvctest.ProbeView"), std::runtime_error);
}

TEST_F(MvcFramework, ImageFoldersOfTheOwnClassComeFirstAndLeaveWhenTheViewCloses) {
    auto scene = enter("mvctest.PlainSceneView");
    scene->showWithNode("mvctest.ProbeView");
    scene->showWithNode("mvctest.ProbeFramesView");
    // The first Folder/Own belongs to ProbeView; ProbeFramesView then adds its Folder/Child and
    // its base's Folder/Own. Duplicates are kept on purpose, since each open view accounts for its
    // own folders.
    EXPECT_EQ(services().HCUtilsView().HCSpriteFrames,
              (std::vector<std::string>{"Folder/Own", "Folder/Child", "Folder/Own"}));

    ui().removeWithNode("mvctest.ProbeFramesView");
    runFrames(20);  // the shrink ends and the popup leaves
    // Closing the upper popup takes away one Folder/Own and not both, or the ProbeView still open
    // would lose its images.
    EXPECT_EQ(services().HCUtilsView().HCSpriteFrames, (std::vector<std::string>{"Folder/Own"}));
}

TEST_F(MvcFramework, TheCloseButtonClosesThePopupAndItsModelStopsListening) {
    auto scene = enter("mvctest.PlainSceneView");
    auto popup = scene->showWithNode("mvctest.ProbeView");
    // The test's own shared pointer keeps the model alive after the popup is gone, so the count
    // can still be read, and a zero means the model stopped listening rather than that it was
    // destroyed.
    auto model = std::dynamic_pointer_cast<ProbeModel>(std::dynamic_pointer_cast<ViewBase>(popup)->getMod());
    runFrames(20);

    auto closeButton =
        std::dynamic_pointer_cast<ViewBase>(popup)->getResourceNode()->getChildByName("btnClose");
    tapAt(centreOf(closeButton));
    // The manager gives up the popup at the tap, before the closing animation has run; the node
    // leaves its parent only later, hence the frames before the next check.
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
    runFrames(20);
    EXPECT_FALSE(popup->parent());

    host.inject(4000, 1);
    EXPECT_EQ(model->received, 0);
    EXPECT_EQ(services().HCSocketManager().callbackCount(4000, 1), 0u);
}

// One key press on a given scene with its expected outcome. popupOpen stands for two popups, not
// one.
struct BackCase {
    const char* scene;
    engine::KeyCode key;
    bool popupOpen;
    const char* sceneAfter;  // the scene shown after the key
    bool handlerCalled;
};

// GoogleTest finds this by argument lookup, and casenames::ByPrint() makes the case names from it.
// Scene, key and popup together must differ between cases, because test names have to be unique.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.scene << (c.key == engine::KeyCode::Back ? " back" : " other key")
        << (c.popupOpen ? " over a popup" : "");
}

// MvcFramework already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BackKey : public MvcFramework, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, ClosesTheTopPopupElseCallsTheHandlerElseShowsTheBackView) {
    const BackCase& c = GetParam();
    auto scene = enter(c.scene);
    // Two popups of the same view are opened so that closing one leaves a countable rest:
    // nodeArray goes from 2 to 1.
    if (c.popupOpen) {
        scene->showWithNode("mvctest.Setting");
        scene->showWithNode("mvctest.Setting");
    }
    // A full press and release, so a handler reacting to both halves would be called twice and
    // break the count below.
    engine::Director::get().dispatchKey(c.key, true);
    engine::Director::get().dispatchKey(c.key, false);
    runFrames(1);

    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, c.sceneAfter);
    // Compares with exactly 1, so a case that expects the handler fails both when it is not called
    // and when it is called twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keyHandler") == 1, c.handlerCalled);
    if (c.popupOpen) {
        // Only the top one closes.
        EXPECT_EQ(scene->nodeArray.size(), 1u);
        EXPECT_TRUE(services().HCUIManager().HCCurrentNode());
    }
}

// The first two cases differ only in the popups: with them open the handler must not run, without
// them it must. The ProbeChildView cases differ only in the key, showing that Menu does not
// trigger the inherited back view.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackKey,
    ::testing::Values(
        BackCase{"mvctest.BackHandlerView", engine::KeyCode::Back, true, "mvctest.BackHandlerView", false},
        BackCase{"mvctest.BackHandlerView", engine::KeyCode::Back, false, "mvctest.BackHandlerView", true},
        BackCase{"mvctest.ProbeChildView", engine::KeyCode::Back, false, "mvctest.TargetView", false},
        BackCase{"mvctest.ProbeChildView", engine::KeyCode::Menu, false, "mvctest.ProbeChildView", false},
        BackCase{"mvctest.PlainSceneView", engine::KeyCode::Back, false, "mvctest.PlainSceneView", false}),
    casenames::ByPrint());

TEST_F(MvcFramework, AFailedSceneEntryKeepsThePreviousSceneAndName) {
    auto scene = enter("mvctest.PlainSceneView");
    // The new view must be built before the manager changes its scene or name; otherwise this
    // throw would leave the name pointing to a scene that was never shown.
    EXPECT_THROW(ui().showScene("nowhere.HCNoView"), std::runtime_error);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "mvctest.PlainSceneView");
    EXPECT_EQ(services().HCUIManager().HCCurrentScene(), scene);
}

TEST_F(MvcFramework, ASceneEnteredWithAFadeShowsAfterTheFade) {
    enter("mvctest.PlainSceneView");

    ui().showScene("mvctest.FadeView", SceneTransition::Fade, 2.0);
    // The two checks lie on either side of the end of the 2-second fade. With steps of 1/60 second
    // it ends at frame 120, so frame 60 is halfway and frame 130 is past it.
    runFrames(60);
    EXPECT_TRUE(journal.empty());
    runFrames(70);
    EXPECT_EQ(journal, (std::vector<std::string>{"onShow mvctest.FadeView"}));
}

}  // namespace
