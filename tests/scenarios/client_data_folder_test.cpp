// The client's data folder: what it keeps is readable by its owner alone, and the guest's stored device id
// can be read back for the host.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ClientSession.h"

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class ClientDataFolder : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(base_); }
    fs::path base_ = fs::temp_directory_path() / ("hc-data-folder-" + std::to_string(::getpid()));
};

TEST_F(ClientDataFolder, AFreshFolderAndTheClientsOwnFoldersAreOwnerOnly) {
    const fs::path data = base_ / "fresh";
    ClientSession::prepareDataFolder(data);
    EXPECT_EQ(modeOf(data), 0700u);
    for (const char* part : {"client", "host", "servers"})
        EXPECT_EQ(modeOf(data / part), 0700u) << part;

    // A folder the player named that was there already may be shared: it is left as it is.
    const fs::path shared = base_ / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    ClientSession::prepareDataFolder(shared);
    EXPECT_EQ(modeOf(shared), 0755u);
    EXPECT_EQ(modeOf(shared / "client"), 0700u);
}

TEST_F(ClientDataFolder, TheStoredGuestIsTheDeviceIdOfTheLastGuestLogin) {
    const fs::path data = base_ / "guest";
    EXPECT_FALSE(ClientSession::storedGuestIdentity(data)) << "nothing stored";
    fs::create_directories(data / "client");
    std::ofstream(data / "client" / "settings.json") << R"({"YouKeLogin": ""})";
    EXPECT_FALSE(ClientSession::storedGuestIdentity(data)) << "a guest login that stored no id";
    std::ofstream(data / "client" / "settings.json") << R"({"YouKeLogin": "0123abcd", "ip": ""})";
    EXPECT_EQ(ClientSession::storedGuestIdentity(data), "0123abcd");
}

}  // namespace
