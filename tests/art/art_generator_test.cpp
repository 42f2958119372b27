// hc-artgen run as the build runs it: the same tables give the same bytes, and a bad table stops it with
// a message naming the table and the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/files/FileUtils.h"
#include "support/CaseNames.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTables = fs::path(HC_SOURCE_DIR) / "tools" / "art" / "tables";
const fs::path kArt = fs::path(HC_BINARY_DIR) / "art";

struct ArtRun {
    int status = -1;
    std::string output;
};

ArtRun artgen(const fs::path& tables, const fs::path& out) {
    const std::string command = std::string("'") + HC_ARTGEN + "' --tables '" + tables.string() +
                                "' --out '" + out.string() + "' 2>&1";
    ArtRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

// Every file under a folder by its path inside it.
std::map<std::string, std::vector<std::uint8_t>> filesOf(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] =
                engine::FileUtils::readFileBytes(entry.path().string());
    }
    return files;
}

class ArtGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("hc-artgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtGenerator, TwoRunsGiveTheSameBytesAsTheBuild) {
    ASSERT_EQ(artgen(kTables, dir_ / "a").status, 0);
    ASSERT_EQ(artgen(kTables, dir_ / "b").status, 0);
    const auto a = filesOf(dir_ / "a"), b = filesOf(dir_ / "b"), build = filesOf(kArt);
    EXPECT_GT(a.size(), 50u);
    EXPECT_TRUE(a == b) << "two runs differ";
    EXPECT_TRUE(a == build) << "a run differs from what the build drew into " << kArt;
}

TEST_F(ArtGenerator, ARunLeavesNoPictureThatNoTableNames) {
    const fs::path out = dir_ / "out";
    fs::create_directories(out / "res" / "Modules" / "Gone");
    std::ofstream(out / "res" / "Modules" / "Gone" / "old.png") << "stale";
    ASSERT_EQ(artgen(kTables, out).status, 0);
    EXPECT_FALSE(fs::exists(out / "res" / "Modules" / "Gone" / "old.png"));
}

struct BadTable {
    const char* name;
    const char* table;
    const char* named;  // what the message must name
};

void PrintTo(const BadTable& c, std::ostream* os) {
    *os << c.name;
}

class ArtGeneratorBadTable : public ArtGenerator, public ::testing::WithParamInterface<BadTable> {};

TEST_P(ArtGeneratorBadTable, StopsNamingTheTableAndThePicture) {
    const fs::path tables = dir_ / "tables";
    fs::create_directories(tables);
    std::ofstream(tables / "a.json") << R"({"module": "A", "images": [
        {"name": "Modules/A/ok.png", "role": "icon", "size": [20, 20], "symbol": "coin"}]})";
    std::ofstream(tables / "b.json") << GetParam().table;
    const ArtRun run = artgen(tables, dir_ / "out");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().named), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ArtGeneratorBadTable,
    ::testing::Values(
        BadTable{"unknown role",
                 R"({"module": "B", "images": [{"name": "B/x.png", "role": "statue", "size": [9, 9]}]})",
                 "B/x.png"},
        BadTable{
            "unknown symbol",
            R"({"module": "B", "images": [{"name": "B/y.png", "role": "icon", "size": [9, 9], "symbol": "unicorn"}]})",
            "B/y.png"},
        BadTable{
            "bad colour",
            R"({"module": "B", "images": [{"name": "B/z.png", "role": "icon", "size": [9, 9], "colors": ["#12"]}]})",
            "B/z.png"},
        BadTable{"no size", R"({"module": "B", "images": [{"name": "B/w.png", "role": "icon"}]})", "B/w.png"},
        BadTable{
            "misspelt key",
            R"({"module": "B", "images": [{"name": "B/v.png", "role": "icon", "size": [9, 9], "colour": "#ffffff"}]})",
            "colour"},
        BadTable{
            "two tables, one picture",
            R"({"module": "B", "images": [{"name": "Modules/A/ok.png", "role": "icon", "size": [20, 20], "symbol": "coin"}]})",
            "Modules/A/ok.png"}),
    casenames::ByName());

}  // namespace
