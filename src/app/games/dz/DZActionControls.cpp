/*
 * Turns taps and armed toggles into the bets and folds the table sends. Control enters through
 * trunAround when the turn moves and through touchUp when a button is tapped; both read their
 * amounts with latest from the table's hand record and end in send, giveUp or a panel switch. The
 * three toggle flags link the two paths: btnAutoClick sets them on a tap, and trunAround spends
 * them when the turn comes. The table is held weakly and locked anew for each use, so once it is
 * gone these calls do nothing.
 */
#include "app/games/dz/DZActionControls.h"

#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZControlsTable.h"
#include "app/games/dz/DZTableState.h"
#include "app/games/dz/dzutils/DZAddScore.h"
#include "app/games/dz/dzutils/DZEffect.h"
#include "app/widgets/MButton.h"
#include "engine/base/Log.h"

namespace {

std::string text(const char* key) {
    return services().Language().text(key);
}

void armed(const std::shared_ptr<MButton>& button, bool on) {
    if (!button) return;
    if (on) {
        button->selected();
    } else {
        button->unselected();
    }
}

void titled(const std::shared_ptr<MButton>& button, const std::string& title) {
    if (button) button->setTitleText(title);
}

}  // namespace

DZActionControls::DZActionControls(const engine::NodePtr& root, std::weak_ptr<DZControlsTable> table,
                                   std::shared_ptr<DZAddScore> raisePanel)
    : table_(std::move(table)), raisePanel_(std::move(raisePanel)) {
    if (root) {
        panelTrunMe_ = root->getChildByName("panelTrunMe");
        panelNoTrunMe_ = root->getChildByName("panelNoTrunMe");
    }
    // With either panel missing, the button pointers all stay null. The rest of the class tests
    // for that, so no tap matches and no panel is moved.
    if (!panelTrunMe_ || !panelNoTrunMe_) {
        HC_LOG(Warn) << "dz: the table has no action panels";
        return;
    }
    panelTrunMePos = panelTrunMe_->position();
    auto button = [](const engine::NodePtr& panel, const char* name) {
        auto found = std::dynamic_pointer_cast<MButton>(panel->getChildByName(name));
        if (!found) {
            HC_LOG(Warn) << "dz: the action panel has no button " << name;
        }
        return found;
    };
    btnGiveUp_ = button(panelTrunMe_, "DZ_btnGiveUp");
    btnFollow_ = button(panelTrunMe_, "DZ_btnFollow");
    btnAddScore_ = button(panelTrunMe_, "DZ_btnAddScore");
    btnAutoLookCardGiveUp_ = button(panelNoTrunMe_, "DZ_btnAutoLookCardGiveUp");
    btnAutoLookCardFllow_ = button(panelNoTrunMe_, "DZ_btnAutoLookCardFllow");
    btnAutoFollow_ = button(panelNoTrunMe_, "DZ_btnAutoFollow");
}

// Gives 0 when the table, its state or the record is missing as well as when the field is, and the
// callers treat a call amount of 0 as a check.
std::int64_t DZActionControls::latest(const char* field) const {
    auto table = table_.lock();
    const DZTableState* state = table ? table->tableState() : nullptr;
    if (!state) return 0;
    const auto& record = state->previous2AddScoreData[1];
    return record ? HCFields::integer<std::int64_t>(*record, field, 0) : 0;
}

void DZActionControls::send(std::int64_t score, int status) {
    auto table = table_.lock();
    // A null state means the table has closed, so nothing is sent even if the link object is still
    // alive.
    if (table && table->tableState()) table->sendBet(score, status);
}

void DZActionControls::giveUp() {
    auto table = table_.lock();
    if (table && table->tableState()) table->sendGiveUp();
}

void DZActionControls::panels(int n) {
    if (auto table = table_.lock()) table->controlPanelStatus(n);
}

void DZActionControls::hideRaisePanel() {
    if (!raisePanel_) return;
    raisePanel_->setVisible(false);
    // The raise button sends whenever realValue is above 0, so clearing it makes the next tap open
    // the panel instead of betting an old amount.
    raisePanel_->realValue = 0;
}

