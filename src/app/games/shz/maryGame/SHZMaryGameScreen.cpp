/*
 * Runs the visible side of a Mary turn on keyed timers. Opening schedules the first ask;
 * startLogic then reports each timer call outward, the model answers with steps for the ring and
 * the sounds, and stopOuterRing shows the wins and leads to either the next ask or the settlement.
 * Texts and sound slots come from the shared SHZGameNumber record, while open_ tells whether
 * delayed work may still run. The model's state is borrowed from opened until closed, so it has to
 * live that long.
 */
#include "app/games/shz/maryGame/SHZMaryGameScreen.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/ui/Text.h"

namespace {

using namespace SHZMaryGameRules;

constexpr double kFirstAsk = 1;
// The waits after a win outlast the three-second flashes of the landing and the plates.
constexpr double kAskAfterAWin = 3.5;
constexpr double kAskAgain = 1;
constexpr double kSettleAfterAWin = 3.5;
constexpr double kStepCall = 0.05;

HCUtilsCoroutine& coroutine() {
    return services().HCUtilsCoroutine();
}

}  // namespace

void SHZMaryGameScreen::after(const char* key, double seconds, std::function<void()> step) {
    // The step captures the screen by plain pointer, so this weak flag guards it: it expires when
    // the screen is destroyed or opened again, and reads false after closed.
    std::weak_ptr<bool> alive = open_;
    coroutine().waitByKey(key, seconds, [alive, step = std::move(step)](const std::any&) {
        if (auto open = alive.lock(); open && *open) step();
    });
}

void SHZMaryGameScreen::showText(const char* name, const std::string& text) {
    auto layout = layout_.lock();
    if (!layout) return;
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(layout->getChildByName(name))) label->setString(text);
}

void SHZMaryGameScreen::playSound(const char* key, bool loop) {
    auto& sounds = SHZGameNumber::instance()._marySound;
    const auto slot = sounds.find(key);
    if (slot == sounds.end()) return;
    // The ID marks the slot as playing; stopSound and closed skip slots without one.
    slot->second.ID = services().HCUtilsSound().playSound(slot->second.path, loop);
}

void SHZMaryGameScreen::stopSound(const char* key) {
    auto& sounds = SHZGameNumber::instance()._marySound;
    const auto slot = sounds.find(key);
    if (slot == sounds.end() || !slot->second.ID) return;
    services().HCUtilsSound().stopSound(slot->second.path);
    slot->second.ID.reset();
}

// --- opening and closing

void SHZMaryGameScreen::opened(engine::Node& screen, const engine::Node& layout, const SHZMaryGameState& state,
                               Reports reports, std::function<void(const engine::NodePtr&)> bind) {
    screen_ = screen.shared_from_this();
    layout_ = std::const_pointer_cast<engine::Node>(layout.shared_from_this());
    state_ = &state;
    reports_ = std::move(reports);
    bind_ = std::move(bind);
    // The waits copy this flag, so it has to exist before the first one is set; a new flag per
    // opening also cuts off waits from an earlier one.
    open_ = std::make_shared<bool>(true);
    ring.found(layout);
    centre.made(screen, layout);
    plates.found(layout);
    after(kRequestWait, kFirstAsk, [this] {
        if (reports_.askDue) reports_.askDue();
    });
    forAssignment();
}

void SHZMaryGameScreen::shown() {
    SoundSlot& music = SHZGameNumber::instance()._marySound["background"];
    music.ID = services().HCUtilsSound().playBackGroundMusic(music.path, true);
}

void SHZMaryGameScreen::forAssignment() {
    const SHZGameNumber& number = SHZGameNumber::instance();
    showText(kTimes, std::to_string(number._maryNum));
    showText(kTotalWin, std::to_string(number._winScore));
    showText(kCredit, std::to_string(HCFields::integer(number._userMessage, "Score")));
    showText(kTotalBet, std::to_string(number._nowBetAllPoints));
    auto screen = screen_.lock();
    // This runs again at each turn's end, so an existing panel is kept and only the texts change.
    if (settlement.built() || !screen) return;
    settlement.made(*screen, {number.winSize.width / 2, number.winSize.height / 2}, bind_);
}

