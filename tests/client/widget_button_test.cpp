// MButton: its defaults, the title font it takes once its scene's entry transition has finished, the
// title colours of clickFontColorStyle 1 (and none without it), and sharing its touch callback with
// the click binding.
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/widgets/MButton.h"
#include "support/CaseNames.h"
#include "widget_fixture.h"

namespace {

using engine::TouchPhase;
using widgettest::WidgetTest;

// kWhite is the title colour expected while a styled button is pressed, and kPink the one expected
// after it is let go.
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kPink{233, 154, 180};
// Matches the titleColor in the layout text of place(). A button that never recolours its title
// keeps this value, so the two must change together.
constexpr engine::Color3B kLayoutTitle{10, 20, 30};

class Button : public WidgetTest {
protected:
    // Returns a button that has no parent yet, so a test can bind a click or start a transition
    // before adding it to the scene. With anchor 0,0 the button covers x 100 to 300 and y 100 to
    // 180. The touch point (150, 140) of the helpers below therefore hits it and (600, 500)
    // misses.
    MButtonPtr place(int style = 0) {
        auto button = fromLayout<MButton>(R"({"kind": "Custom", "module": "Widgets.MButton", "base": "Button",
            "name": "Btn", "title": "确定", "titleColor": [10, 20, 30], "titleFont": "Other.ttf",
            "anchor": [0, 0], "position": [100, 100], "size": [200, 80], "touch": true})");
        button->clickFontColorStyle = style;
        return button;
    }
    static void press() { touch(TouchPhase::Began, {150, 140}); }
    static void releaseInside() { touch(TouchPhase::Ended, {150, 140}); }
    static void releaseOutside() { touch(TouchPhase::Ended, {600, 500}); }
};

TEST_F(Button, StartsAtTheClientsTitleSizeAndSize) {
    MButtonPtr button = MButton::CreateCustomNode();
    EXPECT_EQ(button->titleFontSize(), 23);
    EXPECT_EQ(button->contentSize(), (engine::Size{100, 50}));
    EXPECT_EQ(button->clickFontColorStyle, 0);
    auto styled = fromLayout<MButton>(R"({"kind": "Custom", "module": "Widgets.MButton", "base": "Button",
        "custom": {"clickFontColorStyle": 1}})");
    EXPECT_EQ(styled->clickFontColorStyle, 1);
}

// The one second fade takes about 60 steps. At the first check 11 have run and the layout's font
// is still there; after 71 the fade is over and the client's font has replaced it.
TEST_F(Button, TakesTheClientsTitleFontOnceTheEntryTransitionHasFinished) {
    auto next = engine::Scene::create();
    engine::Director::get().replaceScene(next, 1.0);
    frames(1);
    MButtonPtr button = place();
    next->addChild(button);
    frames(10);
    EXPECT_EQ(button->titleFontName(), "Other.ttf");  // the fade still runs
    frames(60);
    EXPECT_EQ(button->titleFontName(), "font.ttf");

    // Added to a scene already on screen: at once.
    MButtonPtr later = place();
    // No frame is stepped between adding the button and the check, so the font has to change
    // during addChild itself.
    next->addChild(later);
    EXPECT_EQ(later->titleFontName(), "font.ttf");
}

// One row of the table: the style, whether a click is bound before entry, and the title colours in
// the order the test reads them.
struct ColourCase {
    const char* name;
    int style;
    bool bound;
    engine::Color3B afterPress, afterRelease, afterCancel, afterSelected, afterUnselected;
};

// Lets GoogleTest print a case by its name. It is found through the type's namespace, so it has to
// stay beside ColourCase.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleColours : public Button, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TitleColours, FollowPressesOnlyWithStyleOne) {
    const ColourCase& c = GetParam();
    MButtonPtr button = place(c.style);
    auto context = std::make_shared<HCClickContext>();
    int releases = 0;
    if (c.bound) {
        // Bound before the button enters the scene, so in the bound cases entry meets a callback
        // that is already set.
        services().HCUtilsMouse().addClick(
            button, context, [&releases](HCClickContext&, const engine::NodePtr&) { ++releases; });
    }
    scene->addChild(button);

    press();
    EXPECT_EQ(button->titleColor(), c.afterPress);
    EXPECT_TRUE(button->isHighlighted());
    releaseInside();
    EXPECT_EQ(button->titleColor(), c.afterRelease);
    press();
    releaseOutside();
    EXPECT_EQ(button->titleColor(), c.afterCancel);
    // There were two presses, but the second ended outside the button, so a bound handler has run
    // once.
    EXPECT_EQ(releases, c.bound ? 1 : 0);

    // Changes the state without a touch: the colours follow selected() and unselected()
    // themselves, not just the touch path.
    button->selected();
    EXPECT_EQ(button->titleColor(), c.afterSelected);
    EXPECT_TRUE(button->isHighlighted());
    button->unselected();
    EXPECT_EQ(button->titleColor(), c.afterUnselected);
    EXPECT_FALSE(button->isHighlighted());
}

// Style 2 behaves like style 0, so only the value 1 turns the colours on. A styled title goes to
// pink on release and does not return to the layout's colour.
INSTANTIATE_TEST_SUITE_P(
    Styles, TitleColours,
    ::testing::Values(ColourCase{"plain", 0, false, kLayoutTitle, kLayoutTitle, kLayoutTitle, kLayoutTitle,
                                 kLayoutTitle},
                      ColourCase{"plainBound", 0, true, kLayoutTitle, kLayoutTitle, kLayoutTitle,
                                 kLayoutTitle, kLayoutTitle},
                      ColourCase{"styled", 1, false, kWhite, kPink, kPink, kWhite, kPink},
                      ColourCase{"styledBound", 1, true, kWhite, kPink, kPink, kWhite, kPink},
                      ColourCase{"otherStyle", 2, true, kLayoutTitle, kLayoutTitle, kLayoutTitle,
                                 kLayoutTitle, kLayoutTitle}),
    [](const auto& test) { return std::string(test.param.name); });

// Both orders of binding and entry must leave one working handler and the colour change. In each
// half a single press adds exactly one entry to calls.
TEST_F(Button, ABindingMadeBeforeEntryKeepsItsPlaceAndOneMadeAfterReplacesTheButtonsOwn) {
    auto context = std::make_shared<HCClickContext>();
    std::vector<std::string> calls;
    auto handler = [&calls](const char* who) {
        return [&calls, who](HCClickContext&, const engine::NodePtr&) { calls.push_back(who); };
    };

    MButtonPtr early = place(1);
    services().HCUtilsMouse().addClick(early, context, handler("early"));
    EXPECT_TRUE(early->addEvented);
    scene->addChild(early);
    press();
    releaseInside();
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    EXPECT_EQ(early->titleColor(), kPink);
    // Both buttons sit at the same place, so the first has to go before the second is touched.
    early->removeFromParent();

    MButtonPtr late = place(1);
    scene->addChild(late);
    // Entering the scene does not set addEvented; in the first half it was addClick that did.
    EXPECT_FALSE(late->addEvented);
    services().HCUtilsMouse().addClick(late, context, handler("late"));
    press();
    EXPECT_EQ(late->titleColor(), kWhite);
    releaseInside();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(late->titleColor(), kPink);
}

}  // namespace
