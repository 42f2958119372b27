/*
 * Plays sounds by name through a player and remembers the audio ids, so that later calls can stop
 * them by name. Each start goes through one private method, which records the id under the name
 * and, for a loop, in a second map too. Background music first stops what the loop map holds, so
 * the maps must stay in step: stopSound clears a name from both.
 */
#include "app/utils/HCUtilsSound.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"

namespace {
class EngineAudioPlayer final : public HCAudioPlayer {
public:
    int play(const std::string& file, bool loop, float volume) override {
        return engine::AudioEngine::instance().play(file, loop, volume);
    }
    void stop(int audioId) override { engine::AudioEngine::instance().stop(audioId); }
};
}  // namespace

HCUtilsSound::HCUtilsSound(std::shared_ptr<engine::KeyValueStore> settings, std::string platform,
                           std::shared_ptr<HCAudioPlayer> player)
    : settings_(std::move(settings)),
      extension_(platform == "android" ? ".ogg" : ".m4a"),
      player_(player ? std::move(player) : std::make_shared<EngineAudioPlayer>()) {}

std::string HCUtilsSound::fileOf(const std::string& name) const {
    return name + extension_;
}

int HCUtilsSound::start(const std::string& name, bool loop, float volume) {
    const int id = player_->play(fileOf(name), loop, volume);
    lastIds_[name] = id;
    // One-shot sounds stay out of this map, which is how stopAllEffects tells them from loops.
    if (loop) loopSound_[name] = id;
    return id;
}

int HCUtilsSound::playBackGroundMusic(const std::string& name, bool loop) {
    pauseAllSound();
    const bool musicOff = settings_ && settings_->getBool("isMusicOff");
    return start(name, loop, musicOff ? 0.0f : 1.0f);
}

std::optional<int> HCUtilsSound::playSound(const std::string& name, bool loop) {
    // Without settings, effects count as switched on.
    if (settings_ && settings_->getBool("isEffectOff")) return std::nullopt;
    return start(name, loop, 1.0f);
}

void HCUtilsSound::stopSound(const std::string& name) {
    if (auto found = lastIds_.find(name); found != lastIds_.end()) player_->stop(found->second);
    lastIds_.erase(name);
    loopSound_.erase(name);
}

void HCUtilsSound::pauseAllSound() {
    // stopSound erases from the live map, so the loop walks a copy and its name references stay
    // valid.
    const auto looping = loopSound_;
    for (const auto& [name, id] : looping)
        stopSound(name);
    loopSound_.clear();
}

void HCUtilsSound::stopAllEffects() {
    std::vector<std::string> effects;
    for (const auto& [name, id] : lastIds_) {
        if (!loopSound_.contains(name)) effects.push_back(name);
    }
    for (const std::string& name : effects)
        stopSound(name);
}

void HCUtilsSound::startAllSound() {
    // A copy again, since each start below empties and refills the map.
    const auto looping = loopSound_;
    for (const auto& [name, id] : looping)
        playBackGroundMusic(name, true);
}
