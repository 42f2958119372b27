#pragma once
// Music and sound effects by name ("Hall/Source/Sound/background"): the platform's file type, the two
// sound settings, and what was played under each name so that it can be stopped by name.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

// Where sounds go: the engine's audio engine, or a recorder in tests.
class HCAudioPlayer {
public:
    virtual ~HCAudioPlayer() = default;
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    virtual void stop(int audioId) = 0;
};

class HCUtilsSound {
public:
    // `platform` decides the file type: ".ogg" on "android", ".m4a" elsewhere. Null player: the engine's.
    HCUtilsSound(std::shared_ptr<engine::KeyValueStore> settings, std::string platform,
                 std::shared_ptr<HCAudioPlayer> player = nullptr);

    // Stops every looping sound first; plays at volume 0 under "isMusicOff" (read at each start).
    int playBackGroundMusic(const std::string& name, bool loop = false);
    // Nothing is played under "isEffectOff".
    std::optional<int> playSound(const std::string& name, bool loop = false);
    // Stops the last sound started under the name and forgets the name.
    void stopSound(const std::string& name);
    void pauseAllSound();
    // Stops every effect started by name; looping sounds play on.
    void stopAllEffects();
    // Starts each looping sound again as looping music; each start stops the ones before it.
    void startAllSound();

    // The file a sound name plays on this platform.
    std::string fileOf(const std::string& name) const;
    const std::map<std::string, int>& loopSound() const { return loopSound_; }

private:
    int start(const std::string& name, bool loop, float volume);

    std::shared_ptr<engine::KeyValueStore> settings_;
    std::string extension_;
    std::shared_ptr<HCAudioPlayer> player_;
    std::map<std::string, int> lastIds_;  // the last audio id started under each name
    std::map<std::string, int> loopSound_;
};
