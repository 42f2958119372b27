// The bull table's settlement on screen: the banker's collection and payment, the chips to the winners,

#include "app/games/brnn/BRNNFields.h"
// the pool and seat glows, the result panels and the timeline effects played on the table.
#include <algorithm>
#include <exception>

#include "app/HCServices.h"
#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/BRNNView.h"
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace {

using BRNNFields::integer;
const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;
using BRNNSettlement::Panel;

const char* const kChipSound = "BRNN/audio/send_bet_to_table";
const char* const kPoolGlow = "Games/BRNN/anim/brcjiangchi";
const char* const kHeadGlow = "Games/BRNN/anim/brctouxiangguangxiao";
const char* const kFont = "Modules/Public/Source/font.ttf";
constexpr int kPanelLastFrame = 72;

engine::Scheduler& scheduler() {
    return engine::Director::get().scheduler();
}

HCPoint placeOf(int chair) {
    return BRNNConfig::keyLocPos[static_cast<std::size_t>(std::clamp(chair, 1, 10))];
}

}  // namespace

// ---- timed steps ---------------------------------------------------------------------------------

void BRNNView::settlementStep(double delay, std::function<void(BRNNView&)> step) {
    auto id = std::make_shared<engine::TimerId>();
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    *id = scheduler().scheduleOnce(
        [self, id, step = std::move(step)](double) {
            auto view = self.lock();
            if (view) std::erase(view->settlementSteps, *id);
            if (!view || !view->isOpen()) return;
            step(*view);
        },
        delay);
    settlementSteps.push_back(*id);
}

void BRNNView::stopSettlementSteps() {
    for (engine::TimerId id : settlementSteps)
        scheduler().unschedule(id);
    settlementSteps.clear();
}

// ---- the banker's collection and payment ---------------------------------------------------------

void BRNNView::bankerSettlement(int area, std::int64_t result) {
    if (area < 1 || area > 4) return;
    const std::size_t index = static_cast<std::size_t>(area - 1);
    if (result > 0) {
        const auto& chips = nodes.areaArrayArray[index];
        for (const BRNNSettlement::ChipMove& move : BRNNSettlement::collection(chips.size())) {
            BRNNActionUtil::areaToPlayerAction(placeOf(move.chair), chips[move.chip].lock(),
                                               move.delayFactor);
        }
        return;
    }
    const int paid = BRNNSettlement::paidChips(result);
    if (paid <= 0) return;
    settlementStep(1.0, [area, paid](BRNNView& view) {
        services().HCUtilsSound().playSound(kChipSound);
        const engine::NodePtr cards = view.field("brnn_card_node");
        for (int j = 1; j <= paid; ++j) {
            const HCPoint to = BRNNActionUtil::getRandomNum(view.areaArray, area, cards);
            view.listChip(area, BRNNActionUtil::addBetAction(placeOf(BRNNConfig::bankerChairID), to, area,
                                                             BRNNView::coin_delay * j, cards));
        }
    });
}

void BRNNView::schedulePoolGlow() {
    settlementStep(1.5, [](BRNNView& view) { view.playTimelineAnimation({567, 492}, kPoolGlow, 20, false); });
}

void BRNNView::showBankerScore(std::int64_t coins) {
    bankerBlock.bankerCoinsChanged(std::max<std::int64_t>(0, coins));
}

void BRNNView::showSeatScore(int seat, std::int64_t coins) {
    if (seat < 0 || seat > 5) return;
    seats.seatCoinsChanged(seat, coins, 0);
}

// ---- the distribution ----------------------------------------------------------------------------

void BRNNView::scheduleCoinToPlayer(const BRNNSettlement::Round& round) {
    settlementStep(3.0, [round](BRNNView& view) { view.coinToPlayer(round); });
}

void BRNNView::coinToPlayer(const BRNNSettlement::Round& round) {
    bool handedOut = false;
    for (std::size_t area = 0; area < 4; ++area) {
        if (round.banker[area] >= 0) continue;
        std::vector<int> recipients = round.recipients[area];
        if (table().CurrentStandPlayerCount.value_or(0) > 0)
            recipients.push_back(BRNNConfig::standChairID);
        areaToCoinPlayer(nodes.areaArrayArray[area], recipients);
        handedOut = true;
    }
    if (handedOut) services().HCUtilsSound().playSound(kChipSound);
    settlementStep(1.0, [round](BRNNView& view) {
        for (int chair : round.glows) {
            const HCPoint at = placeOf(chair);
            const float raised = chair == BRNNConfig::ownerChairID ? 0 : 10;
            view.playTimelineAnimation({at.x, at.y + raised}, kHeadGlow, 16, false);
        }
        view.showResultPanel(round.myTotal, round.top, round.banker[4]);
    });
}

void BRNNView::areaToCoinPlayer(const std::vector<std::weak_ptr<engine::Node>>& chips,
                                const std::vector<int>& recipients) {
    for (const BRNNSettlement::ChipMove& move : BRNNSettlement::split(chips.size(), recipients)) {
        BRNNActionUtil::areaToPlayerAction(placeOf(move.chair), chips[move.chip].lock(), move.delayFactor);
    }
}

// ---- timeline effects and result panels ----------------------------------------------------------

