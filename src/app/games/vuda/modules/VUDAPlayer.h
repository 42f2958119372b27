#pragma once
// One seat of the fishing table (LD, RD, RU, LU): its waiting look while nobody plays there, else its
// cannon and its plate with the player's nickname and coins. It knows its cannon's pivot and muzzle on
// the screen, turns its barrel to each shot, shows its cannon level with the barrel of the level's bullet
// level, flashes at a change of level and glows while its energy cannon is on.
#include <cstdint>
#include <string>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/VUDATableState.h"
#include "engine/core/Node.h"

class VUDAPlayer {
public:
    static constexpr const char* kSwitchPrefab = "Games/VUDA/Source/Prefab/Player/VUDA_Player_Switch";
    static constexpr const char* kEnergyPrefab = "Games/VUDA/Source/Prefab/Player/VUDA_Player_Energy";
    static constexpr int kBarrelTurnAction = 4102;

    // The seat panel with its "Cannon", "Info" and "Wait"; the waiting look loops from now on and the
    // cannon's pivot is read once, here.
    VUDAPlayer(VUDASeat seat, const engine::NodePtr& panel);

    VUDASeat getSeatID() const { return seat_; }
    bool upForClient() const { return VUDARules::upForClient(seat_); }
    VUDAPoint getCannonWorldPos() const { return pivot_; }
    // The aim angle of a screen point from this cannon, and the muzzle for an angle.
    double getFireDegrees(VUDAPoint point) const;
    VUDAPoint getFireWorldPos(double angle) const;
    // Where the cannon buttons sit at this seat.
    VUDAPoint getCannonActionPos() const { return VUDARules::cannonActionPos(seat_, pivot_); }

    // The player sat down: the nickname shows; the seat keeps its waiting look.
    void init(const VUDAChairState& player);
    // The player's game: coins, cannon level and energy (no switch effect: the level is the record's
    // own), and the seat shown.
    void initGame(const VUDAChairState& player);
    void enterGame();
    void exitGame();
    void updateScore(std::int64_t coins);
    // The level text and barrel; a changed level plays the switch effect; the energy glow on or off.
    void updateCannonLevel(double cannon, bool energy, bool switched);
    void showSwitchCannon();
    void showEnergyCannon(bool on);
    // The barrel turns to the shot's angle (a top seat's cannon is upside down: angle + 180); a turn of
    // more than 30 degrees takes up to 0.1 s.
    void updateCannonAngle(double angle);
    void playCannonFire();

    bool inGame() const { return inGame_; }
    double getCannonLevel() const { return cannon_; }
    bool getCannonEnergy() const { return energy_; }
    int getCannonType() const { return VUDARules::bulletLevel(cannon_); }
    double cannonDegrees() const { return cannonDegrees_; }
    // The effects, made at their first use (null before).
    engine::NodePtr nodeEnergy() const { return energyNode_; }
    engine::NodePtr entitySwitch() const { return switchNode_; }

    // A node of the seat by its path of child names ("Cannon/Node_Barrel").
    engine::NodePtr child(const std::string& path) const;

private:
    void setText(const std::string& path, const std::string& text);

    VUDASeat seat_;
    std::weak_ptr<engine::Node> panel_;
    VUDAPoint pivot_;
    bool inGame_ = false;
    double cannon_ = 0;
    bool energy_ = false;
    double cannonDegrees_ = 0;
    engine::NodePtr energyNode_;
    engine::NodePtr switchNode_;
};
