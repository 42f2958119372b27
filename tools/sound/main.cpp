// hc-soundgen: draws every sound the sound tables name, as mono Ogg Vorbis.
//   hc-soundgen --tables DIR --out DIR [--only NAME]... [--espeak PROGRAM] [--jobs N]
// Each *.json in the tables folder is one module's table. A row's sound goes to OUT/res/<folder>/<name>.ogg
// and OUT/manifest.json lists them all; files there that no table names any more are removed. Voices are
// spoken by espeak-ng (the one on PATH unless --espeak names another); without it each voice becomes a
// short tone and the run says so. The same tables always give the same bytes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "sound/OggWriter.h"
#include "sound/SoundTable.h"
#include "sound/Voice.h"

namespace {

namespace fs = std::filesystem;
using namespace sound;

constexpr int kEffectRate = 32000, kMusicRate = 32000;
// Loudness of the loudest 50 ms of an effect or a voice, and of a whole music loop.
constexpr double kEffectLevel = 0.2, kVoiceLevel = 0.22, kMusicLevel = 0.12, kCeiling = 0.89;

struct Drawn {
    Samples samples;
    int rate = kEffectRate;
    bool spoken = false;
    std::string error;
};

// Runs on several threads at once, so it works from its arguments and returns a fresh result. A
// voice that can't be spoken still succeeds with a tone; a failed music render comes back through
// error.
Drawn draw(const SoundRow& row, const std::string& speaker) {
    Drawn d;
    switch (row.type) {
        case SoundType::Effect:
            d.samples = renderEffect(row.effect, kEffectRate);
            // Fading comes before levelling, so the loudness is set on the samples that are kept.
            fadeEnds(d.samples, d.rate, 0.002);
            normalise(d.samples, d.rate, kEffectLevel, kCeiling);
            break;
        case SoundType::Voice: {
            Speech speech;
            std::string error;
            // An empty speaker short-circuits the call, and a successful run that gave no samples
            // is treated like a failed one.
            if (!speaker.empty() && speak(speaker, row.text, row.voice, speech, error) &&
                !speech.samples.empty()) {
                trimSilence(speech.samples, speech.rate);
                d.samples = std::move(speech.samples);
                // The speech keeps its own rate instead of being resampled, so d.rate must be set
                // before the shared fade and levelling below.
                d.rate = speech.rate;
                d.spoken = true;
            } else {
                if (!speaker.empty())
                    std::fprintf(stderr, "hc-soundgen: %s: %s; a tone stands in\n", row.file.c_str(),
                                 error.c_str());
                d.rate = kEffectRate;
                d.samples = fallbackTone(d.rate, row.voice);
            }
            fadeEnds(d.samples, d.rate);
            normalise(d.samples, d.rate, kVoiceLevel, kCeiling);
            break;
        }
        case SoundType::Music: {
            d.rate = kMusicRate;
            if (!renderMusic(row.music, d.rate, d.samples, d.error)) break;
            const Level level = measure(d.samples, d.rate);
            if (level.peak > 0) {
                // The smaller gain wins, so the loop reaches its average level unless a peak would
                // pass the ceiling. With rms 0.1 and peak 0.5 the gain is min(1.2, 1.78) = 1.2;
                // with peak 0.9 it is min(1.2, 0.99) = 0.99. The peak test above keeps a silent
                // loop from dividing by zero.
                const double gain = std::min(kMusicLevel / level.rms, kCeiling / level.peak);
                for (float& s : d.samples)
                    s = static_cast<float>(s * gain);
            }
            break;
        }
    }
    return d;
}

int usage() {
    std::fprintf(
        stderr, "usage: hc-soundgen --tables DIR --out DIR [--only NAME]... [--espeak PROGRAM] [--jobs N]\n");
    return 2;
}

}  // namespace

