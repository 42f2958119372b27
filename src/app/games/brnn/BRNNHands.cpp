/*
 * Puts the five hands on the card node, either at once or as an animated deal and turn. handsShown
 * lays faces and badges straight down; dealStarted sends out 25 hidden backs, and the last to land
 * calls handsTurned, which swaps each back for its face and reveals a hand's badge with its fifth
 * card. Sprites come from static caches, while the lists here hold weak references for taking them
 * off again. Delayed callbacks check life_ and the table's source before they act, so they go
 * quiet after forget.
 */
#include "app/games/brnn/BRNNHands.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/custom/BRNNCardSprite.h"
#include "app/games/brnn/custom/BRNNCowSprite.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "packages/mvc/ViewBase.h"

namespace {

constexpr float kCardScale = 0.36f;
constexpr int kBadgeZ = 20;
constexpr float kCardWidth = 160;  // the card base picture's width
const HCPoint kDealFrom{568, 470};
const char* const kDealSound = "BRNN/audio/brnn_send_card";
const char* const kTurnSound = "BRNN/audio/fanzhuanpai";
const char* const kVoice = "BRNN/audio/womanbull_";

void play(const std::string& name) {
    if (services().installed.HCUtilsSound) services().HCUtilsSound().playSound(name);
}

// A sprite handed out again comes as a fresh one: off any parent, its actions stopped, shown whole.
void refresh(BRNNCardSprite& card) {
    card.removeFromParent();
    card.stopAllActions();
    card.setVisible(true);
    card.setOpacity(255);
    card.setRotation(0);
    card.setScale(kCardScale);
}

}  // namespace

void BRNNHands::find(const ViewBase& table, BRNNTableSource source) {
    source_ = std::move(source);
    cards_ = table.field("brnn_card_node");
}

void BRNNHands::forget() {
    source_ = nullptr;
    cards_.reset();
    // A new token expires the weak copies held by callbacks already scheduled. They test it before
    // calling table(), so a callback that outlives this object does not reach through its dead
    // pointer.
    life_ = std::make_shared<int>();
    card_bm_all = {};
    card_zm_all.clear();
    cow_word_all.clear();
}

const BRNNTableState* BRNNHands::table() const {
    return source_ ? source_() : nullptr;
}

// Static, so the sprites outlive a single table and are reused by the next one; taking a card off
// the node only detaches it.
BRNNHands::Caches& BRNNHands::cardCaches() {
    static Caches caches;
    return caches;
}

// There is one sprite per suit and number, so asking again for a face that is still lying
// somewhere moves it from there instead of making a second one.
std::shared_ptr<BRNNCardSprite> BRNNHands::createCard(int suit, int number, int z) {
    std::shared_ptr<BRNNCardSprite> card;
    for (const auto& cached : cardCaches().cardCacheArray) {
        if (cached->huaxing == suit && cached->number == number) {
            card = cached;
            break;
        }
    }
    if (!card) {
        card = BRNNCardSprite::create(suit, number);
        cardCaches().cardCacheArray.push_back(card);
    }
    // A card from the cache comes as a fresh one, whatever an interrupted turn left on it.
    refresh(*card);
    card->setAnchorPoint({0.5f, 0.5f});
    if (auto cards = cards_.lock()) cards->addChild(card, z);
    return card;
}

// Backs are cached by their place in the deal, counted from 1, and not by face: suit and number
// matter only when that place is first filled. Each of the 25 backs on the table needs its own
// dealIndex, or two would share a sprite.
std::shared_ptr<BRNNCardSprite> BRNNHands::createBMCard(int suit, int number, int z, int dealIndex) {
    auto& backs = cardCaches().cardBMCacheArray;
    if (dealIndex < 1) dealIndex = 1;
    if (static_cast<int>(backs.size()) < dealIndex) backs.resize(dealIndex);
    auto& card = backs[dealIndex - 1];
    if (!card) card = BRNNCardSprite::create(suit, number);
    refresh(*card);
    if (auto cards = cards_.lock()) cards->addChild(card, z);
    return card;
}

