#include "app/games/dz/DZGameView.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZGameControls.h"
#include "app/games/dz/DZRules.h"
#include "app/games/dz/dzutils/DZEffect.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr float kDesignWidth = 1136;
constexpr std::uint8_t kDimmed = 128;

void writeText(const engine::NodePtr& node, const std::string& text) {
    if (auto ui = std::dynamic_pointer_cast<engine::ui::Text>(node)) {
        ui->setString(text);
    } else if (auto font = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node)) {
        font->setString(text);
    } else if (auto label = std::dynamic_pointer_cast<engine::Label>(node)) {
        label->setString(text);
    }
}

std::string amountText(std::int64_t n) {
    return HCUtilsAide::numberToKW(n);
}

std::int64_t integer(const Json& record, const char* key, std::int64_t fallback = 0) {
    return HCFields::integer<std::int64_t>(record, key, fallback);
}

// Depth-first search by name below a node.
engine::NodePtr findBelow(const engine::NodePtr& parent, const std::string& name) {
    if (!parent) return nullptr;
    for (const auto& child : parent->children()) {
        if (child->name() == name) return child;
    }
    for (const auto& child : parent->children()) {
        if (auto found = findBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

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

std::shared_ptr<DZGameModel> DZGameView::model() const {
    return std::dynamic_pointer_cast<DZGameModel>(getMod());
}

const DZTableState& DZGameView::table() const {
    static const DZTableState none;
    const auto* m = dynamic_cast<const DZGameModel*>(getMod().get());
    return m ? m->state() : none;
}

std::weak_ptr<DZGameView> DZGameView::weakSelf() {
    return std::static_pointer_cast<DZGameView>(shared_from_this());
}

engine::NodePtr DZGameView::node(const std::string& name) const {
    if (auto found = field(name)) return found;
    return findBelow(getResourceNode(), name);
}

MPlayerPtr DZGameView::seatOf(std::int64_t chair) const {
    const auto c = DZRules::chair(chair);
    return c ? allPlayer[static_cast<std::size_t>(*c)] : nullptr;
}

int DZGameView::chairOf(const engine::NodePtr& seat) const {
    for (int i = 0; i < maxUser; ++i) {
        if (seat && allPlayer[static_cast<std::size_t>(i)] == seat) return i;
    }
    return -1;
}

int DZGameView::myChair() const {
    return table().myChair();
}

const Json& DZGameView::GameUserInfoBack() const {
    static const Json none;
    const int c = myChair();
    return c >= 0 && me ? inRoomData[static_cast<std::size_t>(c)] : none;
}

std::int64_t DZGameView::baseBet() const {
    return session().HCBaseBet.value_or(0);
}

void DZGameView::setText(const std::string& name, const std::string& text) const {
    writeText(node(name), text);
}

void DZGameView::setUserScoreText(std::int64_t score) {
    setText("DZ_txtUserScore", amountText(score));
}

std::string DZGameView::callTitle(std::int64_t amount) {
    return services().Language().text("follow") + ":" + amountText(amount);
}

void DZGameView::setFollowTitle(const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(node("DZ_btnFollow")))
        button->setTitleText(title);
}

void DZGameView::setAutoLookCardFllowTitle(const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(node("DZ_btnAutoLookCardFllow")))
        button->setTitleText(title);
}

// ---- the visit -----------------------------------------------------------------------------------

void DZGameView::onCreate() {
    open_ = true;
    HCGame::onCreate();
    DZEffect& effect = DZEffect::instance();
    cardType = std::make_unique<DZCardType>(node("imgCardType"));
    effect.progessCircleStop();
    pubCard = node("pubCard");
    if (auto status = node("DZ_txtStatus")) status->setVisible(false);

    for (int i = 0; i < maxUser; ++i) {
        auto seat = std::dynamic_pointer_cast<MPlayer>(node("DZ_chair" + std::to_string(i)));
        allPlayer[static_cast<std::size_t>(i)] = seat;
        if (!seat) continue;
        allPlayerOriginPos[static_cast<std::size_t>(i)] = seat->position();
        seat->isVectory(false);
        seat->isDuser(false);
        if (seat->imgState) seat->imgState->setVisible(false);
        seat->userOut();
        // What the drawing helpers look for on a seat.
        seat->userData()[DZEffect::kImgSide] = seat->imgSide;
        if (auto side = node("txtSide" + std::to_string(i))) side->setVisible(false);
    }

    ImgTrunLight = node("ImgTrunLight");
    panelTrunMe = node("panelTrunMe");
    panelNoTrunMe = node("panelNoTrunMe");
    if (panelTrunMe) panelTrunMePos = panelTrunMe->position();
    controls = std::make_unique<DZGameControls>(std::static_pointer_cast<DZGameView>(shared_from_this()));
    controlPanelStatus(0);

    setText("DZ_txtBlind", services().Language().text("blind") + ":" + amountText(baseBet()) + "/" +
                               amountText(2 * baseBet()));
    services().HCUtilsSound().playSound(kMusic, true);

    isRefresUI = false;
    circleCard = node("cardTypeBG");
    cardTypeText = node("cardType");
    if (circleCard) circleCard->setVisible(false);
}

void DZGameView::onShow() {
    HCGame::onShow();
    if (auto pool = node("DZ_txtPool")) pool->setVisible(false);
    if (auto pool = node("DZ_txtPool1")) pool->setVisible(false);
    if (me) refreshUI();
    setText("DZ_txtRoomName", session().HCCurrentRoomName);
}

void DZGameView::onClose() {
    HCGame::onClose();
    if (controls) controls->forget();
    DZEffect::instance().progessCircleStop();
    if (services().installed.HCUtilsSound) services().HCUtilsSound().stopSound(kMusic);
    open_ = false;
}

// ---- seats ---------------------------------------------------------------------------------------

void DZGameView::refreshUI() {
    // Once per scene, and only once the user's seat is known.
    if (isRefresUI || !me) return;
    isRefresUI = true;
    if (ImgTrunLight) ImgTrunLight->setVisible(false);
    if (auto menu = node("DZ_panelStop")) menu->setScale(0);
    const int c = myChair();
    if (c > 0) {
        std::vector<engine::NodePtr> seats(allPlayer.begin(), allPlayer.end());
        std::weak_ptr<DZGameView> self = weakSelf();
        DZEffect::allPlayerRound(seats, maxUser - c, me, [self](const engine::NodePtr&) {
            auto view = self.lock();
            if (view && view->open_) view->allPlayerRoundOver();
        });
    } else {
        allPlayerRoundOver();
    }
}

void DZGameView::allPlayerRoundOver() {
    if (me) me->setVisible(true);
    const int c = std::max(0, myChair());
    for (int p = 0; p < maxUser; ++p) {
        const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>((c + p) % maxUser)];
        if (!seat) continue;
        const int spot = kBetSpots[static_cast<std::size_t>(p)];
        if (seat->positionX() > kDesignWidth / 3) {
            seat->left(spot);
        } else {
            seat->right(spot);
        }
        seat->userData()["addScore"] = seat->addScore;
        if (seat->addScore && !myChairPlays()) seat->addScore->setVisible(false);
    }
    roundDone_ = true;
    if (auto m = model()) m->gameReadly();
    // A hand message that came before the seats were in place is drawn now.
    if (auto early = std::exchange(earlySnapshot_, nullptr)) {
        if (early->contains("ChairID")) {
            refreshGameDataState(early);
        } else {
            initHandCardRefresh(early);
        }
    }
}

