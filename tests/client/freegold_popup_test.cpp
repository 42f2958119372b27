// Free gold over the real hall: the rows from the free-score answer, the signed sign-in row, relief money
// with its limit and answers; the share popup's host calls per platform, the host's result texts, the
// server's answers and a result that comes after the popup closed.
#include <gtest/gtest.h>

#include <ostream>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/notice/HCWebApi.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/service/HCFreeGoldLayerView.h"
#include "app/modules/service/HCFreeGoldRules.h"
#include "app/modules/service/HCFreeGoldShareView.h"
#include "app/modules/service/HCSignInNodeView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::HallTest;
using nlohmann::ordered_json;
using Rows = std::array<HCFreeGoldRules::RowFigures, 3>;

// Indexed like the rows: the first text has no placeholder, while the other two take the entry's
// Tnum first and its Score second. %s and %d are mixed here, and the cases expect the same kind of
// filling from both.
const std::array<std::string, 3> kTemplates{"签到说明", "每天%s次，每次%s游戏币", "分享%d次得%d"};

// ID is the row's kind counted from one, so ID 2 fills the second row. Icon becomes the row's
// number, and Tnum and Score go into its text.
ordered_json freeEntry(int id, int icon, int tnum, std::int64_t score) {
    return {{"ID", id}, {"Icon", icon}, {"Tnum", tnum}, {"Score", score}};
}

struct FreeScoreCase {
    const char* name;
    ordered_json kept;   // infoArray before the reply
    // An empty Info array leaves the kept entries in use; otherwise the reply's own entries are
    // applied.
    ordered_json reply;
    Rows before;
    Rows after;
};
// Found by the test library through argument lookup, so a failing case is reported by its name
// instead of a dump of its fields.
void PrintTo(const FreeScoreCase& c, std::ostream* os) {
    *os << c.name;
}
// Needs no hall or host, because the rules work on plain values passed in.
class FreeScoreAnswer : public ::testing::TestWithParam<FreeScoreCase> {};

TEST_P(FreeScoreAnswer, FillsEachRowFromTheEntryOfItsKind) {
    const FreeScoreCase& c = GetParam();
    Rows rows = c.before;
    // The two steps are separate: infoArrayAfter chooses between the kept entries and the reply,
    // then modifyCellData writes into rows in place. That is why rows is a copy of the constant
    // case data.
    HCFreeGoldRules::modifyCellData(rows, kTemplates, HCFreeGoldRules::infoArrayAfter(c.kept, c.reply));
    EXPECT_EQ(rows, c.after);
}

// Rows that no entry has touched: number 1 and an empty text. A row still showing this after the
// call had no entry of its kind.
const Rows kStart{{{1, ""}, {1, ""}, {1, ""}}};
// What the three entries of the case "all" produce. It also serves as the starting state of cases
// that must leave a row, or all three rows, as they were.
const Rows kEarlier{{{4, "签到说明"}, {5, "每天3次，每次1000游戏币"}, {6, "分享1次得500"}}};

// With an empty Info, the kept entry (2, 7, 2, 800) still gives the second row 7 and
// "每天2次，每次800游戏币". In the last case kind 2 comes twice, so (2, 2, 1, 10) overwrites the 5 and the
// 3 times 1000 written earlier. Kinds 0, 4 and 5 match no row and are skipped, not treated as an
// index.
INSTANTIATE_TEST_SUITE_P(
    Replies, FreeScoreAnswer,
    ::testing::Values(
        FreeScoreCase{"all", ordered_json::array(),
                      {{"Info", {freeEntry(1, 4, 1, 500), freeEntry(2, 5, 3, 1000), freeEntry(3, 6, 1, 500)}}}, kStart, kEarlier},
        FreeScoreCase{"emptyKeepsTheEarlierEntries", {freeEntry(2, 7, 2, 800)}, {{"Info", ordered_json::array()}},
                      kStart, {{{1, ""}, {7, "每天2次，每次800游戏币"}, {1, ""}}}},
        FreeScoreCase{"emptyWithNoneEarlier", ordered_json::array(), {{"Info", ordered_json::array()}}, kStart, kStart},
        FreeScoreCase{"kindsThreeAndTwoOnly", ordered_json::array(),
                      {{"Info", {freeEntry(3, 9, 2, 200), freeEntry(2, 8, 5, 100)}}}, kEarlier,
                      {{{4, "签到说明"}, {8, "每天5次，每次100游戏币"}, {9, "分享2次得200"}}}},
        FreeScoreCase{"unknownKindChangesNothing", ordered_json::array(), {{"Info", {freeEntry(4, 9, 9, 9), freeEntry(0, 9, 9, 9)}}},
                      kEarlier, kEarlier},
        FreeScoreCase{"moreThanThreeEntriesTheLastOfAKindWins", ordered_json::array(),
                      {{"Info", {freeEntry(1, 4, 1, 500), freeEntry(2, 5, 3, 1000), freeEntry(3, 6, 1, 500), freeEntry(2, 2, 1, 10),
                                 freeEntry(5, 1, 1, 1)}}},
                      kStart, {{{4, "签到说明"}, {2, "每天1次，每次10游戏币"}, {6, "分享1次得500"}}}}),
    casenames::ByName());

