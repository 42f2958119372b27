// The bull table's cards: the deal of 25 backs, the flip of the hands one a second with their badges,
// the face and back caches, and the badge of a hand. Every delayed step checks that the table is still
// published; the table's close empties the card node, which ends every running card action with it.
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

std::shared_ptr<BRNNCardSprite> BRNNView::createBMCard(int suit, int number, int z, int dealIndex) {
    BRNNConfig& config = BRNNConfig::instance();
    auto& backs = config.caches.cardBMCacheArray;
    if (dealIndex < 1) dealIndex = 1;
    if (static_cast<int>(backs.size()) < dealIndex) backs.resize(dealIndex);
    auto& card = backs[dealIndex - 1];
    if (!card) card = BRNNCardSprite::create(suit, number);
    refresh(*card);
    if (auto cards = cardNode()) cards->addChild(card, z);
    return card;
}

void BRNNView::getUserPokerByType(std::vector<int>& hand) {
    BRNNConfig& config = BRNNConfig::instance();
    BRNNCards::cardDataSortF(hand);
    config.state.card_out_data.assign(hand.begin(), hand.begin() + std::min<std::size_t>(5, hand.size()));
}

int BRNNView::getCardRealValue(const int* byte) {
    return byte ? BRNNCards::numberOf(*byte) : 10;
}

void BRNNView::takeHandsOff() {
    BRNNConfig& config = BRNNConfig::instance();
    auto off = [](const BRNNConfig::NodeRef& ref) {
        if (auto node = ref.lock()) {
            node->stopAllActions();
            node->removeFromParent();
        }
    };
    for (const auto& slot : config.nodes.card_bm_all)
        std::for_each(slot.begin(), slot.end(), off);
    std::for_each(config.nodes.card_zm_all.begin(), config.nodes.card_zm_all.end(), off);
    std::for_each(config.nodes.cow_word_all.begin(), config.nodes.cow_word_all.end(), off);
    config.nodes.card_bm_all = {};
    config.nodes.card_zm_all.clear();
    config.nodes.cow_word_all.clear();
}

engine::NodePtr BRNNView::makeBadge(int slot) {
    const BRNNTableState& state = BRNNConfig::instance().state;
    const int colour = BRNNCowSprite::colourOf(slot, state.loseWinInfo[slot], state.isMyBanker);
    std::optional<std::int64_t> base;
    std::optional<int> rate;
    if (slot > 0) {
        base = state.scoreArray[slot - 1];
        rate = state.arrayWinRate[slot];
    }
    return BRNNCowSprite::create(colour, std::clamp(state.card_all_ox[slot], 0, 13), base, rate,
                                 state.isMyBanker);
}

void BRNNView::runActionSendCard() {
    BRNNConfig* config = BRNNConfig::published();
    if (!config) return;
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
            const HCPoint place{first.x + 0.16f * wc * static_cast<float>(k - 1), first.y};
            const auto& hand = config->state.card_all[h - 1];
            back->setArgments(place, k, k - 1 < static_cast<int>(hand.size()) ? hand[k - 1] : 0);
            config->nodes.card_bm_all[h - 1].push_back(back);

            std::weak_ptr<BRNNCardSprite> weakBack = back;
            std::vector<engine::FiniteTimeActionPtr> steps{
                engine::DelayTime::create((k - 1) * 0.08 + h / 12.0),
                engine::CallFunc::create([weakBack] {
                    if (!BRNNConfig::published()) return;
                    play(kDealSound);
                    if (auto card = weakBack.lock()) card->setVisible(true);
                }),
                engine::EaseExponentialIn::create(engine::MoveTo::create(0.2, {place.x - 2, place.y})),
                engine::DelayTime::create(0.2 - 0.04 * k),
            };
            if (k == 5 && h == 5) {
                steps.push_back(engine::CallFunc::create([self] {
                    auto view = self.lock();
                    if (BRNNConfig::published() && view) view->showCowResult();
                }));
            }
            back->runAction(engine::Sequence::create(steps));
        }
    }
}

void BRNNView::showCowResult() {
    BRNNConfig* config = BRNNConfig::published();
    auto cards = cardNode();
    if (!config || !cards) return;
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    for (int i = 1; i <= 5; ++i) {
        const HCPoint first = BRNNConfig::user_card_point[i - 1];
        auto badge = makeBadge(i - 1);
        badge->setPosition(first.x + 45, first.y - 10);
        badge->setVisible(false);
        cards->addChild(badge, kBadgeZ);
        config->nodes.cow_word_all.push_back(badge);
        std::weak_ptr<engine::Node> weakBadge = badge;
        const int ox = std::clamp(config->state.card_all_ox[i - 1], 0, 13);

        const auto backs = config->nodes.card_bm_all[i - 1];
        for (std::size_t place = 0; place < backs.size(); ++place) {
            auto back = std::dynamic_pointer_cast<BRNNCardSprite>(backs[place].lock());
            if (!back) continue;
            const int k = static_cast<int>(place) + 1;
            std::weak_ptr<BRNNCardSprite> weakBack = back;
            auto turnFace = [self, weakBack, weakBadge, k, ox] {
                auto view = self.lock();
                auto card = weakBack.lock();
                BRNNConfig* table = BRNNConfig::published();
                if (!table || !view || !card) return;
                card->setVisible(false);
                card->runAction(engine::ScaleTo::create(0.1, 1.0f));
                const int byte = card->cardNum;
                auto face = view->createCard(BRNNCards::suitOf(byte), BRNNCards::numberOf(byte), k);
                face->setPosition(card->position());
                face->setScale(0, kCardScale);
                face->setVisible(true);
                face->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2, kCardScale),
                                                      engine::MoveBy::create(0.2, {50, 0})));
                if (k == 5) {
                    if (auto shown = weakBadge.lock()) shown->setVisible(true);
                    play(kVoice + std::to_string(ox));
                }
                table->nodes.card_zm_all.push_back(face);
            };
            back->runAction(engine::Sequence::create(
                engine::DelayTime::create((i - 1) + 0.08 * k), engine::CallFunc::create([] {
                    if (BRNNConfig::published()) play(kTurnSound);
                }),
                engine::Spawn::create(engine::ScaleTo::create(0.2, 0.0f, kCardScale),
                                      engine::MoveBy::create(0.2, {-50, 0})),
                engine::CallFunc::create(turnFace)));
        }
    }
}
