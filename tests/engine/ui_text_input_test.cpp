/*
 * Checks keyboard editing in edit boxes and text fields: who has the focus, what text is taken and
 * which events are reported in which order. Focus is given by a tap or by opening the keyboard,
 * and typed text then goes through TextInput, a process-wide object, to the box being edited. The
 * fixture's boxes write their events into one shared list, so the order between two boxes can be
 * checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class TextInputs : public EngineTest {
protected:
    void TearDown() override {
        // The input object outlives the test, so the focus is dropped while the scene and its
        // boxes still exist, before the base fixture takes them down.
        ui::TextInput::instance().blurAll();
        EngineTest::TearDown();
    }
    ui::EditBoxPtr box(Vec2 at) {
        auto b = ui::EditBox::create({280, 26});
        b->setPosition(at);
        b->setPlaceHolder("请输入密码");
        b->setEventCallback([this](const std::string& e, const ui::EditBoxPtr&) { events.push_back(e); });
        scene->addChild(b);
        return b;
    }
    void tap(Vec2 p) {
        director().dispatchTouch(TouchPhase::Began, p);
        director().dispatchTouch(TouchPhase::Ended, p);
    }
    std::vector<std::string> events;
};

TEST_F(TextInputs, PasswordBoxShowsOneMaskPerCharacterAndKeepsTheText) {
    auto password = box({300, 300});
    password->setInputFlag(ui::EditBoxInputFlag::Password);
    password->setMaxLength(6);
    // An empty password box shows its placeholder as it is, not as masks.
    EXPECT_EQ(password->shownText(), "请输入密码");
    tap({300, 300});
    ui::TextInput::dispatchText("ab密");
    // Three of the six characters are taken by "ab密", so of "1234" just "123" fits and the rest is
    // dropped. Length, masks and Backspace all go by characters, although 密 takes three bytes.
    ui::TextInput::dispatchText("1234");
    EXPECT_EQ(password->text(), "ab密123");
    EXPECT_EQ(password->shownText(), "●●●●●●");
    director().dispatchKey(KeyCode::Backspace, true);
    director().dispatchKey(KeyCode::Backspace, false);
    EXPECT_EQ(password->text(), "ab密12");
    EXPECT_EQ(password->shownText(), "●●●●●");
}

TEST_F(TextInputs, EditingReportsBeganChangedThenEndedAndReturn) {
    auto b = box({300, 300});
    b->setText("x");  // code reports nothing
    EXPECT_TRUE(events.empty());
    tap({300, 300});
    ui::TextInput::dispatchText("y");
    director().dispatchKey(KeyCode::Enter, true);
    director().dispatchKey(KeyCode::Enter, false);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "ended", "return"}));
    EXPECT_FALSE(b->isEditing());
    // Editing ended with Enter, so this text has nowhere to go and the box keeps "xy".
    ui::TextInput::dispatchText("z");
    EXPECT_EQ(b->text(), "xy");
}

TEST_F(TextInputs, EscapeEndsTheEditingWithoutReachingTheBackKey) {
    auto b = box({300, 300});
    int backs = 0;
    auto keys = KeyListener::create();
    // The listener reacts to releases, so the release that follows the press which ended the
    // editing must be held back too, or it would count as a Back.
    keys->onReleased = [&backs](KeyCode code) { backs += code == KeyCode::Back; };
    scene->addKeyListener(keys);
    b->openKeyboard();
    director().dispatchKey(KeyCode::Back, true);
    director().dispatchKey(KeyCode::Back, false);
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(backs, 0);
    // With no box editing any more, the same key reaches the scene again.
    director().dispatchKey(KeyCode::Back, true);
    director().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(backs, 1);
}

TEST_F(TextInputs, OneBoxEditsAtATimeAndATouchElsewhereEndsIt) {
    auto first = box({300, 300});
    auto second = box({300, 200});
    tap({300, 300});
    tap({300, 200});
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    tap({900, 600});
    EXPECT_FALSE(second->isEditing());
    // The tap on the second box finishes the first one completely, with "ended" and "return",
    // before the second reports "began".
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "return", "began", "ended", "return"}));
}

TEST_F(TextInputs, TextFieldLimitsCodePointsAndReportsItsEvents) {
    auto field = ui::TextField::create("input please", "", 20);
    field->setPosition(400, 400);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->setPasswordEnabled(true);
    field->setPasswordStyleText("*");
    std::vector<ui::TextFieldEvent> seen;
    field->addEventListener([&seen](const ui::TextFieldPtr&, ui::TextFieldEvent e) { seen.push_back(e); });
    scene->addChild(field);
    tap({400, 400});
    // Three of the four characters fit, so the field holds 中文字 and reports one Insert for the
    // whole text. Backspace then leaves 中文, shown as two stars.
    ui::TextInput::dispatchText("中文字符");
    ui::TextInput::dispatchText("x");  // full: nothing taken, nothing reported
    director().dispatchKey(KeyCode::Backspace, true);
    EXPECT_EQ(field->string(), "中文");
    EXPECT_EQ(field->shownText(), "**");
    field->detachWithIME();
    using E = ui::TextFieldEvent;
    // The refused "x" leaves no second Insert in the list.
    EXPECT_EQ(seen, (std::vector<E>{E::Attach, E::Insert, E::Delete, E::Detach}));
}

}  // namespace
