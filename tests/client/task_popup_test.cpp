// The task list over the hall: the query when it shows, the rows it fills, a claim and its award, the
// go-to buttons and what its close asks of the hall.
#include <ostream>

#include "app/games/shz/other/SHZGameNumber.h"
#include "app/modules/service/HCTaskLayerView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::gateRoom;
using halltest::HallTest;
using nlohmann::ordered_json;

// Builds one task as the server's Config lists it: need is the amount to reach, claims how often
// the reward can be taken, act what the go-to button does. A reward of 0 gives an empty Rewards
// list rather than an entry with count 0.
ordered_json task(int id, int act, std::int64_t need, int claims = 1, std::int64_t reward = 500) {
    ordered_json rewards = ordered_json::array();
    if (reward > 0) rewards.push_back({{"RewardID", 99}, {"RewardCount", reward}});
    return {{"Taskid", id}, {"Open", 1},     {"Name", "任务" + std::to_string(id)}, {"Icon", id},
            {"Act", act},   {"Cnum", need},  {"Tnum", claims},                     {"Rewards", rewards}};
}
// The Info record uses the same keys as the config with another meaning: here Cnum is the amount
// reached and Tnum the number of claims already taken.
ordered_json progressRecord(int id, std::int64_t reached, int taken = 0) {
    return {{"Taskid", id}, {"Cnum", reached}, {"Tnum", taken}, {"Status", 0}};
}

// What one row shows, read back from its nodes. The -1 defaults cannot be mistaken for an empty
// bar or a real tag, so a missing row or part stands out.
struct Row {
    std::string name, count, score, title;
    float percent = -1;
    bool buttonShown = false;
    bool stampShown = false;
    int tag = -1;
};

// Drives the popup through the hall and plays the server's side. Message (3, 0) carries the list
// and (3, 1) a claim; a test opens the popup, injects a reply and reads the rows back.
class TaskPopup : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        hall = enterHall();
    }
    std::shared_ptr<HCTaskLayerView> open() {
        // Cleared before the popup shows, so a test counts only what the opening itself sends.
        host.clearSent();
        hall->goTask();
        runFrames(30);  // the pop-in has settled
        return std::dynamic_pointer_cast<HCTaskLayerView>(ui().HCCurrentNode());
    }
    // The popup open with its rows from the server's answer.
    std::shared_ptr<HCTaskLayerView> openWith(const ordered_json& config, const ordered_json& progress) {
        auto popup = open();
        // A fatal assertion needs a void function, so a failed opening is only recorded here and
        // the null popup goes back to the caller.
        EXPECT_TRUE(popup);
        host.inject(3, 0, "common.message.ReplyTaskInfo", {{"Config", config}, {"Info", progress}});
        host.advanceFrames(2);
        return popup;
    }
    // Null when the table is not there yet or has no cell at that index; row then returns its
    // defaults.
    static engine::NodePtr rowNode(const HCTaskLayerView& popup, std::size_t i) {
        auto table = popup.tableView();
        auto cell = table ? table->cellAtIndex(i) : nullptr;
        return cell ? cell->getChildByName("TaskCell") : nullptr;
    }
    static Row row(const HCTaskLayerView& popup, std::size_t i) {
        Row r;
        engine::NodePtr node = rowNode(popup, i);
        if (!node) return r;
        auto text = [&](const char* name) {
            auto t = std::dynamic_pointer_cast<engine::ui::Text>(node->getChildByName(name));
            return t ? t->string() : std::string("?");
        };
        r.name = text("TaskCell_name");
        r.count = text("TaskCell_proportion");
        r.score = text("TaskCell_score");
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(node->getChildByName("TaskCell_btn"));
        if (button) {
            r.title = button->titleText();
            r.buttonShown = button->isVisible();
            r.tag = button->tag();
        }
        // The stamp is read without a null check, so each row must contain this node, shown or
        // hidden.
        r.stampShown = node->getChildByName("TaskCell_checkNumber")->isVisible();
        if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(node->getChildByName("TaskCell_progress")))
            r.percent = bar->percent();
        return r;
    }
    // A touch that begins on a row's button, released at once.
    void touchButton(const HCTaskLayerView& popup, std::size_t i) {
        engine::NodePtr node = rowNode(popup, i);
        ASSERT_TRUE(node);
        tap(node->getChildByName("TaskCell_btn"));
        runFrames(1);
    }
    // Code 0 means the claim was paid; a test passes another code for a refusal.
    void claimReply(int code, int taskId, std::int64_t score) {
        host.inject(3, 1, "common.message.ReplyTaskReward", {{"ErrorCode", code}, {"TaskID", taskId}, {"TaskScore", score}});
        host.advanceFrames(1);
    }
    std::int64_t coins() const { return session().HCUserInfo.value("Score", std::int64_t{-1}); }
    // The hall holds its popups weakly, so each entry is locked before comparing. The popup passed
    // in must not be null, because an expired entry also locks to null.
    bool isOpen(const std::shared_ptr<HCTaskLayerView>& popup) const {
        for (const auto& entry : hall->nodeArray)
            if (entry.popup.lock() == popup) return true;
        return false;
    }

    std::shared_ptr<HCHallView> hall;
};

