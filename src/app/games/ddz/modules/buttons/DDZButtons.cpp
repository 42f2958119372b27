/*
 * Turns the table's phases into visible button groups and the user's clicks into messages. Timers
 * and trustee call the same actions as the clicks, so automatic and manual turns share one path.
 * Group visibility is itself state: onRobotAction looks at which group is shown to decide what to
 * answer. showdownRatio and autoReady carry a choice from one phase into a later one. init must
 * run first, because without a live scene nothing is shown or sent.
 */
#include "app/games/ddz/modules/buttons/DDZButtons.h"

#include "app/HCServices.h"
#include "app/games/ddz/DDZTableState.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "app/games/ddz/modules/base/DDZUtilsView.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app/games/ddz/modules/player/DDZPokerHand.h"
#include "app/games/ddz/proto/DDZMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "packages/mvc/ViewBase.h"

namespace {

const char* const kWait = "DDZ_Buttons_Wait";
const char* const kShowdown = "DDZ_Buttons_Showdown";
const char* const kCall = "DDZ_Buttons_Call";
const char* const kGrab = "DDZ_Buttons_Grab";
const char* const kCallScore = "DDZ_Buttons_CallScore";
const char* const kShowdownPlay = "DDZ_Buttons_ShowdownPlay";
const char* const kPlay = "DDZ_Buttons_Play";
const char* const kRobot = "DDZ_Buttons_Robot";

// The number at the end of a button's name ("Button_CallScore_2" -> 2), or the fallback.
int trailingNumber(const engine::NodePtr& sender, int fallback) {
    if (!sender) return fallback;
    const std::string& name = sender->name();
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos) return fallback;
    // std::stoi throws when the part after the underscore does not start with a number or
    // overflows, so "Button_Ready" gives the fallback while "Button_Showdown_4" gives 4.
    try {
        return std::stoi(name.substr(underscore + 1));
    } catch (...) {
        return fallback;
    }
}

HCUtilsCoroutine& waits() {
    return services().HCUtilsCoroutine();
}

}  // namespace

void DDZButtons::init(ViewBase& scene, Table table) {
    // The scene is stored before the binding below, since bind gives up without one; it is held
    // weakly, so the buttons do not keep it alive.
    scene_ = scene.shared_from_this();
    view_ = &scene;
    table_ = std::move(table);
    buttonTab.clear();
    using B = DDZButtons;
    addClick(kWait, "Button_ChangeDesk", &B::onClickChangeDesk);
    addClick(kWait, "Button_Ready", &B::onClickReady);
    addClick(kWait, "Button_Showdown_Ready", &B::onClickShowdownReady);
    addClick(kShowdown, "Button_Showdown_4", &B::onClickShowdown);
    addClick(kShowdown, "Button_Showdown_3", &B::onClickShowdown);
    addClick(kShowdown, "Button_Showdown_2", &B::onClickShowdown);
    addClick(kCall, "Button_Call", &B::onClickCall);
    addClick(kCall, "Button_UnCall", &B::onClickUnCall);
    addClick(kGrab, "Button_Grab", &B::onClickCall);
    addClick(kGrab, "Button_UnGrab", &B::onClickUnCall);
    for (const char* score :
         {"Button_CallScore_0", "Button_CallScore_1", "Button_CallScore_2", "Button_CallScore_3"})
        addClick(kCallScore, score, &B::onClickCallScore);
    addClick(kShowdownPlay, "Button_Showdown_Make", &B::onClickShowdownMake);
    addClick(kShowdownPlay, "Button_Showdown_Play", &B::onClickShowdownPlay);
    addClick(kPlay, "Button_Reselect", &B::onClickReselect);
    addClick(kPlay, "Button_Play", [](DDZButtons& b) { b.onClickPlay(); });
    addClick(kPlay, "Button_Pass", &B::onClickPass);
    addClick(kPlay, "Button_Prompt", [](DDZButtons& b) { b.onClickPrompt(); });
    addClick(kRobot, "Button_Robot", &B::onClickRobot);
    autoReady = false;
    reset();
}