bool DZGameView::myChairPlays() const {
    if (!GameHandCardBack) return false;
    const int c = myChair();
    if (c < 0) return false;
    return DZRules::perChairFlags(HCFields::field(*GameHandCardBack, "PlayStatus"))[static_cast<std::size_t>(c)];
}

void DZGameView::onePlayInRoomInfo(const Json& record) {
    const auto chair = DZRules::chair(integer(record, "ChairID", -1));
    if (!chair) return;
    const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(*chair)];
    if (!seat) return;
    const std::string name = HCFields::shown(record, "UserID");
    if (table().turnMe) {
        clearAllPlayerAddScore();
        setUserScoreText(integer(record, "Score"));
        if (!me) controlPanelStatus(0);
        inRoomData[static_cast<std::size_t>(*chair)] = record;
        me = seat;
        if (circleCard) circleCard->setVisible(false);
        writeText(cardTypeText, "");
        if (integer(record, "Status") != 4) {
            me->setVisible(true);
            me->userIn();
            setOnePlayerHead(me, integer(record, "FaceID"));
            setOnePlayerTextName(me, name);
        }
    } else {
        seat->userIn();
        inRoomData[static_cast<std::size_t>(*chair)] = record;
        setOnePlayerHead(seat, integer(record, "FaceID"));
        setOnePlayerTextName(seat, name);
    }
    seat->setOpacity(kDimmed);
}

