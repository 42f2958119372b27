/*
 * Runs the slot's main screen through a spin cycle driven by keyed timers. touchGo takes the stake
 * and sends the request, myTouchDown lands the reels, stopTurn looks at the won lines,
 * winWindowsAction plays them, and showOrHiedMaskLayer opens the win panel and later collects the
 * win. _isStopGame keeps a second spin out while one is in play, and _isAutomatic makes the cycle
 * start itself again. A pending Mary game leads to its own scene instead of the panel. Timer
 * callbacks hold the view weakly, and closing the screen stops every timer under its key prefix.
 */
#include "app/games/shz/mainGame/SHZMainGameLayerView.h"

#include "app/HCApp.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZChinesePrompt.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZLinesNodeView.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "app/games/shz/other/SHZZheZhaoLayerColor.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

constexpr const char* kImages = "Games/SHZ/MainGameScene/Sources/Image/";
constexpr const char* kMaryScene = "shz.maryGame.SHZMaryGameLayerView";
constexpr const char* kDragonSound = "Games/SHZ/Music/shz_laohuji_feilong";
constexpr const char* kBack = "SHZ_back";
constexpr const char* kHead = "SHZ_headBtn";
constexpr const char* kShop = "SHZ_shop";
constexpr int kLayoutZ = 2;
constexpr int kExitPanelZ = 101;
// The timers of one spin cycle (1-9); the idle count (10) and the leaving's fallback (11) are not.
constexpr int kCycleTimers = 9;
// Kept outside 1 to 9 so that opening the win panel, which stops the cycle's timers, leaves the
// idle count running.
constexpr int kIdleTimer = 10;

// Timer 2 becomes shz_Main_2; the shared prefix is what lets onClose stop all of them in one call.
std::string timerKey(int timer) {
    return std::string(SHZMainGameLayerModel::_theTimerKey) + std::to_string(timer);
}

HCUtilsCoroutine& coroutine() {
    return services().HCUtilsCoroutine();
}

SpriteFrameLists imageFolders() {
    SpriteFrameLists lists;
    for (const char* folder : {"ButtonAndLights", "Dragon_feichu", "LineAndWindows", "Other"})
        lists.imageFolders.push_back(std::string(kImages) + folder);
    for (int t = 1; t <= 10; ++t)
        lists.imageFolders.push_back(std::string(kImages) + "Result/result" + std::to_string(t));
    lists.imageFolders.push_back("Games/SHZ/Source/Image");
    lists.imageFolders.push_back("Modules/Public/Source/Image");
    return lists;
}

}  // namespace

// The seven bound names are the ones touchUp tells apart, so a button added here needs a branch
// there as well.
HC_VIEW(SHZMainGameLayerView, HCGame, "app.games", "shz.mainGame.SHZMainGameLayerView",
        .RESOURCE_FILENAME = "SHZMainGame", .RESOURCE_PREFIX = "SHZ_",
        .RESOURCE_BINDING =
            std::vector<ResourceBinding>{SHZSpinButtons::kBetUp, SHZSpinButtons::kBetDown, SHZSpinButtons::kStart,
                                         SHZSpinButtons::kAutomatic, kBack, kHead, kShop},
        .RESOURCE_SPRITE_FRAME = imageFolders, .BACK_VIEW = HCRoomListView::viewClass().viewName(),
        .keyHandler = viewMethod(&SHZMainGameLayerView::keyHandler));

std::weak_ptr<SHZMainGameLayerView> SHZMainGameLayerView::weakSelf() {
    return std::static_pointer_cast<SHZMainGameLayerView>(shared_from_this());
}

// Prefers the model kept since onCreate and asks the base class otherwise. The result can be null,
// so callers check it.
std::shared_ptr<SHZMainGameLayerModel> SHZMainGameLayerView::model() const {
    if (model_) return model_;
    return std::dynamic_pointer_cast<SHZMainGameLayerModel>(getMod());
}

// Runs a member step after the delay. The view is held weakly, so a wait neither keeps a closed
// screen alive nor calls into a destroyed one.
void SHZMainGameLayerView::after(int timer, double seconds, void (SHZMainGameLayerView::*step)()) {
    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    coroutine().waitByKey(timerKey(timer), seconds, [self, step](const std::any&) {
        if (auto view = self.lock()) (view.get()->*step)();
    });
}

