// The layers' include rules: the engine, layout runtime and host know nothing of the client, and every
// folder of the client includes only the folders below it. From the floor up: core; the view framework
// (packages) and the generated message tables (messages) on it; conf; utils; manager; widgets; the
// modules; the games; and at the top the host adapter (host) and the application's own files (the
// services, the session and the composition root that builds them).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/CaseNames.h"

namespace fs = std::filesystem;

namespace {

// What the client's folders may include: everything of the engine, layout runtime and host, and of the
// client what the rule allows.
const std::vector<std::string> kClientRoots{"app/", "packages/", "main/", "servers/"};

struct Rule {
    const char* name;
    fs::path folder;
    std::vector<std::string> forbidden;  // include prefixes its files may not use
    std::vector<std::string> allowed;    // exceptions to them
    bool recursive = true;
    // Under app/games/, a game includes no other game's folder.
    bool ownGameOnly = false;
};
void PrintTo(const Rule& rule, std::ostream* os) {
    *os << rule.name;
}

std::string gameOf(const fs::path& relative) {
    // app/games/<game>/...
    auto part = relative.begin();
    for (int i = 0; i < 2 && part != relative.end(); ++i)
        ++part;
    return part == relative.end() ? "" : part->string();
}

// The `#include "..."` lines of a source, as written.
std::vector<std::string> includesOf(const fs::path& file) {
    std::vector<std::string> found;
    std::ifstream in(file);
    const std::string marker = "#include \"";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(marker))
            found.push_back(line.substr(marker.size(), line.find('"', marker.size()) - marker.size()));
    }
    return found;
}

// Every `#include "..."` of the folder's sources that breaks the rule, as "file: include".
std::vector<std::string> breaches(const Rule& rule) {
    std::vector<std::string> found;
    if (!fs::exists(rule.folder)) return {rule.folder.string() + ": no such folder"};
    std::vector<fs::path> files;
    auto consider = [&](const fs::directory_entry& entry) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    };
    if (rule.recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(rule.folder))
            consider(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(rule.folder))
            consider(entry);
    }
    for (const fs::path& file : files) {
        for (const std::string& included : includesOf(file)) {
            bool bad = false;
            for (const std::string& prefix : rule.forbidden)
                bad = bad || included.starts_with(prefix);
            for (const std::string& prefix : rule.allowed)
                bad = bad && !included.starts_with(prefix);
            if (rule.ownGameOnly && included.starts_with("app/games/")) {
                const std::string own =
                    "app/games/" + gameOf(fs::relative(file, fs::path(HC_SOURCE_DIR) / "src"));
                bad = !included.starts_with(own + "/");
            }
            if (bad) found.push_back(fs::relative(file, HC_SOURCE_DIR).string() + ": " + included);
        }
    }
    return found;
}

fs::path source(const char* folder) {
    return fs::path(HC_SOURCE_DIR) / folder;
}

// The client's own files every folder above core may use: the constants, the services and the session.
const std::vector<std::string> kAppFiles{"app/HCGlobals.h", "app/HCServices.h", "app/HCSession.h"};

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const std::vector<std::string> kCore{"app/core/"};
const std::vector<std::string> kConf = with(with(kCore, kAppFiles), {"app/conf/", "app/messages/"});
const std::vector<std::string> kUtils = with(kConf, {"app/utils/", "packages/"});
const std::vector<std::string> kManager = with(kUtils, {"app/manager/", "app/HCApp.h"});
const std::vector<std::string> kWidgets = with(kUtils, {"app/widgets/"});
const std::vector<std::string> kModules = with(with(kManager, kWidgets), {"app/modules/"});

class Layering : public ::testing::TestWithParam<Rule> {};

TEST_P(Layering, EachFolderIncludesOnlyWhatLiesBelowIt) {
    EXPECT_EQ(breaches(GetParam()), std::vector<std::string>{}) << GetParam().folder;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, Layering,
    ::testing::Values(
        Rule{"platform", source("platform"), kClientRoots, {}},
        Rule{"packages", source("src/packages"), kClientRoots, with(kCore, {"packages/"})},
        Rule{"core", source("src/app/core"), kClientRoots, kCore},
        // The generated tables, in the build folder.
        Rule{"messages", fs::path(HC_BINARY_DIR) / "message_tables/app/messages", kClientRoots,
             with(kCore, {"app/messages/"})},
        Rule{"conf", source("src/app/conf"), kClientRoots, kConf},
        Rule{"utils", source("src/app/utils"), kClientRoots, kUtils},
        Rule{"manager", source("src/app/manager"), kClientRoots, kManager},
        Rule{"widgets", source("src/app/widgets"), kClientRoots, kWidgets},
        Rule{"modules", source("src/app/modules"), kClientRoots, kModules},
        Rule{"games", source("src/app/games"), kClientRoots, with(kModules, {"app/games/"}), true, true},
        Rule{"host", source("src/app/host"), kClientRoots, with(kManager, {"app/host/"})},
        // The application's own files and its composition root: anything of the client but a game.
        Rule{"app", source("src/app"), {"app/games/", "main/", "servers/"}, {}, false},
        Rule{"main", source("src/main"), {"app/games/", "servers/"}, {}}),
    casenames::ByName{});

