#pragma once
// The table's six seats and the stand players' button: the seat buttons (each tagged with its seat
// 0-5), the sprite of the player sitting on a seat, the stand players' count badge. Its own nodes only;
// the table view tells it what happened.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

class ViewBase;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class BRNNSeats {
public:
    // The seat sprites' tags on the table: 300 + seat.
    static constexpr int kSeatSpriteTag = 300;

    // Finds the seat buttons, the stand button and its badge in the table's layout; the seat sprites go
    // onto the table itself.
    void find(ViewBase& table);
    // The table closed: nothing of its scene is reached again.
    void forget();

    // A player sat down on a seat (0-5), me or another: his sprite replaces the seat's button.
    void seatTaken(bool mine, int seat, const nlohmann::ordered_json& player);
    // The seat is free again: its button comes back.
    void seatFreed(int seat);
    // The coins of a seat's player: set to `coins` when given, else lowered by `spent`.
    void seatCoinsChanged(int seat, std::optional<std::int64_t> coins, std::int64_t spent);
    // A seat's player bet: he leans towards the table (right-hand seats left, left-hand ones right).
    void seatBet(int seat);
    void leftLeaned(int seat);
    void rightLeaned(int seat);
    void standCounted(int count);
    // The stand players bet: their button nods.
    void standBet();

    std::array<std::weak_ptr<engine::Node>, 6> onSeatStateArray;  // the seated player's sprite, or none
    std::array<std::weak_ptr<engine::ui::Button>, 6> allUserSiteBtn;

private:
    std::weak_ptr<engine::Node> table_;
    std::weak_ptr<engine::Node> standButton_;
    std::weak_ptr<engine::ui::Text> standBadge_;
};
