#pragma once
// The fishing table's screen as its model sees it (VUDATablePage): the four seats, the user's controls,
// the sea and its surf, the relief module, the contact world, and the 0.1 s loop over the fish and
// bullets on screen. It shows what the model passes in and what it reads of the table's state (handed to
// it as a const reference when the table opens); it never calls the model or the view. What its own
// touches and contacts report (a shot, a cannon step, a fish hit, a relief request, the table left) goes
// to the callbacks the view wires to the model. The view owns it; its delayed steps hold the view's node
// weakly and stop with it.
//
// Ended fish and bullets are queued and leave their maps at the next loop step, never while a map is
// walked; every operation that gets a fish or bullet id checks that it is still in its map and active.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/games/vuda/VUDAGameInfo.h"
#include "app/games/vuda/VUDATablePage.h"
#include "app/games/vuda/VUDATableState.h"
#include "app/games/vuda/modules/VUDAAction.h"
#include "app/games/vuda/modules/VUDAParts.h"
#include "app/games/vuda/modules/VUDAPlayer.h"
#include "app/games/vuda/modules/base/VUDACollision.h"
#include "app/games/vuda/modules/base/VUDAFishTroop.h"
#include "app/games/vuda/modules/component/VUDASurf.h"
#include "app/games/vuda/modules/rely/VUDACharity.h"
#include "engine/core/Node.h"

struct MessageEntry;
class ViewBase;
namespace engine {
class PhysicsWorld;
}

class VUDATableScreen final : public VUDATablePage {
public:
    static constexpr const char* kLoopKey = "VUDA_Game_Update";
    static constexpr const char* kTroopCleanUpKey = "VUDA_FishTroop_CleanUp";
    static constexpr const char* kDeadPlaceKey = "VUDA_Fish_DeadPlace_";
    static constexpr double kLoopSeconds = 0.1;
    static constexpr double kSeatTipSeconds = 3;

    // What the screen reports for the model to act on.
    struct Reports {
        // The user fired at the angle towards the point.
        std::function<void(double angle, VUDAPoint point)> fired;
        // The user stepped the cannon up or down.
        std::function<void(bool up)> cannonStepped;
        // The user's bullet touched a swimming fish.
        std::function<void(const VUDAFish2D& fish, std::int64_t bulletID)> fishHit;
        // The relief module's empty-bodied request to the game server.
        std::function<void(const MessageEntry& entry)> reliefAsked;
        // The user confirmed leaving: the table's messages stop.
        std::function<void()> leaving;
    };

    // `scene` is the fishing view: the screen's nodes are found under it, its contact world is its
    // scene's, and its delays stop when it goes.
    explicit VUDATableScreen(ViewBase& scene);
    VUDATableScreen(const VUDATableScreen&) = delete;
    VUDATableScreen& operator=(const VUDATableScreen&) = delete;
    ~VUDATableScreen() override;

    // The table opened with the model's state (which outlives the screen) and the view's wiring.
    void opened(const VUDATableState& state, Reports reports);
    // The table closed: the contact world lets go and the seat tip stops.
    void closed();

    // The exit confirmation, once the controls are built; false before.
    bool askExit();
    // The user's shot counts in flight and sounds; false before the controls are built.
    bool shotTaken();

    // VUDATablePage.
    void loadGameModules() override;
    void receiveCheckin() override;
    void receiveTipTrooping(bool show) override;
    void receiveTipSeat() override;
    void receiveFish(const VUDAFishRecord& fish) override;
    void receiveFishTroop(const std::vector<VUDATroopGroup>& groups, bool sceneChange) override;
    void receiveFire(const VUDABulletRecord& bullet) override;
    void receiveHitEffect(const VUDAHitEffect& info) override;
    void receiveHitFish(const VUDAHitFish& info) override;
    void receiveHitBullet(std::int64_t bulletID) override;
    void receivePlayerExit(int chair) override;
    std::vector<std::int64_t> getBombFishIDs(std::int64_t fishID) override;
    std::optional<VUDAPoint> getFishPos(std::int64_t fishID) override;
    void bindFiring() override;
    void fireEnd() override;
    void checkMoney() override;
    void showFireRefused() override;
    void shotRefused(std::int64_t bulletID) override;
    void seatSat(VUDASeat seat, int chair) override;
    void seatInGame(VUDASeat seat, int chair) override;
    void seatCoins(VUDASeat seat, std::int64_t coins) override;
    void seatLeft(VUDASeat seat) override;
    void seatCannon(VUDASeat seat, double cannon, bool energy, bool switched) override;
    void cannonFired(VUDASeat seat, double angle) override;
    void playCannonSound(bool energy) override;
    void charityCounted(int left) override;
    void charityAnswered(int errorCode) override;

    // One loop step.
    void updateGame();
    // A contact of a bullet with a fish.
    void receiveCollision(std::int64_t bulletID, std::int64_t fishID);
    // The bullet's net opens; the bullet is freed and queued.
    void receiveNet(VUDABullet& bullet);
    void receiveTipTroopCome(bool show);

    VUDAPlayer* player(VUDASeat seat) const;
    VUDAPlayer* playerOfChair(int chair) const;

    std::optional<VUDAGameInfo> gameInfo;
    std::map<std::int64_t, std::shared_ptr<VUDAFish2D>> gameFishs;
    std::map<std::int64_t, std::shared_ptr<VUDABullet>> gameBullets;
    std::vector<std::int64_t> gameEndFishIDs;
    std::vector<std::int64_t> gameEndBulletIDs;
    // The troops on screen, until their node has gone.
    std::vector<std::shared_ptr<VUDAFishTroop>> gameTroops;
    // Fish caught within the last second, at their last place in the fish layer: a troop set free by one
    // starts there once it has left gameFishs.
    std::map<std::int64_t, VUDAPoint> gameDeadFishs;
    std::shared_ptr<VUDAAction> gameAction;
    std::shared_ptr<VUDASurf> gameSurf;
    std::shared_ptr<VUDACharity> charity;
    std::unique_ptr<VUDACollision> gameCollision;
    // What the catch effects, coins, nets and sounds were asked to show.
    VUDAShown shown;

private:
    const VUDATableState& table() const { return *state_; }
    engine::NodePtr layer(const char* name) const;
    // The contact world of the scene the view is on.
    engine::PhysicsWorld* physicsWorld() const;
    // The fish on screen that is still swimming, or null.
    VUDAFish2D* activeFish(std::int64_t fishID) const;
    VUDABullet* activeBullet(std::int64_t bulletID) const;
    void placeTroop(const std::vector<VUDATroopGroup>& groups, bool purge);

    ViewBase& scene_;
    const VUDATableState* state_;
    Reports reports_;
    std::array<std::unique_ptr<VUDAPlayer>, 4> players_;
    bool modulesLoaded_ = false;
};