// Loads the tables, draws and encodes the picked rows in parallel, then writes the results in
// table order on this thread. Returns 2 for bad arguments, 1 when loading or any row fails, else
// 0.
int main(int argc, char** argv) {
    fs::path tables, out;
    std::set<std::string> only;
    std::string espeak;
    // hardware_concurrency may report 0, which becomes 1; eight cores give 4. An explicit --jobs
    // is not held to 4.
    unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so a last argument standing alone is refused before its name
        // is looked at.
        if (i + 1 >= argc) return usage();
        if (arg == "--tables")
            tables = argv[++i];
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--only")
            only.insert(argv[++i]);
        else if (arg == "--espeak")
            espeak = argv[++i];
        else if (arg == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else
            return usage();
    }
    if (tables.empty() || out.empty()) return usage();

    std::vector<SoundRow> rows;
    std::string error;
    if (!loadTables(tables, rows, error)) {
        std::fprintf(stderr, "hc-soundgen: %s\n", error.c_str());
        return 1;
    }
    // A row "ui/click.ogg" is picked by that name, by "ui/click" or by "click"; the last form
    // picks a click in every folder.
    auto picked = [&](const SoundRow& row) {
        if (only.empty()) return true;
        const std::string stem = row.file.substr(0, row.file.size() - 4);
        return only.count(row.file) || only.count(stem) || only.count(fs::path(stem).filename().string());
    };

    const std::string speaker = findSpeaker(espeak);
    const bool anyVoice = std::any_of(
        rows.begin(), rows.end(), [&](const SoundRow& r) { return r.type == SoundType::Voice && picked(r); });
    if (speaker.empty() && anyVoice)
        std::fprintf(stderr, "hc-soundgen: espeak-ng not found%s%s: every voice is drawn as a short tone\n",
                     espeak.empty() ? "" : " at ", espeak.c_str());

    // Rows are drawn on a few threads; each writes only its own slot, so the output does not depend on them.
    std::vector<Drawn> drawn(rows.size());
    std::vector<std::vector<unsigned char>> encoded(rows.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread, and a thread stops at its first
        // index past the end.
        for (std::size_t i = next++; i < rows.size(); i = next++) {
            if (!picked(rows[i])) continue;
            drawn[i] = draw(rows[i], speaker);
            if (!drawn[i].error.empty()) continue;
            // The number passed here comes from the file name, not from time or thread, which
            // keeps repeated runs identical.
            if (!encodeOgg(drawn[i].samples, drawn[i].rate, static_cast<std::uint32_t>(hashOf(rows[i].file)),
                           encoded[i], drawn[i].error))
                continue;
        }
    };
    std::vector<std::thread> workers;
    // Counting starts at 1 because this thread also works: --jobs 1 starts no extra thread.
    for (unsigned j = 1; j < jobs; ++j)
        workers.emplace_back(work);
    work();
    for (auto& w : workers)
        w.join();

    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    std::set<fs::path> written;
    int failures = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SoundRow& row = rows[i];
        const fs::path path = out / "res" / row.file;
        // Recorded before the row can be skipped or fail. The normalised form makes it comparable
        // with the paths found in the clean-up scan.
        written.insert(path.lexically_normal());
        nlohmann::ordered_json entry{
            {"module", row.module}, {"file", "res/" + row.file}, {"type", typeName(row.type)}};
        if (row.type == SoundType::Effect) entry["kind"] = row.effect.kind;
        if (row.type == SoundType::Voice) entry["voice"] = row.voice, entry["text"] = row.text;
        if (!picked(row)) {
            manifest.push_back(entry);
            continue;
        }
        if (!drawn[i].error.empty()) {
            std::fprintf(stderr, "hc-soundgen: %s: %s\n", row.file.c_str(), drawn[i].error.c_str());
            ++failures;
            continue;
        }
        if (row.type == SoundType::Voice) entry["spoken"] = drawn[i].spoken;
        // Mono samples over the rate: 48000 samples at 32000 give 1.5 seconds.
        entry["seconds"] = static_cast<double>(drawn[i].samples.size()) / drawn[i].rate;
        manifest.push_back(entry);
        // Opening an ofstream does not create missing folders.
        fs::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(encoded[i].data()),
                   static_cast<std::streamsize>(encoded[i].size()));
        if (!file) {
            std::fprintf(stderr, "hc-soundgen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // A failed or partial run ends before the manifest and the clean-up, so the earlier manifest
    // and unlisted files stay, though sounds already written are kept.
    if (failures) return 1;
    if (!only.empty()) return 0;

    const fs::path manifestPath = out / "manifest.json";
    std::ofstream(manifestPath) << manifest.dump(1) << "\n";
    written.insert(manifestPath.lexically_normal());
    // Paths are gathered first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<fs::path> stale;
    if (fs::exists(out / "res")) {
        for (const auto& entry : fs::recursive_directory_iterator(out / "res"))
            if (entry.is_regular_file() && !written.count(entry.path().lexically_normal()))
                stale.push_back(entry.path());
    }
    for (const auto& file : stale)
        fs::remove(file);
    std::printf("hc-soundgen: %zu sounds in %s\n", rows.size(), out.c_str());
    return 0;
}