TEST(FreeGoldTexts, PlaceholdersAreFilledInOrderAndNeverReadAsAFormat) {
    using HCFreeGoldRules::fillPlaceholders;
    // The first value goes to %s and the second to %d; the order decides, not the letter, and both
    // values are strings.
    EXPECT_EQ(fillPlaceholders("每天%s次，每次%d游戏币", {"3", "1000"}), "每天3次，每次1000游戏币");
    // Two values meet three placeholders, so the third %s stays as written. %n, %x and the closing
    // percent sign are plain text, which a printf-style call would try to interpret.
    EXPECT_EQ(fillPlaceholders("%s%s%s %n %x 100%", {"a", "b"}), "ab%s %n %x 100%");
    // Values without a placeholder are dropped, not appended.
    EXPECT_EQ(fillPlaceholders("无占位", {"1", "2"}), "无占位");
}

// The free-gold list opened from the hall.
class FreeGoldPopup : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        hall = enterHall();
        // This flag lives in the shared instance and outlasts a test. One test below sets it to
        // true, so each test starts from a known false.
        LocalDataSystem::instance().isAtou = false;
        host.advance(400);
        // Entering the hall may send requests of its own. Clearing them last lets the tests expect
        // exact counts, such as one (2, 0) after open().
        host.clearSent();
    }
    // The fixture's reference to the hall is dropped first, so that it does not keep the view
    // alive while the base fixture is taken down.
    void TearDown() override {
        hall.reset();
        HallTest::TearDown();
    }

    // Opens the list through the hall, as a player would, and lets 400 pass on the host clock. The
    // result is null if the key leads to another view. The list has no table yet at this point:
    // call freeScore() before reading rows.
    std::shared_ptr<HCFreeGoldLayerView> open() {
        auto popup = std::dynamic_pointer_cast<HCFreeGoldLayerView>(hall->showWithNode(LocalDataSystem::freeGoldResourceKey));
        host.advance(400);
        return popup;
    }
    // Answers the request that open() caused. The table is built from this answer, so the call
    // belongs after open().
    void freeScore(const ordered_json& info) {
        logonReply(2, 0, "logon.message.ReplyFreeScoreInfo", {{"Info", info}});
    }
    // One entry for each kind: sign-in 500, relief money 3 times 1000, sharing once for 500. The
    // row texts expected below come from these numbers.
    static ordered_json fullInfo() { return {freeEntry(1, 1, 1, 500), freeEntry(2, 2, 3, 1000), freeEntry(3, 3, 1, 500)}; }
    // The row's content is the first child of the table cell. A missing table, cell or child gives
    // null, which text() and button() accept, so a failed lookup reaches the expectation instead
    // of crashing here.
    static engine::NodePtr row(const HCFreeGoldLayerView& popup, std::size_t index) {
        auto table = popup.tableView();
        auto cell = table ? table->cellAtIndex(index) : nullptr;
        return cell && !cell->children().empty() ? cell->children().front() : nullptr;
    }
    static std::string text(const engine::NodePtr& row, const char* name) {
        auto label = row ? std::dynamic_pointer_cast<engine::ui::Text>(row->getChildByName(name)) : nullptr;
        return label ? label->string() : "<none>";
    }
    static std::shared_ptr<engine::ui::Button> button(const engine::NodePtr& row) {
        return row ? std::dynamic_pointer_cast<engine::ui::Button>(row->getChildByName("FreeCell_btn")) : nullptr;
    }
    // The spinner is looked up by name directly under the current scene, not under the popup. With
    // no scene the answer is false.
    static bool spinning() {
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene && scene->getChildByName(HCUtilsEffect::kWaitSpinnerName);
    }
    // Gives the texts of one prompt kind in the order of the record. Content comes before title,
    // so a relief alert with both is compared by its content.
    std::vector<std::string> shownTexts(const std::string& kind) const {
        std::vector<std::string> texts;
        for (const auto& shown : services().HCPromptCtrl().shown()) {
            if (shown.kind == kind) texts.push_back(shown.info.content.value_or(shown.info.title.value_or("")));
        }
        return texts;
    }
    // Changes the session's record only. The hall's label keeps its old text until the user info
    // is refreshed.
    void setCoins(std::int64_t coins) { session().HCUserInfo["Score"] = coins; }
    std::int64_t coins() const { return session().HCUserInfo.value("Score", std::int64_t{0}); }
    // Reads the label on screen, which may lag behind coins(); the test of the paid claim depends
    // on that difference.
    std::string hallScore() const {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_Score_Text"));
        return label ? label->string() : "<none>";
    }
    // Answers (2, 4), the question how many claims are left. The extra frame lets the client
    // handle the injected message before the test goes on.
    void charityInfo(int left) {
        host.inject(2, 4, "common.message.ReplyCharityInfo", {{"LeftCounts", left}});
        host.advanceFrames(1);
    }
    // Answers (2, 5), the claim itself. Code 0 pays the given amount; the other codes used below
    // leave the coins alone.
    void charity(int code, std::int64_t paid) {
        host.inject(2, 5, "common.message.ReplyGetCharity", {{"ErrorCode", code}, {"CharityScore", paid}});
        host.advanceFrames(1);
    }

    std::shared_ptr<HCHallView> hall;
};

