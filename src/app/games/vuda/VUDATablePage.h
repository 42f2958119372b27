#pragma once
// What the fishing table's model tells its screen: the seats, the fish, the shots and what a hit
// catches. Its own header, so that a screen implements it without the model or the view.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/games/vuda/VUDARules.h"

// What the model tells the fishing scene.
class VUDATablePage {
public:
    virtual ~VUDATablePage() = default;
    // The seats, layers, controls, contact world and surf; the loop starts.
    virtual void loadGameModules() = 0;
    // The table's state came: the fish layer mirrors for a user at the top of the server's table.
    virtual void receiveCheckin() = 0;
    // The notice of a troop passing (firing off while it shows).
    virtual void receiveTipTrooping(bool show) = 0;
    // The seat tip at the user's cannon.
    virtual void receiveTipSeat() = 0;
    virtual void receiveFish(const VUDAFishRecord& fish) = 0;
    virtual void receiveFishTroop(const std::vector<VUDATroopGroup>& groups, bool sceneChange) = 0;
    virtual void receiveFire(const VUDABulletRecord& bullet) = 0;
    virtual void receiveHitEffect(const VUDAHitEffect& info) = 0;
    virtual void receiveHitFish(const VUDAHitFish& info) = 0;
    // The net opens at the bullet if it still flies.
    virtual void receiveHitBullet(std::int64_t bulletID) = 0;
    // Every bullet of the chair is freed.
    virtual void receivePlayerExit(int chair) = 0;
    // The active fish on screen that the bomb takes with it.
    virtual std::vector<std::int64_t> getBombFishIDs(std::int64_t fishID) = 0;
    // Where a fish on screen is, in the fish layer's frame; none when it is gone.
    virtual std::optional<VUDAPoint> getFishPos(std::int64_t fishID) = 0;

    // The firing controls bind (once the user's chair is known).
    virtual void bindFiring() = 0;
    // The fire repeat stops until the next touch.
    virtual void fireEnd() = 0;
    // A shot was refused for want of coins: the relief offer.
    virtual void checkMoney() = 0;
    // A shot was refused otherwise.
    virtual void showFireRefused() = 0;
    // The user's refused shot: its count in flight is given back; drawn already, it is freed without a
    // net.
    virtual void shotRefused(std::int64_t bulletID) = 0;

    // A seat took its player (nickname, waiting look), its game (coins, cannon, energy: shown), new
    // coins, or went back to waiting. The seat reads the chair's record from the model's state.
    virtual void seatSat(VUDASeat seat, int chair) = 0;
    virtual void seatInGame(VUDASeat seat, int chair) = 0;
    virtual void seatCoins(VUDASeat seat, std::int64_t coins) = 0;
    virtual void seatLeft(VUDASeat seat) = 0;
    // The seat's cannon level and energy; switched: the level changed (the switch effect plays).
    virtual void seatCannon(VUDASeat seat, double cannon, bool energy, bool switched) = 0;
    // The seat's barrel turns to the angle and fires.
    virtual void cannonFired(VUDASeat seat, double angle) = 0;
    // The sound of the user's cannon switching, or of its energy cannon.
    virtual void playCannonSound(bool energy) = 0;
    // Relief money: the claims left today, and the answer to a claim.
    virtual void charityCounted(int left) = 0;
    virtual void charityAnswered(int errorCode) = 0;
};
