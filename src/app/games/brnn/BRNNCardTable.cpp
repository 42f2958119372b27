// The bull table's cards: the deal of 25 backs, the flip of the hands one a second with their badges,
// the face and back caches, and the badge of a hand. Every delayed step holds the view weakly and checks
// that it is still open; the table's close empties the card node, which ends every card action with it.
#include <algorithm>

#include "app/HCServices.h"
#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/BRNNView.h"
#include "app/games/brnn/custom/BRNNCardSprite.h"
#include "app/games/brnn/custom/BRNNCowSprite.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

namespace {

// The resting scale of a card on the table; the flip squeezes the width to 0 and opens it to this
// value again.
constexpr float kCardScale = 0.36f;
constexpr int kBadgeZ = 20;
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

// Hands out the cached back for a 1-based deal place, creating it on first use: dealIndex 7 is
// backs[6], and anything below 1 counts as 1. Suit and number matter only at creation, as a cached
// sprite is returned as it was made. Without a card node the sprite comes back with no parent.
std::shared_ptr<BRNNCardSprite> BRNNView::createBMCard(int suit, int number, int z, int dealIndex) {
    auto& backs = cardCaches().cardBMCacheArray;
    if (dealIndex < 1) dealIndex = 1;
    if (static_cast<int>(backs.size()) < dealIndex) backs.resize(dealIndex);
    auto& card = backs[dealIndex - 1];
    if (!card) card = BRNNCardSprite::create(suit, number);
    refresh(*card);
    if (auto cards = cardNode()) cards->addChild(card, z);
    return card;
}

// Works on its own copy of the hand. A hand of another length than five is left unsorted, so one
// of seven cards comes back as its first five in the given order.
std::vector<int> BRNNView::getUserPokerByType(std::vector<int> hand) {
    BRNNCards::cardDataSortF(hand);
    hand.resize(std::min<std::size_t>(5, hand.size()));
    return hand;
}

int BRNNView::getCardRealValue(const int* byte) {
    // Unlike BRNNCards::getNumber this does not cap at 10: a byte of 13 gives 13 here and 10
    // there.
    return byte ? BRNNCards::numberOf(*byte) : 10;
}

void BRNNView::takeHandsOff() {
    auto off = [](const NodeRef& ref) {
        if (auto node = ref.lock()) {
            // Stopping the actions keeps a leftover deal or flip step from firing into the next
            // round. The backs survive in their cache; they are just detached.
            node->stopAllActions();
            node->removeFromParent();
        }
    };
    for (const auto& slot : nodes.card_bm_all)
        std::for_each(slot.begin(), slot.end(), off);
    std::for_each(nodes.card_zm_all.begin(), nodes.card_zm_all.end(), off);
    std::for_each(nodes.cow_word_all.begin(), nodes.cow_word_all.end(), off);
    nodes.card_bm_all = {};
    nodes.card_zm_all.clear();
    nodes.cow_word_all.clear();
}

engine::NodePtr BRNNView::makeBadge(int slot) {
    const BRNNTableState& state = table();
    const int colour = BRNNCowSprite::colourOf(slot, state.loseWinInfo[slot], state.isMyBanker);
    std::optional<std::int64_t> base;
    std::optional<int> rate;
    // Slot 0 has no bet area, so it gets neither base nor rate. From slot 1 on, the bets sit one
    // place lower: slot 3 reads scoreArray[2] but arrayWinRate[3].
    if (slot > 0) {
        base = state.scoreArray[slot - 1];
        rate = state.arrayWinRate[slot];
    }
    return BRNNCowSprite::create(colour, std::clamp(state.card_all_ox[slot], 0, 13), base, rate,
                                 state.isMyBanker);
}

// Deals one card to each of the five hands before the second round starts, with n running from 1
// to 25 as the cache place. The hands must already be in the table's state, because each back is
// given its byte here and the flip later reads the byte from the card, not from the state.
void BRNNView::runActionSendCard() {
    if (!open_) return;
    takeHandsOff();
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    int n = 0;
    for (int k = 1; k <= 5; ++k) {
        for (int h = 1; h <= 5; ++h) {
            ++n;
            auto back = createBMCard(BRNNCards::kBack, 0, BRNNConfig::zorderEnum::sendCard, n);
            back->setVisible(false);
            back->setPosition(kDealFrom.x, kDealFrom.y);
            const HCPoint first = BRNNConfig::user_card_point[h - 1];
            const float wc = back->contentSize().width;
            // The cards of a hand overlap, each 0.16 of a card's width further right: with a width
            // of 100, the third lies 32 to the right of the first.
            const HCPoint place{first.x + 0.16f * wc * static_cast<float>(k - 1), first.y};
            const auto& hand = table().card_all[h - 1];
            // A hand shorter than five passes 0 for its missing cards, so 25 backs are dealt in
            // any case.
            back->setArgments(place, k, k - 1 < static_cast<int>(hand.size()) ? hand[k - 1] : 0);
            nodes.card_bm_all[h - 1].push_back(back);

            std::weak_ptr<BRNNCardSprite> weakBack = back;
            // The first back sets off after about 0.08 s, the last after 0.32 + 0.42 = 0.74 s. The
            // back stays hidden until its own turn, so no pile shows at the starting point.
            std::vector<engine::FiniteTimeActionPtr> steps{
                engine::DelayTime::create((k - 1) * 0.08 + h / 12.0),
                engine::CallFunc::create([self, weakBack] {
                    auto view = self.lock();
                    if (!view || !view->isOpen()) return;
                    play(kDealSound);
                    if (auto card = weakBack.lock()) card->setVisible(true);
                }),
                engine::EaseExponentialIn::create(engine::MoveTo::create(0.2, {place.x - 2, place.y})),
                engine::DelayTime::create(0.2 - 0.04 * k),
            };
            // The last card's steps end latest, at about 0.94 s, so the flip it starts finds all
            // the hands in place.
            if (k == 5 && h == 5) {
                steps.push_back(engine::CallFunc::create([self] {
                    auto view = self.lock();
                    if (view && view->isOpen()) view->showCowResult();
                }));
            }
            back->runAction(engine::Sequence::create(steps));
        }
    }
}

// Flips the hands one after another: card k of hand i turns after (i - 1) + 0.08 * k seconds, so
// the fifth card of hand 3 waits 2.4 s. It works on the backs that runActionSendCard listed in
// card_bm_all.
void BRNNView::showCowResult() {
    auto cards = cardNode();
    if (!open_ || !cards) return;
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    for (int i = 1; i <= 5; ++i) {
        const HCPoint first = BRNNConfig::user_card_point[i - 1];
        auto badge = makeBadge(i - 1);
        badge->setPosition(first.x + 45, first.y - 10);
        // Added hidden; the flip of the hand's fifth card reveals it.
        badge->setVisible(false);
        cards->addChild(badge, kBadgeZ);
        nodes.cow_word_all.push_back(badge);
        std::weak_ptr<engine::Node> weakBadge = badge;
        // Fixed when the flips are scheduled, so the voice matches the badge even if the state
        // changes before the hand turns.
        const int ox = std::clamp(table().card_all_ox[i - 1], 0, 13);

        const auto backs = nodes.card_bm_all[i - 1];
        for (std::size_t place = 0; place < backs.size(); ++place) {
            auto back = std::dynamic_pointer_cast<BRNNCardSprite>(backs[place].lock());
            if (!back) continue;
            const int k = static_cast<int>(place) + 1;
            std::weak_ptr<BRNNCardSprite> weakBack = back;
            auto turnFace = [self, weakBack, weakBadge, k, ox] {
                auto view = self.lock();
                auto card = weakBack.lock();
                if (!view || !view->isOpen() || !card) return;
                card->setVisible(false);
                card->runAction(engine::ScaleTo::create(0.1, 1.0f));
                const int byte = card->cardNum;
                auto face = view->createCard(BRNNCards::suitOf(byte), BRNNCards::numberOf(byte), k);
                // The back slid 50 to the left while it narrowed. The face starts there with no
                // width and moves 50 to the right as it opens, which ends the flip where the back
                // had lain.
                face->setPosition(card->position());
                face->setScale(0, kCardScale);
                face->setVisible(true);
                face->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2, kCardScale),
                                                      engine::MoveBy::create(0.2, {50, 0})));
                if (k == 5) {
                    if (auto shown = weakBadge.lock()) shown->setVisible(true);
                    play(kVoice + std::to_string(ox));
                }
                // Listed so that takeHandsOff can remove the face before the next deal.
                view->nodes.card_zm_all.push_back(face);
            };
            back->runAction(engine::Sequence::create(
                engine::DelayTime::create((i - 1) + 0.08 * k), engine::CallFunc::create([self] {
                    auto view = self.lock();
                    if (view && view->isOpen()) play(kTurnSound);
                }),
                engine::Spawn::create(engine::ScaleTo::create(0.2, 0.0f, kCardScale),
                                      engine::MoveBy::create(0.2, {-50, 0})),
                engine::CallFunc::create(turnFace)));
        }
    }
}
