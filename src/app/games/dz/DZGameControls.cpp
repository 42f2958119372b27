/*
 * Builds the raise panel and the action buttons around one shared link to the table, and forwards
 * the table view's calls to them. The link is made first because both parts are given it. The
 * buttons also get the raise panel, since they open it and read its amount.
 */
#include "app/games/dz/DZGameControls.h"

#include "app/games/dz/DZActionControls.h"
#include "app/games/dz/dzutils/DZAddScore.h"

DZGameControls::DZGameControls(const engine::NodePtr& root, DZControlsLink::Calls calls)
    : table_(std::make_shared<DZControlsLink>(std::move(calls))) {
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

// Only the values that are set are copied; an unset one leaves the panel's present value standing,
// so a caller can update a single field.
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

// Empties the link's callbacks, after which the buttons find no table state and send nothing.
void DZGameControls::forget() {
    table_->forget();
}
