#pragma once
// The table scene of 捕鱼 until the game is built (see HCStandInTable).
#include "app/modules/game/HCStandInTable.h"

class VUDAClassicView : public HCStandInTable {
public:
    static const ViewClass& viewClass();

protected:
    std::string gameTitle() const override { return "捕鱼"; }
};

class VUDAClassicModel : public HCStandInTableModel {};
