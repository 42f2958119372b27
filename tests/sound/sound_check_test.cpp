// The sounds the build draws (build/sound, from tools/sound/tables): every sound the client's code and
// files name is found the way the client looks for it, decodes through SDL_mixer, and is neither silent
// nor clipped; the hall music plays from the drawn file as the music switch says.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "SoundProbe.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "support/CaseNames.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = HC_SOURCE_DIR;
const fs::path kSounds = fs::path(HC_BINARY_DIR) / "sound";

// Sound names as the client plays them (without the file type), by module.
struct ModuleSounds {
    std::string name;
    std::vector<std::string> sounds;
};

// Both ends are included. The format sets the padding and the tail follows the number: "%02d"
// turns 1 into "01", and a stem of "shz_bibei_" with 2 and "dian" gives "shz_bibei_2dian".
std::vector<std::string> numbered(const std::string& stem, int first, int last, const char* format = "%d",
                                  const std::string& tail = "") {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, format, i);
        out.push_back(stem + digits + tail);
    }
    return out;
}

// The first list is taken by value, so the caller's list is not changed when it is extended.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds no separator, so the folder must end in a slash or may run on into the file name:
// "Games/SHZ/Music/shz_laohuji_" with "tiefu" gives "Games/SHZ/Music/shz_laohuji_tiefu".
std::vector<std::string> under(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(folder + n);
    return out;
}

// Built on the first call and shared from then on, so the per-module tests and the coverage scan
// work from the same table. The scan compares plain text, so a name must be spelled here exactly
// as the client spells it, odd spellings included.
const std::vector<ModuleSounds>& modules() {
    static const std::vector<ModuleSounds> table{
        {"Hall", {"Hall/Source/Sound/background", "Hall/Source/Sound/gold"}},
        {"BRNN", joined(under("BRNN/audio/", {"brnn_background", "send_bet_to_table", "brnn_send_card",
                                              "fanzhuanpai", "niuniu_win", "niuniu_lose"}),
                        numbered("BRNN/audio/womanbull_", 0, 13))},
        {"DZ", under("DZ/Sound/",
                     {"Tex-background", "dashang",     "feiwen",        "man-fold-raise", "woman-fold-raise",
                      "fapai-shoupai",  "fapai-hepai", "fapai-zhuanpa", "allin",          "raisecall",
                      "dongdong",       "man-allin",   "woman-allin",   "man-call",       "woman-call",
                      "man-raise",      "woman-raise", "collect",       "fold",           "shengli-addchip",
                      "teshupaixing",   "jiesuan",     "addchip"})},
        {"VUDA", joined(under("VUDA/Source/Sound/",
                              {"music", "fire", "fishwave", "switchcannon", "energyfire", "colletctgold",
                               "drop_gold", "silver", "lock", "superarm", "boom", "zhuanpan", "rewardboom"}),
                        numbered("VUDA/Source/Sound/fish", 1, 6))},
        {"SHZ",
         joined(joined(under("Games/SHZ/Music/shz_laohuji_",
                             {"tiefu", "yinqiang", "jindao", "luzhishen", "linchong", "songjiang",
                              "titianxingdao", "zhongyitang", "shuihuzhuan", "jiangquan", "zhuandong",
                              "feilong"}),
                       under("Games/SHZ/Music/",
                             {"shz_shoufen", "shz_anniu_dianji", "shz_quanpanjiang", "shz_ding",
                              "shz_bibei_yaoshaizi", "shz_bibei_yazhu", "shz_bibei_win", "shz_bibei_lost",
                              "shz_xiaomali_BGM", "shz_xiaomali_zhuandong01", "shz_xiaomali_zhuandong02",
                              "shz_xiaomali_tingliutubiao", "shz_xiaomali_jiefen"})),
                joined(numbered("Games/SHZ/Music/shz_bibei_cuicu", 1, 5, "%02d"),
                       numbered("Games/SHZ/Music/shz_bibei_", 2, 12, "%d", "dian")))},
        {"DDZ", joined(under("DDZ/Sound/Audio_Step_", {"Come_In", "Come_Out", "Deal_Card", "Call_0", "Call_1",
                                                       "Grab_0", "Grab_1", "Over_Win", "Over_Lose"}),
                       joined(numbered("DDZ/Sound/Audio_Step_CallScore_", 1, 3),
                              numbered("DDZ/Sound/Audio_Step_Pass_", 1, 4)))},
    };
    return table;
}

// GoogleTest finds this by argument-dependent lookup and prints the module's name in place of the
// raw bytes of the struct.
void PrintTo(const ModuleSounds& m, std::ostream* os) {
    *os << m.name;
}

