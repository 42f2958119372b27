/*
 * Ties the fishing table's model to its screen for one visit, in both directions. On creation the
 * screen first gets the model's state and a set of callbacks, and only then is it attached to the
 * model as its page. After that, touches and hits come back through the callbacks and leave as
 * messages sent through the model. Closing saves the coins before sounds, delayed steps, pools and
 * the screen are shut down.
 */
#include "app/games/vuda/VUDAView.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/games/vuda/define/VUDAFishConfigDefine.h"
#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "app/games/vuda/modules/component/VUDASound.h"
#include "app/games/vuda/modules/entity/VUDANetEntity.h"
#include "app/games/vuda/modules/entity/VUDARewardEntity.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW_CLASS(
    VUDAView, HCGame,
    .RESOURCE_SPRITE_FRAME =
        [] {
            SpriteFrameLists lists{
                {"Games/VUDA/Source/Image/Background"},
                {"Games/VUDA/Source/Image/Barrel.plist", "Games/VUDA/Source/Image/Bullet.plist"}};
            // frameSheets() returns a fresh vector, so its strings can be moved out instead of
            // copied.
            for (std::string& sheet : VUDAFishConfigDefine::frameSheets())
                lists.spriteSheets.push_back(std::move(sheet));
            return lists;
        },
    .BACK_VIEW = HCRoomListView::viewClass().viewName(), .keyHandler = viewMethod(&VUDAView::gameExit),
    .onSceneDone = viewMethod(&VUDAView::onSceneDone));

std::shared_ptr<VUDAModel> VUDAView::model() const {
    return std::dynamic_pointer_cast<VUDAModel>(getMod());
}

const VUDATableState& VUDAView::table() const {
    // The function returns a reference, so the fallback must outlive the call; its chair is -1 and
    // its seats are empty.
    static const VUDATableState none;
    const auto* m = dynamic_cast<const VUDAModel*>(getMod().get());
    return m ? m->state() : none;
}

// ---- the visit -----------------------------------------------------------------------------------

void VUDAView::onCreate() {
    HCGame::onCreate();
    // The screen needs its state and callbacks in place before pageAttached makes it reachable for
    // the model.
    screen.opened(table(), reports());
    if (auto m = model()) {
        std::shared_ptr<VUDAView> self = std::static_pointer_cast<VUDAView>(shared_from_this());
        // This pointer shares the view's ownership count but points at the screen, a plain member
        // of the view, so it never deletes the screen separately.
        m->pageAttached(std::shared_ptr<VUDATablePage>(self, &screen));
    }
}

VUDATableScreen::Reports VUDAView::reports() {
    // The screen is part of the view and keeps these callbacks, so a strong pointer in them would
    // make the view own itself and never be freed.
    std::weak_ptr<VUDAView> self = std::static_pointer_cast<VUDAView>(shared_from_this());
    return {.fired =
                [self](double angle, VUDAPoint point) {
                    if (auto view = self.lock()) view->sendFire(angle, point);
                },
            .cannonStepped =
                [self](bool up) {
                    if (auto view = self.lock()) view->sendCannonLevel(up);
                },
            .fishHit =
                [self](const VUDAFish2D& fish, std::int64_t bulletID) {
                    if (auto view = self.lock()) view->sendHit(fish, bulletID);
                },
            .reliefAsked =
                [self](const MessageEntry& entry) {
                    if (auto view = self.lock()) view->sendVUDAMsg(entry, nullptr);
                },
            .leaving =
                [self] {
                    auto view = self.lock();
                    if (auto m = view ? view->model() : nullptr) m->_removeAllNetListener();
                }};
}

void VUDAView::onSceneDone() {
    VUDASound::playMusic();
    if (auto m = model()) m->loadGameConfig();
}

void VUDAView::onClose() {
    // The user's coins as the table last told them go back to the player record.
    const VUDATableState& state = table();
    // The check on inGame must come first: a chair of -1 cast to size_t would index far outside
    // the four seats.
    if (VUDARules::inGame(state, state.userChairID) && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = state.chairs[static_cast<std::size_t>(state.userChairID)].coins;
    VUDASound::stopMusic();
    // The loop, troop clean-up and dead-place keys all begin with "VUDA_", so one prefix covers
    // them.
    services().HCUtilsCoroutine().stopByKeyPrefix(kKeyPrefix);
    // Nets and coins still out go with the scene; their pools never hand them out again.
    VUDANetEntity::sceneClosed();
    VUDARewardEntity::sceneClosed();
    screen.closed();
    HCGame::onClose();
}

void VUDAView::gameExit() {
    if (!screen.askExit()) HCGame::keyHandler();
}

// ---- what the view sends -------------------------------------------------------------------------

void VUDAView::sendFire(double angle, VUDAPoint point) {
    auto m = model();
    const VUDATableState& state = table();
    // shotTaken() stands last because it counts the shot and plays its sound; without a model or a
    // chair nothing is counted.
    if (!m || state.userChairID < 0 || !screen.shotTaken()) return;
    ++BulletID;
    const std::int64_t id = VUDARules::shotID(state.userChairID, BulletID);
    m->sendClientFire(id, angle, point);
    const VUDAChairState& me = state.chairs[static_cast<std::size_t>(state.userChairID)];
    // The comparison is made in double, as a cannon may be fractional: 2 coins do not cover a
    // cannon of 2.5, 3 coins do.
    if (me.coins >= me.cannon) m->processClientFire({.bulletID = id, .angle = angle, .point = point});
}

void VUDAView::sendHit(const VUDAFish2D& fish, std::int64_t bulletID) {
    if (VUDARules::isBomb(fish.kind())) {
        sendVUDAMsg(VUDAMsgDefine::HitBombPre, {{"SpecialFishID", fish.id()}, {"BulletID", bulletID}});
    } else {
        // The inner braces make FishID an array of one, such as [7], whereas the bomb request
        // carries a bare number.
        sendVUDAMsg(VUDAMsgDefine::Hit, {{"FishID", {fish.id()}}, {"BulletID", bulletID}});
    }
}

void VUDAView::sendCannonLevel(bool up) {
    sendVUDAMsg(VUDAMsgDefine::CannonChange, {{"Cannon", up}});
}

void VUDAView::sendVUDAMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) {
    if (auto m = model()) m->sendGameMsg(entry, body);
}
