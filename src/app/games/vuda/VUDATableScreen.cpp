/*
 * Puts the fishing table on screen: it keeps the fish, bullets and troops on view and sends the
 * player's actions back through the reports handed to opened. loadGameModules builds the modules
 * and starts the loop, whose step updateGame moves things and erases the finished ones. Other
 * methods end a fish or bullet and queue its id, so objects stay in the maps until the next step.
 * Messages may name a fish or bullet that is already gone, so lookups that miss are skipped
 * quietly. Callbacks that may run later hold a weak reference to the scene and check it before
 * touching this object.
 */
#include "app/games/vuda/VUDATableScreen.h"

#include <exception>
#include <string>

#include "app/HCServices.h"
#include "app/games/vuda/modules/base/VUDANet.h"
#include "app/games/vuda/modules/component/VUDAEffect.h"
#include "app/games/vuda/modules/component/VUDAReward.h"
#include "app/games/vuda/modules/component/VUDASound.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "packages/mvc/ViewBase.h"

namespace {

constexpr std::array<VUDASeat, 4> kSeats{VUDASeat::LD, VUDASeat::RD, VUDASeat::RU, VUDASeat::LU};
// The tag by which receiveTipSeat finds and stops its own earlier run.
constexpr int kSeatTipAction = 4101;

std::size_t indexOf(VUDASeat seat) {
    // The enum's value is the index into players_, so the seats must stay numbered 0 to 3 without
    // gaps.
    return static_cast<std::size_t>(seat);
}

// Until the table opens: nobody sits.
const VUDATableState& noTable() {
    // Static, because the screen keeps a pointer to it from construction until opened.
    static const VUDATableState none;
    return none;
}

}  // namespace

VUDATableScreen::VUDATableScreen(ViewBase& scene) : scene_(scene), state_(&noTable()) {}

VUDATableScreen::~VUDATableScreen() = default;

void VUDATableScreen::opened(const VUDATableState& state, Reports reports) {
    // Only the address is kept, not a copy: later changes by the model are seen here, and the
    // state must outlive the screen's use of it.
    state_ = &state;
    reports_ = std::move(reports);
    gameInfo.emplace(state);
}

void VUDATableScreen::closed() {
    gameCollision.reset();
    // Stops the timed hide and whatever else still runs on the tip.
    if (auto tip = scene_.getNodeByName("VUDA_Node_Tip_Seat")) tip->stopAllActions();
}

bool VUDATableScreen::askExit() {
    // False tells the caller that the controls do not exist yet and the exit was not taken up
    // here.
    if (!gameAction) return false;
    gameAction->gameExit();
    return true;
}

bool VUDATableScreen::shotTaken() {
    if (!gameAction) return false;
    // Counts the user's shot as in flight; receiveCollision and shotRefused are where the count
    // goes down again.
    gameAction->updateFireCount(true);
    VUDASound::playSound(VUDASound::Fire);
    // The shown lists note what was played or drawn, next to the real sound or node.
    shown.sounds.push_back(VUDASound::Fire);
    return true;
}

engine::NodePtr VUDATableScreen::layer(const char* name) const {
    return scene_.getNodeByName(name);
}

engine::PhysicsWorld* VUDATableScreen::physicsWorld() const {
    const engine::Node* root = &scene_;
    // Climbs to the topmost node, as the view may sit at any depth. While it is not attached under
    // an engine scene the cast fails and there is no world.
    while (const auto up = root->parent())
        root = up.get();
    const auto* scene = dynamic_cast<const engine::Scene*>(root);
    return scene ? scene->physicsWorld() : nullptr;
}

VUDAPlayer* VUDATableScreen::player(VUDASeat seat) const {
    // Null when the seat's panel was not found at loading, so callers must test it.
    return players_[indexOf(seat)].get();
}

VUDAPlayer* VUDATableScreen::playerOfChair(int chair) const {
    if (!gameInfo) return nullptr;
    const auto seat = gameInfo->playerInfoByChairID(chair);
    // Null in three cases: the table is not opened, the chair has no seat, or the seat has no
    // panel.
    return seat ? player(*seat) : nullptr;
}

// ---- the modules ------------------------------------------------------------------------------------

