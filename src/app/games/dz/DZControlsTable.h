#pragma once
// What the hold'em table's controls (the action panels' buttons, the automatic toggles and the raise
// panel) need from the table view: the model that holds the hand messages and carries the actions out,
// whether the user still plays in the hand, the flags the hand flow sets at every bet report, and the
// switch of the action panels, which is the view's.
#include <memory>

class DZGameModel;

class DZControlsTable {
public:
    virtual ~DZControlsTable() = default;

    // The table's model; null once the table has gone.
    virtual std::shared_ptr<DZGameModel> tableModel() const = 0;
    // The hand record deals the user in and the user has neither folded nor gone all in.
    virtual bool userPlaysInHand() const = 0;
    // The user's turn needs no call.
    virtual bool userMayCheck() const = 0;
    // The user can only call by going all in; the controls find it so too (the hand's start).
    virtual bool onlyAllInLeft() const = 0;
    virtual void onlyAllInFound() = 0;
    // 0 both action panels hidden, 1 the user's buttons, 2 the automatic toggles.
    virtual void controlPanelStatus(int n) = 0;
};