TEST_F(FreeGoldPopup, AsksUnderTheSpinnerAndShowsThreeRowsWhateverTheAnswerHolds) {
    auto popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(host.sentTo(2, 0).size(), 1u);
    EXPECT_TRUE(spinning());
    // No table exists before the answer, so a late answer leaves the spinner and not empty rows.
    EXPECT_FALSE(popup->tableView());

    // Five entries go in, one of the unknown kind 4 and one repeating kind 2. The table must still
    // have three cells, since its size does not follow the answer's length.
    ordered_json info = fullInfo();
    info.push_back(freeEntry(4, 9, 9, 9));
    info.push_back(freeEntry(2, 2, 3, 1000));
    freeScore(info);
    EXPECT_FALSE(spinning());
    ASSERT_TRUE(popup->tableView());
    EXPECT_EQ(popup->tableView()->numberOfCells(), 3u);
    EXPECT_EQ(text(row(*popup, 0), "FreeCell_biaoti"), "签到福利");
    EXPECT_EQ(button(row(*popup, 0))->titleText(), "签到");
    EXPECT_EQ(text(row(*popup, 1), "FreeCell_biaoti"), "救济金福利");
    EXPECT_EQ(text(row(*popup, 1), "FreeCell_xushu"), "游戏币不超过1000时可领取救济金，每天3次，每次1000游戏币");
    EXPECT_EQ(button(row(*popup, 1))->titleText(), "领取");
    EXPECT_EQ(text(row(*popup, 2), "FreeCell_xushu"), "每天分享游戏1次，即可获得500游戏币");
    EXPECT_EQ(button(row(*popup, 2))->titleText(), "去分享");
    // The tag counts from one, so the cell at index 2 carries 3.
    EXPECT_EQ(button(row(*popup, 2))->tag(), 3);
}

TEST_F(FreeGoldPopup, ASignedDaysRowIsDimmedAndTakesNoTouch) {
    // The sign-in state is stored as the text "true" and has to be set before the rows are built.
    settings->setString("signInKey", "true");
    auto popup = open();
    freeScore(fullInfo());
    auto signIn = button(row(*popup, 0));
    ASSERT_TRUE(signIn);
    EXPECT_FALSE(signIn->isTouchEnabled());
    EXPECT_FALSE(signIn->isBright());
    EXPECT_EQ(signIn->titleText(), "已签到");
    EXPECT_EQ(signIn->opacity(), 127);
    // The tap must have no effect at all: the list stays the current node and no (2, 1) request
    // goes out.
    tap(signIn);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), popup);
    EXPECT_TRUE(host.sentTo(2, 1).empty());
}

