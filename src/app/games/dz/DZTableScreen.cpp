// The hold'em table's screen: the seats, the visit's set-up and leaving, the panels, then the hand.
#include "app/games/dz/DZTableScreen.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZRules.h"
#include "app/games/dz/dzutils/DZEffect.h"
#include "app/modules/game/HCGame.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Timeline.h"

namespace {

using Json = nlohmann::ordered_json;

// The width the seats are placed in. allPlayerRoundOver splits it at a third, 1136 / 3 = 378.67,
// to decide on which side of a seat its bets lie.
constexpr float kDesignWidth = 1136;
// About half of the full 255. A seat has it from the moment its record is applied until a hand
// start lists its chair as playing, and again after a fold.
constexpr std::uint8_t kDimmed = 128;

// The three text classes have no shared setter used here, so each is tried in turn. A null node or
// one of another class matches none of them and is left alone, which lets callers pass nodeNamed's
// result unchecked.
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
    // A whole level is checked before going deeper, so a direct child wins over a node of the same
    // name nested under an earlier sibling.
    for (const auto& child : parent->children()) {
        if (child->name() == name) return child;
    }
    for (const auto& child : parent->children()) {
        if (auto found = findBelow(child, name)) return found;
    }
    return nullptr;
}

// The stem of the state pictures. The series and the picture number follow it, as in "1_6.png" or
// "2_3.png".
constexpr const char* kStatePicture = "DZ/Source/Image/youxineitishizi";

// Hands back a reference, not a copy, so the record must stay alive while the list is used. The
// value need not be an array, and callers that depend on one test is_array() and empty()
// themselves.
const Json& listOf(const Json& record, const char* key) {
    return HCFields::field(record, key);
}

// The hand writes its texts on Text nodes only.
void writeUiText(const engine::NodePtr& node, const std::string& text) {
    if (auto ui = std::dynamic_pointer_cast<engine::ui::Text>(node)) ui->setString(text);
}

const std::string& text(const char* key) {
    return services().Language().text(key);
}

void play(const char* sound) {
    services().HCUtilsSound().playSound(std::string("DZ/Sound/") + sound);
}

// The voice of an action follows the local user's gender, whoever acted.
void voice(const char* action) {
    // Gender 1 takes the "man-" files. Any other value, or none, takes "woman-", so voice("call")
    // plays DZ/Sound/man-call or DZ/Sound/woman-call.
    const bool man = HCFields::integer<int>(session().HCUserInfo, "Gender", 0) == 1;
    play((std::string(man ? "man-" : "woman-") + action).c_str());
}

// The seat's state picture shown at its own size, its name hidden.
void showState(const MPlayerPtr& seat, const std::string& picture) {
    if (!seat) return;
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState)) {
        image->loadTexture(picture);
    }
    if (seat->imgState) seat->imgState->setVisible(true);
    if (seat->txtName) seat->txtName->setVisible(false);
}

// Series 1 holds the action pictures: 1 for a fold, 3 for a raise, 4 for a call, 6 for an all-in,
// and 5, which turnOtherPlayer loads when a seat's turn comes.
std::string actionPicture(int n) {
    return std::string(kStatePicture) + "1_" + std::to_string(n) + ".png";
}

// Types 1-3: series 1, pictures 7-9; types 4-10: series 2, pictures 1-7.
std::string handTypePicture(int type) {
    // Type 3 gives 9 and so "1_9.png"; type 4 gives 10, past the first series, and so "2_1.png";
    // type 10 gives 16 and so "2_7.png". The caller keeps the type within 1-10.
    const int n = 6 + type;
    return n > 9 ? std::string(kStatePicture) + "2_" + std::to_string(n - 9) + ".png"
                 : std::string(kStatePicture) + "1_" + std::to_string(n) + ".png";
}

}  // namespace

// Null for a number DZRules::chair rejects, and also for a chair whose node tableOpened did not
// find. Every caller has to cope with null. A non-null answer also proves the number can index the
// per-chair arrays.
MPlayerPtr DZTableScreen::seatOf(std::int64_t chair) const {
    const auto c = DZRules::chair(chair);
    return c ? allPlayer[static_cast<std::size_t>(*c)] : nullptr;
}

// The reverse of seatOf, by comparing pointers. A null node is tested for explicitly, because
// otherwise it would equal the first chair that has no seat node. Gives -1 when nothing matches.
int DZTableScreen::chairOf(const engine::NodePtr& seat) const {
    for (int i = 0; i < maxUser; ++i) {
        if (seat && allPlayer[static_cast<std::size_t>(i)] == seat) return i;
    }
    return -1;
}

const Json& DZTableScreen::userRecord() const {
    // One shared null record answers while the user has no chair or me is not set yet. It is
    // static because the function returns a reference.
    static const Json none;
    const int c = tableNow().myChair();
    return c >= 0 && me ? inRoomData[static_cast<std::size_t>(c)] : none;
}

std::int64_t DZTableScreen::baseBet() const {
    // An unset base bet counts as 0, so the blinds and take limits worked out from it are computed
    // from 0 too.
    return session().HCBaseBet.value_or(0);
}

void DZTableScreen::setText(const std::string& name, const std::string& text) const {
    writeText(nodeNamed(name), text);
}

void DZTableScreen::setUserScoreText(std::int64_t score) {
    setText("DZ_txtUserScore", amountText(score));
}

std::string DZTableScreen::callTitle(std::int64_t amount) {
    return services().Language().text("follow") + ":" + amountText(amount);
}

void DZTableScreen::setFollowTitle(const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(nodeNamed("DZ_btnFollow")))
        button->setTitleText(title);
}

void DZTableScreen::setAutoLookCardFllowTitle(const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(nodeNamed("DZ_btnAutoLookCardFllow")))
        button->setTitleText(title);
}

// ---- the visit -----------------------------------------------------------------------------------

DZTableScreen::DZTableScreen(HCGame& scene) : scene_(scene) {}

DZTableScreen::~DZTableScreen() = default;

// Before tableOpened there is no model state, and a default one answers instead, so the rest of
// the class can read the table without a null test.
const DZTableState& DZTableScreen::tableNow() const {
    static const DZTableState none;
    return state_ ? *state_ : none;
}

// A field registered on the scene wins; otherwise the whole resource tree is searched by name. The
// result may be null, and the search is repeated on each call, which is why the nodes used most
// are kept as members.
engine::NodePtr DZTableScreen::nodeNamed(const std::string& name) const {
    if (auto found = scene_.field(name)) return found;
    return findBelow(scene_.getResourceNode(), name);
}