// The config order is 1, 2, 7, 4 and the rows come out as 4, 1, 7, 2: claimable first, then
// unfinished in the order given, then used up. A task without a progress record counts as nothing
// reached and nothing taken.
TEST_F(TaskPopup, AsksOnceOnShowUnderTheSpinnerAndFillsTheRowsClaimableFirst) {
    auto popup = open();
    ASSERT_TRUE(popup);
    const auto sent = host.sentTo(3, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(host.decodeSent(sent[0], "common.message.RequestTaskInfo")["Type"], 1);
    EXPECT_TRUE(spinnerUp());
    EXPECT_FALSE(popup->tableView()) << "no table before the answer";

    ordered_json noReward = task(7, 2, 3, 1, 0);
    host.inject(3, 0, "common.message.ReplyTaskInfo",
                {{"Config", ordered_json::array({task(1, 5, 10), task(2, 4, 20, 2), noReward, task(4, 3, 10)})},
                 {"Info", ordered_json::array({progressRecord(2, 5, 2), progressRecord(4, 12)})}});
    host.advanceFrames(2);
    EXPECT_FALSE(spinnerUp());
    ASSERT_TRUE(popup->tableView());
    EXPECT_EQ(popup->tableView()->numberOfCells(), 4u);

    // Task 4 has reached 12 of 10 with no claim taken, so it comes first. Both the count and the
    // bar stop at the target, and the tag carries its act, 3.
    const Row claim = row(*popup, 0);
    EXPECT_EQ(claim.name, "任务4");
    EXPECT_EQ(claim.count, "10/10") << "12 of 10 shows as the target";
    EXPECT_FLOAT_EQ(claim.percent, 100);
    EXPECT_EQ(claim.title, "领取奖励");
    EXPECT_TRUE(claim.buttonShown);
    EXPECT_FALSE(claim.stampShown);
    EXPECT_EQ(claim.tag, 3);
    EXPECT_EQ(claim.score, "500");

    const Row fresh = row(*popup, 1);
    EXPECT_EQ(fresh.name, "任务1");
    EXPECT_EQ(fresh.count, "0/10");
    EXPECT_FLOAT_EQ(fresh.percent, 0);
    EXPECT_EQ(fresh.title, "去完成");
    EXPECT_EQ(fresh.tag, 5);

    const Row none = row(*popup, 2);
    EXPECT_EQ(none.name, "任务7");
    EXPECT_EQ(none.score, "0") << "a task without rewards shows 0";

    // Task 2 has reached only 5 of 20, but both of its claims are taken. That alone makes it done:
    // it shows 20/20 and swaps the button for the stamp.
    const Row done = row(*popup, 3);
    EXPECT_EQ(done.name, "任务2");
    EXPECT_EQ(done.count, "20/20");
    EXPECT_FALSE(done.buttonShown);
    EXPECT_TRUE(done.stampShown);
    EXPECT_EQ(host.sentTo(3, 0).size(), 1u) << "asked once per opening";
}

TEST_F(TaskPopup, APaidClaimCreditsTheAwardAndTheRowTurnsInPlace) {
    // Task 1 can be claimed three times and one claim is already taken, so it takes two more to
    // use it up. Task 2 is unfinished and gives the row something to be sorted behind.
    auto popup = openWith(ordered_json::array({task(1, 4, 10, 3, 800), task(2, 5, 5)}),
                          ordered_json::array({progressRecord(1, 10, 1)}));
    const std::int64_t before = coins();
    touchButton(*popup, 0);
    const auto claims = host.sentTo(3, 1);
    ASSERT_EQ(claims.size(), 1u);
    const ordered_json body = host.decodeSent(claims[0], "common.message.RequestTaskReward");
    EXPECT_EQ(body["Type"], 1);
    EXPECT_EQ(body["Taskid"], 1);
    EXPECT_TRUE(spinnerUp());
    // Act 4 is the go-to code for this game, so a claimable row must send its claim instead of
    // following its act.
    EXPECT_NE(scene(), "brnn.BRNNView") << "a claim enters no game";

    // The amount comes from the reply and is added to the record here, with no separate score
    // message.
    claimReply(0, 1, 800);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(coins(), before + 800);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().kind, "TipAward");
    EXPECT_EQ(alerts().back().info.title.value_or(""), "完成任务");
    EXPECT_EQ(alerts().back().info.score.value_or(nullptr), 800);
    const AwardShown award = awardOnScreen();
    EXPECT_TRUE(award.notice);
    EXPECT_TRUE(award.band) << "the notice shows its title and amount";
    EXPECT_EQ(award.title, "完成任务");
    EXPECT_EQ(award.amount, "800金币");
    EXPECT_EQ(row(*popup, 0).title, "领取奖励") << "two of three claims taken: still to claim";

    // The second payment brings the claims to 3 of 3 and the total to 2 * 800 = 1600. The row gets
    // its stamp but stays on top, although a freshly filled list would put it last.
    runFrames(40);
    touchButton(*popup, 0);
    claimReply(0, 1, 800);
    EXPECT_EQ(row(*popup, 0).name, "任务1") << "the row keeps its place";
    EXPECT_TRUE(row(*popup, 0).stampShown);
    EXPECT_FALSE(row(*popup, 0).buttonShown);
    EXPECT_EQ(coins(), before + 1600);
}

