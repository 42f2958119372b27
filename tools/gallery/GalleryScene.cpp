/*
 * Builds a test scene in which many kinds of node sit at fixed places, most of them with a
 * caption. buildScene() makes the root and hands it to the add helpers, which attach their nodes
 * to it and return nothing. Several textures are painted in memory by small pixel loops, so the
 * colours to expect on screen follow from the code and the layout constants. The helpers share no
 * state but the root, and the order of the calls is the order in which the children are added.
 */
#include "gallery/GalleryScene.h"

#include <cmath>
#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "gallery/GalleryLayout.h"

namespace gallery {
namespace {

using engine::Color4B;
using engine::Image;
using engine::Rgba;
using engine::Vec2;

engine::TexturePtr picture(const char* key, Image image) {
    return std::make_shared<engine::Texture>(key, std::move(image));
}

// Three bands of 10 pixels each way: corners red, edges green, middle blue. Pixel (5, 5) is red,
// (15, 5) green and (15, 15) blue. The bands must match the cap insets set in
// addNineSliceAndAvatar(), or the stretched parts would mix colours.
engine::TexturePtr ninePatch() {
    Image image(30, 30, {0, 0, 255, 255});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            if (edgeX && edgeY) {
                image.set(x, y, {255, 0, 0, 255});
            } else if (edgeX || edgeY) {
                image.set(x, y, {0, 255, 0, 255});
            }
        }
    }
    return picture("gallery:nine", std::move(image));
}

engine::TexturePtr disc(int size) {
    Image image(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre, which keeps the disc symmetric. For size 90, r is
            // 45: pixel (0, 45) gives 44.5² + 0.5² = 1980.5, within 2025, so it is painted, while
            // (0, 0) gives 3960.5 and is left as Image made it.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) image.set(x, y, {255, 255, 255, 255});
        }
    }
    return picture("gallery:disc", std::move(image));
}

engine::TexturePtr quadrants() {
    Image image(40, 40);
    const auto& q = kQuadrantColours;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Row 0 counts as the top here, so y < 20 picks the two top colours. The channels are
            // narrowed to bytes below and must lie in 0..255.
            const auto& c = y < 20 ? (x < 20 ? q.topLeft : q.topRight) : (x < 20 ? q.bottomLeft : q.bottomRight);
            image.set(x, y,
                      {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                       static_cast<std::uint8_t>(c[2]), 255});
        }
    }
    return picture("gallery:quadrants", std::move(image));
}

engine::LabelPtr caption(const std::string& text, Vec2 at, float size = 16) {
    auto label = engine::Label::create(text, "font.ttf", size);
    label->setPosition(at);
    return label;
}

void addText(const engine::NodePtr& root) {
    auto title = engine::Label::create("大厅引擎画廊 · 中文显示", "Modules/Public/Source/font.ttf", 36);
    title->enableOutline({0, 0, 0, 255}, 2);
    title->setPosition(620, 590);
    root->addChild(title);
    // Two single glyphs at positions named in the layout, so that each can be found on its own,
    // apart from the longer texts.
    for (auto [text, at] : {std::pair{"中", kZhong}, std::pair{"国", kGuo}}) {
        auto glyph = engine::Label::create(text, "Arial", 48);
        glyph->setPosition(at.x, at.y);
        root->addChild(glyph);
    }
    auto area = engine::Label::create("欢迎来到游戏大厅！每日签到可领取金币，邀请好友一起游戏。", "font.ttf",
                                      22, {320, 100}, engine::TextHAlign::Center, engine::TextVAlign::Center);
    area->enableShadow({0, 0, 0, 255}, {2, -2});
    area->setTextColor({255, 230, 150, 255});
    area->setPosition(200, 90);
    root->addChild(area);
    auto numbers = engine::BitmapLabel::create("1.5万+ 3亿 ×2", "");
    numbers->setColor({255, 210, 60});
    numbers->setPosition(560, 90);
    root->addChild(numbers);
    auto atlas =
        engine::AtlasLabel::create("0123456789", "Modules/Public/Source/num_atlas.png", 22, 32, U'0');
    atlas->setPosition(900, 90);
    root->addChild(atlas);
    root->addChild(caption("位图字体 / 图集数字", {740, 40}));
}

