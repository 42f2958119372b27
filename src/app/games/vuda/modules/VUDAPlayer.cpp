/*
 * Shows one seat by looking up named nodes under its panel and changing their text, picture,
 * visibility, rotation and timelines. A node that is not found comes back as null and its step is
 * skipped, so a panel lacking a part still works. initGame fills in the player's values and then
 * shows the seat through enterGame; exitGame brings the waiting look back. Aim and muzzle are both
 * worked out from pivot_, which is set once in the constructor.
 */
#include "app/games/vuda/modules/VUDAPlayer.h"

#include <cmath>
#include <numbers>

#include "app/utils/HCUtilsAide.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace {

void playSection(const engine::NodePtr& node, const char* section, bool loop) {
    if (!node) return;
    if (auto timeline = layout::animationOf(*node)) timeline->play(section, loop);
}

// A prefab put under a holder, its timeline running on its root and reachable from it as an embedded
// one's is.
engine::NodePtr madeUnder(const engine::NodePtr& holder, const char* prefab) {
    // On a null result the caller's stored node stays null, so showSwitchCannon and
    // showEnergyCannon try again when next asked.
    if (!holder) return nullptr;
    layout::Created made = layout::create(prefab);
    if (!made.root) return nullptr;
    if (made.animation) {
        made.root->userData()[layout::kAnimationKey] = made.animation;
        made.root->runAction(made.animation);
    }
    holder->addChild(made.root);
    return made.root;
}

}  // namespace

VUDAPlayer::VUDAPlayer(VUDASeat seat, const engine::NodePtr& panel) : seat_(seat), panel_(panel) {
    playSection(child("Wait"), "wait", true);
    // An upper seat's cannon is turned upside down; its level plate is turned back to be read.
    if (auto level = child("Cannon/Level"); level && upForClient()) level->setRotation(180);
    // The table's pivot is the fallback. A cannon with a parent gives its real place instead,
    // converted through the parent because a node's position is in its parent's space.
    pivot_ = VUDARules::cannonPivot(seat);
    if (auto cannon = child("Cannon"); cannon && cannon->hasParent()) {
        const engine::Vec2 at = cannon->parent()->convertToWorldSpace(cannon->position());
        pivot_ = {at.x, at.y};
    }
}

engine::NodePtr VUDAPlayer::child(const std::string& path) const {
    engine::NodePtr node = panel_.lock();
    std::size_t from = 0;
    // Takes one name per round: "Cannon/Level" looks up "Cannon", moves from to 7, then looks up
    // "Level" and stops. The first name not found ends the walk with null.
    while (node && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        node = node->getChildByName(
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return node;
}

void VUDAPlayer::setText(const std::string& path, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(child(path))) label->setString(text);
}

double VUDAPlayer::getFireDegrees(VUDAPoint point) const {
    return std::atan2(point.x - pivot_.x, point.y - pivot_.y) * 180 / std::numbers::pi;
}

// The inverse of getFireDegrees, with sine for x and cosine for y since 0 is straight up: an angle
// of 90 puts the muzzle kMuzzle to the right, level with the pivot.
VUDAPoint VUDAPlayer::getFireWorldPos(double angle) const {
    const double radians = angle * std::numbers::pi / 180;
    return {pivot_.x + VUDARules::kMuzzle * std::sin(radians), pivot_.y + VUDARules::kMuzzle * std::cos(radians)};
}

void VUDAPlayer::init(const VUDAChairState& player) {
    setText("Info/Info/Text_Nickname", player.nickName);
}

void VUDAPlayer::initGame(const VUDAChairState& player) {
    cannonDegrees_ = 0;
    updateScore(player.coins);
    updateCannonLevel(player.cannon, player.energy, false);
    enterGame();
}

void VUDAPlayer::enterGame() {
    inGame_ = true;
    if (auto wait = child("Wait")) wait->setVisible(false);
    if (auto info = child("Info")) info->setVisible(true);
    if (auto cannon = child("Cannon")) cannon->setVisible(true);
}

// cannon_ and energy_ keep their last values here until the next updateCannonLevel, so inGame_
// tells whether they belong to a seated player.
void VUDAPlayer::exitGame() {
    inGame_ = false;
    if (auto info = child("Info")) info->setVisible(false);
    if (auto cannon = child("Cannon")) cannon->setVisible(false);
    if (auto wait = child("Wait")) wait->setVisible(true);
    setText("Info/Info/Text_Nickname", "---");
    setText("Info/Info/Text_Coin", "---");
}

void VUDAPlayer::updateScore(std::int64_t coins) {
    setText("Info/Info/Text_Coin", HCUtilsAide::formatNumberSign(coins));
}

void VUDAPlayer::updateCannonLevel(double cannon, bool energy, bool switched) {
    // The caller decides whether the level changed; cannon is not compared with the old cannon_.
    if (switched) showSwitchCannon();
    showEnergyCannon(energy);
    cannon_ = cannon;
    energy_ = energy;
    setText("Cannon/Level/Text_Level", VUDARules::cannonText(cannon));
    // The picture follows the bullet level, not the cannon level: bullet level 2 takes
    // "vuda_barrel_2.png".
    if (auto barrel = std::dynamic_pointer_cast<engine::Sprite>(child("Cannon/Node_Barrel/Sprite_Barrel")))
        barrel->setSpriteFrame("vuda_barrel_" + std::to_string(VUDARules::bulletLevel(cannon)) + ".png");
}

void VUDAPlayer::showSwitchCannon() {
    if (!switchNode_) switchNode_ = madeUnder(child("Cannon/Node_Barrel/Node_Switch"), kSwitchPrefab);
    playSection(switchNode_, "effect", false);
    playSection(child("Cannon"), "switch", false);
}

void VUDAPlayer::showEnergyCannon(bool on) {
    // The glow is made when first switched on and its loop started once; after that it is only
    // shown or hidden.
    if (on && !energyNode_) {
        energyNode_ = madeUnder(child("Cannon/Node_Energy"), kEnergyPrefab);
        playSection(energyNode_, "effect", true);
    }
    if (energyNode_) energyNode_->setVisible(on);
}

void VUDAPlayer::updateCannonAngle(double angle) {
    // The barrel's rotation is relative to its cannon. For an upper seat a shot straight down is
    // 180, stored as 360, which points the barrel along the upside-down cannon.
    cannonDegrees_ = upForClient() ? angle + 180 : angle;
    auto barrel = child("Cannon/Node_Barrel");
    if (!barrel) return;
    // The old turn must stop before the rotation is read, or two turns would both be setting it;
    // the new one starts from wherever the barrel stands.
    barrel->stopActionByTag(kBarrelTurnAction);
    const double seconds = VUDARules::barrelTurnSeconds(barrel->rotation(), cannonDegrees_);
    if (seconds <= 0) {
        barrel->setRotation(static_cast<float>(cannonDegrees_));
        return;
    }
    auto turn = engine::RotateTo::create(seconds, static_cast<float>(cannonDegrees_));
    turn->setTag(kBarrelTurnAction);
    barrel->runAction(turn);
}

void VUDAPlayer::playCannonFire() {
    // Runs on the same timeline as the "switch" section in showSwitchCannon.
    playSection(child("Cannon"), "fire", false);
}
