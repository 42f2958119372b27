/*
 * Checks how FileUtils turns names into paths, using small text files whose content tells which
 * copy was found. The fixture builds two search folders with one rival file, and single tests add
 * mirror trees, module names or a data folder on top. Lookup order is the main subject: search
 * paths first, then mirrors in the order they were added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("hc_files_" + std::to_string(::getpid()));
        // Clears what an earlier run that died under the same process id may have left, as stray
        // files would upset the lookups.
        fs::remove_all(root_);
        write("a/shared.txt", "from a");
        write("b/shared.txt", "from b");
        write("b/only_b.txt", "bee");
        write("a/Games/DZ/Source/Effect/x.json", "{\"fx\":1}");
        // The order matters: a comes before b, so shared.txt is read from a.
        files_.setSearchPaths({(root_ / "a").string(), (root_ / "b").string()});
        files_.setModulePrefixes({"Games"});
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) {
        // Parent folders are made first because an ofstream does not create them and would fail
        // without a word.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }

    fs::path root_;
    // An own object rather than the shared instance, so changed paths and mirrors end with the
    // test.
    engine::FileUtils files_;
};

TEST_F(FilesTest, FirstSearchPathHoldingTheFileWins) {
    EXPECT_EQ(files_.getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(files_.getStringFromFile("only_b.txt"), "bee");
    // The flag puts the path in front of the others, although b is already in the list further
    // back.
    files_.addSearchPath((root_ / "b").string(), true);
    EXPECT_EQ(files_.getStringFromFile("shared.txt"), "from b");
}

TEST_F(FilesTest, AMirrorTreeFillsInWhatTheSearchPathsLackAndNeverWins) {
    // The search paths lie in root_; the mirror has the same shape elsewhere, with one more file and a
    // rival of one that the search paths hold.
    write("mirror/a/drawn.png", "drawn");
    write("mirror/b/shared.txt", "mirrored");
    write("mirror/b/deep/only_mirror.txt", "deep");
    // A search path is carried over by its place under the root: root_/a maps to mirror/a, so
    // drawn.png is found as mirror/a/drawn.png.
    files_.setMirror(root_.string(), (root_ / "mirror").string());
    EXPECT_EQ(files_.getStringFromFile("drawn.png"), "drawn");
    EXPECT_EQ(files_.getStringFromFile("deep/only_mirror.txt"), "deep");
    EXPECT_EQ(files_.getStringFromFile("shared.txt"), "from a") << "a file of the search paths comes first";
    files_.addSearchPath("/nowhere/else");
    EXPECT_EQ(files_.fullPathForFilename("else-only.txt"), "") << "a search path outside the root is not mirrored";
    // A second tree (the build's sounds) fills in after the first and loses to it.
    write("sounds/a/Sound/gold.ogg", "ogg");
    write("sounds/a/drawn.png", "second");
    // Both mirrors now hold a/drawn.png, while gold.ogg is only in the second, so one lookup tests
    // the order and the other the filling in.
    files_.addMirror((root_ / "sounds").string());
    EXPECT_EQ(files_.getStringFromFile("Sound/gold.ogg"), "ogg");
    EXPECT_EQ(files_.getStringFromFile("drawn.png"), "drawn") << "the first mirror comes before the second";
    files_.setMirror(root_.string(), (root_ / "mirror").string());
    EXPECT_FALSE(files_.isFileExist("Sound/gold.ogg")) << "setting the mirror again forgets the others";
    files_.setMirror("", "");
    EXPECT_FALSE(files_.isFileExist("drawn.png"));
}

TEST_F(FilesTest, MissingFilesGiveEmptyResults) {
    EXPECT_FALSE(files_.isFileExist("nope.txt"));
    EXPECT_EQ(files_.fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(files_.getDataFromFile("nope.txt").empty());
    EXPECT_EQ(files_.fullPathForFilename((root_ / "a").string()), "") << "a folder is not a file";
}

TEST_F(FilesTest, AbsolutePathsResolveToThemselves) {
    const auto absolute = (root_ / "b/only_b.txt").string();
    EXPECT_EQ(files_.fullPathForFilename(absolute), absolute);
}

TEST_F(FilesTest, DottedSlashedAndPrefixedModuleNamesFindOneFile) {
    const auto expected = (root_ / "a/Games/DZ/Source/Effect/x.json").string();
    // The spellings differ in separators, in the leading Games and in the ending.
    // DZ.Source.Effect.x, for one, needs its dots read as slashes, Games put in front and .json
    // added. A .lua ending must lead to the .json file too.
    for (const char* name :
         {"Games.DZ.Source.Effect.x", "DZ/Source/Effect/x", "Games/DZ/Source/Effect/x.json",
          "DZ.Source.Effect.x", "DZ/Source/Effect/x.lua", "Games.DZ.Source.Effect.x.json"}) {
        EXPECT_EQ(files_.fullPathForModule(name), expected) << name;
    }
    EXPECT_EQ(files_.fullPathForModule("DZ.Source.Effect.y"), "");
}

TEST_F(FilesTest, DataFolderFollowsXdgAndCanBeOverridden) {
    const auto xdg = (root_ / "xdg").string();
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // Built after the variable is set, so it sees the test's folder whether it reads the
    // environment at once or on first use.
    engine::FileUtils fresh;
    fresh.setAppName("testapp");
    EXPECT_EQ(fresh.writablePath(), xdg + "/testapp/");
    // Asking for the path must also have created the folder.
    EXPECT_TRUE(fs::is_directory(xdg + "/testapp"));
    // Given without a closing slash, which the getter must add so that callers can append a file
    // name directly.
    fresh.setWritablePath((root_ / "mine").string());
    EXPECT_EQ(fresh.writablePath(), (root_ / "mine").string() + "/");
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
