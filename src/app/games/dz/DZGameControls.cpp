#include "app/games/dz/DZGameControls.h"

#include "app/core/HCFields.h"
#include "app/games/dz/DZActionControls.h"
#include "app/games/dz/DZControlsTable.h"
#include "app/games/dz/DZGameView.h"
#include "app/games/dz/DZRules.h"
#include "app/games/dz/dzutils/DZAddScore.h"

// The view as the controls see it.
class DZGameControls::Table : public DZControlsTable {
public:
    explicit Table(const std::shared_ptr<DZGameView>& view) : view_(view) {}

    std::shared_ptr<DZGameModel> tableModel() const override {
        auto view = view_.lock();
        return view ? view->model() : nullptr;
    }
    bool userPlaysInHand() const override {
        auto view = view_.lock();
        if (!view || !view->GameHandCardBack) return false;
        const int chair = view->myChair();
        if (chair < 0) return false;
        const auto plays = DZRules::perChairFlags(HCFields::list(*view->GameHandCardBack, "PlayStatus"));
        return plays[static_cast<std::size_t>(chair)];
    }
    bool userMayCheck() const override {
        auto view = view_.lock();
        return view && view->canLookCard;
    }
    bool onlyAllInLeft() const override {
        auto view = view_.lock();
        return view && view->isMustAllIN;
    }
    void onlyAllInFound() override {
        if (auto view = view_.lock()) view->isMustAllIN = true;
    }
    void controlPanelStatus(int n) override {
        if (auto view = view_.lock()) view->controlPanelStatus(n);
    }
    void forget() { view_.reset(); }

private:
    std::weak_ptr<DZGameView> view_;
};

DZGameControls::DZGameControls(const std::shared_ptr<DZGameView>& view) : table_(std::make_shared<Table>(view)) {
    const engine::NodePtr root = view ? view->getResourceNode() : nullptr;
    addScore_ = DZAddScore::create(root ? root->getChildByName("panelAddScore") : nullptr, table_);
    actions_ = std::make_unique<DZActionControls>(root, table_, addScore_);
}

DZGameControls::~DZGameControls() = default;

bool DZGameControls::trunAround() {
    return actions_->trunAround();
}

void DZGameControls::btnAutoClick(int n) {
    actions_->btnAutoClick(n);
}

void DZGameControls::mustAllIn() {
    actions_->mustAllIn();
}

void DZGameControls::raisePanel(const RaiseValues& values) {
    DZAddScore& panel = *addScore_;
    if (values.realValueMax) panel.realValueMax = *values.realValueMax;
    if (values.realValueMin) panel.realValueMin = *values.realValueMin;
    if (values.poolValue) panel.poolValue = *values.poolValue;
    if (values.addScoreValue) panel.addScoreValue = static_cast<double>(*values.addScoreValue);
    if (values.realValue) panel.realValue = *values.realValue;
    if (values.AddLessScore) panel.AddLessScore = *values.AddLessScore;
    if (values.hasPucliCard) panel.hasPucliCard = *values.hasPucliCard;
    if (values.firstAdd) panel.firstAdd = *values.firstAdd;
}

void DZGameControls::hideRaisePanel() {
    addScore_->setVisible(false);
}

bool DZGameControls::touchUp(const engine::NodePtr& node) {
    return actions_->touchUp(node);
}

void DZGameControls::forget() {
    table_->forget();
}
