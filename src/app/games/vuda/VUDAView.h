#pragma once
// The fishing table's scene (layout "VUDA", node prefix "VUDA_"). It owns the model (through ViewBase)
// and the screen (VUDATableScreen: the seats, the layers from the sea at the back to the notices at the
// front, the user's controls and the loop over the fish and bullets), which the model tells what to show
// through VUDATablePage. When the table opens it hands the screen the model's state and its reports, and
// the model the screen weakly; it implements no page. It turns the screen's reports into the table's
// requests and runs the visit (music, the model's set-up, the coins back to the player record).
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/games/vuda/VUDAModel.h"
#include "app/games/vuda/VUDATableScreen.h"
#include "app/modules/game/HCGame.h"

struct MessageEntry;

class VUDAView : public HCGame {
public:
    static const ViewClass& viewClass();

    static constexpr const char* kKeyPrefix = "VUDA_";
    static constexpr const char* kLoopKey = VUDATableScreen::kLoopKey;
    static constexpr const char* kTroopCleanUpKey = VUDATableScreen::kTroopCleanUpKey;
    // The user's shots of the whole run (never reset by a new table): the next shot's id is formed from
    // the user's chair and this count.
    static inline std::int64_t BulletID = 0;

    std::shared_ptr<VUDAModel> model() const;
    const VUDATableState& table() const;

    void onCreate() override;
    // Once the scene runs: the music, then the model's set-up (modules, login, relief query).
    void onSceneDone();
    void onClose() override;

    // The user's bullet touched the fish: a bomb kind asks for the first step of the bomb hit.
    void sendHit(const VUDAFish2D& fish, std::int64_t bulletID);
    // The user's shot at the angle towards the point: counted in flight, sent, and drawn at once when the
    // user's coins cover the cannon (else when the server accepts it).
    void sendFire(double angle, VUDAPoint point);
    void sendCannonLevel(bool up);
    void sendVUDAMsg(const MessageEntry& entry, const nlohmann::ordered_json& body);
    // The exit confirmation (the table's own way out before its controls are built).
    void gameExit();

    // The table's screen (tests reach its fish, bullets, seats and controls here).
    VUDATableScreen screen{*this};

private:
    VUDATableScreen::Reports reports();
};
