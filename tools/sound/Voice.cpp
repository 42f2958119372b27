/*
 * Gets spoken text by running espeak-ng as a child process, and tidies the result. `findSpeaker`
 * yields the program path that `speak` needs; `speak` sends the text down one pipe, collects a WAV
 * stream from another, waits for the child to exit and lets `readWav` turn the bytes into samples.
 * `trimSilence` then works on any sample buffer, and `fallbackTone` makes a short two-note sound
 * without the program.
 */
#include "sound/Voice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace sound {
namespace {

// The access check alone would also accept a directory, for which the execute bit means permission
// to enter; hence the test for a regular file.
bool runnable(const std::filesystem::path& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
}

// Little-endian, with no bounds check: the caller makes sure that four bytes follow `at`. The top
// byte is cast first because shifting it as an int could run into the sign bit.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The 16-bit mono samples of a WAV stream whose sizes may be left open (as espeak-ng writes to a pipe).
bool readWav(const std::vector<unsigned char>& bytes, Speech& speech, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "espeak-ng wrote no WAV stream";
        return false;
    }
    std::size_t at = 12;
    int channels = 1;
    // Walks the chunks after the 12-byte RIFF header. Each starts with a four-letter name and a
    // four-byte size, so 8 bytes must be left to read one.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(bytes, at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            // Counted from the chunk's start, the name and size take 8 bytes and the format tag 2,
            // which puts the channel count at 10 and the sample rate at 12.
            channels = bytes[at + 10] | (bytes[at + 11] << 8);
            speech.rate = static_cast<int>(le32(bytes, at + 12));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            speech.samples.clear();
            // Runs to the end of the bytes and does not use the chunk's stated size. Only the
            // first channel is kept: with two channels the step is 4 bytes and the second value is
            // passed over.
            for (std::size_t i = at + 8; i + 2 * channels <= bytes.size(); i += 2 * channels) {
                const auto v = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
                speech.samples.push_back(static_cast<float>(v) / 32768.0f);
            }
            return true;
        }
        // RIFF pads chunks to an even length, so a chunk of size 5 moves on by 8 + 5 + 1 = 14
        // bytes.
        at += 8 + size + (size & 1);
    }
    error = "espeak-ng's WAV stream holds no samples";
    return false;
}

}  // namespace

// A given path is final: if it cannot be run the result is empty, and PATH is not searched
// instead.
std::string findSpeaker(const std::string& given) {
    if (!given.empty()) return runnable(given) ? given : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // With no colon left, find gives npos and min turns that into the end of the string. For
        // "/usr/bin:/bin" the ends are 8 and 13; `start` then becomes 14, past the size of 13, and
        // the loop stops.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / "espeak-ng";
        // An empty PATH entry is skipped, so the current folder is not searched on its account.
        if (end > start && runnable(candidate)) return candidate.string();
        start = end + 1;
    }
    return {};
}

bool speak(const std::string& program, const std::string& text, const std::string& voice, Speech& speech,
           std::string& error) {
    // The text goes in on standard input, so nothing in it is read as an option.
    const bool female = voice == "female";
    std::vector<std::string> args{program,  "-v", female ? "cmn+f4" : "cmn", "-s",
                                  "140",    "-p", female ? "62" : "38",      "--stdout",
                                  "--stdin"};
    // These pointers lead into the strings of `args`, which must stay alive and unchanged until
    // the child is started. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Close-on-exec, so that a child another thread starts meanwhile does not hold these pipes open.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error = "no pipe for espeak-ng";
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        error = "no pipe for espeak-ng";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made on 0 and 1 do not inherit close-on-exec, so the child keeps them while the
    // original pipe ends close when the program starts.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so `program` must be a usable path. It returns the error
    // number directly, which is why `rc` goes to strerror.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent next closes its copies of the child's ends. If it kept out[1], the read loop
    // below would not see the end of the stream when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]), ::close(out[0]);
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    // A line of text fits the pipe whole, so writing all of it before reading cannot stall.
    const std::string line = text + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(in[1], line.data() + written, line.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    // A speaker that goes quiet for long is stopped, so that the build never waits on it for ever.
    std::vector<unsigned char> bytes;
    unsigned char buffer[1 << 15];
    bool stalled = false;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        // The 30 s limit applies to each wait, not to the whole run, so a slow speaker that keeps
        // sending is left alone. A poll that fails is treated like a stall.
        if (::poll(&ready, 1, 30000) <= 0) {
            stalled = true;
            break;
        }
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // A read of 0 bytes means the child's end is closed, the normal way out of the loop.
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(out[0]);
    // The kill must come before the wait, which could otherwise block on a hung child. The wait is
    // needed in both cases, to collect the exit status and leave no zombie.
    if (stalled) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Tested before the exit status, because a killed child would also fail that check and get the
    // less exact message.
    if (stalled) {
        error = program + " gave no answer on \"" + text + "\"";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " failed on \"" + text + "\"";
        return false;
    }
    return readWav(bytes, speech, error);
}

void trimSilence(Samples& samples, int rate) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    // The threshold follows the sound's own peak: with a peak of 0.5, samples under 0.01 count as
    // silence. A fully silent buffer has already been returned unchanged.
    const float floor = peak * 0.02f;
    std::size_t first = 0, last = samples.size();
    while (first < samples.size() && std::fabs(samples[first]) < floor)
        ++first;
    while (last > first && std::fabs(samples[last - 1]) < floor)
        --last;
    // 10 ms are given back on each side, 220 samples at 22050, so that soft starts and endings are
    // not cut hard.
    const std::size_t air = static_cast<std::size_t>(rate / 100);
    // The indices are unsigned, so the comparison keeps the subtraction from wrapping round near
    // the start.
    first = first > air ? first - air : 0;
    last = std::min(samples.size(), last + air);
    samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(first),
                      samples.begin() + static_cast<std::ptrdiff_t>(last));
}

// Two notes of 0.12 s, the second a quarter higher in frequency: 660 then 825 Hz for "female", 440
// then 550 Hz for any other voice.
Samples fallbackTone(int rate, const std::string& voice) {
    const double base = voice == "female" ? 660.0 : 440.0;
    const double note = 0.12;
    Samples out(static_cast<std::size_t>(rate * note * 2), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = t < note ? base : base * 1.25;
        // Time starts again at the second note, so it gets its own attack and its sine begins at
        // zero, which avoids a click at the join.
        const double local = t < note ? t : t - note;
        out[i] = static_cast<float>(0.5 * std::sin(2 * kPi * f * local) * strike(local, 0.005, 0.05));
    }
    return out;
}

}  // namespace sound