void DZTableScreen::tableOpened(const DZTableState& state, Reports reports) {
    // Only the address is kept. The model owns the state and it must live as long as this screen
    // reads it through tableNow.
    state_ = &state;
    reports_ = std::move(reports);
    open_ = true;
    DZEffect& effect = DZEffect::instance();
    cardType = std::make_unique<DZCardType>(nodeNamed("imgCardType"));
    effect.progessCircleStop();
    pubCard = nodeNamed("pubCard");
    if (auto status = nodeNamed("DZ_txtStatus")) status->setVisible(false);

    for (int i = 0; i < maxUser; ++i) {
        // A chair whose node is absent or is not an MPlayer becomes null in allPlayer. The array
        // keeps its length, so an index is still the chair number, and loops over it skip the null
        // entries.
        auto seat = std::dynamic_pointer_cast<MPlayer>(nodeNamed("DZ_chair" + std::to_string(i)));
        allPlayer[static_cast<std::size_t>(i)] = seat;
        if (!seat) continue;
        // The place from the layout, taken before any turning of the seats. chairReset moves the
        // seats back here.
        allPlayerOriginPos[static_cast<std::size_t>(i)] = seat->position();
        seat->isVectory(false);
        seat->isDuser(false);
        if (seat->imgState) seat->imgState->setVisible(false);
        seat->userOut();
        // What the drawing helpers look for on a seat.
        seat->userData()[DZEffect::kImgSide] = seat->imgSide;
        if (auto side = nodeNamed("txtSide" + std::to_string(i))) side->setVisible(false);
    }

    ImgTrunLight = nodeNamed("ImgTrunLight");
    panelTrunMe = nodeNamed("panelTrunMe");
    panelNoTrunMe = nodeNamed("panelNoTrunMe");
    // The panel's layout position, recorded before anything can move it.
    if (panelTrunMe) panelTrunMePos = panelTrunMe->position();

    // The small blind is the base bet and the big blind twice that: a base bet of 50 gives the
    // amounts 50 and 100.
    setText("DZ_txtBlind", services().Language().text("blind") + ":" + amountText(baseBet()) + "/" +
                               amountText(2 * baseBet()));
    // Lets refreshUI turn the seats once for this visit.
    isRefresUI = false;
    circleCard = nodeNamed("cardTypeBG");
    cardTypeText = nodeNamed("cardType");
    if (circleCard) circleCard->setVisible(false);
}

// The screen takes ownership. Both panels start hidden and appear only when a turn is decided.
void DZTableScreen::controlsInstalled(std::unique_ptr<DZTableControls> installed) {
    controls = std::move(installed);
    controlPanelStatus(0);
}

void DZTableScreen::tableShownIn(const std::string& roomName) {
    if (auto pool = nodeNamed("DZ_txtPool")) pool->setVisible(false);
    if (auto pool = nodeNamed("DZ_txtPool1")) pool->setVisible(false);
    // If the user's record came before the table was shown, the seats are turned now. Otherwise
    // this waits for the players list to call refreshUI.
    if (me) refreshUI();
    setText("DZ_txtRoomName", roomName);
}

// The controls are told first, so that they let go of the table before the rest stops. Clearing
// open_ makes a seat turn still under way end without calling allPlayerRoundOver.
void DZTableScreen::tableClosed() {
    if (controls) controls->forget();
    DZEffect::instance().progessCircleStop();
    open_ = false;
}

// Reads the chair's flag in the current hand record. A fold clears that flag in userGiveUpBack and
// an all-in clears it in addScoreBack, so this answers false after either, although an all-in user
// may still win the hand.
bool DZTableScreen::userInHand() const {
    if (!GameHandCardBack) return false;
    const int chair = tableNow().myChair();
    if (chair < 0) return false;
    const auto plays = DZRules::perChairFlags(HCFields::list(*GameHandCardBack, "PlayStatus"));
    return plays[static_cast<std::size_t>(chair)];
}

// ---- seats ---------------------------------------------------------------------------------------

void DZTableScreen::refreshUI() {
    // Once per scene, and only once the user's seat is known.
    if (isRefresUI || !me) return;
    // Set before the turn begins, so a second players list arriving during the animation does not
    // start another one. The early return above leaves it false while me is unset, so a later call
    // can still do the work.
    isRefresUI = true;
    if (ImgTrunLight) ImgTrunLight->setVisible(false);
    if (auto menu = nodeNamed("DZ_panelStop")) menu->setScale(0);
    const int c = tableNow().myChair();
    // The user's chair is brought to the place of chair 0. With nine chairs and the user on chair
    // 3 the seats move on 9 - 3 = 6 places, and 3 + 6 wraps round to 0. Chair 0, or no chair,
    // needs no turn and goes straight to the finish.
    if (c > 0) {
        std::vector<engine::NodePtr> seats(allPlayer.begin(), allPlayer.end());
        // The animation ends later, when the scene may be gone. The weak pointer is tested first,
        // because open_ is read through this; a strong pointer would keep the scene alive just for
        // the animation.
        std::weak_ptr<engine::Node> life = scene_.shared_from_this();
        DZEffect::allPlayerRound(seats, maxUser - c, me, [this, life](const engine::NodePtr&) {
            if (life.lock() && open_) allPlayerRoundOver();
        });
    } else {
        allPlayerRoundOver();
    }
}

// Finishes the seating once every seat stands in its final place: it puts the bet spots on the
// right side, opens the way for hand messages and draws the one that came too early.
void DZTableScreen::allPlayerRoundOver() {
    if (me) me->setVisible(true);
    const int c = std::max(0, tableNow().myChair());
    for (int p = 0; p < maxUser; ++p) {
        // p counts places starting from the user's seat, not chairs. With nine chairs and the user
        // on chair 3, p = 0 is chair 3 and p = 7 is (3 + 7) % 9 = chair 1. kBetSpots is indexed by
        // place for the same reason.
        const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>((c + p) % maxUser)];
        if (!seat) continue;
        const int spot = kBetSpots[static_cast<std::size_t>(p)];
        // Decided by where the seat stands now, so it must run after the turn. Beyond x = 378.67
        // the spot is set with left(), nearer the left edge with right().
        if (seat->positionX() > kDesignWidth / 3) {
            seat->left(spot);
        } else {
            seat->right(spot);
        }
        seat->userData()["addScore"] = seat->addScore;
        if (seat->addScore && !myChairPlays()) seat->addScore->setVisible(false);
    }
    // Must be true before the kept message is drawn below. Both drawing methods test it and would
    // otherwise put the message back into earlySnapshot_.
    roundDone_ = true;
    if (reports_.seatsReady) reports_.seatsReady();
    // A hand message that came before the seats were in place is drawn now.
    if (auto early = std::exchange(earlySnapshot_, nullptr)) {
        // Tells the two kinds of kept record apart: an entry snapshot carries ChairID, which
        // refreshGameDataState compares with the turn, and a record without it is drawn as a hand
        // start.
        if (early->contains("ChairID")) {
            refreshGameDataState(early);
        } else {
            initHandCardRefresh(early);
        }
    }
}