TEST_F(FreeGoldPopup, TheSignInRowOpensTheSignInPopupInItsPlaceWhichAsksItself) {
    settings->setString("signInKey", "false");
    // Set to true on purpose, so that the check after the tap can see the tap clear it.
    LocalDataSystem::instance().isAtou = true;
    auto popup = open();
    freeScore(fullInfo());
    auto signIn = button(row(*popup, 0));
    ASSERT_TRUE(signIn && signIn->isTouchEnabled());
    EXPECT_EQ(signIn->opacity(), 255);
    tap(signIn);
    EXPECT_FALSE(LocalDataSystem::instance().isAtou);
    EXPECT_TRUE(std::dynamic_pointer_cast<HCSignInNodeView>(services().HCUIManager().HCCurrentNode()));
    // Exactly one request shows that the new popup asks for itself and that the tapped row does
    // not ask as well.
    EXPECT_EQ(host.sentTo(2, 1).size(), 1u);
    // The old list is detached only after its closing time. The test's own pointer keeps it alive
    // so that its parent can still be read.
    host.advance(400);
    EXPECT_FALSE(popup->parent());
}

struct ReliefCase {
    const char* name;
    std::int64_t coins;
    std::optional<int> leftCounts;           // the answer to (2, 4), when it is asked
    std::optional<std::pair<int, int>> paid; // the answer to (2, 5): code and amount
    // The number of (2, 4) requests expected; the field after it counts the (2, 5) claims.
    // Together they show at which step a case stops.
    std::size_t charityAsked;
    std::size_t claimed;
    std::vector<std::string> alerts;
    std::int64_t coinsAfter;
};
void PrintTo(const ReliefCase& c, std::ostream* os) {
    *os << c.name;
}
class ReliefMoney : public FreeGoldPopup, public ::testing::WithParamInterface<ReliefCase> {};

// A tap passes up to three gates: the coins are checked locally, (2, 4) asks for the claims left,
// then (2, 5) claims. An answer is injected only where the case reaches that gate, and the spinner
// must be gone wherever it ends.
TEST_P(ReliefMoney, AsksClaimsAndAnswersAsTheCoinsAndTheServerSay) {
    const ReliefCase& c = GetParam();
    setCoins(c.coins);
    auto popup = open();
    freeScore(fullInfo());
    tap(button(row(*popup, 1)));
    if (c.leftCounts) charityInfo(*c.leftCounts);
    if (c.paid) charity(c.paid->first, c.paid->second);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(host.sentTo(2, 4).size(), c.charityAsked);
    EXPECT_EQ(host.sentTo(2, 5).size(), c.claimed);
    EXPECT_EQ(shownTexts("TipAlert"), c.alerts);
    EXPECT_EQ(coins(), c.coinsAfter);
    for (const auto& shown : services().HCPromptCtrl().shown()) {
        if (shown.kind == "TipAlert") {
            EXPECT_EQ(shown.info.title.value_or(""), "奖励提示");
        }
    }
}

// The limit is inclusive: 1001 is refused without any request, while 1000 goes on to ask. Zero
// claims left stops before (2, 5). When paid, 1000 plus 1000 gives 2000. Codes 1, 2 and 3 have
// their own alerts; the unknown 9 shows none and leaves the coins at 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReliefMoney,
    ::testing::Values(
        ReliefCase{"tooRich1001", 1001, std::nullopt, std::nullopt, 0, 0, {"游戏币过多，无法领取救济金~"}, 1001},
        ReliefCase{"noneLeftToday", 1000, 0, std::nullopt, 1, 0, {"您今天已经领取过救济金了~"}, 1000},
        ReliefCase{"paid", 1000, 2, std::pair{0, 1000}, 1, 1, {}, 2000},
        ReliefCase{"noClaimsLeft", 0, 1, std::pair{1, 0}, 1, 1, {"救济金无领取次数!"}, 0},
        ReliefCase{"serverSaysTooRich", 500, 1, std::pair{2, 0}, 1, 1, {"游戏币过多，无法领取救济金~"}, 500},
        ReliefCase{"failed", 500, 1, std::pair{3, 0}, 1, 1, {"救济金领取失败!"}, 500},
        ReliefCase{"unknownCode", 500, 1, std::pair{9, 0}, 1, 1, {}, 500}),
    casenames::ByName());

