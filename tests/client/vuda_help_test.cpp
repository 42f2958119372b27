// The fishing help popup from the fishing room list: the window alone for the first second, then the
// unscaled page on the holder in the window's middle; a popup closed sooner is left alone by its delayed
// move; taps inside the 938 x 527 window keep it, a tap beside it closes it.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/help/HCVudaHelpView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/WebView.h"
#include "help_fixture.h"

namespace {

class VUDAHelp : public halltest::RoomListHelp<HCVudaHelpView> {
protected:
    VUDAHelp() : RoomListHelp("by") {}
    // A point of the web view in the window's own frame (origin at its bottom-left corner).
    static engine::Vec2 inWindow(const HCVudaHelpView& help, const engine::ui::WebView& web,
                                 engine::Vec2 at) {
        return help.getResourceNode()->convertToNodeSpace(web.convertToWorldSpace(at));
    }
};

TEST_F(VUDAHelp, ShowsTheWindowAloneForASecondThenThePageUnscaled) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getResourceNode()->contentSize(), (engine::Size{938, 527}));
    seconds(0.95);
    auto web = HCVudaHelpView::webView.lock();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->parent(), help->field("VudaHelp_node"));
    EXPECT_EQ(web->contentSize(), (engine::Size{860, 410}));
    EXPECT_EQ(web->url(), "help/cuilan/buyu-help.html");
    EXPECT_FALSE(web->loadedFile().empty()) << "found through the file search";
    EXPECT_FALSE(web->scalesPageToFit());
    EXPECT_LT(inWindow(*help, *web, {860, 0}).x, 0) << "still out of sight";
    seconds(0.1);
    EXPECT_EQ(web->position(), (engine::Vec2{0, 0}));
    const engine::Vec2 low = inWindow(*help, *web, {0, 0});
    const engine::Vec2 high = inWindow(*help, *web, {860, 410});
    EXPECT_NEAR(low.x, 39.2, 0.01);
    EXPECT_NEAR(low.y, 45, 0.01);
    EXPECT_NEAR(high.x, 899.2, 0.01);
    EXPECT_NEAR(high.y, 455, 0.01);
    EXPECT_NE(web->shownText().find("鱼阵"), std::string::npos);
    EXPECT_EQ(web->requests(), (std::vector<std::string>{"help/cuilan/buyu-help.html"}));
}

TEST_F(VUDAHelp, APopupClosedWithinTheSecondIsNotTouchedLater) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    seconds(0.5);
    std::weak_ptr<engine::ui::WebView> weak = HCVudaHelpView::webView;
    auto web = weak.lock();
    ASSERT_TRUE(web);
    ui().removeWithNode(HCVudaHelpView::viewClass().viewName());
    seconds(1.5);
    EXPECT_EQ(web->position(), (engine::Vec2{-2000, 0})) << "the closed popup's page stays where it was";
    EXPECT_FALSE(help->hasParent());
    EXPECT_EQ(ui().HCCurrentNode(), nullptr);
}

TEST_F(VUDAHelp, TapsInsideTheWindowKeepItOpenAndATapBesideItClosesIt) {
    auto help = openFromTheRoomList();
    ASSERT_TRUE(help);
    seconds(1.2);
    tapAt({568 + 380, 320 - 200});  // the page's lower corner, inside the window
    seconds(0.3);
    EXPECT_EQ(ui().HCCurrentNode(), help);
    tapAt({568 + 520, 320});  // beside the window, on the mask
    seconds(0.3);
    EXPECT_EQ(ui().HCCurrentNode(), nullptr);
}

}  // namespace
