#pragma once
// Horizontal pages the width of the view. A drag over a quarter of the width, or a fling, turns to the next
// page on release; less springs back. A release after a drag past that threshold reports canceled, so a
// swipe is not taken for a tap.
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView;
using PageViewPtr = std::shared_ptr<PageView>;

class PageView : public ScrollView {
public:
    using TurnCallback = std::function<void(const PageViewPtr& sender)>;
    static constexpr float kFlingSpeed = 600;  // pixels per second

    static PageViewPtr create();
    PageView();

    void addPage(const NodePtr& page);
    void insertPage(const NodePtr& page, std::size_t index);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<NodePtr>& pages() const { return pages_; }

    std::size_t currentPageIndex() const { return current_; }
    // Glides there (reports the turn when the index changes).
    void scrollToPage(std::size_t index);
    // Goes there at once.
    void setCurrentPageIndex(std::size_t index);
    void addEventListener(TurnCallback fn) { turnCallback_ = std::move(fn); }

protected:
    void sizeChanged() override;
    void touchEnded(const Touch& touch) override;
    void releaseDrag() override;
    void autoScrollStep(double dt) override;

private:
    void layoutPages();
    void turnTo(std::size_t index);
    Vec2 pageOffset(std::size_t index) const;

    std::vector<NodePtr> pages_;
    std::size_t current_ = 0;
    bool swiped_ = false;
    TurnCallback turnCallback_;
};

}  // namespace engine::ui