void addBlendSwatches(const engine::NodePtr& root) {
    // One texture serves all the swatches; only the blend factors set on each sprite differ.
    auto halfRed = picture("gallery:half-red", Image(60, 60, {200, 0, 0, 128}));
    for (const auto& s : kSwatches) {
        auto base = engine::LayerColor::create({100, 0, 200, 255}, 80, 80);
        // The layer is placed by its corner, so half of its 80 units is taken off to centre it.
        // The 60-unit sprite on top then leaves a rim of 10 units of plain base to compare the
        // blend with.
        base->setPosition(s.centre.x - 40, s.centre.y - 40);
        root->addChild(base);
        auto top = engine::Sprite::createWithTexture(halfRed);
        top->setBlendFunc({s.src, s.dst});
        top->setPosition(s.centre.x, s.centre.y);
        root->addChild(top);
        root->addChild(caption("(" + std::to_string(s.src) + "," + std::to_string(s.dst) + ")",
                               {s.centre.x, s.centre.y - 56}, 14));
    }
}

// Adds the stretched nine-slice and the round avatar, the two items that depend on sizes agreeing
// between a texture and its node.
void addNineSliceAndAvatar(const engine::NodePtr& root) {
    auto nine = engine::Sprite::createWithTexture(ninePatch());
    nine->setCapInsets({10, 10, 10, 10});
    // With the anchor at the corner, kNineOrigin is a corner of the picture, and the caption can
    // find the middle by adding half the width.
    nine->setAnchorPoint({0, 0});
    nine->setContentSize({kNineWidth, kNineHeight});
    nine->setPosition(kNineOrigin.x, kNineOrigin.y);
    root->addChild(nine);
    root->addChild(caption("九宫格", {kNineOrigin.x + kNineWidth / 2, kNineOrigin.y - 16}));

    // Round avatar: a mirrored parent must not turn the stencil or the picture inside out.
    auto mirror = engine::Node::create();
    mirror->setPosition(kAvatarCentre.x, kAvatarCentre.y);
    mirror->setScaleX(-1);
    // The stencil disc is as wide as the avatar's content. The cast drops any fraction, so a
    // radius that is not a multiple of one half would make the disc slightly smaller than the
    // square it cuts.
    auto avatar = engine::ClippingNode::create(
        engine::Sprite::createWithTexture(disc(static_cast<int>(2 * kAvatarRadius))));
    avatar->setAlphaThreshold(0.01f);
    avatar->setContentSize({2 * kAvatarRadius, 2 * kAvatarRadius});
    // The centre anchor puts the middle of the avatar on the mirror node's origin, so scaling that
    // parent by -1 flips the picture in place instead of moving it sideways.
    avatar->setAnchorPoint({0.5f, 0.5f});
    // The stencil uses the avatar's own coordinates, where the middle is (radius, radius) and not
    // the origin. The face below fills the whole square, so the round outline comes from the
    // stencil alone.
    avatar->stencil()->setPosition(kAvatarRadius, kAvatarRadius);
    auto face = engine::LayerColor::create({255, 220, 0, 255}, 2 * kAvatarRadius, 2 * kAvatarRadius);
    avatar->addChild(face);
    auto name = engine::Label::create("头像", "font.ttf", 24);
    name->setColor({80, 40, 0});
    name->setPosition(kAvatarRadius, kAvatarRadius);
    avatar->addChild(name);
    mirror->addChild(avatar);
    root->addChild(mirror);
    root->addChild(caption("圆形头像（镜像）", {kAvatarCentre.x, kAvatarCentre.y - kAvatarRadius - 16}));
}

// Draws one texture at each kMirrored place, and the index decides the treatment: 0 is plain, 1
// and 2 use the flip flags, 3 uses a negative scale. Reordering the positions therefore changes
// which picture shows what. Entries 1 and 3 mirror the same axis by two different routes.
void addMirroredSprites(const engine::NodePtr& root) {
    // This local hides the helper picture() for the rest of the function.
    auto picture = quadrants();
    for (std::size_t i = 0; i < kMirrored.size(); ++i) {
        auto sprite = engine::Sprite::createWithTexture(picture);
        sprite->setPosition(kMirrored[i].x, kMirrored[i].y);
        if (i == 1) sprite->setFlippedX(true);
        if (i == 2) sprite->setFlippedY(true);
        if (i == 3) sprite->setScaleX(-1);
        root->addChild(sprite);
    }
    root->addChild(caption("镜像", {990, 525}, 14));
}