// False without a hand record, without a chair, and after the user's fold or all-in.
// refreshPublicCard relies on this to hide both panels for a user who can no longer act.
bool DZTableScreen::myChairPlays() const {
    if (!GameHandCardBack) return false;
    const int c = tableNow().myChair();
    if (c < 0) return false;
    return DZRules::perChairFlags(HCFields::field(*GameHandCardBack, "PlayStatus"))[static_cast<std::size_t>(c)];
}

void DZTableScreen::onePlayInRoomInfo(const Json& record) {
    const auto chair = DZRules::chair(integer(record, "ChairID", -1));
    if (!chair) return;
    const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(*chair)];
    if (!seat) return;
    const std::string name = HCFields::shown(record, "UserID");
    // The model has to set turnMe before it tells this record. With it set, the seat becomes me,
    // the user's coins are shown and the bets on the table are cleared; without it, only that one
    // seat is filled.
    if (tableNow().turnMe) {
        clearAllPlayerAddScore();
        setUserScoreText(integer(record, "Score"));
        if (!me) controlPanelStatus(0);
        inRoomData[static_cast<std::size_t>(*chair)] = record;
        me = seat;
        if (circleCard) circleCard->setVisible(false);
        writeText(cardTypeText, "");
        // With status 4 the record and me are still stored, but the seat's avatar and name are not
        // drawn from this record.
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
    // Seated but not yet in a hand. initHandCardRefresh gives full opacity to the chairs that
    // play.
    seat->setOpacity(kDimmed);
}

void DZTableScreen::setOnePlayerHead(const MPlayerPtr& seat, std::int64_t faceId) {
    if (!seat) return;
    if (auto avatar = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->getChildByName("userIn")))
        avatar->loadTexture("Public/Source/Image/Public_touxiangsucai1_" + std::to_string(faceId) + ".png");
}

// A seat shows either its name or its state picture. This is the half that brings the name back
// and hides the picture; showState does the opposite. The text may also be a blind's label instead
// of a name.
void DZTableScreen::setOnePlayerTextName(const MPlayerPtr& seat, const std::string& text) {
    if (!seat) return;
    if (seat->txtName) {
        seat->txtName->setVisible(true);
        writeText(seat->txtName, text);
    }
    if (seat->imgState) seat->imgState->setVisible(false);
}

void DZTableScreen::setOnePlayerTxtScore(const MPlayerPtr& seat, std::int64_t amount) {
    if (seat) writeText(seat->getChildByName("txtScore"), amountText(amount));
}

void DZTableScreen::onePlayerSitUp(int chair) {
    cleanOnePlayer(chair, true);
}

void DZTableScreen::onePlayerDropLine(int chair) {
    if (me) me->setVisible(true);
    // The model keeps the chair taken (an empty record) once the view has been told.
    if (const auto c = DZRules::chair(chair); c && reports_.chairHeld) reports_.chairHeld(*c);
    playerDisconnect(seatOf(chair), false);
}

void DZTableScreen::playerDisconnect(const MPlayerPtr& seat, bool flag) {
    if (!seat) return;
    seat->setStatus(flag ? "断线" : "");
}

// Two depths of cleaning. Without full only the shown cards are taken off the seat, which
// cleanAllPlayerCircle does at each new turn; with full the chair is emptied, including its
// record, bets and dealer mark.
void DZTableScreen::cleanOnePlayer(int chair, bool full) {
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
    // The next player on this chair starts from nothing, so a first take-in of 20000 counts as
    // 20000 added and not as the difference to the last player's chips.
    reportedChips[static_cast<std::size_t>(chair)] = 0;
    seat->isDuser(false);
    if (seat->imgState) seat->imgState->setVisible(false);
    clearOnePlayerAddScore(seat);
}

void DZTableScreen::refreshGameFreeState(const Json& snapshot) {
    checkBringScore(HCFields::field(snapshot, "UserTakeScore"));
}

