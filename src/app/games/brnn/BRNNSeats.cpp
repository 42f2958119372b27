/*
 * Keeps each seat in one of two looks: its button when free, or a player sprite at the same place
 * when taken. find() must run first, since the other methods reach the scene through the weak
 * references it fills; forget() empties them. The table owns the sprites as children, and
 * onSeatStateArray only observes them to tell which seats are occupied. Seat numbers outside 0 to
 * 5 are ignored.
 */
#include "app/games/brnn/BRNNSeats.h"

#include <string>

#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/custom/BRNNSeatUserSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

namespace {

// The order fixes the seat numbers: 0 to 2 on the left, 3 to 5 on the right. seatBet relies on
// this split.
const std::array<const char*, 6> kSeats{"brnn_Button_user_left1",  "brnn_Button_user_left2",
                                        "brnn_Button_user_left3",  "brnn_Button_user_right1",
                                        "brnn_Button_user_right2", "brnn_Button_user_right3"};

bool isSeat(int seat) {
    return seat >= 0 && seat <= 5;
}

}  // namespace

void BRNNSeats::find(ViewBase& table) {
    // shared_from_this needs a table that is already owned by a shared_ptr, so this cannot run
    // from the table's constructor.
    table_ = table.shared_from_this();
    for (int seat = 0; seat < 6; ++seat) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(table.field(kSeats[seat]));
        if (button) button->setTag(seat);
        // A button missing from the layout leaves an empty entry, and seatTaken then does nothing
        // for that seat.
        allUserSiteBtn[seat] = button;
    }
    standButton_ = table.field("brnn_btn_wuzuo");
    standBadge_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_badgeNumber"));
}

void BRNNSeats::forget() {
    *this = {};
}

void BRNNSeats::seatTaken(bool mine, int seat, const nlohmann::ordered_json& player) {
    auto table = table_.lock();
    auto button = isSeat(seat) ? allUserSiteBtn[seat].lock() : nullptr;
    if (!table || !button) return;
    // A sprite a newer push replaces goes first.
    table->removeChildByTag(kSeatSpriteTag + seat);
    auto sprite = BRNNSeatUserSprite::create(mine, seat, player);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(button->position());
    sprite->setTag(kSeatSpriteTag + seat);
    sprite->setName("brnn_seat_user" + std::to_string(seat));
    table->addChild(sprite);
    onSeatStateArray[seat] = sprite;
    button->setEnabled(false);
    button->setVisible(false);
}

void BRNNSeats::seatFreed(int seat) {
    // A seat without a live sprite is left alone, so freeing it twice has no further effect.
    if (!isSeat(seat) || onSeatStateArray[seat].expired()) return;
    onSeatStateArray[seat].reset();
    if (auto button = allUserSiteBtn[seat].lock()) {
        button->setEnabled(true);
        button->setVisible(true);
    }
    if (auto table = table_.lock()) table->removeChildByTag(kSeatSpriteTag + seat);
}

// The seated player's sprite keeps the coins in its coin text.
void BRNNSeats::seatCoinsChanged(int seat, std::optional<std::int64_t> coins, std::int64_t spent) {
    if (!isSeat(seat)) return;
    auto sitter = std::dynamic_pointer_cast<BRNNSeatUserSprite>(onSeatStateArray[seat].lock());
    // Given coins win over spent, even when they are 0. Without them, a sprite holding 5000 and a
    // spent of 200 shows 4800.
    if (sitter) sitter->showScore(coins ? *coins : sitter->userScore - spent);
}

void BRNNSeats::seatBet(int seat) {
    // A negative seat takes the other branch and is rejected there by isSeat.
    if (seat >= 3) {
        leftLeaned(seat);
    } else {
        rightLeaned(seat);
    }
}

void BRNNSeats::leftLeaned(int seat) {
    if (isSeat(seat)) BRNNActionUtil::leftVibrate(onSeatStateArray[seat].lock());
}

void BRNNSeats::rightLeaned(int seat) {
    if (isSeat(seat)) BRNNActionUtil::rightVibrate(onSeatStateArray[seat].lock());
}

void BRNNSeats::standCounted(int count) {
    if (auto badge = standBadge_.lock()) badge->setString(std::to_string(count));
}

void BRNNSeats::standBet() {
    BRNNActionUtil::upVibrate(standButton_.lock());
}
