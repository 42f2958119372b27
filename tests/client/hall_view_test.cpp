// The hall scene against the test host: the buttons the feature switches allow, the guest's binding
// offer, the footprint buttons, the daily sign-in check, the ticker and its drop-down list, the hall's
// animations over time, the guide's speech, the banners, the music and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/notice/HCWebApi.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WebView.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::HallTest;
using nlohmann::ordered_json;

// The buttons looked at under each mask. A row names only those it expects hidden, and each other
// name here must then be visible, so a switch that hides too much fails just as one that hides too
// little.
const std::vector<std::string> kSwitchedButtons{
    "Hall_BRNN",     "Hall_DZPK",         "Hall_SHZ",     "Hall_VUDA",     "Hall_Task_Btn",
    "Hall_FreeGold", "Hall_RankList_Btn", "Hall_Set_Btn", "Hall_KeFu_Btn", "Hall_ShopCity_Btn"};

struct MaskCase {
    const char* name;
    int mask;
    std::set<std::string> hidden;
};
// GoogleTest finds this overload through the parameter's own namespace and prints the case's name
// in failure messages; without it the struct would be shown as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}
class HallFeatureMask : public HallTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(HallFeatureMask, HidesTheButtonsOfTheSetBits) {
    const MaskCase& c = GetParam();
    // The mask goes into the player's record and through switchesFrom, both before the hall is
    // entered, so that the scene finds the same switches in either place when it opens.
    session().HCUserInfo = player(100000, "", c.mask);
    switchesFrom(c.mask);
    auto hall = enterHall();
    for (const std::string& button : kSwitchedButtons)
        EXPECT_EQ(visible(*hall, button), !c.hidden.contains(button)) << button;
}

// Each bit is tried by its effect: 1 << 9 (512) takes away two buttons at once, 1 << 8 takes away
// none of the listed ones, and 0xF0 sets bits 4 to 7, which together hide four.
INSTANTIATE_TEST_SUITE_P(
    Masks, HallFeatureMask,
    ::testing::Values(MaskCase{"none", 0, {}},
                      MaskCase{"bit9ShopAndService", 1 << 9, {"Hall_ShopCity_Btn", "Hall_KeFu_Btn"}},
                      MaskCase{"bit8AloneNothing", 1 << 8, {}}, MaskCase{"bit3Holdem", 1 << 3, {"Hall_DZPK"}},
                      MaskCase{"tasksShareRankSetting",
                               0xF0,
                               {"Hall_Task_Btn", "Hall_FreeGold", "Hall_RankList_Btn", "Hall_Set_Btn"}}),
    casenames::ByName());

// LogonJumpHall works as a one-shot flag: it is set before the hall opens, the offer clears it,
// and a later visit finds it false and stays quiet.
TEST_F(HallTest, AGuestIsOfferedBindingOnceAfterTheLoginScene) {
    session().LogonJumpHall = true;
    auto hall = enterHall();
    ASSERT_EQ(alerts().size(), 1u);
    // The prompt is copied rather than referenced, because its doneFun is called further down,
    // after more has happened to the alerts.
    const PromptInfo offer = alerts()[0].info;
    EXPECT_EQ(offer.title.value_or(""), "提示");
    EXPECT_EQ(offer.confirmValue.value_or(""), "绑定账号");
    EXPECT_EQ(offer.content.value_or(""), services().Language().text("userBindingTip"));
    auto alert = std::dynamic_pointer_cast<ViewBase>(services().HCUIManager().HCCurrentNode());
    ASSERT_TRUE(alert);
    auto content = node<engine::ui::Text>(*alert, "Prompt_TipAlert_Text_Content");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->textHorizontalAlignment(), engine::TextHAlign::Left);
    EXPECT_FALSE(session().LogonJumpHall);
    EXPECT_TRUE(visible(*hall, "Hall_BandingPhone_Btn"));

    // Calls the prompt's callback directly instead of tapping its button, then runs 20 frames so
    // that the binding view has become the current node before its name is read.
    offer.doneFun({});
    runFrames(20);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode() ? services().HCUIManager().HCCurrentNode()->name() : "", "login.HCBindingPhoneView");

    // The room list is entered in between so that the hall is built afresh. The count stays at 1
    // because alerts() still holds the first offer and no second one joins it.
    enter(halltest::kRoomListView);
    hall = enterHall();
    EXPECT_EQ(alerts().size(), 1u) << "back from a game or the room list: no second offer";
    EXPECT_TRUE(visible(*hall, "Hall_BandingPhone_Btn"));
}