void addShapesAndEffects(const engine::NodePtr& root) {
    auto shapes = engine::DrawNode::create();
    shapes->drawPolygon({{0, 0}, {120, 0}, {120, 70}, {0, 70}}, engine::Color4F(0.2f, 0.6f, 1, 0.6f), 1,
                        engine::Color4F(1, 1, 1, 1));
    shapes->drawSolidCircle({180, 35}, 30, engine::Color4F(1, 0.4f, 0.4f, 0.8f));
    shapes->drawCircle({180, 35}, 34, engine::Color4F(1, 1, 1, 1), 2);
    shapes->drawLine({230, 0}, {290, 70}, engine::Color4F(1, 1, 0, 1), 3);
    // A border width of 0 goes with an empty border colour, against the outlined rectangle above.
    shapes->drawPolygon({{300, 0}, {340, 70}, {380, 0}}, engine::Color4F(0.5f, 1, 0.5f, 1), 0, {});
    shapes->setPosition(40, 210);
    root->addChild(shapes);
    root->addChild(caption("绘制节点", {230, 190}));

    auto clock = engine::ProgressTimer::create(engine::Sprite::createWithTexture(disc(90)));
    clock->setColor({120, 255, 160});
    clock->setPosition(500, 245);
    // The timer starts at 10 and runs to 65 in half a second. The default headless run of 30 steps
    // of 1/60 s covers just that time, so a shorter run captures the dial part of the way.
    clock->setPercentage(10);
    clock->runAction(engine::ProgressTo::create(0.5, 65));
    root->addChild(clock);
    root->addChild(caption("倒计时", {500, 190}));

    engine::ParticleConfig fire;
    fire.maxParticles = 120;
    fire.life = 0.8f, fire.lifeVar = 0.3f;
    fire.angle = 90, fire.angleVar = 20;
    fire.speed = 90, fire.speedVar = 30;
    fire.startColor = {1, 0.6f, 0.1f, 1}, fire.endColor = {1, 0.1f, 0, 0};
    fire.startSize = 24, fire.endSize = 6;
    fire.positionVarX = 15;
    auto particles = engine::ParticleSystem::createWithConfig(fire, 42);
    particles->setPosition(kParticles.x, kParticles.y);
    root->addChild(particles);
    root->addChild(caption("粒子", {660, 190}));

    // This subtree is never attached to the scene. It is filled first and then handed to
    // drawNode(), and only the 120 by 80 render texture is placed, so the children's positions are
    // relative to that texture. Nothing in this function keeps the subtree once it returns.
    auto inside = engine::Node::create();
    auto sky = engine::LayerColor::create({40, 90, 160, 255}, 120, 80);
    inside->addChild(sky);
    auto sun = engine::DrawNode::create();
    sun->drawSolidCircle({90, 55}, 15, engine::Color4F(1, 0.9f, 0.2f, 1));
    inside->addChild(sun);
    auto word = engine::Label::create("离屏", "font.ttf", 22);
    word->setPosition(45, 30);
    inside->addChild(word);
    auto offscreen = engine::RenderTexture::create(120, 80);
    offscreen->drawNode(*inside);
    offscreen->setPosition(830, 245);
    root->addChild(offscreen);
    root->addChild(caption("渲染纹理", {830, 190}));

    auto missing = engine::Sprite::create("Modules/Hall/Source/btn_shop.png");
    // The size is set by hand, so the space the sprite takes in the layout does not hang on the
    // picture file.
    missing->setContentSize({150, 70});
    missing->setPosition(1020, 245);
    root->addChild(missing);
    root->addChild(caption("缺图占位", {1020, 190}));
}

}  // namespace

engine::ScenePtr buildScene() {
    auto scene = engine::Scene::create();
    // The background covers the whole canvas and must be added first, so that the later children
    // are drawn over it.
    scene->addChild(engine::LayerColor::create({30, 34, 46, 255}, kWidth, kHeight));
    addText(scene);
    addBlendSwatches(scene);
    addNineSliceAndAvatar(scene);
    addMirroredSprites(scene);
    addShapesAndEffects(scene);
    return scene;
}

}  // namespace gallery
