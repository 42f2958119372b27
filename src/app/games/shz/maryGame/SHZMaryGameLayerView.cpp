#include "app/games/shz/maryGame/SHZMaryGameLayerView.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using namespace SHZMaryGameRules;

constexpr double kFirstAsk = 1;
constexpr double kAskAfterAWin = 3.5;
constexpr double kAskAgain = 1;
constexpr double kSettleAfterAWin = 3.5;
constexpr double kStepCall = 0.05;
// Plates 1-8 stand for the ring symbols 1-8; 将 (10) and the wild have none.
constexpr int kRingPlates = 8;

SpriteFrameLists imageFolders() {
    SpriteFrameLists lists;
    const std::string main = "Games/SHZ/MainGameScene/Sources/Image/";
    lists.imageFolders = {main + "ButtonAndLights", main + "LineAndWindows", "Games/SHZ/MaryGame/Sources/Image",
                          main + "Result/result10"};
    for (int t = 1; t <= 9; ++t)
        lists.imageFolders.push_back(main + "Result/result" + std::to_string(t));
    return lists;
}

std::array<int, 4> centreOf(const SHZMaryGameState& state) {
    std::array<int, 4> symbols{};
    for (std::size_t i = 0; i < symbols.size() && i < state._rollingResultAry.size(); ++i)
        symbols[i] = state._rollingResultAry[i];
    return symbols;
}

HCUtilsCoroutine& coroutine() {
    return services().HCUtilsCoroutine();
}

}  // namespace

HC_VIEW(SHZMaryGameLayerView, ViewBase, "app.games", "shz.maryGame.SHZMaryGameLayerView",
        .RESOURCE_FILENAME = "SHZMaryGame", .RESOURCE_PREFIX = "Mary_", .RESOURCE_SPRITE_FRAME = imageFolders,
        .BACK_VIEW = std::string(SHZMaryGameLayerView::kMainScene),
        .keyHandler = viewMethod(&SHZMaryGameLayerView::keyHandler));

std::shared_ptr<SHZMaryGameLayerModel> SHZMaryGameLayerView::model() const {
    return model_ ? model_ : std::dynamic_pointer_cast<SHZMaryGameLayerModel>(getMod());
}

std::weak_ptr<SHZMaryGameLayerView> SHZMaryGameLayerView::weakSelf() {
    return std::static_pointer_cast<SHZMaryGameLayerView>(shared_from_this());
}

void SHZMaryGameLayerView::after(const char* key, double seconds, void (SHZMaryGameLayerView::*step)()) {
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    coroutine().waitByKey(key, seconds, [self, step](const std::any&) {
        if (auto view = self.lock()) (view.get()->*step)();
    });
}

void SHZMaryGameLayerView::showText(const char* name, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(field(name))) label->setString(text);
}

void SHZMaryGameLayerView::playSound(const char* key, bool loop) {
    auto& sounds = SHZGameNumber::instance()._marySound;
    const auto slot = sounds.find(key);
    if (slot == sounds.end()) return;
    slot->second.ID = services().HCUtilsSound().playSound(slot->second.path, loop);
}

void SHZMaryGameLayerView::stopSound(const char* key) {
    auto& sounds = SHZGameNumber::instance()._marySound;
    const auto slot = sounds.find(key);
    if (slot == sounds.end() || !slot->second.ID) return;
    services().HCUtilsSound().stopSound(slot->second.path);
    slot->second.ID.reset();
}

// --- opening and closing

void SHZMaryGameLayerView::onCreate() {
    ViewBase::onCreate();
    model_ = std::dynamic_pointer_cast<SHZMaryGameLayerModel>(getMod());
    if (const engine::NodePtr layout = getResourceNode()) {
        layout->setLocalZOrder(kLayoutZ);
        ring.found(*layout);
        centre.made(*this, *layout);
        plates.found(*layout);
    }
    after(kRequestWait, kFirstAsk, &SHZMaryGameLayerView::getDataFromServer);
    forAssignment();
}

void SHZMaryGameLayerView::onShow() {
    ViewBase::onShow();
    SoundSlot& music = SHZGameNumber::instance()._marySound["background"];
    music.ID = services().HCUtilsSound().playBackGroundMusic(music.path, true);
}

void SHZMaryGameLayerView::forAssignment() {
    const SHZGameNumber& number = SHZGameNumber::instance();
    showText(kTimes, std::to_string(number._maryNum));
    showText(kTotalWin, std::to_string(number._winScore));
    showText(kCredit, std::to_string(HCFields::integer(number._userMessage, "Score")));
    showText(kTotalBet, std::to_string(number._nowBetAllPoints));
    if (settlement.built()) return;
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    settlement.made(*this, {number.winSize.width / 2, number.winSize.height / 2}, [self](const engine::NodePtr& button) {
        if (auto view = self.lock()) services().HCUtilsMouse().addClick(button, view);
    });
}

