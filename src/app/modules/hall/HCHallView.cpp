/*
 * Runs the hall screen from creation to close. onCreate fills the layout, checks the daily
 * sign-in, builds the banner pages and the parked notice panel, and starts a two-second tick for
 * the animations; onShow sets again what depends on switches and the phone number; onClose stops
 * music and tick. Taps end in a popup, another scene or goGame, which picks a room, presets the
 * login and then opens the table. Player data, rooms and broadcasts are read from the shared
 * session, and the model calls the show methods when something changes. Nodes are looked up by
 * name and skipped when absent.
 */
#include "app/modules/hall/HCHallView.h"

#include <ctime>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/customer/CustomerService.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/login/HCBindingPhoneView.h"
#include "app/modules/notice/HCWebApi.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/ranklist/RankListView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/modules/set/Setting.h"
#include "app/modules/shop/HCShopView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsDataBase.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "host/HostServices.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kImageFolder = "Modules/Public/Source/Image";
const char* const kHeadImage = "headImage";
const char* const kBandingPhone = "Hall_BandingPhone_Btn";
const char* const kNoticeModule = "Modules/Hall/Hall_notice_listview";
const engine::Vec2 kButtonCentre{164.5f, 59.5f};
const engine::Vec2 kGuideCentre{568, 320};
// The three ticker positions share one x and lie 27 apart in y, so a text rises from kTickerBelow
// through kTickerShown to kTickerAbove in equal steps.
const engine::Vec2 kTickerShown{315, 13.5f};
const engine::Vec2 kTickerAbove{315, 40.5f};
const engine::Vec2 kTickerBelow{315, -13.5f};
constexpr double kTickerSeconds = 0.2;
const engine::Size kBannerWebSize{844, 392};

// The game buttons in the order the light sweep visits them.
const std::array<const char*, 4> kSweepButtons{"Hall_BRNN", "Hall_VUDA", "Hall_SHZ", "Hall_DZPK"};

// A null value stands in for ServerMask while the user record is no object or lacks the field;
// reading a missing key of a const JSON object would be undefined behaviour, hence the two tests
// first.
const FeatureSwitchTable& switches() {
    const nlohmann::ordered_json& user = session().HCUserInfo;
    return services().HCUtilsAide().modeSwitch(
        user.is_object() && user.contains("ServerMask") ? user["ServerMask"] : nlohmann::ordered_json());
}

// An empty platform name counts as Windows too; goPayCenter opens no banner page in either case.
bool onWindows() {
    return services().platform().empty() || services().platform() == "windows";
}

}  // namespace

int HCHallView::times = 1;
int HCHallView::showZhanYan = 1;

// Names bound to a method go straight to it. Hall_FreeGold and Hall_click2 to Hall_click7 have
// none and are told apart by node name in touchUp, so renaming one means changing both places.
HC_VIEW(
    HCHallView, ViewBase, "app.modules", kHallScene, .RESOURCE_FILENAME = "Hall", .RESOURCE_PREFIX = "Hall_",
    .RESOURCE_BINDING =
        std::vector<ResourceBinding>{
            "Hall_BRNN",
            "Hall_DZPK",
            "Hall_SHZ",
            "Hall_VUDA",
            {"Hall_Task_Btn", &HCHallView::goTask},
            "Hall_FreeGold",
            {"Hall_RankList_Btn", &HCHallView::goRankList},
            {"Hall_Set_Btn", &HCHallView::goSet},
            {"Hall_KeFu_Btn", &HCHallView::goKefu},
            {"Hall_ShopCity_Btn", &HCHallView::goShopping},
            {kBandingPhone, &HCHallView::goBangdingPhone},
            {"Hall_MyFootMarkOne_Btn", &HCHallView::goFootMarkGameOne},
            {"Hall_MyFootMarkTwo_Btn", &HCHallView::goFootMarkGameTwo},
            {"Hall_PayCenter", &HCHallView::goPayCenter},
            {"Hall_notification_panel", &HCHallView::loudSpeakerEvent},
            "Hall_click2",
            "Hall_click3",
            "Hall_click4",
            "Hall_click5",
            "Hall_click6",
            "Hall_click7",
        },
    .RESOURCE_SPRITE_FRAME =
        [] {
            return SpriteFrameLists{{kImageFolder}, {}};
        },
    .BACK_VIEW = "login.HCLoginView");