void VUDATableScreen::loadGameModules() {
    // A second call must not build the modules again or start the loop anew.
    if (modulesLoaded_) return;
    modulesLoaded_ = true;
    if (auto seats = scene_.getNodeByName("VUDA_Layer_Player")) {
        for (VUDASeat seat : kSeats) {
            const std::string name = std::string("VUDA_Player_") + VUDARules::seatName(seat);
            // Looks for names such as VUDA_Player_LD; a panel that is not there leaves its slot
            // null, and the seat methods then do nothing for that seat.
            if (auto panel = scene_.getNodeByName(name))
                players_[indexOf(seat)] = std::make_unique<VUDAPlayer>(seat, panel);
        }
    }
    // The callbacks below use this object and first try to lock the scene; once it is gone they do
    // nothing. A strong reference would let the callbacks keep the scene alive.
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    gameAction = VUDAAction::create(
        scene_.getNodeByName("VUDA_Layer_Action"), scene_.getNodeByName("VUDA_Buttons_Cannon"),
        scene_.getNodeByName("VUDA_Button_Cannon_Add"), scene_.getNodeByName("VUDA_Button_Cannon_Sub"),
        scene_.getNodeByName("VUDA_Button_Exit"),
        VUDAAction::Calls{.exit =
                              [this, life] {
                                  if (life.lock()) askExit();
                              },
                          .cannonLevel =
                              [this, life](bool up) {
                                  // A report may be left unset, and calling an empty function
                                  // would throw, so it is tested first.
                                  if (life.lock() && reports_.cannonStepped) reports_.cannonStepped(up);
                              },
                          .fire =
                              [this, life](double angle, VUDAPoint point) {
                                  if (life.lock() && reports_.fired) reports_.fired(angle, point);
                              },
                          .leave =
                              [this, life] {
                                  if (life.lock() && reports_.leaving) reports_.leaving();
                              }});
    gameSurf = std::make_shared<VUDASurf>(scene_, 0);
    auto askRelief = [this, life](const MessageEntry& entry) {
        if (life.lock() && reports_.reliefAsked) reports_.reliefAsked(entry);
    };
    auto leaveNow = [this, life] {
        // Leaves directly, whereas the exit button goes through askExit and gameExit.
        if (life.lock() && gameAction) gameAction->_gameExit();
    };
    charity = std::make_shared<VUDACharity>(VUDACharity::Calls{.send = askRelief, .exit = leaveNow});
    auto contact = [this, life](std::int64_t bulletID, std::int64_t fishID) {
        if (life.lock()) receiveCollision(bulletID, fishID);
    };
    // The world is looked up at this moment, so the view should already be attached to its scene;
    // otherwise a null world is handed on.
    gameCollision = std::make_unique<VUDACollision>(physicsWorld(), scene_.shared_from_this(), contact);
    gameFishs.clear();
    gameBullets.clear();
    gameEndFishIDs.clear();
    gameEndBulletIDs.clear();
    gameTroops.clear();
    gameDeadFishs.clear();
    // Unlike the single waits further down, this one is given a repeat argument and keeps calling
    // updateGame under kLoopKey.
    services().HCUtilsCoroutine().waitByKey(
        kLoopKey, kLoopSeconds,
        [this, life](const std::any&) {
            if (life.lock()) updateGame();
        },
        {}, -1);
}

// ---- the loop ---------------------------------------------------------------------------------------

void VUDATableScreen::updateGame() {
    // An exception ends only this step: it is logged, and the next step starts afresh.
    try {
        // Erasing comes first and apart from the walks below, which only queue ids, because
        // erasing inside a range-for would invalidate its iterator. An id queued twice does no
        // harm, as erasing an absent key does nothing.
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
            // Bullets are not tested for their end here; receiveNet, receivePlayerExit and
            // shotRefused queue them.
            if (bullet->isActive()) bullet->update();
        }
        std::erase_if(gameTroops, [](const std::shared_ptr<VUDAFishTroop>& troop) {
            // Both are required: the troop has ended and its node has been taken out of the tree.
            return troop->ended() && !troop->nodeFishTroop->parent();
        });
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: a loop step failed: " << error.what();
    }
}

VUDAFish2D* VUDATableScreen::activeFish(std::int64_t fishID) const {
    const auto found = gameFishs.find(fishID);
    // The map keeps ownership and the entry may be erased in the next step, so the pointer must
    // not be stored. A fish still in the map but no longer active counts as gone.
    return found != gameFishs.end() && found->second->isActive() ? found->second.get() : nullptr;
}

VUDABullet* VUDATableScreen::activeBullet(std::int64_t bulletID) const {
    const auto found = gameBullets.find(bulletID);
    return found != gameBullets.end() && found->second->isActive() ? found->second.get() : nullptr;
}

// ---- what the model tells ---------------------------------------------------------------------------

