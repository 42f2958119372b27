#pragma once
// A key-value store kept in one JSON file, rewritten crash-safely on every change. A file that is cut
// short or corrupt at start keeps what can be read, is copied beside itself as "<file>.bad", and is logged.
#include <string>

#include "engine/store/AtomicFile.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

class FileStore : public KeyValueStore {
public:
    // Both kinds are written readable by the owner only (mode 0600): plain settings hold device ids that
    // sign a guest in.
    enum class Kind {
        Plain,  // settings
        Secret  // passwords and the like: kept in a file of their own; its values never reach the log
    };

    explicit FileStore(std::string path, Kind kind = Kind::Plain);

    const std::string& path() const { return path_; }
    Kind kind() const { return kind_; }
    // False when the last write failed; the old file is then still in place.
    bool lastWriteSucceeded() const { return lastWriteOk_; }
    // Stands for a crash between writing the temporary file and renaming it; for tests.
    void setBeforeRenameHook(std::function<void()> hook) { options_.beforeRename = std::move(hook); }

    // The plain settings in the data folder and the secrets in the configuration folder.
    static std::string defaultSettingsPath();
    static std::string defaultSecretsPath();

protected:
    void changed() override;

private:
    void load();

    std::string path_;
    Kind kind_;
    AtomicWriteOptions options_;
    bool lastWriteOk_ = true;
};

}  // namespace engine
