/*
 * Runs the turns of the Mary game. A valid reply fills state_, afterGetDataFromServer lays out the
 * step schedule and starts the page, and repeated calls of inCircles then walk the ring until the
 * turn ends and is judged. The games left and the win live in the shared SHZGameNumber record,
 * from which collect books the win into the player's score before showing the main scene.
 */
#include "app/games/shz/maryGame/SHZMaryGameLayerModel.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/proto/ShzMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using namespace SHZMaryGameRules;

constexpr const char* kMainScene = "shz.mainGame.SHZMainGameLayerView";
// A total above this is not believed (the coins of the whole hall).
constexpr std::int64_t kMostCoins = 1'000'000'000'000;

}  // namespace

const ModelClass& SHZMaryGameLayerModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<SHZMaryGameLayerModel, HCGameModel>(
        "SHZMaryGameLayerModel", &SHZMaryGameLayerModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.shz.maryGame.SHZMaryGameLayerModel", SHZMaryGameLayerModel);

std::vector<NetCallbackEntry> SHZMaryGameLayerModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<ShzMsgDefine>();
    using M = SHZMaryGameLayerModel;
    return {on<M>(HostServerReady_1000_2, &M::serverReadly),
            on<M>(ShzMsgDefine::CallServerMsgScene3Result_150_3, &M::severDataBack)};
}

// When the host server reports ready, the player goes to the login scene; a running turn is not
// resumed here.
void SHZMaryGameLayerModel::serverReadly() {
    services().HCUIManager().showScene(HCLoginView::viewClass().viewName());
}

void SHZMaryGameLayerModel::sendMessageMyGame() {
    sendGameMsg(ShzMsgDefine::CallServerMsgScene3Result_150_3);
}

void SHZMaryGameLayerModel::severDataBack(const NetMessage& message) {
    const auto reply = message.as<ShzMsgDefine::ServerMsgScene3Result>();
    const nlohmann::ordered_json& body = reply.json();
    // Both keys are tested first because reading a missing key from a const JSON object is
    // undefined. A refused reply leaves the state untouched and starts no turn.
    const auto turn = body.is_object() && body.contains("CenterIcons") && body.contains("RollIcon")
                          ? turnOf(body["CenterIcons"], body["RollIcon"])
                          : std::nullopt;
    if (!turn) {
        HC_LOG(Warn) << "shz: a Mary reply that is not four centre symbols and a ring symbol of 0-9 is ignored";
        return;
    }
    state_._rollingResultAry.assign(turn->centre.begin(), turn->centre.end());
    state_._rotateResult = turn->ring;
    // The win is replaced, not added to. A negative total becomes 0, and one above kMostCoins is
    // cut to it.
    SHZGameNumber::instance()._winScore = std::clamp<std::int64_t>(reply.SceneWinScore(), 0, kMostCoins);
    afterGetDataFromServer();
}

void SHZMaryGameLayerModel::afterGetDataFromServer(std::optional<int> draw) {
    // A caller can pass draw to fix the choice that is otherwise random. A landing of 0 means no
    // place was found, and the turn does not start.
    const int p = landing(state_._rotateResult, draw.value_or(HCRandom::between(1, 4)));
    if (p == 0) return;
    // The schedule needs the place where the last turn ended, so _beforePoint is overwritten only
    // afterwards. Landings count from 1 and _beforePoint from 0: landing on 5 stores 4.
    state_._speeds = schedule(p, state_._beforePoint, state_._runLaps);
    state_._beforePoint = p - 1;
    if (auto screen = page()) screen->startLogic();
}

void SHZMaryGameLayerModel::resetNumber() {
    // This also clears the schedule, so inCircles does nothing until the next reply, and puts the
    // ring's starting place back to its default.
    state_ = SHZMaryGameState{};
}

SHZMaryTick SHZMaryGameLayerModel::inCircles() {
    if (state_._speeds.empty()) return {};  // no turn laid out
    const SHZMaryTick tick = SHZMaryGameRules::inCircles(state_);
    if (tick.turnEnded) {
        state_._countRvery = 0;
        const SHZMaryJudgement judged = judge(state_);
        SHZGameNumber& number = SHZGameNumber::instance();
        bool lastGameUsedUp = false;
        // Only a turn judged as an exit uses up a game. With 1 game left the count falls to 0 and
        // the page is told that it was the last; other turns leave the count as it is.
        if (judged.exit) {
            number._maryNum -= 1;
            lastGameUsedUp = number._maryNum <= 0;
        }
        if (auto screen = page()) screen->stopOuterRing(judged, lastGameUsedUp);
    } else if (tick.stepped) {
        if (auto screen = page()) screen->spriteShowHide(tick);
    }
    return tick;
}

void SHZMaryGameLayerModel::collect() {
    SHZGameNumber& number = SHZGameNumber::instance();
    number.setUserMessage("Score", HCFields::integer(number._userMessage, "Score") + number._winScore);
    // Clearing the win once it is booked keeps a second collect from adding it again.
    number._winScore = 0;
    services().HCUIManager().showScene(kMainScene);
}

void SHZMaryGameLayerModel::screenClosed() {
    SHZGameNumber& number = SHZGameNumber::instance();
    number._maryNum = 0;
    resetNumber();
    page_.reset();
    // The login scene made since the visit's login: the visit is over.
    if (session().HCIsJumpHell) number.resetNumberState();
}
