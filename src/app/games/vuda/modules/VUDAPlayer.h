#pragma once
// One seat of the fishing table (LD, RD, RU, LU): its waiting look while nobody plays there, else its
// cannon and its plate with the player's nickname and coins. It knows its cannon's pivot on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/VUDATableState.h"
#include "engine/core/Node.h"

class VUDAPlayer {
public:
    // The seat panel with its "Cannon", "Info" and "Wait"; the waiting look loops from now on and the
    // cannon's pivot is read once, here.
    VUDAPlayer(VUDASeat seat, const engine::NodePtr& panel);

    VUDASeat getSeatID() const { return seat_; }
    bool upForClient() const { return VUDARules::upForClient(seat_); }
    VUDAPoint getCannonWorldPos() const { return pivot_; }

    // The player sat down: the nickname shows; the seat keeps its waiting look.
    void init(const VUDAChairState& player);
    // The player's game: coins, cannon level and energy, and the seat shown.
    void initGame(const VUDAChairState& player);
    void enterGame();
    void exitGame();
    void updateScore(std::int64_t coins);
    // A changed level plays the switch effect.
    void updateCannonLevel(std::int64_t cannon, bool energy, bool switched);
    void updateCannonAngle(double angle);
    void playCannonFire();

    bool inGame() const { return inGame_; }
    // What the seat was asked to show that it does not draw yet (the switch and energy effects).
    std::vector<std::string> calls;

private:
    engine::NodePtr child(const std::string& path) const;
    void setText(const std::string& path, const std::string& text);

    VUDASeat seat_;
    std::weak_ptr<engine::Node> panel_;
    VUDAPoint pivot_;
    bool inGame_ = false;
};