void SHZMainGameLayerView::onCreate() {
    HCGame::onCreate();
    model_ = std::dynamic_pointer_cast<SHZMainGameLayerModel>(getMod());
    if (model_) {
        std::shared_ptr<SHZMainGameLayerView> self = std::static_pointer_cast<SHZMainGameLayerView>(shared_from_this());
        // This pointer shares the view's ownership but points at its screen member. The model
        // keeps it weakly, so its page expires together with the view and no separate lifetime has
        // to be managed.
        model_->pageAttached(std::shared_ptr<SHZMainGamePage>(self, &screen));
    }
    buttons.find(*this);
}

void SHZMainGameLayerView::onShow() {
    HCGame::onShow();
    SHZGameNumber& number = SHZGameNumber::instance();
    if (auto layout = getResourceNode()) layout->setLocalZOrder(kLayoutZ);
    if (auto panel = field(kExitPanel)) {
        panel->setVisible(false);
        panel->setLocalZOrder(kExitPanelZ);
    }
    if (auto layout = getResourceNode()) score.made(*layout, HCFields::integer(number._userMessage, "Score"));

    // The symbols of the last reply outlive the screen, so coming back from another scene shows
    // the board that was left.
    grid.placed(*this, SHZMainGameLayerModel::_receiveBackmarkAry());

    _lineLayer = std::dynamic_pointer_cast<SHZLinesNodeView>(
        services().HCApp().createView(SHZLinesNodeView::viewClass().viewName()));
    if (_lineLayer) addChild(_lineLayer, kLinesZ);

    // The first opening of a visit logs in, and the fields are filled when the player push
    // arrives. A later opening, such as the return from the Mary scene, already has the record and
    // fills them straight away.
    if (!number._isLogin) {
        services().HCUtilsEffect().waitLoad();
        number._isLogin = true;
        // A visit starts here: a later close resets it only when the login scene has been made since.
        session().HCIsJumpHell = false;
        if (auto mine = model()) mine->sendLoginMsg();
    } else {
        screen.forAssignment();
    }
    // A win still pending when the screen opens is added now, since the panel that would have
    // collected it is gone.
    if (number._winScore != 0) screen.speciallyGoodEffect(true);

    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    // Ticks once a second until its key is stopped, either by idleTicked when the time is up or by
    // onClose.
    coroutine().waitByKey(
        timerKey(kIdleTimer), 1,
        [self](const std::any&) {
            if (auto view = self.lock()) view->idleTicked();
        },
        {}, -1);

    if (services().settings().getString(SHZGameNumber::_shzGameStart).empty()) showHint();
}

void SHZMainGameLayerView::onClose() {
    auto mine = model();
    HCGame::onClose();
    SHZGameNumber& number = SHZGameNumber::instance();
    // The record and its window nodes are dropped only when the player really leaves. A change to
    // the Mary scene sets neither flag, so the bet, the login mark and the pending win survive
    // until the return.
    if (_isBack || session().HCIsJumpHell) {
        number.resetNumberState();
        _isBack = false;
        for (const auto& window : number._windowNodeAry)
            window->removeFromParent();
        number._windowNodeAry.clear();
    }
    stopAllActions();
    stopMainSounds();
    services().HCUtilsSound().stopAllEffects();
    if (mine) mine->resetNumber();
    coroutine().stopByKey(timerKey(kIdleTimer));
    if (_lineLayer) _lineLayer->_nodeArray = {};
    // Takes in the spin cycle's waits and the leaving's fallback, so nothing scheduled here fires
    // over the next scene.
    coroutine().stopByKeyPrefix(_theTimerKey);
    buttons.forget();
    score.forget();
    model_.reset();
}

// --- filling and score

// --- buttons

void SHZMainGameLayerView::touchUp(const engine::NodePtr& sender) {
    if (!sender) return;
    const std::string& name = sender->name();
    if (name == SHZSpinButtons::kBetUp) {
        betPressed(true);
    } else if (name == SHZSpinButtons::kBetDown) {
        betPressed(false);
    } else if (name == SHZSpinButtons::kStart) {
        startOnClick();
    } else if (name == SHZSpinButtons::kAutomatic) {
        automaticOnClick();
    } else if (name == kBack) {
        screen.backRoom();
    } else if (name == kHead) {
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return;
        auto card = std::dynamic_pointer_cast<SmallPersonalView>(
            scene->showWithNode(SmallPersonalView::viewClass().viewName()));
        if (card) card->forAssignment({{"Score", screen.shownScore()}});
    } else if (name == kShop) {
        if (auto scene = services().HCUIManager().HCCurrentScene()) scene->showWithNode(LocalDataSystem::gameSmallShop);
    }
}