void DZGameView::setOnePlayerHead(const MPlayerPtr& seat, std::int64_t faceId) {
    if (!seat) return;
    if (auto avatar = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->getChildByName("userIn")))
        avatar->loadTexture("Public/Source/Image/Public_touxiangsucai1_" + std::to_string(faceId) + ".png");
}

void DZGameView::setOnePlayerTextName(const MPlayerPtr& seat, const std::string& text) {
    if (!seat) return;
    if (seat->txtName) {
        seat->txtName->setVisible(true);
        writeText(seat->txtName, text);
    }
    if (seat->imgState) seat->imgState->setVisible(false);
}

void DZGameView::setOnePlayerTxtScore(const MPlayerPtr& seat, std::int64_t amount) {
    if (seat) writeText(seat->getChildByName("txtScore"), amountText(amount));
}

void DZGameView::onePlayerSitUp(int chair) {
    cleanOnePlayer(chair, true);
}

void DZGameView::onePlayerDropLine(int chair) {
    if (me) me->setVisible(true);
    // The model keeps the chair taken (an empty record) once the view has been told.
    if (auto m = model()) {
        if (const auto c = DZRules::chair(chair)) m->state().playUserList[static_cast<std::size_t>(*c)] = Json::object();
    }
    playerDisconnect(seatOf(chair), false);
}

void DZGameView::playerDisconnect(const MPlayerPtr& seat, bool flag) {
    if (!seat) return;
    seat->setStatus(flag ? "断线" : "");
}

void DZGameView::cleanOnePlayer(int chair, bool full) {
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    if (seat->handCard) {
        seat->handCard->removeChildByName("tempCard1");
        seat->handCard->removeChildByName("tempCard2");
    }
    if (!full) return;
    writeText(seat->txtName, "");
    seat->userOut();
    inRoomData[static_cast<std::size_t>(chair)] = nullptr;
    reportedChips[static_cast<std::size_t>(chair)] = 0;
    seat->isDuser(false);
    if (seat->imgState) seat->imgState->setVisible(false);
    clearOnePlayerAddScore(seat);
}

void DZGameView::refreshGameFreeState(const Json& snapshot) {
    checkBringScore(HCFields::field(snapshot, "UserTakeScore"));
}

void DZGameView::checkBringScore(const Json& list) {
    if (!list.is_array()) return;
    const auto chips = DZRules::perChair(list);
    for (int i = 0; i < maxUser; ++i) {
        const std::int64_t amount = chips[static_cast<std::size_t>(i)];
        if (amount <= 0) continue;
        Json& record = inRoomData[static_cast<std::size_t>(i)];
        if (record.is_object()) record["takeScore"] = amount;
        reportedChips[static_cast<std::size_t>(i)] = amount;
        setOnePlayerTxtScore(allPlayer[static_cast<std::size_t>(i)], amount);
    }
}

void DZGameView::refreshGameDataState(const DZTableState::HandRecord& snapshot) {
    if (!snapshot) return;
    if (!roundDone_) {
        earlySnapshot_ = snapshot;
        return;
    }
    const Json& s = *snapshot;
    if (auto m = model()) m->state().turnMe = integer(s, "ChairID", -1) == integer(s, "CurrentUser", 9);
    // The snapshot is the hand record; it has no bets of the street but its table's.
    initHandCardRefresh(snapshot);
    Json board = Json::object();
    for (const char* key : {"PublicCardData", "CurrentUser", "BetMaxScore", "BetMinScore", "SidePoolScore",
                            "BottomPoolScore", "MainPoolScore"}) {
        if (s.contains(key)) board[key] = s[key];
    }
    refreshPublicCard(board);
}

