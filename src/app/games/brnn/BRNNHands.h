#pragma once
// Cards and hands on the table: the deal of 25 backs, the turn of the hands one a second with their
// badges, every hand face up at once, and the face and back caches. The cards and badges lie on the
// table's card node. Its own nodes only; it reads the hands from the table's source, and every delayed
// step does nothing once the table has closed.
#include <array>
#include <memory>
#include <vector>

#include "app/games/brnn/BRNNTableState.h"
#include "engine/core/Node.h"

class BRNNCardSprite;
class ViewBase;

class BRNNHands {
public:
    void find(const ViewBase& table, BRNNTableSource source);
    // The table closed: no delayed step runs and no node of its scene is reached again.
    void forget();

    // The deal started: 25 backs fly to the hands, then the hands turn.
    void dealStarted();
    // The dealt hands turn over, one a second, each with its badge and voice.
    void handsTurned();
    // Every hand lies face up with its badge, at once.
    void handsShown();
    // The table was cleared: the faces, backs and badges leave the card node.
    void cleared();

    // Cards from the caches, on the card node at z.
    std::shared_ptr<BRNNCardSprite> createCard(int suit, int number, int z);
    std::shared_ptr<BRNNCardSprite> createBMCard(int suit, int number, int z, int dealIndex);
    // The hand sorted, its first five cards.
    static std::vector<int> getUserPokerByType(std::vector<int> hand);
    // A card's number; a missing card counts as 10.
    static int getCardRealValue(const int* byte);

    // Card sprites, made once and reused by every deal and every visit.
    struct Caches {
        std::vector<std::shared_ptr<BRNNCardSprite>> cardCacheArray;    // faces, at most one per card
        std::vector<std::shared_ptr<BRNNCardSprite>> cardBMCacheArray;  // backs by deal place 1-25
    };
    static Caches& cardCaches();

    using NodeRef = std::weak_ptr<engine::Node>;
    std::array<std::vector<NodeRef>, 5> card_bm_all;  // the dealt backs, per hand slot
    std::vector<NodeRef> card_zm_all;                 // the faces on the table
    std::vector<NodeRef> cow_word_all;                // the bull badges

private:
    const BRNNTableState* table() const;
    // The faces, backs and badges of earlier hands leave the card node.
    void takeHandsOff();
    // A hand's badge as the turn and the face-up display draw it.
    engine::NodePtr makeBadge(int slot, const BRNNTableState& state) const;

    BRNNTableSource source_;
    std::weak_ptr<engine::Node> cards_;
    // The card actions' steps hold this weakly: a step of a forgotten table does nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>();
};