// Files found as the client finds them: its res/ folders, then the drawn pictures, then the drawn sounds.
class SoundFiles {
public:
    // FileUtils is one shared instance for the whole process, so its search paths are saved before
    // they are replaced. The object must stay alive for as long as a test looks up or plays files.
    SoundFiles() {
        auto& files = engine::FileUtils::instance();
        saved_ = files.searchPaths();
        const std::string root = kSource.string() + "/";
        files.setSearchPaths({root + "res", root + "res/Games", root + "res/Modules"});
        files.setMirror(root, std::string(HC_BINARY_DIR) + "/art");
        files.addMirror(kSounds.string());
    }
    // Restores the saved search paths and sets the mirror to empty strings, so that this set-up
    // does not carry over into the next test.
    ~SoundFiles() {
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::FileUtils::instance().setMirror("", "");
    }
    // The file a name plays on the desktop (".m4a", falling back to ".ogg"); "" when there is none.
    std::string resolve(const std::string& name) const {
        // A lookup plays nothing, so this engine is made without a backend.
        engine::AudioEngine audio(nullptr);
        return audio.resolve(name + ".m4a");
    }

private:
    std::vector<std::string> saved_;
};

// SDL_mixer on the dummy device, as the client's window run opens it.
class Mixer {
public:
    Mixer() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The device is opened only if the audio subsystem started, and the combined result is
        // kept for the test to assert on. The last argument of setenv above is 0, so a driver
        // already chosen in the environment wins over the dummy one.
        open_ =
            SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        Mix_Init(MIX_INIT_OGG);
    }
    ~Mixer() {
        // Closing is tied to a successful open, and it comes before the subsystem under it is shut
        // down.
        if (open_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() const { return open_; }
    // Seconds of sound SDL_mixer decodes from the file; below 0 when it cannot.
    double decodedSeconds(const std::string& path) const {
        // Loading converts the sound to the format the device was opened with, so the mixer must
        // be open before this is called.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return -1;
        // At 44100 frames a second with two channels of two bytes each, a second takes 176400
        // bytes; the 0.02 seconds the test asks for are 3528 bytes.
        const double seconds = static_cast<double>(chunk->alen) / (44100.0 * 2 * 2);
        Mix_FreeChunk(chunk);
        return seconds;
    }

private:
    bool open_ = false;
};

// One instance of the test runs for each module, so a missing sound in one game does not hide the
// results of the others.
class SoundsOfAModule : public ::testing::TestWithParam<ModuleSounds> {};

TEST_P(SoundsOfAModule, EachIsDrawnDecodesAndIsNeitherSilentNorClipped) {
    SoundFiles files;
    Mixer mixer;
    ASSERT_TRUE(mixer.open()) << "SDL_mixer could not open the dummy audio device";
    for (const std::string& name : GetParam().sounds) {
        SCOPED_TRACE(name);
        const std::string path = files.resolve(name);
        // The checks below need a real file, so a missing one ends this module's test, while a
        // failed expectation lets the remaining names be checked.
        ASSERT_FALSE(path.empty()) << "no table draws " << name;
        // The name was looked up as .m4a, so this ending shows that the fallback took place.
        EXPECT_TRUE(path.ends_with(".ogg")) << path;
        // A file that cannot be decoded gives -1 and fails here too.
        EXPECT_GT(mixer.decodedSeconds(path), 0.02)
            << "SDL_mixer does not decode " << path << ": " << Mix_GetError();
        // Decoded a second time straight from the file, because the mixer's copy is already
        // converted to the device format and the measures need float samples.
        const soundprobe::Decoded sound = soundprobe::decodeOgg(path);
        ASSERT_TRUE(sound.ok) << path;
        EXPECT_GT(soundprobe::peak(sound.samples), 0.1) << "silent";
        // The average level is checked besides the peak: a single click in an otherwise silent
        // file would pass the peak test but not this one.
        EXPECT_GT(soundprobe::rms(sound.samples), 0.005) << "silent";
        // Tolerates a few full-scale samples: in one second at 44100 Hz, 22 of them pass and 23
        // fail.
        EXPECT_LT(soundprobe::clippedShare(sound.samples), 0.0005) << "clipped";
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, SoundsOfAModule, ::testing::ValuesIn(modules()), casenames::ByName());

// Every sound name written in the client's code or files is one of the names above, or the stem the
// code completes into some of them ("BRNN/audio/womanbull_" and a number).
TEST(SoundCheck, EverySoundNameInTheClientIsCovered) {
    std::set<std::string> known;
    for (const auto& m : modules())
        known.insert(m.sounds.begin(), m.sounds.end());
    // Asks for an opening quote but no closing one, so the match stops at the first character
    // outside the set: "Hall/Source/Sound/gold.m4a" yields Hall/Source/Sound/gold. The last part
    // may be empty, which lets a bare folder match as well.
    const std::regex literal(
        R"re("((?:Games/)?[A-Za-z]+/(?:audio|Sound|Music|Source/Sound)/[A-Za-z0-9_\-]*)")re");
    std::set<std::string> uncovered;
    int seen = 0;
    for (const char* folder : {"src", "res"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const auto ext = entry.path().extension();
            // Looks only at regular files with these three endings, so pictures and other data are
            // not searched as text.
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterator refers to this string while it runs, so the text needs a named
            // variable that outlives the loop.
            const std::string body = text.str();
            for (std::sregex_iterator it(body.begin(), body.end(), literal), end; it != end; ++it) {
                const std::string name = (*it)[1];
                ++seen;
                // Code may add a number or a name to such a beginning, so it counts as covered
                // when at least one known name starts with it. Any other name has to match in
                // full.
                const bool stem = name.ends_with("_") || name.ends_with("/");
                const bool covered =
                    known.count(name) ||
                    (stem && std::any_of(known.begin(), known.end(),
                                         [&](const std::string& k) { return k.starts_with(name); }));
                if (!covered)
                    uncovered.insert(name + " (" + fs::relative(entry.path(), kSource).string() + ")");
            }
        }
    }
    // If the pattern or the folders stopped matching, nothing would be uncovered and the last
    // check would pass without having tested anything.
    EXPECT_GT(seen, 5) << "the scan found the client's sound names";
    // The set has already sorted the entries and merged repeats within a file, so each name is
    // listed once for each file that uses it.
    std::string list;
    for (const auto& u : uncovered)
        list += "\n  " + u;
    EXPECT_TRUE(uncovered.empty()) << "sound names no table covers:" << list;
}

// A sound no table draws still plays as silence, with its log line.
TEST(SoundCheck, ASoundNoTableDrawsIsLoggedAsMissing) {
    SoundFiles files;
    // Has to exist before the sound is played, so that the line logged during the call is
    // captured.
    engine::LogCapture log;
    // A separate engine with a silent backend, so the shared instance is left alone.
    engine::AudioEngine audio(std::make_unique<engine::SilentAudioBackend>());
    audio.play("Hall/Source/Sound/no_such_sound.m4a");
    EXPECT_TRUE(log.contains("no_such_sound.m4a is missing")) << log.text();
}

struct MusicSwitchCase {
    std::string name;
    bool musicOff;
    // The volume the backend should be given, not a setting that is passed in.
    float volume;
};

void PrintTo(const MusicSwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class HallMusic : public ::testing::TestWithParam<MusicSwitchCase> {};

TEST_P(HallMusic, TheSoundUtilityPlaysTheDrawnFileAsTheMusicSwitchSays) {
    SoundFiles files;
    // The engine takes ownership in the next line; the plain pointer is kept only to inspect the
    // backend, and is valid until the engine is given another one.
    auto* backend = new engine::SilentAudioBackend;
    engine::AudioEngine::instance().setBackend(std::unique_ptr<engine::AudioBackend>(backend));
    // Settings held in memory, with the switch set before the sound utility is created, so the
    // case does not depend on settings stored elsewhere.
    auto settings = std::make_shared<engine::MemoryStore>();
    settings->setBool("isMusicOff", GetParam().musicOff);
    HCUtilsSound sound(settings, "windows");
    const int id = sound.playBackGroundMusic("Hall/Source/Sound/background", true);
    // This must stop the test, because at() below would throw for an unknown id. It also holds
    // with the music off: the music is still started, only at volume 0.
    ASSERT_EQ(backend->effects().count(id), 1u) << "the music reached the sound system";
    const auto& played = backend->effects().at(id);
    // The mirror stands in for the source root and keeps the rest of the path, so the name is
    // found through the res/Modules search folder, below the folder of drawn sounds.
    EXPECT_EQ(fs::path(played.path), kSounds / "res/Modules/Hall/Source/Sound/background.ogg");
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.volume, GetParam().volume);
    // The shared engine outlives this test, so the backend is handed back here. The references
    // into it must not be used after this line.
    engine::AudioEngine::instance().setBackend(nullptr);
}

// The two cases differ in the switch and the expected volume: 1 with the music on, 0 with it off.
INSTANTIATE_TEST_SUITE_P(Switch, HallMusic,
                         ::testing::Values(MusicSwitchCase{"music_on", false, 1.0f},
                                           MusicSwitchCase{"music_off", true, 0.0f}),
                         casenames::ByName());

}  // namespace
