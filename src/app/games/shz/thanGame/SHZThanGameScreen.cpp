/*
 * Plays a round of the dice double-up. A round starts with the dealer shaking; when that animation
 * ends the betting controls open, and a bet closes them and reports the call. The server's answer
 * starts the opening animation, whose end updates the history strip, shows the win or loss and
 * places the marker. After a win the player may continue with the winnings as the new stake or
 * collect them; a loss returns to the main scene. Steps are chained through animation callbacks,
 * which check that the owning view still exists before touching this object.
 */
#include "app/games/shz/thanGame/SHZThanGameScreen.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/ViewBase.h"

namespace {

using namespace SHZThanGameRules;

constexpr const char* kFonts = "Games/SHZ/ThanTheTimes/Sources/Fnt/";
constexpr const char* kShakeSound = "Games/SHZ/Music/shz_bibei_yaoshaizi";
constexpr const char* kBetSound = "Games/SHZ/Music/shz_bibei_yazhu";
constexpr const char* kWinSound = "Games/SHZ/Music/shz_bibei_win";
constexpr const char* kLostSound = "Games/SHZ/Music/shz_bibei_lost";
constexpr float kArrowY = 275;
constexpr double kSlide = 0.4;
// One tag for the dealer's moods and the opening animation, so that starting one can stop the
// other without naming it.
constexpr int kMoodTag = 9300;

void showImage(engine::Sprite& sprite, const std::string& name) {
    if (!name.empty()) HCUtilsView::setHCTexture(sprite, name);
}

}  // namespace

std::vector<std::shared_ptr<engine::Sprite>>& SHZThanGameScreen::_plates() {
    // Static, so the list is shared by successive screens; it is cleared on opening and on closing
    // so that plates of an earlier screen are not moved or repainted.
    static std::vector<std::shared_ptr<engine::Sprite>> plates;
    return plates;
}

SHZThanGameScreen::SHZThanGameScreen(ViewBase& scene) : scene_(scene) {}

SHZThanGameScreen::~SHZThanGameScreen() = default;

engine::NodePtr SHZThanGameScreen::nodeNamed(const char* name) const {
    return scene_.field(name);
}

void SHZThanGameScreen::later(double seconds, std::function<void()> step) {
    // Each wait runs on a child node of its own, so several can overlap and stopping the actions
    // of another node does not cancel them. The node removes itself once the step has run.
    auto holder = engine::Node::create();
    scene_.addChild(holder);
    holder->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                               engine::CallFunc::create(std::move(step)), engine::RemoveSelf::create()));
}

void SHZThanGameScreen::playSound(const std::string& name) {
    services().HCUtilsSound().playSound(name);
}

std::shared_ptr<engine::Sprite> SHZThanGameScreen::sprite(const char* name) const {
    return std::dynamic_pointer_cast<engine::Sprite>(scene_.field(name));
}

void SHZThanGameScreen::showText(const char* name, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(scene_.field(name))) label->setString(text);
}

// --- entry and close

void SHZThanGameScreen::screenOpened(const SHZThanGameState* state, const std::vector<int>& notes,
                                     Reports reports) {
    // Both pointers are borrowed and read again at each throw, so the state and the history must
    // outlive their use here.
    state_ = state;
    notes_ = &notes;
    reports_ = std::move(reports);
    if (auto plateNode = nodeNamed("Second_diezi")) plateNode->setVisible(false);
    // Read before the screen this one replaces closes.
    setScore(0, SHZGameNumber::instance()._winScore);
    // Betting and the collect and continue buttons start closed; the end of the shake opens the
    // first group, and a win the second.
    setButtonBrightAndTouchenable(false);
    setShoufenJixuBtn(false);
    heGuanActionStart();
    forAssignment();
    AddRecordResult();
}

void SHZThanGameScreen::screenClosed() {
    _plates().clear();
    services().HCUtilsSound().stopAllEffects();
    // The urging timer's key is this prefix followed by "1", so it is stopped here even if the
    // screen closes while bets are open.
    services().HCUtilsCoroutine().stopByKeyPrefix(_theTimerKey);
}

