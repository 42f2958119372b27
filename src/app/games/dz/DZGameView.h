#pragma once
// The nine-seat hold'em table, "dz.DZGameView" (layout "DZ"). It owns the model (through ViewBase), the
// table's screen (DZTableScreen, which the model tells what happened through DZTablePage) and the
// controls the screen holds; it hands the screen the model's state and its reports, and the model the
// screen weakly. It implements no page: it routes touches to the model and the screen, opens the shop,
// the take-in dialog and the player cards, and leaves the table.
#include <memory>
#include <string>

#include "app/games/dz/DZGameModel.h"
#include "app/games/dz/DZTableScreen.h"
#include "app/games/dz/DZTakeInTable.h"
#include "app/modules/game/HCGame.h"

class DZGameView : public HCGame, public DZTakeInTable {
public:
    static const ViewClass& viewClass();

    static constexpr const char* kMusic = "DZ/Sound/Tex-background";

    std::shared_ptr<DZGameModel> model() const;
    const DZTableState& table() const;

    void onCreate() override;
    void onShow() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& node) override;

    // Leaves the table: through the back key's question while a hand holds the user, else at once.
    void outRoom();
    // What the take-in dialog shows: the limits, and the user's coins and table chips.
    DZTakeInLimits takeInLimits() const override;
    void chipsTakenIn(const nlohmann::ordered_json& answer) override;

    // The node of that name anywhere in the table's layout.
    engine::NodePtr node(const std::string& name) const;

    // The table's screen: the seats, cards, chips and panels (tests reach them here).
    DZTableScreen screen{*this};
};