void DDZButtons::bind(const char* group, const char* name,
                      std::function<void(DDZButtons&, const engine::NodePtr&)> action) {
    if (!scene()) return;
    auto button =
        std::dynamic_pointer_cast<engine::ui::Button>(HCUtilsView::getHCChildByName(groupNode(group), name));
    if (!button) return;
    buttonTab[name] = button;
    // The listener holds a bare this, so it acts only while the scene can still be locked, and the
    // lock keeps the scene alive until the action returns.
    DDZUtilsView::addButtonClick(*button, [weak = scene_, this, action](const engine::NodePtr& sender) {
        if (auto table = weak.lock()) action(*this, sender);
    });
}

void DDZButtons::addClick(const char* group, const char* name, void (DDZButtons::*action)()) {
    bind(group, name, [action](DDZButtons& b, const engine::NodePtr&) { (b.*action)(); });
}

void DDZButtons::addClick(const char* group, const char* name,
                          void (DDZButtons::*action)(const engine::NodePtr&)) {
    bind(group, name, [action](DDZButtons& b, const engine::NodePtr& sender) { (b.*action)(sender); });
}

void DDZButtons::addClick(const char* group, const char* name, void (*action)(DDZButtons&)) {
    bind(group, name, [action](DDZButtons& b, const engine::NodePtr&) { action(b); });
}

std::shared_ptr<engine::ui::Button> DDZButtons::getButton(const std::string& name) const {
    const auto found = buttonTab.find(name);
    return found == buttonTab.end() ? nullptr : found->second.lock();
}

void DDZButtons::setEnable(const std::string& name, bool flag) {
    auto button = getButton(name);
    if (!button) return;
    button->setEnabled(flag);
    if (auto mark = button->getChildByName("Image_Disable")) mark->setVisible(!flag);
}

DDZModules* DDZButtons::modules() const {
    return scene() && table_.modules ? &table_.modules() : nullptr;
}

bool DDZButtons::userLeads() const {
    return scene() && table_.state && table_.state->userLeads();
}

engine::NodePtr DDZButtons::groupNode(const std::string& group) const {
    return scene() ? view_->field(group) : nullptr;
}

const DDZGameInfo& DDZButtons::gameInfo() const {
    static const DDZGameInfo none;
    return scene() && table_.state ? table_.state->gameInfo : none;
}

DDZPrompt& DDZButtons::prompt() {
    static DDZPrompt none;
    return table_.prompt ? *table_.prompt : none;
}

void DDZButtons::setGroupDisplay(const std::string& group, bool flag) {
    if (auto node = groupNode(group)) node->setVisible(flag);
}

bool DDZButtons::isGroupShown(const std::string& group) const {
    auto node = groupNode(group);
    return node && node->isVisible();
}

void DDZButtons::send(const MessageEntry& entry, const std::string& body) {
    if (scene() && table_.routes.send) table_.routes.send(entry, body);
}

void DDZButtons::reset() {
    // Back to 1, or the next showShowdownButtons(true) would answer the offer by itself with the
    // old ratio.
    showdownRatio = 1;
    autoRobotReset();
    calls.push_back("reset");
}

void DDZButtons::hideAllButtons() {
    calls.push_back("hideAllButtons");
    // Hiding does more than change visibility: this call clears autoReady outside match mode, and
    // the next one stops the offer's countdown.
    showWaitButtons(false);
    showShowdownButtons(false);
    showShowdownPlayButtons(false);
    showCallButtons(false);
    showPlayButtons(false);
    showRobotButtons(false);
}

// --- waiting

void DDZButtons::showWaitButtons(bool show) {
    record("showWaitButtons", show);
    const DDZGameInfo info = gameInfo();
    // In match mode the wait group is neither shown nor hidden here, and autoReady keeps its
    // value.
    if (info.matchMode()) return;
    if (!show) {
        autoReady = false;
        setGroupDisplay(kWait, false);
        return;
    }
    // The buttons are enabled before the automatic Ready below, because onClickReady disables the
    // one it uses; the other order would leave it clickable again.
    setEnable("Button_Showdown_Ready", info.showdownMode());
    setEnable("Button_Ready", true);
    setEnable("Button_ChangeDesk", true);
    if (info.userStandUp) {
        setEnable("Button_ChangeDesk", false);
    } else if (autoReady && scene()) {
        if (info.showdownMode() && showdownRatio > 1) {
            onClickShowdownReady();
        } else {
            onClickReady();
        }
    }
    setGroupDisplay(kWait, true);
}