// Asks the rules for the neighbouring step at the current house level and score. No step means the
// bet cannot move that way: the player gets a toast and the bet stays as it was.
void SHZMainGameLayerView::betPressed(bool up) {
    SHZGameNumber& number = SHZGameNumber::instance();
    SoundSlot& click = number._mainSound["anniu"];
    click.ID = services().HCUtilsSound().playSound(click.path);
    const int level = number._houseNum.value_or(1);
    const std::optional<int> step = up ? SHZMainGameRules::betStepUp(level, number._nowNum, screen.shownScore())
                                       : SHZMainGameRules::betStepDown(level, number._nowNum, screen.shownScore());
    if (!step) {
        HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()), SHZChinesePrompt::filling);
        return;
    }
    number.setHouseScore(level, *step);
    setSubsection();
}

void SHZMainGameLayerView::startOnClick() {
    if (!buttons.showsStop()) {
        touchGo();
        return;
    }
    // Both the flag and the timer are cleared before the reels are stopped by hand; otherwise the
    // 2.5 s wait could land the same spin a second time.
    _isTurn = false;
    coroutine().stopByKey(timerKey(2));
    myTouchDown(true, false);
}

// Switching on needs a score that covers the total bet and starts the first spin at once.
// Switching off lets a running spin finish and only prevents the next one.
void SHZMainGameLayerView::automaticOnClick() {
    SHZGameNumber& number = SHZGameNumber::instance();
    if (!_isAutomatic) {
        if (screen.shownScore() < number._nowBetAllPoints) {
            HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()), SHZChinesePrompt::insufficientPoints);
            return;
        }
        _isAutomatic = true;
        touchGo();
        // Set after touchGo, which gives both buttons their spinning look; in the other order that
        // look would replace the automatic one.
        screen.setAutomaticBtnType(2);
        screen.setStartBtnType(3);
        return;
    }
    _isAutomatic = false;
    screen.setAutomaticBtnType(0);
    // Type 2 while a spin is still in play, type 0 when a new one may be started.
    screen.setStartBtnType(_isStopGame ? 2 : 0);
}

// --- the spin cycle

void SHZMainGameLayerView::touchGo() {
    // One spin at a time: the flag is set further down and cleared by resetStartAndAutomaticBtn or
    // by collecting the win.
    if (_isStopGame) return;
    auto mine = model();
    if (!mine) return;
    SHZGameNumber& number = SHZGameNumber::instance();
    // Automatic play collects the previous win first. This has to come before the score check, so
    // that a win can pay for the next stake: with 50 left, 100 pending and a bet of 90, the spin
    // goes ahead.
    if (_isAutomatic) showOrHiedMaskLayer(false);
    const std::optional<std::int64_t> bet = SHZMainGameRules::betScoreOf(screen.allBetScoreText());
    // Pressing for a spin counts as activity and starts the idle count again.
    _exitTime = 0;
    engine::KeyValueStore& store = services().settings();
    if (store.getString(SHZGameNumber::_shzGameStart).empty()) {
        store.setString(SHZGameNumber::_shzGameStart, "1");
        hideHint();
    }
    // No spin without cover for the bet or with a label that does not read as an amount. A score
    // under kReliefBelow also sends the relief query.
    if (screen.shownScore() < number._nowBetAllPoints || !bet) {
        if (screen.shownScore() < kReliefBelow) mine->sendMessageMyGame(1);
        return;
    }
    screen.setStartBtnType(1);
    screen.setAutomaticBtnType(1);
    // The stake leaves the shown score at once, without waiting for the reply: 1000 with a bet of
    // 90 shows 910 while the reels turn.
    screen.speciallyGoodEffect(false, *bet);
    // Cleared before the request goes out, so the reply to the previous spin cannot pass for this
    // one's.
    mine->state()._isBackOnSever = false;
    _isStopGame = true;
    grid.spinStarted();
    _isTurn = true;
    mine->sendMessageMyGame(0);
    buttons.betsEnabled(false);
    SoundSlot& turning = number._mainSound["zhuandong"];
    turning.ID = services().HCUtilsSound().playSound(turning.path);
    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    // Gives the reels 2.5 s of turning. They land from here only if the reply is in by then and
    // the player has not stopped them by hand.
    coroutine().waitByKey(timerKey(2), 2.5, [self](const std::any&) {
        auto view = self.lock();
        if (!view) return;
        auto spinning = view->model();
        if (spinning && spinning->state()._isBackOnSever && view->_isTurn) view->myTouchDown(false, true);
    });
}

