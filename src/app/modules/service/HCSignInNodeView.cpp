/*
 * Draws a board for each day in the shared table and plays the steps that follow a successful
 * sign-in. The model calls createBoard after an info reply and signInSucceeded after an accepted
 * sign-in; the second starts a one-time animation, whose event redraws the boards, and two timers,
 * for the award notice and for closing. Day states live in LocalDataSystem and outlast the popup,
 * so onClose resets them and stops the timers.
 */
#include "app/modules/service/HCSignInNodeView.h"

#include <string>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// Above the boards, which are added at order 0, so they cannot cover the button.
constexpr int kButtonZ = 11;
// About half of 255, which dims a day already signed.
constexpr int kSignedOpacity = 127;
const engine::Vec2 kDecorationAt{460, 277};

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

engine::NodePtr boardPart(const engine::NodePtr& board, const char* path) {
    return HCUtilsView::getHCChildByName(board, path);
}

}  // namespace

HC_VIEW(HCSignInNodeView, ViewBase, "app.modules", "service.HCSignInNodeView",
        .RESOURCE_FILENAME = "SignIn", .RESOURCE_PREFIX = "SignIn_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"SignIn_receive"},
        .RESOURCE_SPRITE_FRAME = [] {
            return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Service/SignIn/Source/Image",
                                     "Modules/Service/SignIn/xin_cuilan"},
                                    {}};
        });

std::shared_ptr<HCSignInNodeModel> HCSignInNodeView::model() const {
    return std::dynamic_pointer_cast<HCSignInNodeModel>(getMod());
}

void HCSignInNodeView::onCreate() {
    ViewBase::onCreate();
    boardAry.clear();
    // With isAtou set no request is sent from here, and the boards are drawn when an info reply
    // reaches the model.
    if (!LocalDataSystem::instance().isAtou) {
        if (auto m = model()) m->sendMessageMyGame(0);
    }
}

void HCSignInNodeView::touchUp(const engine::NodePtr& node) {
    if (!node || node->name() != "SignIn_receive") return;
    // The button stays in place until the server accepts; signInSucceeded hides it.
    if (auto m = model()) m->sendMessageMyGame(1);
}

void HCSignInNodeView::createBoard(bool buttonShown) {
    const engine::NodePtr root = getResourceNode();
    if (!root) return;
    // A second info reply draws the boards afresh instead of over the first ones.
    for (const auto& weak : drawn_) {
        if (auto node = weak.lock()) node->removeFromParent();
    }
    // The lists are emptied before drawing so that they describe only the new boards.
    drawn_.clear();
    boardAry.clear();
    // Set again only if a day is waiting. A pointer left from the last drawing would give the
    // success animation the position of a removed node.
    waitSignInNode.reset();

    for (const HCSignInBoard& day : LocalDataSystem::instance().signInIcon) {
        const engine::NodePtr board = layout::create(signInBoard).root;
        if (!board) continue;
        // Hidden at the start because changeSignInBoard only ever turns the mark on, for a signed
        // day.
        if (auto check = boardPart(board, "Board_pg/Board_check")) check->setVisible(false);
        setText(boardPart(board, "Board_pg/Board_day"), std::to_string(day.day));
        setText(boardPart(board, "Board_pg/Board_prizeNum"), std::to_string(day.score));
        if (auto gold = std::dynamic_pointer_cast<engine::Sprite>(boardPart(board, "Board_pg/Board_gold")))
            HCUtilsView::setHCTexture(*gold, "Public_shangchengyouxibi1_" + std::to_string(day.goldImage));
        board->setPosition({day.rect.x, day.rect.y});
        root->addChild(board, 0);
        boardAry.push_back(board);
        // The list holds weak pointers, so a node that has gone in the meantime is simply skipped
        // at the next clearing.
        drawn_.push_back(board);
        // Comes after setPosition because a waiting day places its glow at the board's position.
        changeSignInBoard(board, day.state);
    }
    if (engine::NodePtr receive = field("SignIn_receive")) {
        receive->setLocalZOrder(kButtonZ);
        // Set on each drawing, so a button hidden earlier can come back if the new reply allows
        // signing in.
        receive->setVisible(buttonShown);
    }
    HCTimelineOptions looped;
    looped.frameNumEnd = 54;
    looped.isForever = true;
    waitSignInSuccessful = HCUtilsView::createTimelineAnimation(animation, root, kDecorationAt, looped);
    // Listed as well, so that a second drawing removes this endless loop instead of running two.
    drawn_.push_back(waitSignInSuccessful);
}