TEST_F(FreeGoldPopup, APaidClaimShowsTheAwardAndTheHallsScoreOnceTheListCloses) {
    setCoins(800);
    // Puts the 800 on the hall's label first, so the later check can tell an old label from one
    // never filled.
    LocalDataSystem::modifyUserInfo(*hall);
    auto popup = open();
    freeScore(fullInfo());
    tap(button(row(*popup, 1)));
    charityInfo(3);
    charity(0, 1000);
    const auto& award = services().HCPromptCtrl().shown().back();
    ASSERT_EQ(award.kind, "TipAward");
    EXPECT_EQ(award.info.title.value_or(""), "救济金领取成功~");
    EXPECT_EQ(award.info.score.value_or(nullptr), 1000);
    // Reads the notice as drawn, whereas the checks above read the recorded request; either could
    // be right without the other.
    const AwardShown shown = awardOnScreen();
    EXPECT_TRUE(shown.band) << "the notice shows its title and amount";
    EXPECT_EQ(shown.title, "救济金领取成功~");
    EXPECT_EQ(shown.amount, "1000金币");
    EXPECT_EQ(hallScore(), "800");
    // Cleared here so that the single (1, 6) counted below belongs to the closing of the list.
    host.clearSent();
    popup->removeWithNode(LocalDataSystem::freeGoldResourceKey);
    host.advance(400);
    // 800 plus the award of 1000, shown only now that the list has closed.
    EXPECT_EQ(hallScore(), "1800");
    EXPECT_EQ(host.sentTo(1, 6).size(), 1u);
}

// The share popup over the free-gold list.
class SharePopup : public FreeGoldPopup {
protected:
    // Reaches the popup through the third row of a filled list, so the list stays beneath it. Host
    // calls and sent messages are cleared at the end, and tests count only what the share popup
    // causes.
    std::shared_ptr<HCFreeGoldShareView> openShare(host::Platform platform) {
        host.setPlatform(platform);
        auto freeGold = open();
        freeScore(fullInfo());
        tap(button(row(*freeGold, 2)));
        host.advance(400);
        auto share = std::dynamic_pointer_cast<HCFreeGoldShareView>(services().HCUIManager().HCCurrentNode());
        host.clearCalls();
        host.clearSent();
        return share;
    }
    // Answers the (2, 3) report. Code 0 is success, and a score of 0 is still a success, just
    // without coins.
    void shareReply(int code, std::int64_t score) {
        host.inject(2, 3, "logon.message.ReplyShareGame", {{"ErrorCode", code}, {"ShareScore", score}});
        host.advanceFrames(1);
    }
};

TEST_F(SharePopup, OnWindowsTheTargetsDoNothingAndTheCloseButtonCloses) {
    auto share = openShare(host::Platform::Windows);
    ASSERT_TRUE(share);
    for (const char* target : {"FreeGold_Share_Button_QQ", "FreeGold_Share_Button_Wechat",
                               "FreeGold_Share_Button_Timeline", "FreeGold_Share_Button_Sina"}) {
        tap(share->field(target));
        host.advance(600);
    }
    // Lets anything the host still holds back run first, so that a delayed call or report would be
    // counted too.
    host.runPending();
    EXPECT_EQ(host.calls().count("AppActivity", "umengShare") + host.calls().count("AppController", "umengShare"), 0u);
    EXPECT_TRUE(host.sentTo(2, 3).empty());
    tapAt({40, 40});  // the dark area around the panel is the popup's own
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), share);
    tap(share->field("FreeGold_Share_Button_Close"));
    host.advance(400);
    EXPECT_TRUE(std::dynamic_pointer_cast<HCFreeGoldLayerView>(services().HCUIManager().HCCurrentNode()));
}

TEST_F(SharePopup, AndroidAndIPhoneHandTheShareMessageToTheHost) {
    auto share = openShare(host::Platform::Android);
    tap(share->field("FreeGold_Share_Button_Wechat"));
    auto calls = host.calls().to("AppActivity", "umengShare");
    ASSERT_EQ(calls.size(), 1u);
    // Android gets four separate arguments in this order: target, title, text and address. The
    // iPhone call below gets one object with named fields instead.
    const std::vector<host::HostValue> expected{"Wechat", "翠岚游艺馆", "经典游戏合集，欢乐全天不断，尽在翠岚游艺馆。",
                                                HCWebApi::url("/index.php/Api/Share/")};
    EXPECT_EQ(calls[0].args, expected);

    // The platform changes while the popup is open, so the choice between the two hosts has to be
    // made at the tap and not when the popup is built.
    host.setPlatform(host::Platform::IPhone);
    host.advance(600);
    tap(share->field("FreeGold_Share_Button_Sina"));
    calls = host.calls().to("AppController", "umengShare");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].value("type", ""), "Sina");
    EXPECT_EQ(calls[0].args[0].value("url", ""), HCWebApi::url("/index.php/Api/Share/"));
}

