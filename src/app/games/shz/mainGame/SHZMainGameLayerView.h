#pragma once
// The table scene of 水浒传 until the game is built (see HCStandInTable).
#include "app/modules/game/HCStandInTable.h"

class SHZMainGameLayerView : public HCStandInTable {
public:
    static const ViewClass& viewClass();

protected:
    std::string gameTitle() const override { return "水浒传"; }
};

class SHZMainGameLayerModel : public HCStandInTableModel {};
