/*
 * Turns sound names into paths for the sound service and remembers the path of the music started
 * last, so that stopMusic can stop exactly that one and does nothing when none is recorded.
 */
#include "app/games/vuda/modules/component/VUDASound.h"

#include "app/HCServices.h"
#include "app/core/HCRandom.h"
#include "app/utils/HCUtilsSound.h"

namespace VUDASound {

namespace {

std::optional<std::string>& playing() {
    static std::optional<std::string> path;
    return path;
}

}  // namespace

std::string getPath(std::string_view name) {
    return std::string(kFolder) + std::string(name);
}

void playMusic() {
    playing() = getPath(Music);
    services().HCUtilsSound().playBackGroundMusic(*playing(), true);
}

void stopMusic() {
    if (!playing()) return;
    services().HCUtilsSound().stopSound(*playing());
    playing().reset();
}

const std::optional<std::string>& musicPath() {
    return playing();
}

void playSound(std::string_view name) {
    services().HCUtilsSound().playSound(getPath(name));
}

void playFishSound(std::optional<int> index) {
    // An index outside 1-6, such as 0 or 7, is treated as none given and draws at random.
    const int place = index && *index >= 1 && *index <= 6 ? *index : HCRandom::between(1, 6);
    playSound(FishNormal[static_cast<std::size_t>(place - 1)]);
}

}  // namespace VUDASound
