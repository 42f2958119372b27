#pragma once
// What the hold'em table's screen asks of its action controls (the two panels' buttons, the three
// automatic toggles) and of the raise panel. The screen owns the panels' switch
// (DZTableScreen::controlPanelStatus) and tells the controls at the points of a hand where they decide;
// without controls installed the screen draws the hand and offers no action.
#include <cstdint>
#include <optional>

#include "engine/core/Node.h"

class DZTableControls {
public:
    // The raise panel's values the hand sets; an unset one is left as it is.
    struct RaiseValues {
        std::optional<std::int64_t> realValueMax, realValueMin, poolValue, addScoreValue, realValue, AddLessScore;
        std::optional<bool> hasPucliCard, firstAdd;
    };

    virtual ~DZTableControls() = default;

    // The turn is decided: true when an automatic action was sent or the user takes no part in the hand.
    virtual bool trunAround() = 0;
    // The toggles: 0 all off, 1-3 a tap on one, 4 the check/call toggle off.
    virtual void btnAutoClick(int n) = 0;
    // Only an all-in call is possible.
    virtual void mustAllIn() = 0;
    virtual void raisePanel(const RaiseValues& values) = 0;
    virtual void hideRaisePanel() = 0;
    // A tap the view does not handle itself: true when it was one of the controls' buttons.
    virtual bool touchUp(const engine::NodePtr& node) = 0;
    // The table closes: nothing of it is reached from now on.
    virtual void forget() {}
};
