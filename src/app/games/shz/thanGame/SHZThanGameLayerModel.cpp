/*
 * Carries one dice throw between the server and the double-up screen. The player's call is stored
 * in state_ and sent; the reply fills in the two dice and their outcome, tells the page to reveal
 * them and stores the new amount in SHZGameNumber. The history is static, so it outlasts a single
 * model, and it grows only when noteThrow is called.
 */
#include "app/games/shz/thanGame/SHZThanGameLayerModel.h"

#include "app/HCServices.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/proto/ShzMsgDefine.h"
#include "app/games/shz/thanGame/SHZThanGameRules.h"
#include "app/manager/HCMsgManager.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

// A win above this is not believed (the coins of the whole hall).
constexpr std::int64_t kMostCoins = 1'000'000'000'000;

}  // namespace

const ModelClass& SHZThanGameLayerModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<SHZThanGameLayerModel, HCGameModel>(
        "SHZThanGameLayerModel", &SHZThanGameLayerModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.shz.thanGame.SHZThanGameLayerModel", SHZThanGameLayerModel);

std::vector<NetCallbackEntry> SHZThanGameLayerModel::NET_CALLBACK() {
    // The message definitions are registered before the table below refers to one of them.
    services().HCMsgManager().regMessage<ShzMsgDefine>();
    using M = SHZThanGameLayerModel;
    return {on<M>(ShzMsgDefine::ClientMsgScene2Start_150_2, &M::severDataBack)};
}

std::vector<int>& SHZThanGameLayerModel::_bet_notes() {
    static std::vector<int> notes;
    return notes;
}

void SHZThanGameLayerModel::pageAttached(std::weak_ptr<SHZThanGamePage> page) {
    page_ = std::move(page);
}

std::shared_ptr<SHZThanGamePage> SHZThanGameLayerModel::page() const {
    if (auto attached = page_.lock()) return attached;
    return std::dynamic_pointer_cast<SHZThanGamePage>(getView());
}

void SHZThanGameLayerModel::noteThrow() {
    // The result is assigned into the same static vector, so a pointer to the history held by the
    // screen stays valid and sees the new entry.
    _bet_notes() = SHZThanGameRules::notesAfter(_bet_notes(), state_._serverResult);
}

void SHZThanGameLayerModel::sendMessageMyGame() {
    // Sends whatever call is stored, so setWanJiaResult must come first; until then the stored
    // call is 2, big.
    sendGameMsg(ShzMsgDefine::ClientMsgScene2Start_150_2, {{"Type", state_._wanjiaResult}});
}

void SHZThanGameLayerModel::severDataBack(const NetMessage& message) {
    const auto reply = message.as<ShzMsgDefine::ServerMsgScene2Result>();
    const auto dice = SHZThanGameRules::diceReply(reply.DicePoint1(), reply.DicePoint2(), reply.SceneWinScore());
    if (!dice) {
        HC_LOG(Warn) << "shz: a double-up reply with the dice " << reply.DicePoint1() << " and "
                     << reply.DicePoint2() << " is ignored";
        return;
    }
    state_._diceLResult = dice->left;
    state_._diceRResult = dice->right;
    state_._serverResult = SHZThanGameRules::outcomeOf(dice->left, dice->right);
    if (auto screen = page()) screen->getDataForServerAction();
    // Stored even when there is no page to tell. diceReply has already raised a negative win to 0,
    // so the amount ends up between 0 and kMostCoins.
    SHZGameNumber::instance()._winScore = std::min(dice->win, kMostCoins);
}
