#pragma once
// What the audio engine asks of a sound system. Paths are already resolved to existing files.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts an effect under the engine's id; false when the file cannot be played.
    virtual bool playEffect(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void setEffectVolume(int id, float volume) = 0;
    // False once a one-shot has run to its end.
    virtual bool isEffectActive(int id) = 0;

    virtual bool playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
