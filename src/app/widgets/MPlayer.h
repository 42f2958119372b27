#pragma once
// One seat of the hold'em table: frame, rim, state picture, avatar, card marker, name, chips, status line,
// the winner glow, the holder of the hole cards shown at a showdown, nine dealer spots and six bet spots.
// Its parts are the layout "Widgets.MPlayer"; the glow is the timeline "Games.DZ.Source.Effect.
// dzpk_tx_yingpai2", attached stopped at speed 1. The seat keeps no game state except whether it is taken;
// the table view drives it and writes into its parts. Every part passes the seat's opacity and colour on.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/nodes/Sprite.h"

namespace layout {
class Timeline;
}

class MPlayer;
using MPlayerPtr = std::shared_ptr<MPlayer>;

class MPlayer : public engine::Sprite {
public:
    static constexpr const char* kPicture = "default/hide.png";
    static constexpr const char* kParts = "Widgets.MPlayer";
    static constexpr const char* kGlow = "Games.DZ.Source.Effect.dzpk_tx_yingpai2";
    static constexpr engine::Size kBuiltSize{100, 100};
    // The touch area and the size the turn light aims from.
    static constexpr engine::Size kSeatSize{110, 150};
    static constexpr int kDealerSpots = 9;
    static constexpr int kBetSpots = 6;
    // What a bet spot's chip node (its child "addScore") keeps in its user data: the amount shown and the
    // six chip counts of its stack.
    static constexpr const char* kChipValue = "chipValue";
    static constexpr const char* kNumList = "numList";

    static MPlayerPtr CreateCustomNode();
    static const char* GetBaseType() { return "Sprite"; }

    MPlayer();

    // Frame, avatar, marker, name and chips shown; the rim stays as it is.
    void userIn();
    // Rim, frame, avatar, marker, name and chips hidden; state picture, status, glow and spots untouched.
    void userOut();
    // All nine dealer spots hidden, then spot `index` (0..8) set to `show`; no index or another: all hidden.
    void isDuser(bool show, std::optional<int> index = std::nullopt);
    // The glow shown or hidden; its timeline runs on either way.
    void isVectory(bool show);
    void setStatus(const std::string& text = "");
    // The bet spot in use, chosen by index 0..3 (`left` takes the spots left of the seat, `right` those
    // right of it); every spot hidden first, the chosen one shown only on a taken seat. The chosen spot's
    // chip node forgets the amount and counts it showed. Another index keeps the spot in use (shown again on
    // a taken seat).
    void left(int index);
    void right(int index);
    // A turn begins or the turns are cleared: the seat itself does not change.
    void userSelect() {}
    void userUnSelect() {}

    void onEnter() override;

    bool isEmpty = true;
    engine::NodePtr addScore;  // the bet spot in use, none until one is chosen
    engine::NodePtr imgBG, imgSide, imgState, txtName, handCard;
    engine::NodePtr vectory;  // the glow, carrying its timeline as `animation`
    std::shared_ptr<layout::Timeline> vectoryAnimation;

    const engine::NodePtr& dealerSpot(int index) const {
        return dealerSpots_[static_cast<std::size_t>(index)];
    }
    // In the order addScore1, addScore2, addScore31, addScore32, addScore41, addScore42.
    const engine::NodePtr& betSpot(int index) const { return betSpots_[static_cast<std::size_t>(index)]; }

private:
    void build();
    void choose(int index, bool toTheLeft);

    engine::NodePtr avatar_, marker_, txtScore_, txtStatus_;
    std::array<engine::NodePtr, kDealerSpots> dealerSpots_{};
    std::array<engine::NodePtr, kBetSpots> betSpots_{};
};
