// Music and effects: the platform's file type, the two sound settings and stopping by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/utils/HCUtilsSound.h"
#include "engine/store/KeyValueStore.h"
#include "support/CaseNames.h"

namespace {

struct Played {
    std::string file;
    bool loop;
    float volume;
};

// Plays nothing and keeps two views of what it was asked: played is the full history, playing
// holds the ids not yet stopped. A sound never ends by itself here, so an id leaves playing only
// through stop.
class RecordingPlayer : public HCAudioPlayer {
public:
    // Ids count up from 1 in order of play, which lets a test know an id beforehand.
    int play(const std::string& file, bool loop, float volume) override {
        played.push_back({file, loop, volume});
        playing.insert(nextId);
        return nextId++;
    }
    void stop(int audioId) override { playing.erase(audioId); }

    std::vector<Played> played;
    std::set<int> playing;
    int nextId = 1;
};

class Sound : public ::testing::Test {
protected:
    // Each call builds a new object over the same settings and player. A test that follows sounds
    // by name keeps one object for all its steps.
    HCUtilsSound sound(const std::string& platform = "windows") {
        return HCUtilsSound(settings, platform, player);
    }

    std::shared_ptr<engine::MemoryStore> settings = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>();
};

struct PlatformCase {
    const char* platform;
    const char* file;
};

void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.platform;
}

class SoundFile : public Sound, public ::testing::WithParamInterface<PlatformCase> {};

// The caller gives a name without an extension; android gets .ogg and the other two platforms
// .m4a.
TEST_P(SoundFile, IsTheNameWithThePlatformsExtension) {
    sound(GetParam().platform).playSound("Hall/Source/Sound/background");
    ASSERT_EQ(player->played.size(), 1u);
    EXPECT_EQ(player->played[0].file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Platforms, SoundFile,
                         ::testing::Values(PlatformCase{"android", "Hall/Source/Sound/background.ogg"},
                                           PlatformCase{"windows", "Hall/Source/Sound/background.m4a"},
                                           PlatformCase{"iphone", "Hall/Source/Sound/background.m4a"}),
                         casenames::ByPrint());

// Muted music is started at volume 0 and still has an id, unlike a muted effect, which is not
// started.
TEST_F(Sound, MusicUnderIsMusicOffStillPlaysSilently) {
    settings->setBool("isMusicOff", true);
    auto s = sound();
    const int id = s.playBackGroundMusic("Hall/Source/Sound/background", true);
    EXPECT_TRUE(player->playing.count(id));
    EXPECT_EQ(player->played.back().volume, 0.0f);

    // The same object plays at full volume after the change, so the setting is read at each play
    // and not once at construction.
    settings->setBool("isMusicOff", false);
    s.playBackGroundMusic("Hall/Source/Sound/background", true);
    EXPECT_EQ(player->played.back().volume, 1.0f);
}

TEST_F(Sound, EffectsUnderIsEffectOffPlayNothing) {
    settings->setBool("isEffectOff", true);
    auto s = sound();
    // The result is an empty optional and the player is not called, so no id exists to stop later.
    EXPECT_FALSE(s.playSound("Games/BRNN/Sound/chip").has_value());
    EXPECT_TRUE(player->played.empty());
}

TEST_F(Sound, NewMusicStopsTheLoopingEffectsAndTheOldMusic) {
    auto s = sound();
    const int music = s.playBackGroundMusic("music/a", true);
    // The result may be taken without a check because no setting has turned effects off.
    const int loop = *s.playSound("effect/loop", true);
    const int once = *s.playSound("effect/once");

    // The ids so far are 1 for the music, 2 for the loop and 3 for the single effect, so this
    // music gets 4. It stops 1 and 2, lets 3 run out, and is then the only entry left in
    // loopSound.
    s.playBackGroundMusic("music/b", true);
    EXPECT_FALSE(player->playing.count(music));
    EXPECT_FALSE(player->playing.count(loop));
    EXPECT_TRUE(player->playing.count(once));
    EXPECT_EQ(s.loopSound(), (std::map<std::string, int>{{"music/b", 4}}));
}

// The second play of a name replaces the id remembered for it, so stopping by name reaches id 2
// while id 1 plays on.
TEST_F(Sound, StopByNameStopsOnlyTheLastPlayOfThatName) {
    auto s = sound();
    const int first = *s.playSound("effect/chip");
    const int second = *s.playSound("effect/chip");
    s.stopSound("effect/chip");
    EXPECT_TRUE(player->playing.count(first));
    EXPECT_FALSE(player->playing.count(second));
}

}  // namespace
