#pragma once
// The sign-in popup's model: asks for the sign-in info and signs in, each under the wait spinner; on the
// replies it changes the day table of LocalDataSystem, stores "signInKey", credits the reward to the
// player record and tells the popup (HCSignInPage). It listens from the popup's creation until its close.
#include <cstdint>
#include <vector>

#include "packages/mvc/ModelBase.h"

// What the model tells the popup.
class HCSignInPage {
public:
    virtual ~HCSignInPage() = default;
    // The day table has been set from an info reply: draw the seven boards.
    virtual void createBoard(bool buttonShown) = 0;
    // Today is signed and `score` credited.
    virtual void signInSucceeded(std::int64_t score) = 0;
};

class HCSignInNodeModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // 0: the sign-in info (2, 1); 1: sign in for today (2, 2); anything else nothing.
    void sendMessageMyGame(int kind);
    void querySignInData(const NetMessage& message);
    void signInState(const NetMessage& message);

private:
    HCSignInPage* page() const;
};
