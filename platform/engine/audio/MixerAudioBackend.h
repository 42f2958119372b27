#pragma once
// Sound through SDL2_mixer: effects as cached chunks on 32 channels, one music stream.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (and a log line) when there is none.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    bool playEffect(int id, const std::string& fullPath, bool loop, float volume) override;
    void stopEffect(int id) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectActive(int id) override;

    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    // The channel still playing this id, or -1 once the channel went to another sound or stopped.
    int channelOf(int id);
    Mix_Chunk* chunk(const std::string& fullPath);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelById_;
    std::map<int, int> idByChannel_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
