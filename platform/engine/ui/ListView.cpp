/*
 * Lays items out in a row or column inside a scrolling container. items_ holds the order, while
 * the container holds the same nodes as children, so adding and removing update both. Each such
 * change ends in refreshView, which recomputes the container size and all positions from scratch.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

ListViewPtr ListView::create() {
    return std::make_shared<ListView>();
}

ListView::ListView() = default;

void ListView::pushBackCustomItem(const NodePtr& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const NodePtr& item, std::size_t index) {
    // A null item, or one that already has a parent, is ignored, not moved here.
    if (!item || item->hasParent()) return;
    // An index past the end is cut to the item count, so the item is appended.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    addToContainer(item);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    // This copy keeps the item alive after the erase, until it has been detached.
    NodePtr item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeAllItems() {
    for (const NodePtr& item : items_)
        item->removeFromParent();
    items_.clear();
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(ListGravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::refreshView() {
    const bool horizontal = direction() == ScrollDirection::Horizontal;
    const Size view = contentSize();
    float total = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Size s = items_[i]->contentSize();
        // The margin goes only between items: three items 50 high with a margin of 10 total 170.
        total += (horizontal ? s.width : s.height) + (i > 0 ? margin_ : 0);
    }
    setInnerContainerSize(horizontal ? Size{total, view.height} : Size{view.width, total});
    // Read back so that the positions follow the size the container really has, even if it differs
    // from the total.
    const Size inner = innerContainerSize();
    // y grows upwards, so a column starts at the top and works down: with a height of 170, those
    // three items get lower edges at 120, 60 and 0.
    float along = horizontal ? 0 : inner.height;
    for (const NodePtr& item : items_) {
        const Size s = item->contentSize();
        const Vec2 anchor = item->anchorPoint();
        Vec2 corner;  // lower-left corner of the item in the container
        if (horizontal) {
            // A gravity meant for the other axis matches neither test and leaves the item at the
            // bottom edge.
            float y = 0;
            if (gravity_ == ListGravity::Top) y = inner.height - s.height;
            if (gravity_ == ListGravity::CenterVertical) y = (inner.height - s.height) / 2;
            corner = {along, y};
            along += s.width + margin_;
        } else {
            float x = 0;
            if (gravity_ == ListGravity::Right) x = inner.width - s.width;
            if (gravity_ == ListGravity::CenterHorizontal) x = (inner.width - s.width) / 2;
            along -= s.height;
            corner = {x, along};
            along -= margin_;
        }
        // A position refers to the anchor, not the corner: a 100 by 50 item anchored at its middle
        // with its corner at (0, 120) is set to (50, 145).
        item->setPosition(corner + anchor.scaled(s.toVec2()));
    }
}

}  // namespace engine::ui
