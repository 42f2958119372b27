// What the servers leave on disk: the accounts database and the log, and who may read them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <string>

#include "ServerFixture.h"
#include "servers/LogFile.h"

namespace servers::test {
namespace {

// Checks the permission bits and the rotation of what the servers write to disk. The database
// tests look at the fixture's data folder, once after a login has written to it and once after a
// restart over loosened modes. The log test needs no servers and works in a temporary folder of
// its own. They share modeOf, which masks off the file type and keeps the permission bits, so the
// result compares directly with 0600 or 0700.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class FilesTest : public ServerFixture {};

TEST_F(FilesTest, TheAccountsDatabaseAndItsFolderAreTheOwnersAlone) {
    auto client = connectLogon();
    guestLogin(*client, "device-A");  // something written
    EXPECT_EQ(modeOf(dataDir_), 0700u);
    for (const char* name : {"accounts.sqlite", "accounts.sqlite-wal", "accounts.sqlite-shm"}) {
        // SQLite keeps the -wal and -shm files only while it needs them, so a missing one is no
        // failure.
        if (std::filesystem::exists(dataDir_ / name)) {
            EXPECT_EQ(modeOf(dataDir_ / name), 0600u) << name;
        }
    }
}

TEST_F(FilesTest, AnOlderDatabaseOpenToOthersIsClosedToThemAtStart) {
    // The modes are loosened while the servers are down, so the start that follows has to tighten
    // them.
    stopServers();
    std::filesystem::permissions(dataDir_ / "accounts.sqlite", std::filesystem::perms(0644));
    std::filesystem::permissions(dataDir_, std::filesystem::perms(0755));
    startServers();
    EXPECT_EQ(modeOf(dataDir_ / "accounts.sqlite"), 0600u);
    EXPECT_EQ(modeOf(dataDir_), 0700u);
}

TEST(LogFileTest, RotatesBySizeAndKeepsSoManyOlderFiles) {
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("hc-log-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "server.log";
    {
        // Forty lines come to 10 x 18 + 30 x 19 = 750 bytes, more than three files of 100 can
        // hold, so the oldest have to go. The block closes the log before its files are read.
        LogFile log(path, 100, 2);
        for (int i = 0; i < 40; ++i)
            log.write("line " + std::to_string(i) + " " + std::string(10, 'x'));  // 18 or 19 bytes a line
    }
    std::vector<std::filesystem::path> kept{path, folder / "server.log.1", folder / "server.log.2"};
    for (const auto& file : kept) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_LE(std::filesystem::file_size(file), 100u) << file;
        EXPECT_EQ(modeOf(file), 0600u) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "server.log.3"));
    std::ifstream newest(path);
    std::string last, line;
    while (std::getline(newest, line))
        last = line;
    EXPECT_EQ(last, "line 39 " + std::string(10, 'x'));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace servers::test
