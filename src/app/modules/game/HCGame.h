#pragma once
// The base of every game table's view: the question before the player leaves a table by the back key,
// and no close-button binding of its own (a game's layout may hold a "btnClose" that means something
// else).
#include "packages/mvc/ViewBase.h"

class HCGame : public ViewBase {
public:
    // Declares the back key's handler, which every game view inherits unless it declares its own; the
    // layout, prefix, bindings and back view are each game's.
    static const ViewClass& viewClass();

    // Leaves "btnClose" unbound.
    void onCreate() override;
    // Asks "退出提示"; its Done leaves the table for the room list of the current game.
    void keyHandler();

    // Set once the player has confirmed leaving by the back key; the slot screens read it as they close.
    bool _isBack = false;

private:
    void leaveForRoomList();
};