// The credit depends on the reply's code and not on a matching row: task 99 is not in the list and
// its 300 still arrive. The refusal names a listed task and an amount of 500, and neither coins,
// alerts nor the row change.
TEST_F(TaskPopup, AClaimForNoRowStillCreditsAndARefusalChangesNothing) {
    auto popup = openWith(ordered_json::array({task(1, 4, 10)}), ordered_json::array({progressRecord(1, 10)}));
    const std::int64_t before = coins();
    claimReply(0, 99, 300);
    EXPECT_EQ(coins(), before + 300);
    EXPECT_EQ(alerts().back().kind, "TipAward");
    EXPECT_EQ(row(*popup, 0).title, "领取奖励");

    const std::size_t shown = alerts().size();
    claimReply(2, 1, 500);
    EXPECT_EQ(coins(), before + 300);
    EXPECT_EQ(alerts().size(), shown) << "a refusal shows nothing";
    EXPECT_EQ(row(*popup, 0).title, "领取奖励");
}

TEST_F(TaskPopup, ClosingAsksTheHallForItsRedDotsAndShowsTheRecordsCoins) {
    auto popup = openWith(ordered_json::array({task(1, 4, 10)}), ordered_json::array({progressRecord(1, 10)}));
    touchButton(*popup, 0);
    claimReply(0, 1, 12345);
    // Sent messages are cleared after the claim, so the one request to (1, 6) found below comes
    // from the closing.
    host.clearSent();
    runFrames(40);
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    runFrames(30);
    EXPECT_FALSE(isOpen(popup));
    EXPECT_EQ(host.sentTo(1, 6).size(), 1u);
    // The hall's text must match the record after the award, in the same short number form the
    // hall uses.
    EXPECT_EQ(text(*hall, "Hall_Score_Text"), HCUtilsAide::numberToKW(coins()));
}

// The shop scene as the shop builds it, until it lands: the list opens it by its view name.
class ShopDouble : public ViewBase {};

// One press of a go-to button: the act and coins going in, then the scene, alert, list state and
// current game name expected after it. An empty scene means the hall and an empty alert means
// none.
struct GoCase {
    const char* name;
    int act;
    std::int64_t coins;
    const char* scene;   // "" for the hall
    const char* alert;   // "" for none
    bool listOpen;
    const char* gameKey;
};
void PrintTo(const GoCase& c, std::ostream* os) {
    *os << c.name;
}
class TaskGoTo : public TaskPopup, public ::testing::WithParamInterface<GoCase> {};

