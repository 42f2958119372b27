#pragma once
// The free-gold list's model: asks for the three ways' figures, and asks for and claims relief money,
// each under the wait spinner; fills the row descriptors of LocalDataSystem, credits relief money to the
// player record and shows the relief answers. It listens from the popup's creation until its close.
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

// What the model tells the popup.
class HCFreeGoldPage {
public:
    virtual ~HCFreeGoldPage() = default;
    // The row descriptors are set: build the rows.
    virtual void createTableView() = 0;
};

class HCFreeGoldLayerModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // 0: the free-score figures (2, 0); 1: relief claims left (2, 4); 2: claim relief money (2, 5).
    void sendMessageMyGame(int kind);
    void queryFreeGlod(const NetMessage& message);
    // The row descriptors from infoArray.
    void modifyCellData();
    void queryBenefits(const NetMessage& message);
    void receiveBenefits(const NetMessage& message);

    // The entries of the last free-score reply that had any.
    nlohmann::ordered_json infoArray = nlohmann::ordered_json::array();
};
