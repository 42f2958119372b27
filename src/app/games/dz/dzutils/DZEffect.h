#pragma once
// The hold'em table's drawing helpers, one object for the process: card bytes turned into card faces (a
// face kept per variant and byte for the life of the process), amounts as stacks of at most six chips,
// and the chip spots that show them. No game rule: the table view decides what is shown and when.
#include <array>
#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

class DZEffect {
public:
    static constexpr const char* kCardSheet = "DZ/Source/PList/card.plist";
    static constexpr const char* kChipImage = "DZ/Source/Image/Public/choumamang1_";  // + class + ".png"
    static constexpr const char* kCardNum = "cardNum";      // a face's card byte (int)
    static constexpr const char* kChipValue = "chipValue";  // a chip node's amount (std::int64_t)
    static constexpr const char* kNumList = "numList";      // its last six counts (ChipCounts)
    static constexpr int kMargin = 5;

    using ChipCounts = std::array<std::int64_t, 6>;

    static DZEffect& instance();

    // (rank, suit bits) of a card byte.
    static std::pair<int, int> getCardReal(int card);
    // Rank 1-13 and one of the four suit bits; 0 and anything else is no card.
    static bool isCard(int card);
    // The face of a card byte: the hole-card variant (mine) or the board variant (with its picture). The
    // same byte and variant give the same node, handed out detached from any parent, its actions stopped,
    // visible, opaque and upright. None ("card value error") for a byte that is no card.
    engine::SpritePtr packetCard(int card, bool mine = false);
    // A sprite of the card sheet's frame "<stem>.png", the sheet loaded when the frame is missing.
    static engine::SpritePtr getCardPNG(const std::string& stem);

    // The six counts of an amount: below 50, one 50, hundreds, thousands, ten thousands, the rest.
    static ChipCounts getChipColorNum(std::int64_t amount);
    // One chip image per class with a count, class 1 first, and the counts.
    static std::pair<std::vector<engine::SpritePtr>, ChipCounts> getAddScoreImg(std::int64_t amount);
    // Adds the amount to what a chip spot (or a seat's bet spot in use) shows, or shows setTo instead;
    // the stack falls in from above, the bottom chip first. Old chip images go only when a class appears.
    static void addScoreEffect(const engine::NodePtr& target, std::optional<std::int64_t> amount,
                               std::optional<std::int64_t> setTo = std::nullopt, const std::string& prefix = "");

    // Seven chips fly from one node to another in their common parent, arriving from 150 to 1050 ms and
    // gone when they land; their classes come from this object's own generator.
    void getScoreEffect(const engine::NodePtr& parent, const engine::NodePtr& fromNode, const engine::NodePtr& toNode);
    // The seat's turn ring over its imgSide, full in 15 s; one runs at a time.
    void progessCircle(const engine::NodePtr& seat);
    void progessCircleStop();
    // The turn light turns to the seat in 500 ms and stretches to it in three equal steps of the 200-ms
    // timer list; the steps stop once the light has left the scene.
    void trunLightRota(const engine::NodePtr& light, const engine::NodePtr& seat);
    // Each seat moves along the places of the next `steps` seats in chair order, 200 ms a place; the
    // user's seat calls onDone with itself when it arrives.
    using RoundDone = std::function<void(const engine::NodePtr& seat)>;
    static void allPlayerRound(const std::vector<engine::NodePtr>& seats, int steps, const engine::NodePtr& player,
                               RoundDone onDone);
    // A hole card flies from its holder's origin to target in 500 ms.
    static void headCardEffect(const engine::NodePtr& card, engine::Vec2 target);
    // The board faces (places 3-7 of the table's card list) slide in from the board's top-left corner.
    static void publicCardEffect(const std::vector<engine::NodePtr>& cards, const engine::NodePtr& board);

    static constexpr std::int64_t kTurnMs = 15000;  // the turn ring's run (the table's turn limit)
    static constexpr const char* kProgress = "progress";
    static constexpr const char* kImgSide = "imgSide";

    // The turn ring now running, if any.
    engine::NodePtr currDrawMap() const { return currDrawMap_.lock(); }
    // The step function of the turn light's length; replaced at each turn of the light.
    std::function<void()> refreshScaleY;

    // The faces made so far (tests).
    std::size_t cachedFaces() const { return cardCache.size(); }

private:
    DZEffect() = default;
    // Keyed by (hole-card variant, card byte).
    std::map<std::pair<bool, int>, engine::SpritePtr> cardCache;
    std::weak_ptr<engine::Node> currDrawMap_;
    std::mt19937 chipRandom_{20240611};
};
