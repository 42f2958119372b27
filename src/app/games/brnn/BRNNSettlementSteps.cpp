/*
 * Runs the timed part of a settlement and puts its animated nodes on the table. Delayed steps are
 * one-shot scheduler timers whose ids stay in settlementSteps until they fire or are stopped; a
 * life token tells a late timer that its owner has gone. Effects and panels share one path: build
 * the module, add its root to the table, start its animation and let the animation's callbacks
 * take the root off again. find must come first, since without a table nothing is built and the
 * caller gets null.
 */
#include "app/games/brnn/BRNNSettlementSteps.h"

#include <algorithm>
#include <exception>

#include "app/HCServices.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNFields.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "packages/mvc/ViewBase.h"

namespace {

using BRNNFields::integer;
const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;
using BRNNSettlement::Panel;

const char* const kFont = "Modules/Public/Source/font.ttf";
constexpr int kPanelLastFrame = 72;

engine::Scheduler& scheduler() {
    return engine::Director::get().scheduler();
}

}  // namespace

BRNNSettlementSteps::~BRNNSettlementSteps() {
    stepsStopped();
}

void BRNNSettlementSteps::find(ViewBase& table) {
    table_ = table.shared_from_this();
}

// The timers are stopped first, then the token is replaced: a step queued before this finds its
// weak copy expired, while the fresh token lets the object queue steps again after another find.
void BRNNSettlementSteps::forget() {
    stepsStopped();
    life_ = std::make_shared<int>();
    table_.reset();
}

// ---- timed steps ---------------------------------------------------------------------------------

void BRNNSettlementSteps::stepQueued(double delay, std::function<void()> step) {
    // The id is known only when scheduleOnce returns, but the callback built for that call needs
    // it, so both share a heap cell that is filled on return.
    auto id = std::make_shared<engine::TimerId>();
    std::weak_ptr<int> life = life_;
    *id = scheduler().scheduleOnce(
        [this, life, id, step = std::move(step)](double) {
            // The token is tested before the object is touched, as `this` may already be
            // destroyed. The id leaves the list before the step runs, so a step that queues
            // another or stops them all works on a list without the fired timer.
            if (life.expired()) return;
            std::erase(settlementSteps, *id);
            step();
        },
        delay);
    settlementSteps.push_back(*id);
}

void BRNNSettlementSteps::stepsStopped() {
    for (engine::TimerId id : settlementSteps)
        scheduler().unschedule(id);
    settlementSteps.clear();
}

// ---- timeline effects and result panels ----------------------------------------------------------

engine::NodePtr BRNNSettlementSteps::effectPlayed(engine::Vec2 position, const std::string& module,
                                                  int lastFrame, bool loop) {
    auto table = table_.lock();
    if (!table) return nullptr;
    layout::Created made;
    try {
        made = layout::create(module);
    } catch (const std::exception& e) {
        // A module that cannot be built costs only its effect: the error is logged, and the
        // settlement goes on with null in place of the node.
        HC_LOG(Error) << "brnn: " << module << " cannot be played: " << e.what();
        return nullptr;
    }
    const engine::NodePtr root = made.root;
    root->setPosition(position);
    root->runAction(made.animation);
    made.animation->gotoFrameAndPlay(0, lastFrame, loop);
    if (!loop) {
        // A weak pointer, because the animation keeps this callback and the root runs the
        // animation; a strong one would tie the root to itself.
        std::weak_ptr<engine::Node> weak = root;
        auto remove = [weak] {
            if (auto node = weak.lock()) node->removeFromParent();
        };
        made.animation->setFrameEventCallback([remove](int, const std::string& name) {
            if (name == "last") remove();
        });
        made.animation->setLastFrameCallback(remove);
    }
    table->addChild(root);
    return root;
}

engine::NodePtr BRNNSettlementSteps::panelOpened(Panel panel, std::int64_t myTotal, const Json& top,
                                                 std::int64_t bankerTotal, int bankerFace) {
    auto table = table_.lock();
    if (!table || panel == Panel::None) return nullptr;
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
    table->addChild(root, BRNNConfig::zorderEnum::successAnimationZorder);
    std::weak_ptr<engine::Node> weak = root;
    auto remove = [weak] {
        if (auto node = weak.lock()) node->removeFromParent();
    };

    if (auto holder = root->getChildByName("slshuzi_3")) {
        auto number = engine::ui::Text::create(BRNNSettlement::panelNumber(panel, myTotal), kFont, 60);
        number->setTextColor({255, 255, 255, 255});
        number->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = holder->contentSize();
        // With the anchor in its middle, half the holder's size centres the text: a holder of 200
        // by 60 puts it at (100, 30).
        number->setPosition(size.width / 2, size.height / 2);
        holder->addChild(number);
    }
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(root->getChildByName("Button_1")))
        button->addClickEventListener([remove](const engine::ui::WidgetPtr&) { remove(); });
    handleTopThreeInfo(root->getChildByName("sltouxiang_2"), top, bankerTotal, bankerFace);

    root->runAction(made.animation);
    made.animation->gotoFrameAndPlay(0, kPanelLastFrame, false);
    const std::string endEvent = info.endEvent;
    made.animation->setFrameEventCallback([remove, endEvent](int, const std::string& name) {
        if (name == endEvent) remove();
    });
    if (services().installed.HCUtilsSound) services().HCUtilsSound().playSound(info.sound);
    return root;
}

void BRNNSettlementSteps::handleTopThreeInfo(const engine::NodePtr& strip, const Json& top,
                                             std::int64_t bankerTotal, int bankerFace) {
    const engine::NodePtr panel = strip ? strip->getChildByName("brnn_Panel_1") : nullptr;
    if (!panel) return;
    auto showFace = [](const engine::NodePtr& slot, int face) {
        auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(slot->getChildByName("head_pic"));
        if (!head) return;
        // The size is taken before the picture is loaded and put back afterwards, so that the slot
        // keeps its layout whatever the picture measures.
        const engine::Size size = head->contentSize();
        head->loadTexture(BRNNRules::avatarOf(face));
        head->setContentSize(size);
        head->setScale(0.68f);
    };
    const std::size_t records = top.is_array() ? top.size() : 0;
    // Slots are named from 1, records counted from 0. With two records brnn_headPos1 and
    // brnn_headPos2 are filled and brnn_headPos3 is hidden; anything but an array counts as no
    // records and hides all three.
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
    showFace(banker, bankerFace);
    if (auto amount = std::dynamic_pointer_cast<engine::ui::Text>(banker->getChildByName("brnn_my_score")))
        amount->setString(HCUtilsAide::numberToKW(bankerTotal));
}
