#pragma once
// The bull badge of a hand: its base, the hand type's picture in the badge's colour (1 in the player's
// favour, 2 the banker's own hand, 3 against the player) and, under it, the player's gain or loss on the
// area with the multiple, or "没有下注".
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/nodes/Sprite.h"

class BRNNCowSprite;
using BRNNCowSpritePtr = std::shared_ptr<BRNNCowSprite>;

class BRNNCowSprite : public engine::Sprite {
public:
    static constexpr const char* kBase = "Games/BRNN/cardRes/brnn_niu_type_bg.png";

    // amountBase and winRate are absent for the banker's own hand; `myBanker` hides the no-bet text.
    static BRNNCowSpritePtr create(int colour, int oxNum, std::optional<std::int64_t> amountBase,
                                   std::optional<int> winRate, bool myBanker);
    void initData(int colour, int oxNum, std::optional<std::int64_t> amountBase, std::optional<int> winRate,
                  bool myBanker);

    // The badge colour of a hand slot (0 the banker) by its WinRate and the player's role.
    static int colourOf(int slot, int winRate, bool myBanker);
    // The type picture of a colour and a type.
    static std::string typePicture(int colour, int oxNum);
    // "+1.5W" or "-4W": the sign of the multiple and the size of amount times multiple.
    static std::string amountText(std::int64_t amountBase, int winRate);

    engine::NodePtr numPic, scoreNum, beilvNum, meiXiaZhu;
};