// Null when the view has no model or one of another type, so callers test the result. The pointer
// is borrowed and must not be kept.
HCHallModel* HCHallView::hallModel() const {
    return dynamic_cast<HCHallModel*>(getMod().get());
}

// Hides the offer at once; without this the button would stay until the next onShow runs
// offerPhoneBinding.
void HCHallView::phoneBound() {
    LocalDataSystem::modifyUserInfo(*this);
    if (engine::NodePtr bind = field(kBandingPhone)) bind->setVisible(false);
}

void HCHallView::onCreate() {
    ViewBase::onCreate();
    // initView has to come before isSignInShow: it hides the red dots that isSignInShow asks for,
    // and in the other order it could wipe out an answer already shown.
    initView();
    isSignInShow();
    currentNoticeText = 0;
    initBanners();
    session().HCSMWork = true;
    // LocalDataSystem::userInfo() is session().HCUserInfo itself: the services already share the record.
    playCreationAnimations();
    scheduleCountDown();
    initNoticeNode();
}

void HCHallView::initView() {
    const nlohmann::ordered_json& user = session().HCUserInfo;
    if (engine::NodePtr holder = field("Hall_headNode")) {
        // The callback lives in a node below this view, so a shared pointer in it would form a
        // cycle and keep the view alive; the weak one is checked at each tap.
        std::weak_ptr<HCHallView> self = std::static_pointer_cast<HCHallView>(shared_from_this());
        auto head = HCUtilsView::createClippingRound(
            holder, {0, 0}, "Public_touxiangsucai1_" + HCFields::shown(user, "FaceID"), 0.8f, 1, [self] {
                if (auto view = self.lock()) view->showPopup(LocalDataSystem::personalDataKey);
            });
        // The head is built in code and is no part of the layout; registering it lets field() find
        // it like the other nodes.
        setField(kHeadImage, head);
    }
    // The dots stay dark until a reply arrives. showRedDots then sets the task and free-gold dots
    // and leaves the ranking dot alone.
    for (const char* dot : {"Hall_Task_redDot", "Hall_FreeGold_redDot", "Hall_RankList_redDot"}) {
        if (engine::NodePtr node = field(dot)) node->setVisible(false);
    }
    LocalDataSystem::modifyUserInfo(*this);
    // The bubble must start hidden, because showQiPao takes a visible one for a line still being
    // spoken and returns.
    if (engine::NodePtr bubble = field("Hall_qipao")) bubble->setVisible(false);
    setupFootprints();
}

void HCHallView::setupFootprints() {
    // Kept in the member because a later tap on a footprint button looks up its game by the same
    // index, 0 or 1.
    smailGoGameTable = services().HCUtilsCommon().getTopTwoGame();
    const HCHallRules::Footprints shown = HCHallRules::footprints(smailGoGameTable, switches());
    const std::array<const char*, 2> buttons{"Hall_MyFootMarkOne_Btn", "Hall_MyFootMarkTwo_Btn"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(field(buttons[i]));
        if (!button) continue;
        // Set both ways, so a slot without a picture hides its button and cannot be tapped; the
        // texture is loaded only where there is one.
        button->setVisible(shown.image[i].has_value());
        if (shown.image[i]) button->loadTextureNormal(*shown.image[i]);
    }
    if (engine::NodePtr text = field("Hall_FootText")) text->setVisible(shown.footTextShown);
}

