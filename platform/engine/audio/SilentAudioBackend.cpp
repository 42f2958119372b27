/*
 * Keeps in memory the state a real player would have, so callers can read back what was asked for.
 * Playing succeeds for every path and adds it to played_, which stopping leaves alone.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float volume) {
    effects_[id] = Effect{fullPath, loop, volume, false};
    played_.push_back(fullPath);
    return true;
}

void SilentAudioBackend::pauseEffect(int id) {
    // An unknown id is ignored; indexing with [] would add an entry and make isEffectActive report
    // it.
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = true;
}

void SilentAudioBackend::resumeEffect(int id) {
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = false;
}

void SilentAudioBackend::setEffectVolume(int id, float volume) {
    if (auto it = effects_.find(id); it != effects_.end()) it->second.volume = volume;
}

bool SilentAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    music_ = fullPath;
    musicLoop_ = loop;
    musicPaused_ = false;
    musicVolume_ = volume;
    played_.push_back(fullPath);
    return true;
}

}  // namespace engine
