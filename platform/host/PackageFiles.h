#pragma once
// Packaged files by relative path ("proto/common_server_message.pb") over an ordered list of package
// roots. Paths that could leave the package are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class PackageFiles {
public:
    explicit PackageFiles(std::vector<std::filesystem::path> roots = {}) : roots_(std::move(roots)) {}

    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The bytes of the first root's copy; nullopt when no root has it or the path is refused.
    std::optional<std::string> read(std::string_view relativePath) const;

    // Relative, no "..", no backslash, no empty or NUL: a path that stays inside whatever root it joins.
    static bool isSafeRelativePath(std::string_view path);

    // This build's package folder first, then the source tree.
    static std::vector<std::filesystem::path> defaultRoots();

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace host
