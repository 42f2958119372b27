// The landlord table's game panel over the table: base score and multiple from the check-in, the clock
// text, the bottom cards in place of the system view, the navigation switch with its return, and Exit.
#include <gtest/gtest.h>

#include <ostream>

#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "ddz_view_fixture.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace ddztest;

struct ClockCase {
    const char* name;
    int hour, minute;
    const char* text;
};
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}
class PanelClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PanelClock, ShowsTwoDigitHoursAndMinutes) {
    // The time is set by hand, so the result does not depend on the machine's clock or time zone.
    std::tm local{};
    local.tm_hour = GetParam().hour;
    local.tm_min = GetParam().minute;
    EXPECT_EQ(DDZGamePanel::formatTime(local), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Times, PanelClock,
                         ::testing::Values(ClockCase{"MorningPadsBoth", 9, 5, "09 : 05"},
                                           ClockCase{"Midnight", 0, 0, "00 : 00"},
                                           ClockCase{"LateEvening", 23, 59, "23 : 59"}),
                         [](const auto& test) { return std::string(test.param.name); });

class DDZPanel : public DDZViewTest {
protected:
    std::shared_ptr<DDZGamePanel> panel() const { return view->modules().gamePanel(); }
    engine::NodePtr node(const char* name) const { return panel() ? panel()->field(name) : nullptr; }
    std::string text(const char* name) const {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node(name));
        return label ? label->string() : "<none>";
    }
    bool visible(const char* name) const {
        auto n = node(name);
        return n && n->isVisible();
    }
    // Clicks are let through half a second apart.
    void press(const char* name) {
        ASSERT_TRUE(node(name)) << name;
        // The wait comes before the tap and also moves the panel's own timers on, so two presses
        // in a row are 0.6 s apart.
        host.advance(600);
        tapAt(centreOf(node(name)));
    }
};

TEST_F(DDZPanel, ShowsTheCheckinsBaseScoreAndMultipleOverTheTable) {
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->parent().get(), view.get());
    seatUserAt(0);  // cellscore 100, ratio 2
    EXPECT_EQ(text("DDZ_GPanel_Text_BaseScore"), "100");
    EXPECT_EQ(text("DDZ_GPanel_Text_MutipleScore"), "2");
    // The panel shows the current time, so only the separator between hours and minutes can be
    // checked.
    EXPECT_NE(text("DDZ_GPanel_Text_Time").find(" : "), std::string::npos);
    EXPECT_TRUE(visible("DDZ_GPanel_Node_System"));
    EXPECT_FALSE(visible("DDZ_GPanel_Node_Pokers"));
}

TEST_F(DDZPanel, TheDealShowsThreeBacksThenPlayTheBottomCardsAndPokersFlipsTheViews) {
    seatUserAt(0);
    deal(cards("3 44 5 66 7 8 99 T J Q K A 2 x"));
    ASSERT_TRUE(visible("DDZ_GPanel_Node_Pokers"));
    EXPECT_FALSE(visible("DDZ_GPanel_Node_System"));
    const auto backs = node("DDZ_GPanel_Layout_Pokers")->children();
    ASSERT_EQ(backs.size(), 3u);
    for (const auto& card : backs)
        EXPECT_EQ(card->name(), "-1");
    auto multiple = std::dynamic_pointer_cast<engine::ui::ImageView>(node("DDZ_GPanel_Image_Double"));
    ASSERT_TRUE(multiple);
    // The multiple's picture ends in 1 after the deal; the start record below carries a
    // bottomdouble of 2, which changes it to the one ending in 2.
    EXPECT_NE(multiple->textureName().find("ddz_gpanel_info_double_1"), std::string::npos);

    model->processStart(
        message(304, 204, {{"currentuser", 0}, {"carddata", bytes({53, 39, 36})}, {"bottomdouble", 2}}));
    const auto bottom = node("DDZ_GPanel_Layout_Pokers")->children();
    ASSERT_EQ(bottom.size(), 3u);
    EXPECT_EQ(bottom[0]->name(), "53");
    EXPECT_NE(multiple->textureName().find("ddz_gpanel_info_double_2"), std::string::npos);

    // The bottom cards are showing, so the first press uncovers the system view and the second
    // brings the cards back.
    press("DDZ_GPanel_Button_Pokers");
    EXPECT_TRUE(visible("DDZ_GPanel_Node_System"));
    EXPECT_FALSE(visible("DDZ_GPanel_Node_Pokers"));
    press("DDZ_GPanel_Button_Pokers");
    EXPECT_TRUE(visible("DDZ_GPanel_Node_Pokers"));
}

TEST_F(DDZPanel, TheSwitchReturnsAfterThreeSecondsAndASecondPressBringsTheInfoBackAtOnce) {
    press("DDZ_GPanel_Button_Switch");
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Nav")->position().y, DDZGamePanel::kFrontY);
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Info")->position().y, DDZGamePanel::kBackY);
    // Slightly more than the three seconds after which the info view returns by itself.
    host.advance(3200);
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Info")->position().y, DDZGamePanel::kFrontY) << "back by itself";

    press("DDZ_GPanel_Button_Switch");
    press("DDZ_GPanel_Button_Switch");  // 0.6 s later
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Info")->position().y, DDZGamePanel::kFrontY);
    // Longer than the whole return delay: a return still pending from the first press would run in
    // this time and move the info view away from the front.
    host.advance(4000);
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Info")->position().y, DDZGamePanel::kFrontY) << "no switch follows";
    // The sideways position is checked as well, so a view that stopped partway through its move
    // would fail.
    EXPECT_FLOAT_EQ(node("DDZ_GPanel_Node_Info")->position().x, DDZGamePanel::kViewX);
}

TEST_F(DDZPanel, ExitGoesToTheLoginScene) {
    seatUserAt(0);
    // The switch brings the navigation view with Exit to the front. The next press follows 0.6 s
    // later, well before the view goes back by itself.
    press("DDZ_GPanel_Button_Switch");
    press("DDZ_GPanel_Button_Exit");
    // The change of scene needs frames to run before the current scene can be asked for its name.
    runFrames(2);
    EXPECT_EQ(ui().HCCurrentScene()->getName(), "login.HCLoginView");
}

}  // namespace
