// The hold'em help popup from the room list: the first tab at every opening, the page moved in half a
// second after the popup opens and not before, the tabs switching pages, and a popup closed sooner whose
// delayed move does nothing.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/help/HCDzHelpView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "help_fixture.h"

namespace {

// The base fixture gets the popup's class and the game name "texas", and each test starts from its
// openFromTheRoomList.
class DZHelp : public halltest::RoomListHelp<HCDzHelpView> {
protected:
    DZHelp() : RoomListHelp("texas") {}
    // A missing field or one that is not a button gives false, just like a disabled tab. A false
    // result therefore proves little alone, but across these tests each tab is also seen enabled
    // once.
    static bool enabled(const ViewBase& popup, const char* tab) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(popup.field(tab));
        return button && button->isEnabled();
    }
};

TEST_F(DZHelp, ShowsThePlayPageHalfASecondAfterOpening) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    // This stops just short of the half second. The 0.1 s further down brings the total to 0.55 s,
    // so the move falls between the two groups of checks.
    seconds(0.45);
    auto web = HCDzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->parent(), help->getResourceNode());
    EXPECT_EQ(web->contentSize(), (engine::Size{779, 390}));
    EXPECT_EQ(web->url(), "help/cuilan/dezhou-help01.html");
    EXPECT_FALSE(web->loadedFile().empty()) << "found through the file search";
    // x = 779 is the page's right edge, so a negative world x there puts the whole width left of
    // the screen's origin.
    EXPECT_LT(web->convertToWorldSpace({779, 0}).x, 0) << "still off screen while the popup pops in";
    seconds(0.1);
    EXPECT_EQ(web->position(), (engine::Vec2{569, 260}));
    EXPECT_NE(web->shownText().find("玩法介绍"), std::string::npos);
    EXPECT_FALSE(enabled(*help, "DzHelp_btn1"));
    EXPECT_TRUE(enabled(*help, "DzHelp_btn2"));
    EXPECT_TRUE(enabled(*help, "DzHelp_btn3"));
}

TEST_F(DZHelp, EachTabLoadsItsPageAndStaysSelected) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    seconds(1);
    auto web = HCDzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    // Tab 3 is pressed before tab 2, so the list of requests below reads 01, 03, 02 and shows real
    // order.
    help->touchUp(help->field("DzHelp_btn3"));
    EXPECT_EQ(web->url(), "help/cuilan/dezhou-help03.html");
    EXPECT_NE(web->shownText().find("皇家同花顺"), std::string::npos);
    help->touchUp(help->field("DzHelp_btn2"));
    EXPECT_EQ(web->url(), "help/cuilan/dezhou-help02.html");
    EXPECT_NE(web->shownText().find("操作介绍"), std::string::npos);
    EXPECT_TRUE(enabled(*help, "DzHelp_btn1"));
    EXPECT_FALSE(enabled(*help, "DzHelp_btn2"));
    EXPECT_TRUE(enabled(*help, "DzHelp_btn3"));
    // Only the three packaged pages are ever asked for.
    help->loadHelpView(4);
    help->loadHelpView(0);
    // The calls with 4 and 0 must add nothing here, neither a fourth entry nor a repeat.
    EXPECT_EQ(web->requests(),
              (std::vector<std::string>{"help/cuilan/dezhou-help01.html", "help/cuilan/dezhou-help03.html",
                                        "help/cuilan/dezhou-help02.html"}));

    // Opened again, it starts on the first tab.
    ui().removeWithNode(HCDzHelpView::viewClass().viewName());
    seconds(0.5);
    list_->touchUp(list_->field("RoomList_HelpBtn"));
    auto again = std::dynamic_pointer_cast<HCDzHelpView>(ui().HCCurrentNode());
    ASSERT_TRUE(again);
    seconds(0.1);
    EXPECT_FALSE(enabled(*again, "DzHelp_btn1"));
    EXPECT_TRUE(enabled(*again, "DzHelp_btn2"));
    // The handle is locked again because web was taken from the first popup.
    EXPECT_EQ(HCDzHelpView::WebView.lock()->url(), "help/cuilan/dezhou-help01.html");
}

TEST_F(DZHelp, APopupClosedSoonerMovesNothingLater) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    // The popup goes at 0.3 s, while its move is still pending. The second that follows runs well
    // past the due time.
    seconds(0.3);
    auto web = HCDzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    ui().removeWithNode(HCDzHelpView::viewClass().viewName());
    seconds(1);
    // Holding web keeps the page readable after its popup has gone. An x of 569 would mean the
    // move ran anyway.
    EXPECT_EQ(web->position(), (engine::Vec2{-5690, 260})) << "the closed popup's page stays where it was";
}

}  // namespace
