// Whole frames of game-like scenes, drawn headless on the GPU path and on the software path, each beside
// its floor: a raw SDL loop drawing the same quads with the same SDL renderer, batched by hand, with every
// vertex worked out beforehand and stencils as plain rectangle clips. Each frame ends with a one-pixel read
// so that the GPU's queued work is inside the time. Milliseconds per frame, wall clock (Mesa's CPU
// rasteriser uses threads of its own).
//
//   fishing: 300 turned fish moving, 100 bullets, 50 number labels changing every frame, three additive
//            particle systems, one clipping node;
//   bull:    25 cards, 100 chips flying, 40 labels (10 changing);
//   slot:    five reels of symbols scrolling inside clipping nodes;
//   login, hall: the client's own scenes from res/, entered on a test host.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCUIManager.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Label.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "layout/Loader.h"
#include "packages/mvc/mvc.h"
#include "RawFloor.h"

namespace {

using namespace engine;
using benchfloor::Floor;
using benchfloor::Recorder;

// A fixed step: each iteration moves the scene by the same amount however long the drawing takes.
constexpr double kDt = 1.0 / 60;

// --- pictures

TexturePtr picture(const std::string& key, int w, int h, Rgba a, Rgba b, bool round = false) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel centres mapped to -0.5..0.5 across the picture, so a round one keeps the
            // pixels within half its size of the middle. In a 24 by 24 picture the corner pixel
            // has dx = dy = -0.479, a squared distance of 0.459, above 0.25, and is left unset.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
            if (round && dx * dx + dy * dy > 0.25f) continue;
            // Squares of 8 pixels in turn: (0, 0) gets b, (8, 0) gets a.
            image.set(x, y, (x / 8 + y / 8) % 2 ? a : b);
        }
    }
    // A new texture at each call, even for a key used before; sprites share one only when the
    // caller keeps the pointer and hands it to each of them.
    return std::make_shared<Texture>(key, std::move(image));
}

TexturePtr background() {
    return picture("bench:bg", 1136, 640, {20, 60, 110, 255}, {25, 70, 120, 255});
}

// --- scenes made of engine nodes, moved by a per-frame function

struct Built {
    ScenePtr scene;
    // Holds shared pointers to whatever it moves, so it can be copied out and go on working after
    // the builder has returned.
    std::function<void(double)> animate;
};

ParticleConfig sparks() {
    ParticleConfig c;
    c.maxParticles = 150;
    c.life = 0.9f, c.lifeVar = 0.3f;
    // A spread of 180 either side of 90 sends the sparks out in all directions.
    c.angle = 90, c.angleVar = 180;
    c.speed = 120, c.speedVar = 40;
    c.startColor = {1, 0.7f, 0.2f, 1}, c.endColor = {1, 0.2f, 0, 0};
    c.startSize = 28, c.endSize = 6;
    // This blend pair is what makes the systems additive.
    c.blendSrc = 770, c.blendDst = 1;
    return c;
}

