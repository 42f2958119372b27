// The layers' include rules: the engine, layout runtime and host know nothing of the client; the view
// framework and the core it stands on know nothing of the rest of the application.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    const char* folder;                  // under the source root
    std::vector<std::string> forbidden;  // include prefixes its files may not use
    std::vector<std::string> allowed;    // exceptions to them
};

// Every `#include "..."` of the folder's sources that breaks the rule, as "file: include".
std::vector<std::string> breaches(const Rule& rule) {
    std::vector<std::string> found;
    const fs::path root = fs::path(HC_SOURCE_DIR) / rule.folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::string marker = "#include \"";
            if (!line.starts_with(marker)) continue;
            const std::string included =
                line.substr(marker.size(), line.find('"', marker.size()) - marker.size());
            bool bad = false;
            for (const std::string& prefix : rule.forbidden)
                bad = bad || included.starts_with(prefix);
            for (const std::string& prefix : rule.allowed)
                bad = bad && !included.starts_with(prefix);
            if (bad) found.push_back(fs::relative(entry.path(), HC_SOURCE_DIR).string() + ": " + included);
        }
    }
    return found;
}

}  // namespace

TEST(Layering, EachLayerIncludesOnlyWhatLiesBelowIt) {
    const Rule rules[] = {
        {"platform", {"app/", "packages/", "main/", "servers/"}, {}},
        {"src/packages", {"app/", "main/"}, {"app/core/"}},
        {"src/app/core", {"app/", "packages/", "main/"}, {"app/core/"}},
    };
    for (const Rule& rule : rules) {
        EXPECT_EQ(breaches(rule), std::vector<std::string>{}) << rule.folder;
    }
}
