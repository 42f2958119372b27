#pragma once
// What the table's popups read of the table view that opened them, and what they tell it. A popup is
// handed its host when the table opens it; a popup opened elsewhere has none and shows the table's
// defaults.
#include "app/games/brnn/BRNNTableState.h"

class ViewBase;

class BRNNPopupHost {
public:
    virtual ~BRNNPopupHost() = default;
    virtual const BRNNTableState& table() const = 0;
    // The popup leaves the screen: the table forgets it.
    virtual void popupClosed(const ViewBase& popup) = 0;
    // The stand-player list has counted the players without a seat.
    virtual void standPlayersCounted(int count) = 0;
};