void VUDATableScreen::receiveCheckin() {
    if (!VUDARules::upForServer(table().userChairID)) return;
    // Turns the fish layer alone; getFishPos converts through this layer, so its answers follow
    // the flip.
    if (auto fish = layer("VUDA_Layer_Fish")) fish->setScaleY(-1);
}

void VUDATableScreen::receiveTipTrooping(bool show) {
    if (gameAction) gameAction->updateFireSwitch(!show);
    if (auto tip = scene_.getNodeByName("VUDA_Node_Tip_Trooping")) tip->setVisible(show);
}

void VUDATableScreen::receiveTipTroopCome(bool show) {
    // Firing is off while the tip shows, so each call with true needs a later one with false;
    // receiveFishTroop makes both.
    if (gameAction) gameAction->updateFireSwitch(!show);
    if (auto tip = scene_.getNodeByName("VUDA_Node_Tip_Troop_Come")) tip->setVisible(show);
    if (show) {
        VUDASound::playSound(VUDASound::Troop);
        shown.sounds.push_back(VUDASound::Troop);
    }
}

void VUDATableScreen::receiveTipSeat() {
    auto tip = scene_.getNodeByName("VUDA_Node_Tip_Seat");
    VUDAPlayer* me = gameInfo ? player(gameInfo->playerInfoByUser()) : nullptr;
    if (!tip || !me) return;
    const VUDAPoint pivot = me->getCannonWorldPos();
    // The tip is placed relative to the point (568, 320), and its mask is moved back by the same
    // amount to stay where it was. A cannon at (400, 49) gives the offset (-168, -271) and puts
    // the mask at (168, 271).
    const engine::Vec2 offset{static_cast<float>(pivot.x - 568), static_cast<float>(pivot.y - 320)};
    tip->setPosition(offset);
    if (auto mask = tip->getChildByName("Image_Mask")) mask->setPosition(-offset.x, -offset.y);
    if (auto timeline = layout::animationOf(*tip)) timeline->play("effect", true);
    // Without this, the hide of an earlier run would cut the new tip short.
    tip->stopActionByTag(kSeatTipAction);
    auto steps = engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(kSeatTipSeconds),
                                          engine::Hide::create());
    steps->setTag(kSeatTipAction);
    tip->runAction(steps);
}

void VUDATableScreen::receiveFish(const VUDAFishRecord& record) {
    // A fish whose path or kind cannot be read is left out (logged); the others of the message come.
    auto fish = VUDAFish2D::createByPathID(record);
    if (!fish) return;
    // The old fish under the same id is purged before its entry is overwritten, because afterwards
    // it could no longer be reached through the map.
    if (auto old = gameFishs.find(record.id); old != gameFishs.end()) old->second->bePurge();
    fish->addToView(layer("VUDA_Layer_Fish"));
    gameFishs[record.id] = std::move(fish);
}

void VUDATableScreen::receiveFishTroop(const std::vector<VUDATroopGroup>& groups, bool sceneChange) {
    // Without a scene change the troop joins at once and the fish already swimming stay.
    if (!sceneChange) {
        placeTroop(groups, false);
        return;
    }
    // The surf sweeps the next sea in; the troop comes once the surf's time has passed.
    const double surfSeconds = gameSurf ? gameSurf->switchSceneBg() : 1;
    receiveTipTroopCome(true);
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // A second scene change during the surf replaces the waiting troop, so only the latest one is
    // placed.
    waits.stopByKey(kTroopCleanUpKey);
    // The groups are captured by value, since the caller's list may be gone when the wait ends.
    waits.waitByKey(kTroopCleanUpKey, surfSeconds, [this, life, groups](const std::any&) {
        if (!life.lock()) return;
        receiveTipTroopCome(false);
        placeTroop(groups, true);
    });
}

void VUDATableScreen::placeTroop(const std::vector<VUDATroopGroup>& groups, bool purge) {
    // Runs when the surf is over, so fish that arrived during it are purged as well.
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
            // The last test spares a fish that is already stored under its id; only a different
            // fish with that id is purged.
            if (auto old = gameFishs.find(fish->id()); old != gameFishs.end() && old->second != fish)
                old->second->bePurge();
            // The troop's fish are shared with the common map, so the loop, contacts and bombs
            // treat them like single fish.
            gameFishs[fish->id()] = fish;
        }
    }
    gameTroops.push_back(std::move(troop));
}

