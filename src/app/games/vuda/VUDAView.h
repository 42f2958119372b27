#pragma once
// The fishing table's scene (layout "VUDA", node prefix "VUDA_"): its layers from the sea at the back to
// the notices at the front, the four seats, the user's controls, the 0.1 s loop over the fish and
// bullets on screen, and everything the model tells it (VUDATablePage). Ended fish and bullets are
// queued and leave their maps at the next loop step, never while a map is walked; every operation that
// gets a fish or bullet id checks that it is still in its map and active.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/vuda/VUDAGameInfo.h"
#include "app/games/vuda/VUDAModel.h"
#include "app/games/vuda/modules/VUDAAction.h"
#include "app/games/vuda/modules/VUDAParts.h"
#include "app/games/vuda/modules/VUDAPlayer.h"
#include "app/games/vuda/modules/base/VUDAFishTroop.h"
#include "app/games/vuda/modules/component/VUDASurf.h"
#include "app/games/vuda/modules/rely/VUDACharity.h"
#include "app/games/vuda/modules/base/VUDACollision.h"
#include "app/modules/game/HCGame.h"

struct MessageEntry;

class VUDAView : public HCGame, public VUDATablePage {
public:
    static const ViewClass& viewClass();

    static constexpr const char* kKeyPrefix = "VUDA_";
    static constexpr const char* kLoopKey = "VUDA_Game_Update";
    static constexpr const char* kTroopCleanUpKey = "VUDA_FishTroop_CleanUp";
    static constexpr const char* kDeadPlaceKey = "VUDA_Fish_DeadPlace_";
    static constexpr double kLoopSeconds = 0.1;
    static constexpr double kSeatTipSeconds = 3;
    // The user's shots of the whole run (never reset by a new table): the next shot's id is formed from
    // the user's chair and this count.
    static inline std::int64_t BulletID = 0;

    std::shared_ptr<VUDAModel> model() const;
    const VUDATableState& table() const;

    void onCreate() override;
    // Once the scene runs: the music, then the model's set-up (modules, login, relief query).
    void onSceneDone();
    void onClose() override;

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
    // The user's bullet touched the fish: a bomb kind asks for the first step of the bomb hit.
    void sendHit(const VUDAFish2D& fish, std::int64_t bulletID);
    // The bullet's net opens; the bullet is freed and queued.
    void receiveNet(VUDABullet& bullet);
    void receiveTipTroopCome(bool show);
    // The user's shot at the angle towards the point: counted in flight, sent, and drawn at once when the
    // user's coins cover the cannon (else when the server accepts it).
    void sendFire(double angle, VUDAPoint point);
    void sendCannonLevel(bool up);
    void sendVUDAMsg(const MessageEntry& entry, const nlohmann::ordered_json& body);
    // The exit confirmation.
    void gameExit();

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
    engine::NodePtr layer(const char* name) const;
    // The contact world of the scene the view is on.
    engine::PhysicsWorld* physicsWorld() const;
    // The fish on screen that is still swimming, or null.
    VUDAFish2D* activeFish(std::int64_t fishID) const;
    VUDABullet* activeBullet(std::int64_t bulletID) const;
    void placeTroop(const std::vector<VUDATroopGroup>& groups, bool purge);

    std::array<std::unique_ptr<VUDAPlayer>, 4> players_;
    bool modulesLoaded_ = false;
};
