// hc-soundgen itself: the same bytes every run, voices spoken when espeak-ng is there and a tone when it is
// not (the run still succeeds), music loops that join without a click, effects of like loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "SoundProbe.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTables = fs::path(HC_SOURCE_DIR) / "tools" / "sound" / "tables";
const fs::path kSounds = fs::path(HC_BINARY_DIR) / "sound";

// An unopened file gives an empty string rather than an error, so callers must already know that
// the file exists. Binary mode keeps the bytes as they are on disk.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsing throws when the manifest is absent or malformed, and gtest reports that as a failure of
// the calling test. The callers loop over the returned temporary directly, which the range-for
// keeps alive until its end.
nlohmann::json manifest() {
    return nlohmann::json::parse(std::ifstream(kSounds / "manifest.json"));
}

// Runs hc-soundgen; its exit status, and what it printed in `output`.
int runGenerator(const std::string& arguments, std::string& output) {
    // Standard error is folded into the pipe so that a test can search the warnings too. The
    // arguments reach the shell as they are, so callers put their own quotes around paths.
    const std::string command = std::string("'") + HC_SOUNDGEN + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // A line longer than the buffer arrives in several pieces and is joined again here. Reading to
    // the end before pclose also keeps the child from blocking on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    // A generator ended by a signal has no exit status and gives -1, so it can't be taken for the
    // success value 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Owns a path under the system's temporary folder, not the folder itself: creating it is left to
// the generator. The process id keeps test processes running side by side apart, leftovers are
// cleared before use, and the destructor also cleans up when an ASSERT leaves the test early.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool espeakOnPath() {
    return std::system("command -v espeak-ng >/dev/null 2>&1") == 0;
}

TEST(SoundGenerator, ASecondRunGivesTheSameBytesAsTheBuilds) {
    TempFolder again("hc_soundgen_again");
    std::string output;
    ASSERT_EQ(
        runGenerator("--tables '" + kTables.string() + "' --out '" + again.path().string() + "'", output), 0)
        << output;
    // Paths are taken relative to their own root so that the two trees can be compared. Directory
    // iteration has no fixed order, hence the sorting before the comparison.
    std::vector<fs::path> built, rerun;
    for (const auto& e : fs::recursive_directory_iterator(kSounds))
        if (e.is_regular_file()) built.push_back(fs::relative(e.path(), kSounds));
    for (const auto& e : fs::recursive_directory_iterator(again.path()))
        if (e.is_regular_file()) rerun.push_back(fs::relative(e.path(), again.path()));
    std::sort(built.begin(), built.end());
    std::sort(rerun.begin(), rerun.end());
    ASSERT_EQ(built, rerun);
    // Two empty trees would compare equal, so a minimum count shows that there was something to
    // compare.
    ASSERT_GT(built.size(), 100u);
    // The comparison sits inside EXPECT_TRUE so that a difference prints the file's name instead
    // of two binary strings.
    for (const auto& file : built)
        EXPECT_TRUE(slurp(kSounds / file) == slurp(again.path() / file)) << file << " differs between runs";
}

TEST(SoundGenerator, AVoiceRowIsSpokenMandarinWhenEspeakIsThere) {
    if (!espeakOnPath()) GTEST_SKIP() << "espeak-ng is not installed: voices are tones";
    const double toneSeconds = 0.24;  // the stand-in a voice becomes without espeak-ng
    int voices = 0;
    for (const auto& row : manifest()) {
        if (row["type"] != "voice") continue;
        ++voices;
        SCOPED_TRACE(row["file"].get<std::string>());
        // A row without the key counts as not spoken and fails here.
        EXPECT_TRUE(row.value("spoken", false));
        const soundprobe::Decoded sound = soundprobe::decodeOgg(kSounds / row["file"].get<std::string>());
        ASSERT_TRUE(sound.ok);
        const double seconds = static_cast<double>(sound.samples.size()) / sound.rate;
        // The limit is 0.24 * 1.2 = 0.288 s, which leaves a margin above the tone's length.
        EXPECT_GT(seconds, toneSeconds * 1.2)
            << "\"" << row["text"].get<std::string>() << "\" lasts " << seconds << " s";
        EXPECT_LT(seconds, 4.0) << "trimmed of its silence";
        double binHz = 0;
        const auto energy = soundprobe::spectrum(sound.samples, sound.rate, binHz);
        EXPECT_GT(soundprobe::bandShare(energy, binHz, 80, 4000), 0.85) << "speech lies in the speech band";
        // Speech spreads over many frequencies; a tone would hold nearly all of it in one narrow band.
        double widest = 0;
        // The bands lie side by side, from 80-105 Hz up to 3980-4005 Hz, and the largest share
        // found is kept.
        for (double f = 80; f < 4000; f += 25)
            widest = std::max(widest, soundprobe::bandShare(energy, binHz, f, f + 25));
        EXPECT_LT(widest, 0.5) << "energy in one 25 Hz band: " << widest;
    }
    // With no voice rows the loop would check nothing and pass, so the count is tested as well.
    EXPECT_GT(voices, 40);
}

