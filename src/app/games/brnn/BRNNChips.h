#pragma once
// Chips and bets on the table: the four areas (their touch and the rectangles chips land in), the plates
// and texts of my own and the table's totals, the five chip buttons with their value labels and the glow
// behind the chosen one, and the chips lying on each area (on the table's card node). Its own nodes only;
// the table view tells it what happened and it reads the table's state from its source.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/HCGlobals.h"
#include "app/games/brnn/BRNNTableState.h"
#include "engine/core/Node.h"

class ViewBase;
namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

class BRNNChips {
public:
    // The chip buttons' value labels carry this tag; the glow carries kGlowTag.
    static constexpr int kChipLabelTag = 9;
    static constexpr int kGlowTag = 2000;

    // Finds the chip buttons, the glow's holder and the card node the chips lie on.
    void find(const ViewBase& table, BRNNTableSource source);
    // Finds the areas (each tagged with its wire index 0-3) and their plates, which hide.
    void areasFound(const ViewBase& table);
    // Finds the texts of my own and the table's totals.
    void totalsFound(const ViewBase& table);
    // The table closed: the glow leaves and no node of its scene is reached again.
    void forget();

    // The chip buttons got their value labels; a touch on one tells `chosen` its number 1-5.
    void chipsLabelled(std::function<void(int)> chosen);
    // The glow was made behind the first chip button.
    void glowMade();
    bool hasGlow() const { return !clipNode.expired(); }
    // The buttons beyond the first `offered` were dimmed.
    void chipsDimmed(int offered);
    // Chip `index` (1-5) was chosen: it takes the highlight among the offered buttons, and the glow.
    void chipChosen(int index);
    // The offered chip buttons were switched on or off, the glow with them.
    void chipsSwitched(bool on);
    void areasSwitched(bool on);
    // I have no coins left: the glow leaves the buttons.
    void glowParked();

    // The table's per-area totals and my own came, after a bet or a broadcast.
    void totalsShown(const std::array<std::int64_t, 4>& tableTotals);
    // A snapshot's totals: their chips lie on the areas at once.
    void snapshotLaid(const std::array<std::int64_t, 4>& totals);
    // My bet of `chips` chips on area 0-3 flew from my head, also while I sit.
    void myBetFlown(int area, std::int64_t tableTotal, int chips);
    // A seat's (0-5) new bets flew from its chair, `chips[area]` onto each area.
    void seatBetFlown(int seat, const std::array<int, 4>& chips);
    // The stand players' bet of `chips` chips on area 0-3 flew from their button.
    void standBetFlown(int area, int chips);

    // The settlement: the banker collected an area (1-4) he won; he paid `paid` chips into one he lost;
    // an area's chips went to its recipients (chairs). The banker's chips leave `step` s apart.
    void areaCollected(int area);
    void bankerPaid(int area, int paid, double step);
    void areaHandedOut(int area, const std::vector<int>& recipients);

    // The table was cleared: the plates hide, the totals empty and the chips leave the areas.
    void cleared();

    using NodeRef = std::weak_ptr<engine::Node>;
    // The four area images in the order tian, di, xuan, huang; their wire index is their place.
    std::array<engine::NodePtr, 4> areaArray;
    std::array<std::vector<NodeRef>, 4> areaArrayArray;  // the chips lying on each area
    std::vector<std::weak_ptr<engine::ui::Button>> bottomButtonArray;
    std::array<std::weak_ptr<engine::ui::ImageView>, 4> areaBottomImgArray;
    std::array<std::weak_ptr<engine::ui::Text>, 4> myShowScores;
    std::array<std::weak_ptr<engine::ui::Text>, 4> otherShowScores;
    // The glow over the chosen chip button.
    std::weak_ptr<engine::Node> clipNode;

private:
    const BRNNTableState* table() const;
    // The glow behind the chosen button, at the buttons' height while I have coins.
    void placeGlow();
    // A chip of area 1-4 lies on its area from now on.
    void listChip(int area, const engine::NodePtr& chip);
    // `chips` chips of area 0-3 fly from `from`, one every 0.02 s; a seat's flight reseeds the table's
    // generator before each chip.
    void fly(HCPoint from, int area, int chips, bool reseeded);

    BRNNTableSource source_;
    std::weak_ptr<engine::Node> cards_;
    std::weak_ptr<engine::Node> flash_;
};
