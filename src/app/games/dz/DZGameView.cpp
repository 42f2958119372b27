/*
 * Connects the table's screen, its controls and the model through callbacks when the view is
 * created, then sorts each touch to one of them by node name or chair. Reports from the screen and
 * the controls run into the model; table messages come back through the page pointer that the
 * model gets last, once the screen is open and its controls are in place. The model's state is the
 * shared ground: the screen and the controls are given access to it, and two of the callbacks
 * write to it.
 */
#include "app/games/dz/DZGameView.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZAddScoreView.h"
#include "app/games/dz/DZGameControls.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// touchUp compares against several of these same strings, so a renamed node must change in both
// places. DZ_panelStop is not bound here; it is looked up by name when the menu opens or folds.
HC_VIEW(DZGameView, HCGame, "app.games", "dz.DZGameView", .RESOURCE_FILENAME = "DZ", .RESOURCE_PREFIX = "DZ_",
        .RESOURCE_BINDING =
            std::vector<ResourceBinding>{
                "DZ_btnGiveUp",      "DZ_btnEnjoy",   "DZ_btnStop",          "DZ_btnFollow",
                "DZ_btnAddScore",    "DZ_btnAutoLookCardGiveUp", "DZ_btnAutoLookCardFllow",
                "DZ_btnAutoFollow",  "DZ_btnCardType", "DZ_btnOut",          "DZ_btnSupplyScore",
                "DZ_chair0",         "DZ_chair1",     "DZ_chair2",           "DZ_chair3",
                "DZ_chair4",         "DZ_chair5",     "DZ_chair6",           "DZ_chair7",
                "DZ_chair8",         "DZ_shop",
            });

// Null when the view holds no model or one of another type, so callers test the result before
// using it.
std::shared_ptr<DZGameModel> DZGameView::model() const {
    return std::dynamic_pointer_cast<DZGameModel>(getMod());
}

// The result refers to the model's live state, so it shows later changes and must not be kept
// beyond the model. Without a model, the static empty state keeps the reference valid.
const DZTableState& DZGameView::table() const {
    static const DZTableState none;
    const auto* m = dynamic_cast<const DZGameModel*>(getMod().get());
    return m ? m->state() : none;
}

engine::NodePtr DZGameView::node(const std::string& name) const {
    return screen.nodeNamed(name);
}

// ---- the visit -----------------------------------------------------------------------------------

void DZGameView::onCreate() {
    HCGame::onCreate();
    std::weak_ptr<DZGameView> self = std::static_pointer_cast<DZGameView>(shared_from_this());
    // Turns a step on the model into a callback with whatever arguments the caller passes. The
    // view is held weakly because its own screen may keep these callbacks, and a strong pointer
    // would then keep the view alive forever. A call made after the view or model is gone does
    // nothing.
    auto withModel = [self](auto step) {
        return [self, step](auto... args) {
            auto view = self.lock();
            if (auto m = view ? view->model() : nullptr) step(*m, args...);
        };
    };
    screen.tableOpened(
        table(),
        {.seatsReady = withModel([](DZGameModel& m) { m.gameReadly(); }),
         .chairHeld = withModel([](DZGameModel& m, int chair) {
             // An empty object marks the chair as held before its record is known, whereas a chair
             // that was left holds null. The index is used as given, so the screen must report a
             // chair from 0 to 8.
             m.state().playUserList[static_cast<std::size_t>(chair)] = Json::object();
         }),
         .turnSeen = withModel([](DZGameModel& m, bool mine) { m.state().turnMe = mine; }),
         .coinsShort = withModel(
             [](DZGameModel& m) { m.sendGameMsg(CommonMsgDefine::CallReplyCharityInfo_151_16); })});
    services().HCUtilsSound().playSound(kMusic, true);
    // These calls let the controls work without knowing the view or the model. Once the view is
    // gone, readState gives null and the yes-or-no questions answer false.
    screen.controlsInstalled(std::make_unique<DZGameControls>(
        getResourceNode(),
        DZControlsLink::Calls{
            .readState = [self]() -> const DZTableState* {
                auto view = self.lock();
                auto m = view ? view->model() : nullptr;
                return m ? &m->state() : nullptr;
            },
            .userPlays = [self] { auto view = self.lock(); return view && view->screen.userInHand(); },
            .userChecks = [self] { auto view = self.lock(); return view && view->screen.canLookCard; },
            .allInOnly = [self] { auto view = self.lock(); return view && view->screen.isMustAllIN; },
            .allInSeen = [self] { if (auto view = self.lock()) view->screen.isMustAllIN = true; },
            .panelsTo = [self](int n) { if (auto view = self.lock()) view->screen.controlPanelStatus(n); },
            .betOut = withModel([](DZGameModel& m, std::int64_t score, int status) { m.addCoin(score, status); }),
            .foldOut = withModel([](DZGameModel& m) { m.userGiveUp(); })}));
    // Attached last, so that no message reaches the screen through this pointer before its state,
    // callbacks and controls exist.
    if (auto m = model()) {
        // The page shares the view's ownership: it never outlives the view.
        m->pageAttached(std::shared_ptr<DZTablePage>(std::static_pointer_cast<DZGameView>(shared_from_this()), &screen));
    }
}

