#pragma once
// The reward pool's amount above the areas and the trend popup while it is open. Its own nodes only.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

class BRNNGameRecord;
class ViewBase;
namespace engine::ui {
class Text;
}  // namespace engine::ui

class BRNNRecordPool {
public:
    void find(const ViewBase& table);
    void forget();

    void poolChanged(std::int64_t amount);
    // The trend popup opened, or one of the table's popups closed.
    void recordOpened(const std::shared_ptr<BRNNGameRecord>& popup);
    void popupClosed(const ViewBase& popup);
    // The trend record's items came: the open popup shows them.
    void recordsArrived(const nlohmann::ordered_json& items);

    std::weak_ptr<BRNNGameRecord> recordLayer;

private:
    std::weak_ptr<engine::ui::Text> pool_;
};