engine::NodePtr BRNNView::playTimelineAnimation(engine::Vec2 position, const std::string& module,
                                                int lastFrame, bool loop) {
    layout::Created made;
    try {
        made = layout::create(module);
    } catch (const std::exception& e) {
        HC_LOG(Error) << "brnn: " << module << " cannot be played: " << e.what();
        return nullptr;
    }
    const engine::NodePtr root = made.root;
    root->setPosition(position);
    root->runAction(made.animation);
    made.animation->gotoFrameAndPlay(0, lastFrame, loop);
    if (!loop) {
        std::weak_ptr<engine::Node> weak = root;
        auto remove = [weak] {
            if (auto node = weak.lock()) node->removeFromParent();
        };
        made.animation->setFrameEventCallback([remove](int, const std::string& name) {
            if (name == "last") remove();
        });
        made.animation->setLastFrameCallback(remove);
    }
    addChild(root);
    return root;
}

engine::NodePtr BRNNView::showResultPanel(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    switch (BRNNSettlement::panelFor(myTotal, table().scoreArray)) {
        case Panel::Win:
            return playWinAnimation(myTotal, top, bankerTotal);
        case Panel::Lose:
            return playLoseAnimation(myTotal, top, bankerTotal);
        case Panel::Zero:
            return playZeroAnimation(myTotal, top, bankerTotal);
        case Panel::None:
            break;
    }
    return nullptr;
}

engine::NodePtr BRNNView::playWinAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return playPanel(Panel::Win, myTotal, top, bankerTotal);
}

engine::NodePtr BRNNView::playLoseAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return playPanel(Panel::Lose, myTotal, top, bankerTotal);
}

engine::NodePtr BRNNView::playZeroAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return playPanel(Panel::Zero, myTotal, top, bankerTotal);
}

engine::NodePtr BRNNView::playPanel(Panel panel, std::int64_t myTotal, const Json& top,
                                    std::int64_t bankerTotal) {
    const BRNNSettlement::PanelInfo info = BRNNSettlement::panelInfo(panel);
    layout::Created made;
    try {
        made = layout::create(info.module);
    } catch (const std::exception& e) {
        HC_LOG(Error) << "brnn: the result panel " << info.module << " cannot be built: " << e.what();
        return nullptr;
    }
    const engine::NodePtr root = made.root;
    root->setPosition(568, 320);
    addChild(root, BRNNConfig::zorderEnum::successAnimationZorder);
    std::weak_ptr<engine::Node> weak = root;
    auto remove = [weak] {
        if (auto node = weak.lock()) node->removeFromParent();
    };

    if (auto holder = root->getChildByName("slshuzi_3")) {
        auto number = engine::ui::Text::create(BRNNSettlement::panelNumber(panel, myTotal), kFont, 60);
        number->setTextColor({255, 255, 255, 255});
        number->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = holder->contentSize();
        number->setPosition(size.width / 2, size.height / 2);
        holder->addChild(number);
    }
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(root->getChildByName("Button_1")))
        button->addClickEventListener([remove](const engine::ui::WidgetPtr&) { remove(); });
    handleTopThreeInfo(root->getChildByName("sltouxiang_2"), top, bankerTotal);

    root->runAction(made.animation);
    made.animation->gotoFrameAndPlay(0, kPanelLastFrame, false);
    const std::string endEvent = info.endEvent;
    made.animation->setFrameEventCallback([remove, endEvent](int, const std::string& name) {
        if (name == endEvent) remove();
    });
    services().HCUtilsSound().playSound(info.sound);
    return root;
}

void BRNNView::handleTopThreeInfo(const engine::NodePtr& strip, const Json& top, std::int64_t bankerTotal) {
    const engine::NodePtr panel = strip ? strip->getChildByName("brnn_Panel_1") : nullptr;
    if (!panel) return;
    auto showFace = [](const engine::NodePtr& slot, int face) {
        auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(slot->getChildByName("head_pic"));
        if (!head) return;
        const engine::Size size = head->contentSize();
        head->loadTexture(BRNNRules::avatarOf(face));
        head->setContentSize(size);
        head->setScale(0.68f);
    };
    const std::size_t records = top.is_array() ? top.size() : 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::NodePtr slot = panel->getChildByName("brnn_headPos" + std::to_string(i + 1));
        if (!slot) continue;
        if (i >= records) {
            slot->setVisible(false);
            continue;
        }
        const Json& record = top[i];
        if (auto amount =
                std::dynamic_pointer_cast<engine::ui::Text>(slot->getChildByName("brnn_score_text")))
            amount->setString(HCUtilsAide::numberToKW(integer(record, "WinLostScore")));
        showFace(slot, BRNNRules::faceOf(member(record, "PlayerInfo")));
    }
    const engine::NodePtr banker = panel->getChildByName("brnn_my_pos");
    if (!banker) return;
    const BRNNTableState& state = table();
    int face = 0;
    if (!state.isSystemBanker) {
        const Json& base = member(state.bankerInfo, "BaseInfo");
        face = state.isMyBanker && state.owner_faceId ? *state.owner_faceId : BRNNRules::faceOf(base);
    }
    showFace(banker, face);
    if (auto amount = std::dynamic_pointer_cast<engine::ui::Text>(banker->getChildByName("brnn_my_score")))
        amount->setString(HCUtilsAide::numberToKW(bankerTotal));
}