TEST_F(HallTest, APlayerWithAPhoneIsNotOfferedBinding) {
    session().LogonJumpHall = true;
    session().HCUserInfo = player(100000, "13800138000");
    auto hall = enterHall();
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(visible(*hall, "Hall_BandingPhone_Btn"));
    // The flag is used up only by an offer. A player with a phone number gets none, so it must
    // still be true after the visit.
    EXPECT_TRUE(session().LogonJumpHall);
}

struct FootCase {
    const char* name;
    // Settings key of a game to its played time in milliseconds, kept as decimal text. A game
    // without an entry counts as not played.
    std::map<std::string, std::string> times;
    int mask;
    const char* first;   // the first button's picture, "" for hidden
    const char* second;  // the second button's picture
    bool footText;
};
void PrintTo(const FootCase& c, std::ostream* os) {
    *os << c.name;
}
class HallFootprints : public HallTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(HallFootprints, ShowTheTwoLongestPlayedGamesThatAreOn) {
    const FootCase& c = GetParam();
    // The times have to be stored before enterHall, since the buttons are checked straight after
    // the scene opens.
    for (const auto& [key, ms] : c.times)
        settings->setString(key, ms);
    session().HCUserInfo = player(100000, "", c.mask);
    switchesFrom(c.mask);
    auto hall = enterHall();
    // Gives the texture of a button that is shown, and an empty string when the field is missing,
    // is no button or is invisible. An expected "" therefore means that the player sees no picture
    // there.
    const auto picture = [&](const char* name) -> std::string {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(hall->field(name));
        return button && button->isVisible() ? button->normalTexture() : "";
    };
    EXPECT_EQ(picture("Hall_MyFootMarkOne_Btn"), c.first);
    EXPECT_EQ(picture("Hall_MyFootMarkTwo_Btn"), c.second);
    EXPECT_EQ(visible(*hall, "Hall_FootText"), c.footText);
}

// In "two", 90000 beats 5000 and 5000 beats 100, so texas comes first, by second, and brnn is
// dropped. In "longestSwitchedOff", bit 3 turns texas off after the ranking: its place stays empty
// and by keeps the second button instead of moving up. The text shows only where no time is
// stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, HallFootprints,
    ::testing::Values(
        FootCase{"none", {}, 0, "", "", true},
        FootCase{"one", {{"shzTime", "60000"}}, 0, "Hall/Source/Image/Hall_smailshz_sp.png", "", false},
        FootCase{"two",
                 {{"byTime", "5000"}, {"texasTime", "90000"}, {"brnnTime", "100"}},
                 0,
                 "Hall/Source/Image/Hall_smailtexas_sp.png",
                 "Hall/Source/Image/Hall_smailby_sp.png",
                 false},
        FootCase{"longestSwitchedOff",
                 {{"texasTime", "90000"}, {"byTime", "5000"}},
                 1 << 3,
                 "",
                 "Hall/Source/Image/Hall_smailby_sp.png",
                 false}),
    casenames::ByName());

// With a single stored time the first button belongs to texas. The gate's reply with a texas room
// is delivered before the tap, so that the game has a room to enter.
TEST_F(HallTest, AFootprintEntersItsGame) {
    settings->setString("texasTime", "90000");
    auto hall = enterHall();
    gateReply(ordered_json::array({halltest::gateRoom("texas", 1, 50, 2000)}));
    tap(hall->field("Hall_MyFootMarkOne_Btn"));
    runFrames(2);
    EXPECT_EQ(session().HCCurrentGameName, "texas");
    EXPECT_EQ(scene(), "dz.DZGameView");
}

