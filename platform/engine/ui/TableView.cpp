/*
 * Lays out a recycling list on a scroll view. reloadData asks the count and size handlers once and
 * stores running sums in offsets_, and cellRect turns those into rectangles without calling a
 * handler. Each scroll move reaches layoutCells through offsetChanged; it sends cells that left
 * the view to recycled_ and then asks the cell handler for the rows that came in. A row without a
 * cell is simply absent from shown_, so the next layout asks for it again.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Guard.h"

namespace engine::ui {

TableViewCellPtr TableViewCell::create() {
    return std::make_shared<TableViewCell>();
}

TableViewCell::TableViewCell() = default;

TableViewPtr TableView::create(Size viewSize) {
    auto table = std::make_shared<TableView>();
    if (viewSize.width > 0 || viewSize.height > 0) table->setContentSize(viewSize);
    return table;
}

TableView::TableView() {
    setDirection(ScrollDirection::Vertical);
}

// Needs index < numberOfCells(), since it reads the entry after it unchecked. With heights 40, 60
// and 50 the offsets are 0, 40, 100, 150; in a container 150 high, row 1 gets y = 150 - 100 = 50
// top-down, or y = 40 bottom-up.
Rect TableView::cellRect(std::size_t index) const {
    const Size inner = innerContainerSize();
    const float start = offsets_[index], end = offsets_[index + 1];
    if (!vertical()) return {start, 0, end - start, inner.height};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, start, inner.width, end - start};
    return {0, inner.height - end, inner.width, end - start};
}

void TableView::reloadData() {
    for (auto& [index, cell] : shown_) {
        cell->setIdx(TableViewCell::kNoIndex);
        cell->removeFromParent(false);
        recycled_.push_back(cell);
    }
    shown_.clear();

    std::size_t n = 0;
    if (count_) guarded("table view cell count", [&] { n = count_(*this); });
    // One entry more than there are rows, so that the last row has an end and back() is the total
    // even with no rows.
    offsets_.assign(n + 1, 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        Size s;
        if (size_) guarded("table view cell size", [&] { s = size_(*this, i); });
        // A negative size counts as 0, which keeps the offsets ascending; layoutCells gives such a
        // row no cell.
        offsets_[i + 1] = offsets_[i] + std::max(0.f, vertical() ? s.height : s.width);
    }
    const Size view = contentSize();
    const float total = offsets_.back();
    // Resizing may call offsetChanged while the container still has its old position; the flag
    // holds back a layout until the container is home.
    layingOut_ = true;
    setInnerContainerSize(vertical() ? Size{view.width, total} : Size{total, view.height});
    layingOut_ = false;
    stopAutoScroll();
    const bool topFirst = vertical() && fillOrder_ == VerticalFillOrder::TopDown;
    const Vec2 home{0, topFirst ? minOffset().y : 0};
    // Already at home there is no move to trigger a layout, so the layout and the event are made
    // here.
    if (innerContainerPosition() == home) {
        layoutCells();
        report(ScrollEvent::Scrolling);
    } else {
        moveContainerTo(home);
    }
}

TableViewCellPtr TableView::dequeueCell() {
    if (recycled_.empty()) return nullptr;
    TableViewCellPtr cell = recycled_.front();
    recycled_.pop_front();
    return cell;
}

TableViewCellPtr TableView::cellAtIndex(std::size_t index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    std::vector<TableViewCellPtr> cells;
    for (const auto& [index, cell] : shown_)
        cells.push_back(cell);
    return cells;
}

void TableView::offsetChanged() {
    if (!layingOut_) layoutCells();
}

void TableView::recycle(std::size_t index) {
    auto it = shown_.find(index);
    if (it == shown_.end()) return;
    // Holds the cell past the erase, which ends both the map's reference and the iterator.
    TableViewCellPtr cell = it->second;
    shown_.erase(it);
    cell->setIdx(TableViewCell::kNoIndex);
    cell->removeFromParent(false);
    recycled_.push_back(cell);
}

void TableView::showCell(std::size_t index) {
    TableViewCellPtr cell;
    if (cell_) guarded("table view cell", [&] { cell = cell_(*this, index); });
    if (!cell) return;
    // The handler may return a waiting cell without dequeuing it; left in the list, it would be
    // handed out again while in view.
    std::erase(recycled_, cell);
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->second == cell) {  // the handler handed back a cell that shows another row
            shown_.erase(it);
            break;
        }
    }
    cell->setIdx(index);
    const Rect r = cellRect(index);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(r.origin);
    cell->setContentSize(r.size);
    if (cell->parent() != innerContainer()) {
        cell->removeFromParent(false);
        addToContainer(cell);
    }
    shown_[index] = cell;
}

void TableView::layoutCells() {
    const std::size_t n = numberOfCells();
    if (n == 0) {
        // The iterator steps on before recycle erases the entry it pointed to.
        for (auto it = shown_.begin(); it != shown_.end();)
            recycle((it++)->first);
        return;
    }
    // What the view shows, in the container's space.
    const Vec2 pos = innerContainerPosition();
    const Size view = contentSize();
    const Rect visible(-pos.x, -pos.y, view.width, view.height);
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < n; ++i) {
        const Rect r = cellRect(i);
        if (r.size.width <= 0 || r.size.height <= 0) continue;
        // Strict comparisons: with 50 to 150 in view, a row spanning 0 to 50 only touches the edge
        // and gets no cell.
        const bool overlaps = r.maxX() > visible.minX() && r.minX() < visible.maxX() &&
                              r.maxY() > visible.minY() && r.minY() < visible.maxY();
        if (overlaps) wanted.push_back(i);
    }
    // Collected first because recycle erases from shown_, and recycled before any row is shown so
    // that dequeueCell can reuse these cells at once. The search relies on wanted being ascending.
    std::vector<std::size_t> gone;
    for (const auto& [index, cell] : shown_) {
        if (!std::binary_search(wanted.begin(), wanted.end(), index)) gone.push_back(index);
    }
    for (std::size_t index : gone)
        recycle(index);
    for (std::size_t index : wanted) {
        if (!shown_.count(index)) showCell(index);
    }
}

void TableView::updateCellAtIndex(std::size_t index) {
    if (!shown_.count(index)) return;
    // The old cell joins the back of the queue, so a handler that dequeues may receive a different
    // one.
    recycle(index);
    showCell(index);
}

TableViewCellPtr TableView::cellAtWorldPoint(Vec2 world) const {
    for (const auto& [index, cell] : shown_) {
        if (cell->containsWorldPoint(world)) return cell;
    }
    return nullptr;
}

void TableView::touchEnded(const Touch& touch) {
    const bool dragged = isDragging();
    ScrollView::touchEnded(touch);
    if (dragged || !touched_ || !hitTest(touch.location)) return;
    TableViewCellPtr began = cellAtWorldPoint(touch.startLocation);
    if (!began || began != cellAtWorldPoint(touch.location)) return;
    guarded("table view cell touched", [&] { touched_(*this, began); });
}

}  // namespace engine::ui
