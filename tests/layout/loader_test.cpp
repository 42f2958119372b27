/*
 * Feeds layouts to the loader, by module name from fixture files or as inline JSON text, and
 * checks the node tree and the timeline that come back together in a Created. The tests follow a
 * layout through caching, setting properties, embedding, custom widgets, sprite sheets and
 * cloning, and then through the errors that bad input raises. The loader's modules, the widget
 * registry and the sprite frame cache are shared by the whole process. A test that registers a
 * module or widget therefore removes it again, and one that depends on an empty cache clears it
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "LayoutTestSupport.h"
#include "engine/core/Node.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/WidgetRegistry.h"
#include "support/CaseNames.h"

namespace layout {
namespace {

using testing::LayoutTest;

class Loading : public LayoutTest {};

TEST_F(Loading, EveryCreateBuildsAnIndependentTreeAndTimeline) {
    Created a = create("Anim.Tracks");
    // The dotted and the slashed spelling lead to the same module, so whatever the two calls share
    // inside the loader must not show in their results.
    Created b = create("Anim/Tracks.json");
    ASSERT_NE(a.root, b.root);
    ASSERT_NE(a.animation, b.animation);
    a.animation->gotoFrameAndPause(10);
    // Halfway through the 20 frames a's node is at x 100, while b's has not moved: seeking one
    // timeline leaves the other tree alone.
    EXPECT_FLOAT_EQ(a.root->getChildByName("Linear")->positionX(), 100);
    EXPECT_FLOAT_EQ(b.root->getChildByName("Linear")->positionX(), 0);
    EXPECT_FALSE(a.animation->isPlaying());
    EXPECT_EQ(a.animation->duration(), 20);
}

TEST_F(Loading, ReadsAFileOnceAndTheCacheOutlivesTheFile) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::string dir = ::testing::TempDir() + "layout_cache_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/Tmp");
    const std::string file = dir + "/Tmp/Once.json";
    {
        std::ofstream out(file);
        out << R"({"type": "layout", "root": {"kind": "Node", "name": "First"}})";
    }
    // The loader finds modules through the search paths, so the directory has to be added before
    // the first create.
    engine::FileUtils::instance().addSearchPath(dir);
    EXPECT_EQ(create("Tmp.Once").root->name(), "First");
    std::filesystem::remove(file);
    // The file is gone by now, so this result can come from the cache alone. Once the cache is
    // cleared, the same call has to look for the file and throws.
    EXPECT_EQ(create("Tmp.Once").root->name(), "First");
    Loader::instance().clearCache();
    EXPECT_THROW(create("Tmp.Once"), LayoutError);
    std::filesystem::remove_all(dir);
}

// One button carries properties of all three sorts: those common to nodes, those of its kind, and
// those that no setter takes and that go to userData.
TEST_F(Loading, AppliesCommonAndKindPropertiesAndStoresTheRest) {
    Created made = Loader::instance().createFromText(R"({
        "type": "layout",
        "root": {"kind": "Node", "name": "Scene", "children": [
          {"kind": "Button", "name": "Btn", "tag": 7, "position": [100, 200], "anchor": [0.5, 0.5], "size": [120, 48],
           "scale": [2, 3], "rotation": 30, "opacity": 128, "color": [10, 20, 30], "visible": false,
           "cascadeOpacity": false, "title": "开始", "titleFontSize": 23, "titleColor": [233, 154, 180],
           "bright": false, "z": 4, "relativeLayout": {"percentX": 0.5}, "userData": {"itemData": 3}},
          {"kind": "ListView", "name": "List", "size": [200, 100], "direction": "vertical", "itemMargin": 5,
           "children": [{"kind": "Text", "name": "Row1", "text": "a"}, {"kind": "Text", "name": "Row2", "text": "b"}]}
        ]}})",
                                                     "inline.json");
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(made.root->getChildByName("Btn"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), 7);
    EXPECT_EQ(button->localZOrder(), 4);
    EXPECT_EQ(button->position(), engine::Vec2(100, 200));
    EXPECT_EQ(button->contentSize(), engine::Size(120, 48));
    EXPECT_FLOAT_EQ(button->scaleY(), 3);
    // One "rotation" value turns both axes, so reading the y skew shows that it was not applied to
    // x alone.
    EXPECT_FLOAT_EQ(button->rotationSkewY(), 30);
    EXPECT_EQ(button->opacity(), 128);
    EXPECT_EQ(button->color(), (engine::Color3B{10, 20, 30}));
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isCascadeOpacityEnabled());
    EXPECT_EQ(button->titleText(), "开始");
    EXPECT_EQ(button->titleColor(), (engine::Color3B{233, 154, 180}));
    EXPECT_FALSE(button->isBright());
    // Kept under its own name for code that wants it later, whereas the members of the layout's
    // "userData" object become entries of their own, such as itemData.
    EXPECT_TRUE(button->userData().count("relativeLayout"));
    // Values from a layout are stored as JSON, so the any_cast must name nlohmann::json; asking
    // for int would throw.
    EXPECT_EQ(std::any_cast<nlohmann::json>(button->userData().at("itemData")), 3);

    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(made.root->getChildByName("List"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->items()[0]->name(), "Row1");
    // y grows upwards, so the first row of a vertical list has the larger y.
    EXPECT_GT(list->items()[0]->positionY(), list->items()[1]->positionY());
}

TEST_F(Loading, BuildsClippingStencilsAndParticleSystemsFromTheirFiles) {
    Created made =
        Loader::instance().createFromText(R"({"type": "layout", "root": {"kind": "Node", "children": [
        {"kind": "ClippingNode", "name": "Avatar", "size": [200, 200], "alphaThreshold": 0.01,
         "stencil": {"kind": "Sprite", "name": "Round", "texture": "touxiang1.png", "position": [100, 100]},
         "children": [{"kind": "Sprite", "name": "Face", "texture": "face.png"}]},
        {"kind": "Particle", "name": "Coins", "file": "Particles/none.plist", "blend": [770, 1]}]}})",
                                          "inline.json");
    auto clip = std::dynamic_pointer_cast<engine::ClippingNode>(made.root->getChildByName("Avatar"));
    // The stencil hangs on the clipping node as a separate tree and is reached through stencil(),
    // while Face is an ordinary child.
    ASSERT_TRUE(clip && clip->stencil());
    EXPECT_EQ(clip->stencil()->name(), "Round");
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.01f);
    EXPECT_TRUE(clip->getChildByName("Face"));
    auto particles = std::dynamic_pointer_cast<engine::ParticleSystem>(made.root->getChildByName("Coins"));
    ASSERT_TRUE(particles);
    // The pair given in the layout is the one the emitter ends up with.
    EXPECT_EQ(particles->blendFunc(), (engine::BlendFunc{770, 1}));
}

TEST_F(Loading, EmbedsLayoutsWithTheirTimelineBoundRestingAndAtTheEmbeddingsSpeed) {
    Created made = create("Prefab.Host");
    engine::NodePtr cannon = made.root->findByPath("Seat/Cannon");
    ASSERT_TRUE(cannon);
    EXPECT_EQ(cannon->position(), engine::Vec2(190, 40));
    EXPECT_FALSE(cannon->isVisible());
    // An embedded layout's timeline is not part of the host's Created; animationOf finds it from
    // the embedded root.
    TimelinePtr cannonTimeline = animationOf(*cannon);
    ASSERT_TRUE(cannonTimeline);
    EXPECT_FLOAT_EQ(cannonTimeline->timeSpeed(), 0.25f);
    // Bound to the embedded root, not to the host's, so its tracks drive nodes inside the cannon.
    EXPECT_EQ(cannonTimeline->boundRoot(), cannon);
    EXPECT_FALSE(cannonTimeline->isPlaying());
    // The two embeddings run at different speeds, 0.25 and 0.2, so the speed belongs to the
    // embedding and not to the host as a whole.
    EXPECT_FLOAT_EQ(animationOf(*made.root->findByPath("Seat/Spare"))->timeSpeed(), 0.2f);
    // The host has no timeline of its own, and the answer for it is null rather than the timeline
    // of something it embeds.
    EXPECT_EQ(animationOf(*made.root), nullptr);

    // Played later by whoever uses it: 15 frames a second.
    scene()->addChild(made.root);
    cannonTimeline->play("spin", false);
    // 24 ticks at a speed of 0.25 make 6 timeline frames, at which the blade has turned to 60
    // degrees.
    frames(24);
    EXPECT_EQ(cannonTimeline->currentFrame(), 6);
    EXPECT_FLOAT_EQ(cannon->getChildByName("Blade")->rotationSkewX(), 60);
}

TEST_F(Loading, HandsItsArgumentOnToTheModulesItEmbeds) {
    nlohmann::json seen;
    // A module may also be a function in code. The loader calls it with the argument given to
    // createFromText, although the embedding node itself mentions no argument.
    Loader::instance().addModule("Code.Probe", [&seen](const nlohmann::json& arg) {
        seen = arg;
        return Created{engine::Node::create(), nullptr};
    });
    Loader::instance().createFromText(
        R"({"type": "layout", "root": {"kind": "Node", "children": [{"kind": "Embedded", "layout": "Code.Probe"}]}})",
        "inline.json", nlohmann::json{{"seat", 2}});
    // The function writes to the local variable seen through a reference, so it must not stay
    // registered after this test returns.
    Loader::instance().removeModule("Code.Probe");
    EXPECT_EQ(seen, (nlohmann::json{{"seat", 2}}));
}

// A custom widget whose enter hook sees what the layout set and overrides the font.
class HookedButton : public engine::ui::Button {
public:
    // The base class enters first. The title is then recorded as the layout left it, and the font
    // is set last so that the hook has the final word.
    void onEnter() override {
        Button::onEnter();
        titleAtEnter = titleText();
        setTitleFontName("font.ttf");
    }
    std::string titleAtEnter;
};

TEST_F(Loading, BuildsCustomWidgetsFromTheirModuleAndAppliesTheBaseKindsProperties) {
    nlohmann::json given;
    // The factory only makes the object and keeps a copy of what it was given; the loader applies
    // the properties afterwards, by the rules of the kind named in "base".
    WidgetRegistry::add("Widgets.Hooked", [&given](const nlohmann::json& properties) {
        given = properties;
        return std::make_shared<HookedButton>();
    });
    Created made =
        Loader::instance().createFromText(R"({"type": "layout", "root": {"kind": "Node", "children": [
        {"kind": "Custom", "module": "Widgets.Hooked", "base": "Button", "name": "Go", "title": "GO",
         "titleFont": "other.ttf", "size": [100, 50], "custom": {"style": 1}}]}})",
                                          "inline.json");
    // As with a module in code, the factory refers to a local variable and has to go before that
    // variable does.
    WidgetRegistry::remove("Widgets.Hooked");
    auto button = std::dynamic_pointer_cast<HookedButton>(made.root->getChildByName("Go"));
    ASSERT_TRUE(button);
    EXPECT_EQ(given.value("title", ""), "GO");
    // The factory sees the node's whole description, including the "custom" object, which is meant
    // for the widget itself.
    EXPECT_EQ(given["custom"]["style"], 1);
    // onEnter runs when the tree joins the running scene, so titleAtEnter stays empty until here.
    scene()->addChild(made.root);
    EXPECT_EQ(button->titleAtEnter, "GO");
    // The layout asked for other.ttf; it was applied before the widget entered, so the hook's font
    // replaces it.
    EXPECT_EQ(button->titleFontName(), "font.ttf");
}

TEST_F(Loading, LoadsTheSheetsItNamesBeforeItsSprites) {
    // Emptied first, so that coin_1.png can be found as a frame only if the loader reads the sheet
    // named in this layout before it builds the sprite.
    engine::SpriteFrameCache::instance().removeAll();
    Created made =
        Loader::instance().createFromText(R"({"type": "layout", "spriteSheets": ["Sheets/coins.plist"],
        "root": {"kind": "Sprite", "name": "Coin", "texture": "coin_1.png"}})",
                                          "inline.json");
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(made.root);
    ASSERT_TRUE(sprite && sprite->spriteFrame());
    EXPECT_EQ(sprite->spriteFrame()->name, "coin_1.png");
    // The size comes from the sheet's frame, as the layout gives none.
    EXPECT_EQ(sprite->contentSize(), engine::Size(40, 38));
}

TEST_F(Loading, ClonesABuiltSubtreeAsItLooksNow) {
    Created made =
        Loader::instance().createFromText(R"({"type": "layout", "root": {"kind": "Node", "children": [
        {"kind": "Panel", "name": "Row", "size": [300, 90], "children": [
          {"kind": "Text", "name": "Nick", "text": "---"},
          {"kind": "Button", "name": "Go", "normal": "go.png", "title": "进入"}]}]}})",
                                          "inline.json");
    engine::NodePtr row = made.root->getChildByName("Row");
    auto nick = std::dynamic_pointer_cast<engine::ui::Text>(row->getChildByName("Nick"));
    // The changes from here on are made after the build, so a copy made from the layout's text
    // alone would miss them.
    nick->setString("玩家一");
    row->getChildByName("Go")->setVisible(false);
    row->userData()["itemData"] = 5;
    row->addChild(engine::Node::create());  // added by code: not part of the copy

    engine::NodePtr copy = clone(row);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->hasParent());
    // Nick and Go; the node added by code is left out, since the layout does not describe it.
    EXPECT_EQ(copy->childrenCount(), 2u);
    EXPECT_EQ(copy->contentSize(), engine::Size(300, 90));
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(copy->getChildByName("Nick"))->string(), "玩家一");
    EXPECT_FALSE(copy->getChildByName("Go")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Button>(copy->getChildByName("Go"))->titleText(), "进入");
    // The entry is copied with the type it was stored as: code put an int there, so int is what
    // the cast must name.
    EXPECT_EQ(std::any_cast<int>(copy->userData().at("itemData")), 5);
    // Changing the source after the copy must not show in the copy.
    nick->setString("changed");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(copy->getChildByName("Nick"))->string(), "玩家一");
    // A node that no layout built has no description to rebuild it from, so the result is null.
    EXPECT_EQ(clone(engine::Node::create()), nullptr);
}

// One piece of bad input and the error it must raise. nodePath is compared exactly; problem is a
// part of the message, so the wording around it may change.
struct ErrorCase {
    const char* what;
    const char* text;
    const char* nodePath;
    const char* problem;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.what;
}

class LayoutErrors : public LayoutTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LayoutErrors, NameTheFileTheNodeAndTheProblem) {
    const ErrorCase& c = GetParam();
    try {
        Loader::instance().createFromText(c.text, "Modules/Bad/Bad.json");
        // Reached only if nothing was thrown. FAIL() records the failure and returns from the
        // test, so it does not end up in the catch below.
        FAIL() << c.what << ": no error";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.file(), "Modules/Bad/Bad.json") << c.what;
        EXPECT_EQ(e.nodePath(), c.nodePath) << c.what;
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.what << ": " << e.what();
        // The full message has to carry the file name too, for callers that log what() and nothing
        // else.
        EXPECT_NE(std::string(e.what()).find("Modules/Bad/Bad.json"), std::string::npos);
    }
}

// The expected path shows how far loading got. It is empty when the text fails before a node is
// read. Otherwise it joins the names from the root down, with a node that has no name given as its
// index among its siblings, counted from 0: the second child is "Scene/[1]". Errors in the
// timeline name the track, and the key where there is one, in place of a node.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutErrors,
    ::testing::Values(
        ErrorCase{"bad JSON", R"({"type": "layout", "root": )", "", "not valid JSON"},
        ErrorCase{"not a layout", R"({"rows": []})", "", "not a layout"},
        ErrorCase{"unknown kind",
                  R"({"type": "layout", "root": {"kind": "Node", "name": "Scene", "children": [
            {"kind": "Panel", "name": "Panel_1", "children": [{"kind": "Gizmo", "name": "Oops"}]}]}})",
                  "Scene/Panel_1/Oops", "unknown kind \"Gizmo\""},
        ErrorCase{"wrong property type",
                  R"({"type": "layout", "root": {"kind": "Node", "name": "Scene", "children": [
            {"kind": "Sprite", "name": "Logo", "opacity": "half"}]}})",
                  "Scene/Logo", "property \"opacity\" must be a whole number 0..255"},
        ErrorCase{"unnamed node",
                  R"({"type": "layout", "root": {"kind": "Node", "name": "Scene", "children": [
            {"kind": "Node"}, {"kind": "Text", "position": [1]}]}})",
                  "Scene/[1]", "property \"position\""},
        ErrorCase{"property of another kind", R"({"type": "layout", "root": {"kind": "Sprite", "name": "S",
            "title": "x"}})",
                  "S", "no property \"title\" for kind Sprite"},
        ErrorCase{"missing embedded layout", R"({"type": "layout", "root": {"kind": "Node", "name": "Scene",
            "children": [{"kind": "Embedded", "name": "Fish", "layout": "Prefab.NoSuchFish"}]}})",
                  "Scene/Fish", "missing layout \"Prefab.NoSuchFish\""},
        ErrorCase{"unregistered custom widget",
                  R"({"type": "layout", "root": {"kind": "Node", "name": "Scene",
            "children": [{"kind": "Custom", "name": "B", "module": "Widgets.Nowhere", "base": "Button"}]}})",
                  "Scene/B", "no module registers"},
        ErrorCase{"bad enum",
                  R"({"type": "layout", "root": {"kind": "ListView", "name": "L", "gravity": "up"}})", "L",
                  "must be one of"},
        ErrorCase{"track to no node", R"({"type": "layout", "root": {"kind": "Node", "name": "Scene"},
            "timeline": {"tracks": [{"node": "Ghost", "property": "alpha", "keys": []}]}})",
                  "timeline track 0", "names no node"},
        ErrorCase{"custom curve without points", R"({"type": "layout", "root": {"kind": "Node", "name": "N"},
            "timeline": {"tracks": [{"node": "", "property": "alpha", "keys": [{"frame": 0, "value": 1, "ease": -1}]}]}})",
                  "timeline track 0 key 0", "eight numbers"}),
    casenames::ByPrint());

TEST_F(Loading, ErrorsOfAFileNameItsPathAndTheNode) {
    try {
        create("Broken.UnknownKind");
        FAIL() << "no error";
    } catch (const LayoutError& e) {
        // Searched for and not compared, because the reported path depends on the directory the
        // file was found in.
        EXPECT_NE(e.file().find("Broken/UnknownKind.json"), std::string::npos);
        EXPECT_EQ(e.nodePath(), "Scene/Panel_1/Oops");
    }
    try {
        create("Broken.EmbedsMissing");
        FAIL() << "no error";
    } catch (const LayoutError& e) {
        // A missing embedded layout is blamed on the file and the node that ask for it, not on the
        // name that could not be found.
        EXPECT_NE(e.file().find("Broken/EmbedsMissing.json"), std::string::npos);
        EXPECT_EQ(e.nodePath(), "Scene/Ghost");
    }
    // A layout that embeds itself has to end in an error, as building it would otherwise never
    // finish.
    EXPECT_THROW(create("Broken.SelfEmbedding"), LayoutError);
    EXPECT_THROW(create("Nowhere.AtAll"), LayoutError);
}

TEST(ModuleNames, DotsAndSlashesNameOneModuleAndTraversalIsRefused) {
    EXPECT_EQ(Loader::canonicalName("Modules.Hall.Hall"), "Modules/Hall/Hall");
    // The ending is dropped before dots are taken as separators; otherwise this would name a
    // module "json" inside Hall.
    EXPECT_EQ(Loader::canonicalName("Modules/Hall/Hall.json"), "Modules/Hall/Hall");
    EXPECT_EQ(Loader::canonicalName("ClAnim/cl_dating.lua"), "ClAnim/cl_dating");
    // An empty result means the name is refused. That covers a step to the parent, an absolute
    // path, a backslash, and two dots in a row, which would leave an empty part between
    // separators.
    EXPECT_EQ(Loader::canonicalName("a/../b"), "");
    EXPECT_EQ(Loader::canonicalName("/etc/passwd"), "");
    EXPECT_EQ(Loader::canonicalName("a\\b"), "");
    EXPECT_EQ(Loader::canonicalName("a..b"), "");
}

}  // namespace
}  // namespace layout