// The written text has 19 characters, so from 12 to 16 gives hours and minutes: substr(11, 5)
// yields a text like "08:05".
std::string HCHallView::getTime(std::time_t seconds, int from, int to) {
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char written[32] = {};
    std::strftime(written, sizeof written, "%Y-%m-%d %H:%M:%S", &parts);
    const std::string text = written;
    // A start below 1 or past the end, or an end before the start, gives an empty text; the start
    // test also keeps substr from throwing. An end beyond 19 needs no test, since substr stops at
    // the end of the text.
    if (from < 1 || to < from || static_cast<std::size_t>(from) > text.size()) return "";
    return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

void HCHallView::isSignInShow() {
    engine::KeyValueStore& store = services().settings();
    const std::time_t now = std::time(nullptr);
    const std::string userId = HCFields::shown(session().HCUserInfo, "UserID");
    // The old id has to be read before the next line overwrites it, or a change of player would go
    // unnoticed. The stored time is likewise read for the check before it is replaced.
    const std::string storedUserId = store.getString(LocalDataSystem::userIDKey);
    store.setString(LocalDataSystem::userIDKey, userId);
    const HCHallRules::SignInCheck check =
        HCHallRules::signInCheck(now, storedUserId, userId, store.getString(LocalDataSystem::signInTimeKey));
    if (check.otherPlayer) store.setString(LocalDataSystem::signInTimeKey, "");
    // Written whether or not the state is asked for, so it holds the time of the last hall visit,
    // not of the last sign-in.
    store.setString(LocalDataSystem::signInTimeKey, std::to_string(static_cast<long long>(now)));
    if (check.ask) {
        if (HCHallModel* model = hallModel()) model->sendMessageMyGame(0);
    }
    // Unlike the sign-in state, the red dots are asked for at each creation of the hall, whatever
    // the date.
    LocalDataSystem::queryRedDot(*this);
}

void HCHallView::initBanners() {
    auto pager = std::dynamic_pointer_cast<engine::ui::PageView>(field("Hall_PayCenter"));
    if (!pager) return;
    // Works on a copy: the built-in picture added for an empty table stays local, and goPayCenter
    // then finds no row for that page and opens nothing.
    HCDBTable rows = services().HCUtilsDataBase().banner();
    if (rows.empty())
        rows[1] = {{"id", 1}, {"img", "Hall/Source/Image/Hall_paycenter_sp.png"}, {"websrc", ""}};
    const engine::Size size{pager->contentSize().width - 5, pager->contentSize().height - 5};
    // Pages follow the ids from 1 up to the first gap: ids 1, 2 and 4 give two pages. goPayCenter
    // relies on this, as it turns a page index back into an id by adding 1.
    for (std::int64_t n = 1; rows.contains(n); ++n) {
        auto page = engine::ui::Layout::create();
        page->setContentSize(size);
        auto picture = engine::ui::ImageView::create(HCFields::shown(rows[n], "img"));
        picture->setContentSize(size);
        // With the anchor in the corner, position 0, 0 lays the picture exactly over its page,
        // which has the same size.
        picture->setAnchorPoint({0, 0});
        picture->setPosition({0, 0});
        page->addChild(picture);
        pager->addPage(page);
    }
}

void HCHallView::playCreationAnimations() {
    HCUtilsView& animations = services().HCUtilsView();
    animations.runAnimationFun(getResourceNode(), "ClAnim/cl_dating", kGuideCentre, 65, true, -1);
    if (engine::NodePtr shop = field("Hall_ShopCity_Btn"))
        animations.runAnimationFun(shop, "ClAnim/cl_dttb_shangcheng", {102, 44}, 24, true, 1);
    // The glow names do not follow from the button names, so each pair is spelled out; a new game
    // button needs its own entry here and, for the sweep, in kSweepButtons.
    const std::array<std::pair<const char*, const char*>, 4> glows{{{"Hall_VUDA", "ClAnim/cl_dtan_by"},
                                                                    {"Hall_SHZ", "ClAnim/cl_dtan_shz"},
                                                                    {"Hall_BRNN", "ClAnim/cl_dtan_dn"},
                                                                    {"Hall_DZPK", "ClAnim/cl_dtan_dzpk"}}};
    for (const auto& [button, glow] : glows) {
        if (engine::NodePtr node = field(button))
            animations.runAnimationFun(node, glow, kButtonCentre, 0, true, 2);
    }
}

void HCHallView::scheduleCountDown() {
    // The weak pointer keeps the timer from holding the view alive. The key is what
    // unScheduleCountDown uses to stop this same timer.
    std::weak_ptr<HCHallView> self = std::static_pointer_cast<HCHallView>(shared_from_this());
    schedule(
        [self](double) {
            if (auto view = self.lock()) view->countDown();
        },
        kCountDownSeconds, kCountDownKey);
}

void HCHallView::unScheduleCountDown() {
    unschedule(kCountDownKey);
}

void HCHallView::countDown() {
    HCUtilsView& animations = services().HCUtilsView();
    // times is a public static, so it is brought back into 1 to 4 before times - 1 serves as an
    // array index.
    if (times < 1 || times > 4) times = 1;
    if (engine::NodePtr button = field(kSweepButtons[static_cast<std::size_t>(times - 1)]))
        animations.runAnimationFun(button, "ClAnim/cl_dtan", kButtonCentre, 30, false, 1);
    // Runs 1, 2, 3, 4 and then 4 % 4 + 1 = 1 again, so a full sweep takes four ticks or 8 seconds.
    // A missing button still uses up its turn.
    times = times % 4 + 1;
    // Counting from 1, the fourth tick reaches 5, plays the blink and starts over, which makes one
    // blink in 8 seconds unless showQiPao resets the count in between.
    if (++showZhanYan >= 5) {
        animations.runAnimationFun(getResourceNode(), "ClAnim/cl_dtmv_zhayan", kGuideCentre, 14, false, 1);
        showZhanYan = 1;
    }
}

void HCHallView::initNoticeNode() {
    layout::Created made = layout::create(kNoticeModule);
    noticeNode_ = made.root;
    // The panel is parked far above the screen instead of being made invisible; loudSpeakerEvent
    // reads its height to tell whether it is open.
    noticeNode_->setPosition(HCScenePixWidth / 2.0f, kNoticeHiddenY);
    addChild(noticeNode_, kNoticeZ);
    setField("Hall_notice_node", noticeNode_);
    // The notice layout is loaded separately, so its list and panel are registered by hand;
    // showNotice and initNoticeListView look the list up through field().
    if (engine::NodePtr list = noticeNode_->getChildByName("Hall_notice_listview"))
        setField(list->name(), list);
    if (engine::NodePtr panel = noticeNode_->getChildByName("Hall_notice_panel")) {
        setField(panel->name(), panel);
        services().HCUtilsMouse().addClick(panel, std::static_pointer_cast<HCHallView>(shared_from_this()),
                                           [](HCClickContext& context, const engine::NodePtr&) {
                                               // The context is the view handed to addClick, so
                                               // nothing is captured; the reference cast would
                                               // throw if it were any other type.
                                               dynamic_cast<HCHallView&>(context).noticeExitEvent();
                                           });
    }
}

void HCHallView::onShow() {
    ViewBase::onShow();
    services().HCUtilsSound().playBackGroundMusic(kMusic, true);
    showSwitchedButtons();
    offerPhoneBinding();
}

void HCHallView::showSwitchedButtons() {
    // Read afresh at each show and applied in both directions, so a button hidden earlier returns
    // once its switch is on again.
    const FeatureSwitchTable& table = switches();
    for (const auto& [button, key] : HCHallRules::switchedButtons()) {
        if (engine::NodePtr node = field(button)) node->setVisible(HCHallRules::switchOn(table, key));
    }
}

void HCHallView::offerPhoneBinding() {
    // A record without a phone number marks a guest. The button follows this at each show, while
    // the prompt below also needs LogonJumpHall.
    const bool guest = HCFields::shown(session().HCUserInfo, "MobilePhone").empty();
    if (engine::NodePtr bind = field(kBandingPhone)) bind->setVisible(guest);
    if (!guest || !session().LogonJumpHall) return;
    // Cleared before the prompt opens, so coming back to the hall does not bring it up again until
    // the flag is set anew.
    session().LogonJumpHall = false;
    PromptInfo info;
    info.title = "提示";
    info.content = services().Language().text("userBindingTip");
    info.confirmValue = "绑定账号";
    info.enableCancel = true;
    // The prompt can outlast the hall, so its confirm action checks that the view still exists
    // before opening the binding popup.
    std::weak_ptr<HCHallView> self = std::static_pointer_cast<HCHallView>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        if (auto view = self.lock()) view->showPopup(HCBindingPhone::viewClass().viewName());
    };
    services().HCPromptCtrl().showTipAlert(info, PromptAlignment::Left);
}