void SHZMaryGameLayerView::onClose() {
    ViewBase::onClose();
    settlement.removed();
    ring.cleared();
    centre.cleared();
    plates.cleared();
    SHZGameNumber& number = SHZGameNumber::instance();
    number._maryNum = 0;
    _isWinning = false;
    _isBack = false;
    if (auto mine = model()) mine->resetNumber();
    stopAllActions();
    HCUtilsSound& sound = services().HCUtilsSound();
    for (auto& [key, slot] : number._marySound) {
        if (!slot.ID) continue;
        sound.stopSound(slot.path);
        slot.ID.reset();
    }
    sound.stopAllEffects();
    coroutine().stopByKeyPrefix(_theTimerKey);
    // On the way to the login scene the visit is over.
    if (session().HCIsJumpHell) number.resetNumberState();
    model_.reset();
}

// --- the player

void SHZMaryGameLayerView::keyHandler() {
    const LocalLanguage& texts = *LocalDataSystem::instance().localLanguage();
    PromptInfo info;
    info.title = texts.text("infoPrompt");
    info.content = texts.text("maryBackPrompt");
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    info.doneFun = [self](const std::any&) {
        if (auto view = self.lock()) view->collect();
    };
    services().HCPromptCtrl().showTipAlert(info);
}

void SHZMaryGameLayerView::touchUp(const engine::NodePtr& sender) {
    if (!sender) return;
    if (sender->name() == SHZMarySettlement::kDoubleUp) {
        // The total stays as the double-up's stake.
        services().HCUIManager().showScene(kDoubleUpScene);
    } else if (sender->name() == SHZMarySettlement::kCollect) {
        collect();
    }
}

void SHZMaryGameLayerView::collect() {
    SHZGameNumber& number = SHZGameNumber::instance();
    number.setUserMessage("Score", HCFields::integer(number._userMessage, "Score") + number._winScore);
    number._winScore = 0;
    services().HCUIManager().showScene(kMainScene);
}

// --- a turn

void SHZMaryGameLayerView::getDataFromServer() {
    if (auto mine = model()) mine->sendMessageMyGame();
}

void SHZMaryGameLayerView::startLogic() {
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    coroutine().stopByKey(kStepTimer);
    coroutine().waitByKey(
        kStepTimer, kStepCall,
        [self](const std::any&) {
            if (auto view = self.lock()) view->inCircles();
        },
        {}, -1);
    centre.spinStarted();
}

void SHZMaryGameLayerView::inCircles() {
    auto mine = model();
    if (!mine) return;
    const SHZMaryTick tick = mine->inCircles();
    if (tick.turnEnded) {
        coroutine().stopByKey(kStepTimer);
        stopOuterRing();
        return;
    }
    if (!tick.stepped) return;
    switch (tick.sound) {
    case SHZMaryCue::Start:
        playSound("zhuandong01");
        break;
    case SHZMaryCue::Loop:
        playSound("zhuandong02", true);
        break;
    case SHZMaryCue::Stop:
        stopSound("zhuandong02");
        playSound("tingliu");
        break;
    case SHZMaryCue::None:
        break;
    }
    if (tick.centreStops) stopMiddleWindow();
    spriteShowHide(tick);
}

void SHZMaryGameLayerView::spriteShowHide(const SHZMaryTick& tick) {
    ring.stepped(tick.faded, tick.lit);
}

void SHZMaryGameLayerView::stopMiddleWindow() {
    if (auto mine = model()) centre.stopped(mine->state()._rollingResultAry);
}

void SHZMaryGameLayerView::stopOuterRing() {
    if (auto mine = model()) mine->turnEnded();
    judgingWinningResults();
    judgingWinningResultsWindows();
    forAssignment();
    if (!_isBack) {
        after(kRequestWait, _isWinning ? kAskAfterAWin : kAskAgain, &SHZMaryGameLayerView::getDataFromServer);
        _isWinning = false;
        return;
    }
    _isBack = false;
    if (_isWinning) {
        after(kSettlementWait, kSettleAfterAWin, &SHZMaryGameLayerView::creatSettlement);
    } else {
        creatSettlement();
    }
}

void SHZMaryGameLayerView::judgingWinningResults() {
    auto mine = model();
    if (!mine) return;
    const SHZMaryGameState& state = mine->state();
    if (state._rotateResult == kExit) {
        SHZGameNumber& number = SHZGameNumber::instance();
        number._maryNum -= 1;
        if (number._maryNum <= 0) _isBack = true;
        return;
    }
    for (int window : ringMatches(state._rotateResult, centreOf(state))) {
        _isWinning = true;
        ring.landingFlashed(state._beforePoint + 1);
        if (state._rotateResult <= kRingPlates) plates.flashed(state._rotateResult);
        centre.winShown(window);
    }
}

void SHZMaryGameLayerView::judgingWinningResultsWindows() {
    auto mine = model();
    if (!mine) return;
    const SHZMaryGameState& state = mine->state();
    if (const auto run = centreRun(centreOf(state))) {
        _isWinning = true;
        middleWindowsWinning(*run);
    }
}

void SHZMaryGameLayerView::middleWindowsWinning(const CentreRun& run) {
    for (int window : run.windows)
        centre.winShown(window);
    plates.flashed(run.plate);
}

void SHZMaryGameLayerView::creatSettlement() {
    settlement.shown(SHZGameNumber::instance()._winScore);
    playSound("jiefen");
}