void SHZMaryGameScreen::closed() {
    // Turned off first, so a wait that still fires during the teardown does nothing.
    if (open_) *open_ = false;
    settlement.removed();
    ring.cleared();
    centre.cleared();
    plates.cleared();
    _isWinning = false;
    _isBack = false;
    HCUtilsSound& sound = services().HCUtilsSound();
    for (auto& [key, slot] : SHZGameNumber::instance()._marySound) {
        if (!slot.ID) continue;
        sound.stopSound(slot.path);
        slot.ID.reset();
    }
    sound.stopAllEffects();
    // The prefix covers the step timer, the request wait and the settlement wait.
    coroutine().stopByKeyPrefix(_theTimerKey);
    state_ = nullptr;
    reports_ = {};
    bind_ = {};
}

// --- a turn

void SHZMaryGameScreen::startLogic() {
    // Clears a timer left from an earlier turn, so that the light is driven by one timer at a
    // time.
    coroutine().stopByKey(kStepTimer);
    std::weak_ptr<bool> alive = open_;
    coroutine().waitByKey(
        kStepTimer, kStepCall,
        [this, alive](const std::any&) {
            if (auto open = alive.lock(); open && *open && reports_.stepTimerCalled) reports_.stepTimerCalled();
        },
        {}, -1);
    centre.spinStarted();
}

void SHZMaryGameScreen::spriteShowHide(const SHZMaryTick& tick) {
    switch (tick.sound) {
    case SHZMaryCue::Start:
        playSound("zhuandong01");
        break;
    case SHZMaryCue::Loop:
        playSound("zhuandong02", true);
        break;
    case SHZMaryCue::Stop:
        // The Stop cue comes on each of the last four steps; the loop is stopped on the first, and
        // later calls find no ID and return.
        stopSound("zhuandong02");
        playSound("tingliu");
        break;
    case SHZMaryCue::None:
        break;
    }
    if (tick.centreStops) stopMiddleWindow();
    ring.stepped(tick.faded, tick.lit);
}

void SHZMaryGameScreen::stopMiddleWindow() {
    if (state_) centre.stopped(state_->_rollingResultAry);
}

void SHZMaryGameScreen::stopOuterRing(const SHZMaryJudgement& judged, bool lastGameUsedUp) {
    // A schedule that has run out reports its end on every further call, so a timer left running
    // would have the turn judged again.
    coroutine().stopByKey(kStepTimer);
    if (lastGameUsedUp) _isBack = true;
    judgingWinningResults(judged);
    judgingWinningResultsWindows(judged);
    forAssignment();
    if (!_isBack) {
        after(kRequestWait, _isWinning ? kAskAfterAWin : kAskAgain, [this] {
            if (reports_.askDue) reports_.askDue();
        });
        _isWinning = false;
        return;
    }
    _isBack = false;
    if (_isWinning) {
        after(kSettlementWait, kSettleAfterAWin, [this] { creatSettlement(); });
    } else {
        creatSettlement();
    }
}

void SHZMaryGameScreen::judgingWinningResults(const SHZMaryJudgement& judged) {
    // The exit skips the ring's win alone; a centre run can still win on the same turn.
    if (judged.exit) return;
    for (int window : judged.ringWindows) {
        _isWinning = true;
        ring.landingFlashed(judged.landing);
        if (judged.ringPlate != 0) plates.flashed(judged.ringPlate);
        centre.winShown(window);
    }
}

void SHZMaryGameScreen::judgingWinningResultsWindows(const SHZMaryJudgement& judged) {
    if (!judged.run) return;
    _isWinning = true;
    middleWindowsWinning(*judged.run);
}

void SHZMaryGameScreen::middleWindowsWinning(const CentreRun& run) {
    for (int window : run.windows)
        centre.winShown(window);
    plates.flashed(run.plate);
}

void SHZMaryGameScreen::creatSettlement() {
    settlement.shown(SHZGameNumber::instance()._winScore);
    playSound("jiefen");
}