void VUDATableScreen::receiveFire(const VUDABulletRecord& record) {
    auto bullet = std::make_shared<VUDABullet>(record);
    bullet->addToView(layer("VUDA_Layer_Bullet"));
    gameBullets[record.id] = std::move(bullet);
}

void VUDATableScreen::receiveCollision(std::int64_t bulletID, std::int64_t fishID) {
    // A failure is logged here instead of passing into the contact handler that made the call.
    try {
        VUDABullet* bullet = activeBullet(bulletID);
        // A bullet that is no longer active has had its end already, so a further contact is
        // ignored.
        if (!bullet) return;
        // Only the user's own hits are reported to the model; bullets of other chairs merely open
        // their net here.
        if (bullet->chair() == table().userChairID) {
            // The fish may be gone while the bullet still flies; the count is then lowered and the
            // net opened all the same.
            if (VUDAFish2D* fish = activeFish(fishID)) {
                fish->beHit();
                if (reports_.fishHit) reports_.fishHit(*fish, bulletID);
            }
            if (gameAction) gameAction->updateFireCount(false);
        }
        receiveNet(*bullet);
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: a contact failed: " << error.what();
    }
}

void VUDATableScreen::receiveNet(VUDABullet& bullet) {
    shown.nets.push_back({bullet.id(), bullet.position(), bullet.level()});
    auto net = std::make_shared<VUDANet>(bullet.getBulletPos(), bullet.getLevel());
    // Position and level are read before beFreed lets the bullet go.
    net->addToView(layer("VUDA_Layer_Net"));
    bullet.beFreed();
    // Only queued, so the caller's reference stays valid until the next loop step.
    gameEndBulletIDs.push_back(bullet.id());
}

void VUDATableScreen::receiveHitEffect(const VUDAHitEffect& info) {
    VUDAFish2D* fish = activeFish(info.fishID);
    const auto seat = gameInfo ? gameInfo->playerInfoByChairID(info.chairID) : std::nullopt;
    // The effect starts from the caught fish, so without an active fish, or for a chair without a
    // seat, nothing is shown.
    if (!fish || !seat) return;
    VUDAEffectInfo effect{
        .position = fish->getFishPos(),
        .pos = player(*seat) ? player(*seat)->getCannonWorldPos() : VUDARules::cannonPivot(*seat),
        .fishtype = fish->kind(),
        .score = info.score,
        .seat = *seat,
        .user = gameInfo->isUserPlayer(seat)};
    for (const std::int64_t id : info.deadFishs) {
        // Fish no longer in the map are skipped, so there may be fewer places than ids in
        // deadFishs.
        if (const auto found = gameFishs.find(id); found != gameFishs.end())
            effect.deadFishPos.push_back(found->second->getFishPos());
    }
    VUDAEffect::addEffectToView(layer("VUDA_Layer_Effect"), effect);
    shown.effects.push_back(std::move(effect));
    if (fish->kind() == VUDARules::kFreezeKind) {
        for (auto& [id, other] : gameFishs) {
            // The other fish stop for the time that the table's state gives; the caught freeze
            // fish itself is left out.
            if (id != info.fishID) other->beFreeze(gameInfo->DurationFreeze());
        }
    }
}

void VUDATableScreen::receiveHitFish(const VUDAHitFish& info) {
    const auto found = gameFishs.find(info.fishID);
    if (found == gameFishs.end()) return;
    VUDAFish2D& fish = *found->second;
    const auto seat = gameInfo ? gameInfo->playerInfoByChairID(info.chairID) : std::nullopt;
    // Coins need an active fish and a seat to fly to, but the capture at the end happens without
    // them too.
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
        // The place is taken before beCaptured, so that getFishPos can still answer for this fish
        // after its release.
        if (const auto at = getFishPos(info.fishID)) {
            // Kept for a second, as long as the caught fish stays on screen.
            gameDeadFishs[info.fishID] = *at;
            std::weak_ptr<engine::Node> life = scene_.shared_from_this();
            const std::int64_t id = info.fishID;
            HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
            const std::string key = kDeadPlaceKey + std::to_string(id);
            // An earlier wait for the same id would erase the newly stored place too soon.
            waits.stopByKey(key);
            waits.waitByKey(key, VUDAFish2D::DEAD_DURATION, [this, life, id](const std::any&) {
                if (life.lock()) gameDeadFishs.erase(id);
            });
        }
    }
    fish.beCaptured(layer("VUDA_Layer_Fish"));
    gameEndFishIDs.push_back(info.fishID);
}

