#pragma once
// The banker's block at the top of the table: his head, name and coins, and the banker button with its
// caption, and the banker-queue popup while it is open. Its own nodes only; the table view tells it what
// happened.
#include <cstdint>
#include <memory>
#include <string>

class BRNNBankerList;
class BRNNBankerListPage;
class ViewBase;
namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

class BRNNBankerBlock {
public:
    void find(const ViewBase& table);
    void forget();

    // The banker of the round: his avatar (0 the system banker's), name and coins.
    void bankerChanged(int face, const std::string& name, std::int64_t coins);
    // The system holds the bank again: its name and coins (the head stays).
    void systemBankerBack(const std::string& name, std::int64_t coins);
    void bankerCoinsChanged(std::int64_t coins);
    // The banker button's caption, and whether it takes a touch.
    void buttonCaptioned(const std::string& caption, bool enabled);
    // The head's size on the table after the first snapshot.
    void headScaled(float scale);
    // The queue popup opened, or one of the table's popups closed.
    void queueOpened(const std::shared_ptr<BRNNBankerList>& popup);
    void popupClosed(const ViewBase& popup);
    // The open queue popup, else null.
    BRNNBankerListPage* queuePage() const;

    std::weak_ptr<BRNNBankerList> bankerListLayer;

private:
    std::weak_ptr<engine::ui::ImageView> head_;
    std::weak_ptr<engine::ui::Text> name_;
    std::weak_ptr<engine::ui::Text> coins_;
    std::weak_ptr<engine::ui::Button> button_;
    std::weak_ptr<engine::ui::Text> caption_;
};