// Takes the hand by value, so sorting and cutting it to five leaves the table's state as it was.
std::vector<int> BRNNHands::getUserPokerByType(std::vector<int> hand) {
    BRNNCards::cardDataSortF(hand);
    hand.resize(std::min<std::size_t>(5, hand.size()));
    return hand;
}

int BRNNHands::getCardRealValue(const int* byte) {
    return byte ? BRNNCards::numberOf(*byte) : 10;
}

// Stopping the actions also cancels what hangs on them: the turn is started by an action on the
// last back, so clearing during a deal means it never begins.
void BRNNHands::takeHandsOff() {
    auto off = [](const NodeRef& ref) {
        if (auto node = ref.lock()) {
            node->stopAllActions();
            node->removeFromParent();
        }
    };
    for (const auto& slot : card_bm_all)
        std::for_each(slot.begin(), slot.end(), off);
    std::for_each(card_zm_all.begin(), card_zm_all.end(), off);
    std::for_each(cow_word_all.begin(), cow_word_all.end(), off);
    card_bm_all = {};
    card_zm_all.clear();
    cow_word_all.clear();
}

void BRNNHands::cleared() {
    takeHandsOff();
}

engine::NodePtr BRNNHands::makeBadge(int slot, const BRNNTableState& state) const {
    const int colour = BRNNCowSprite::colourOf(slot, state.loseWinInfo[slot], state.isMyBanker);
    std::optional<std::int64_t> base;
    std::optional<int> rate;
    // Slot 0 has no bet or rate. The others read their bet one place lower but their rate at their
    // own index: slot 3 uses scoreArray[2] and arrayWinRate[3].
    if (slot > 0) {
        base = state.scoreArray[slot - 1];
        rate = state.arrayWinRate[slot];
    }
    return BRNNCowSprite::create(colour, std::clamp(state.card_all_ox[slot], 0, 13), base, rate,
                                 state.isMyBanker);
}

void BRNNHands::handsShown() {
    const BRNNTableState* state = table();
    if (!state) return;
    takeHandsOff();
    auto cards = cards_.lock();
    for (int slot = 0; slot < 5; ++slot) {
        const std::vector<int> card_out_data = getUserPokerByType(state->card_all[slot]);
        const HCPoint at = BRNNConfig::user_card_point[slot];
        for (std::size_t k = 0; k < card_out_data.size() && k < 5; ++k) {
            const int byte = card_out_data[k];
            auto card =
                createCard(BRNNCards::suitOf(byte), BRNNCards::numberOf(byte), static_cast<int>(k) + 1);
            // Cards overlap, each 0.16 x 160 = 25.6 further right and one z higher: slot 1 runs
            // from x 254 to 356.4.
            card->setPosition(at.x + 0.16f * kCardWidth * static_cast<float>(k), at.y);
            card_zm_all.push_back(card);
        }
        auto badge = makeBadge(slot, *state);
        badge->setPosition(at.x + 50, at.y - 10);
        if (cards) cards->addChild(badge, kBadgeZ);
        cow_word_all.push_back(badge);
    }
}