void DZGameView::takeScoreBack(const Json& takeIn) {
    const std::int64_t takeScore =
        takeIn.contains("UserBuyScore") ? integer(takeIn, "UserBuyScore") : integer(takeIn, "TakeScore");
    const auto chair = DZRules::chair(integer(takeIn, "ChairID", -1));
    if (!chair) return;
    const auto c = static_cast<std::size_t>(*chair);
    const MPlayerPtr& seat = allPlayer[c];
    setOnePlayerTxtScore(seat, takeScore);
    // Only the chips added cost coins: a top-up from 20000 to 30000 costs 10000.
    const std::int64_t added = std::max<std::int64_t>(0, takeScore - reportedChips[c]);
    reportedChips[c] = takeScore;
    Json& record = inRoomData[c];
    std::int64_t score = 0;
    if (record.is_object()) {
        record["takeScore"] = takeScore;
        score = integer(record, "Score") - added;
        if (score < 1) score = 0;
        record["Score"] = score;
    }
    if (*chair != myChair()) return;
    maxTake = std::min(400 * baseBet() - takeScore, score);
    minTake = 200 * baseBet() - takeScore;
    if (minTake < 0 || minTake > maxTake) minTake = 0;
    if (takeScore > 0) {
        PromptInfo info;
        std::string text = services().Language().text("sysAutoChange");
        for (const std::string& value : {amountText(takeScore), amountText(score)}) {
            const auto at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, value);
        }
        info.content = text;
        info.time = 3;
        info.position = PromptPoint{568, 520};
        services().HCPromptCtrl().showTipToast(info);
    }
    setUserScoreText(score);
}

DZTakeInLimits DZGameView::takeInLimits() const {
    // The user's coins as the hall counts them hold the chips on the table too (set again at every
    // hand's end); the seat record's Score is the coins off the table only between a take-in and the
    // next hand.
    return {maxTake, minTake, HCFields::integer<std::int64_t>(session().HCUserInfo, "Score", 0)};
}

void DZGameView::showToast(const std::string& text) {
    HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()), text);
}

// ---- touches -------------------------------------------------------------------------------------

void DZGameView::touchUp(const engine::NodePtr& touched) {
    if (!touched) return;
    const std::string& name = touched->name();
    if (name == "DZ_shop") {
        if (auto scene = services().HCUIManager().HCCurrentScene()) scene->showWithNode(LocalDataSystem::gameSmallShop);
    } else if (name == "DZ_btnSupplyScore") {
        // Between hands only, and not before the first hand record of the visit.
        if (isPlayNow && !*isPlayNow) showWithNode(kTakeInDialog);
    } else if (name == "DZ_btnEnjoy") {
        services().HCUtilsSound().playSound("DZ/Sound/dashang");
        if (auto m = model()) m->sendGameMsg(TexasMsgDefine::CallRewardDealerToClient_150_3);
    } else if (name == "DZ_btnCardType") {
        if (cardType) cardType->changeVisible(true);
    } else if (name == "DZ_btnStop") {
        const HCPoint at = services().HCUtilsMouse().HCMousePos;
        HCUtilsEffect::showMenu(node("DZ_panelStop"), engine::Vec2(at.x, at.y));
    } else if (name == "DZ_btnOut") {
        if (auto menu = node("DZ_panelStop")) menu->setScale(0);
        outRoom();
    } else if (const int chair = chairOf(touched); chair >= 0) {
        const Json& record = inRoomData[static_cast<std::size_t>(chair)];
        if (!record.is_object()) return;
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return;
        if (auto card = std::dynamic_pointer_cast<SmallPersonalView>(
                scene->showWithNode(SmallPersonalView::viewClass().viewName())))
            card->forAssignment(record);
    } else if (controls) {
        controls->touchUp(touched);
    }
}

// ---- leaving -------------------------------------------------------------------------------------

void DZGameView::outRoom() {
    if (backView()) {
        keyHandler();
        return;
    }
    cleanAllPlayer();
    if (auto m = model()) m->gameLogout();
}

void DZGameView::cleanAllPlayer() {
    for (int i = 0; i < maxUser; ++i) {
        cleanOnePlayer(i, true);
        if (const auto& seat = allPlayer[static_cast<std::size_t>(i)]) seat->setVisible(true);
    }
    if (me) writeText(me->txtName, "");
    cleanMeEverRound();
    chairReset();
}

void DZGameView::chairReset() {
    for (int i = 0; i < maxUser; ++i) {
        const auto& seat = allPlayer[static_cast<std::size_t>(i)];
        if (!seat) continue;
        seat->stopAllActions();
        seat->setPosition(allPlayerOriginPos[static_cast<std::size_t>(i)]);
        seat->setVisible(true);
    }
}

// ---- the panels ----------------------------------------------------------------------------------

void DZGameView::controlPanelStatus(int n) {
    if (panelTrunMe) panelTrunMe->setVisible(n == 1);
    if (panelNoTrunMe) panelNoTrunMe->setVisible(n == 2);
}