void DDZButtons::onClickChangeDesk() {
    setEnable("Button_ChangeDesk", false);
    if (scene() && table_.routes.userStatusHidden) table_.routes.userStatusHidden();
    send(DDZMsgDefine::CHANGE_TABLE, DDZMsgBody::empty());
}

void DDZButtons::onClickReady() {
    autoReady = true;
    if (gameInfo().userStandUp) {
        if (table_.routes.userStandUpCleared) table_.routes.userStandUpCleared();
        // After standing up, Ready is not sent: the flag is cleared through the route and another
        // table is asked for. autoReady stays set, so a later showWaitButtons(true) can send
        // Ready, unless the group was hidden in between.
        onClickChangeDesk();
        return;
    }
    setEnable("Button_Ready", false);
    send(DDZMsgDefine::PLAYER_READY, DDZMsgBody::empty());
}

void DDZButtons::onClickShowdownReady() {
    setEnable("Button_Showdown_Ready", false);
    // The ready message carries no ratio; the 5 waits here until showShowdownButtons(true) sends
    // it without opening the offer.
    showdownRatio = 5;
    onClickReady();
}

// --- the open-hand offer

void DDZButtons::showShowdownButtons(bool show) {
    record("showShowdownButtons", show);
    if (!show) {
        // The countdown steps have keys beginning with kShowdownKey, so the prefix cancels
        // whichever step is pending.
        waits().stopByKeyPrefix(kShowdownKey);
        setGroupDisplay(kShowdown, false);
        return;
    }
    if (showdownRatio > 1) {
        doClickShowdown(showdownRatio);
        return;
    }
    for (const char* name : {"Button_Showdown_4", "Button_Showdown_3", "Button_Showdown_2"}) {
        if (auto button = getButton(name)) button->setVisible(true);
        setEnable(name, true);
    }
    setGroupDisplay(kShowdown, true);
    armShowdownStep(4);
}

// Ratio 4 goes after 2 s, 3 two seconds later, 2 one second after that; each step is armed when the one
// before has fired, under a key of its own (a wait cannot arm its own key while it runs).
void DDZButtons::armShowdownStep(int ratio) {
    const double delay = ratio == 2 ? 1 : 2;
    const std::string key =
        ratio == 4 ? std::string(kShowdownKey) : std::string(kShowdownKey) + "_" + std::to_string(ratio);
    if (!scene()) return;
    waits().waitByKey(key, delay, [weak = scene_, this, ratio](const std::any&) {
        auto table = weak.lock();
        if (!table) return;
        DDZButtons& buttons = *this;
        buttons.updateShowdownButton("Button_Showdown_" + std::to_string(ratio));
        if (ratio > 2) {
            buttons.armShowdownStep(ratio - 1);
        } else {
            // The last button has gone after 2 + 2 + 1 = 5 s without a click, so the offer closes
            // with ratio 1, no open hand.
            buttons.doClickShowdown(1);
        }
    });
}

void DDZButtons::updateShowdownButton(const std::string& name) {
    if (auto button = getButton(name)) button->setVisible(false);
}

void DDZButtons::onClickShowdown(const engine::NodePtr& sender) {
    const int ratio = trailingNumber(sender, 1);
    doClickShowdown(ratio >= 2 && ratio <= 4 ? ratio : 1);
}

void DDZButtons::doClickShowdown(int ratio) {
    // Closing first stops the countdown, which could otherwise send a second answer; the nested
    // call has show false, so it does not come back here.
    showShowdownButtons(false);
    showdownRatio = ratio;
    send(DDZMsgDefine::SHOWDOWN, DDZMsgBody::ratio(ratio));
}

// --- open hand during play

void DDZButtons::showShowdownPlayButtons(bool show) {
    record("showShowdownPlayButtons", show);
    if (show) setEnable("Button_Showdown_Make", true);
    setGroupDisplay(kShowdownPlay, show);
}

void DDZButtons::onClickShowdownMake() {
    send(DDZMsgDefine::SHOWDOWN, DDZMsgBody::ratio(2));
    setEnable("Button_Showdown_Make", false);
}

