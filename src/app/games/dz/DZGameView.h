#pragma once
// The table scene of 德州扑克 until the game is built (see HCStandInTable).
#include "app/games/dz/DZGameModel.h"
#include "app/modules/game/HCStandInTable.h"

class DZGameView : public HCStandInTable {
public:
    static const ViewClass& viewClass();

protected:
    std::string gameTitle() const override { return "德州扑克"; }
};