void DZGameView::onShow() {
    HCGame::onShow();
    screen.tableShownIn(session().HCCurrentRoomName);
}

void DZGameView::onClose() {
    HCGame::onClose();
    screen.tableClosed();
    // Checked first so that the table can still close when no sound service is installed.
    if (services().installed.HCUtilsSound) services().HCUtilsSound().stopSound(kMusic);
}

DZTakeInLimits DZGameView::takeInLimits() const {
    // The user's coins as the hall counts them hold the chips on the table too (set again at every
    // hand's end); the seat record's Score is the coins off the table only between a take-in and the
    // next hand.
    return {screen.maxTake, screen.minTake, HCFields::integer<std::int64_t>(session().HCUserInfo, "Score", 0)};
}

void DZGameView::chipsTakenIn(const Json& answer) {
    screen.takeScoreBack(answer);
}

// ---- touches -------------------------------------------------------------------------------------

void DZGameView::touchUp(const engine::NodePtr& touched) {
    // Fixed names are tried first, then chairs, and whatever is left goes to the controls. That is
    // how the betting buttons, such as DZ_btnFollow, arrive there without a branch of their own.
    if (!touched) return;
    const std::string& name = touched->name();
    if (name == "DZ_shop") {
        if (auto scene = services().HCUIManager().HCCurrentScene()) scene->showWithNode(LocalDataSystem::gameSmallShop);
    } else if (name == "DZ_btnSupplyScore") {
        // Between hands only, and not before the first hand record of the visit.
        if (screen.isPlayNow && !*screen.isPlayNow) showWithNode(DZAddScoreView::viewClass().viewName());
    } else if (name == "DZ_btnEnjoy") {
        // The sound answers the touch itself; it does not wait for the server to accept the
        // request.
        services().HCUtilsSound().playSound("DZ/Sound/dashang");
        if (auto m = model()) m->sendGameMsg(TexasMsgDefine::CallRewardDealerToClient_150_3);
    } else if (name == "DZ_btnCardType") {
        if (screen.cardType) screen.cardType->changeVisible(true);
    } else if (name == "DZ_btnStop") {
        const HCPoint at = services().HCUtilsMouse().HCMousePos;
        HCUtilsEffect::showMenu(node("DZ_panelStop"), engine::Vec2(at.x, at.y));
    } else if (name == "DZ_btnOut") {
        // The menu folds first because outRoom may only ask a question, leaving the table on show.
        if (auto menu = node("DZ_panelStop")) menu->setScale(0);
        outRoom();
    } else if (const int chair = screen.chairOf(touched); chair >= 0) {
        // A chair without a record object has nobody to show, so the touch ends here and is not
        // passed on to the controls.
        const Json& record = screen.inRoomData[static_cast<std::size_t>(chair)];
        if (!record.is_object()) return;
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return;
        if (auto card = std::dynamic_pointer_cast<SmallPersonalView>(
                scene->showWithNode(SmallPersonalView::viewClass().viewName())))
            card->forAssignment(record);
    } else if (screen.controls) {
        screen.controls->touchUp(touched);
    }
}

// ---- leaving -------------------------------------------------------------------------------------

void DZGameView::outRoom() {
    // While the question is open the user may still stay, so the seats are not cleaned and no
    // logout is sent on this path.
    if (backView()) {
        keyHandler();
        return;
    }
    // The seats empty at once, since the room list may only appear seconds after the logout goes
    // out.
    screen.cleanAllPlayer();
    if (auto m = model()) m->gameLogout();
}
