/*
 * Checks how AudioEngine resolves sound names, hands out ids and tracks states, mostly against a
 * silent backend that records what it was told to play. The fixture fills a temporary folder with
 * stub sounds and makes it the sole search path of the shared FileUtils, so the engine's lookups
 * land there. Tests then compare the engine's answers with the backend's record. The last test
 * swaps in a real SDL mixer on the dummy device but keeps the fixture's folder and search path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;
using engine::AudioState;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side out of each
        // other's files.
        root_ = fs::temp_directory_path() / ("hc_audio_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "sound");
        // Each stem exists with one extension only, which is what the fallback test relies on. The
        // single byte makes a file that can be found but holds no audio.
        for (const char* f : {"sound/click.ogg", "sound/bgm.ogg", "sound/win.m4a"})
            std::ofstream(root_ / f) << "x";
        saved_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({root_.string()});
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before the move, because the engine owns the backend from then
        // on. It stays usable only while audio_ lives.
        silent_ = backend.get();
        audio_ = std::make_unique<engine::AudioEngine>(std::move(backend));
    }
    void TearDown() override {
        // FileUtils::instance() is shared by the whole process, so the saved paths must go back or
        // later tests would search a deleted folder.
        engine::FileUtils::instance().setSearchPaths(saved_);
        fs::remove_all(root_);
    }
    std::string file(const char* rel) const { return (root_ / rel).string(); }

    fs::path root_;
    std::vector<std::string> saved_;
    engine::SilentAudioBackend* silent_ = nullptr;
    std::unique_ptr<engine::AudioEngine> audio_;
};

TEST_F(AudioTest, MissingM4aPlaysTheOggOfTheSameStem) {
    struct Case {
        const char* asked;
        const char* played;
    };
    // click.m4a is absent, so click.ogg plays in its place. win.m4a exists and must not be
    // swapped, and a name already ending in .ogg stays as it is.
    for (auto c : {Case{"sound/click.m4a", "sound/click.ogg"}, Case{"sound/win.m4a", "sound/win.m4a"},
                   Case{"sound/bgm.ogg", "sound/bgm.ogg"}}) {
        int id = audio_->play(c.asked);
        ASSERT_EQ(silent_->effects().count(id), 1u) << c.asked;
        EXPECT_EQ(silent_->effects().at(id).path, file(c.played)) << c.asked;
    }
    audio_->playMusic("sound/bgm.m4a", true);
    EXPECT_EQ(silent_->music(), file("sound/bgm.ogg"));
    EXPECT_TRUE(silent_->musicLoops());
}

TEST_F(AudioTest, MissingSoundIsSilentWithAValidIdAndOneLogLine) {
    engine::LogCapture log;
    int once = audio_->play("sound/gone.m4a");
    int again = audio_->play("sound/gone.m4a");
    int loop = audio_->play("sound/gone.m4a", true);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, again);
    EXPECT_EQ(audio_->state(once), AudioState::Stopped) << "a silent one-shot ends at once";
    EXPECT_EQ(audio_->state(loop), AudioState::Playing) << "a silent loop lasts until stopped";
    audio_->stop(loop);
    EXPECT_EQ(audio_->state(loop), AudioState::Stopped);
    EXPECT_TRUE(silent_->played().empty());
    // Counts each mention of the name by searching again one character past the last hit. Three
    // failed plays of one file must leave a single mention.
    std::size_t lines = 0;
    for (std::size_t at = log.text().find("gone.m4a"); at != std::string::npos;
         at = log.text().find("gone.m4a", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << log.text();
}

TEST_F(AudioTest, HandlesStopPauseAndResumeTheirOwnSound) {
    int a = audio_->play("sound/click.ogg", true, 0.5f);
    int b = audio_->play("sound/bgm.ogg", false);
    EXPECT_TRUE(silent_->effects().at(a).loop);
    EXPECT_FLOAT_EQ(silent_->effects().at(a).volume, 0.5f);
    audio_->pause(a);
    EXPECT_EQ(audio_->state(a), AudioState::Paused);
    EXPECT_EQ(audio_->state(b), AudioState::Playing);
    // No music was started here, yet the backend must still be told to pause it.
    audio_->pauseAll();
    EXPECT_EQ(audio_->state(b), AudioState::Paused);
    EXPECT_TRUE(silent_->musicPaused());
    // This also wakes sound a, which was paused on its own before pauseAll.
    audio_->resumeAll();
    EXPECT_EQ(audio_->state(a), AudioState::Playing);
    EXPECT_FALSE(silent_->effects().at(a).paused);
    audio_->stop(a);
    EXPECT_EQ(audio_->state(a), AudioState::Stopped);
    EXPECT_EQ(audio_->state(b), AudioState::Playing);
    audio_->stopAll();
    EXPECT_EQ(audio_->state(b), AudioState::Stopped);
    EXPECT_TRUE(silent_->effects().empty());
}

}  // namespace

#include <cstdint>
#include <cstdlib>

#include "engine/audio/MixerAudioBackend.h"

namespace {

// A short mono 16-bit tone as a WAV file.
void writeTone(const fs::path& path, int milliseconds) {
    // For 2000 ms this gives 22050 * 2000 / 1000 = 44100 samples. The product is 32-bit and wraps
    // above 194783 ms.
    const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows it: 36 more header bytes plus two bytes per sample, so
    // 88236 for 44100 samples.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(samples * 2);
    // The sign flips every 25 samples, giving a square wave with a period of 50 samples, or 441 Hz
    // at this rate.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 25) % 2 ? 8000 : -8000));
}

TEST_F(AudioTest, MixerPlaysStopsAndFallsBackToOggThroughTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable must be set before the device opens. Its overwrite flag is 0, so a
    // driver already chosen in the environment is kept.
    auto mixer = engine::MixerAudioBackend::open();
    ASSERT_TRUE(mixer) << "SDL_mixer could not open the dummy audio device";
    writeTone(root_ / "sound/tone.ogg", 2000);  // SDL_mixer reads the content, whatever the name says
    engine::AudioEngine audio(std::move(mixer));
    const int looped = audio.play("sound/tone.m4a", true);
    EXPECT_EQ(audio.state(looped), AudioState::Playing) << "the .m4a name played its .ogg";
    audio.pause(looped);
    EXPECT_EQ(audio.state(looped), AudioState::Paused);
    audio.resumeAll();
    EXPECT_EQ(audio.state(looped), AudioState::Playing);
    const int other = audio.play("sound/tone.ogg");
    audio.stop(looped);
    EXPECT_EQ(audio.state(looped), AudioState::Stopped);
    EXPECT_EQ(audio.state(other), AudioState::Playing) << "stopping one handle leaves the others";
    audio.stopAll();
    EXPECT_EQ(audio.state(other), AudioState::Stopped);
    engine::LogCapture log;
    // The file exists, so lookup succeeds and the failure comes from loading it. It must end as a
    // stopped sound with a log entry naming the file.
    std::ofstream(root_ / "sound/broken.ogg") << "not a sound";
    const int broken = audio.play("sound/broken.ogg");
    EXPECT_EQ(audio.state(broken), AudioState::Stopped);
    EXPECT_TRUE(log.contains("broken.ogg")) << log.text();
}

}  // namespace