void SHZThanGameScreen::forAssignment() {
    const SHZGameNumber& number = SHZGameNumber::instance();
    const engine::NodePtr layout = scene_.getResourceNode();
    const auto label = [&](const std::string& font, const char* name, engine::Vec2 at, int z) {
        // The labels start empty and are kept as members; without a layout they are still created,
        // just not attached, so later updates need no special case.
        auto made = engine::ui::TextBMFont::create("", std::string(kFonts) + font);
        made->setName(name);
        made->setAnchorPoint({0.5f, 0.5f});
        made->setPosition(at);
        if (layout) layout->addChild(made, z);
        return made;
    };
    scoreLabel = label("shz_MoneyNumber.fnt", kScore, {300, 30}, 2);
    scoreLabel->setString(HCUtilsAide::formatNumberSign(HCFields::integer(number._userMessage, "Score")));
    const engine::Vec2 centre{number.winSize.width / 2, number.winSize.height / 2 + 100};
    winLabel = label("shz_shengli_1.fnt", kWinLabel, centre, 10);
    lossLabel = label("shz_shibai_1.fnt", kLossLabel, centre, 10);
    winLabel->setVisible(false);
    lossLabel->setVisible(false);
    if (auto head = std::dynamic_pointer_cast<engine::ui::Button>(scene_.field(kHead))) {
        const nlohmann::ordered_json& id = HCFields::field(number._userMessage, "FaceID");
        // FaceID may be a number or text; the number 3 gives "Public_touxiangsucai1_3", and other
        // kinds go through HCFields::text.
        const std::string face =
            "Public_touxiangsucai1_" + (id.is_number_integer() ? std::to_string(id.get<std::int64_t>())
                                                                : HCFields::text(number._userMessage, "FaceID"));
        HCUtilsView::loadHCTextures(*head, face, face, face);
    }
    showText("Second_userId", HCFields::text(number._userMessage, "NickName"));
}

void SHZThanGameScreen::setScore(std::int64_t won, std::int64_t staked) {
    // Kept for the loss label, because by the time a throw is judged _winScore already holds the
    // server's new amount.
    stake = staked;
    showText("Second_defen", std::to_string(won));
    showText("Second_yazhu", std::to_string(staked));
}

// --- controls

void SHZThanGameScreen::isAcailableBtn(const engine::NodePtr& button, bool on) {
    if (!button) return;
    if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(button)) {
        widget->setBright(on);
        widget->setTouchEnabled(on);
    }
    // Visibility is set for plain nodes too; brightness and touch apply only to widgets.
    button->setVisible(on);
}

void SHZThanGameScreen::setShoufenJixuBtn(bool on) {
    for (const char* name : {kCollect, kContinue}) {
        if (auto button = std::dynamic_pointer_cast<engine::ui::Widget>(scene_.field(name))) {
            // Unlike the betting controls, these two are only disabled and dimmed here; their
            // visibility is left alone.
            button->setEnabled(on);
            button->setBright(on);
        }
    }
}

void SHZThanGameScreen::setButtonBrightAndTouchenable(bool on) {
    for (const char* name : kAreas)
        isAcailableBtn(scene_.field(name), on);
    for (const char* name : kArrows) {
        const engine::NodePtr arrow = scene_.field(name);
        if (!arrow) continue;
        isAcailableBtn(arrow, on);
        // The bobbing uses relative moves, so the old action is stopped and the height restored
        // before a new one starts. Otherwise an arrow interrupted at 260 would bob from there
        // instead of between 275 and 245.
        arrow->stopAllActions();
        arrow->setPositionY(kArrowY);
        if (on) {
            arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(0.5, {0, -30}), engine::MoveBy::create(0.5, {0, 30}))));
        }
    }
    // The same key starts and stops the reminder, so closing the bets also silences it.
    const std::string urging = std::string(_theTimerKey) + "1";
    if (on) {
        services().HCUtilsCoroutine().waitByKey(
            urging, 5,
            [](const std::any&) {
                const auto& calls = SHZGameNumber::_urgedSound();
                // The upper bound is size - 1, the last index of the list.
                services().HCUtilsSound().playSound(
                    calls[static_cast<std::size_t>(HCRandom::between(0, static_cast<int>(calls.size()) - 1))]);
            },
            {}, -1);
    } else {
        services().HCUtilsCoroutine().stopByKey(urging);
    }
}