void HCHallView::onClose() {
    ViewBase::onClose();
    services().HCUtilsSound().stopSound(kMusic);
    // times and showZhanYan are static and keep their values, so the next hall visit continues the
    // sweep where this one stopped.
    unScheduleCountDown();
}

void HCHallView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (const HCGameEntry::Game* game = HCGameEntry::gameOfButton(name)) {
        if (game->direct) {
            // goGame takes its game from the session, so the name must be stored first. Games that
            // are not direct go through the room list instead.
            session().HCCurrentGameName = game->gameKey;
            goGame();
        } else {
            clickGame(game->gameKey);
        }
    } else if (name == "Hall_FreeGold") {
        showPopup(LocalDataSystem::freeGoldResourceKey);
    } else if (name == "Hall_click2") {
        // This exact name has to be tested before the "Hall_click" prefix below, which would match
        // it too and make her speak as kind 2.
        showQiPao(1);
    } else if (name.starts_with("Hall_click")) {
        showQiPao(2);
    }
}

void HCHallView::clickGame(const std::string& gameKey) {
    // Stored before the scene changes, so the chosen game is already in the session when the room
    // list is created.
    session().HCCurrentGameName = gameKey;
    services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
}

void HCHallView::goGame() {
    // The choice depends on the room list, the game name and the player's score. Only the last
    // outcome goes on to the login; the other two show a message and leave the bet and room name
    // in the session untouched.
    const HCGameEntry::DirectChoice choice = HCGameEntry::chooseDirectRoom(
        session().HCRoomList, session().HCCurrentGameName, HCFields::integer(session().HCUserInfo, "Score"));
    HCPromptCtrl& prompts = services().HCPromptCtrl();
    switch (choice.kind) {
        case HCGameEntry::DirectChoice::Kind::NoRooms:
            prompts.showTipAlertWithInfo(LocalDataSystem::instance().localLanguage()->text("gameDidOpen"));
            return;
        case HCGameEntry::DirectChoice::Kind::TooFewCoins:
            prompts.showTipAlertWithInfo(
                HCGameEntry::tooFewCoins(choice.room->MinEnterScoreLimit, services().Language()));
            return;
        case HCGameEntry::DirectChoice::Kind::Room:
            break;
    }
    // An own copy, so the steps below do not depend on what choice.room refers to while the
    // session and the login change.
    const RoomEntry room = *choice.room;
    session().HCBaseBet = room.BaseBet;
    session().HCCurrentRoomName = HCGameEntry::levelName(room.Level, services().Language());
    // The login is only preset here, so it has to precede openTable. Without a hall model the same
    // room is passed to HCGameEntry directly, and the tap still leads to the table.
    if (HCHallModel* model = hallModel()) {
        model->gameLogin(room);
    } else {
        HCGameEntry::gameLogin(room);
    }
    HCGameEntry::openTable(room);
}