// Takes a per-chair list of chips. An amount of 0 or less is skipped, leaving that chair's text
// and stored chips as they were. Storing the amount in reportedChips matters later: if 30000 is
// noted here and takeScoreBack then reports 30000, no coins are deducted.
void DZTableScreen::checkBringScore(const Json& list) {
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

void DZTableScreen::refreshGameDataState(const DZTableState::HandRecord& snapshot) {
    if (!snapshot) return;
    // Hand effects are placed relative to the seats, so nothing is drawn while they are still to
    // be turned. Only the latest message is kept; a newer one replaces it.
    if (!roundDone_) {
        earlySnapshot_ = snapshot;
        return;
    }
    const Json& s = *snapshot;
    // The two fallbacks differ, -1 against 9, so a snapshot that lacks both chairs does not count
    // as the user's turn.
    if (reports_.turnSeen) reports_.turnSeen(integer(s, "ChairID", -1) == integer(s, "CurrentUser", 9));
    // The snapshot is the hand record; it has no bets of the street but its table's.
    initHandCardRefresh(snapshot);
    // Runs after initHandCardRefresh, which sets the hand record and zeroes the pools that
    // refreshPublicCard then works with. Only keys present are copied, because poolInfo treats an
    // absent key as unchanged and a present one as a new value.
    Json board = Json::object();
    for (const char* key : {"PublicCardData", "CurrentUser", "BetMaxScore", "BetMinScore", "SidePoolScore",
                            "BottomPoolScore", "MainPoolScore"}) {
        if (s.contains(key)) board[key] = s[key];
    }
    refreshPublicCard(board);
}

// Sets the range offered for the next take-in from the base bet, the chips already on the table
// and the coins off it. A fold or a tip can only lower maxTake afterwards; this method sets both
// limits afresh.
void DZTableScreen::takeLimitsFollow(std::int64_t chips, std::int64_t coins) {
    const DZRules::TakeLimits limits = DZRules::takeLimits(baseBet(), chips, coins);
    maxTake = limits.most;
    minTake = limits.least;
}

void DZTableScreen::takeScoreBack(const Json& takeIn) {
    // Either key carries the chair's new total on the table, not the amount added.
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
    // Without a seat record score stays 0. With one, the coins are floored at 0: 5000 coins less
    // 10000 added gives 0, not -5000.
    if (record.is_object()) {
        record["takeScore"] = takeScore;
        score = integer(record, "Score") - added;
        if (score < 1) score = 0;
        record["Score"] = score;
    }
    // Other players' chips are updated by now. The limits, the notice and the coin text below
    // concern the user alone.
    if (*chair != tableNow().myChair()) return;
    takeLimitsFollow(takeScore, score);
    if (takeScore > 0) {
        PromptInfo info;
        std::string text = services().Language().text("sysAutoChange");
        // Each pass fills the first "%s" still in the text, so the chips go into the first and the
        // coins into the second. A translation with fewer placeholders simply shows fewer values.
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

void DZTableScreen::showToast(const std::string& text) {
    HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(scene_.shared_from_this()), text);
}

// The seats are emptied first. The round clean-up that follows writes names back only for chairs
// that still have a record, so with the records gone the names stay blank.
void DZTableScreen::cleanAllPlayer() {
    for (int i = 0; i < maxUser; ++i) {
        cleanOnePlayer(i, true);
        if (const auto& seat = allPlayer[static_cast<std::size_t>(i)]) seat->setVisible(true);
    }
    if (me) writeText(me->txtName, "");
    cleanMeEverRound();
    chairReset();
}

void DZTableScreen::chairReset() {
    for (int i = 0; i < maxUser; ++i) {
        const auto& seat = allPlayer[static_cast<std::size_t>(i)];
        if (!seat) continue;
        // A turn still running would carry the seat away again after it was put back, so the
        // actions stop before the position is set.
        seat->stopAllActions();
        seat->setPosition(allPlayerOriginPos[static_cast<std::size_t>(i)]);
        seat->setVisible(true);
    }
}

// ---- the panels ----------------------------------------------------------------------------------

void DZTableScreen::controlPanelStatus(int n) {
    if (panelTrunMe) panelTrunMe->setVisible(n == 1);
    if (panelNoTrunMe) panelNoTrunMe->setVisible(n == 2);
}

// ---- the hand: blinds and dealer button, hole and board cards, the turn, bets and all-ins, folds, pools,
// the showdown and tips, and the clean-up after it ------------------------------------------------

void DZTableScreen::addSeatBet(const MPlayerPtr& seat, std::int64_t amount) {
    if (!seat) return;
    seat->userData()["addScore"] = seat->addScore;
    DZEffect::addScoreEffect(seat, amount);
}

// Sets up everything for a new hand, in this order: flags and opacity per seat, the hand record,
// the user's cards and raise values, the pot, the turn, blinds, bets, chips and dealer button. It
// also draws the hand found on entry, since refreshGameDataState passes its snapshot here.
void DZTableScreen::initHandCardRefresh(const DZTableState::HandRecord& start) {
    if (!start) return;
    if (!roundDone_) {
        // Drawn once the seats have turned; it replaces an earlier snapshot.
        earlySnapshot_ = start;
        return;
    }
    const Json& record = *start;
    const int c = tableNow().myChair();
    BottomPoolScore = 0;
    MainPoolScore = 0;
    if (controls) controls->raisePanel({.hasPucliCard = false, .firstAdd = true});
    isPlayNow = false;

    const auto plays = DZRules::perChairFlags(listOf(record, "PlayStatus"));
    // A start without scores, or with an empty list, leaves the stored coins alone instead of
    // overwriting them with zeros.
    const bool withScores = listOf(record, "UserScore").is_array() && !listOf(record, "UserScore").empty();
    const auto scores = DZRules::perChair(listOf(record, "UserScore"));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const MPlayerPtr& seat = allPlayer[i];
        if (!seat) continue;
        if (plays[i]) {
            seat->setOpacity(255);
            if (withScores && inRoomData[i].is_object()) inRoomData[i]["Score"] = scores[i];
            // True as soon as one chair plays, whether or not it is the user's. The user's fold
            // and the showdown set it back.
            isPlayNow = true;
        } else if (!seat->isEmpty) {
            // Seated but left out of this hand. An empty chair keeps the opacity it has.
            seat->setOpacity(kDimmed);
        }
    }
    // Must come before the blinds are labelled below, because the label is written over the same
    // text and would be lost.
    if (me) setOnePlayerTextName(me, HCFields::shown(userRecord(), "UserID"));

    // The pointer is shared with the model. Later changes to PlayStatus for folds and all-ins are
    // made in this same record, and the model sees them.
    GameHandCardBack = start;
    // Slots 0 and 1 hold the user's two cards, slots 2 to 6 the board.
    currCard.fill(nullptr);
    if (ImgTrunLight) ImgTrunLight->setVisible(true);

    const auto hand = DZRules::firstOf(listOf(record, "HandCardData"), 2);
    DZEffect& effect = DZEffect::instance();
    const engine::SpritePtr first = effect.packetCard(static_cast<int>(hand[0]), true);
    const std::int64_t addLess = integer(record, "AddLessScore");
    const std::int64_t betMax = integer(record, "BetMaxScore");
    // No picture for the first card means the user was dealt nothing: the waiting text appears and
    // no back view is set. With cards the back view is the room list; a fold or the showdown
    // clears it again.
    if (!first) {
        setText("DZ_txtStatus", text("waitGameEnd"));
        if (auto status = nodeNamed("DZ_txtStatus")) status->setVisible(true);
        scene_.setBackView(std::nullopt);
    } else {
        play("fapai-shoupai");
        if (auto status = nodeNamed("DZ_txtStatus")) status->setVisible(false);
        scene_.setBackView(HCRoomListView::viewClass().viewName());
        if (circleCard) circleCard->setVisible(true);
        const engine::SpritePtr second = effect.packetCard(static_cast<int>(hand[1]), true);
        currCard[0] = first;
        currCard[1] = second;
        setCardType({static_cast<int>(hand[0]), static_cast<int>(hand[1])}, {});
        if (circleCard) {
            // The last hand's cards go first, since the new ones are added under the same names
            // and removal is by name.
            circleCard->removeChildByName("tempCard1");
            circleCard->removeChildByName("tempCard2");
            const float h = circleCard->contentSize().height;
            const float w = first->contentSize().width;
            first->setAnchorPoint({0, 0});
            circleCard->addChild(first, 0, "tempCard1");
            DZEffect::headCardEffect(first, {-2, h - 10});
            if (second) {
                second->setAnchorPoint({0, 0});
                circleCard->addChild(second, 0, "tempCard2");
                // The second card starts a third of a card width plus 7 along, so the two overlap:
                // at a width of 90 it stands at x = 37 while the first is at -2.
                DZEffect::headCardEffect(second, {w / 3 + 7, h - 10});
            }
        }
        // Nothing to match means the button checks; otherwise it names the amount to call.
        setFollowTitle(addLess > 0 ? callTitle(addLess) : text("lookcard"));
        if (controls) {
            controls->raisePanel({.realValueMax = betMax,
                                  .realValueMin = integer(record, "BetMinScore"),
                                  .poolValue = integer(record, "BottomPoolScore"),
                                  .addScoreValue = 0,
                                  .realValue = 0,
                                  .AddLessScore = addLess});
            // The amount to call is at least the most the user can bet, for example 500 to call
            // with a maximum of 400, so a plain call or raise is not possible. It follows
            // raisePanel so that the controls already hold this hand's values, and trunAround
            // comes last for the same reason.
            if (addLess >= betMax) controls->mustAllIn();
            controls->trunAround();
        }
    }

    // Taken straight from the record. The member BottomPoolScore stays at the 0 set above until
    // poolInfo reads a message.
    const std::int64_t pot = integer(record, "BottomPoolScore");
    if (auto label = nodeNamed("DZ_txtPool")) {
        label->setVisible(pot > 0);
        writeUiText(label, text("bottomPool") + ":" + amountText(pot));
    }
    // A number from kChairs upwards, also used when the key is absent, means that nobody is to
    // act. A -1 gets past the test, but seatOf turns it into null and turnOtherPlayer does
    // nothing.
    const std::int64_t current = integer(record, "CurrentUser", DZRules::kChairs);
    if (current < DZRules::kChairs) turnOtherPlayer(seatOf(current));

    // A blind is labelled only on a chair that plays. The label takes the place of the name until
    // a later step writes the name again.
    if (const auto big = DZRules::chair(integer(record, "BigBlindUser", -1)); big && plays[static_cast<std::size_t>(*big)])
        setOnePlayerTextName(seatOf(*big), text("BBlind"));
    if (const auto small = DZRules::chair(integer(record, "SmallBlindUser", -1));
        small && plays[static_cast<std::size_t>(*small)])
        setOnePlayerTextName(seatOf(*small), text("SBlind"));

    // A hand start brings the street's bets in BetScore. A snapshot without them falls back to
    // TableScore, so the chips in front of the seats are drawn from whichever list is there.
    const bool ownBets = listOf(record, "BetScore").is_array() && !listOf(record, "BetScore").empty();
    const auto bets = DZRules::perChair(listOf(record, ownBets ? "BetScore" : "TableScore"));
    for (std::size_t i = 0; i < bets.size(); ++i) {
        if (bets[i] > 0) addSeatBet(allPlayer[i], bets[i]);
    }
    checkBringScore(listOf(record, "UserTakeScore"));

    if (const auto dealer = DZRules::chair(integer(record, "DUser", -1))) {
        // The second argument is the dealer's place counted from the user's seat. With nine
        // chairs, the user on 3 and the dealer on 1, it is (1 - 3 + 9) % 9 = 7. Adding kChairs
        // first keeps the remainder from going negative.
        if (const auto& seat = allPlayer[static_cast<std::size_t>(*dealer)])
            seat->isDuser(true, (*dealer - std::max(0, c) + DZRules::kChairs) % DZRules::kChairs);
    }

    // The user's call amount by blind, kept in the model's latest hand record for the controls.
    std::int64_t myCall = 2 * session().HCBaseBet.value_or(0);
    std::string autoTitle;
    if (c >= 0 && c == integer(record, "BigBlindUser", -1)) {
        myCall = 0;
        autoTitle = text("lookcard");
    } else if (c >= 0 && c == integer(record, "SmallBlindUser", -1)) {
        myCall = addLess;
        autoTitle = callTitle(myCall);
    } else {
        autoTitle = callTitle(myCall);
    }
    setAutoLookCardFllowTitle(autoTitle);
    if (const auto& latest = tableNow().previous2AddScoreData[1]) (*latest)["AddLessScore"] = myCall;
}

// Marks the seat whose turn it is and answers whether it is the user's. A null seat changes
// nothing and gives false.
bool DZTableScreen::turnOtherPlayer(const MPlayerPtr& seat) {
    if (!seat) return false;
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState))
        image->loadTexture(actionPicture(5));
    DZEffect& effect = DZEffect::instance();
    effect.trunLightRota(ImgTrunLight, seat);
    // Has to come before the new circle is started, because it stops whichever circle is running.
    // It also removes shown cards from all the seats.
    cleanAllPlayerCircle();
    effect.progessCircle(seat);
    if (seat == me) {
        play("on turn");
        return true;
    }
    return false;
}

