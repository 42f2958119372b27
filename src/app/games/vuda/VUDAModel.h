#pragma once
// The fishing table's model: every message of the table arrives here. It holds the table's state
// (VUDATableState), changes it through the table's rules (VUDARules) and tells the scene what to show
// through VUDATablePage, which the view hands it (the screen adapter, held weakly); it never touches a
// node. The server decides who sits where, every seat's coins
// and cannon, the fish and what a hit catches; the client aims, reports contacts and shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/VUDATablePage.h"
#include "app/games/vuda/VUDATableState.h"
#include "app/modules/game/HCGameModel.h"

class VUDAModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    const VUDATableState& state() const { return state_; }
    VUDATableState& state() { return state_; }
    const std::set<std::int64_t>& handleBulletIDs() const { return state_.handleBulletIDs; }

    // The screen the table is told to (held weakly: it goes with its view).
    void pageAttached(std::weak_ptr<VUDATablePage> page);

    // Once the scene runs: its modules, the game login, then the relief query.
    virtual void loadGameConfig();
    // The user's shot goes to the server (FishID 0); its id waits for the answer.
    void sendClientFire(std::int64_t bulletID, double angle, VUDAPoint point);
    // The user's own shot, drawn before the server answers; the answer then only sets the coins.
    void processClientFire(const VUDAShot& shot);
    // One shot to draw for the chair's seat.
    void _processFire(const VUDAShot& shot);

    void progressUserLogin(const NetMessage& message);
    void progressUserSit(const NetMessage& message);
    void progressPlayerSit(const NetMessage& message);
    void progressPlayerExit(const NetMessage& message);
    void processPlayer(const NetMessage& message);
    void processCheckin(const NetMessage& message);
    void processFish(const NetMessage& message);
    void processFishTroop(const NetMessage& message);
    void processFire(const NetMessage& message);
    void processHit(const NetMessage& message);
    void processHitBomb(const NetMessage& message);
    void processHitBombPre(const NetMessage& message);
    void processCannonChange(const NetMessage& message);
    void processCannonEnergy(const NetMessage& message);
    void progressUpdateScore(const NetMessage& message);
    void progressCheckCharity(const NetMessage& message);
    void progressGetCharity(const NetMessage& message);

    static constexpr const char* kTipTroopKey = "VUDA_Tip_FishTroop";

protected:
    std::shared_ptr<VUDATablePage> page() const;

private:
    template <class Body>
    void showHit(const Body& body);
    void seatCoins(int chair, std::int64_t coins);

    VUDATableState state_;
    std::weak_ptr<VUDATablePage> page_;
};