Built fishing() {
    auto scene = Scene::create();
    scene->addChild(Sprite::createWithTexture(background()));
    scene->getChildByTag(-1);
    scene->children().back()->setPosition(568, 320);
    // A fixed seed, so Engine and RawFloor build the same scene and their times can be compared.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0, 1136), y(0, 640), turn(0, 360), speed(20, 90);
    std::vector<TexturePtr> kinds;
    for (int i = 0; i < 6; ++i) {
        const auto s = static_cast<std::uint8_t>(80 + i * 25);
        kinds.push_back(
            picture("bench:fish" + std::to_string(i), 96, 48, {s, 200, 90, 255}, {240, s, 60, 200}));
    }
    struct Mover {
        NodePtr node;
        float vx, vy, spin;
    };
    // Shared with the function returned below, which needs the list after this one has ended.
    auto movers = std::make_shared<std::vector<Mover>>();
    for (int i = 0; i < 300; ++i) {
        auto fish = Sprite::createWithTexture(kinds[static_cast<std::size_t>(i) % kinds.size()]);
        fish->setPosition(x(random), y(random));
        fish->setRotation(turn(random));
        const float a = fish->rotation() * 3.14159f / 180;
        movers->push_back({fish, std::cos(a) * speed(random), -std::sin(a) * speed(random), 10});
        scene->addChild(fish, 1);
    }
    auto bullet = picture("bench:bullet", 24, 24, {255, 240, 120, 255}, {255, 200, 60, 255}, true);
    for (int i = 0; i < 100; ++i) {
        auto b = Sprite::createWithTexture(bullet);
        b->setPosition(x(random), y(random));
        b->setRotation(turn(random));
        const float a = b->rotation() * 3.14159f / 180;
        // The rotation gives the heading, with y negated: turned by 0 a bullet flies at (400, 0),
        // turned by 90 at (0, -400). Its spin is 0, so it keeps that angle.
        movers->push_back({b, std::cos(a) * 400, -std::sin(a) * 400, 0});
        scene->addChild(b, 2);
    }
    for (int i = 0; i < 3; ++i) {
        // Seeds 5, 6 and 7: the systems differ from each other but repeat from run to run.
        auto p = ParticleSystem::createWithConfig(sparks(), 5 + static_cast<unsigned>(i));
        p->setPosition(250 + 300 * static_cast<float>(i), 200);
        scene->addChild(p, 3);
    }
    auto labels = std::make_shared<std::vector<LabelPtr>>();
    for (int i = 0; i < 50; ++i) {
        auto label = Label::create("0", "font.ttf", 20);
        // Ten to a row, by integer division: label 23 is in column 3 of row 2, at (390, 88).
        label->setPosition(60 + static_cast<float>(i % 10) * 110, 40 + static_cast<float>(i / 10) * 24);
        scene->addChild(label, 4);
        labels->push_back(label);
    }
    // The cannon's panel: a rectangle stencil, as the table's clipped bars are.
    auto panel = ClippingNode::create(LayerColor::create({255, 255, 255, 255}, 300, 60));
    panel->setPosition(418, 570);
    // The bar is 100 wider than the 300 of the stencil, and the function below moves it by at most
    // 40 either way. At rest it spans -50 to 350, at the ends -90 to 310 and -10 to 390, so the
    // window stays full while there is always something to clip.
    auto bar =
        Sprite::createWithTexture(picture("bench:bar", 400, 60, {200, 60, 60, 255}, {230, 90, 90, 255}));
    bar->setPosition(150, 30);
    panel->addChild(bar);
    scene->addChild(panel, 5);
    auto frame = std::make_shared<long>(0);
    return {scene, [movers, labels, frame, bar](double dt) {
                const auto t = static_cast<float>(dt);
                for (auto& m : *movers) {
                    Vec2 p = m.node->position() + Vec2{m.vx * t, m.vy * t};
                    p.x = std::fmod(p.x + 1236, 1236) - 50;
                    p.y = std::fmod(p.y + 740, 740) - 50;
                    m.node->setPosition(p);
                    m.node->setRotation(m.node->rotation() + m.spin * t);
                }
                ++*frame;
                // Each number grows by 13 a frame, so no label can keep its text: on frame 1 label
                // 2 shows 13 + 1954 = 1967, on frame 2 it shows 1980.
                for (std::size_t i = 0; i < labels->size(); ++i)
                    (*labels)[i]->setString(std::to_string(*frame * 13 + static_cast<long>(i) * 977));
                bar->setPositionX(150 + 40 * std::sin(static_cast<float>(*frame) * 0.05f));
            }};
}

Built bull() {
    auto scene = Scene::create();
    auto bg = Sprite::createWithTexture(background());
    bg->setPosition(568, 320);
    scene->addChild(bg);
    auto card = picture("bench:card", 70, 96, {250, 250, 250, 255}, {235, 235, 240, 255});
    for (int i = 0; i < 25; ++i) {
        auto c = Sprite::createWithTexture(card);
        // Five hands of five cards. Cards in a hand are 30 apart and 70 wide, so they overlap;
        // hands are 180 apart and alternate between y = 420 and 220. Card 12 is the third of the
        // third hand, at (620, 420).
        c->setPosition(200 + static_cast<float>(i % 5) * 30 + static_cast<float>(i / 5) * 180,
                       420 - static_cast<float>(i / 5 % 2) * 200);
        c->setFlippedX(i % 2 == 1);
        scene->addChild(c, 1);
    }
    auto chip = picture("bench:chip", 40, 40, {220, 40, 40, 255}, {250, 250, 250, 255}, true);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(100, 1036), y(100, 540), phase(0, 6.28f);
    struct Flight {
        NodePtr node;
        Vec2 from, to;
        float phase;
    };
    auto chips = std::make_shared<std::vector<Flight>>();
    for (int i = 0; i < 100; ++i) {
        auto c = Sprite::createWithTexture(chip);
        scene->addChild(c, 2);
        // Every chip starts from the same point and has its own target and phase, so they are
        // spread along their paths at any moment.
        chips->push_back({c, {568, 80}, {x(random), y(random)}, phase(random)});
    }
    auto labels = std::make_shared<std::vector<LabelPtr>>();
    for (int i = 0; i < 40; ++i) {
        auto label = Label::create("下注 " + std::to_string(i * 100), "font.ttf", 18);
        label->setPosition(80 + static_cast<float>(i % 8) * 130, 600 - static_cast<float>(i / 8) * 22);
        scene->addChild(label, 3);
        // Only these ten are handed to the function below; the other thirty belong to the scene
        // alone and keep their text.
        if (i < 10) labels->push_back(label);
    }
    auto time = std::make_shared<float>(0);
    return {scene, [chips, labels, time](double dt) {
                *time += static_cast<float>(dt);
                for (auto& f : *chips) {
                    // Brings the sine into 0..1, so a chip swings between its two ends and never
                    // past them: a sine of -1 puts it at from, 0 halfway, 1 at to.
                    const float k = 0.5f + 0.5f * std::sin(*time * 2 + f.phase);
                    f.node->setPosition(f.from.lerp(f.to, k));
                }
                // The time in milliseconds grows by about 16.7 a frame, so the whole number, and
                // with it the text, changes on each one.
                for (std::size_t i = 0; i < labels->size(); ++i)
                    (*labels)[i]->setString(
                        std::to_string(static_cast<long>(*time * 1000) + static_cast<long>(i)));
            }};
}

