/*
 * Exercises the engine's key-value settings stores: how values convert between types, and what the
 * file-backed store leaves on disk after normal, damaged and failed writes. The file tests share a
 * fixture that gives them an empty temporary folder and a settings path inside it. A restart is
 * played by opening another FileStore on the same path, which sees just what reached the disk. The
 * failure tests save a good file first, keep its bytes, provoke the fault and compare, while a
 * LogCapture records what was logged.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/store/FileStore.h"
#include "support/CaseNames.h"

namespace fs = std::filesystem;
using engine::FileStore;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("hc_store_" + std::to_string(::getpid()));
        // A run that died before TearDown may have left a folder under the same process id, so it
        // is emptied first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Gives the whole file as bytes. A file that cannot be opened gives an empty string, the same
    // as an empty file.
    std::string read(const std::string& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    std::string path_;
};

TEST(KeyValueStore, UnsetKeysReadAsDefaultsAndValuesConvertLeniently) {
    engine::MemoryStore store;
    EXPECT_FALSE(store.getBool("none"));
    EXPECT_EQ(store.getInt("none"), 0);
    EXPECT_EQ(store.getString("none"), "");
    store.setString("playTimes", "42");
    // This is 2^53 + 1, which a double cannot hold: a store that passed integers through a double
    // would return 9007199254740992.
    store.setInt("big", 9007199254740993LL);
    store.setBool("music", true);
    EXPECT_EQ(store.getInt("playTimes"), 42);
    EXPECT_EQ(store.getInt("big"), 9007199254740993LL);
    EXPECT_EQ(store.getString("big"), "9007199254740993");
    EXPECT_EQ(store.getInt("music"), 1);
    EXPECT_EQ(store.getString("music"), "true");
    // The key changes type here, from a bool to the text "true", and must still read as true.
    store.setString("music", "true");
    EXPECT_TRUE(store.getBool("music"));
    store.remove("music");
    EXPECT_FALSE(store.has("music"));
}

TEST_F(StoreTest, ValuesSurviveARestart) {
    {
        // The inner scope destroys the first store before the second opens, so the values below
        // come from the file and not from memory.
        FileStore store(path_);
        store.setInt("coins", 1234);
        store.setString("name", "玩家");
        store.setBool("sound", false);
    }
    FileStore again(path_);
    EXPECT_EQ(again.getInt("coins"), 1234);
    EXPECT_EQ(again.getString("name"), "玩家");
    EXPECT_TRUE(again.has("sound"));
    // The default is the opposite of the stored value, so a lost key would read as true and fail.
    EXPECT_FALSE(again.getBool("sound", true));
}

TEST_F(StoreTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    {
        FileStore store(path_);
        store.setInt("coins", 1);
        store.setString("name", "old");
    }
    const std::string before = read(path_);
    {
        engine::LogCapture log;
        FileStore store(path_);
        // The hook runs when the new content is written but not yet renamed over the settings
        // file. Its exception must stay inside the store: setInt returns normally and the failure
        // shows in lastWriteSucceeded and in the log.
        store.setBeforeRenameHook([] { throw std::runtime_error("power cut"); });
        store.setInt("coins", 2);
        EXPECT_FALSE(store.lastWriteSucceeded());
        EXPECT_TRUE(log.contains("cannot save settings"));
    }
    EXPECT_EQ(read(path_), before) << "the settings file was touched";
    FileStore restarted(path_);
    EXPECT_EQ(restarted.getInt("coins"), 1);
    EXPECT_EQ(restarted.getString("name"), "old");
}

struct DamagedCase {
    const char* name;
    const char* content;
    std::int64_t coins;  // what survives; 0 when nothing does
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSettings : public StoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, StartFromWhatCanBeReadAndKeepACopy) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the store opens the file.
    std::ofstream(path_) << GetParam().content;
    engine::LogCapture log;
    FileStore store(path_);
    EXPECT_EQ(store.getInt("coins"), GetParam().coins);
    EXPECT_FALSE(store.has("")) << "values of a file that is not an object are not keys";
    EXPECT_EQ(read(path_ + ".bad"), GetParam().content);
    EXPECT_TRUE(log.contains(path_)) << log.text();
    // The store must stay usable after a damaged start: this save replaces the damaged file, and a
    // reopened store finds both the rescued value and the new one.
    store.setInt("after", 1);
    FileStore reopened(path_);
    EXPECT_EQ(reopened.getInt("coins"), GetParam().coins);
    EXPECT_EQ(reopened.getInt("after"), 1);
}

// CutShort breaks off inside the value of "name", after "coins" was complete, so 77 is kept.
// NotAnObject is valid JSON but has no keys, so nothing is taken from it. The names become test
// name suffixes, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings,
                         ::testing::Values(DamagedCase{"CutShort", "{\"coins\": 77, \"name\": \"ab", 77},
                                           DamagedCase{"Garbage", "\x01\x02not json", 0},
                                           DamagedCase{"Empty", "", 0},
                                           DamagedCase{"NotAnObject", "[1,2,3]", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// A settings file edited by hand or written by another build may hold numbers no integer setting can take.
TEST_F(StoreTest, IntegerSettingsClampHugeNumbersAndTruncateFractions) {
    std::ofstream(path_) << R"({"huge": 1e300, "tiny": -1e300, "unsigned": 18446744073709551615,
        "fraction": 12.75, "negativeFraction": -7.9, "hugeText": "99999999999999999999",
        "hugeExponentText": "1e400", "fractionText": "12.5", "notANumber": "nan", "word": "12abc",
        "empty": "", "sign": "+"})";
    FileStore store(path_);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* key;
        std::int64_t expected;
    };
    // Numbers past either end of the 64-bit range stop at that end: "unsigned" is 2^64 - 1 and
    // becomes kMax. Fractions are cut towards zero, so -7.9 gives -7 and not -8. Text converts
    // when the whole of it is a number: "12.5" gives 12, but "12abc" gives the default.
    for (const Case& c : {Case{"huge", kMax}, Case{"tiny", kMin}, Case{"unsigned", kMax},
                          Case{"fraction", 12}, Case{"negativeFraction", -7}, Case{"hugeText", kMax},
                          Case{"hugeExponentText", kMax}, Case{"fractionText", 12}, Case{"notANumber", -5},
                          Case{"word", -5}, Case{"empty", -5}, Case{"sign", -5}}) {
        // The default -5 differs from the expected conversions, so a value that was refused cannot
        // be mistaken for one that was read.
        EXPECT_EQ(store.getInt(c.key, -5), c.expected) << c.key;
    }
}

TEST_F(StoreTest, SecretsLiveInTheirOwnOwnerOnlyFileAndStayOutOfTheLog) {
    const auto secretPath = (dir_ / "secrets.json").string();
    ::umask(0);
    // With the umask at 0 nothing is masked from the mode of a new file, so the 0600 checked below
    // has to come from the store itself.
    engine::LogCapture log;
    {
        FileStore secrets(secretPath, FileStore::Kind::Secret);
        secrets.setString("AccountPwd", "hunter2-secret");
        FileStore plain(path_);
        plain.setString("account", "bob");
    }
    ::umask(022);
    struct stat st {};
    ASSERT_EQ(::stat(secretPath.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "plain settings hold device ids: owner-only as well";
    EXPECT_EQ(read(path_).find("hunter2-secret"), std::string::npos);
    // Writing over an existing file keeps its mode, so this damages the content and leaves the
    // file at 0600.
    std::ofstream(secretPath) << "{\"AccountPwd\": \"hunter2-secr";
    FileStore damaged(secretPath, FileStore::Kind::Secret);
    ASSERT_EQ(::stat((secretPath + ".bad").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy of a damaged secrets file is as private as the file";
    // The search is for the start of the password, because the damaged file holds just
    // "hunter2-secr" and a leak of that piece has to be found too.
    EXPECT_EQ(log.text().find("hunter2"), std::string::npos) << log.text();
}

TEST_F(StoreTest, ASecretSavedOverALeftoverWorldReadableTemporaryFileEndsOwnerOnly) {
    const auto secretPath = (dir_ / "secrets.json").string();
    // A crash between writing and renaming left the temporary file, and someone made it readable to all.
    std::ofstream(secretPath + ".tmp") << "{\"AccountPwd\": \"old-secret\"}";
    // The mode given to open() counts only when it creates the file. A leftover file would keep
    // 0666, and the rename would carry that over to the secrets file.
    fs::permissions(secretPath + ".tmp", fs::perms(0666));
    {
        FileStore secrets(secretPath, FileStore::Kind::Secret);
        secrets.setString("AccountPwd", "hunter2-secret");
        EXPECT_TRUE(secrets.lastWriteSucceeded());
    }
    struct stat st {};
    ASSERT_EQ(::stat(secretPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(secretPath + ".tmp"));
    EXPECT_EQ(FileStore(secretPath, FileStore::Kind::Secret).getString("AccountPwd"), "hunter2-secret");
}

// Faults that stop a write even for root, so the test holds whoever runs it.
struct WriteFault {
    const char* name;
    std::function<void(const std::string& path)> arrange;
    std::function<void()> undo;
};

void PrintTo(const WriteFault& c, std::ostream* os) {
    *os << c.name;
}

// Shared by the arrange and undo functions of FileSizeLimit, which capture nothing: the first
// stores the old limit here and the second puts it back.
rlimit savedFileSize{};

class WriteFailures : public StoreTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFailures, ReportFailureAndLeaveTheOldFileWhole) {
    {
        FileStore store(path_);
        store.setInt("coins", 1);
        store.setString("name", "old");
    }
    const std::string before = read(path_);
    GetParam().arrange(path_);
    {
        engine::LogCapture log;
        FileStore store(path_);
        // 200 characters cannot fit under the 64-byte limit of FileSizeLimit, so this save is sure
        // to meet it.
        store.setString("name", std::string(200, 'n'));
        // The result is kept and the fault undone before any check runs, since a file size limit
        // holds for the whole process and would also hit test output that goes to a file.
        const bool saved = store.lastWriteSucceeded();
        GetParam().undo();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(log.contains("cannot save settings")) << log.text();
    }
    EXPECT_EQ(read(path_), before) << "the settings file was touched";
    FileStore restarted(path_);
    EXPECT_EQ(restarted.getString("name"), "old");
}

// The folder case needs no undo: a folder cannot be opened for writing as a file, and TearDown
// removes it with the rest.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFailures,
    ::testing::Values(
        WriteFault{"TemporaryNameIsAFolder",
                   [](const std::string& path) { fs::create_directory(path + ".tmp"); }, [] {}},
        // Past the file size limit write() fails with EFBIG (once SIGXFSZ is ignored), root or not.
        WriteFault{"FileSizeLimit",
                   [](const std::string&) {
                       ::getrlimit(RLIMIT_FSIZE, &savedFileSize);
                       // The default action of SIGXFSZ ends the process, which would stop the test
                       // run instead of failing the write.
                       std::signal(SIGXFSZ, SIG_IGN);
                       rlimit small = savedFileSize;
                       // Lowering just the soft limit lets undo raise it again without privileges;
                       // a lowered hard limit could not be raised by an ordinary user.
                       small.rlim_cur = 64;
                       ::setrlimit(RLIMIT_FSIZE, &small);
                   },
                   [] { ::setrlimit(RLIMIT_FSIZE, &savedFileSize); }}),
    casenames::ByName());

}  // namespace