void HCHallView::showQiPao(int kind) {
    engine::NodePtr bubble = field("Hall_qipao");
    // Taps made while a line is on show are dropped; the Hide at the end of the sequence below is
    // what lets the next one through.
    if (!bubble || bubble->isVisible()) return;
    // Restarts the blink count, so the blink of countDown stays at least three full intervals away
    // from the animations started here.
    showZhanYan = 1;
    const Language& texts = services().Language();
    // The numbers cross over: kind 1 takes its lines from speakMsg2, kind 2 from speakMsg1. If the
    // entry is no array or is empty, the bubble appears without words.
    const nlohmann::ordered_json& lines = texts[kind == 1 ? "speakMsg2" : "speakMsg1"];
    std::string line;
    if (lines.is_array() && !lines.empty()) {
        // The upper bound is the last index: with 5 lines the pick is at most 4.
        const int pick = HCRandom::between(0, static_cast<int>(lines.size()) - 1);
        line = lines[static_cast<std::size_t>(pick)].get<std::string>();
    }
    HCUtilsView& animations = services().HCUtilsView();
    engine::NodePtr root = getResourceNode();
    if (kind == 1) {
        animations.runAnimationFun(root, "ClAnim/cl_dtmv_lianhong", kGuideCentre, 15, false, 1);
        animations.runAnimationFun(root, "ClAnim/cl_dtmv_zhayan2", kGuideCentre, 6, false, 1);
    }
    animations.runAnimationFun(root, "ClAnim/cl_dtmv_zuiba", kGuideCentre, 14, false, 1);
    if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(bubble->getChildByName("Text_1")))
        text->setString(line);
    bubble->stopAllActions();
    bubble->setVisible(true);
    // The previous run left the bubble faded out, so the very short FadeIn restores its opacity
    // before the 2.5 second fade. Hide then makes isVisible false, which a fade alone would not
    // do.
    bubble->runAction(engine::Sequence::create(engine::FadeIn::create(0.001), engine::FadeOut::create(2.5),
                                               engine::Hide::create()));
}

