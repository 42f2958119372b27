// Every layout under res/ loads, and every module, custom widget and sprite sheet it names exists.
// Pictures that are missing are listed, not failed: the placeholder generator stands in for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "layout/Loader.h"
#include "layout/WidgetRegistry.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRes = fs::path(HC_SOURCE_DIR) / "res";

// Layout files say so at their top; data tables, sheets and particle files do not.
bool isLayoutFile(const fs::path& file) {
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.value("type", std::string()) == "layout";
}

std::vector<std::string> layoutModules() {
    std::vector<std::string> modules;
    if (!fs::exists(kRes)) return modules;
    for (const auto& entry : fs::recursive_directory_iterator(kRes)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || !isLayoutFile(entry.path()))
            continue;
        modules.push_back(fs::relative(entry.path(), kRes).replace_extension().generic_string());
    }
    std::sort(modules.begin(), modules.end());
    return modules;
}

class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        engine::FileUtils::instance().setSearchPaths({kRes.string(), (kRes / "Widgets").string()});
        layout::Loader::instance().clearCache();
    }
    void TearDown() override { engine::Director::resetForTests(); }
};

TEST_F(LayoutCheck, EveryLayoutLoadsAndWhatItNamesExists) {
    std::vector<std::string> missingPictures;
    for (const std::string& module : layoutModules()) {
        SCOPED_TRACE(module);
        try {
            const layout::References& refs = layout::Loader::instance().references(module);
            for (const std::string& sheet : refs.spriteSheets) {
                EXPECT_TRUE(engine::FileUtils::instance().isFileExist(sheet))
                    << module << " names the missing sheet " << sheet;
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
            }
            for (const std::string& widget : refs.widgets)
                EXPECT_TRUE(layout::WidgetRegistry::contains(widget)) << widget;
            layout::Created made = layout::create(module);
            EXPECT_TRUE(made.root);
            EXPECT_TRUE(made.animation);
            for (const std::string& file : refs.particles) {
                if (!engine::FileUtils::instance().isFileExist(file))
                    missingPictures.push_back(module + ": particles " + file);
            }
            for (const std::string& picture : refs.textures) {
                if (!engine::SpriteFrameCache::instance().findSpriteFrame(picture) &&
                    !engine::FileUtils::instance().isFileExist(picture))
                    missingPictures.push_back(module + ": " + picture);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    for (const std::string& line : missingPictures)
        std::printf("missing picture (placeholder shown) %s\n", line.c_str());
}

}  // namespace
