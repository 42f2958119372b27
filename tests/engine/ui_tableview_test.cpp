/*
 * Checks that a table shows just the rows in view, reuses its cells while it scrolls, and tells a
 * tap on a row from a drag. The fixture supplies the handlers that the table asks for its row
 * count, row size and cells, and records touched rows, scroll events and the cells it had to
 * create. Handlers are set before the first reloadData, which fills the table by calling them.
 * World y grows upwards, so dragging up brings in later rows.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineFixture.h"
#include "engine/ui/TableView.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// 100 rows of 50 in a 300 x 400 table at (100, 100): 8 rows in view.
class TableViews : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        table = ui::TableView::create({300, 400});
        table->setPosition(100, 100);
        // Reads the member when it is called, so a test can change rows and call reloadData to get
        // a table of another length.
        table->setNumberOfCellsHandler([this](ui::TableView&) { return rows; });
        table->setCellSizeHandler([](ui::TableView&, std::size_t) { return Size{300, 50}; });
        table->setCellAtIndexHandler([this](ui::TableView& t, std::size_t) {
            // A cell that scrolled out of view is taken back first. A new one is created when none
            // is spare, and its address goes into made, whose size then shows how well the cells
            // are reused.
            auto cell = t.dequeueCell();
            if (!cell) {
                cell = ui::TableViewCell::create();
                made.insert(cell.get());
            }
            return cell;
        });
        table->setCellTouchedHandler(
            [this](ui::TableView&, const ui::TableViewCellPtr& cell) { touched.push_back(cell->idx()); });
        table->addEventListener([this](const ui::ScrollViewPtr&, ui::ScrollEvent e) {
            scrolls += e == ui::ScrollEvent::Scrolling;
        });
        scene->addChild(table);
        table->reloadData();
    }
    // Moves the finger in equal steps, one frame apart, and lifts it at once after the last. The
    // table may still be gliding then, so tests step more frames before they check where it came
    // to rest.
    void drag(Vec2 from, Vec2 to, int steps) {
        director().dispatchTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            director().dispatchTouch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
            stepFrames(1, 1.0 / 60);
        }
        director().dispatchTouch(TouchPhase::Ended, to);
    }
    std::set<std::size_t> shownRows() const {
        std::set<std::size_t> rowsShown;
        for (const auto& cell : table->visibleCells())
            rowsShown.insert(cell->idx());
        return rowsShown;
    }

    std::size_t rows = 100;
    ui::TableViewPtr table;
    std::set<const void*> made;
    std::vector<std::size_t> touched;
    int scrolls = 0;
};

TEST_F(TableViews, FillFromTheTopWithOnlyTheRowsInView) {
    // A height of 400 holds 400 / 50 = 8 rows.
    EXPECT_EQ(shownRows(), (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Row 0 sits at the top of the view.
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 50}).y, 500);
}

TEST_F(TableViews, RecycleCellsWhileScrolling) {
    // Six drags of 300 px move the content by up to 1800 px, or 36 rows, and the first visible row
    // must then be past 20.
    for (int i = 0; i < 6; ++i)
        drag({250, 150}, {250, 450}, 10);
    stepFrames(120, 1.0 / 60);
    EXPECT_GT(*shownRows().begin(), 20u);
    // Eight rows fit exactly, and a ninth shows while the edge cuts through a row. At most ten
    // cells may be made, however far the table scrolls.
    EXPECT_LE(made.size(), 10u);
    for (const auto& cell : table->visibleCells())
        EXPECT_EQ(cell->parent(), table->innerContainer());
}

TEST_F(TableViews, ShortContentStaysAtTheTop) {
    // Three rows take 150 of the 400 px; the empty space must lie below them and not above.
    rows = 3;
    table->reloadData();
    EXPECT_EQ(shownRows(), (std::set<std::size_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 50}).y, 500);
}

TEST_F(TableViews, DoNotScrollWithContentScrollOff) {
    table->setContentScroll(false);
    const Vec2 before = table->innerContainerPosition();
    drag({250, 150}, {250, 450}, 10);
    stepFrames(30, 1.0 / 60);
    EXPECT_EQ(table->innerContainerPosition(), before);
    EXPECT_EQ(shownRows().size(), 8u);
}

TEST_F(TableViews, ReportATouchedCellOnlyForATapWithoutADrag) {
    // The touch lands in row 0, which covers y from 450 to 500, and moves just 2 px each way, so
    // it still counts as a tap.
    director().dispatchTouch(TouchPhase::Began, {250, 470});
    director().dispatchTouch(TouchPhase::Ended, {252, 468});
    EXPECT_EQ(touched, (std::vector<std::size_t>{0}));
    drag({250, 150}, {250, 300}, 5);
    // The size is still 1 after a drag that began and ended on rows.
    EXPECT_EQ(touched.size(), 1u);
}

TEST_F(TableViews, ReloadGoesBackToTheTopAndReportsAScroll) {
    drag({250, 150}, {250, 450}, 10);
    stepFrames(60, 1.0 / 60);
    // The table has to be away from the top first, or the check after the reload would prove
    // nothing.
    ASSERT_NE(*shownRows().begin(), 0u);
    // Clears what the drag counted, so that the scroll event found below comes from reloadData.
    scrolls = 0;
    table->reloadData();
    EXPECT_EQ(*shownRows().begin(), 0u);
    EXPECT_GE(scrolls, 1);
}

}  // namespace
