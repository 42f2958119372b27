#pragma once
// The hold'em table's action buttons: on the user's turn fold, check or call and raise; on another
// player's turn three toggles that act for the user when the turn comes (check or fold, check or call,
// call any). It decides which panel shows when the turn comes, fires an armed toggle, and sends what each
// button sends; the amounts are read from the model's latest hand message. The raise button works with
// the raise panel (DZAddScore). Both panels stand at the same place; the switch between them is the
// table's (DZControlsTable).
//
// A part of the table view: it finds its nodes in the table's layout and is told by the hand flow when
// the turn comes (trunAround); the table hands it the taps on its six buttons.
#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

class DZAddScore;
class DZControlsTable;
class MButton;

class DZActionControls {
public:
    // The bet statuses of 150/1.
    static constexpr int kAllIn = 1, kCheck = 2, kCall = 3, kRaise = 4;

    // Finds the two panels and their buttons under root.
    DZActionControls(const engine::NodePtr& root, std::weak_ptr<DZControlsTable> table,
                     std::shared_ptr<DZAddScore> raisePanel);

    // The toggles armed (at most one).
    bool autoLookCardGiveUp = false;
    bool autoLookCardFllow = false;
    bool autoFollow = false;
    // Where the user's panel stands in the layout; both panels show there.
    engine::Vec2 panelTrunMePos;

    // The turn came (a hand start dealing the user in, or a bet report naming a chair): true when an
    // automatic action was sent or the user takes no part in the hand, false when the user has to act
    // (the buttons show) or to wait (the toggles show, or stay as they are while one is armed).
    bool trunAround();
    // 0 all toggles off; 1, 2, 3 a tap on check-or-fold, check/call, call-any (it flips, the others go
    // off); 4 check/call off. Every call hides the raise panel.
    void btnAutoClick(int n);
    // Calling takes all the user's chips: the latest hand message's call amount becomes its all-in, the
    // raise button hides until the hand is cleared, the follow button reads "ALL-IN".
    void mustAllIn();
    // A tap: true when it was one of the six buttons.
    bool touchUp(const engine::NodePtr& sender);

    const engine::NodePtr& panelTrunMe() const { return panelTrunMe_; }
    const engine::NodePtr& panelNoTrunMe() const { return panelNoTrunMe_; }

private:
    // The latest hand message's amount of that field (0 without one).
    std::int64_t latest(const char* field) const;
    void send(std::int64_t score, int status);
    void giveUp();
    void panels(int n);
    void hideRaisePanel();

    std::weak_ptr<DZControlsTable> table_;
    std::shared_ptr<DZAddScore> raisePanel_;
    engine::NodePtr panelTrunMe_, panelNoTrunMe_;
    std::shared_ptr<MButton> btnGiveUp_, btnFollow_, btnAddScore_;
    std::shared_ptr<MButton> btnAutoLookCardGiveUp_, btnAutoLookCardFllow_, btnAutoFollow_;
};