void HCHallView::showPopup(const std::string& viewName) {
    showWithNode(viewName);
}

void HCHallView::goTask() {
    showPopup(LocalDataSystem::taskResourceKey);
}
void HCHallView::goRankList() {
    showPopup(RankListView::viewClass().viewName());
}
void HCHallView::goSet() {
    showPopup(Setting::viewClass().viewName());
}
void HCHallView::goKefu() {
    showPopup(CustomerService::viewClass().viewName());
}
void HCHallView::goShopping() {
    services().HCUIManager().showScene(HCShopView::viewClass().viewName());
}
void HCHallView::goBangdingPhone() {
    showPopup(HCBindingPhone::viewClass().viewName());
}

// Goes straight to goGame even for a game whose own button leads to the room list. The index is
// not checked and must be 0 or 1; setupFootprints hides the button of an empty slot.
void HCHallView::goFootMarkGame(std::size_t which) {
    session().HCCurrentGameName = smailGoGameTable[which].name;
    goGame();
}
void HCHallView::goFootMarkGameOne() {
    goFootMarkGame(0);
}
void HCHallView::goFootMarkGameTwo() {
    goFootMarkGame(1);
}

void HCHallView::goPayCenter() {
    if (onWindows()) return;
    auto pager = std::dynamic_pointer_cast<engine::ui::PageView>(field("Hall_PayCenter"));
    if (!pager) return;
    const HCDBTable& rows = services().HCUtilsDataBase().banner();
    // Page indexes start at 0 and banner ids at 1, so the third page, index 2, looks up row 3.
    auto row = rows.find(static_cast<std::int64_t>(pager->currentPageIndex()) + 1);
    if (row == rows.end()) return;
    const std::optional<std::string> url = HCHallRules::bannerUrl(
        HCFields::shown(row->second, "websrc"), services().spreadid, HCWebApi::baseAddress());
    // A banner without an address is a plain picture: the empty text passes no scheme test, and
    // the tap does nothing.
    if (!url) return;
    auto web = engine::ui::WebView::create();
    web->setContentSize(kBannerWebSize);
    web->setAnchorPoint({0.5f, 0.5f});
    web->setScalesPageToFit(true);
    web->loadURL(*url);
    showWithNode(web);
}

void HCHallView::loudSpeakerEvent() {
    if (!noticeNode_) return;
    // Toggles by height: at 2000 the panel is above the screen and comes down to 600, at 600 it
    // goes back. This works only while HCScenePixHeight is at least 600 and below 2000.
    const float y = noticeNode_->position().y > HCScenePixHeight ? kNoticeShownY : kNoticeHiddenY;
    noticeNode_->setPosition(noticeNode_->position().x, y);
}

