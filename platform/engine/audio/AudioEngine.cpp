/*
 * Plays effects and music through an exchangeable backend and keeps going without sound when a
 * file is missing. play() hands out an id and records the effect in sounds_; the calls that take
 * an id look it up there and do nothing, or report Stopped, when it is gone. Sounds marked silent
 * exist only in that table and are never passed to the backend. Music has no id and goes to the
 * backend directly.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    // Built on first use with the silent backend, so calls work before setBackend() supplies
    // another.
    static AudioEngine engine(std::make_unique<SilentAudioBackend>());
    return engine;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Must come before the swap: the old backend is the one that knows the running ids. backend_
    // is never left null.
    stopAll();
    stopMusic();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

std::string AudioEngine::resolve(std::string_view path) const {
    auto& files = FileUtils::instance();
    if (auto full = files.fullPathForFilename(path); !full.empty()) return full;
    // Falls back to the same name with another extension: "a.m4a" is tried as "a.ogg". An empty
    // result means neither was found.
    if (path.ends_with(".m4a")) {
        std::string ogg(path.substr(0, path.size() - 4));
        ogg += ".ogg";
        return files.fullPathForFilename(ogg);
    }
    return {};
}

void AudioEngine::reportMissing(std::string_view path) {
    // Logs a path once, so a sound requested over and over does not fill the log.
    if (reported_.find(path) != reported_.end()) return;
    reported_.emplace(path);
    HC_LOG(Warn) << "sound " << path << " is missing; it plays as silence";
}

int AudioEngine::play(std::string_view path, bool loop, float volume) {
    // Each call uses up an id, even when nothing can be played, so callers always get one and an
    // old id does not match a newer sound.
    const int id = nextId_++;
    Sound sound{loop, false, false};
    std::string full = resolve(path);
    if (full.empty()) {
        reportMissing(path);
        sound.silent = true;
    } else if (!backend_->playEffect(id, full, loop, volume * effectsVolume_)) {
        sound.silent = true;
    }
    // A silent one-shot is over as soon as it starts.
    if (!sound.silent || loop) sounds_[id] = sound;
    return id;
}

void AudioEngine::stop(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    if (!it->second.silent) backend_->stopEffect(id);
    sounds_.erase(it);
}

void AudioEngine::stopAll() {
    for (const auto& [id, sound] : sounds_) {
        if (!sound.silent) backend_->stopEffect(id);
    }
    sounds_.clear();
}

void AudioEngine::pause(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.paused) return;
    it->second.paused = true;
    if (!it->second.silent) backend_->pauseEffect(id);
}

void AudioEngine::resume(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.paused) return;
    it->second.paused = false;
    if (!it->second.silent) backend_->resumeEffect(id);
}

void AudioEngine::pauseAllEffects() {
    // pause() changes entries but does not erase them, so calling it inside this loop keeps the
    // iteration valid.
    for (auto& [id, sound] : sounds_)
        pause(id);
}

void AudioEngine::resumeAllEffects() {
    for (auto& [id, sound] : sounds_)
        resume(id);
}

void AudioEngine::pauseAll() {
    pauseAllEffects();
    musicPaused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeAll() {
    // There is one paused flag per sound, so this also resumes those paused singly before
    // pauseAll().
    resumeAllEffects();
    musicPaused_ = false;
    backend_->resumeMusic();
}

void AudioEngine::setVolume(int id, float volume) {
    auto it = sounds_.find(id);
    if (it != sounds_.end() && !it->second.silent) backend_->setEffectVolume(id, volume * effectsVolume_);
}

// Not a pure query: a sound the backend reports as finished is removed from sounds_ here. Silent
// loops skip that question, as the backend has never heard of them.
AudioState AudioEngine::state(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return AudioState::Stopped;
    if (!it->second.silent && !backend_->isEffectActive(id)) {
        sounds_.erase(it);
        return AudioState::Stopped;
    }
    return it->second.paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::playMusic(std::string_view path, bool loop) {
    std::string full = resolve(path);
    if (full.empty()) {
        reportMissing(path);
        // A missing track still ends the current one, so the old music does not play on in its
        // place.
        backend_->stopMusic();
        return;
    }
    musicPaused_ = false;
    backend_->playMusic(full, loop, musicVolume_);
}

void AudioEngine::stopMusic() {
    backend_->stopMusic();
}

void AudioEngine::setMusicVolume(float volume) {
    // Remembered because playMusic() passes it along with the next track.
    musicVolume_ = volume;
    backend_->setMusicVolume(volume);
}

}  // namespace engine
