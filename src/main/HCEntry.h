#pragma once
// The client's entry, run once by the program that hosts it: the search paths, the configuration values,
// the codec and the host entry points, then HCConfig and HCApp inside one protected call.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}
namespace host {
class HostServices;
class Codec;
class ClientEntryPoints;
}  // namespace host
class HCUtilsGlobal;

struct HCClientEnvironment {
    host::HostServices* host = nullptr;  // the host and its bridge; null: the host provides no bridge
    host::Codec* codec = nullptr;
    std::shared_ptr<engine::KeyValueStore> settings;  // null: the settings file of the data folder
    std::shared_ptr<engine::KeyValueStore>
        protectedSettings;  // null: the protected file of the config folder
};

// The search paths made from the engine's list when the entry starts.
struct HCSearchPaths {
    std::vector<std::string> searchPaths;
    // Where modules are looked up by name, beyond the search paths.
    std::vector<std::string> moduleFolders;

    // Exactly two entries: the eight folders under the first (which ends with its separator), and four
    // module folders. Otherwise the list with the seven relative folders appended.
    static HCSearchPaths from(const std::vector<std::string>& current);
};

class HCClientEntry {
public:
    explicit HCClientEntry(HCClientEnvironment environment);
    ~HCClientEntry();
    HCClientEntry(const HCClientEntry&) = delete;
    HCClientEntry& operator=(const HCClientEntry&) = delete;

    // What the host calls; ready before run.
    host::ClientEntryPoints& entryPoints();

    // Runs the entry; false when start-up failed, its error text then in startError (and in the log).
    bool run();
    const std::string& startError() const { return startError_; }
    const HCSearchPaths& searchPaths() const { return searchPaths_; }

private:
    HCClientEnvironment environment_;
    std::unique_ptr<HCUtilsGlobal> entryPoints_;
    HCSearchPaths searchPaths_;
    std::string startError_;
};