bool DZActionControls::trunAround() {
    auto table = table_.lock();
    const DZTableState* state = table ? table->tableState() : nullptr;
    // A user who is not dealt in, has folded or is all in gets neither panel, and the toggles are
    // not consulted.
    if (!table || !state || !table->userPlaysInHand()) {
        panels(0);
        return true;
    }
    const bool canLookCard = table->userMayCheck();
    const bool isMustAllIN = table->onlyAllInLeft();
    if (state->turnMe) {
        if (autoLookCardGiveUp) {
            // Check-or-fold folds only when a call would be needed; where checking is free it
            // sends a bet of 0 instead.
            if (canLookCard) {
                send(0, kCheck);
            } else {
                giveUp();
            }
            // Disarming after the send makes a toggle act for one turn only; left armed, it would
            // act again at the next one.
            btnAutoClick(0);
            return true;
        }
        // This toggle never commits the whole stack: if only all-in is left, it falls through, is
        // cleared below, and the user gets the buttons to decide. Otherwise a call amount of 0
        // goes out as a check and, say, 200 as a call.
        if (autoLookCardFllow && !isMustAllIN) {
            const std::int64_t toCall = latest("AddLessScore");
            send(toCall, toCall == 0 ? kCheck : kCall);
            btnAutoClick(0);
            return true;
        }
        if (autoFollow) {
            // Call-any accepts the all-in too, sending BetMaxScore as the amount.
            if (isMustAllIN) {
                send(latest("BetMaxScore"), kAllIn);
            } else {
                send(latest("AddLessScore"), kCheck);
            }
            btnAutoClick(0);
            return true;
        }
        // Clears a toggle that did not fire and hides the raise panel before the user's own
        // buttons appear.
        btnAutoClick(0);
        panels(1);
        if (panelTrunMe_) panelTrunMe_->setPosition(panelTrunMePos);
        return false;
    }
    // While a toggle is armed the panel switch is left alone. The position and the raise amount
    // are still reset.
    if (!autoLookCardGiveUp && !autoLookCardFllow && !autoFollow) panels(2);
    if (panelNoTrunMe_) panelNoTrunMe_->setPosition(panelTrunMePos);
    if (raisePanel_) raisePanel_->realValue = 0;
    return false;
}

// Modes 1 to 3 flip their own flag and clear the other two, which keeps at most one toggle armed;
// tapping an armed toggle therefore disarms it. The buttons are redrawn from the flags at the end,
// so look and state agree.
void DZActionControls::btnAutoClick(int n) {
    if (raisePanel_) raisePanel_->setVisible(false);
    const std::string followAny = text("followany");
    switch (n) {
        case 0:
            autoLookCardGiveUp = autoLookCardFllow = autoFollow = false;
            titled(btnAutoLookCardFllow_, text("lookorfllow"));
            titled(btnAutoFollow_, followAny);
            break;
        case 1:
            autoLookCardGiveUp = !autoLookCardGiveUp;
            autoLookCardFllow = autoFollow = false;
            titled(btnAutoFollow_, followAny);
            break;
        case 2:
            autoLookCardFllow = !autoLookCardFllow;
            autoLookCardGiveUp = autoFollow = false;
            titled(btnAutoFollow_, followAny);
            break;
        case 3:
            autoFollow = !autoFollow;
            autoLookCardGiveUp = autoLookCardFllow = false;
            break;
        // Drops only check/call and leaves the other two flags as they were.
        case 4:
            autoLookCardFllow = false;
            break;
        default:
            return;
    }
    armed(btnAutoLookCardGiveUp_, autoLookCardGiveUp);
    armed(btnAutoLookCardFllow_, autoLookCardFllow);
    armed(btnAutoFollow_, autoFollow);
}

void DZActionControls::mustAllIn() {
    auto table = table_.lock();
    if (const DZTableState* state = table ? table->tableState() : nullptr) {
        // The record itself is changed, so later reads of AddLessScore see the all-in amount: with
        // a call of 500 and a BetMaxScore of 300, both fields read 300 afterwards.
        if (const auto& record = state->previous2AddScoreData[1])
            (*record)["AddLessScore"] = HCFields::integer<std::int64_t>(*record, "BetMaxScore", 0);
    }
    if (btnAddScore_) btnAddScore_->setVisible(false);
    titled(btnFollow_, text("allin"));
    if (table) table->onlyAllInFound();
}

bool DZActionControls::touchUp(const engine::NodePtr& sender) {
    // Buttons that were not found are null, so a null sender would otherwise match the first of
    // them and fold the hand.
    if (!sender) return false;
    if (sender == btnGiveUp_) {
        hideRaisePanel();
        panels(0);
        giveUp();
    } else if (sender == btnFollow_) {
        hideRaisePanel();
        std::int64_t amount = latest("AddLessScore");
        int status = amount == 0 ? kCheck : kCall;
        auto table = table_.lock();
        // All-in overrides both amount and status, whatever the call amount said.
        if (table && table->onlyAllInLeft()) {
            amount = latest("BetMaxScore");
            status = kAllIn;
        }
        panels(0);
        send(amount, status);
    } else if (sender == btnAddScore_) {
        if (!raisePanel_) return true;
        // The first tap finds realValue at 0 and toggles the panel; once the panel has set an
        // amount, say 400, the next tap sends it as a raise and clears it.
        if (raisePanel_->realValue > 0) {
            DZEffect::instance().progessCircleStop();
            send(raisePanel_->realValue, kRaise);
            raisePanel_->realValue = 0;
            panels(0);
            raisePanel_->setVisible(false);
        } else {
            raisePanel_->changeVisible(true);
        }
    } else if (sender == btnAutoLookCardGiveUp_) {
        btnAutoClick(1);
    } else if (sender == btnAutoLookCardFllow_) {
        btnAutoClick(2);
    } else if (sender == btnAutoFollow_) {
        btnAutoClick(3);
    } else {
        return false;
    }
    return true;
}
