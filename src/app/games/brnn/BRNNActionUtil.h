#pragma once
// One chip's motions on the bull table: a bet's flight into an area on an eased curve, the settlement's
// move to a player, a chip placed at once, and a random point of an area to aim at. The chips live on the
// table's card node; the table lists them by area. The points come from the table's own generator,
// which the seat flights and the entry redraw reseed from the device clock; no other part's randomness
// moves with it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "app/HCGlobals.h"
#include "engine/core/Node.h"

class BRNNCoinSprite;

namespace BRNNActionUtil {

// The table's generator.
class ChipRandom {
public:
    void seed(std::uint32_t value) { engine_.seed(value); }
    // Uniform in [low, high).
    float uniform(float low, float high);

private:
    std::mt19937 engine_{20240611};
};
ChipRandom& random();

// The device clock in whole seconds since 1970; tests install their own (an empty one puts it back).
void setClock(std::function<std::int64_t()> clock);
// R: the clock's decimal text reversed, its first six characters read as a number.
std::int64_t clockSeed(std::int64_t seconds);
// Reseeds the generator with R × i.
void reseed(int i);

// A point of area 1-4 to aim a chip at: uniform inside the area's rectangle shrunk by 21 px on every
// side, in the card node's space.
HCPoint getRandomNum(const std::array<engine::NodePtr, 4>& areas, int area, const engine::NodePtr& cardNode);

// A new chip of area 1-4 at a point.
std::shared_ptr<BRNNCoinSprite> getOneCoin(int area, HCPoint position);

// A chip from `from` to `to`: it appears at once, waits `delay` s and flies 1 s along a cubic curve with
// exponential ease-out. Nothing for an area above 4.
std::shared_ptr<BRNNCoinSprite> addBetAction(HCPoint from, HCPoint to, int area, double delay,
                                             const engine::NodePtr& cardNode);
// A chip to a player: after a random delay below `greatestDelay` it moves in 0.5 s to near `to` and hides.
void areaToPlayerAction(HCPoint to, const engine::NodePtr& chip, double greatestDelay);
// A chip of area 1-4 placed at `to` without moving.
std::shared_ptr<BRNNCoinSprite> sceneChipRunAction(HCPoint from, HCPoint to, int area,
                                                   const engine::NodePtr& cardNode);

// Nudges: a relative move and back, so overlapping nudges leave the node where it was.
void leftVibrate(const engine::NodePtr& node);
void rightVibrate(const engine::NodePtr& node);
void upVibrate(const engine::NodePtr& node);

}  // namespace BRNNActionUtil
