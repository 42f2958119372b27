#pragma once
// What the Mary screen's model tells the screen (SHZMaryGameScreen implements it over the screen's
// parts). The model calls these and nothing else of the screen.
#include "app/games/shz/maryGame/SHZMaryGameRules.h"

class SHZMaryGamePage {
public:
    virtual ~SHZMaryGamePage() = default;
    // A turn's schedule is laid out: the step timer starts and the centre windows spin.
    virtual void startLogic() = 0;
    // A step of the light: its sound, the centre's stop eight steps before the end, the light moved.
    virtual void spriteShowHide(const SHZMaryGameRules::SHZMaryTick& tick) = 0;
    // The turn ended: its wins show, the texts refresh, then the next ask or (after the last game) the
    // settlement.
    virtual void stopOuterRing(const SHZMaryGameRules::SHZMaryJudgement& judged, bool lastGameUsedUp) = 0;
};