struct ResultCase {
    const char* name;
    const char* text;
    bool reported;
};
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}
class ShareResult : public SharePopup, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ShareResult, OnlyATrueOrOneResultIsReported) {
    auto share = openShare(host::Platform::Android);
    // Must be scripted before the tap. The call itself returns at once with success and a null
    // value; the result text is delivered later, by runPending().
    host.scriptStaticCall("AppActivity", "umengShare", host::BridgeCall{true, nullptr}, std::string(GetParam().text));
    tap(share->field("FreeGold_Share_Button_QQ"));
    EXPECT_TRUE(host.sentTo(2, 3).empty()) << "the host answers later";
    host.runPending();
    EXPECT_EQ(host.sentTo(2, 3).size(), GetParam().reported ? 1u : 0u);
}

// Boolean true and the number 1 count as success. Any non-empty text, such as "success", does not,
// and neither does a missing field, an array or text that cannot be parsed; none of these may
// throw.
INSTANTIATE_TEST_SUITE_P(Texts, ShareResult,
                         ::testing::Values(ResultCase{"true", R"({"result":true})", true},
                                           ResultCase{"one", R"({"result":1})", true},
                                           ResultCase{"zero", R"({"result":0})", false},
                                           ResultCase{"false", R"({"result":false})", false},
                                           ResultCase{"missing", R"({"code":1})", false},
                                           ResultCase{"aText", R"({"result":"success"})", false},
                                           ResultCase{"notAnObject", R"([true])", false},
                                           ResultCase{"garbage", "result=true}{", false}),
                         casenames::ByName());

TEST_F(SharePopup, TheServersAnswerShowsItsToast) {
    auto share = openShare(host::Platform::Android);
    ASSERT_TRUE(share);
    setCoins(1000);
    shareReply(0, 500);
    // A success adds an award and then a toast, so two entries are needed before size() - 2 can be
    // used as an index.
    ASSERT_GE(services().HCPromptCtrl().shown().size(), 2u);
    const auto& shown = services().HCPromptCtrl().shown();
    EXPECT_EQ(shown[shown.size() - 2].kind, "TipAward");
    EXPECT_FALSE(shown[shown.size() - 2].info.showInfo.value_or(false));
    EXPECT_EQ(shownTexts("TipToast").back(), "恭喜您分享成功，获得500金币");
    EXPECT_EQ(coins(), 1500);

    // With a score of 0 the toast leaves out the amount. The failure after it carries 500, which
    // must not be paid: the coins stay at 1000 plus 500.
    shareReply(0, 0);
    EXPECT_EQ(shownTexts("TipToast").back(), "恭喜您分享成功");
    shareReply(1, 500);
    EXPECT_EQ(shownTexts("TipToast").back(), "分享失败...");
    EXPECT_EQ(shownTexts("TipToast").size(), 3u);
    EXPECT_EQ(coins(), 1500);
}

TEST_F(SharePopup, AResultAfterTheCloseIsStillReportedAndItsAnswerShowsNothing) {
    auto share = openShare(host::Platform::Android);
    host.scriptStaticCall("AppActivity", "umengShare", host::BridgeCall{true, nullptr}, std::string(R"({"result":true})"));
    tap(share->field("FreeGold_Share_Button_Timeline"));
    // The popup closes while the host still holds the result, so runPending() below delivers it to
    // a popup that has left the scene.
    tap(share->field("FreeGold_Share_Button_Close"));
    host.advance(400);
    EXPECT_FALSE(share->parent());
    // Taken after the close, so any prompt the late answer brings up changes the count.
    const std::size_t shownBefore = services().HCPromptCtrl().shown().size();
    host.runPending();
    EXPECT_EQ(host.sentTo(2, 3).size(), 1u);
    shareReply(0, 500);
    EXPECT_EQ(services().HCPromptCtrl().shown().size(), shownBefore);
}

}  // namespace
