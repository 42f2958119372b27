/*
 * Turns file and module names into full paths by trying folders in order, reads whole files into
 * memory, and works out the per-user data and configuration folders. The readers and the module
 * lookup go through fullPathForFilename, which hands relative names to resolveIn once search paths
 * are set. Search paths and mirrors are stored with a trailing slash because the lookups join
 * paths by plain concatenation. Results are not cached, so each lookup asks the file system again.
 */
#include "engine/files/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The error_code overload keeps a missing or unreachable path from throwing; it counts as no file,
// and so does a folder.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string userFolder(const char* xdgVariable, const char* homeFallback, const std::string& app) {
    std::string base;
    // A variable that is set but empty counts as unset, so the choice falls through to HOME and
    // then to the temporary folder.
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + homeFallback;
    } else {
        base = fs::temp_directory_path().string();
    }
    return withTrailingSlash(base) + app;
}

// A failure to create the folder is not reported: the path comes back all the same.
std::string ensureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return withTrailingSlash(path);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths)
        searchPaths_.push_back(withTrailingSlash(std::move(p)));
}

void FileUtils::addSearchPath(std::string path, bool front) {
    path = withTrailingSlash(std::move(path));
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    } else {
        searchPaths_.push_back(std::move(path));
    }
}

void FileUtils::setMirror(std::string root, std::string mirror) {
    mirrorRoot_ = root.empty() ? std::string() : withTrailingSlash(std::move(root));
    // Replaces the whole list, so mirrors added earlier are dropped; call addMirror after this.
    mirrors_.assign(1, withTrailingSlash(std::move(mirror)));
}

void FileUtils::addMirror(std::string mirror) {
    mirrors_.push_back(withTrailingSlash(std::move(mirror)));
}

std::string FileUtils::resolveIn(const std::string& relative) const {
    for (const auto& root : searchPaths_) {
        std::string candidate = root + relative;
        if (isRegularFile(candidate)) return candidate;
    }
    if (mirrorRoot_.empty()) return {};
    for (const auto& mirror : mirrors_) {
        for (const auto& root : searchPaths_) {
            // Both sides end in a slash, so "/p/res/" does not match "/p/resources/". With root
            // "/p/", mirror "/m/" and search path "/p/res/", "a.png" is looked for at
            // "/m/res/a.png".
            if (!root.starts_with(mirrorRoot_)) continue;
            std::string candidate = mirror + root.substr(mirrorRoot_.size()) + relative;
            if (isRegularFile(candidate)) return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    std::string path(name);
    if (isAbsolute(path)) return isRegularFile(path) ? path : std::string();
    // With no search paths a relative name is taken from the working directory, and the mirrors
    // are not tried.
    if (searchPaths_.empty()) return isRegularFile(path) ? path : std::string();
    return resolveIn(path);
}

std::vector<std::uint8_t> FileUtils::readFileBytes(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view name) const {
    auto path = fullPathForFilename(name);
    return path.empty() ? std::vector<std::uint8_t>{} : readFileBytes(path);
}

std::string FileUtils::getStringFromFile(std::string_view name) const {
    auto bytes = getDataFromFile(name);
    return {bytes.begin(), bytes.end()};
}

std::string FileUtils::fullPathForModule(std::string_view module, std::string_view extension) const {
    std::string name(module);
    for (auto& c : name) {
        if (c == '\\') c = '/';
    }
    // Has to come before dots turn into slashes, or "Games.x.json" would end up as "Games/x/json".
    if (!extension.empty() && name.size() > extension.size() && name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    if (name.find('/') == std::string::npos) {
        for (auto& c : name) {
            if (c == '.') c = '/';
        }
    } else if (auto slash = name.rfind('/'), dot = name.rfind('.'); dot != std::string::npos && dot > slash) {
        // The name already has slashes, so a dot is no separator here: "DZ/x.lua" becomes "DZ/x",
        // while the dot in "v1.2/x" stays.
        name.resize(dot);
    }
    // The name as given comes first and wins. With the prefix "Games", "DZ/x" also tries
    // "Games/DZ/x", and "Games/DZ/x" also tries "DZ/x".
    std::vector<std::string> candidates{name};
    for (const auto& prefix : modulePrefixes_) {
        std::string withSlash = withTrailingSlash(prefix);
        if (name.starts_with(withSlash)) {
            candidates.push_back(name.substr(withSlash.size()));
        } else {
            candidates.push_back(withSlash + name);
        }
    }
    for (const auto& candidate : candidates) {
        if (auto path = fullPathForFilename(candidate + std::string(extension)); !path.empty()) return path;
    }
    return {};
}

// A path set by the caller is used as it stands, without the app name added.
std::string FileUtils::writablePath() const {
    return ensureFolder(writablePath_.empty() ? userFolder("XDG_DATA_HOME", "/.local/share", appName_)
                                              : writablePath_);
}

std::string FileUtils::configPath() const {
    return ensureFolder(configPath_.empty() ? userFolder("XDG_CONFIG_HOME", "/.config", appName_)
                                            : configPath_);
}

}  // namespace engine
