#pragma once
// Finds and reads the game's files over an ordered list of search paths, and owns the per-user data folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The process-wide instance the engine's loaders use.
    static FileUtils& instance();

    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);

    // A second tree laid out like `root` (pictures generated at build time): a file that no search path
    // holds is looked for at the same place under `mirror`, for every search path inside `root`.
    // Files of the search paths themselves always come first. An empty root turns it off.
    void setMirror(std::string root, std::string mirror);
    // One more tree beside the mirror (sounds generated at build time), searched after the ones before.
    void addMirror(std::string mirror);

    // Folder names a module name may carry or leave out ("Games" makes "DZ/x" and "Games/DZ/x" one file).
    void setModulePrefixes(std::vector<std::string> prefixes) { modulePrefixes_ = std::move(prefixes); }

    // The first search path holding the file, an existing absolute path as it is, else "".
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
    // Whole-file reads; a missing file gives an empty result.
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    std::string getStringFromFile(std::string_view name) const;

    // "Games.DZ.Source.Effect.x", "DZ/Source/Effect/x" and "Games/DZ/Source/Effect/x.json" all name one
    // module file; the extension in the name, if any, is ignored in favour of `extension`.
    std::string fullPathForModule(std::string_view module, std::string_view extension = ".json") const;

    // The writable per-user folder ($XDG_DATA_HOME/<app> or ~/.local/share/<app>), created on first use.
    std::string writablePath() const;
    void setWritablePath(std::string path) { writablePath_ = std::move(path); }
    // The per-user configuration folder ($XDG_CONFIG_HOME/<app> or ~/.config/<app>), created on first use.
    std::string configPath() const;
    void setConfigPath(std::string path) { configPath_ = std::move(path); }
    void setAppName(std::string name) { appName_ = std::move(name); }

    static std::vector<std::uint8_t> readFileBytes(const std::string& fullPath);
    static bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

private:
    std::string resolveIn(const std::string& relative) const;

    std::vector<std::string> searchPaths_;
    std::string mirrorRoot_;
    std::vector<std::string> mirrors_;
    std::vector<std::string> modulePrefixes_;
    std::string writablePath_;
    std::string configPath_;
    std::string appName_ = "hall-client";
};

}  // namespace engine