Built slot() {
    auto scene = Scene::create();
    auto bg = Sprite::createWithTexture(background());
    bg->setPosition(568, 320);
    scene->addChild(bg);
    std::vector<TexturePtr> symbols;
    for (int i = 0; i < 8; ++i) {
        const auto s = static_cast<std::uint8_t>(40 + i * 26);
        symbols.push_back(
            picture("bench:sym" + std::to_string(i), 150, 120, {s, 120, 230, 255}, {230, s, 90, 255}));
    }
    auto strips = std::make_shared<std::vector<NodePtr>>();
    for (int r = 0; r < 5; ++r) {
        // The reel stays still and only the strip inside it moves, so the stencil keeps its place
        // on the screen.
        auto reel = ClippingNode::create(LayerColor::create({255, 255, 255, 255}, 160, 380));
        reel->setPosition(150 + static_cast<float>(r) * 170, 130);
        auto strip = Node::create();
        for (int k = 0; k < 8; ++k) {
            // Each reel starts one symbol further on than the one before it, so neighbouring reels
            // do not show the same row.
            auto s = Sprite::createWithTexture(symbols[static_cast<std::size_t>(k + r) % symbols.size()]);
            s->setPosition(80, 60 + static_cast<float>(k) * 126);
            strip->addChild(s);
        }
        reel->addChild(strip);
        scene->addChild(reel, 1);
        strips->push_back(strip);
    }
    return {scene, [strips](double dt) {
                for (std::size_t r = 0; r < strips->size(); ++r) {
                    auto& s = (*strips)[r];
                    float y = s->positionY() - static_cast<float>(dt) * (900 + 100 * static_cast<float>(r));
                    // 504 is four steps of 126, so the symbols after the jump stand exactly where
                    // others stood before it. The strip reaches up to 1002 and the window is 380
                    // high, so even at -504 (showing 504 to 884) it is covered. The fastest reel
                    // moves 21.7 a frame, so one addition is enough: -490 goes to -511.7, then to
                    // -7.7.
                    if (y < -504) y += 504;
                    s->setPositionY(y);
                }
            }};
}

// --- the client's scenes

struct Client {
    // The services get a plain pointer to codec, and entry is attached to host, so a Client must
    // stay at one address (it is held by unique_ptr) and its destructor must undo both before the
    // members go.
    host::TestHost host;
    host::Codec codec;
    HCUtilsGlobal entry;
    std::shared_ptr<engine::MemoryStore> settings = std::make_shared<engine::MemoryStore>();
    Client() {
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        // The pictures the build draws, as the client finds them, so the scenes draw what a player sees.
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        // Services and session are global to the process: what an earlier benchmark left is
        // cleared first, then the stores and the codec are installed, and only then is the app
        // created and the entry attached.
        HCServices::shutdown();
        HCSession::reset();
        services().installed.settings = settings;
        services().installed.protectedSettings = std::make_shared<engine::MemoryStore>();
        services().installed.codec = &codec;
        HCConfig::load(&host, "windows");
        services().installed.HCApp = AppBase::create<HCApp>();
        host.attach(entry);
    }
    ~Client() {
        // The host lets go of entry first, then the scene, the services and the session are
        // dropped, all while host and codec still exist.
        host.detach();
        Director::resetForTests();
        HCServices::shutdown();
        HCSession::reset();
    }
};

// --- the benchmarks

enum SceneKind { Fishing, Bull, Slot, Login, Hall };
// Indexed by SceneKind, so both lists must keep the same order. Login and Hall must also stay
// last, since kind >= Login is how the longer warm-up is chosen.
const char* kSceneNames[] = {"fishing", "bull", "slot", "login", "hall"};

