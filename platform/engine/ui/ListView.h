#pragma once
// A scroll view whose items stand in a row or a column, with a margin between them and a gravity across the
// scroll axis. A vertical list puts its first item at the top.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

// Across the scroll axis: left/centre/right for vertical lists, top/centre/bottom for horizontal ones.
enum class ListGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

class ListView : public ScrollView {
public:
    static ListViewPtr create();
    ListView();

    void pushBackCustomItem(const NodePtr& item);
    void insertCustomItem(const NodePtr& item, std::size_t index);
    void removeItem(std::size_t index);
    void removeAllItems();
    const std::vector<NodePtr>& items() const { return items_; }
    NodePtr item(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

    void setItemsMargin(float margin);
    float itemsMargin() const { return margin_; }
    void setGravity(ListGravity gravity);
    ListGravity gravity() const { return gravity_; }
    // Places the items again (after an item changed its size, say).
    void refreshView();

private:
    std::vector<NodePtr> items_;
    float margin_ = 0;
    ListGravity gravity_ = ListGravity::CenterHorizontal;
};

}  // namespace engine::ui
