#pragma once
// The hold'em table view's controls as the view asks for them (DZTableControls): the action buttons and
// automatic toggles (DZActionControls) and the raise panel (DZAddScore) on the view's nodes. They read the
// hand flow's flags and switch the panels through the view, which they hold weakly.
#include <memory>

#include "app/games/dz/DZTableControls.h"

class DZActionControls;
class DZAddScore;
class DZGameView;

class DZGameControls : public DZTableControls {
public:
    explicit DZGameControls(const std::shared_ptr<DZGameView>& view);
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
    class Table;
    std::shared_ptr<Table> table_;
    std::shared_ptr<DZAddScore> addScore_;
    std::unique_ptr<DZActionControls> actions_;
};