// Sets picture and opacity by state. Waiting days have their own picture; unsigned and signed days
// share one and differ by opacity, 255 against 127, and by the check mark. An unknown state leaves
// the board as it is.
void HCSignInNodeView::changeSignInBoard(const engine::NodePtr& board, int state, bool animate) {
    using State = LocalDataSystem::state;
    auto picture = std::dynamic_pointer_cast<engine::Sprite>(boardPart(board, "Board_pg"));
    if (!picture) return;
    switch (state) {
        case State::NOTSIGNIN:
            HCUtilsView::setHCTexture(*picture, "SignIn_qiandaobanzi1");
            picture->setOpacity(255);
            break;
        case State::WAITSIGNIN:
            HCUtilsView::setHCTexture(*picture, "SignIn_qiandaobanzi2");
            picture->setOpacity(255);
            // The glow is a separate node under the root, not a child of the board, so it has to
            // be removed on its own after signing.
            if (animate) {
                HCTimelineOptions looped;
                looped.frameNumEnd = 40;
                looped.isForever = true;
                waitSignInNode = HCUtilsView::createTimelineAnimation(animation1, getResourceNode(),
                                                                      board->position(), looped);
                drawn_.push_back(waitSignInNode);
            }
            break;
        case State::ALREADYSIGNIN:
            HCUtilsView::setHCTexture(*picture, "SignIn_qiandaobanzi1");
            picture->setOpacity(kSignedOpacity);
            if (auto check = boardPart(board, "Board_pg/Board_check")) check->setVisible(true);
            break;
        default:
            break;
    }
}

void HCSignInNodeView::signInSucceeded(std::int64_t score) {
    if (engine::NodePtr receive = field("SignIn_receive")) receive->setVisible(false);
    // Has to run before the glow is removed, because it takes the glow's position for the success
    // animation.
    createSignInSuccessful();
    if (waitSignInNode) {
        waitSignInNode->removeFromParent();
        waitSignInNode.reset();
    }

    std::weak_ptr<HCSignInNodeView> self = std::static_pointer_cast<HCSignInNodeView>(shared_from_this());
    // Both waits start now, so the popup closes 3 seconds after the award notice is due (3.5 -
    // 0.5). Their keys, "signIn1" and "signIn2", share the prefix that onClose uses to stop them.
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // Captures only the score, so the notice does not depend on the view object; closing the popup
    // within the first half second still cancels it.
    waits.waitByKey(std::string(theTimerKey) + "1", kAwardDelay, [score](const std::any&) {
        PromptInfo info;
        info.showInfo = true;
        info.title = LocalDataSystem::instance().localLanguage()->text("signInPrompt");
        info.score = score;
        services().HCPromptCtrl().showTipAward(info);
    });
    waits.waitByKey(std::string(theTimerKey) + "2", kCloseDelay, [self](const std::any&) {
        // The weak pointer lets the timer find the view gone and do nothing, and keeps the timer
        // from holding it alive.
        if (auto view = self.lock()) view->removeWithNode(viewClass().viewName());
    });
}

void HCSignInNodeView::createSignInSuccessful() {
    const engine::NodePtr root = getResourceNode();
    if (!root) return;
    // Without a glow, as when no day was marked waiting, the animation plays at the decoration's
    // place.
    const engine::Vec2 at = waitSignInNode ? waitSignInNode->position() : kDecorationAt;
    std::weak_ptr<HCSignInNodeView> self = std::static_pointer_cast<HCSignInNodeView>(shared_from_this());
    HCTimelineOptions once;
    once.frameNumEnd = 10;
    // The boards change when the animation reports its "signInSuccessful" event, not when the
    // reply arrives; other events are ignored.
    once.eventFrameCall = [self](int, const std::string& name) {
        if (name != kSuccessEvent) return;
        if (auto view = self.lock()) view->redrawBoards();
    };
    waitSignInSuccessful = HCUtilsView::createTimelineAnimation(animation2, root, at, once);
    // Added to the list so that a new drawing clears this animation too.
    drawn_.push_back(waitSignInSuccessful);
}

// Once signed, nothing waits: a board still marked waiting gets its picture without a glow.
void HCSignInNodeView::redrawBoards() {
    const auto& days = LocalDataSystem::instance().signInIcon;
    // Stops at the shorter of the two lists. The model has updated the states by now, so today's
    // board gets its dimmed picture and check mark here.
    for (std::size_t i = 0; i < boardAry.size() && i < days.size(); ++i)
        changeSignInBoard(boardAry[i], days[i].state, false);
}

void HCSignInNodeView::onClose() {
    ViewBase::onClose();
    // Stops the award and closing waits, so neither fires after the popup has been closed by hand.
    services().HCUtilsCoroutine().stopByKeyPrefix(theTimerKey);
    LocalDataSystem& data = LocalDataSystem::instance();
    // The table is shared and outlives this view, so the states are put back for the next opening,
    // which fills them from a new reply.
    for (HCSignInBoard& day : data.signInIcon)
        day.state = LocalDataSystem::state::NOTSIGNIN;
    std::shared_ptr<ViewBase> hall = std::dynamic_pointer_cast<ViewBase>(parent());
    // The current scene stands in when the parent is not a view; without either, the red dots and
    // the card are left alone.
    if (!hall) hall = services().HCUIManager().HCCurrentScene();
    if (hall) {
        LocalDataSystem::queryRedDot(*hall);
        LocalDataSystem::modifyUserInfo(*hall);
    }
    // Cleared so that the next opening sends its own info request from onCreate.
    data.isAtou = false;
}
