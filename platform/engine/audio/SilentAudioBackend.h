#pragma once
// Plays nothing and records what it was asked, for headless runs and tests. A sound it was asked to play
// stays active until stopped.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Effect {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
    };

    bool playEffect(int id, const std::string& fullPath, bool loop, float volume) override;
    void stopEffect(int id) override { effects_.erase(id); }
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectActive(int id) override { return effects_.count(id) != 0; }

    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic() override { music_.clear(); }
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    const std::map<int, Effect>& effects() const { return effects_; }
    // Every path asked to play, effects and music, in order.
    const std::vector<std::string>& played() const { return played_; }
    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }

private:
    std::map<int, Effect> effects_;
    std::vector<std::string> played_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