TEST(SoundGenerator, WithoutEspeakAVoiceBecomesAToneAndTheRunSucceeds) {
    TempFolder out("hc_soundgen_noespeak");
    std::string output;
    // The path that doesn't exist forces the fallback even on a machine that has espeak-ng. The
    // two --only options keep the run to one voice from each of two games.
    const int status =
        runGenerator("--tables '" + kTables.string() + "' --out '" + out.path().string() +
                         "' --espeak /nonexistent/espeak-ng --only womanbull_10 --only man-call",
                     output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("espeak-ng not found"), std::string::npos) << output;
    for (const char* file : {"res/Games/BRNN/audio/womanbull_10.ogg", "res/Games/DZ/Sound/man-call.ogg"}) {
        SCOPED_TRACE(file);
        const soundprobe::Decoded tone = soundprobe::decodeOgg(out.path() / file);
        ASSERT_TRUE(tone.ok);
        EXPECT_LT(static_cast<double>(tone.samples.size()) / tone.rate, 0.3);
        // The length limit alone would let a silent file through, so the peak shows that something
        // is heard.
        EXPECT_GT(soundprobe::peak(tone.samples), 0.1);
    }
    // The folder was cleared before the run, so a file found here could only come from this run.
    EXPECT_FALSE(fs::exists(out.path() / "res/Games/BRNN/audio/niuniu_win.ogg"))
        << "--only draws only those named";
}

TEST(SoundGenerator, MusicLoopsLastTwentyToFortySecondsAndJoinWithoutAClick) {
    int loops = 0;
    for (const auto& row : manifest()) {
        if (row["type"] != "music") continue;
        ++loops;
        SCOPED_TRACE(row["file"].get<std::string>());
        const soundprobe::Decoded sound = soundprobe::decodeOgg(kSounds / row["file"].get<std::string>());
        ASSERT_TRUE(sound.ok);
        const auto& s = sound.samples;
        const double seconds = static_cast<double>(s.size()) / sound.rate;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
        // The step from the last sample back to the first is bounded: no bigger than the loop's own big steps
        // (drum onsets and bright notes reach those) and never a jump a cut-off note would make.
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        // This is the place of the 99th percentile: with 1,000 steps it is index 990. nth_element
        // puts the right value there without a full sort, and it may shuffle the steps because
        // their order no longer matters.
        const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), p99, steps.end());
        const double join = std::fabs(s.back() - s.front());
        EXPECT_LE(join, *p99) << "the join jumps " << join << ", more than 99 in 100 of the loop's own steps";
        // A fixed limit applies as well, since a loop full of large steps would have a high
        // percentile and excuse an audible jump.
        EXPECT_LT(join, 0.05);
        // Nor does the loudness fall away at the ends, as a fade would.
        const std::size_t edge = static_cast<std::size_t>(sound.rate) / 2;
        const std::vector<float> head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(edge)),
            tail(s.end() - static_cast<std::ptrdiff_t>(edge), s.end());
        EXPECT_GT(soundprobe::rms(head), soundprobe::rms(s) * 0.2);
        EXPECT_GT(soundprobe::rms(tail), soundprobe::rms(s) * 0.2);
    }
    EXPECT_GE(loops, 5);
}

TEST(SoundGenerator, NoEffectIsMuchLouderThanTheRest) {
    std::vector<std::pair<double, std::string>> loudness;
    for (const auto& row : manifest()) {
        if (row["type"] != "effect") continue;
        const soundprobe::Decoded sound = soundprobe::decodeOgg(kSounds / row["file"].get<std::string>());
        ASSERT_TRUE(sound.ok) << row["file"];
        // The loudest 50 ms, which is what the ear takes an effect's loudness from.
        const std::size_t window = static_cast<std::size_t>(sound.rate / 20);
        // `run` is the sum of squares over the latest window: each step adds the new sample and
        // drops the one that leaves, so the cost doesn't grow with the window's length.
        double best = 0, run = 0;
        for (std::size_t i = 0; i < sound.samples.size(); ++i) {
            run += static_cast<double>(sound.samples[i]) * sound.samples[i];
            if (i >= window)
                run -= static_cast<double>(sound.samples[i - window]) * sound.samples[i - window];
            best = std::max(best, run);
        }
        // An effect shorter than the window is still divided by the full window, so its short
        // length lowers its level. The level comes first in the pair so that sorting goes by
        // loudness.
        loudness.push_back({std::sqrt(best / static_cast<double>(window)), row["file"].get<std::string>()});
    }
    ASSERT_GT(loudness.size(), 40u);
    std::sort(loudness.begin(), loudness.end());
    // With an even count this is the upper of the two middle values: of 42 effects, index 21.
    const double median = loudness[loudness.size() / 2].first;
    // A factor of 1.6 is about 4 dB. Only the upper side is tested, so a quiet effect passes.
    for (const auto& [level, file] : loudness)
        EXPECT_LT(level, median * 1.6) << file << " is much louder than the median effect";
}

}  // namespace
