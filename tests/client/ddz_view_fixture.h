/*
 * Opens the landlord table on a logged-in client and drives it from both ends. Records go straight
 * to the model's handlers as decoded messages, and touches enter through the director; the results
 * are read from nodes found by field name and child path. SetUp fills view and model, which the
 * helpers then use without a check. The usual order is seatUserAt, then deal, then the helpers
 * that reach a card of the hand row.
 */
#pragma once
// The landlord table view on a started client with the real layouts and pictures: the table opened by
// its view name, records handed to its model's handlers, and helpers to reach the hand row, the seats
// and the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games/ddz/DDZView.h"
#include "app/utils/HCUtilsView.h"
#include "ddz_fixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "login_fixture.h"

namespace ddztest {

class DDZViewTest : public logintest::LoginTest {
public:
    // A derived fixture can pass another view's name, but SetUp requires the opened view to be a
    // DDZView.
    explicit DDZViewTest(std::string viewName = "ddz.DDZView") : viewName_(std::move(viewName)) {}

protected:
    void SetUp() override {
        LoginTest::SetUp();
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}};
        view = std::dynamic_pointer_cast<DDZView>(enter(viewName_));
        // A failed assertion leaves SetUp at once, so the model is not fetched through a null
        // view. GoogleTest then skips the test body but still runs TearDown.
        ASSERT_TRUE(view);
        model = std::dynamic_pointer_cast<DDZModel>(view->getMod());
        ASSERT_TRUE(model);
    }
    void TearDown() override {
        // The fixture lets go of its own references before the base class takes the client down.
        view.reset();
        model.reset();
        LoginTest::TearDown();
    }

    static NetMessage message(int mainCmd, int subCmd, Json body) {
        return NetMessage::decoded(mainCmd, subCmd, std::move(body));
    }
    void seatUserAt(int chair) {
        model->processCheckin(message(304, 201,
                                      {{"timecallscore", 15},
                                       {"timeoutcard", 20},
                                       {"timeheadoutcard", 30},
                                       {"cellscore", 100},
                                       {"ratio", 2}}));
        // The user's own arrival goes first, since the other chairs map to seats relative to it:
        // with the user at chair 1, Left gets chair 0 and Right chair 2.
        model->processCome(message(303, 201, arrival(kMe, chair, "我")));
        Json left = arrival(200, (chair + 2) % 3, "左家小妹");
        left["gender"] = false;
        left["score"] = "268000";
        model->processCome(message(303, 201, left));
        model->processCome(message(303, 201, arrival(300, (chair + 1) % 3, "右家老王")));
    }
    void deal(const std::vector<int>& cards) {
        model->processDeal(message(304, 202, {{"carddata", bytes(cards)}}));
        runFrames(1);
    }

    engine::NodePtr row() const { return view->field("DDZ_Layout_HandPokers"); }
    // The row holds weak pointers: at throws past its end, and lock gives null for a card that no
    // longer exists.
    engine::NodePtr card(int n) const { return view->userPokerHand.pokers.at(n).lock(); }
    // A point on the part of the card that no later card covers.
    engine::Vec2 onCard(int n) const {
        // The spacing depends on how many cards the row holds, so it is asked for afresh; half of
        // it stays short of the next card.
        const float spacing =
            view->userPokerHand.getSpacing(static_cast<int>(view->userPokerHand.pokers.size()));
        return card(n)->convertToWorldSpace({spacing / 2, 60});
    }
    engine::NodePtr seatNode(const char* seat, const char* path) const {
        return HCUtilsView::getHCChildByName(view->field(std::string("DDZ_Player_") + seat), path);
    }
    std::string seatText(const char* seat, const char* path) const {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(seatNode(seat, path));
        return text ? text->string() : "<none>";
    }
    bool playEnabled() const {
        auto play = std::dynamic_pointer_cast<engine::ui::Button>(
            HCUtilsView::getHCChildByName(view->field("DDZ_Buttons_Play"), "Button_Play"));
        return play && play->isEnabled();
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Director::get().dispatchTouch(phase, at);
    }

    // False covers a missing button as well as a disabled one.
    bool enabled(const char* group, const char* name) const {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(
            HCUtilsView::getHCChildByName(view->field(group), name));
        return button && button->isEnabled();
    }
    bool shown(const char* group) const {
        auto node = view->field(group);
        return node && node->isVisible();
    }
    void tap(const char* group, const char* name) {
        auto button = HCUtilsView::getHCChildByName(view->field(group), name);
        // A failed assertion here ends just this helper; the calling test goes on without the tap.
        ASSERT_TRUE(button) << group << "/" << name;
        ASSERT_TRUE(button->isVisible() && shown(group)) << group << "/" << name << " is hidden";
        tapAt(centreOf(button));
    }

    std::shared_ptr<DDZView> view;
    std::shared_ptr<DDZModel> model;

private:
    std::string viewName_;
};

}  // namespace ddztest
