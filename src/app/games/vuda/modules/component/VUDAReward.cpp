/*
 * Plays out the payout of one fish: label, coins, flight and two sounds. addCoinsToView works out
 * the grid and one common flight time, then leaves a delayed call for each coin; createReward
 * takes the coin from the pool only when its call comes due. The delayed calls hold the layer
 * weakly, so a scene closed meanwhile is not kept alive and gets no coins.
 */
#include "app/games/vuda/modules/component/VUDAReward.h"

#include <cmath>

#include "app/HCServices.h"
#include "app/games/vuda/modules/entity/VUDARewardEntity.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/games/vuda/modules/component/VUDASound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/TextBMFont.h"

namespace VUDAReward {
namespace {

// The keys of the coins' delayed calls: one counter for the whole run of the program.
std::string makeRewardID() {
    // Each delayed call needs a key of its own, since a second wait under a pending key is refused
    // and that coin would be lost.
    static std::uint64_t rewardID = 0;
    return kKeyPrefix + std::to_string(++rewardID);
}

engine::Vec2 vec(VUDAPoint p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void createScore(const engine::NodePtr& layer, VUDAPoint position, std::int64_t score) {
    if (score <= 0) return;
    auto label = engine::ui::TextBMFont::create("+" + std::to_string(score), kFont);
    label->setPosition(vec(position));
    label->setScale(0.8f);
    layer->addChild(label);
    // Grows for 0.2 s, rests 0.5 s and fades for 0.3 s, so the label lives one second.
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2, 1),
                                              engine::DelayTime::create(CoinScoreDuration),
                                              engine::FadeOut::create(0.3), engine::RemoveSelf::create()));
}

void createReward(const std::weak_ptr<engine::Node>& weakLayer, VUDAPoint start, VUDAPoint endPos,
                  double seconds) {
    auto layer = weakLayer.lock();
    if (!layer) return;
    VUDARewardPtr coin = VUDARewardEntity::createReward(RewardType);
    if (!coin) return;
    coin->root->setPosition(vec(start));
    coin->animation->play("effect", false);
    layer->addChild(coin->root);
    // The sequence holds the coin (a coin out of the pool has no other holder); it lets go when the
    // sequence ends or its node is cleaned up with the scene.
    auto steps = engine::Sequence::create(engine::DelayTime::create(RewardShowDuration),
                                          engine::MoveTo::create(seconds, vec(endPos)),
                                          engine::CallFunc::create([coin] {
                                              coin->root->stopActionByTag(ACTION_TAG);
                                              VUDARewardEntity::releaseReward(coin);
                                          }));
    // The tag lets the landing step stop this very sequence before the coin returns to the pool,
    // without touching other actions on the node.
    steps->setTag(ACTION_TAG);
    coin->root->runAction(steps);
}

}  // namespace

int FishCoinCount(int kind) {
    // Indexed by the kind itself, with entry 0 as filler: kind 14 gives 8 coins, kind 15 gives 12
    // and kind 28 none.
    static constexpr int kCoins[46] = {0,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7, 7, 8, 8, 12,
                                       12, 12, 14, 14, 14, 14, 16, 16, 16, 16, 14, 8, 0, 2, 2, 3,
                                       3,  4,  4,  5,  5,  6,  6,  16, 16, 2,  2,  2, 2, 2};
    return kind >= 1 && kind <= 45 ? kCoins[kind] : 0;
}

int getCoinCount(int kind, bool bomb) {
    return bomb ? 2 : FishCoinCount(kind);
}

std::vector<CoinPlace> coinPlaces(VUDAPoint position, int count) {
    // Columns fill upwards before the next one starts. Seven coins make 2 rows and 4 columns, the
    // last coin alone at x + 150 with a delay of 0.3 s. A count of 0 or less gives an empty list.
    const int rows = count > 18 ? 3 : count > 5 ? 2 : 1;
    std::vector<CoinPlace> places;
    int column = 0, row = 0;
    for (int i = 0; i < count; ++i) {
        places.push_back(
            {{position.x + CoinSpace * column, position.y + CoinSpace * row}, CoinColumnDelay * column});
        if (++row == rows) {
            row = 0;
            ++column;
        }
    }
    return places;
}

double flightSeconds(VUDAPoint position, VUDAPoint endPos) {
    // 300 px take 0.2 s; 100 px would take 0.067 s and are raised to 0.1 s.
    return std::max(0.1, std::hypot(endPos.x - position.x, endPos.y - position.y) / RewardMoveSpeed);
}

void addCoinsToView(const engine::NodePtr& layer, const VUDACoinsInfo& info) {
    if (!layer) return;
    createScore(layer, info.position, info.score);
    // Measured from the fish, not from each coin's start, so the coins of a column land together
    // and the columns 0.1 s apart.
    const double seconds = flightSeconds(info.position, info.endPos);
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    std::weak_ptr<engine::Node> weakLayer = layer;
    for (const CoinPlace& place : coinPlaces(info.position, info.count)) {
        const VUDAPoint start = place.start, endPos = info.endPos;
        waits.waitByKey(makeRewardID(), place.delay, [weakLayer, start, endPos, seconds](const std::any&) {
            createReward(weakLayer, start, endPos, seconds);
        });
    }
    // Both sounds play even when the count is 0. The second comes at 1.1 s, just before the first
    // column takes off at about 1.2 s.
    VUDASound::playSound(VUDASound::Coin);
    waits.waitByKey(makeRewardID(), CoinSoundDelay,
                    [](const std::any&) { VUDASound::playSound(VUDASound::CoinMove); });
}

}  // namespace VUDAReward