void DZTableScreen::cleanAllPlayerCircle() {
    DZEffect::instance().progessCircleStop();
    for (int i = 0; i < maxUser; ++i)
        cleanOnePlayer(i, false);
}

// Draws one player's action and then sets up the next turn. The pools and the bet are drawn for
// everyone; the part from the chair check on runs only for a user who is in the model's list of
// players.
void DZTableScreen::addScoreBack(const DZTableState::HandRecord& action) {
    if (!action) return;
    const Json& record = *action;
    if (controls) {
        controls->hideRaisePanel();
        controls->raisePanel({.firstAdd = false});
    }
    // Comes first because it refreshes BottomPoolScore, which is handed to the raise panel further
    // down.
    poolInfo(record);
    const std::int64_t actor = integer(record, "BetScoreUser", -1);
    // An action without chips, such as a check, draws no bet. An unknown actor gives a null seat,
    // which addSeatBet ignores.
    if (const std::int64_t count = integer(record, "BetScoreCount"); count > 0) addSeatBet(seatOf(actor), count);
    if (GameHandCardBack) {
        const auto allIn = DZRules::perChairFlags(listOf(record, "ShowHand"));
        Json& status = (*GameHandCardBack)["PlayStatus"];
        // The list is made an array and padded with false up to the number of all-in flags, so the
        // assignments below cannot run past its end.
        if (!status.is_array()) status = Json::array();
        while (status.size() < allIn.size()) status.push_back(false);
        for (std::size_t i = 0; i < allIn.size(); ++i) {
            // A chair that is all in has no more decisions in this hand. Clearing its flag makes
            // userInHand and myChairPlays false for the user from here on.
            if (allIn[i]) status[i] = false;
        }
    }
    DZEffect::instance().progessCircleStop();

    const int c = tableNow().myChair();
    if (c < 0 || tableNow().playUserList[static_cast<std::size_t>(c)].is_null()) return;
    canLookCard = false;
    isMustAllIN = false;
    const std::int64_t current = integer(record, "CurrentUser", DZRules::kChairs);
    const std::int64_t addLess = integer(record, "AddLessScore");
    const std::int64_t betMax = integer(record, "BetMaxScore");
    if (current < DZRules::kChairs) {
        // The amount to match decides what the next player can do: 0 allows a check, 300 against a
        // maximum of 300 leaves only an all-in, and 300 against 1000 is an ordinary call, with
        // neither flag set.
        if (addLess < 1) {
            canLookCard = true;
        } else if (addLess >= betMax) {
            isMustAllIN = true;
        }
        // A 150/104 before any hand message of the visit has nothing to compare with.
        const auto& previous = tableNow().previous2AddScoreData[0];
        // The user chose the check/call toggle for the earlier amount. When the amount changes it
        // is switched off, and this must happen before trunAround, which could otherwise act on a
        // choice made for a different sum.
        if (previous && integer(*previous, "AddLessScore") != addLess && controls) controls->btnAutoClick(4);
        const bool acted = controls ? controls->trunAround() : false;
        // If an automatic action was sent, or the user takes no part, the buttons need no new
        // titles or values. Without controls the answer counts as false and only the titles are
        // set.
        if (!acted) {
            const std::string title = canLookCard ? text("lookcard") : callTitle(addLess);
            // A -1 is treated as the user's own turn here, as it is in refreshPublicCard.
            if (current == -1 || current == c) {
                if (isMustAllIN) {
                    if (controls) controls->mustAllIn();
                } else {
                    setFollowTitle(title);
                }
                if (controls)
                    controls->raisePanel({.realValueMax = betMax,
                                          .realValueMin = integer(record, "BetMinScore"),
                                          .poolValue = BottomPoolScore,
                                          .realValue = 0,
                                          .AddLessScore = addLess});
            } else {
                // Another player is to act, so the amount goes on the button the user can set in
                // advance.
                setAutoLookCardFllowTitle(title);
            }
        }
        turnOtherPlayer(seatOf(current));
    }
    play(actor == c && isMustAllIN ? "allin" : "raisecall");
    const auto statuses = DZRules::perChair(listOf(record, "BetStatus"));
    if (const auto who = DZRules::chair(actor); who && statuses[static_cast<std::size_t>(*who)] != 0) {
        // In an action this key is a single number, the chips the actor has left. At a hand start
        // and at the showdown the same key is a list with one amount per chair, which
        // checkBringScore reads.
        const std::int64_t chips = integer(record, "UserTakeScore");
        Json& seatRecord = inRoomData[static_cast<std::size_t>(*who)];
        if (seatRecord.is_object()) seatRecord["takeScore"] = chips;
        reportedChips[static_cast<std::size_t>(*who)] = chips;
        setOnePlayerTxtScore(allPlayer[static_cast<std::size_t>(*who)], chips);
        getStatus(listOf(record, "BetStatus"), *who);
    }
}