std::unique_ptr<SdlRenderer> makeRenderer(bool gpu, benchmark::State& state) {
    auto renderer =
        SdlRenderer::createHeadless(1136, 640, gpu ? RenderBackend::Gpu : RenderBackend::Software);
    // The benchmark is marked as skipped here, but the caller still has to return on null before
    // it reaches its timing loop.
    if (!renderer) state.SkipWithError(gpu ? "no GPU renderer headless" : "no software renderer");
    return renderer;
}

// Runs `frame` once per iteration after a warm-up: a second, or four for the client's scenes, whose frame
// animations show each of their pictures (and so upload it) only once a loop has gone round.
void run(benchmark::State& state, SdlRenderer& renderer, const std::function<void()>& frame) {
    const int warmUp = state.range(0) >= Login ? 240 : 60;
    for (int i = 0; i < warmUp; ++i)
        frame();
    // Waits for what the warm-up queued, which would otherwise be charged to the first timed
    // iteration.
    renderer.finish();
    for (auto _ : state) {
        frame();
        renderer.finish();
    }
    state.SetLabel(std::string(kSceneNames[state.range(0)]) + (state.range(1) ? " gpu" : " software"));
}

// Sets up a scene on the director; `client` keeps the client alive for the client's scenes.
void enterScene(int kind, std::unique_ptr<Client>& client, std::function<void(double)>& animate) {
    // The reset takes the renderer away along with the old scene, so callers must set theirs after
    // this function, not before.
    Director::resetForTests();
    if (kind == Login || kind == Hall) {
        client = std::make_unique<Client>();
        services().HCUIManager().showScene(kind == Login ? "login.HCLoginView" : "hall.HCHallView");
        // The client's scenes are moved by the director's own step, so nothing is left to do per
        // frame.
        animate = [](double) {};
        return;
    }
    Built built = kind == Fishing ? fishing() : kind == Bull ? bull() : slot();
    Director::get().runWithScene(built.scene);
    // Only the function is copied out; the scene itself is kept by the director from here on.
    animate = built.animate;
}

void Engine(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool gpu = state.range(1) != 0;
    auto renderer = makeRenderer(gpu, state);
    if (!renderer) return;
    SdlRenderer* r = renderer.get();
    std::unique_ptr<Client> client;
    std::function<void(double)> animate;
    Director::get().setRenderer(std::move(renderer));
    enterScene(kind, client, animate);
    Director::get().setRenderer(nullptr);
    // The director was reset: hand the renderer over again.
    auto again = makeRenderer(gpu, state);
    if (!again) return;
    // The plain pointer is taken before ownership passes to the director; it is good until the
    // director is reset, so run() has to finish first.
    r = again.get();
    Director::get().setRenderer(std::move(again));
    Director::get().setDrawsEachStep(true);
    run(state, *r, [&] {
        // Nodes are moved before the step, so that the frame it draws shows the new positions.
        animate(kDt);
        Director::get().step(kDt);
    });
    // The client goes before the director's last reset. Its destructor resets the director too,
    // but for the scenes built here client is null and the line below is the only cleanup.
    client.reset();
    Director::resetForTests();
}

void RawFloor(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool gpu = state.range(1) != 0;
    std::unique_ptr<Client> client;
    std::function<void(double)> animate;
    enterScene(kind, client, animate);
    auto renderer = makeRenderer(gpu, state);
    if (!renderer) return;
    SdlRenderer* r = renderer.get();
    Director::get().setRenderer(std::move(renderer));
    // The same number of frames, in the same order, as run() gives Engine before it starts timing,
    // so the frame recorded is the one from which Engine's timed frames go on.
    for (int i = 0; i < (kind >= Login ? 240 : 60); ++i) {
        animate(kDt);
        Director::get().step(kDt);
    }
    Recorder recorder;
    recorder.beginFrame({});
    // The scene is visited with the recorder in place of the renderer: its draws are noted down
    // once, and neither the scene nor the director takes part in the timed loop.
    Director::get().runningScene()->visit(recorder, AffineTransform::identity(), DrawContext{});
    Floor floor(r->sdlRenderer(), gpu, recorder);
    // Every iteration draws the same recorded frame, so the time holds no animation, layout or
    // text work. run() warms this up as well, which gets first-use costs out of the way.
    run(state, *r, [&] { floor.draw(); });
    state.counters["calls"] = static_cast<double>(floor.calls());
    client.reset();
    Director::resetForTests();
}

void Scenes(benchmark::internal::Benchmark* b) {
    // Ten cases for each benchmark, GPU before software: the first argument is the scene, the
    // second the path, and run() and both benchmarks read them in that order.
    for (int scene = Fishing; scene <= Hall; ++scene) {
        for (int gpu : {1, 0})
            b->Args({scene, gpu});
    }
}

// Both benchmarks take their cases from Scenes, so each engine time has a floor with the same
// arguments to stand beside.
BENCHMARK(Engine)->Apply(Scenes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawFloor)->Apply(Scenes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
