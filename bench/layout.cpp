// Layout building and timeline playing at the sizes a busy screen reaches: create() of a 300-node layout
// whose timeline has 100 tracks (the file parsed once, as in the game), and one frame of 50 such timelines
// playing. Times are in microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "layout/Loader.h"

namespace {

// 30 panels of 9 children (sprites, texts, buttons, images) under one root: 301 nodes; 100 tracks.
std::string busyLayout() {
    using nlohmann::json;
    // Built as a JSON tree in memory and returned as text; BenchFiles writes that text to disk, so
    // the loader meets it as it would any layout file.
    json children = json::array();
    const char* kinds[] = {"Sprite", "Text", "Button", "ImageView", "Node"};
    for (int p = 0; p < 30; ++p) {
        json panel = {{"kind", "Panel"},    {"name", "Panel_" + std::to_string(p)},
                      {"size", {100, 100}}, {"position", {p * 30, p * 15}},
                      {"anchor", {0, 0}},   {"children", json::array()}};
        // Nine children over five kinds: c = 0 and 5 are sprites, 1 and 6 texts, 2 and 7 buttons,
        // 3 and 8 image views, 4 a plain node. Names repeat from panel to panel, so a track must
        // give the panel as well.
        for (int c = 0; c < 9; ++c) {
            json node = {{"kind", kinds[c % 5]},
                         {"name", "N" + std::to_string(c)},
                         {"position", {c * 10, c * 5}},
                         {"anchor", {0.5, 0.5}},
                         {"opacity", 200}};
            if (c % 5 == 0) node["texture"] = "bench/sprite.png";
            if (c % 5 == 1) node["text"] = "金币 123";
            if (c % 5 == 2) node["normal"] = "bench/button.png";
            panel["children"].push_back(node);
        }
        children.push_back(panel);
    }
    json tracks = json::array();
    const char* properties[] = {"position", "scale", "alpha", "rotationSkew"};
    for (int t = 0; t < 100; ++t) {
        // t = 31 animates Panel_1/N4. The pair of remainders repeats after 90 tracks, so tracks 90
        // to 99 return to the nodes of tracks 0 to 9, but with another property: t = 0 moves
        // Panel_0/N0, t = 90 fades it.
        const std::string node = "Panel_" + std::to_string(t % 30) + "/N" + std::to_string(t % 9);
        const std::string property = properties[t % 4];
        // The shape of a value follows the property: alpha is one number (100, 150, 200 at the
        // three keys), the others are pairs ({0, 0}, {10, 5}, {20, 10}).
        auto value = [&](int step) -> json {
            if (property == "alpha") return 100 + step * 50;
            return json::array({step * 10, step * 5});
        };
        tracks.push_back({{"node", node},
                          {"property", property},
                          {"keys",
                           {{{"frame", 0}, {"value", value(0)}, {"ease", t % 7}},
                            {{"frame", 30}, {"value", value(1)}},
                            {{"frame", 60}, {"value", value(2)}}}}});
    }
    // This track names no node and comes on top of the hundred; its key gives the frame callback
    // something to report halfway through.
    tracks.push_back({{"property", "event"}, {"keys", {{{"frame", 30}, {"value", "half"}}}}});
    json doc = {{"type", "layout"},
                {"root", {{"kind", "Node"}, {"name", "Scene"}, {"children", children}}},
                {"timeline", {{"duration", 60}, {"speed", 1}, {"tracks", tracks}}}};
    return doc.dump();
}

struct BenchFiles {
    BenchFiles() {
        dir = std::filesystem::temp_directory_path() / "hc_bench_layout";
        std::filesystem::create_directories(dir / "Bench");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before create() below reads it.
        std::ofstream(dir / "Bench" / "Busy.json") << busyLayout();
        engine::FileUtils::instance().setSearchPaths({dir.string()});
        // Drops what an earlier benchmark in the same process parsed, so both start from the same
        // cache: empty, then filled by the create() below.
        layout::Loader::instance().clearCache();
        layout::create("Bench.Busy");  // parsed once here, as the first create in the game would
    }
    std::filesystem::path dir;
};

void CreateBusyLayout(benchmark::State& state) {
    engine::Director::resetForTests();
    BenchFiles files;
    for (auto _ : state) {
        // The layout is released at the end of each pass, so the time covers taking the tree down
        // as well as building it.
        layout::Created made = layout::create("Bench.Busy");
        benchmark::DoNotOptimize(made.root);
    }
}
BENCHMARK(CreateBusyLayout)->Unit(benchmark::kMicrosecond);

void FrameOfFiftyTimelines(benchmark::State& state) {
    engine::Director::resetForTests();
    BenchFiles files;
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    std::vector<layout::Created> playing;
    for (int i = 0; i < 50; ++i) {
        // Each pass makes a tree and a timeline of its own; with 50 of them a step advances 5000
        // node tracks.
        layout::Created made = layout::create("Bench.Busy");
        scene->addChild(made.root);
        made.root->runAction(made.animation);
        // Played as a loop over the whole 60 frames; a timeline that ended would leave later
        // iterations measuring a still scene.
        made.animation->gotoFrameAndPlay(0, 60, true);
        made.animation->setFrameEventCallback([](int, const std::string&) {});
        // Moved only after the last use of made, whose root and animation are needed above.
        playing.push_back(std::move(made));
    }
    for (auto _ : state)
        engine::Director::get().step(1.0 / 60);
    engine::Director::resetForTests();
}
BENCHMARK(FrameOfFiftyTimelines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