// Turns the actor's status code into a picture and a sound. Codes and pictures are numbered
// differently: code 1 uses picture 6, code 3 picture 4 and code 4 picture 3. Code 0 or an unknown
// one leaves the seat as it is.
void DZTableScreen::getStatus(const Json& statusList, int chair) {
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    const std::int64_t code = DZRules::perChair(statusList)[static_cast<std::size_t>(chair)];
    switch (code) {
        case 1: showState(seat, actionPicture(6)); voice("allin"); break;
        case 2: showState(seat, actionPicture(2)); play("dongdong"); break;
        case 3: showState(seat, actionPicture(4)); voice("call"); break;
        case 4: showState(seat, actionPicture(3)); voice("raise"); break;
        default: break;
    }
}

void DZTableScreen::poolInfo(const Json& message) {
    // A pool the message does not mention keeps its last amount and is drawn again from the
    // member, so a message with only some of the pools does not blank the others.
    if (message.contains("BottomPoolScore")) BottomPoolScore = integer(message, "BottomPoolScore");
    if (message.contains("MainPoolScore")) MainPoolScore = integer(message, "MainPoolScore");
    const engine::NodePtr pot = nodeNamed("DZ_txtPool");
    const engine::NodePtr main = nodeNamed("DZ_txtPool1");
    if (pot) {
        pot->setVisible(BottomPoolScore > 0);
        writeUiText(pot, text("bottomPool") + ":" + amountText(BottomPoolScore));
    }
    if (main) main->setVisible(MainPoolScore > 0);
    if (main && MainPoolScore > 0)
        DZEffect::addScoreEffect(main, std::nullopt, MainPoolScore, text("mainPool") + ":");
    if (message.contains("SidePoolScore")) {
        const auto sides = DZRules::sidePools(listOf(message, "SidePoolScore"));
        for (std::size_t i = 0; i < DZRules::kSidePools; ++i) {
            const engine::NodePtr label = nodeNamed("txtSide" + std::to_string(i));
            if (!label) continue;
            // Labels past the end of the list are hidden. With two side pools txtSide0 and
            // txtSide1 show and the rest disappear; a message without the key leaves all of them
            // as they are.
            label->setVisible(i < sides.size());
            if (i < sides.size()) DZEffect::addScoreEffect(label, std::nullopt, sides[i]);
        }
    }
}

// Draws a new street. The message is expected to hold the whole board so far, not just the new
// card: the old faces are removed and every card is placed again.
void DZTableScreen::refreshPublicCard(const Json& board) {
    play("collect");
    poolInfo(board);
    clearAllPlayerAddScore();
    if (controls) controls->raisePanel({.hasPucliCard = true, .firstAdd = false});
    // Starts at 2 so that the user's own two cards stay.
    for (std::size_t i = 2; i < currCard.size(); ++i) {
        if (currCard[i]) currCard[i]->removeFromParent();
        currCard[i] = nullptr;
    }
    if (pubCard) pubCard->removeAllChildren();
    const std::vector<int> cards = DZRules::boardCards(listOf(board, "PublicCardData"));
    DZEffect& effect = DZEffect::instance();
    for (std::size_t k = 0; k < cards.size() && k < 5; ++k) {
        engine::SpritePtr face = effect.packetCard(cards[k]);
        // Stops at the first card without a picture, so the board slots are filled from the front
        // with no gap.
        if (!face) break;
        if (pubCard) pubCard->addChild(face);
        currCard[2 + k] = face;
    }
    DZEffect::publicCardEffect(std::vector<engine::NodePtr>(currCard.begin(), currCard.end()), pubCard);
    // Five cards play the river's sound, four the turn's, and any smaller number the one also used
    // for dealing the hole cards.
    play(cards.size() >= 5 ? "fapai-hepai" : cards.size() == 4 ? "fapai-zhuanpa" : "fapai-shoupai");

    const std::int64_t current = integer(board, "CurrentUser", DZRules::kChairs);
    const int c = tableNow().myChair();
    // For a user who folded, is all in or sits out, no turn is marked and both panels are hidden.
    if (myChairPlays() && current < DZRules::kChairs) {
        turnOtherPlayer(seatOf(current));
        if (current == c || current == -1) {
            controlPanelStatus(1);
            if (controls)
                controls->raisePanel({.realValueMax = integer(board, "BetMaxScore"),
                                      .realValueMin = integer(board, "BetMinScore"),
                                      .realValue = 0,
                                      .AddLessScore = 0});
        } else {
            controlPanelStatus(2);
        }
    } else {
        controlPanelStatus(0);
    }
    // Without a hand record two zeros stand in, so the test below reads no card and blanks the
    // text for the hand type.
    const auto hand = GameHandCardBack ? DZRules::firstOf(listOf(*GameHandCardBack, "HandCardData"), 2)
                                       : std::vector<std::int64_t>{0, 0};
    if (hand[0] > 0) {
        setCardType({static_cast<int>(hand[0]), static_cast<int>(hand[1])}, cards);
    } else {
        writeUiText(cardTypeText, "");
    }
}

// Names the best hand the given cards make. When maxCard has no answer type 0 is looked up, so the
// text is always written and does not keep the name from an earlier street.
void DZTableScreen::setCardType(const std::vector<int>& hand, const std::vector<int>& board) {
    const std::optional<std::string> answer = DZCardType::maxCard(hand, board);
    const int type = answer ? DZCardType::typeOf(*answer) : 0;
    writeUiText(cardTypeText, DZCardType::getCardTypeName(type).name);
}