// Builds a local time some days or months away from base, at the full hour. mktime carries values
// out of range, so day 1 with an offset of -1 becomes day 0, the last day of the month before.
// Setting tm_isdst to -1 lets the library work out daylight saving for the new date; base's own
// flag could shift the result by an hour.
std::time_t localTime(const std::tm& base, int dayOffset, int monthOffset, int hour) {
    std::tm parts = base;
    parts.tm_mday += dayOffset;
    parts.tm_mon += monthOffset;
    parts.tm_hour = hour;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

struct SignInCase {
    const char* name;
    const char* storedUser;
    int dayOffset;
    int monthOffset;
    bool asked;
    bool reset;  // another player: the stored time was emptied first
};
void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}
class HallSignInCheck : public HallTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(HallSignInCheck, AsksOncePerDateAndPlayer) {
    const SignInCase& c = GetParam();
    // Taken before the hall opens, so it is a lower bound for the time the visit stores, which is
    // compared with it at the end.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // Earlier today: the first second of the day.
    const std::time_t stored = c.dayOffset == 0 && c.monthOffset == 0
                                   ? localTime(today, 0, 0, 0)
                                   : localTime(today, c.dayOffset, c.monthOffset, 12);
    // The earlier visit is faked through the two settings it would have left: the player's id and
    // the time in seconds as decimal text. Both must be there before the hall is entered.
    settings->setString("userIDKey", c.storedUser);
    settings->setString("signInTimeKey", std::to_string(static_cast<long long>(stored)));
    enterHall();
    EXPECT_EQ(host.sentTo(2, 1).size(), c.asked ? 1u : 0u);
    EXPECT_EQ(host.sentTo(1, 6).size(), 1u) << "the red dots are asked for every time";
    // The visit leaves the current player's id behind whatever was stored, so after the "100002"
    // case the setting has changed hands to 100001.
    EXPECT_EQ(settings->getString("userIDKey"), "100001");
    const long long kept = std::stoll(settings->getString("signInTimeKey"));
    EXPECT_GE(kept, static_cast<long long>(now)) << "the visit's time is stored";
}

// Only "earlierToday" is spared the question, as both date and player match. "anotherPlayer" has
// the same date but a different id, and "sameDayLastMonth" catches a comparison that looks at the
// day of the month alone.
INSTANTIATE_TEST_SUITE_P(Cases, HallSignInCheck,
                         ::testing::Values(SignInCase{"yesterday", "100001", -1, 0, true, false},
                                           SignInCase{"earlierToday", "100001", 0, 0, false, false},
                                           SignInCase{"anotherPlayer", "100002", 0, 0, true, true},
                                           SignInCase{"sameDayLastMonth", "100001", 0, -1, true, false}),
                         casenames::ByName());

// The two labels take turns. A broadcast goes into the one that is out of sight, which ends at y
// 13.5 while the other ends at -13.5, and currentNoticeText holds the index of the one in view: 1
// for text2, 0 for text1.
TEST_F(HallTest, TheTickerSwapsItsTwoTextsOnEachBroadcast) {
    auto hall = enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "头条"}});
    // The labels need time to move; their positions are final only after these 250 milliseconds.
    host.advance(250);
    EXPECT_EQ(text(*hall, "Hall_notic_text2"), "头条");
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text2"), (engine::Vec2{315, 13.5f}));
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text1"), (engine::Vec2{315, -13.5f}));
    EXPECT_EQ(hall->currentNoticeText, 1);

    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -2}, {"Message", "次条"}});
    host.advance(250);
    EXPECT_EQ(text(*hall, "Hall_notic_text1"), "次条");
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text1"), (engine::Vec2{315, 13.5f}));
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text2"), (engine::Vec2{315, -13.5f}));
    EXPECT_EQ(hall->currentNoticeText, 0);
}