// --- the dealer

void SHZThanGameScreen::createHeGuanMood(const Mood& mood, std::function<void()> done) {
    auto dealer = sprite("Second_heguan");
    // Without a dealer sprite nothing is played and done is not called, so steps waiting on it do
    // not happen.
    if (!dealer) return;
    // Stops only the tagged action; two frame animations running together would both set the
    // dealer's image.
    dealer->stopActionByTag(kMoodTag);
    dealer->setPositionY(mood.y);
    auto frames = HCUtilsView::createAnimation(mood.prefix, mood.frames, mood.seconds);
    engine::ActionPtr action;
    if (mood.forever) {
        action = engine::RepeatForever::create(frames);
    } else {
        std::vector<engine::FiniteTimeActionPtr> steps{frames};
        // Only a mood that ends can call done; for a repeating one the callback is dropped.
        if (done) steps.push_back(engine::CallFunc::create(std::move(done)));
        action = engine::Sequence::create(std::move(steps));
    }
    action->setTag(kMoodTag);
    dealer->runAction(action);
}

void SHZThanGameScreen::heGuanActionStart() {
    if (auto plateNode = nodeNamed("Second_diezi")) plateNode->setVisible(false);
    // This object is a member of the view, so a live scene means that this is valid too. The
    // callback tests it before using any member.
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    createHeGuanMood(shake(), [this, life] {
        if (!life.lock()) return;
        // Cuts off the shake sound, or whatever else is playing, before betting opens.
        services().HCUtilsSound().stopAllEffects();
        if (auto glow = nodeNamed("Second_flash")) {
            glow->setVisible(true);
            glow->runAction(engine::RepeatForever::create(engine::Blink::create(8, 10)));
        }
        // Bets open only now, once the shake has finished; the idle mood then loops until the dice
        // are opened.
        setButtonBrightAndTouchenable(true);
        createHeGuanMood(idle());
    });
    later(0.8, [] { services().HCUtilsSound().playSound(kShakeSound); });
}

void SHZThanGameScreen::yaZhuAnNiuCallbackFun(int call, float x) {
    // Silences an urging call that may still be playing before the bet sound starts.
    services().HCUtilsSound().stopAllEffects();
    playSound(kBetSound);
    if (auto glow = nodeNamed("Second_flash")) {
        glow->stopAllActions();
        // Stopping a blink can leave the glow in either phase, so it is hidden explicitly.
        glow->setVisible(false);
    }
    if (auto plateNode = nodeNamed("Second_diezi")) plateNode->setVisible(true);
    if (auto coin = nodeNamed("Second_bet_gold")) {
        coin->setPositionX(x);
        coin->setVisible(true);
    }
    // The controls close before the call is reported, so a second tap cannot send another call for
    // the same throw.
    setButtonBrightAndTouchenable(false);
    if (reports_.called) reports_.called(call);
}

void SHZThanGameScreen::getDataForServerAction() {
    heGuanActionTwo();
}

