#pragma once
// The servers' log as a file that is rotated by size: when a line would take the file past maxBytes,
// it becomes FILE.1 (FILE.1 becomes FILE.2, and so on), the oldest beyond `keep` is removed, and a new
// FILE begins. Files are the owner's alone. Lines may come from any thread.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace servers {

class LogFile {
public:
    LogFile(std::filesystem::path path, std::size_t maxBytes, int keep);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(std::string_view line);

private:
    void open();
    void rotate();

    std::filesystem::path path_;
    std::size_t maxBytes_;
    int keep_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace servers
