#include "app/games/vuda/VUDAView.h"

#include <exception>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/games/vuda/define/VUDAFishConfigDefine.h"
#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "app/games/vuda/modules/component/VUDAEffect.h"
#include "app/games/vuda/modules/component/VUDAReward.h"
#include "app/games/vuda/modules/component/VUDASound.h"
#include "app/games/vuda/modules/base/VUDANet.h"
#include "app/games/vuda/modules/entity/VUDANetEntity.h"
#include "app/games/vuda/modules/entity/VUDARewardEntity.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

constexpr std::array<VUDASeat, 4> kSeats{VUDASeat::LD, VUDASeat::RD, VUDASeat::RU, VUDASeat::LU};
constexpr int kSeatTipAction = 4101;

std::size_t indexOf(VUDASeat seat) {
    return static_cast<std::size_t>(seat);
}

}  // namespace

HC_VIEW_CLASS(
    VUDAView, HCGame,
    .RESOURCE_SPRITE_FRAME =
        [] {
            SpriteFrameLists lists{
                {"Games/VUDA/Source/Image/Background"},
                {"Games/VUDA/Source/Image/Barrel.plist", "Games/VUDA/Source/Image/Bullet.plist"}};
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
    static const VUDATableState none;
    const auto* m = dynamic_cast<const VUDAModel*>(getMod().get());
    return m ? m->state() : none;
}

engine::NodePtr VUDAView::layer(const char* name) const {
    return getNodeByName(name);
}

engine::PhysicsWorld* VUDAView::physicsWorld() const {
    const engine::Node* root = this;
    while (const auto up = root->parent())
        root = up.get();
    const auto* scene = dynamic_cast<const engine::Scene*>(root);
    return scene ? scene->physicsWorld() : nullptr;
}

VUDAPlayer* VUDAView::player(VUDASeat seat) const {
    return players_[indexOf(seat)].get();
}

VUDAPlayer* VUDAView::playerOfChair(int chair) const {
    if (!gameInfo) return nullptr;
    const auto seat = gameInfo->playerInfoByChairID(chair);
    return seat ? player(*seat) : nullptr;
}

// ---- the visit -----------------------------------------------------------------------------------

void VUDAView::onCreate() {
    HCGame::onCreate();
    gameInfo.emplace(table());
}

void VUDAView::onSceneDone() {
    VUDASound::playMusic();
    if (auto m = model()) m->loadGameConfig();
}

void VUDAView::onClose() {
    // The user's coins as the table last told them go back to the player record.
    const VUDATableState& state = table();
    if (VUDARules::inGame(state, state.userChairID) && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = state.chairs[static_cast<std::size_t>(state.userChairID)].coins;
    VUDASound::stopMusic();
    services().HCUtilsCoroutine().stopByKeyPrefix(kKeyPrefix);
    // Nets and coins still out go with the scene; their pools never hand them out again.
    VUDANetEntity::sceneClosed();
    VUDARewardEntity::sceneClosed();
    gameCollision.reset();
    if (auto tip = getNodeByName("VUDA_Node_Tip_Seat")) tip->stopAllActions();
    HCGame::onClose();
}

void VUDAView::gameExit() {
    if (gameAction) {
        gameAction->gameExit();
        return;
    }
    HCGame::keyHandler();
}

void VUDAView::loadGameModules() {
    if (modulesLoaded_) return;
    modulesLoaded_ = true;
    if (auto seats = getNodeByName("VUDA_Layer_Player")) {
        for (VUDASeat seat : kSeats) {
            const std::string name = std::string("VUDA_Player_") + VUDARules::seatName(seat);
            if (auto panel = getNodeByName(name))
                players_[indexOf(seat)] = std::make_unique<VUDAPlayer>(seat, panel);
        }
    }
    std::weak_ptr<VUDAView> self = std::static_pointer_cast<VUDAView>(shared_from_this());
    gameAction = VUDAAction::create(
        getNodeByName("VUDA_Layer_Action"), getNodeByName("VUDA_Buttons_Cannon"),
        getNodeByName("VUDA_Button_Cannon_Add"), getNodeByName("VUDA_Button_Cannon_Sub"),
        getNodeByName("VUDA_Button_Exit"),
        VUDAAction::Calls{.exit =
                              [self] {
                                  if (auto view = self.lock()) view->gameExit();
                              },
                          .cannonLevel =
                              [self](bool up) {
                                  if (auto view = self.lock()) view->sendCannonLevel(up);
                              },
                          .fire =
                              [self](double angle, VUDAPoint point) {
                                  if (auto view = self.lock()) view->sendFire(angle, point);
                              },
                          .leave =
                              [self] {
                                  auto view = self.lock();
                                  if (auto m = view ? view->model() : nullptr) m->_removeAllNetListener();
                              }});
    gameSurf = std::make_shared<VUDASurf>(*this, 0);
    charity = std::make_shared<VUDACharity>(VUDACharity::Calls{
        .send =
            [self](const MessageEntry& entry) {
                if (auto view = self.lock()) view->sendVUDAMsg(entry, nullptr);
            },
        .exit =
            [self] {
                if (auto view = self.lock(); view && view->gameAction) view->gameAction->_gameExit();
            }});
    gameCollision = std::make_unique<VUDACollision>(
        physicsWorld(), shared_from_this(), [self](std::int64_t bulletID, std::int64_t fishID) {
            if (auto view = self.lock()) view->receiveCollision(bulletID, fishID);
        });
    gameFishs.clear();
    gameBullets.clear();
    gameEndFishIDs.clear();
    gameEndBulletIDs.clear();
    gameTroops.clear();
    gameDeadFishs.clear();
    services().HCUtilsCoroutine().waitByKey(
        kLoopKey, kLoopSeconds,
        [self](const std::any&) {
            if (auto view = self.lock()) view->updateGame();
        },
        {}, -1);
}

// ---- the loop ------------------------------------------------------------------------------------

void VUDAView::updateGame() {
    try {
        for (const std::int64_t id : gameEndFishIDs)
            gameFishs.erase(id);
        for (const std::int64_t id : gameEndBulletIDs)
            gameBullets.erase(id);
        gameEndFishIDs.clear();
        gameEndBulletIDs.clear();
        for (auto& [id, fish] : gameFishs) {
            if (fish->isActive()) {
                fish->update();
                if (fish->isEscaped()) gameEndFishIDs.push_back(id);
            } else if (fish->isEscaped()) {
                gameEndFishIDs.push_back(id);
            }
        }
        for (auto& [id, bullet] : gameBullets) {
            if (bullet->isActive()) bullet->update();
        }
        std::erase_if(gameTroops, [](const std::shared_ptr<VUDAFishTroop>& troop) {
            return troop->ended() && !troop->nodeFishTroop->parent();
        });
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: a loop step failed: " << error.what();
    }
}

VUDAFish2D* VUDAView::activeFish(std::int64_t fishID) const {
    const auto found = gameFishs.find(fishID);
    return found != gameFishs.end() && found->second->isActive() ? found->second.get() : nullptr;
}

VUDABullet* VUDAView::activeBullet(std::int64_t bulletID) const {
    const auto found = gameBullets.find(bulletID);
    return found != gameBullets.end() && found->second->isActive() ? found->second.get() : nullptr;
}

// ---- what the model tells ------------------------------------------------------------------------

void VUDAView::receiveCheckin() {
    if (!VUDARules::upForServer(table().userChairID)) return;
    if (auto fish = layer("VUDA_Layer_Fish")) fish->setScaleY(-1);
}

void VUDAView::receiveTipTrooping(bool show) {
    if (gameAction) gameAction->updateFireSwitch(!show);
    if (auto tip = getNodeByName("VUDA_Node_Tip_Trooping")) tip->setVisible(show);
}

void VUDAView::receiveTipTroopCome(bool show) {
    if (gameAction) gameAction->updateFireSwitch(!show);
    if (auto tip = getNodeByName("VUDA_Node_Tip_Troop_Come")) tip->setVisible(show);
    if (show) {
        VUDASound::playSound(VUDASound::Troop);
        shown.sounds.push_back(VUDASound::Troop);
    }
}

void VUDAView::receiveTipSeat() {
    auto tip = getNodeByName("VUDA_Node_Tip_Seat");
    VUDAPlayer* me = gameInfo ? player(gameInfo->playerInfoByUser()) : nullptr;
    if (!tip || !me) return;
    const VUDAPoint pivot = me->getCannonWorldPos();
    const engine::Vec2 offset{static_cast<float>(pivot.x - 568), static_cast<float>(pivot.y - 320)};
    tip->setPosition(offset);
    if (auto mask = tip->getChildByName("Image_Mask")) mask->setPosition(-offset.x, -offset.y);
    if (auto timeline = layout::animationOf(*tip)) timeline->play("effect", true);
    tip->stopActionByTag(kSeatTipAction);
    auto steps = engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(kSeatTipSeconds),
                                          engine::Hide::create());
    steps->setTag(kSeatTipAction);
    tip->runAction(steps);
}

void VUDAView::receiveFish(const VUDAFishRecord& record) {
    // A fish whose path or kind cannot be read is left out (logged); the others of the message come.
    auto fish = VUDAFish2D::createByPathID(record);
    if (!fish) return;
    if (auto old = gameFishs.find(record.id); old != gameFishs.end()) old->second->bePurge();
    fish->addToView(layer("VUDA_Layer_Fish"));
    gameFishs[record.id] = std::move(fish);
}

void VUDAView::receiveFishTroop(const std::vector<VUDATroopGroup>& groups, bool sceneChange) {
    if (!sceneChange) {
        placeTroop(groups, false);
        return;
    }
    // The surf sweeps the next sea in; the troop comes once the surf's time has passed.
    const double surfSeconds = gameSurf ? gameSurf->switchSceneBg() : 1;
    receiveTipTroopCome(true);
    std::weak_ptr<VUDAView> self = std::static_pointer_cast<VUDAView>(shared_from_this());
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    waits.stopByKey(kTroopCleanUpKey);
    waits.waitByKey(kTroopCleanUpKey, surfSeconds, [self, groups](const std::any&) {
        auto view = self.lock();
        if (!view) return;
        view->receiveTipTroopCome(false);
        view->placeTroop(groups, true);
    });
}

void VUDAView::placeTroop(const std::vector<VUDATroopGroup>& groups, bool purge) {
    if (purge) {
        for (auto& [id, fish] : gameFishs) {
            fish->bePurge();
            gameEndFishIDs.push_back(id);
        }
    }
    auto fishLayer = layer("VUDA_Layer_Fish");
    auto troop = VUDAFishTroop::createByInfo(fishLayer, groups);
    troop->addToView(fishLayer);
    for (const auto& group : troop->getFishs()) {
        for (const auto& fish : group) {
            if (auto old = gameFishs.find(fish->id()); old != gameFishs.end() && old->second != fish)
                old->second->bePurge();
            gameFishs[fish->id()] = fish;
        }
    }
    gameTroops.push_back(std::move(troop));
}

void VUDAView::receiveFire(const VUDABulletRecord& record) {
    auto bullet = std::make_shared<VUDABullet>(record);
    bullet->addToView(layer("VUDA_Layer_Bullet"));
    gameBullets[record.id] = std::move(bullet);
}

void VUDAView::receiveCollision(std::int64_t bulletID, std::int64_t fishID) {
    try {
        VUDABullet* bullet = activeBullet(bulletID);
        if (!bullet) return;
        if (bullet->chair() == table().userChairID) {
            if (VUDAFish2D* fish = activeFish(fishID)) {
                fish->beHit();
                sendHit(*fish, bulletID);
            }
            if (gameAction) gameAction->updateFireCount(false);
        }
        receiveNet(*bullet);
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: a contact failed: " << error.what();
    }
}

void VUDAView::receiveNet(VUDABullet& bullet) {
    shown.nets.push_back({bullet.id(), bullet.position(), bullet.level()});
    auto net = std::make_shared<VUDANet>(bullet.getBulletPos(), bullet.getLevel());
    net->addToView(layer("VUDA_Layer_Net"));
    bullet.beFreed();
    gameEndBulletIDs.push_back(bullet.id());
}

void VUDAView::sendHit(const VUDAFish2D& fish, std::int64_t bulletID) {
    if (VUDARules::isBomb(fish.kind())) {
        sendVUDAMsg(VUDAMsgDefine::HitBombPre, {{"SpecialFishID", fish.id()}, {"BulletID", bulletID}});
    } else {
        sendVUDAMsg(VUDAMsgDefine::Hit, {{"FishID", {fish.id()}}, {"BulletID", bulletID}});
    }
}

void VUDAView::receiveHitEffect(const VUDAHitEffect& info) {
    VUDAFish2D* fish = activeFish(info.fishID);
    const auto seat = gameInfo ? gameInfo->playerInfoByChairID(info.chairID) : std::nullopt;
    if (!fish || !seat) return;
    VUDAEffectInfo effect{
        .position = fish->getFishPos(),
        .pos = player(*seat) ? player(*seat)->getCannonWorldPos() : VUDARules::cannonPivot(*seat),
        .fishtype = fish->kind(),
        .score = info.score,
        .seat = *seat,
        .user = gameInfo->isUserPlayer(seat)};
    for (const std::int64_t id : info.deadFishs) {
        if (const auto found = gameFishs.find(id); found != gameFishs.end())
            effect.deadFishPos.push_back(found->second->getFishPos());
    }
    VUDAEffect::addEffectToView(layer("VUDA_Layer_Effect"), effect);
    shown.effects.push_back(std::move(effect));
    if (fish->kind() == VUDARules::kFreezeKind) {
        for (auto& [id, other] : gameFishs) {
            if (id != info.fishID) other->beFreeze(gameInfo->DurationFreeze());
        }
    }
}

void VUDAView::receiveHitFish(const VUDAHitFish& info) {
    const auto found = gameFishs.find(info.fishID);
    if (found == gameFishs.end()) return;
    VUDAFish2D& fish = *found->second;
    const auto seat = gameInfo ? gameInfo->playerInfoByChairID(info.chairID) : std::nullopt;
    if (fish.isActive() && seat) {
        shown.coins.push_back(
            {.fishType = fish.kind(),
             .position = fish.getFishPos(),
             .score = info.score,
             .endPos = player(*seat) ? player(*seat)->getCannonWorldPos() : VUDARules::cannonPivot(*seat),
             .count = VUDAReward::getCoinCount(fish.kind(), info.bomb)});
        VUDAReward::addCoinsToView(layer("VUDA_Layer_Effect"), shown.coins.back());
    }
    if (fish.isActive()) {
        if (const auto at = getFishPos(info.fishID)) {
            // Kept for a second, as long as the caught fish stays on screen.
            gameDeadFishs[info.fishID] = *at;
            std::weak_ptr<VUDAView> self = std::static_pointer_cast<VUDAView>(shared_from_this());
            const std::int64_t id = info.fishID;
            HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
            const std::string key = kDeadPlaceKey + std::to_string(id);
            waits.stopByKey(key);
            waits.waitByKey(key, VUDAFish2D::DEAD_DURATION, [self, id](const std::any&) {
                if (auto view = self.lock()) view->gameDeadFishs.erase(id);
            });
        }
    }
    fish.beCaptured(layer("VUDA_Layer_Fish"));
    gameEndFishIDs.push_back(info.fishID);
}

void VUDAView::receiveHitBullet(std::int64_t bulletID) {
    if (VUDABullet* bullet = activeBullet(bulletID)) receiveNet(*bullet);
}

void VUDAView::receivePlayerExit(int chair) {
    for (auto& [id, bullet] : gameBullets) {
        if (bullet->chair() != chair || !bullet->isActive()) continue;
        bullet->free();
        gameEndBulletIDs.push_back(id);
    }
}

std::vector<std::int64_t> VUDAView::getBombFishIDs(std::int64_t fishID) {
    std::vector<std::int64_t> ids;
    const auto bomb = gameFishs.find(fishID);
    if (bomb == gameFishs.end()) return ids;
    const int kind = bomb->second->kind();
    for (const auto& [id, fish] : gameFishs) {
        if (fish->isActive() && VUDARules::bombTakes(kind, fish->kind())) ids.push_back(id);
    }
    return ids;
}

std::optional<VUDAPoint> VUDAView::getFishPos(std::int64_t fishID) {
    const auto found = gameFishs.find(fishID);
    if (found == gameFishs.end() || found->second->isReleased()) {
        // A fish caught within the last second is found where it was.
        if (const auto dead = gameDeadFishs.find(fishID); dead != gameDeadFishs.end()) return dead->second;
        return std::nullopt;
    }
    // In the fish layer, where a troop is laid out.
    const VUDAPoint screen = found->second->getFishPos();
    auto fishLayer = layer("VUDA_Layer_Fish");
    if (!fishLayer) return screen;
    const engine::Vec2 at =
        fishLayer->convertToNodeSpace({static_cast<float>(screen.x), static_cast<float>(screen.y)});
    return VUDAPoint{at.x, at.y};
}

void VUDAView::bindFiring() {
    if (!gameAction || !gameInfo) return;
    VUDAPlayer* me = player(gameInfo->playerInfoByUser());
    const VUDASeat seat = gameInfo->playerInfoByUser();
    gameAction->init(seat, me ? me->getCannonWorldPos() : VUDARules::cannonPivot(seat));
}

void VUDAView::fireEnd() {
    if (gameAction) gameAction->fireEnd();
}

void VUDAView::checkMoney() {
    if (charity) charity->checkMoney();
}

void VUDAView::shotRefused(std::int64_t bulletID) {
    if (gameAction) gameAction->updateFireCount(false);
    // Drawn before the answer, it flies no further and opens no net.
    if (VUDABullet* bullet = activeBullet(bulletID)) {
        bullet->free();
        gameEndBulletIDs.push_back(bulletID);
    }
}

void VUDAView::showFireRefused() {
    services().HCPromptCtrl().showTipAlertWithInfo("开炮失败...");
}

// ---- seats ---------------------------------------------------------------------------------------

void VUDAView::seatSat(VUDASeat seat, int chair) {
    if (VUDAPlayer* at = player(seat)) at->init(table().chairs[static_cast<std::size_t>(chair)]);
}

void VUDAView::seatInGame(VUDASeat seat, int chair) {
    if (VUDAPlayer* at = player(seat)) at->initGame(table().chairs[static_cast<std::size_t>(chair)]);
}

void VUDAView::seatCoins(VUDASeat seat, std::int64_t coins) {
    if (VUDAPlayer* at = player(seat)) at->updateScore(coins);
}

void VUDAView::seatLeft(VUDASeat seat) {
    if (VUDAPlayer* at = player(seat)) at->exitGame();
}

void VUDAView::seatCannon(VUDASeat seat, double cannon, bool energy, bool switched) {
    if (VUDAPlayer* at = player(seat)) at->updateCannonLevel(cannon, energy, switched);
}

void VUDAView::cannonFired(VUDASeat seat, double angle) {
    if (VUDAPlayer* at = player(seat)) {
        at->updateCannonAngle(angle);
        at->playCannonFire();
    }
}

void VUDAView::playCannonSound(bool energy) {
    const char* sound = energy ? VUDASound::CannonEnergy : VUDASound::CannonSwitch;
    VUDASound::playSound(sound);
    shown.sounds.push_back(sound);
}

void VUDAView::charityCounted(int left) {
    if (charity) charity->progressCheckCharity(left);
}

void VUDAView::charityAnswered(int errorCode) {
    if (charity) charity->progressGetCharity(errorCode);
}

// ---- what the view sends -------------------------------------------------------------------------

void VUDAView::sendFire(double angle, VUDAPoint point) {
    auto m = model();
    const VUDATableState& state = table();
    if (!m || !gameAction || state.userChairID < 0) return;
    gameAction->updateFireCount(true);
    ++BulletID;
    const std::int64_t id = VUDARules::shotID(state.userChairID, BulletID);
    m->sendClientFire(id, angle, point);
    VUDASound::playSound(VUDASound::Fire);
    shown.sounds.push_back(VUDASound::Fire);
    const VUDAChairState& me = state.chairs[static_cast<std::size_t>(state.userChairID)];
    if (me.coins >= me.cannon) m->processClientFire({.bulletID = id, .angle = angle, .point = point});
}

void VUDAView::sendCannonLevel(bool up) {
    sendVUDAMsg(VUDAMsgDefine::CannonChange, {{"Cannon", up}});
}

void VUDAView::sendVUDAMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) {
    if (auto m = model()) m->sendGameMsg(entry, body);
}