void SHZThanGameScreen::heGuanActionTwo() {
    auto dealer = sprite("Second_heguan");
    if (!state_ || !dealer) return;
    const SHZThanGameState& state = *state_;
    // Ends the idle loop, which would otherwise keep replacing the frames of the opening
    // animation.
    dealer->stopActionByTag(kMoodTag);
    dealer->setPositionY(411);
    playSound(SHZGameNumber::diceSound(state._diceLResult + state._diceRResult));
    // The dice images are set before the opening starts, so they already match the throw when it
    // plays.
    if (auto die = sprite("Second_shangLshaizi")) showImage(*die, SHZGameNumber::beforeDice(state._diceLResult));
    if (auto die = sprite("Second_shangRshaizi")) showImage(*die, SHZGameNumber::beforeDice(state._diceRResult));
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    // The outcome waits for both animations. The model stores the new _winScore right after
    // getDataForServerAction returns, so the callback reads the new amount, whereas reading it
    // here would give the old one.
    auto open = engine::Sequence::create(
        HCUtilsView::createAnimation("shz_Second_heguan_dakai", 5, 0.1),
        HCUtilsView::createAnimation("shz_Second_heguan_dakai", 14, 0.1, 5), engine::CallFunc::create([this, life] {
            if (!life.lock() || !state_) return;
            const SHZThanGameState& thrown = *state_;
            // The history is updated before the throw is judged, since judging starts a new dealer
            // mood and may schedule the return to the main scene.
            replaceRecordPlate();
            showText("Second_defen", std::to_string(SHZGameNumber::instance()._winScore));
            judgePlayerWin();
            if (auto marker = nodeNamed("Second_qianshai1")) {
                // The first node carries the left die and is also the one moved and shown; the
                // second only gets its image here.
                if (auto left = std::dynamic_pointer_cast<engine::Sprite>(marker))
                    showImage(*left, SHZGameNumber::upDice(thrown._diceLResult));
                if (auto right = std::dynamic_pointer_cast<engine::Sprite>(scene_.field("Second_qianshai2")))
                    showImage(*right, SHZGameNumber::upDice(thrown._diceRResult));
                marker->setPositionX(markerX(thrown._serverResult));
                marker->setVisible(true);
            }
        }));
    // Tagged like a mood, so the win or loss mood started from its callback replaces it.
    open->setTag(kMoodTag);
    dealer->runAction(open);
}

void SHZThanGameScreen::pressureBigOrSmall(const engine::NodePtr& target, const std::string& prefix, int frames,
                                              double seconds) {
    if (!target) return;
    target->setVisible(true);
    // The flash plays once and hides its node at the end, leaving it ready for a later round.
    target->runAction(engine::Sequence::create(HCUtilsView::createAnimation(prefix, frames, seconds),
                                               engine::Hide::create()));
}

void SHZThanGameScreen::judgePlayerWin() {
    if (!state_) return;
    const SHZThanGameState& state = *state_;
    // Call 2 with dice 3 and 3 loses, since the sum 6 is small; call 1 with 3 and 4 wins as a
    // draw.
    const bool won = state._wanjiaResult == state._serverResult;
    showWinningAndLosing(won);
    if (!won) {
        createHeGuanMood(moodAfter(state._wanjiaResult, state._serverResult));
        // The losing mood loops and has no end to wait for, so the return is timed separately.
        // Collect and continue stay disabled meanwhile.
        later(3, [] { services().HCUIManager().showScene(kMainScene); });
        return;
    }
    const Flash flash = flashOf(state._wanjiaResult, state._diceLResult, state._diceRResult);
    pressureBigOrSmall(scene_.field(flash.sprite), flash.prefix, flash.frames);
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    // The winner's choice opens only when this mood ends, after the marker and the plate are
    // hidden and the dealer is idle again.
    createHeGuanMood(moodAfter(state._wanjiaResult, state._serverResult), [this, life] {
        if (!life.lock()) return;
        for (const char* name : {"Second_qianshai1", "Second_diezi"}) {
            if (auto hidden = nodeNamed(name)) hidden->setVisible(false);
        }
        createHeGuanMood(idle());
        setShoufenJixuBtn(true);
    });
}

void SHZThanGameScreen::showWinningAndLosing(bool won) {
    playSound(won ? kWinSound : kLostSound);
    if (won && winLabel) {
        winLabel->setString("胜 +" + std::to_string(SHZGameNumber::instance()._winScore));
        winLabel->setVisible(true);
    } else if (!won && lossLabel) {
        // Shows the amount staked at the start of the round, not _winScore, which the reply has
        // replaced.
        lossLabel->setString("败 -" + std::to_string(stake));
        lossLabel->setVisible(true);
    }
}