TEST_F(HallTest, TheDropDownListsTheBroadcastsAndHidesOnATouchOutside) {
    auto hall = enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "世界消息"}});
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -2}, {"Message", "本地消息"}});
    engine::NodePtr dropDown = hall->field("Hall_notice_node");
    ASSERT_TRUE(dropDown);
    // The list is put away by position, not by visibility: y 2000 is closed and y 600 is open, so
    // a check with visible() would not tell the two apart.
    EXPECT_EQ(dropDown->position().y, 2000);

    tap(hall->field("Hall_notification_panel"));
    runFrames(1);
    EXPECT_EQ(dropDown->position().y, 600);
    std::shared_ptr<engine::ui::TableView> table;
    // The table is not reached through a named field, so it is looked for by type among the
    // drop-down's children.
    for (const engine::NodePtr& child : dropDown->children())
        if (auto found = std::dynamic_pointer_cast<engine::ui::TableView>(child)) table = found;
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), 2u);
    // Reads one label of a row. If the cell, its item or the label is missing it returns "?", so
    // the test fails on a readable mismatch instead of a null pointer.
    const auto row = [&](std::size_t i, const char* name) {
        auto cell = table->cellAtIndex(i);
        auto item = cell ? cell->getChildByName("cell") : nullptr;
        auto label = item ? std::dynamic_pointer_cast<engine::ui::Text>(item->getChildByName(name)) : nullptr;
        return label ? label->string() : "?";
    };
    EXPECT_EQ(row(0, "msg_type"), "【世界】");
    EXPECT_EQ(row(0, "msg_content"), "世界消息");
    EXPECT_EQ(row(1, "msg_type"), "【本地】");
    EXPECT_EQ(row(1, "vip_rank"), "白金会员");

    // 600 milliseconds pass between the tap that opened the list and the touch meant to close it,
    // so the two are separate touches on a list that has settled.
    host.advance(600);
    tapAt({30, 300});  // on the transparent panel, beside the list
    runFrames(1);
    EXPECT_EQ(dropDown->position().y, 2000);
}

// The drop-down's table and the texts of its rows, top to bottom.
std::shared_ptr<engine::ui::TableView> noticeTable(const HCHallView& hall) {
    engine::NodePtr dropDown = hall.field("Hall_notice_node");
    if (!dropDown) return nullptr;
    for (const engine::NodePtr& child : dropDown->children())
        if (auto found = std::dynamic_pointer_cast<engine::ui::TableView>(child)) return found;
    // Reached when the drop-down has no table among its children; callers assert on the pointer
    // before they read rows.
    return nullptr;
}
std::string noticeRow(engine::ui::TableView& table, std::size_t i) {
    auto cell = table.cellAtIndex(i);
    auto item = cell ? cell->getChildByName("cell") : nullptr;
    auto label = item ? std::dynamic_pointer_cast<engine::ui::Text>(item->getChildByName("msg_content")) : nullptr;
    return label ? label->string() : "?";
}

// Logging out clears the player but not HallNoticeArray. The next hall's list must therefore hold
// the two old broadcasts followed by the new one, three rows in order of arrival.
TEST_F(HallTest, TheDropDownAfterALogOutAndANewLoginListsEveryBroadcastOfTheRun) {
    enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "登出之前一"}});
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "登出之前二"}});
    enter(logintest::kLogin);
    runFrames(2);
    EXPECT_TRUE(session().HCUserInfo.is_null()) << "logged out";
    EXPECT_EQ(session().HallNoticeArray.size(), 2u) << "the broadcasts are the run's, not the player's";

    // The login scene has set the user to null, so a player is put back before the hall is entered
    // again.
    session().HCUserInfo = player();
    auto hall = enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -2}, {"Message", "重新登录之后"}});
    auto table = noticeTable(*hall);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), 3u);
    EXPECT_EQ(noticeRow(*table, 0), "登出之前一");
    EXPECT_EQ(noticeRow(*table, 1), "登出之前二");
    EXPECT_EQ(noticeRow(*table, 2), "重新登录之后");
}