void BRNNHands::dealStarted() {
    const BRNNTableState* state = table();
    if (!state) return;
    takeHandsOff();
    std::weak_ptr<int> life = life_;
    int n = 0;
    for (int k = 1; k <= 5; ++k) {
        for (int h = 1; h <= 5; ++h) {
            // Counts 1 to 25 across the rounds, one card to each hand per round, and gives every
            // back its own cache entry.
            ++n;
            auto back = createBMCard(BRNNCards::kBack, 0, BRNNConfig::zorderEnum::sendCard, n);
            back->setVisible(false);
            back->setPosition(kDealFrom.x, kDealFrom.y);
            const HCPoint first = BRNNConfig::user_card_point[h - 1];
            const float wc = back->contentSize().width;
            const HCPoint place{first.x + 0.16f * wc * static_cast<float>(k - 1), first.y};
            const auto& hand = state->card_all[h - 1];
            // The byte is taken from the unsorted hand, and a hand shorter than five gives 0 for
            // the missing places.
            back->setArgments(place, k, k - 1 < static_cast<int>(hand.size()) ? hand[k - 1] : 0);
            card_bm_all[h - 1].push_back(back);

            // The back owns its actions and they own this callback, so capturing the back strongly
            // would make a cycle.
            std::weak_ptr<BRNNCardSprite> weakBack = back;
            std::vector<engine::FiniteTimeActionPtr> steps{
                engine::DelayTime::create((k - 1) * 0.08 + h / 12.0),
                engine::CallFunc::create([this, life, weakBack] {
                    if (life.expired() || !table()) return;
                    play(kDealSound);
                    if (auto card = weakBack.lock()) card->setVisible(true);
                }),
                engine::EaseExponentialIn::create(engine::MoveTo::create(0.2, {place.x - 2, place.y})),
                engine::DelayTime::create(0.2 - 0.04 * k),
            };
            // This back finishes last: it waits 0.32 + 0.417 s, flies 0.2 s and has a closing
            // delay of about zero, ending near 0.94 s. The turn can therefore start from its
            // sequence without counting landings.
            if (k == 5 && h == 5) {
                steps.push_back(engine::CallFunc::create([this, life] {
                    if (!life.expired() && table()) handsTurned();
                }));
            }
            back->runAction(engine::Sequence::create(steps));
        }
    }
}

// Needs the backs dealStarted listed in card_bm_all. Hands turn one second apart and their cards
// 0.08 s apart, so card 2 of hand 3 starts at 2.16 s.
void BRNNHands::handsTurned() {
    const BRNNTableState* state = table();
    auto cards = cards_.lock();
    if (!state || !cards) return;
    std::weak_ptr<int> life = life_;
    for (int i = 1; i <= 5; ++i) {
        const HCPoint first = BRNNConfig::user_card_point[i - 1];
        auto badge = makeBadge(i - 1, *state);
        badge->setPosition(first.x + 45, first.y - 10);
        badge->setVisible(false);
        cards->addChild(badge, kBadgeZ);
        cow_word_all.push_back(badge);
        std::weak_ptr<engine::Node> weakBadge = badge;
        // Clamped to 0-13 like the badge's value, so the voice file's number stays in that range,
        // and copied now because the callback runs later.
        const int ox = std::clamp(state->card_all_ox[i - 1], 0, 13);

        const auto backs = card_bm_all[i - 1];
        for (std::size_t place = 0; place < backs.size(); ++place) {
            auto back = std::dynamic_pointer_cast<BRNNCardSprite>(backs[place].lock());
            if (!back) continue;
            const int k = static_cast<int>(place) + 1;
            std::weak_ptr<BRNNCardSprite> weakBack = back;
            auto turnFace = [this, life, weakBack, weakBadge, k, ox] {
                auto card = weakBack.lock();
                if (life.expired() || !table() || !card) return;
                card->setVisible(false);
                card->runAction(engine::ScaleTo::create(0.1, 1.0f));
                const int byte = card->cardNum;
                auto face = createCard(BRNNCards::suitOf(byte), BRNNCards::numberOf(byte), k);
                face->setPosition(card->position());
                // Must follow createCard, which resets the scale. The face starts with no width
                // where the back ended and widens while moving 50 right, undoing the back's 50 to
                // the left, so it settles where the back had lain.
                face->setScale(0, kCardScale);
                face->setVisible(true);
                face->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2, kCardScale),
                                                      engine::MoveBy::create(0.2, {50, 0})));
                if (k == 5) {
                    if (auto shown = weakBadge.lock()) shown->setVisible(true);
                    play(kVoice + std::to_string(ox));
                }
                // Listed so that takeHandsOff finds the face, even when the round is cleared
                // halfway through the turn.
                card_zm_all.push_back(face);
            };
            back->runAction(engine::Sequence::create(
                engine::DelayTime::create((i - 1) + 0.08 * k), engine::CallFunc::create([this, life] {
                    if (!life.expired() && table()) play(kTurnSound);
                }),
                engine::Spawn::create(engine::ScaleTo::create(0.2, 0.0f, kCardScale),
                                      engine::MoveBy::create(0.2, {-50, 0})),
                engine::CallFunc::create(turnFace)));
        }
    }
}
