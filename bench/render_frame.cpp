// One headless frame through the software renderer: 2 000 sprites and 200 labels whose text changes every
// frame (so each is rasterised again), as a busy table scene would be at worst. The argument is how many
// sprites in a hundred are turned: turned ones leave SDL's fast blit path for its triangle rasteriser.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/Label.h"

namespace {

void RenderFrame(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createHeadless();
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 1136), y(0, 640), turn(0, 360);
    std::vector<engine::TexturePtr> textures;
    for (int i = 0; i < 8; ++i) {
        const auto shade = static_cast<std::uint8_t>(60 + i * 24);
        textures.push_back(std::make_shared<engine::Texture>("bench:" + std::to_string(i),
                                                             engine::Image(48, 48, {shade, 120, 200, 200})));
    }
    auto root = engine::Node::create();
    for (int i = 0; i < 2000; ++i) {
        auto sprite =
            engine::Sprite::createWithTexture(textures[static_cast<std::size_t>(i) % textures.size()]);
        sprite->setPosition(x(random), y(random));
        if (i % 100 < state.range(0)) sprite->setRotation(turn(random));
        root->addChild(sprite);
    }
    std::vector<engine::LabelPtr> labels;
    for (int i = 0; i < 200; ++i) {
        auto label = engine::Label::create("金币 0", "font.ttf", 20);
        label->setPosition(x(random), y(random));
        root->addChild(label);
        labels.push_back(label);
    }
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setString("金币 " + std::to_string(frame * 7 + static_cast<long>(i)));
        renderer->beginFrame({0, 0, 0, 255});
        root->visit(*renderer, engine::AffineTransform::identity(), engine::DrawContext{});
        renderer->endFrame();
    }
    state.SetLabel("ms per frame");
}

BENCHMARK(RenderFrame)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