// A table screen's page and its screen adapter know neither the model that tells them nor the view that
// owns them, not even through another header: the model calls the adapter through the page, the view
// calls both, and nothing calls back.
struct Screen {
    const char* name;
    std::vector<std::string> files;      // under src/
    std::vector<std::string> forbidden;  // headers none of them may reach
};
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

// The client's headers a source reaches through its includes, itself left out.
std::vector<std::string> reachedFrom(const std::string& start) {
    std::vector<std::string> reached;
    std::vector<std::string> open{start};
    while (!open.empty()) {
        const std::string file = open.back();
        open.pop_back();
        const fs::path path = source("src") / file;
        if (!fs::exists(path)) continue;  // a generated or outside header
        for (const std::string& included : includesOf(path)) {
            if (!included.starts_with("app/")) continue;
            if (std::find(reached.begin(), reached.end(), included) != reached.end()) continue;
            reached.push_back(included);
            open.push_back(included);
        }
    }
    return reached;
}

class ScreenAdapters : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenAdapters, ReachNeitherTheModelNorTheView) {
    std::vector<std::string> found;
    for (const std::string& file : GetParam().files) {
        if (!fs::exists(source("src") / file)) {
            found.push_back(file + ": no such file");
            continue;
        }
        for (const std::string& header : reachedFrom(file)) {
            for (const std::string& forbidden : GetParam().forbidden) {
                if (header == forbidden) found.push_back(file + ": " + header);
            }
        }
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Games, ScreenAdapters,
    ::testing::Values(Screen{"bull",
                             {"app/games/brnn/BRNNTablePage.h", "app/games/brnn/BRNNTableScreen.h",
                              "app/games/brnn/BRNNTableScreen.cpp"},
                             {"app/games/brnn/BRNNModel.h", "app/games/brnn/BRNNView.h"}},
                      // The buttons too: the model shows and hides their groups.
                      Screen{"landlord",
                             {"app/games/ddz/DDZTablePage.h", "app/games/ddz/DDZTableScreen.h",
                              "app/games/ddz/DDZTableScreen.cpp", "app/games/ddz/types/DDZOfflineScreen.cpp",
                              "app/games/ddz/modules/buttons/DDZButtons.cpp"},
                             {"app/games/ddz/DDZModel.h", "app/games/ddz/DDZView.h",
                              "app/games/ddz/types/DDZOfflineModel.h", "app/games/ddz/types/DDZOfflineView.h"}},
                      // The controls too: the screen tells them and they act for the user.
                      Screen{"holdem",
                             {"app/games/dz/DZTablePage.h", "app/games/dz/DZTableScreen.h",
                              "app/games/dz/DZTableScreen.cpp", "app/games/dz/DZGameControls.cpp",
                              "app/games/dz/DZActionControls.cpp", "app/games/dz/dzutils/DZAddScore.cpp"},
                             {"app/games/dz/DZGameModel.h", "app/games/dz/DZGameView.h"}},
                      Screen{"slot main screen",
                             {"app/games/shz/mainGame/SHZMainGameLayerPage.h",
                              "app/games/shz/mainGame/SHZMainGameLayerScreen.h",
                              "app/games/shz/mainGame/SHZMainGameLayerScreen.cpp"},
                             {"app/games/shz/mainGame/SHZMainGameLayerModel.h",
                              "app/games/shz/mainGame/SHZMainGameLayerView.h"}},
                      Screen{"double up",
                             {"app/games/shz/thanGame/SHZThanGamePage.h", "app/games/shz/thanGame/SHZThanGameScreen.h",
                              "app/games/shz/thanGame/SHZThanGameScreen.cpp"},
                             {"app/games/shz/thanGame/SHZThanGameLayerModel.h",
                              "app/games/shz/thanGame/SHZThanGameLayerView.h"}},
                      Screen{"mary",
                             {"app/games/shz/maryGame/SHZMaryGamePage.h", "app/games/shz/maryGame/SHZMaryGameScreen.h",
                              "app/games/shz/maryGame/SHZMaryGameScreen.cpp"},
                             {"app/games/shz/maryGame/SHZMaryGameLayerModel.h",
                              "app/games/shz/maryGame/SHZMaryGameLayerView.h"}},
                      // The seats, controls and relief module too: the screen builds and tells them.
                      Screen{"fishing",
                             {"app/games/vuda/VUDATablePage.h", "app/games/vuda/VUDATableScreen.h",
                              "app/games/vuda/VUDATableScreen.cpp", "app/games/vuda/modules/VUDAPlayer.cpp",
                              "app/games/vuda/modules/VUDAAction.cpp", "app/games/vuda/modules/rely/VUDACharity.cpp"},
                             {"app/games/vuda/VUDAModel.h", "app/games/vuda/VUDAView.h",
                              "app/games/vuda/types/VUDAOfflineModel.h", "app/games/vuda/types/VUDAOfflineView.h",
                              "app/games/vuda/types/VUDAClassicView.h"}}),
    casenames::ByName{});

}  // namespace
