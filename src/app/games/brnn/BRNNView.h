#pragma once
// The table scene of 百人牛牛 until the game is built (see HCStandInTable). The bull table is left for
// the hall, not for a room list.
#include "app/modules/game/HCStandInTable.h"

class BRNNView : public HCStandInTable {
public:
    static const ViewClass& viewClass();

    // Asks "退出提示"; its Done logs out and shows the hall.
    void keyHandler();

protected:
    std::string gameTitle() const override { return "百人牛牛"; }
};

class BRNNModel : public HCStandInTableModel {};
