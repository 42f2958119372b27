/*
 * Reads packaged files by searching the roots in order, after a purely textual check of the path.
 * The check comes first, so a refused path is never joined to a root or looked up on disk.
 */
#include "host/PackageFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace host {

bool PackageFiles::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Whole segments are compared, so "a/../b" is refused while "a..b/c" passes.
        if (path.substr(start, end - start) == "..") return false;
        // After the last segment end equals the size, so start moves one past it and the loop
        // ends.
        start = end + 1;
    }
    return true;
}

std::optional<std::string> PackageFiles::read(std::string_view relativePath) const {
    if (!isSafeRelativePath(relativePath)) {
        HC_LOG(Warn) << "getData refuses the path \"" << relativePath << "\"";
        return std::nullopt;
    }
    for (const auto& root : roots_) {
        std::filesystem::path full = root / std::filesystem::path(relativePath);
        std::error_code ec;
        // A folder, a missing file or a lookup error moves on to the next root.
        if (!std::filesystem::is_regular_file(full, ec)) continue;
        std::ifstream in(full, std::ios::binary);
        if (!in) continue;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    HC_LOG(Warn) << "getData finds no packaged file \"" << relativePath << "\"";
    return std::nullopt;
}

std::vector<std::filesystem::path> PackageFiles::defaultRoots() {
    return {std::filesystem::path(HC_HOST_PACKAGE_DIR), std::filesystem::path(HC_HOST_SOURCE_DIR)};
}

}  // namespace host
