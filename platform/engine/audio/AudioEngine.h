#pragma once
// One engine for music and effects. Every play gets a valid id, even for a file that is missing: such a
// sound is silent (a one-shot ends at once, a loop lasts until stopped) and is logged once per name.
// A missing ".m4a" plays the ".ogg" of the same stem, which is what ships.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

class FileUtils;

enum class AudioState { Stopped, Playing, Paused };

class AudioEngine {
public:
    // The shared engine; silent until a backend is installed (the host installs the mixer in a window run).
    static AudioEngine& instance();

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    int play(std::string_view path, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();
    void pauseAllEffects();
    void resumeAllEffects();
    void setVolume(int id, float volume);
    AudioState state(int id);

    void playMusic(std::string_view path, bool loop = true);
    void stopMusic();
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume) { effectsVolume_ = volume; }
    float effectsVolume() const { return effectsVolume_; }

    // The file a sound name plays, after the ".m4a" to ".ogg" fallback; "" when there is none.
    std::string resolve(std::string_view path) const;

private:
    struct Sound {
        bool loop = false;
        bool silent = false;  // no playable file: nothing reaches the backend
        bool paused = false;
    };
    void reportMissing(std::string_view path);

    std::unique_ptr<AudioBackend> backend_;
    std::map<int, Sound> sounds_;
    std::set<std::string, std::less<>> reported_;
    int nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPaused_ = false;
};

}  // namespace engine
