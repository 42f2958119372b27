#pragma once
// What the hold'em table's controls (the action panels' buttons, the automatic toggles and the raise
// panel) need from the table: the table's state with the hand messages, whether the user still plays in
// the hand, the flags the hand flow sets at every bet report, the switch of the action panels (the
// screen's), and the way the user's bet or fold goes out (the model's). DZControlsLink answers it
// through callbacks the table view wires, so the controls reach neither the screen nor the model.
#include <cstdint>
#include <functional>
#include <utility>

struct DZTableState;

class DZControlsTable {
public:
    virtual ~DZControlsTable() = default;

    // The table's state; null once the table has gone.
    virtual const DZTableState* tableState() const = 0;
    // The hand record deals the user in and the user has neither folded nor gone all in.
    virtual bool userPlaysInHand() const = 0;
    // The user's turn needs no call.
    virtual bool userMayCheck() const = 0;
    // The user can only call by going all in; the controls find it so too (the hand's start).
    virtual bool onlyAllInLeft() const = 0;
    virtual void onlyAllInFound() = 0;
    // 0 both action panels hidden, 1 the user's buttons, 2 the automatic toggles.
    virtual void controlPanelStatus(int n) = 0;
    // The user bets whole chips (status 1 all-in, 2 check, 3 call, 4 raise), or folds.
    virtual void sendBet(std::int64_t score, int status) = 0;
    virtual void sendGiveUp() = 0;
};

// The table as callbacks; an unset one answers no and does nothing.
class DZControlsLink final : public DZControlsTable {
public:
    struct Calls {
        std::function<const DZTableState*()> readState;
        std::function<bool()> userPlays, userChecks, allInOnly;
        std::function<void()> allInSeen;
        std::function<void(int)> panelsTo;
        std::function<void(std::int64_t, int)> betOut;
        std::function<void()> foldOut;
    };

    explicit DZControlsLink(Calls calls) : calls_(std::move(calls)) {}

    const DZTableState* tableState() const override { return calls_.readState ? calls_.readState() : nullptr; }
    bool userPlaysInHand() const override { return calls_.userPlays && calls_.userPlays(); }
    bool userMayCheck() const override { return calls_.userChecks && calls_.userChecks(); }
    bool onlyAllInLeft() const override { return calls_.allInOnly && calls_.allInOnly(); }
    void onlyAllInFound() override {
        if (calls_.allInSeen) calls_.allInSeen();
    }
    void controlPanelStatus(int n) override {
        if (calls_.panelsTo) calls_.panelsTo(n);
    }
    void sendBet(std::int64_t score, int status) override {
        if (calls_.betOut) calls_.betOut(score, status);
    }
    void sendGiveUp() override {
        if (calls_.foldOut) calls_.foldOut();
    }
    // The table closes: nothing of it is reached from now on.
    void forget() { calls_ = {}; }

private:
    Calls calls_;
};
