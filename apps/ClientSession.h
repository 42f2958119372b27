#pragma once
// The client inside the executable: its entry run against a host, with its settings in the data folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/Codec.h"
#include "host/HostServices.h"

class HCClientEntry;

class ClientSession {
public:
    // `root` holds res/ and src/; `dataDir` keeps the client's plain and protected settings.
    ClientSession(host::HostServices& host, host::Codec& codec, const std::filesystem::path& root,
                  const std::filesystem::path& dataDir);
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Makes the data folder and its host, client and server folders, readable by the owner only: the
    // guest's device id together with the public default password is enough to sign in as that guest.
    static void prepareDataFolder(const std::filesystem::path& dataDir);
    // The device id under which the client last signed its guest in, from its own settings; nothing when
    // no guest is stored.
    static std::optional<std::string> storedGuestIdentity(const std::filesystem::path& dataDir);

    host::ClientEntryPoints& entryPoints();
    // False when start-up failed; the error is in the log.
    bool start();
    // The name of the running scene: the view name of the current scene view.
    std::string sceneName() const;
    // Opens a view by its name as the new scene; false (and a log line) when it cannot be made.
    bool openView(const std::string& viewName);

private:
    std::unique_ptr<HCClientEntry> entry_;
};
