/*
 * Appends lines to one file under a mutex and counts its bytes in size_, so that write() can
 * decide about rotation without asking the file system. The constructor opens the file; write()
 * rotates first when the line would not fit, and rotate() ends in open(), which sets the count
 * afresh.
 */
#include "servers/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace servers {

LogFile::LogFile(std::filesystem::path path, std::size_t maxBytes, int keep)
    : path_(std::move(path)), maxBytes_(maxBytes), keep_(keep < 0 ? 0 : keep) {
    open();
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::open() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open the log file " + path_.string());
    ::fchmod(fd, 0600);  // an older file keeps its mode otherwise
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        throw std::runtime_error("cannot open the log file " + path_.string());
    }
    struct stat info {};
    // An existing log is continued, so the count starts at its present size.
    size_ = ::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

void LogFile::rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    auto numbered = [this](int n) { return std::filesystem::path(path_.string() + "." + std::to_string(n)); };
    if (keep_ == 0) {
        std::filesystem::remove(path_, ignored);
    } else {
        std::filesystem::remove(numbered(keep_), ignored);
        // From the highest number down, so that each rename finds its target free: with keep 3, .3
        // is removed, .2 becomes .3, then .1 becomes .2.
        for (int n = keep_ - 1; n >= 1; --n)
            std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
        std::filesystem::rename(path_, numbered(1), ignored);
    }
    open();
}

void LogFile::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    // The 1 is the newline. An empty file takes a line of any length, since rotating it would gain
    // no room.
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
        try {
            rotate();
        } catch (const std::exception&) {
            return;  // nowhere to write; the servers go on
        }
    }
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    size_ += line.size() + 1;
}

}  // namespace servers