// Only slots with an ID are stopped, and the ID is then dropped, so a second call does not stop
// the same sound again.
void SHZMainGameLayerView::stopMainSounds() {
    for (auto& [name, slot] : SHZGameNumber::instance()._mainSound) {
        if (!slot.ID) continue;
        services().HCUtilsSound().stopSound(slot.path);
        slot.ID.reset();
    }
}

// Lands the reels in one of two ways, both ending in stopTurn. A stop by hand halts every window
// together and ends automatic play; the timed stop lets the windows halt in turn and leaves
// automatic play as it is.
void SHZMainGameLayerView::myTouchDown(bool byHand, bool staggered) {
    screen.setStartBtnType(3);
    screen.setAutomaticBtnType(3);
    if (byHand || !staggered) {
        _isAutomatic = false;
        stopMainSounds();
        grid.stoppedAtOnce();
        after(7, 0.1, &SHZMainGameLayerView::stopTurn);
        return;
    }
    grid.stoppedStaggered();
    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    // Waits one stop step per window, so stopTurn runs when the staggered stop has had time to
    // reach the last window; the turning sound lasts until then.
    coroutine().waitByKey(timerKey(6), SHZReelGrid::kStopStep * SHZGameNumber::kWindows, [self](const std::any&) {
        auto view = self.lock();
        if (!view) return;
        view->stopTurn();
        view->stopMainSounds();
    });
}

// Decides what follows the landing. Without won lines the buttons return and automatic play spins
// again after 0.5 s. With won lines they are drawn first, and their windows are animated one
// second later.
void SHZMainGameLayerView::stopTurn() {
    const std::vector<LineWinRecord>& lines = SHZMainGameLayerModel::_windowWinAry();
    if (lines.empty()) {
        // Also clears _isStopGame, without which the touchGo scheduled below would return at once.
        screen.resetStartAndAutomaticBtn();
        if (!_isAutomatic) {
            screen.setStartBtnType(0);
        } else {
            screen.setAutomaticBtnType(2);
            after(4, 0.5, &SHZMainGameLayerView::touchGo);
        }
        return;
    }
    // The show can be skipped only for an ordinary win. With a Mary game pending or a full board
    // no skip layer is laid, so the sequence plays to its end.
    if (SHZGameNumber::instance()._maryNum == 0 && !fullBoard()) laySkipLayer();
    if (_lineLayer) {
        for (const LineWinRecord& line : lines)
            _lineLayer->judgementWhichOneLineDisplay(line.idx, false, 1);
    }
    after(3, 1, &SHZMainGameLayerView::winWindowsAction);
}

void SHZMainGameLayerView::winWindowsAction() {
    const std::vector<LineWinRecord> lines = SHZMainGameLayerModel::_windowWinAry();
    grid.winShown(lines, fullBoard().has_value());
    if (_lineLayer) {
        // Each line is given its place in the list, so three lines get 0, 1 and 2 and are told
        // apart in time; the wait below grows by one second for each line to match.
        for (std::size_t k = 0; k < lines.size(); ++k)
            _lineLayer->judgementWhichOneLineDisplay(lines[k].idx, false, 0.6, static_cast<double>(k), true);
    }
    const bool android = services().HCHostBridge().platform() == "android";
    // Three lines take 6.5 s on Android and 6.2 s elsewhere before the show ends.
    const double show = static_cast<double>(lines.size()) + (android ? 3.5 : 3.2);
    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    coroutine().waitByKey(timerKey(5), show, [self](const std::any&) {
        auto view = self.lock();
        if (!view) return;
        view->grid.coloursRestored();
        // A pending Mary game goes on to the dragon and its scene; the win panel is not opened and
        // the buttons stay locked.
        if (SHZGameNumber::instance()._maryNum != 0) {
            view->createMaryDragonAnimation();
            return;
        }
        view->showOrHiedMaskLayer(true);
        view->screen.resetStartAndAutomaticBtn();
    });
}