void DZTableScreen::userGiveUpBack(const Json& fold) {
    const std::int64_t chair = integer(fold, "GiveupUser", -1);
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    showState(seat, actionPicture(1));
    seat->setOpacity(kDimmed);
    const auto c = static_cast<std::size_t>(chair);
    if (GameHandCardBack) {
        Json& status = (*GameHandCardBack)["PlayStatus"];
        // This is the model's record too. From here on the chair counts as out of the hand for
        // every method that reads PlayStatus.
        if (status.is_array() && c < status.size()) status[c] = false;
    }
    Json& record = inRoomData[c];
    // UserScore includes the chips on the table while the record's Score holds only the coins
    // beside them: 50000 with 20000 on the table leaves 30000.
    if (record.is_object()) record["Score"] = integer(fold, "UserScore") - integer(record, "takeScore");
    DZEffect::instance().progessCircleStop();
    if (chair == tableNow().myChair()) {
        isPlayNow = false;
        controlPanelStatus(0);
        const std::int64_t score = integer(record, "Score");
        // The limit is only ever lowered here, so the next take-in cannot be offered more than the
        // coins the user has left.
        maxTake = std::min(maxTake, score);
        setText("DZ_txtUserScore", amountText(score));
        setText("DZ_txtStatus", text("waitGameEnd"));
        if (auto status = nodeNamed("DZ_txtStatus")) status->setVisible(true);
        scene_.setBackView(std::nullopt);
    }
    play("fold");
}

void DZTableScreen::gameReward(const Json& tip) {
    const std::int64_t chair = integer(tip, "ChairID", -1);
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    // The chips fly from the tipping seat to the dealer's picture. The node they leave comes
    // before the one they reach, as in gameEnd, where they go from the pot to the winner.
    DZEffect::instance().getScoreEffect(scene_.getResourceNode(), seat, nodeNamed("DZ_imgGirl"));
    Json& record = inRoomData[static_cast<std::size_t>(chair)];
    if (record.is_object()) record["Score"] = integer(tip, "UserScore") - integer(record, "takeScore");
    if (chair == tableNow().myChair()) {
        const std::int64_t score = integer(record, "Score");
        maxTake = std::min(maxTake, score);
        // A smaller maximum can fall below the minimum, for example a minimum of 1000 with the
        // maximum now 600. The minimum then drops to 0 so that the range stays valid.
        if (minTake < 0 || minTake > maxTake) minTake = 0;
        setText("DZ_txtUserScore", amountText(score));
    }
}

// Stops the turn, then stores the new scores, marks the winners, updates chips and limits, and
// finally lifts the user's best cards and shows the other hands. What it puts on the table stays
// until victoryShowEnd clears it.
void DZTableScreen::gameEnd(const Json& showdown) {
    scene_.setBackView(std::nullopt);
    DZEffect& effect = DZEffect::instance();
    effect.progessCircleStop();
    controlPanelStatus(0);
    if (controls) controls->btnAutoClick(0);
    if (ImgTrunLight) ImgTrunLight->setVisible(false);
    isPlayNow = false;
    poolInfo(showdown);

    const int c = tableNow().myChair();
    const auto scores = DZRules::perChair(listOf(showdown, "UserScore"));
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (inRoomData[i].is_object()) inRoomData[i]["Score"] = scores[i];
    }
    if (c >= 0 && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = scores[static_cast<std::size_t>(c)];
    const std::int64_t coins = c >= 0 ? scores[static_cast<std::size_t>(c)] : 0;
    // The threshold is two fifths of the base bet in whole numbers: a base bet of 50 gives 100 / 5
    // = 20, so 19 coins are reported as short and 20 are not.
    if (2 * session().HCBaseBet.value_or(0) / 5 > coins && reports_.coinsShort) reports_.coinsShort();

    const int winnerType = static_cast<int>(integer(showdown, "WinnerType"));
    bool iWon = false;
    const Json& winners = listOf(HCFields::field(showdown, "MainPool"), "ChairID");
    if (winners.is_array()) {
        // A split pot lists several winners, and each gets the animation and a flight of chips.
        // Entries that name no valid chair are passed over.
        for (const Json& entry : winners) {
            const auto chair = DZRules::chair(HCFields::integerOf<std::int64_t>(entry, "ChairID", -1));
            if (!chair) continue;
            const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(*chair)];
            if (!seat) continue;
            if (*chair == c) iWon = true;
            seat->isVectory(true);
            if (seat->vectoryAnimation) {
                // Runs at a fifth of the normal speed and loops over frames 0 to 22. The victory
                // mark is taken off again in cleanAllPlayerEverRound.
                seat->vectoryAnimation->setTimeSpeed(0.2f);
                seat->vectoryAnimation->gotoFrameAndPlay(0, 22, true);
            }
            effect.getScoreEffect(scene_.getResourceNode(), nodeNamed("DZ_txtPool"), seat);
            // Type 0 carries no hand type to show, so the winner's name is written again. Types 1
            // to 10 load the matching picture and hide the name in its favour.
            if (winnerType == 0) {
                setOnePlayerTextName(seat, HCFields::shown(inRoomData[static_cast<std::size_t>(*chair)], "UserID"));
            } else if (winnerType >= 1 && winnerType <= 10) {
                if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState))
                    image->loadTexture(handTypePicture(winnerType));
                if (seat->txtName) seat->txtName->setVisible(false);
            }
        }
    }
    if (iWon) play("shengli-addchip");
    if (winnerType > 4) play("teshupaixing");
    const DZCardType::TypeName named = DZCardType::getCardTypeName(winnerType);
    // Only some hand types have a banner; for the others nothing is run over the table.
    if (named.banner)
        services().HCUtilsView().runAnimationFun(nodeNamed("DZ_WinShow"), "DZ.Source.Effect.dzpk_" + *named.banner,
                                                 {250, 100}, 20, false);
    if (iWon) writeUiText(cardTypeText, named.name);
    checkBringScore(listOf(showdown, "UserTakeScore"));
    // The hand moved chips: the limits follow what the user now has on the table and off it (coins with
    // chips less the chips), so the dialog between hands offers what the table takes.
    const auto given = [&](const char* key) {
        return listOf(showdown, key).is_array() && !listOf(showdown, key).empty();
    };
    if (c >= 0 && given("UserTakeScore") && given("UserScore")) {
        const std::int64_t chips = DZRules::perChair(listOf(showdown, "UserTakeScore"))[static_cast<std::size_t>(c)];
        // The scores of the showdown include the chips: 50000 with 20000 on the table leaves 30000
        // coins to take from. The max guards against lists that would give a negative amount.
        takeLimitsFollow(chips, std::max<std::int64_t>(0, coins - chips));
    }

    // The user's best five lifted.
    const Json& last = listOf(showdown, "LastCards");
    if (c >= 0 && last.is_array() && !last.empty() && currCard[0]) {
        const auto best = DZRules::firstOf(last, DZRules::kLastCards);
        for (int k = 0; k < 5; ++k) {
            // LastCards is one flat list with five cards per chair, so chair 3 has entries 15 to
            // 19.
            const std::int64_t card = best[static_cast<std::size_t>(5 * c + k)];
            for (const auto& face : currCard) {
                if (!face) continue;
                const auto it = face->userData().find(DZEffect::kCardNum);
                // The pointer form of any_cast gives null when the stored value is of another
                // type, where the reference form would throw. A face without a card number is
                // therefore passed over.
                const int* num = it == face->userData().end() ? nullptr : std::any_cast<int>(&it->second);
                if (num && *num == card && card != 0) {
                    face->setPositionY(face->positionY() + 10);
                    // One face per card: without the break, a second face with the same number
                    // would be lifted as well.
                    break;
                }
            }
        }
    }
    // The shown hands.
    const auto shownCards = DZRules::firstOf(listOf(showdown, "HandCardData"), DZRules::kShownCards);
    for (int i = 0; i < maxUser; ++i) {
        // Two cards per chair in one flat list: chair 4 has entries 8 and 9. A first card of 0 or
        // less means that the chair shows nothing.
        const std::int64_t one = shownCards[static_cast<std::size_t>(2 * i)];
        if (one <= 0) continue;
        // The user's own cards already lie in circleCard, so only the sound is played.
        if (i == c) {
            play("jiesuan");
            continue;
        }
        const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(i)];
        if (!seat || !seat->handCard) continue;
        const std::int64_t two = shownCards[static_cast<std::size_t>(2 * i + 1)];
        const engine::Vec2 places[2] = {{-27, -3}, {2, -3}};
        const std::int64_t bytes[2] = {one, two};
        for (int k = 0; k < 2; ++k) {
            const std::string name = "tempCard" + std::to_string(k + 1);
            // Clears what an earlier showdown may have left under this name, so that faces do not
            // pile up.
            seat->handCard->removeChildByName(name);
            engine::SpritePtr face = effect.packetCard(static_cast<int>(bytes[k]), true);
            if (!face) continue;
            face->setAnchorPoint({0, 0});
            seat->handCard->addChild(face, 0, name);
            DZEffect::headCardEffect(face, places[k]);
        }
    }
}

