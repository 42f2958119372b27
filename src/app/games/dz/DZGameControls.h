#pragma once
// The hold'em table's controls as the screen asks for them (DZTableControls): the action buttons and
// automatic toggles (DZActionControls) and the raise panel (DZAddScore) on the table's nodes. They read the
// hand flow's flags, switch the panels and send the user's actions through the callbacks the view wires
// (DZControlsLink).
#include <memory>

#include "app/games/dz/DZControlsTable.h"
#include "app/games/dz/DZTableControls.h"

class DZActionControls;
class DZAddScore;

class DZGameControls : public DZTableControls {
public:
    // Finds the panels under root (the table's layout).
    DZGameControls(const engine::NodePtr& root, DZControlsLink::Calls calls);
    ~DZGameControls() override;

    bool trunAround() override;
    void btnAutoClick(int n) override;
    void mustAllIn() override;
    void raisePanel(const RaiseValues& values) override;
    void hideRaisePanel() override;
    bool touchUp(const engine::NodePtr& node) override;
    void forget() override;

    DZAddScore& addScore() const { return *addScore_; }
    DZActionControls& actions() const { return *actions_; }

private:
    std::shared_ptr<DZControlsLink> table_;
    std::shared_ptr<DZAddScore> addScore_;
    std::unique_ptr<DZActionControls> actions_;
};
