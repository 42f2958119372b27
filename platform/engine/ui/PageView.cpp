/*
 * Lays pages side by side in the scroll view's container and ties the container's offset to the
 * current page index. Releasing a drag picks a target page, turnTo records it and starts the
 * auto-scroll, and autoScrollStep eases the container to that page's offset. Inserting, removing
 * or resizing lays the pages out again and shows the current one at once.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"

namespace engine::ui {

PageViewPtr PageView::create() {
    return std::make_shared<PageView>();
}

PageView::PageView() {
    setDirection(ScrollDirection::Horizontal);
    setInertiaScrollEnabled(false);
}

void PageView::addPage(const NodePtr& page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(const NodePtr& page, std::size_t index) {
    if (!page || page->hasParent()) return;
    // An index past the end appends.
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(std::min(index, pages_.size())), page);
    addToContainer(page);
    layoutPages();
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index >= pages_.size()) return;
    NodePtr page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    page->removeFromParent();
    // With three pages and the last one current, removing it moves the index from 2 to 1; with no
    // pages left it stays 0.
    if (current_ >= pages_.size() && current_ > 0) current_ = pages_.size() - 1;
    layoutPages();
}

void PageView::removeAllPages() {
    for (const NodePtr& page : pages_)
        page->removeFromParent();
    pages_.clear();
    current_ = 0;
    layoutPages();
}

void PageView::sizeChanged() {
    ScrollView::sizeChanged();
    layoutPages();
}

Vec2 PageView::pageOffset(std::size_t index) const {
    // Page 2 of a 300 wide view rests at x = -600.
    return {-contentSize().width * static_cast<float>(index), innerContainerPosition().y};
}

void PageView::layoutPages() {
    const Size view = contentSize();
    setInnerContainerSize(
        {view.width * static_cast<float>(std::max<std::size_t>(1, pages_.size())), view.height});
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const NodePtr& page = pages_[i];
        // Adding the anchor's share of the size puts an unscaled page's lower-left corner on its
        // slot, whatever its anchor.
        page->setPosition(Vec2{view.width * static_cast<float>(i), 0} +
                          page->anchorPoint().scaled(page->contentSize().toVec2()));
    }
    moveContainerTo(pageOffset(current_));
}

void PageView::setCurrentPageIndex(std::size_t index) {
    if (pages_.empty()) return;
    stopAutoScroll();
    current_ = std::min(index, pages_.size() - 1);
    moveContainerTo(pageOffset(current_));
}

void PageView::turnTo(std::size_t index) {
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    const bool turned = index != current_;
    current_ = index;
    velocity_ = {};
    // The index is stored and the glide started before the callback runs, so the callback reads
    // the new page and may itself jump elsewhere.
    startAutoScroll();
    if (turned && turnCallback_) {
        auto self = std::static_pointer_cast<PageView>(shared_from_this());
        auto fn = turnCallback_;
        guarded("page view callback", [&] { fn(self); });
    }
}

void PageView::scrollToPage(std::size_t index) {
    turnTo(index);
}

void PageView::touchEnded(const Touch& touch) {
    // Decided before the base reports the release.
    const float width = contentSize().width;
    const Vec2 moved = convertToNodeSpace(touch.location) - convertToNodeSpace(touch.startLocation);
    swiped_ = isDragging() && std::fabs(moved.x) > width / 4;
    if (swiped_) {
        // The base class's touchCancelled is skipped on purpose: it would call releaseDrag too,
        // and the drag must be released once.
        Widget::touchCancelled(touch);
        releaseDrag();
        return;
    }
    ScrollView::touchEnded(touch);
}

void PageView::releaseDrag() {
    const float width = contentSize().width;
    // With width 400, page 1 current and the container at -520, shift is 120, over the quarter of
    // 100, so the view turns forward.
    const float shift = -innerContainerPosition().x - width * static_cast<float>(current_);
    ScrollView::releaseDrag();  // measures the fling
    const float speed = velocity_.x;
    std::size_t target = current_;
    const bool forward = shift > width / 4 || speed < -kFlingSpeed;
    const bool back = shift < -width / 4 || speed > kFlingSpeed;
    if (forward && current_ + 1 < pages_.size()) target = current_ + 1;
    if (back && current_ > 0) target = current_ - 1;
    // Called even when the target is the current page, which glides the container back to rest.
    turnTo(target);
}

void PageView::autoScrollStep(double dt) {
    const Vec2 goal = pageOffset(current_);
    Vec2 pos = innerContainerPosition();
    // Capped at 1 so a long frame lands on the goal and does not overshoot it.
    const float k = std::min(1.f, 12.f * static_cast<float>(dt));
    pos = pos + (goal - pos) * k;
    // Easing alone only approaches the goal; the snap lets the equality test below end the glide.
    if (pos.distance(goal) < 0.5f) pos = goal;
    moveContainerTo(pos);
    if (pos == goal) stopAutoScroll();
}

}  // namespace engine::ui
