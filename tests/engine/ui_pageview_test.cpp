/*
 * Drives a page view with synthetic touches and checks which page it settles on. The fixture
 * builds the pages and records page turns and the end of touches in two vectors, and the tests
 * compare these with the final page and container position. Animations advance just when frames
 * are stepped, so a test must step enough of them before it looks at a position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ui/PageView.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Three 284 x 213 pages in a page view at (100, 100).
class PageViews : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the pages are added to its scene at the end.
        EngineTest::SetUp();
        pages = ui::PageView::create();
        pages->setContentSize({284, 213});
        pages->setPosition(100, 100);
        for (int i = 0; i < 3; ++i) {
            auto page = ui::Layout::create();
            page->setContentSize({284, 213});
            pages->addPage(page);
        }
        pages->addEventListener([this](const ui::PageViewPtr& p) { turns.push_back(p->currentPageIndex()); });
        pages->addTouchEventListener([this](const ui::WidgetPtr&, ui::TouchEventType t) {
            if (t == ui::TouchEventType::Ended) releases.push_back("ended");
            if (t == ui::TouchEventType::Canceled) releases.push_back("canceled");
        });
        scene->addChild(pages);
    }
    // A slow drag (no fling): ten moves a frame apart.
    void drag(float dx) {
        // The start point lies inside the view, which covers 100 to 384 across and 100 to 313 up.
        const Vec2 from{250, 200};
        director().dispatchTouch(TouchPhase::Began, from);
        for (int i = 1; i <= 10; ++i) {
            // Six frames pass between moves, a tenth of a second. With dx = -100 the finger goes
            // 10 px in that time, about 100 px per second.
            stepFrames(6, 1.0 / 60);
            director().dispatchTouch(TouchPhase::Moved, from + Vec2{dx * static_cast<float>(i) / 10, 0});
        }
        // The finger rests at its last place before it lifts, so the release carries no speed. The
        // 60 frames afterwards give the page a second to settle.
        stepFrames(6, 1.0 / 60);
        director().dispatchTouch(TouchPhase::Moved, from + Vec2{dx, 0});
        director().dispatchTouch(TouchPhase::Ended, from + Vec2{dx, 0});
        stepFrames(60, 1.0 / 60);
    }

    ui::PageViewPtr pages;
    std::vector<std::size_t> turns;
    std::vector<std::string> releases;
};

// A quarter of a page is 284 / 4 = 71 px: a drag of 100 passes it, and the 50 of the next test
// does not. Turning also cancels the touch, so a listener does not take the swipe for a tap.
TEST_F(PageViews, ASwipeOverAQuarterTurnsThePageAndIsNoTap) {
    drag(-100);
    EXPECT_EQ(pages->currentPageIndex(), 1u);
    EXPECT_EQ(turns, (std::vector<std::size_t>{1}));
    EXPECT_EQ(releases, (std::vector<std::string>{"canceled"}));
    EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, -284);
}

TEST_F(PageViews, AShortDragSpringsBack) {
    drag(-50);
    EXPECT_EQ(pages->currentPageIndex(), 0u);
    EXPECT_TRUE(turns.empty());
    EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, 0);
}

TEST_F(PageViews, NoPageBeforeTheFirst) {
    drag(150);
    EXPECT_EQ(pages->currentPageIndex(), 0u);
    EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, 0);
    pages->scrollToPage(2);
    stepFrames(60, 1.0 / 60);
    EXPECT_EQ(pages->currentPageIndex(), 2u);
    // Page 2 starts two page widths in, so the container sits at -2 x 284 = -568.
    EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, -568);
}

}  // namespace