void DDZButtons::onClickShowdownPlay() {
    // The group goes only when the play was accepted; a selection judged illegal leaves it up for
    // another try.
    if (onClickPlay()) setGroupDisplay(kShowdownPlay, false);
}

// --- calling

void DDZButtons::showCallButtons(bool show) {
    record("showCallButtons", show);
    const DDZGameInfo info = gameInfo();
    if (info.callGrabMode()) {
        // No score yet, or 0, shows Call; a score of 1 shows Grab. With show false both groups are
        // hidden.
        const bool nobodyCalled = info.scoreCall.value_or(0) == 0;
        setGroupDisplay(kCall, show && nobodyCalled);
        setGroupDisplay(kGrab, show && !nobodyCalled);
        return;
    }
    if (show) {
        const int score = info.scoreCall.value_or(0);
        // Scores not above the standing one are disabled: at 1 only the first button is, at 2 both
        // are. The buttons for 0 and 3 are not changed here.
        setEnable("Button_CallScore_1", score < 1);
        setEnable("Button_CallScore_2", score < 2);
    }
    setGroupDisplay(kCallScore, show);
}

void DDZButtons::onClickCall() {
    showCallButtons(false);
    send(DDZMsgDefine::CALL_SCORE, DDZMsgBody::callScore(1));
}

void DDZButtons::onClickUnCall() {
    showCallButtons(false);
    send(DDZMsgDefine::CALL_SCORE, DDZMsgBody::callScore(0));
}

void DDZButtons::onClickCallScore(const engine::NodePtr& sender) {
    showCallButtons(false);
    // The number comes from the button's name, so "Button_CallScore_2" sends 2; anything
    // unreadable or outside 0 to 3 declines with 0.
    const int score = trailingNumber(sender, 0);
    send(DDZMsgDefine::CALL_SCORE, DDZMsgBody::callScore(score >= 0 && score <= 3 ? score : 0));
}

// --- playing

void DDZButtons::showPlayButtons(bool show) {
    record("showPlayButtons", show);
    if (!show || !scene() || !table_.hand) {
        setGroupDisplay(kPlay, false);
        return;
    }
    const bool following = !userLeads();
    // haveBigPoker leaves the search as freshly loaded, so asking here does not use up the first
    // answer of Prompt. A lead has nothing to beat and skips the test.
    if (following && !prompt().haveBigPoker()) table_.hand->reselect();
    setEnable("Button_Pass", following);
    setEnable("Button_Prompt", following);
    table_.hand->updatePlayButtons();
    setGroupDisplay(kPlay, true);
}

void DDZButtons::onClickReselect() {
    if (scene() && table_.hand) table_.hand->reselect();
}

std::vector<int> DDZButtons::onClickPrompt() {
    if (!scene() || !table_.hand) return {};
    std::vector<int> suggestion = prompt().tip();
    // No answer turns the click into a pass, already sent when this returns; the empty result
    // tells onAutoActionPlay not to play as well. Repeated clicks step through the answers.
    if (suggestion.empty()) {
        onClickPass();
    } else {
        table_.hand->updateSelect(suggestion);
    }
    return suggestion;
}

bool DDZButtons::onClickPlay() {
    if (!scene() || !table_.hand) return false;
    // judgeUserPokers sorts its argument, so it works on a copy: the route and the server get the
    // cards strongest first, and the hand row's own selection keeps its order.
    std::vector<int> selected = table_.hand->selectPokers;
    const DDZJudgement judged = prompt().judgeUserPokers(selected);
    if (!judged.ok) return false;
    setGroupDisplay(kPlay, false);
    if (table_.routes.userPlayed) table_.routes.userPlayed(selected, judged.type, judged.mainValue);
    const std::vector<int> bytes = table_.serverNumbers ? table_.serverNumbers(selected) : selected;
    send(DDZMsgDefine::OUT_POKER, DDZMsgBody::cardData(bytes));
    return true;
}

void DDZButtons::onClickPass() {
    waits().stopByKey(kPassKey);
    setGroupDisplay(kPlay, false);
    if (scene() && table_.hand) table_.hand->reselect();
    send(DDZMsgDefine::PASS_POKER, DDZMsgBody::empty());
}

// --- trustee