// Lays a fully transparent layer over the win show. A touch ends automatic play and goes straight
// to the win panel, whose opening stops the cycle's timers, so the show's own end cannot open the
// panel again.
void SHZMainGameLayerView::laySkipLayer() {
    removeSkipLayer();
    _clickLayer = std::dynamic_pointer_cast<SHZZheZhaoLayerColor>(
        services().HCApp().createView(SHZZheZhaoLayerColor::viewClass().viewName()));
    if (!_clickLayer) return;
    _clickLayer->createLayerColor(false, {0, 0, 0, 0});
    std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
    _clickLayer->layerTouchCall([self](const std::any&) {
        auto view = self.lock();
        if (!view) return;
        view->_isAutomatic = false;
        view->showOrHiedMaskLayer(true);
        view->screen.resetStartAndAutomaticBtn();
    });
    const SHZGameNumber::Size size = SHZGameNumber::instance().winSize;
    _clickLayer->setPosition(size.width / 2, size.height / 2);
    addChild(_clickLayer, kSkipZ);
}

void SHZMainGameLayerView::removeSkipLayer() {
    if (!_clickLayer) return;
    _clickLayer->removeFromParent();
    _clickLayer.reset();
}

// Without a model the answer is the same as for a board that is not full.
std::optional<int> SHZMainGameLayerView::fullBoard() const {
    auto mine = model();
    return mine ? mine->state()._isAllFull : std::nullopt;
}

// With true, opens the win panel and ends the show; with false, closes it, credits the pending win
// and makes the screen ready for a new spin. Automatic play passes through both: the panel opens,
// stays for two seconds, and touchGo closes it.
void SHZMainGameLayerView::showOrHiedMaskLayer(bool show) {
    SHZGameNumber& number = SHZGameNumber::instance();
    const std::vector<LineWinRecord> lines = SHZMainGameLayerModel::_windowWinAry();
    if (!show) {
        SoundSlot& collected = number._mainSound["shoufen"];
        collected.ID = services().HCUtilsSound().playSound(collected.path);
        if (_maskLayer) {
            _maskLayer->removeFromParent();
            _maskLayer.reset();
        }
        // Crediting also clears the pending win, so calling this again without a new win leaves
        // the score alone.
        if (number._winScore > 0) screen.speciallyGoodEffect(true);
        _isStopGame = false;
        if (_lineLayer) {
            for (const LineWinRecord& line : lines)
                _lineLayer->stopLineAction(line.idx);
        }
        screen.setStartBtnType(0);
        // Comes last because it empties the won lines; the lines to be stopped above come from a
        // copy taken at the start.
        if (auto mine = model()) mine->resetNumber();
        return;
    }
    // An earlier panel is removed first, so two never lie on top of each other.
    if (_maskLayer) _maskLayer->removeFromParent();
    _maskLayer = std::dynamic_pointer_cast<SHZBiBeiNodeView>(
        services().HCApp().createView(SHZBiBeiNodeView::viewClass().viewName()));
    if (_maskLayer) {
        // The panel receives the view as its host, through the interface and not as the view's own
        // type.
        _maskLayer->openedBy(std::static_pointer_cast<SHZBiBeiHost>(
            std::static_pointer_cast<SHZMainGameLayerView>(shared_from_this())));
        _maskLayer->createLayerColor(true, {0, 0, 0, 150});
        std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
        _maskLayer->layerTouchCall([self](const std::any&) {
            auto view = self.lock();
            // A touch does nothing while a Mary game is pending. Otherwise it ends automatic play,
            // so the next spin waits for the player, and collects the win.
            if (!view || SHZGameNumber::instance()._maryNum != 0) return;
            if (view->_isAutomatic) {
                view->_isAutomatic = false;
                view->screen.setAutomaticBtnType(0);
            }
            view->showOrHiedMaskLayer(false);
        });
        _maskLayer->setPosition(number.winSize.width / 2, number.winSize.height / 2);
        if (auto amount = std::dynamic_pointer_cast<engine::ui::TextBMFont>(_maskLayer->field("SHZ_First_winScore")))
            amount->setString(std::to_string(number._winScore));
        addChild(_maskLayer, kPanelZ);
    }
    // Stops timers 1 to 9, whichever step the cycle was in. This must stay ahead of the automatic
    // wait below, which uses timer 1 and would be cancelled with the rest.
    for (int timer = 1; timer <= kCycleTimers; ++timer)
        coroutine().stopByKey(timerKey(timer));
    removeSkipLayer();
    if (_lineLayer) {
        for (const LineWinRecord& line : lines) {
            _lineLayer->stopLineAction(line.idx);
            _lineLayer->judgementWhichOneLineDisplay(line.idx, true, 1);
        }
    }
    grid.showsStopped();
    // The panel stays for 2 s before the next automatic spin. The flag is checked again when the
    // wait ends, since a touch may have switched automatic play off meanwhile.
    if (_isAutomatic) {
        std::weak_ptr<SHZMainGameLayerView> self = weakSelf();
        coroutine().waitByKey(timerKey(1), 2, [self](const std::any&) {
            auto view = self.lock();
            if (view && view->_isAutomatic) view->touchGo();
        });
    }
}

