#pragma once
// A seated player on one of the table's six seats: a button showing the seat's plate, the player's head
// and coins (no name). A tap on my own seat stands me up, but not within 30 s of sitting down (on the
// device clock); a tap on another player's opens the small personal card.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"

namespace engine {
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class BRNNSeatUserSprite;
using BRNNSeatUserSpritePtr = std::shared_ptr<BRNNSeatUserSprite>;

class BRNNSeatUserSprite : public engine::ui::Button {
public:
    static constexpr const char* kPlate = "Games/BRNN/brnnGame/brnn_user_pop.png";
    static constexpr const char* kMine = "Games/BRNN/brnnGame/brnn_my_pop.png";
    static constexpr const char* kOther = "Games/BRNN/brnnGame/brnn_other_pop.png";
    // Whole seconds a player sits before a tap on the seat stands him up.
    static constexpr std::int64_t kSitSeconds = 30;

    static BRNNSeatUserSpritePtr create(bool mine, int seat, const nlohmann::ordered_json& player);
    void initData(bool mine, const nlohmann::ordered_json& player, int seat);

    // My own seat: stands me up (150, 3), unless I sat down less than 30 s ago.
    void clickEvent();
    // Another player's seat: his small personal card.
    void showUserInfo();

    // The coins shown, as others update them.
    void showScore(std::int64_t score);

    bool mine = false;
    std::shared_ptr<engine::Sprite> userSetBg;
    std::shared_ptr<engine::ui::Text> userTextScore;
    std::int64_t userScore = 0;
    std::shared_ptr<engine::Sprite> headPic;
    int userSiteId = -1;
    std::int64_t userId = -1;
    nlohmann::ordered_json userInfo;
    std::int64_t currentTime = 0;
};