// Returns the table to the state between hands and reports the seats as ready again, as it was
// done after the first seating. The hands shown by gameEnd are removed here, since the round
// clean-up does not touch them.
void DZTableScreen::victoryShowEnd() {
    cleanMeEverRound();
    if (reports_.seatsReady) reports_.seatsReady();
    for (const auto& seat : allPlayer) {
        if (!seat || !seat->handCard) continue;
        seat->handCard->removeChildByName("tempCard1");
        seat->handCard->removeChildByName("tempCard2");
    }
}

// Clears the table after a hand but keeps the players seated. The faces in slots 0 and 1 are taken
// off the table by name, while currCard still holds them until the next start empties it.
void DZTableScreen::cleanMeEverRound() {
    if (circleCard) {
        circleCard->removeChildByName("tempCard1");
        circleCard->removeChildByName("tempCard2");
        circleCard->setVisible(false);
    }
    if (me) {
        me->isDuser(false);
        if (me->imgState) me->imgState->setVisible(false);
    }
    writeUiText(cardTypeText, "");
    if (controls) controls->btnAutoClick(0);
    isMustAllIN = false;
    canLookCard = false;
    cleanAllPlayerEverRound();
    clearAllPlayerAddScore();
    for (std::size_t i = 2; i < currCard.size(); ++i) {
        if (currCard[i]) currCard[i]->removeFromParent();
        currCard[i] = nullptr;
    }
    if (pubCard) pubCard->removeAllChildren();
    if (auto raise = nodeNamed("DZ_btnAddScore")) raise->setVisible(true);
}

void DZTableScreen::cleanAllPlayerEverRound() {
    for (std::size_t i = 0; i < allPlayer.size(); ++i) {
        const MPlayerPtr& seat = allPlayer[i];
        if (!seat) continue;
        seat->isDuser(false);
        seat->isVectory(false);
        if (seat->imgState) seat->imgState->setVisible(false);
        // Puts the names back over blind labels and hand pictures. A chair without a record keeps
        // its text.
        if (inRoomData[i].is_object()) setOnePlayerTextName(seat, HCFields::shown(inRoomData[i], "UserID"));
    }
    cleanSideInfo();
}

void DZTableScreen::cleanSideInfo() {
    // Every pool label empties its chips too, so each hand starts clean.
    auto empty = [](const engine::NodePtr& label) {
        if (!label) return;
        label->setVisible(false);
        if (auto chips = label->getChildByName("addScore")) {
            chips->removeAllChildren();
            chips->userData().erase(DZEffect::kChipValue);
            chips->userData().erase(DZEffect::kNumList);
        }
        writeUiText(label->getChildByName("txtAddScore"), "");
    };
    for (std::size_t i = 0; i < DZRules::kSidePools; ++i)
        empty(nodeNamed("txtSide" + std::to_string(i)));
    empty(nodeNamed("DZ_txtPool1"));
    // This label is only hidden: poolInfo writes its amount as plain text and stacks no chips on
    // it, unlike on the main and side pools.
    if (auto pot = nodeNamed("DZ_txtPool")) pot->setVisible(false);
    BottomPoolScore = 0;
    MainPoolScore = 0;
}

// Clears more than the bets: it also stops the running turn circle and blanks the status text of
// every seat. A caller that wants a circle has to start it afterwards, as refreshPublicCard does.
void DZTableScreen::clearAllPlayerAddScore() {
    DZEffect::instance().progessCircleStop();
    for (const auto& seat : allPlayer) {
        clearOnePlayerAddScore(seat);
        playerDisconnect(seat, false);
    }
}

void DZTableScreen::clearOnePlayerAddScore(const MPlayerPtr& seat) {
    if (!seat || !seat->addScore) return;
    const engine::NodePtr& spot = seat->addScore;
    if (auto chips = spot->getChildByName("addScore")) {
        chips->removeAllChildren();
        // Transparent itself; chips stacked on it later do not inherit it.
        chips->setCascadeOpacityEnabled(false);
        chips->setOpacity(0);
        // Written as a 64-bit zero because the stored value remembers its exact type, and a plain
        // 0 would be kept as an int. The next bet on this spot then adds up from nothing.
        chips->userData()[DZEffect::kChipValue] = std::int64_t{0};
        chips->userData().erase(DZEffect::kNumList);
    }
    writeUiText(spot->getChildByName("txtAddScore"), "");
    if (auto bg = spot->getChildByName("bg")) bg->setVisible(false);
}
