/*
 * Drives buttons and a check box with raw touches through the director and checks which events,
 * clicks and pictures result. A table of touch sequences covers the ways a press on one button can
 * go; separate tests cover a press cut short, a callback that throws, overlapping widgets and the
 * picture shown in each state. Each widget is put under the fixture's scene before its first
 * touch. Listeners write into variables local to the test, which are compared once the touches
 * have been dispatched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Gives the spelling that the expected lists use; a value outside the cases falls through to "?",
// which matches no expected entry.
const char* name(ui::TouchEventType type) {
    switch (type) {
        case ui::TouchEventType::Began:
            return "began";
        case ui::TouchEventType::Moved:
            return "moved";
        case ui::TouchEventType::Ended:
            return "ended";
        case ui::TouchEventType::Canceled:
            return "canceled";
    }
    return "?";
}

struct Step {
    TouchPhase phase;
    Vec2 at;
};

// A 100 x 50 button centred at (200, 200) inside a 400 x 400 panel at the origin; an event log per widget.
struct TouchCase {
    const char* what;
    // Runs once the button is in the panel and its listeners are attached, just before the first
    // step. A nullptr in the table makes an empty function, which the test skips.
    std::function<void(ui::Layout& panel, ui::Button& button)> setUp;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// Googletest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the case.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.what;
}

// EngineTest already is a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WidgetTouches : public EngineTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(WidgetTouches, ReportWhatAPlayerDid) {
    const TouchCase& c = GetParam();
    auto panel = ui::Layout::create();
    panel->setContentSize({400, 400});
    scene->addChild(panel);
    auto button = ui::Button::create("btn.png");
    button->setContentSize({100, 50});
    button->setPosition(200, 200);
    panel->addChild(button);
    std::vector<std::string> log;
    // Touch events and clicks share one log, so the expected lists also fix their order: "ended"
    // comes before "click".
    button->addTouchEventListener(
        [&log](const ui::WidgetPtr&, ui::TouchEventType t) { log.push_back(name(t)); });
    button->addClickEventListener([&log](const ui::WidgetPtr&) { log.push_back("click"); });
    if (c.setUp) c.setUp(*panel, *button);
    for (const Step& s : c.steps)
        director().dispatchTouch(s.phase, s.at);
    EXPECT_EQ(log, c.expected) << c.what;
    // However the press finished, and also if it never reached the button, no pressed look may
    // remain.
    EXPECT_FALSE(button->isHighlighted()) << c.what;
}

// The button spans 150..250 by 175..225, so this point lies on it. kOutside misses the button but
// is still within the panel.
constexpr Vec2 kInside{210, 205};
constexpr Vec2 kOutside{320, 320};

// A press that starts outside never belongs to the button, even when released over it, while one
// that starts inside may leave, come back and still click. In the last case the quarter turn makes
// the button cover 175..225 by 150..250: (205, 240) then hits it, though it lies 15 beyond the
// unturned edge at y = 225.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WidgetTouches,
    ::testing::Values(
        TouchCase{"press and release inside",
                  nullptr,
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {"began", "ended", "click"}},
        TouchCase{
            "release outside",
            nullptr,
            {{TouchPhase::Began, kInside}, {TouchPhase::Moved, kOutside}, {TouchPhase::Ended, kOutside}},
            {"began", "moved", "canceled"}},
        TouchCase{"back inside before the release",
                  nullptr,
                  {{TouchPhase::Began, kInside},
                   {TouchPhase::Moved, kOutside},
                   {TouchPhase::Moved, kInside},
                   {TouchPhase::Ended, kInside}},
                  {"began", "moved", "moved", "ended", "click"}},
        TouchCase{"the touch taken away",
                  nullptr,
                  {{TouchPhase::Began, kInside}, {TouchPhase::Cancelled, kInside}},
                  {"began", "canceled"}},
        TouchCase{
            "a press outside", nullptr, {{TouchPhase::Began, kOutside}, {TouchPhase::Ended, kInside}}, {}},
        TouchCase{"disabled",
                  [](ui::Layout&, ui::Button& b) { b.setEnabled(false); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"touch switched off",
                  [](ui::Layout&, ui::Button& b) { b.setTouchEnabled(false); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"not bright still takes touches",
                  [](ui::Layout&, ui::Button& b) { b.setBright(false); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {"began", "ended", "click"}},
        TouchCase{"invisible parent",
                  [](ui::Layout& p, ui::Button&) { p.setVisible(false); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"disabled parent widget",
                  [](ui::Layout& p, ui::Button&) { p.setEnabled(false); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"outside a clipping parent",
                  [](ui::Layout& p, ui::Button&) {
                      // The button reaches from x = 150 to 250, so a panel 205 wide cuts it at 205
                      // and the touch at x = 210 falls on the hidden part.
                      p.setContentSize({205, 400});
                      p.setClippingEnabled(true);
                  },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"scaled to zero",
                  [](ui::Layout&, ui::Button& b) { b.setScale(0); },
                  {{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}},
                  {}},
        TouchCase{"turned: the rectangle turns with it",
                  [](ui::Layout&, ui::Button& b) { b.setRotation(90); },
                  {{TouchPhase::Began, {205, 240}}, {TouchPhase::Ended, {205, 240}}},
                  {"began", "ended", "click"}}),
    casenames::ByPrint());

// The release lands on the button, yet the press has to end as canceled with no "ended" after it.
// The log is read only after the release, so the test leaves open which of the two calls sends the
// cancel.
TEST_F(EngineTest, DisablingAWidgetMidPressCancelsThePress) {
    auto button = ui::Button::create();
    button->setContentSize({100, 50});
    button->setPosition(200, 200);
    scene->addChild(button);
    std::vector<std::string> log;
    button->addTouchEventListener(
        [&log](const ui::WidgetPtr&, ui::TouchEventType t) { log.push_back(name(t)); });
    director().dispatchTouch(TouchPhase::Began, kInside);
    button->setEnabled(false);
    director().dispatchTouch(TouchPhase::Ended, kInside);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "canceled"}));
}

// The exception from the first click must not escape dispatchTouch or leave the button stuck, so
// that a second press and release can click again.
TEST_F(EngineTest, AFailingClickCallbackGoesToTheInstalledErrorHandlerAndTheNextClickWorks) {
    auto button = ui::Button::create();
    button->setContentSize({100, 50});
    button->setPosition(200, 200);
    scene->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&clicks](const ui::WidgetPtr&) {
        // The count goes up before the throw, so both clicks are counted though only the second
        // one returns normally.
        if (++clicks == 1) throw std::runtime_error("click broke");
    });
    std::vector<std::string> reports;
    setCallbackErrorHandler([&reports](const std::string& where, const std::string& message) {
        reports.push_back(where + ": " + message);
    });
    for (int i = 0; i < 2; ++i) {
        director().dispatchTouch(TouchPhase::Began, kInside);
        director().dispatchTouch(TouchPhase::Ended, kInside);
    }
    // The handler refers to the local reports, so it has to go before the test ends. Removing it
    // here also prepares the check below, where the log takes the report.
    setCallbackErrorHandler({});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reports, (std::vector<std::string>{"widget click callback: click broke"}));

    LogCapture log;
    reportCallbackError("somewhere", "plain");
    EXPECT_TRUE(log.contains("somewhere failed: plain")) << "without a handler the log takes it";
}

// The two squares cover 50..150 and 70..170 in both directions, so (110, 110) lies in both; the
// one added later is in front.
TEST_F(EngineTest, TheFrontWidgetSwallowsUnlessToldNotTo) {
    auto back = ui::Button::create();
    back->setContentSize({100, 100});
    back->setPosition(100, 100);
    auto front = ui::Button::create();
    front->setContentSize({100, 100});
    front->setPosition(120, 120);
    scene->addChild(back);
    scene->addChild(front);
    int backClicks = 0, frontClicks = 0;
    back->addClickEventListener([&](const ui::WidgetPtr&) { ++backClicks; });
    front->addClickEventListener([&](const ui::WidgetPtr&) { ++frontClicks; });
    auto tap = [this](Vec2 p) {
        director().dispatchTouch(TouchPhase::Began, p);
        director().dispatchTouch(TouchPhase::Ended, p);
    };
    tap({110, 110});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // With swallowing off, the same tap goes on to the widget behind: the front count rises to 2
    // and the back one to 1.
    front->setSwallowTouches(false);
    tap({110, 110});
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EngineTest, ButtonShowsThePictureOfItsState) {
    auto button = ui::Button::create("n.png", "p.png", "d.png");
    button->setPosition(200, 200);
    scene->addChild(button);
    EXPECT_EQ(button->shownTexture(), "n.png");
    director().dispatchTouch(TouchPhase::Began, {200, 200});
    EXPECT_EQ(button->shownTexture(), "p.png");
    director().dispatchTouch(TouchPhase::Moved, {500, 500});
    EXPECT_EQ(button->shownTexture(), "n.png");  // the pressed look follows the finger
    // Ends the touch first, so that the highlight set by hand below cannot be mistaken for one
    // that comes from a press.
    director().dispatchTouch(TouchPhase::Ended, {500, 500});
    button->setHighlighted(true);
    EXPECT_EQ(button->shownTexture(), "p.png");
    button->setHighlighted(false);
    button->setBright(false);
    EXPECT_EQ(button->shownTexture(), "d.png");
    // The button is still not bright; without a disabled picture it falls back to the normal one
    // and is greyed instead.
    button->loadTextureDisabled("");
    EXPECT_EQ(button->shownTexture(), "n.png");
    EXPECT_TRUE(button->isGreyed());
    // A code-made button takes its normal picture's size; a missing picture is a 64 x 64 stand-in.
    EXPECT_EQ(button->contentSize(), Size(64, 64));
}

// A tap flips the state and reports it once, while setSelected changes it silently, which is why
// the event list is still empty after the first call.
TEST_F(EngineTest, CheckBoxTogglesOnReleaseAndDimsWithTheDisabledPictures) {
    auto box = ui::CheckBox::create();
    box->loadTextures("bg.png", "", "cross.png", "bg_off.png", "cross_off.png");
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<std::string> events;
    box->addEventListener([&events](const ui::CheckBoxPtr& b, ui::CheckBoxEvent e) {
        // Logs "selected" only if the event and the box's own state agree, so a Selected event
        // sent before the state changed would show up as "unselected".
        events.push_back(e == ui::CheckBoxEvent::Selected && b->isSelected() ? "selected" : "unselected");
    });
    box->setSelected(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(box->shownTextures(), (std::vector<std::string>{"bg.png", "cross.png"}));

    // The box is already on, so this tap turns it off: one event, and the cross leaves the list of
    // shown pictures.
    director().dispatchTouch(TouchPhase::Began, {100, 100});
    director().dispatchTouch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"unselected"}));
    EXPECT_EQ(box->shownTextures(), (std::vector<std::string>{"bg.png"}));

    // The dimmed look keeps the disabled cross of the state it dimmed in; setSelected only moves the cross.
    box->setSelected(true);
    box->setBright(false);
    box->setHighlighted(true);
    box->setSelected(false);
    EXPECT_EQ(box->shownTextures(), (std::vector<std::string>{"bg_off.png", "cross_off.png"}));
}

}  // namespace