TEST_F(HallTest, AFloodOfBroadcastsKeepsEveryOneAndTheDropDownListsTheLatestHundred) {
    auto hall = enterHall();
    // All the broadcasts are injected before a single frame is run, so the hall has to take the
    // whole burst at once. The session must keep all 10000, oldest first, while the table is
    // limited to kNoticeRows.
    constexpr int kFlood = 10000;
    for (int i = 1; i <= kFlood; ++i)
        host.inject(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "广播" + std::to_string(i)}});
    runFrames(1);
    ASSERT_EQ(session().HallNoticeArray.size(), static_cast<std::size_t>(kFlood));
    EXPECT_EQ(session().HallNoticeArray.front()["Message"], "广播1");
    auto table = noticeTable(*hall);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), HCHallView::kNoticeRows);
    // With 100 rows the first one shown is 10000 - 100 + 1 = 9901.
    EXPECT_EQ(noticeRow(*table, 0), "广播9901") << "the oldest row shown";
    // The table is scrolled to its end before the last row is read, because noticeRow can only
    // read a row for which the table hands out a cell.
    table->jumpToBottom();
    EXPECT_EQ(noticeRow(*table, HCHallView::kNoticeRows - 1), "广播10000") << "the newest at the bottom";
    // The swapping starts with text2, so odd broadcasts land there and even ones in text1; number
    // 10000 is even.
    EXPECT_EQ(text(*hall, "Hall_notic_text1"), "广播10000") << "the ticker ends on the last";

    // A later hall visit fills the drop-down from the run's latest broadcasts on the next one.
    enter(logintest::kLogin);
    session().HCUserInfo = player();
    hall = enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "广播10001"}});
    table = noticeTable(*hall);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), HCHallView::kNoticeRows);
    // One more broadcast moves the window by one: 10001 - 100 + 1 = 9902.
    EXPECT_EQ(noticeRow(*table, 0), "广播9902");
}

TEST_F(HallTest, TheLightSweepVisitsTheGameButtonsInTurnAndNothingPilesUp) {
    // Both counters are static and outlive a hall, so values left by another test would change
    // which button comes first and when the blink is due. They are set before the scene opens.
    HCHallView::times = 1;
    HCHallView::showZhanYan = 1;
    auto hall = enterHall();
    const std::vector<std::string> order{"Hall_BRNN", "Hall_VUDA", "Hall_SHZ", "Hall_DZPK"};
    std::map<std::string, std::size_t> atRest;
    // Child counts before the first tick serve as the baseline: effects are recognised as extra
    // children, whatever the buttons contain by themselves.
    for (const std::string& name : order)
        atRest[name] = hall->field(name)->childrenCount();
    engine::NodePtr root = hall->getResourceNode();
    const std::size_t rootAtRest = root->childrenCount();

    for (std::size_t tick = 0; tick < order.size(); ++tick) {
        // One tick of the sweep takes 2000 milliseconds, so each pass of this loop sees exactly
        // one new button swept.
        host.advance(2000);
        // The buttons up to this tick's have had their sweep; the others not yet.
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t count = hall->field(order[i])->childrenCount();
            if (i == tick) {
                EXPECT_EQ(count, atRest[order[i]] + 1) << "tick " << tick + 1 << " " << order[i];
            } else if (i > tick) {
                EXPECT_EQ(count, atRest[order[i]]) << "tick " << tick + 1 << " " << order[i];
            }
        }
        EXPECT_EQ(root->childrenCount(), rootAtRest + (tick == 3 ? 1 : 0))
            << "the blink comes on the fourth tick";
    }

    std::map<std::string, std::size_t> most;
    std::size_t mostUnderRoot = 0;
    // A further minute, sampled each second, records the highest child counts. An effect that was
    // not removed before its next turn would push a count past one above the baseline.
    for (int second = 0; second < 60; ++second) {
        host.advance(1000);
        for (const std::string& name : order)
            most[name] = std::max(most[name], hall->field(name)->childrenCount());
        mostUnderRoot = std::max(mostUnderRoot, root->childrenCount());
    }
    for (const std::string& name : order)
        EXPECT_LE(most[name], atRest[name] + 1) << name;
    EXPECT_LE(mostUnderRoot, rootAtRest + 1);
    // The four ticks above and 30 in the minute make 34. The counter comes round every four ticks,
    // so 32 of them lead back to 1 and the last two give 3.
    EXPECT_EQ(HCHallView::times, 3) << "34 ticks from 1";
}

