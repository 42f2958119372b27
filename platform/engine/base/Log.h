#pragma once
// One small levelled logger for every layer of the client. Library code logs here, never to stdout.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);
    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces where lines go (stderr by default); an empty sink restores stderr.
    static void setSink(Sink sink);
    static const char* levelName(LogLevel level);
};

// Streams one line and writes it when it goes out of scope: HC_LOG(Info) << "text " << n;
class LogLine {
public:
    explicit LogLine(LogLevel level) : level_(level) {}
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine() { Log::write(level_, stream_.str()); }
    template <class T>
    LogLine& operator<<(const T& value) {
        stream_ << value;
        return *this;
    }

private:
    LogLevel level_;
    std::ostringstream stream_;
};

// Captures every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    std::string text_;
    LogLevel previousLevel_;
};

}  // namespace engine

#define HC_LOG(lvl) \
    if (::engine::LogLevel::lvl < ::engine::Log::level()) {} else ::engine::LogLine(::engine::LogLevel::lvl)