void HCHallView::noticeExitEvent() {
    if (noticeNode_) noticeNode_->setPosition(noticeNode_->position().x, kNoticeHiddenY);
}

void HCHallView::showScore(std::int64_t score) {
    if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(field("Hall_Score_Text")))
        text->setString(HCUtilsAide::numberToKW(score));
}

void HCHallView::showRedDots(const HCHallRules::RedDots& dots) {
    if (engine::NodePtr task = field("Hall_Task_redDot")) task->setVisible(dots.task);
    if (engine::NodePtr freeGold = field("Hall_FreeGold_redDot")) freeGold->setVisible(dots.freeGold);
}

// The record is in HallNoticeArray before this call, so when no row can be appended, rebuilding
// the list from the array already includes it and it must not be added again.
void HCHallView::showNotice(const nlohmann::ordered_json& record) {
    // The first broadcast of a hall visit fills the drop-down; each later one adds its own row.
    if (!HCUtilsView::appendListRow(field("Hall_notice_listview"), record, kNoticeRows)) initNoticeListView();
    auto first = std::dynamic_pointer_cast<engine::ui::Text>(field("Hall_notic_text1"));
    auto second = std::dynamic_pointer_cast<engine::ui::Text>(field("Hall_notic_text2"));
    if (!first || !second) return;
    const std::string message = HCFields::shown(record, "Message");
    // At 0 the first text holds the visible place and the second waits, so the waiting one gets
    // the message and slides in; the value then flips, and the two swap roles with each broadcast.
    if (currentNoticeText == 0) {
        second->setString(message);
        notificationTextAction(first, second);
        currentNoticeText = 1;
    } else {
        first->setString(message);
        notificationTextAction(second, first);
        currentNoticeText = 0;
    }
}

void HCHallView::notificationTextAction(const engine::NodePtr& outgoing, const engine::NodePtr& incoming) {
    // No queue: a newer broadcast takes over a slide still under way.
    outgoing->stopAllActions();
    incoming->stopAllActions();
    // After leaving at the top, the text jumps below the visible strip, so it can rise from there
    // when its next turn comes.
    outgoing->runAction(engine::Sequence::create(engine::MoveTo::create(kTickerSeconds, kTickerAbove),
                                                 engine::Place::create(kTickerBelow)));
    // Starts from wherever the text is. If a newer broadcast cut off its way out, it has not been
    // placed below yet and moves back down instead of up.
    incoming->runAction(engine::MoveTo::create(kTickerSeconds, kTickerShown));
}

void HCHallView::initNoticeListView() {
    engine::NodePtr list = field("Hall_notice_listview");
    engine::NodePtr row = field("Hall_notice_list_item");
    if (!list || !row) return;
    const auto& notices = session().HallNoticeArray;
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    // With 130 broadcasts this gives 30, so entries 30 to 129 fill the list. The comparison comes
    // first because the sizes are unsigned: 20 - 100 would wrap to a huge number.
    const std::size_t first = notices.size() > kNoticeRows ? notices.size() - kNoticeRows : 0;
    for (std::size_t i = first; i < notices.size(); ++i)
        data.push_back(notices[i]);
    HCUtilsView::initListView(
        list, data, row, [](const engine::NodePtr& item, const nlohmann::ordered_json& notice, int) {
            if (auto content =
                    std::dynamic_pointer_cast<engine::ui::Text>(item->getChildByName("msg_content")))
                content->setString(HCFields::shown(notice, "Message"));
            auto kind = std::dynamic_pointer_cast<engine::ui::Text>(item->getChildByName("msg_type"));
            const std::int64_t type = HCFields::integer(notice, "MsgType");
            // Only -1 and -2 get a label here; for other types, including a record without MsgType
            // unless integer() yields one of these, the row keeps its present text.
            if (kind && type == -1) kind->setString("【世界】");
            if (kind && type == -2) kind->setString("【本地】");
        });
}