TEST_F(HallTest, TheGuideSpeaksOnceUntilHerBubbleHasFaded) {
    auto hall = enterHall();
    engine::NodePtr root = hall->getResourceNode();
    const std::size_t rootAtRest = root->childrenCount();
    // Set just before the tap so that the blink's state is known; speaking is expected to take it
    // from 3 to 1.
    HCHallView::showZhanYan = 3;
    tap(hall->field("Hall_click2"));
    runFrames(1);
    EXPECT_TRUE(visible(*hall, "Hall_qipao"));
    // Hall_click2 draws from speakMsg2 and Hall_click5 from speakMsg1. The test accepts any line
    // of the right list, since it does not fix which one is picked.
    const ordered_json& lines = (services().Language())["speakMsg2"];
    auto said =
        std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_qipao")->getChildByName("Text_1"));
    ASSERT_TRUE(said);
    EXPECT_NE(std::find(lines.begin(), lines.end(), said->string()), lines.end()) << said->string();
    EXPECT_EQ(root->childrenCount(), rootAtRest + 3) << "blush, blink and mouth";
    EXPECT_EQ(HCHallView::showZhanYan, 1);

    host.advance(1000);
    const std::string first = said->string();
    // This tap falls while the bubble is still up. Neither the number of effects nor the text may
    // change, or effects would stack on the guide.
    tap(hall->field("Hall_click5"));
    runFrames(1);
    EXPECT_EQ(root->childrenCount(), rootAtRest + 3) << "ignored while she speaks";
    EXPECT_EQ(said->string(), first);

    // Together with the 1000 milliseconds before, 2.7 seconds have passed since she began. The
    // bubble is gone by then, and the next tap must be answered again.
    host.advance(1700);
    EXPECT_FALSE(visible(*hall, "Hall_qipao"));
    tap(hall->field("Hall_click5"));
    runFrames(1);
    const ordered_json& others = (services().Language())["speakMsg1"];
    EXPECT_NE(std::find(others.begin(), others.end(), said->string()), others.end()) << said->string();
}

TEST_F(HallTest, ABannerOpensItsPageOnlyOffWindows) {
    auto hall = enterHall();
    auto pager = std::dynamic_pointer_cast<engine::ui::PageView>(hall->field("Hall_PayCenter"));
    ASSERT_TRUE(pager);
    ASSERT_EQ(pager->pages().size(), 3u) << "the packaged banner table";
    // Page indexes count from 0 while the addresses count from 1, so index 1 is expected to open
    // /banner/2.
    pager->setCurrentPageIndex(1);
    hall->goPayCenter();
    runFrames(1);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), nullptr) << "Windows opens no web pages";

    // The same call on the same banner is repeated with only the platform and spreadid changed;
    // the latter must appear as the query of the opened address.
    host.setPlatform(host::Platform::Android);
    services().spreadid = "20000";
    hall->goPayCenter();
    runFrames(20);
    auto web = std::dynamic_pointer_cast<engine::ui::WebView>(services().HCUIManager().HCCurrentNode());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), HCWebApi::url("/banner/2") + "?spreadid=20000");
    EXPECT_EQ(web->contentSize(), (engine::Size{844, 392}));

    // The web view has to be closed first. Otherwise it would still be the current node and the
    // check for the first banner could not tell whether that one had opened something.
    backKey();
    runFrames(20);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), nullptr);
    pager->setCurrentPageIndex(0);
    hall->goPayCenter();
    runFrames(1);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), nullptr) << "the first banner has no page";
}

TEST_F(HallTest, MusicPlaysSilentlyUnderMusicOffAndStopsWhenTheHallCloses) {
    settings->setBool("isMusicOff", true);
    enterHall();
    ASSERT_FALSE(audio->played.empty());
    // audio->next is the id the next sound will get, so one less is the id of the sound started
    // last, the hall's music.
    const int music = audio->next - 1;
    EXPECT_EQ(audio->played.back().file, "Hall/Source/Sound/background.m4a");
    EXPECT_TRUE(audio->played.back().loop);
    // Under music off the track is still started, looped and at volume 0, rather than left out.
    EXPECT_EQ(audio->played.back().volume, 0.0f);
    EXPECT_EQ(audio->playing.size(), 1u);

    backKey();
    runFrames(30);
    EXPECT_EQ(scene(), logintest::kLogin);
    // Asks for the hall's own id instead of for silence, so a sound started by the login scene
    // does not matter.
    EXPECT_FALSE(audio->playing.contains(music));
}

}  // namespace