TEST_P(TaskGoTo, OpensTheShopOrTheGameInTheRoomTheCoinsAfford) {
    const GoCase& c = GetParam();
    halltest::ViewSwap shop("app.modules.shop.HCShopView", [] { return MvcRegistry::makeView<ShopDouble>(); });
    // A room is given as game, level, base bet and minimum coins. There is none for "brnn", which
    // one case relies on.
    gateReply(ordered_json::array({gateRoom("texas", 1, 50, 2000), gateRoom("texas", 2, 500, 20000),
                                   gateRoom("shz", 1, 10, 0), gateRoom("shz", 2, 100, 10000),
                                   gateRoom("by", 1, 1, 100)}));
    // Coins are set before the press because the room is chosen at that moment. The game name is
    // emptied so that an empty name afterwards proves no game was picked.
    session().HCUserInfo["Score"] = c.coins;
    session().HCCurrentGameName = "";
    // With no progress the row is unfinished, so its button goes to the target instead of
    // claiming.
    auto popup = openWith(ordered_json::array({task(1, c.act, 10)}), ordered_json::array());
    host.clearSent();
    touchButton(*popup, 0);
    host.advance(1500);  // the fishing table opens a second after its spinner
    runFrames(2);

    EXPECT_EQ(scene(), *c.scene ? c.scene : halltest::kHallView);
    // Only a last alert of kind "TipAlert" counts; another kind reads as no alert.
    const std::string alert = alerts().empty() || alerts().back().kind != "TipAlert"
                                  ? ""
                                  : alerts().back().info.content.value_or("");
    EXPECT_EQ(alert, c.alert);
    EXPECT_EQ(isOpen(popup), c.listOpen);
    EXPECT_EQ(session().HCCurrentGameName, c.gameKey);
    // A list that stays open has not been closed, so the red dots are checked only for the cases
    // that leave it.
    if (!c.listOpen) {
        EXPECT_EQ(host.sentTo(1, 6).size(), 1u) << "the closed list asks for the red dots";
    }
}

const char* const kShortage = "您的游戏币不足10W,\n请补充游戏币或选择较低场次进入";
// The coins must exceed a room's minimum: 2000 against level 1's 2000 is refused, 2001 enters. A
// game without rooms is refused however many coins there are. The game name is set even on a
// refusal, and the list then stays open so the player can choose again. Act 2 only closes the
// list, while the unknown act 7 does nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskGoTo,
    ::testing::Values(
        GoCase{"holdemEqualToLevelOne", 5, 2000, "", kShortage, true, "texas"},
        GoCase{"holdemOneMore", 5, 2001, "dz.DZGameView", "", false, "texas"},
        GoCase{"bullWithoutRooms", 4, 1000000, "", "游戏未开启", true, "brnn"},
        GoCase{"fishing", 6, 5000, "vuda.types.VUDAClassicView", "", false, "by"},
        GoCase{"shop", 1, 5000, "shop.HCShopView", "", false, ""},
        GoCase{"closeOnly", 2, 5000, "", "", false, ""},
        GoCase{"unknownCode", 7, 5000, "", "", true, ""}),
    casenames::ByName());

// 100000 coins do not exceed level 3's minimum but do exceed level 2's 10000, so level 2 is taken.
// The house number, base bet 100 and room name must all come from that one room, and they are read
// after the slot scene has opened.
TEST_F(TaskPopup, TheSlotEntryTakesTheChosenRoomsLevelBeforeItsSceneShows) {
    gateReply(ordered_json::array({gateRoom("shz", 1, 10, 0), gateRoom("shz", 2, 100, 10000),
                                   gateRoom("shz", 3, 1000, 100000)}));
    session().HCUserInfo["Score"] = 100000;  // equal to level 3's minimum: level 2
    auto popup = openWith(ordered_json::array({task(1, 3, 50)}), ordered_json::array());
    touchButton(*popup, 0);
    runFrames(2);
    EXPECT_EQ(scene(), "shz.mainGame.SHZMainGameLayerView");
    EXPECT_EQ(SHZGameNumber::instance()._houseNum, 2);
    EXPECT_EQ(session().HCBaseBet, 100);
    EXPECT_EQ(session().HCCurrentRoomName, "中级场");
    // Checked first because the next line dereferences the message, which has to be filled by the
    // time the scene is entered.
    ASSERT_TRUE(CommonMsgDefine::LoginByUserIDRequest_151_0.proto);
    EXPECT_EQ((*CommonMsgDefine::LoginByUserIDRequest_151_0.proto)["ServerID"], 402);
}

}  // namespace
