/*
 * Draws small node trees with the engine's renderer and compares single pixels with colours worked
 * out by hand. The fixture gives each test a headless renderer and an empty root; a test hangs
 * nodes on the root, calls render() and then probes the saved image through at(). The order
 * matters, because at() looks only at what the last render() stored. near() allows a small
 * tolerance for rounding in blending. Two later tests do without the fixture: one steps the shared
 * Director to run an action, the other opens a window and makes the frame calls itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Rgba;

engine::TexturePtr solid(const char* key, int w, int h, Rgba c) {
    return std::make_shared<engine::Texture>(key, Image(w, h, c));
}

// Draws nodes headless through the software renderer and reads design-space pixels back.
class Frame : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test goes on to
    // dereference a null renderer_.
    void SetUp() override {
        renderer_ = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer_);
        root_ = engine::Node::create();
    }
    // Can be called more than once in a test: the tree under root_ stays as it is, and pixels_ is
    // replaced by the new picture. The identity transform makes the positions of root_'s children
    // plain design points.
    void render(Color4B clear = {0, 0, 0, 255}) {
        renderer_->beginFrame(clear);
        root_->visit(*renderer_, engine::AffineTransform::identity(), engine::DrawContext{});
        renderer_->endFrame();
        pixels_ = renderer_->readPixels();
    }
    // Design point, y up.
    Rgba at(float x, float y) const { return pixels_.at(static_cast<int>(x), 639 - static_cast<int>(y)); }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::NodePtr root_;
    Image pixels_;
};

::testing::AssertionResult near(Rgba actual, Rgba expected, int tolerance = 3) {
    // Taking the channels as int lets the difference go negative before abs(). Alpha is not
    // compared, so expected colours can be written with three values.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") want ("
               << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

// One row of the blend table. The expected colour holds for full sprite opacity and an opaque
// base.
struct BlendCase {
    const char* name;
    engine::BlendFunc blend;
    Rgba expected;  // half-transparent red (200, 0, 0, 128) over opaque (100, 0, 200)
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class BlendPairs : public Frame, public ::testing::WithParamInterface<BlendCase> {};

// The base covers 100 to 160 on both axes and the centred 40 x 40 sprite covers 110 to 150. So
// (130, 130) lies where they overlap, and (105, 105) shows the base alone.
TEST_P(BlendPairs, ComposeAsTheirFactorsSay) {
    auto base = engine::LayerColor::create({100, 0, 200, 255}, 60, 60);
    base->setPosition(100, 100);
    auto top = engine::Sprite::createWithTexture(solid("half-red", 40, 40, {200, 0, 0, 128}));
    top->setPosition(130, 130);
    top->setBlendFunc(GetParam().blend);
    root_->addChild(base);
    root_->addChild(top);
    render();
    EXPECT_TRUE(near(at(130, 130), GetParam().expected));
    EXPECT_TRUE(near(at(105, 105), {100, 0, 200})) << "outside the sprite the base is untouched";
}

// Red, worked through: Alpha gives 200 * 128/255 = 100 plus 100 * 127/255 = 50, so 150. Additive
// keeps the whole base, 100 + 100 = 200. OneOne adds 200 + 100 and stops at 255. Screen keeps 1 -
// 200/255 of the base, 200 + 22 = 222. DestinationAlpha takes the full 200 because the base is
// opaque, and 200 + 50 = 250. The closing lambda supplies the test name suffixes, which GoogleTest
// requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Pairs, BlendPairs,
                         ::testing::Values(BlendCase{"Alpha", {770, 771}, {150, 0, 100}},
                                           BlendCase{"PremultipliedIsAlpha", {1, 771}, {150, 0, 100}},
                                           BlendCase{"Additive", {770, 1}, {200, 0, 200}},
                                           BlendCase{"OneOne", {1, 1}, {255, 0, 200}},
                                           BlendCase{"Screen", {1, 769}, {222, 0, 200}},
                                           BlendCase{"DestinationAlpha", {772, 771}, {250, 0, 100}}),
                         [](const auto& p) { return std::string(p.param.name); });

// A source factor of one takes the sprite's opacity into its colour: a faded glow adds less, a
// transparent one nothing.
TEST_F(Frame, PairsWithASourceFactorOfOneAddAsMuchAsTheirOpacity) {
    struct Case {
        engine::BlendFunc blend;
        std::uint8_t opacity;
        Rgba expected;  // half-transparent red (200, 0, 0, 128) over opaque (100, 0, 200)
    };
    // At opacity 128 the pair {1, 1} adds 200 * 128/255, about 100, to the base's 100 and gives
    // 200. The texture's own alpha does not enter: multiplied in as well, it would leave only
    // about 150.
    for (const Case& c : {Case{{1, 1}, 0, {100, 0, 200}}, Case{{1, 1}, 128, {200, 0, 200}},
                          Case{{1, 769}, 0, {100, 0, 200}}, Case{{770, 771}, 0, {100, 0, 200}}}) {
        SCOPED_TRACE(::testing::Message() << c.blend.src << "," << c.blend.dst << " at " << int(c.opacity));
        // The root lives through the whole loop, so the previous case's nodes must go or they
        // would be blended underneath this one.
        root_->removeAllChildren();
        auto base = engine::LayerColor::create({100, 0, 200, 255}, 60, 60);
        base->setPosition(100, 100);
        auto top = engine::Sprite::createWithTexture(solid("half-red", 40, 40, {200, 0, 0, 128}));
        top->setPosition(130, 130);
        top->setBlendFunc(c.blend);
        top->setOpacity(c.opacity);
        root_->addChild(base);
        root_->addChild(top);
        render();
        EXPECT_TRUE(near(at(130, 130), c.expected, 4));
    }
}

// A 30 x 30 picture: red 10 x 10 corners, green edges, a blue centre.
engine::TexturePtr ninePatch() {
    Image image(30, 30, {0, 0, 255, 255});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Being in an outer third on both axes makes a corner, on one axis an edge, and on
            // neither leaves the blue fill. The pattern is symmetric, so the direction of the rows
            // does not matter to the tests.
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            if (edgeX && edgeY)
                image.set(x, y, {255, 0, 0, 255});
            else if (edgeX || edgeY)
                image.set(x, y, {0, 255, 0, 255});
        }
    }
    return std::make_shared<engine::Texture>("nine", std::move(image));
}

// Draws the same picture at 200 x 100 twice, once with insets of 10 and once without, far enough
// apart not to overlap. The insets match the 10 pixel corners of ninePatch(), so each coloured
// zone is one slice.
TEST_F(Frame, NineSliceKeepsCornersAndStretchesTheRest) {
    auto sliced = engine::Sprite::createWithTexture(ninePatch());
    sliced->setCapInsets({10, 10, 10, 10});
    // With the anchor at the lower left, probe offsets can simply be added to the node's position.
    sliced->setAnchorPoint({0, 0});
    sliced->setContentSize({200, 100});
    sliced->setPosition(100, 100);
    auto stretched = engine::Sprite::createWithTexture(ninePatch());
    stretched->setAnchorPoint({0, 0});
    stretched->setContentSize({200, 100});
    stretched->setPosition(400, 100);
    root_->addChild(sliced);
    root_->addChild(stretched);
    render();
    struct Probe {
        float x, y;
        Rgba sliced;
    };
    // Probes sit just either side of the slice borders. (5, 5) is in a corner and (15, 5) already
    // on the bottom edge; x = 185 is still centre because the right-hand slice starts at 190.
    for (auto p : {Probe{5, 5, {255, 0, 0}}, Probe{195, 95, {255, 0, 0}}, Probe{5, 95, {255, 0, 0}},
                   Probe{195, 5, {255, 0, 0}}, Probe{15, 5, {0, 255, 0}}, Probe{5, 50, {0, 255, 0}},
                   Probe{100, 50, {0, 0, 255}}, Probe{185, 50, {0, 0, 255}}}) {
        EXPECT_TRUE(near(at(100 + p.x, 100 + p.y), p.sliced)) << p.x << "," << p.y;
    }
    // Plain stretching makes the corner 10 * 200/30 = 67 wide and 33 high, so (15, 5) is red here
    // but green in the sliced sprite.
    EXPECT_TRUE(near(at(400 + 15, 100 + 5), {255, 0, 0})) << "without insets the corner stretches";
}

// Left half opaque white, right half transparent: shows which way a stencil faces.
engine::TexturePtr halfStencil() {
    Image image(100, 100);
    image.fillRect(0, 0, 50, 100, {255, 255, 255, 255});
    return std::make_shared<engine::Texture>("half", std::move(image));
}

// The parent sits at 300 and the clip reaches 50 to either side of it, so content can appear from
// 250 to 350. Scaling the parent by -1 must turn the stencil together with the content: the open
// half moves from 250..300 to 300..350.
TEST_F(Frame, StencilShowsContentOnlyWhereItsAlphaPassesEvenMirrored) {
    struct Case {
        float scaleX;
        bool greenOnScreenLeft;
    };
    for (auto c : {Case{1, true}, Case{-1, false}}) {
        root_->removeAllChildren();
        auto parent = engine::Node::create();
        parent->setPosition(300, 300);
        parent->setScaleX(c.scaleX);
        auto clip = engine::ClippingNode::create(engine::Sprite::createWithTexture(halfStencil()));
        clip->setAlphaThreshold(0.01f);
        clip->setContentSize({100, 100});
        clip->setPosition(-50, -50);
        // The stencil sprite is centred on its position, so (50, 50) lays it exactly over the 100
        // x 100 content.
        clip->stencil()->setPosition(50, 50);
        clip->addChild(engine::LayerColor::create({0, 255, 0, 255}, 100, 100));
        parent->addChild(clip);
        root_->addChild(parent);
        render();
        const Rgba green{0, 255, 0}, black{0, 0, 0};
        EXPECT_TRUE(near(at(275, 300), c.greenOnScreenLeft ? green : black)) << "scaleX " << c.scaleX;
        EXPECT_TRUE(near(at(325, 300), c.greenOnScreenLeft ? black : green)) << "scaleX " << c.scaleX;
        // Lies outside the content in both cases, so it shows the clear colour whichever way the
        // stencil faces.
        EXPECT_TRUE(near(at(200, 300), black));
    }
}

// Checks two separate clips in one frame. Inverting hides the content under the stencil's opaque
// half, 100 to 150, and shows it from 150 to 200. The rectangle needs no stencil and cuts by its
// content size instead.
TEST_F(Frame, InvertedStencilAndRectangleClipping) {
    auto inverted = engine::ClippingNode::create(engine::Sprite::createWithTexture(halfStencil()));
    inverted->setInverted(true);
    inverted->setAlphaThreshold(0.5f);
    inverted->stencil()->setPosition(50, 50);
    inverted->setPosition(100, 100);
    inverted->addChild(engine::LayerColor::create({0, 0, 255, 255}, 100, 100));
    auto rect = engine::ClippingNode::create();
    rect->setClipsToRect(true);
    rect->setContentSize({50, 50});
    rect->setPosition(400, 100);
    // The layer is larger than the 50 x 50 rectangle on purpose: (475, 125) is inside the layer
    // but beyond the cut at 450, so only clipping can make it black.
    rect->addChild(engine::LayerColor::create({255, 255, 0, 255}, 200, 200));
    root_->addChild(inverted);
    root_->addChild(rect);
    render();
    EXPECT_TRUE(near(at(125, 150), {0, 0, 0}));
    EXPECT_TRUE(near(at(175, 150), {0, 0, 255}));
    EXPECT_TRUE(near(at(425, 125), {255, 255, 0}));
    EXPECT_TRUE(near(at(475, 125), {0, 0, 0})) << "children outside the rectangle are cut";
}

// The flip happens in place. Both sprites are 20 wide and centred, so the flipped one still covers
// 190 to 210, with blue now on its left half and red on its right.
TEST_F(Frame, FlipsMirrorThePictureOnly) {
    Image image(20, 10, {0, 0, 255, 255});
    image.fillRect(0, 0, 10, 10, {255, 0, 0, 255});
    auto texture = std::make_shared<engine::Texture>("red-blue", std::move(image));
    auto plain = engine::Sprite::createWithTexture(texture);
    plain->setPosition(100, 100);
    auto flipped = engine::Sprite::createWithTexture(texture);
    flipped->setFlippedX(true);
    flipped->setPosition(200, 100);
    root_->addChild(plain);
    root_->addChild(flipped);
    render();
    EXPECT_TRUE(near(at(95, 100), {255, 0, 0}));
    EXPECT_TRUE(near(at(195, 100), {0, 0, 255}));
    EXPECT_TRUE(near(at(205, 100), {255, 0, 0}));
}

// Shape coordinates are local, so the node's position adds 100 to each: the circle's centre at 200
// is probed at 300 and the line at 300 is probed at 400. Half-transparent red over the black clear
// colour gives 255 * 0.5, about 128. The probe at 250 falls in the gap between the polygon, which
// ends at 200, and the circle, which starts at 280.
TEST_F(Frame, DrawNodeShapesCarryTheirAlpha) {
    auto shapes = engine::DrawNode::create();
    shapes->drawPolygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, engine::Color4F(1, 0, 0, 0.5f), 1,
                        engine::Color4F(1, 1, 1, 1));
    shapes->drawSolidCircle({200, 25}, 20, engine::Color4F(0, 1, 0, 1));
    shapes->drawLine({300, 0}, {300, 50}, engine::Color4F(0, 0, 1, 1), 4);
    shapes->setPosition(100, 100);
    root_->addChild(shapes);
    render();
    EXPECT_TRUE(near(at(150, 125), {128, 0, 0}));
    EXPECT_TRUE(near(at(100, 125), {255, 255, 255})) << "a 1 px border inside the rectangle";
    EXPECT_TRUE(near(at(300, 125), {0, 255, 0}));
    EXPECT_TRUE(near(at(400, 125), {0, 0, 255}));
    EXPECT_TRUE(near(at(250, 125), {0, 0, 0}));
}

// Fills the picture directly before any frame is begun, then shows it as a node in an ordinary
// frame.
TEST_F(Frame, RenderTextureReadsBackWhatWasDrawnIntoIt) {
    auto picture = engine::RenderTexture::create(64, 32);
    auto content = engine::Node::create();
    auto red = engine::LayerColor::create({255, 0, 0, 255}, 32, 32);
    auto blue = engine::LayerColor::create({0, 0, 255, 255}, 32, 32);
    blue->setPosition(32, 0);
    content->addChild(red);
    content->addChild(blue);
    picture->drawNode(*renderer_, *content);
    const Image& pixels = picture->readPixels();
    ASSERT_EQ(pixels.width(), 64);
    // These coordinates go straight into the image without the flip of at(). Each layer fills the
    // full height of 32, so the direction of the rows makes no difference.
    EXPECT_TRUE(near(pixels.at(5, 5), {255, 0, 0}));
    EXPECT_TRUE(near(pixels.at(60, 5), {0, 0, 255}));
    EXPECT_EQ(pixels.at(60, 5).a, 255);
    picture->setPosition(500, 500);
    root_->addChild(picture);
    render();
    // The 64 wide picture is centred on 500 and covers 468 to 532, with the seam between red and
    // blue at 500.
    EXPECT_TRUE(near(at(475, 500), {255, 0, 0})) << "and shows it like a sprite";
    EXPECT_TRUE(near(at(525, 500), {0, 0, 255}));
}

// Each quarter of the percentage fills one quadrant: upper right, lower right, lower left, upper
// left. At 25 only the first shows, and at 75 only the last is still black.
TEST_F(Frame, RadialProgressSweepsClockwiseFromTwelve) {
    auto timer = engine::ProgressTimer::create(
        engine::Sprite::createWithTexture(solid("white", 100, 100, {255, 255, 255, 255})));
    timer->setPosition(300, 300);
    timer->setPercentage(25);
    root_->addChild(timer);
    render();
    EXPECT_TRUE(near(at(330, 330), {255, 255, 255})) << "upper right is swept first";
    EXPECT_TRUE(near(at(270, 330), {0, 0, 0}));
    EXPECT_TRUE(near(at(330, 270), {0, 0, 0}));
    timer->setPercentage(75);
    render();
    EXPECT_TRUE(near(at(270, 270), {255, 255, 255}));
    EXPECT_TRUE(near(at(270, 330), {0, 0, 0}));
}

}  // namespace

#include "engine/core/Director.h"

namespace {

// The Director is shared by the whole process, so it is reset before and after to keep the scene
// and its running action away from other tests.
TEST(ProgressTo, MovesThePercentageOverItsDurationAndStopsWhereAsked) {
    engine::Director::resetForTests();
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    auto timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(
        std::make_shared<engine::Texture>("white", engine::Image(108, 156, {255, 255, 255, 255}))));
    timer->setPercentage(20);
    scene->addChild(timer);
    timer->runAction(engine::ProgressTo::create(2.0, 100));
    for (int i = 0; i < 60; ++i)
        engine::Director::get().step(1.0 / 60);
    // Sixty steps make one of the two seconds, half of the way from 20 to 100. One step moves
    // 80/120 = 0.67, so the tolerance of 0.5 would notice a single frame too many or too few.
    EXPECT_NEAR(timer->percentage(), 60, 0.5);
    for (int i = 0; i < 90; ++i)
        engine::Director::get().step(1.0 / 60);
    // By now 2.5 seconds have passed, so this also shows that the action does not run on beyond
    // its target.
    EXPECT_FLOAT_EQ(timer->percentage(), 100);
    EXPECT_EQ(timer->shownOutline().size(), 7u) << "a full sweep passes all four corners";
    engine::Director::resetForTests();
}

}  // namespace

namespace {

TEST(WindowRenderer, FallsBackToSoftwareWhenNothingIsAccelerated) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The third argument of 0 in setenv keeps a video driver already chosen in the environment;
    // dummy is only the default.
    auto window = engine::SdlRenderer::createWindow("hall test", 568, 320);
    ASSERT_TRUE(window) << "the dummy video driver opens windows";
    EXPECT_FALSE(window->isHeadless());
    auto layer = engine::LayerColor::create({0, 200, 0, 255}, 568, 320);
    window->beginFrame({0, 0, 0, 255});
    layer->visit(*window, engine::AffineTransform::identity(), engine::DrawContext{});
    // Taken before endFrame(), unlike in the fixture's render(), and kept by value so that it can
    // be examined afterwards.
    const Image frame = window->readPixels();
    window->endFrame();
    ASSERT_EQ(frame.width(), 568);
    // Image rows count from the top. The layer is 320 high in a design space 640 high, so in a 320
    // row window it fills the lower half, rows 160 to 319. Row 300 is inside it and row 100 is
    // above it.
    EXPECT_TRUE(near(frame.at(100, 300), {0, 200, 0})) << "design space is stretched onto the window";
    EXPECT_TRUE(near(frame.at(400, 100), {0, 0, 0}));
}

}  // namespace