// Flies the dragon across the screen and then changes to the Mary scene. The change is the last
// step of the sequence, so it still happens when the flight animation cannot be created.
void SHZMainGameLayerView::createMaryDragonAnimation() {
    auto dragon = engine::Sprite::create();
    dragon->setName(kDragon);
    SHZWindowsNodeView::showImage(*dragon, kDragon);
    const SHZGameNumber::Size size = SHZGameNumber::instance().winSize;
    dragon->setPosition(size.width / 2, size.height / 2);
    addChild(dragon, kPanelZ);
    // The sprite owns the action that owns this callback; a strong pointer in it would make a
    // cycle.
    std::weak_ptr<engine::Sprite> weak = dragon;
    std::vector<engine::FiniteTimeActionPtr> steps;
    if (auto flight = HCUtilsView::createAnimation("shz_Dragon_", 10, 0.15)) steps.push_back(flight);
    steps.push_back(engine::CallFunc::create([weak] {
        if (auto sprite = weak.lock()) sprite->removeFromParent();
        services().HCUIManager().showScene(kMaryScene);
    }));
    dragon->runAction(engine::Sequence::create(std::move(steps)));
    // The roar on a node of its own beside the flight; it goes with the screen.
    auto roar = engine::Node::create();
    addChild(roar);
    roar->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5),
        engine::CallFunc::create([] { services().HCUtilsSound().playSound(kDragonSound); }),
        engine::RemoveSelf::create()));
}

// --- leaving, idle and the hint

void SHZMainGameLayerView::keyHandler() {
    screen.backRoom();
}

// Judges the count before raising it, so the first tick after a spin request judges zero. The
// warning panel is set on every tick and therefore disappears by itself once a spin has restarted
// the count.
void SHZMainGameLayerView::idleTicked() {
    const SHZMainGameRules::IdleTick tick = SHZMainGameRules::idleTick(_exitTime);
    if (auto panel = field(kExitPanel)) panel->setVisible(tick.warningShown);
    if (tick.warningShown) screen.showText(kExitCount, std::to_string(tick.secondsLeft));
    if (tick.leave) {
        // Stopped before leaving, so the count does not go on ticking while the logout is under
        // way.
        coroutine().stopByKey(timerKey(kIdleTimer));
        screen.backRoom();
    }
    ++_exitTime;
}

// Builds the turning light around the start button once; a hint already on show is kept.
void SHZMainGameLayerView::showHint() {
    if (clipper) return;
    auto stencil = engine::Sprite::create();
    SHZWindowsNodeView::showImage(*stencil, "shz_kaishikuang_d");
    clipper = engine::ClippingNode::create(stencil);
    clipper->setName(kHint);
    // Only stencil pixels with an alpha above 0.9 let the cover through, so the light follows the
    // frame's shape and not the picture's whole rectangle.
    clipper->setAlphaThreshold(0.9f);
    clipper->setPosition(1059, 48);
    auto cover = engine::Sprite::create();
    SHZWindowsNodeView::showImage(*cover, "shz_zhegai2_d");
    // One full turn every four seconds, repeated until hideHint removes the node.
    cover->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
    clipper->addChild(cover);
    addChild(clipper, kLayoutZ + 1);
}

void SHZMainGameLayerView::hideHint() {
    if (!clipper) return;
    clipper->removeFromParent();
    // The pointer is dropped along with the node, since showHint takes a set pointer to mean that
    // the hint is still there.
    clipper.reset();
}
