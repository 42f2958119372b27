#include "app/games/vuda/modules/VUDAPlayer.h"

#include "app/utils/HCUtilsAide.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace {

void playSection(const engine::NodePtr& node, const char* section, bool loop) {
    if (!node) return;
    if (auto timeline = layout::animationOf(*node)) timeline->play(section, loop);
}

}  // namespace

VUDAPlayer::VUDAPlayer(VUDASeat seat, const engine::NodePtr& panel) : seat_(seat), panel_(panel) {
    playSection(child("Wait"), "wait", true);
    // An upper seat's cannon is turned upside down; its level plate is turned back to be read.
    if (auto level = child("Cannon/Level"); level && upForClient()) level->setRotation(180);
    pivot_ = VUDARules::cannonPivot(seat);
    if (auto cannon = child("Cannon"); cannon && cannon->hasParent()) {
        const engine::Vec2 at = cannon->parent()->convertToWorldSpace(cannon->position());
        pivot_ = {at.x, at.y};
    }
}

engine::NodePtr VUDAPlayer::child(const std::string& path) const {
    engine::NodePtr node = panel_.lock();
    std::size_t from = 0;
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

void VUDAPlayer::init(const VUDAChairState& player) {
    setText("Info/Info/Text_Nickname", player.nickName);
}

void VUDAPlayer::initGame(const VUDAChairState& player) {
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

void VUDAPlayer::updateCannonLevel(std::int64_t cannon, bool energy, bool switched) {
    setText("Cannon/Level/Text_Level", std::to_string(cannon));
    if (switched) {
        playSection(child("Cannon"), "switch", false);
        calls.push_back("switch");
    }
    if (energy) calls.push_back("energy");
}

void VUDAPlayer::updateCannonAngle(double angle) {
    // The top cannons are turned upside down.
    if (auto barrel = child("Cannon/Node_Barrel"))
        barrel->setRotation(static_cast<float>(upForClient() ? angle + 180 : angle));
}

void VUDAPlayer::playCannonFire() {
    playSection(child("Cannon"), "fire", false);
}
