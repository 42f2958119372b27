#pragma once
// The slot's main screen as its model sees it: what the model tells it. The main screen's adapter
// (SHZMainGameLayerScreen) implements it; it knows neither the model nor the view.
#include <cstdint>
#include <optional>
#include <string>

#include "app/games/shz/mainGame/SHZMainGameRules.h"

// What the model tells the main screen.
class SHZMainGamePage {
public:
    virtual ~SHZMainGamePage() = default;
    // Every wait of the main screen begins with it.
    static constexpr const char* _theTimerKey = "shz_Main_";
    // The player push filled the slot's player record: the screen shows it.
    virtual void forAssignment() = 0;
    // A credit (true) or a stake (false) of the shown score: with an amount, that amount; without one,
    // the pending win (which it then clears).
    virtual void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount = std::nullopt) = 0;
    // Leaves the game.
    virtual void backRoom() = 0;
    virtual void resetStartAndAutomaticBtn() = 0;
    virtual void setStartBtnType(int type) = 0;
    virtual void setAutomaticBtnType(int type) = 0;
    virtual bool isAutomatic() const = 0;
    virtual void setAutomatic(bool on) = 0;
    // The text of the total-bet label, which the spin request sends.
    virtual std::string allBetScoreText() const = 0;
    // Each window 1-15 takes its symbol.
    virtual void setWindowTypes(const SHZMainGameRules::Board& board) = 0;
};