void DDZButtons::showRobotButtons(bool show) {
    record("showRobotButtons", show);
    if (show && modules() && modules()->robot.isRobot) return;
    setGroupDisplay(kRobot, show);
}

void DDZButtons::onClickRobot() {
    // Switched on first, because onAutoActionPlay, reached through onRobotAction, reads isRobot to
    // choose between playing a suggestion and passing.
    if (auto* parts = modules()) parts->robot.switchRobot(true);
    onRobotAction(0);
    setGroupDisplay(kRobot, false);
}

// --- the turn clock and the automatic actions

void DDZButtons::showClock(const std::optional<std::string>& seat, int seconds) {
    // Every call ends the user's pending time-out, including calls for another seat, so a turn
    // that is over is not answered late.
    waits().stopByKey(kAutoActionKey);
    DDZModules* parts = modules();
    if (!parts) return;
    if (!seat) {
        parts->clock.showClock(std::nullopt, 0);
        return;
    }
    if (*seat == "User") {
        if (parts->robot.isRobot) {
            onRobotAction(1);
        } else {
            // A flag still false means the user's last turn did not end automatically, so the
            // count restarts. Two time-outs in a row: the first sets the flag and count 1, the
            // next turn keeps the 1 and clears the flag, the second time-out makes 2 and switches
            // trustee on.
            if (!autoRobotAction) autoActionTime = 0;
            autoRobotAction = false;
            waits().waitByKey(kAutoActionKey, seconds, [weak = scene_, this](const std::any&) {
                if (auto table = weak.lock()) onTimeoutAction();
            });
        }
    }
    parts->clock.showClock(seat, seconds);
}

void DDZButtons::onTimeoutAction() {
    // Counting comes first: on the second time-out trustee is switched on before the turn is
    // answered, so a suggestion can be played instead of a pass.
    autoRobotTimeAdd(true);
    onRobotAction(0);
}

void DDZButtons::autoRobotTimeAdd(bool counted) {
    autoRobotAction = true;
    // An uncounted call marks the turn as automatic without adding to the count, which keeps the
    // streak from being reset.
    if (!counted) return;
    autoActionTime += 1;
    if (autoActionTime >= 2) {
        if (auto* parts = modules()) parts->robot.switchRobot(true);
        autoActionTime = 0;
    }
}

void DDZButtons::autoRobotReset() {
    autoRobotAction = false;
    autoActionTime = 0;
}

void DDZButtons::onRobotAction(double delay) {
    if (!scene() || isGroupShown(kWait)) return;
    if (isGroupShown(kShowdownPlay)) {
        onAutoActionPoker();
        onClickShowdownPlay();
    } else if (isGroupShown(kCall) || isGroupShown(kGrab) || isGroupShown(kCallScore)) {
        onClickUnCall();
    } else if (isGroupShown(kPlay)) {
        // Hiding the group first takes the manual buttons away during the delay, and a second
        // onRobotAction finds nothing to answer.
        setGroupDisplay(kPlay, false);
        waits().waitByKey(kRobotActionKey, delay > 0 ? delay : 0, [weak = scene_, this](const std::any&) {
            if (auto table = weak.lock()) onAutoActionPlay();
        });
    }
}

void DDZButtons::onAutoActionPlay() {
    DDZModules* parts = modules();
    if (!parts) return;
    // A lead cannot be passed, so one card is played; otherwise trustee plays the suggestion and a
    // plain time-out passes.
    if (userLeads()) {
        onAutoActionPoker();
        onClickPlay();
    } else if (parts->robot.isRobot) {
        if (!onClickPrompt().empty()) onClickPlay();
    } else {
        onClickPass();
    }
}

void DDZButtons::onAutoActionPoker() {
    if (!scene() || !table_.hand || !table_.state) return;
    const std::vector<int>& hand = table_.state->playerUser().pokers;
    // The last entry alone is a single, a hand type of its own; it is the weakest card when the
    // hand is kept strongest first. An empty hand leaves the selection as it is.
    if (!hand.empty()) table_.hand->updateSelect({hand.back()});
}

void DDZButtons::onAutoActionPassBig() {
    // Uncounted, so passing this way neither moves the user nearer to trustee nor clears an
    // earlier time-out.
    autoRobotTimeAdd(false);
    onClickPass();
}
