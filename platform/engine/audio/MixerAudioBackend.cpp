/*
 * Effects and music go out through SDL_mixer. An effect id is tied to whichever free channel the
 * mixer picks, and later calls on that id find the channel again through channelOf. Two maps, id
 * to channel and channel to id, are kept because the mixer reuses a channel once its sound ends.
 * Decoded effects stay cached until the destructor, while music is a single stream freed at each
 * change.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, dropping the fraction: 0.3 gives 38. The clamp also keeps out
// negative values, which the mixer takes as a query and not as a new volume.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        HC_LOG(Warn) << "no audio device (" << SDL_GetError() << "); sound is off";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        HC_LOG(Warn) << "cannot open audio (" << Mix_GetError() << "); sound is off";
        // No object exists yet whose destructor would clean up, so the earlier steps are undone
        // here in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks and the music are freed, so nothing still plays from memory
    // being released.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& fullPath) {
    if (auto it = chunks_.find(fullPath); it != chunks_.end()) return it->second;
    // Closed here rather than by SDL_mixer, which forgets to on files it cannot decode.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* loaded = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!loaded) {
        HC_LOG(Error) << "cannot decode sound " << fullPath << ": " << Mix_GetError();
        return nullptr;
    }
    // Only successes are cached, so a file that fails is tried and logged again at each play.
    chunks_[fullPath] = loaded;
    return loaded;
}

int MixerAudioBackend::channelOf(int id) {
    auto it = channelById_.find(id);
    if (it == channelById_.end()) return -1;
    int channel = it->second;
    auto owner = idByChannel_.find(channel);
    // Say id 1 ended on channel 5 and id 2 now plays there: idByChannel_[5] is 2, so id 1 is
    // forgotten and gives -1 instead of reaching id 2's sound. A paused channel still counts as
    // playing, so resumeEffect can find it.
    if (owner == idByChannel_.end() || owner->second != id || !Mix_Playing(channel)) {
        channelById_.erase(it);
        return -1;
    }
    return channel;
}

bool MixerAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float volume) {
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return false;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return false;  // every channel busy: the effect is dropped, as players expect
    // A channel keeps the volume of its previous sound, so it is set again for each play.
    Mix_Volume(channel, mixVolume(volume));
    channelById_[id] = channel;
    idByChannel_[channel] = id;
    return true;
}

void MixerAudioBackend::stopEffect(int id) {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
    channelById_.erase(id);
}

void MixerAudioBackend::pauseEffect(int id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resumeEffect(int id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::setEffectVolume(int id, float volume) {
    if (int channel = channelOf(id); channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool MixerAudioBackend::isEffectActive(int id) {
    return channelOf(id) >= 0;
}

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    stopMusic();
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
        HC_LOG(Error) << "cannot decode music " << fullPath << ": " << Mix_GetError();
        return false;
    }
    Mix_VolumeMusic(mixVolume(volume));
    // Music counts plays where effects count extra repeats, so once is 1 here and 0 in playEffect.
    return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
}

void MixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

}  // namespace engine
