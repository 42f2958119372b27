/*
 * Places chips on the card node and gives them action sequences, with jitter, delays and target
 * points drawn from one shared generator. Each draw advances that generator, so after a reseed the
 * order of calls decides where chips land. The clock behind the reseed can be replaced through
 * setClock.
 */
#include "app/games/brnn/BRNNActionUtil.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace BRNNActionUtil {

namespace {

// Empty until a source is installed, in which case now() falls back to the system clock.
std::function<std::int64_t()>& clock() {
    static std::function<std::int64_t()> source;
    return source;
}

std::int64_t now() {
    if (clock()) return clock()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

engine::Vec2 vec(HCPoint p) {
    return {p.x, p.y};
}

}  // namespace

float ChipRandom::uniform(float low, float high) {
    // Written as a negation so that a NaN bound also returns low; no number is drawn in this case.
    if (!(high > low)) return low;
    std::uniform_real_distribution<float> pick(low, high);
    const float value = pick(engine_);
    // Rounding in float can produce high itself; returning low instead keeps the upper end
    // excluded.
    return value < high ? value : low;
}

ChipRandom& random() {
    static ChipRandom generator;
    return generator;
}

void setClock(std::function<std::int64_t()> source) {
    clock() = std::move(source);
}

std::int64_t clockSeed(std::int64_t seconds) {
    std::string digits = std::to_string(seconds < 0 ? -seconds : seconds);
    // Reversing puts the fastest-changing digits first, so neighbouring seconds give distant
    // seeds: 1718000123 becomes 3210008171 and yields 321000, one second later 421000. Leading
    // zeros after the reversal simply vanish in the number.
    std::reverse(digits.begin(), digits.end());
    return std::stoll(digits.substr(0, 6));
}

void reseed(int i) {
    // The product is formed in 64 bits and cut to the low 32; an i of 0 gives seed 0 whatever the
    // clock says.
    random().seed(static_cast<std::uint32_t>(clockSeed(now()) * i));
}

HCPoint getRandomNum(const std::array<engine::NodePtr, 4>& areas, int area, const engine::NodePtr& cardNode) {
    // The area number is 1-based; a number out of range or an empty node gives a default point.
    if (area < 1 || area > 4 || !areas[area - 1]) return {};
    const engine::NodePtr& node = areas[area - 1];
    const engine::Rect box = node->boundingBox();
    constexpr float inset = 21;
    // x is drawn before y, as separate statements, which fixes the order of draws. A box from 100
    // to 300 gives x from 121 up to 279; one narrower than 42 gives its left edge plus 21.
    const float x = random().uniform(box.minX() + inset, box.maxX() - inset);
    const float y = random().uniform(box.origin.y + inset, box.origin.y + box.size.height - inset);
    engine::Vec2 point{x, y};
    // The bounding box is in the parent's space, so the point goes through world space into the
    // card node's, unless the two nodes are the same.
    if (auto parent = node->parent(); parent && cardNode && parent != cardNode)
        point = cardNode->convertToNodeSpace(parent->convertToWorldSpace(point));
    return {point.x, point.y};
}

std::shared_ptr<BRNNCoinSprite> getOneCoin(int area, HCPoint position) {
    return BRNNCoinSprite::create(BRNNCoinSprite::kTexture, area, vec(position));
}

std::shared_ptr<BRNNCoinSprite> addBetAction(HCPoint from, HCPoint to, int area, double delay,
                                             const engine::NodePtr& cardNode) {
    if (area < 1 || area > 4 || !cardNode) return nullptr;
    const float j = random().uniform(-4, 4);
    const float r1 = random().uniform(-10, 10);
    const float r2 = random().uniform(-10, 10);
    engine::BezierConfig curve;
    curve.controlPoint1 = {from.x + j, from.y + j};
    // The midpoint of the flight, shifted by up to 75 on each axis and raised by 100. From (0, 0)
    // to (200, 100) with r1 = 2 and r2 = -4 it is (115, 120).
    curve.controlPoint2 = {(from.x + to.x + 15 * r1) / 2, (from.y + to.y + 15 * r2) / 2 + 100};
    curve.endPosition = vec(to);
    auto chip = getOneCoin(area, from);
    cardNode->addChild(chip, BRNNConfig::zorderEnum::chip);
    chip->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::EaseExponentialOut::create(engine::BezierTo::create(1, curve))));
    return chip;
}

void areaToPlayerAction(HCPoint to, const engine::NodePtr& chip, double greatestDelay) {
    if (!chip) return;
    // One offset serves both axes, so end points scatter along a diagonal through the target.
    const float j = random().uniform(-4, 4);
    const double delay = random().uniform(0, static_cast<float>(greatestDelay));
    // The chip is hidden at the end but not taken off its parent here.
    chip->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::MoveTo::create(0.5, {to.x + j, to.y + j}),
                                             engine::Hide::create()));
}

std::shared_ptr<BRNNCoinSprite> sceneChipRunAction(HCPoint, HCPoint to, int area,
                                                   const engine::NodePtr& cardNode) {
    if (area < 1 || area > 4 || !cardNode) return nullptr;
    auto chip = getOneCoin(area, to);
    cardNode->addChild(chip, BRNNConfig::zorderEnum::chip);
    return chip;
}

namespace {

// The way back takes half the time of the way out. Both moves are relative, so no start position
// needs to be stored.
void nudge(const engine::NodePtr& node, engine::Vec2 by) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::MoveBy::create(0.08, by),
                                             engine::MoveBy::create(0.04, {-by.x, -by.y})));
}

}  // namespace

void leftVibrate(const engine::NodePtr& node) {
    nudge(node, {-15, 0});
}

void rightVibrate(const engine::NodePtr& node) {
    nudge(node, {15, 0});
}

void upVibrate(const engine::NodePtr& node) {
    nudge(node, {-15, 15});
}

}  // namespace BRNNActionUtil