void VUDATableScreen::receiveHitBullet(std::int64_t bulletID) {
    // A bullet whose contact has already ended it is no longer active, so it gets no second net.
    if (VUDABullet* bullet = activeBullet(bulletID)) receiveNet(*bullet);
}

void VUDATableScreen::receivePlayerExit(int chair) {
    for (auto& [id, bullet] : gameBullets) {
        if (bullet->chair() != chair || !bullet->isActive()) continue;
        bullet->free();
        // Queued rather than erased, as the map is being walked; these bullets go without a net.
        gameEndBulletIDs.push_back(id);
    }
}

std::vector<std::int64_t> VUDATableScreen::getBombFishIDs(std::int64_t fishID) {
    std::vector<std::int64_t> ids;
    const auto bomb = gameFishs.find(fishID);
    if (bomb == gameFishs.end()) return ids;
    const int kind = bomb->second->kind();
    for (const auto& [id, fish] : gameFishs) {
        // The bomb itself is listed only when it takes its own kind: an active 28 is, while a 31
        // takes kind 3 and not itself. A kind that is no bomb gives an empty list.
        if (fish->isActive() && VUDARules::bombTakes(kind, fish->kind())) ids.push_back(id);
    }
    return ids;
}

std::optional<VUDAPoint> VUDATableScreen::getFishPos(std::int64_t fishID) {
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

void VUDATableScreen::bindFiring() {
    // Both opened and loadGameModules must have run before; otherwise the call has no effect and
    // firing stays unbound.
    if (!gameAction || !gameInfo) return;
    VUDAPlayer* me = player(gameInfo->playerInfoByUser());
    const VUDASeat seat = gameInfo->playerInfoByUser();
    // Uses the cannon's place from the seat's panel, or the fixed pivot when there is no panel.
    gameAction->init(seat, me ? me->getCannonWorldPos() : VUDARules::cannonPivot(seat));
}

void VUDATableScreen::fireEnd() {
    if (gameAction) gameAction->fireEnd();
}

void VUDATableScreen::checkMoney() {
    if (charity) charity->checkMoney();
}

void VUDATableScreen::shotRefused(std::int64_t bulletID) {
    // The count is given back whether or not the shot was drawn.
    if (gameAction) gameAction->updateFireCount(false);
    // Drawn before the answer, it flies no further and opens no net.
    if (VUDABullet* bullet = activeBullet(bulletID)) {
        bullet->free();
        gameEndBulletIDs.push_back(bulletID);
    }
}

void VUDATableScreen::showFireRefused() {
    services().HCPromptCtrl().showTipAlertWithInfo("开炮失败...");
}

// ---- seats ------------------------------------------------------------------------------------------

void VUDATableScreen::seatSat(VUDASeat seat, int chair) {
    // The chair is not checked here, so the caller must pass one from 0 to 3. The record is read
    // from the shared state, which must be updated before this call.
    if (VUDAPlayer* at = player(seat)) at->init(table().chairs[static_cast<std::size_t>(chair)]);
}

void VUDATableScreen::seatInGame(VUDASeat seat, int chair) {
    // The same holds here: the chair must be in range and its game record already stored.
    if (VUDAPlayer* at = player(seat)) at->initGame(table().chairs[static_cast<std::size_t>(chair)]);
}

void VUDATableScreen::seatCoins(VUDASeat seat, std::int64_t coins) {
    if (VUDAPlayer* at = player(seat)) at->updateScore(coins);
}

void VUDATableScreen::seatLeft(VUDASeat seat) {
    if (VUDAPlayer* at = player(seat)) at->exitGame();
}

void VUDATableScreen::seatCannon(VUDASeat seat, double cannon, bool energy, bool switched) {
    if (VUDAPlayer* at = player(seat)) at->updateCannonLevel(cannon, energy, switched);
}

void VUDATableScreen::cannonFired(VUDASeat seat, double angle) {
    if (VUDAPlayer* at = player(seat)) {
        // The angle is set before the firing starts, so the shot is played with the new aim.
        at->updateCannonAngle(angle);
        at->playCannonFire();
    }
}

void VUDATableScreen::playCannonSound(bool energy) {
    const char* sound = energy ? VUDASound::CannonEnergy : VUDASound::CannonSwitch;
    VUDASound::playSound(sound);
    shown.sounds.push_back(sound);
}

void VUDATableScreen::charityCounted(int left) {
    // Before loadGameModules there is no relief module, and the answer is dropped.
    if (charity) charity->progressCheckCharity(left);
}

void VUDATableScreen::charityAnswered(int errorCode) {
    if (charity) charity->progressGetCharity(errorCode);
}
