#pragma once
// Replaces a file so that a crash at any moment leaves either the old or the new content, never a mix:
// write a temporary file beside it, flush it to disk, then rename it over the old one.
#include <sys/types.h>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteOptions {
    mode_t mode = 0644;
    // Runs after the temporary file is on disk and before the rename; tests throw here to stand for a crash.
    std::function<void()> beforeRename;
};

// Returns false (and leaves the old file untouched) when any step fails; errors go to `error`.
bool writeFileAtomically(const std::string& path, std::string_view content, const AtomicWriteOptions& options,
                         std::string* error = nullptr);

}  // namespace engine
