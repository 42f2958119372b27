/*
 * Writes log lines to the sink, or to stderr when none is set. All state sits in one LogState: the
 * mutex guards the sink and keeps lines whole, while the level is atomic so that HC_LOG can read
 * it without locking.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <atomic>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// The stand-in servers log from their own threads inside the client's process.
struct LogState {
    std::mutex mutex;
    std::atomic<LogLevel> level{LogLevel::Info};
    Log::Sink sink;
};

LogState& state() {
    // Built on first use, so logging works even from static initialisers elsewhere.
    static LogState s;
    return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level < s.level) return;
    if (s.sink) {
        // Runs with the mutex held, so a sink must not log or call setSink itself.
        s.sink(level, text);
        return;
    }
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

void Log::setLevel(LogLevel level) { state().level = level; }
LogLevel Log::level() { return state().level; }
void Log::setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogCapture::LogCapture() : previousLevel_(Log::level()) {
    Log::setLevel(LogLevel::Debug);
    Log::setSink([this](LogLevel level, std::string_view line) {
        text_ += Log::levelName(level);
        text_ += ": ";
        text_ += line;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it is removed before text_ is destroyed.
    Log::setSink({});
    Log::setLevel(previousLevel_);
}

}  // namespace engine
