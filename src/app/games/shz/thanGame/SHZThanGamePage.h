#pragma once
// What the dice double-up's model tells its screen, and the throw's state the model keeps (the screen reads
// it as a const reference).

// What the model tells the double-up screen.
class SHZThanGamePage {
public:
    virtual ~SHZThanGamePage() = default;
    // The server threw the dice: the screen reveals them.
    virtual void getDataForServerAction() = 0;
};

struct SHZThanGameState {
    int _diceLResult = 2;
    int _diceRResult = 2;
    int _serverResult = 0;  // 0 small, 1 draw, 2 big
    int _wanjiaResult = 2;  // the player's call, same coding
    bool operator==(const SHZThanGameState&) const = default;
};