void SHZThanGameScreen::jiXuAnNiuCallbackFun() {
    // The winnings become the next stake: after winning 200 the fields show 0 won and 200 staked,
    // and a loss would then read -200.
    setScore(0, SHZGameNumber::instance()._winScore);
    later(0.5, [] { services().HCUtilsSound().playSound(kShakeSound); });
    for (const char* name : {"Second_bet_gold", "Second_qianshai1"}) {
        if (auto hidden = nodeNamed(name)) hidden->setVisible(false);
    }
    if (winLabel) winLabel->setVisible(false);
    if (lossLabel) lossLabel->setVisible(false);
    // Closed before the new shake, so continue or collect cannot be used again until another win.
    setShoufenJixuBtn(false);
    heGuanActionStart();
}

void SHZThanGameScreen::collect() {
    // Disabled before the winnings are added, so a second tap during the wait for the main scene
    // cannot collect again.
    setShoufenJixuBtn(false);
    SHZGameNumber& number = SHZGameNumber::instance();
    const std::int64_t score = HCFields::integer(number._userMessage, "Score") + number._winScore;
    number.setUserMessage("Score", score);
    // Cleared once it is part of the score: 1000 held plus 200 won becomes 1200 and nothing
    // remains at stake.
    number._winScore = 0;
    if (scoreLabel) scoreLabel->setString(HCUtilsAide::formatNumberSign(score));
    later(1, [] { services().HCUIManager().showScene(kMainScene); });
}

// --- the history strip

std::shared_ptr<engine::Sprite> SHZThanGameScreen::plate(int outcome, bool flash) {
    auto made = engine::Sprite::create();
    showImage(*made, plateImage(outcome, flash));
    // The strip owns the plate on screen; if the strip is missing the sprite is still returned, so
    // callers need no null check.
    if (auto strip = nodeNamed("Second_shengzi")) strip->addChild(made);
    return made;
}

void SHZThanGameScreen::AddRecordResult() {
    _plates().clear();
    if (!notes_) return;
    const std::vector<int>& notes = *notes_;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The newest outcome gets the flashing image. Three notes give plates at 214, 293 and 372,
        // with the third flashing.
        auto made = plate(notes[i], i + 1 == notes.size());
        made->setPosition(plateX(i + 1), -20);
        _plates().push_back(made);
    }
}

void SHZThanGameScreen::replaceRecordPlate() {
    if (!state_ || !notes_) return;
    const std::vector<int>& notes = *notes_;
    auto& plates = _plates();
    // The former newest plate loses its flash. This must precede thrownNoted, after which
    // notes.back() is the new outcome and no longer matches this plate.
    if (!notes.empty() && !plates.empty()) showImage(*plates.back(), plateImage(notes.back(), false));
    // A full strip makes room first: the oldest slides out and the others move left by one spacing
    // of 79, so the second plate goes from 293 to 214.
    if (notes.size() >= kHistory && !plates.empty()) {
        auto oldest = plates.front();
        oldest->runAction(engine::Sequence::create(engine::MoveBy::create(kSlide, {-250, 0}), engine::Hide::create(),
                                                   engine::RemoveSelf::create()));
        // Taken off the list before the loop so that it does not get the 79 move as well; the
        // strip keeps the sprite until RemoveSelf.
        plates.erase(plates.begin());
        for (const auto& kept : plates)
            kept->runAction(engine::MoveBy::create(kSlide, {-79, 0}));
    }
    // The report makes the model append the outcome to the vector notes_ points at, so
    // setServerResult has to come after it.
    if (reports_.thrownNoted) reports_.thrownNoted();
    setServerResult();
}

void SHZThanGameScreen::setServerResult() {
    if (!notes_ || notes_->empty()) return;
    const std::vector<int>& notes = *notes_;
    auto made = plate(notes.back(), true);
    // The new plate starts at x 1136 and slides to the place given by the updated count: 214 for
    // the first outcome, 1083 when the strip holds twelve.
    made->setPosition(1136, -20);
    made->runAction(engine::MoveTo::create(kSlide, {plateX(notes.size()), -20}));
    // Joins the list last, keeping plates in the same order as the notes; the next throw relies on
    // back() being the newest and front() the oldest.
    _plates().push_back(made);
}
