#pragma once
// A recycling list over a scroll view: the handlers give the number of cells, the size of cell i and the
// cell for index i (taking a recycled one from dequeueCell when there is one). Only the cells in view exist
// in the container; those that leave it wait in the recycle list. A vertical table fills from the top (a
// short content stays at the top), a horizontal one from the left. A release in the cell where the touch
// began, without a drag, reports the cell touched.
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class TableViewCell;
using TableViewCellPtr = std::shared_ptr<TableViewCell>;
class TableView;
using TableViewPtr = std::shared_ptr<TableView>;

class TableViewCell : public Node {
public:
    static TableViewCellPtr create();
    TableViewCell();
    // The row it shows, or kNoIndex while recycled.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    std::size_t idx() const { return index_; }
    void setIdx(std::size_t index) { index_ = index; }

private:
    std::size_t index_ = kNoIndex;
};

enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    using CountHandler = std::function<std::size_t(TableView& table)>;
    using SizeHandler = std::function<Size(TableView& table, std::size_t index)>;
    using CellHandler = std::function<TableViewCellPtr(TableView& table, std::size_t index)>;
    using TouchedHandler = std::function<void(TableView& table, const TableViewCellPtr& cell)>;

    static TableViewPtr create(Size viewSize = {});
    TableView();

    void setNumberOfCellsHandler(CountHandler fn) { count_ = std::move(fn); }
    void setCellSizeHandler(SizeHandler fn) { size_ = std::move(fn); }
    void setCellAtIndexHandler(CellHandler fn) { cell_ = std::move(fn); }
    void setCellTouchedHandler(TouchedHandler fn) { touched_ = std::move(fn); }

    // Asks the handlers again, goes back to the top (or left) and reports a Scrolling event.
    void reloadData();
    // A recycled cell, or null.
    TableViewCellPtr dequeueCell();
    // The cell in view showing row `index`, or null.
    TableViewCellPtr cellAtIndex(std::size_t index) const;
    std::vector<TableViewCellPtr> visibleCells() const;
    std::size_t recycledCount() const { return recycled_.size(); }
    std::size_t numberOfCells() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    // Rebuilds one row in place.
    void updateCellAtIndex(std::size_t index);

    void setVerticalFillOrder(VerticalFillOrder order) { fillOrder_ = order; }
    VerticalFillOrder verticalFillOrder() const { return fillOrder_; }
    // Dragging on or off; cell touches still arrive.
    void setContentScroll(bool on) { setScrollEnabled(on); }
    bool isContentScroll() const { return isScrollEnabled(); }

protected:
    void offsetChanged() override;
    void touchEnded(const Touch& touch) override;

private:
    bool vertical() const { return direction() != ScrollDirection::Horizontal; }
    // Row i's rectangle in the container.
    Rect cellRect(std::size_t index) const;
    void layoutCells();
    void recycle(std::size_t index);
    void showCell(std::size_t index);
    TableViewCellPtr cellAtWorldPoint(Vec2 world) const;

    CountHandler count_;
    SizeHandler size_;
    CellHandler cell_;
    TouchedHandler touched_;
    std::vector<float> offsets_;  // offsets_[i]: where row i starts along the scroll axis
    std::map<std::size_t, TableViewCellPtr> shown_;
    std::deque<TableViewCellPtr> recycled_;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    bool layingOut_ = false;
};

}  // namespace engine::ui
