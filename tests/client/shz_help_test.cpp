// The slot help popup from the room list: the first tab at every opening, the page moved in half a
// second after the popup opens and not before, the tabs switching pages, and a popup closed sooner whose
// delayed move does nothing.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/help/HCShzHelpView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "help_fixture.h"

namespace {

// The base opens the popup through the room list and keeps that list in list_, which the reopening
// below uses.
class SHZHelp : public halltest::RoomListHelp<HCShzHelpView> {
protected:
    SHZHelp() : RoomListHelp("shz") {}
    // Whether a tab's label has the selected look (white).
    static bool white(const ViewBase& popup, const char* tab) {
        // Compares red and green and leaves blue out. A missing tab or label counts as not
        // selected.
        auto button = popup.field(tab);
        auto label = button ? std::dynamic_pointer_cast<engine::ui::Text>(button->getChildByName("Text_22")) : nullptr;
        return label && label->textColor().r == 255 && label->textColor().g == 255;
    }
    // The selected tab is the disabled one, so this and white describe the same state from two
    // sides.
    static bool enabled(const ViewBase& popup, const char* tab) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(popup.field(tab));
        return button && button->isEnabled();
    }
};

TEST_F(SHZHelp, ShowsTheRulesPageHalfASecondAfterOpening) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    // Just short of the half second, so the page is loaded but not yet moved. The 0.1 s further
    // down brings the time to 0.55 s.
    seconds(0.45);
    // The page is held in a static weak pointer, so it must be locked, and a popup that is gone
    // yields null.
    auto web = HCShzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->parent(), help->getResourceNode());
    EXPECT_EQ(web->contentSize(), (engine::Size{720, 370}));
    EXPECT_EQ(web->url(), "help/cuilan/shuihu-help01.html");
    EXPECT_FALSE(web->loadedFile().empty()) << "found through the file search";
    // The page is 720 wide, so x = 720 is its right edge. With that left of 0 in world space, no
    // part of it is visible.
    EXPECT_LT(web->convertToWorldSpace({720, 0}).x, 0) << "still off screen while the popup pops in";
    seconds(0.1);
    EXPECT_EQ(web->position(), (engine::Vec2{568, 245}));
    EXPECT_NE(web->shownText().find("规则介绍"), std::string::npos);
    EXPECT_FALSE(enabled(*help, "ShzHelp_btn1"));
    EXPECT_TRUE(enabled(*help, "ShzHelp_btn2"));
    EXPECT_TRUE(enabled(*help, "ShzHelp_btn3"));
}

TEST_F(SHZHelp, EachTabLoadsItsPageAndStaysSelected) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    seconds(1);
    auto web = HCShzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    // Handed straight to the view's touch handler, so no screen position matters.
    help->touchUp(help->field("ShzHelp_btn3"));
    EXPECT_EQ(web->url(), "help/cuilan/shuihu-help03.html");
    EXPECT_NE(web->shownText().find("第4线"), std::string::npos);
    help->touchUp(help->field("ShzHelp_btn2"));
    EXPECT_EQ(web->url(), "help/cuilan/shuihu-help02.html");
    EXPECT_NE(web->shownText().find("倍率介绍"), std::string::npos);
    EXPECT_TRUE(enabled(*help, "ShzHelp_btn1"));
    EXPECT_FALSE(enabled(*help, "ShzHelp_btn2"));
    EXPECT_TRUE(enabled(*help, "ShzHelp_btn3"));
    EXPECT_FALSE(white(*help, "ShzHelp_btn1"));
    EXPECT_TRUE(white(*help, "ShzHelp_btn2"));
    EXPECT_FALSE(white(*help, "ShzHelp_btn3"));
    // Only the three packaged pages are ever asked for.
    help->loadHelpView(4);
    help->loadHelpView(0);
    // The list is in order of request: page 1 from the opening, then 3 and 2 from the tabs. The
    // numbers 4 and 0 above add nothing, not even a failed request.
    EXPECT_EQ(web->requests(),
              (std::vector<std::string>{"help/cuilan/shuihu-help01.html", "help/cuilan/shuihu-help03.html",
                                        "help/cuilan/shuihu-help02.html"}));

    // Opened again, it starts on the first tab.
    ui().removeWithNode(HCShzHelpView::viewClass().viewName());
    seconds(0.5);
    list_->touchUp(list_->field("RoomList_HelpBtn"));
    auto again = std::dynamic_pointer_cast<HCShzHelpView>(ui().HCCurrentNode());
    ASSERT_TRUE(again);
    // A short wait is enough, since the tab is selected on opening and does not wait for the
    // delayed move.
    seconds(0.1);
    EXPECT_FALSE(enabled(*again, "ShzHelp_btn1"));
    EXPECT_TRUE(enabled(*again, "ShzHelp_btn2"));
    EXPECT_TRUE(white(*again, "ShzHelp_btn1"));
    EXPECT_FALSE(white(*again, "ShzHelp_btn2"));
    EXPECT_EQ(HCShzHelpView::WebView.lock()->url(), "help/cuilan/shuihu-help01.html");
}

TEST_F(SHZHelp, APopupClosedSoonerMovesNothingLater) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    // Closes the popup while the move is still pending; the second that follows runs well past its
    // due time.
    seconds(0.3);
    // Holding the page here keeps it alive after the popup is removed, so its position can still
    // be read.
    auto web = HCShzHelpView::WebView.lock();
    ASSERT_TRUE(web);
    ui().removeWithNode(HCShzHelpView::viewClass().viewName());
    seconds(1);
    EXPECT_EQ(web->position(), (engine::Vec2{-5680, 245})) << "the closed popup's page stays where it was";
}

}  // namespace
