/*
 * Swaps a small test table in for the registered hold'em view, so that taps and server messages
 * can drive the controls. Reports injected at the host reach the table model; the controls get at
 * its state, and at the flags the test sets, through the table's overrides. Bets and folds go back
 * through the model to the host, where the helpers pick them out. The test table has to be
 * registered before the game is entered, and the real one put back afterwards, since the registry
 * outlives a test.
 */
#pragma once
// A hold'em table on the real "DZ" layout and the real table model against the test host, with only
// the table's controls in it: the action panels (DZActionControls) and the raise panel (DZAddScore), and
// the take-in limits the take-in dialog reads; it binds the six buttons and switches the panels as the
// table view does. The user sits at chair 4; what the hand flow would set (the user still plays, the call
// and all-in flags, the titles) the test sets.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/games/dz/DZActionControls.h"
#include "app/games/dz/DZControlsTable.h"
#include "app/games/dz/DZGameModel.h"
#include "app/games/dz/DZTablePage.h"
#include "app/games/dz/DZTakeInTable.h"
#include "app/games/dz/dzutils/DZAddScore.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/game/HCGame.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/widgets/MButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"

namespace dzcontrols {

using Json = nlohmann::ordered_json;

inline constexpr const char* kTable = "dz.DZGameView";
// The registry knows the view by this full path, while enter takes the short name above.
inline constexpr const char* kTablePath = "app.games.dz.DZGameView";
// The session, the login request and the injected player list all carry this id, so the record at
// chair 4 is the user's own.
inline constexpr std::int64_t kMe = 100001;
inline constexpr int kMyChair = 4;

class DZControlsTestTable : public HCGame, public DZTablePage, public DZControlsTable, public DZTakeInTable {
public:
    static const ViewClass& viewClass();

    std::shared_ptr<DZAddScore> addScore;
    std::unique_ptr<DZActionControls> controls;
    // What the hand flow keeps.
    bool plays = true;
    bool canLookCard = false, isMustAllIN = false;
    DZTakeInLimits limits;
    std::vector<Json> takenIn;

    void onCreate() override {
        HCGame::onCreate();
        // The controls get a weak pointer because the table owns them, and a shared one could keep
        // the table alive for good. shared_from_this needs an owner, so this cannot move to the
        // constructor. The raise panel is made first as the controls take it, and
        // controlPanelStatus comes last as it uses them.
        std::weak_ptr<DZControlsTable> self = std::dynamic_pointer_cast<DZControlsTable>(shared_from_this());
        const engine::NodePtr root = getResourceNode();
        addScore = DZAddScore::create(root->getChildByName("panelAddScore"), self);
        controls = std::make_unique<DZActionControls>(root, self, addScore);
        controlPanelStatus(0);
    }
    void touchUp(const engine::NodePtr& node) override { controls->touchUp(node); }

    std::shared_ptr<DZGameModel> tableModel() const { return std::dynamic_pointer_cast<DZGameModel>(getMod()); }
    const DZTableState* tableState() const override {
        // The state belongs to the model, so without a model there is none to give, and the
        // pointer is good only while the model lives.
        auto m = tableModel();
        return m ? &m->state() : nullptr;
    }
    void sendBet(std::int64_t score, int status) override {
        if (auto m = tableModel()) m->addCoin(score, status);
    }
    void sendGiveUp() override {
        if (auto m = tableModel()) m->userGiveUp();
    }
    bool userPlaysInHand() const override { return plays; }
    bool userMayCheck() const override { return canLookCard; }
    bool onlyAllInLeft() const override { return isMustAllIN; }
    void onlyAllInFound() override { isMustAllIN = true; }
    // 1 shows the user's buttons and 2 the toggles; another number, such as the 0 from onCreate,
    // hides both. For 2 the toggles are also moved to panelTrunMePos.
    void controlPanelStatus(int n) override {
        controls->panelTrunMe()->setVisible(n == 1);
        controls->panelNoTrunMe()->setVisible(n == 2);
        if (n == 2) controls->panelNoTrunMe()->setPosition(controls->panelTrunMePos);
    }
    DZTakeInLimits takeInLimits() const override { return limits; }
    void chipsTakenIn(const Json& answer) override { takeScoreBack(answer); }

    // The hand flow's hooks do nothing here, so a message that ends in one of them changes nothing
    // on this table; takeScoreBack is the exception and keeps what it gets.
    void refreshUI() override {}
    void onePlayInRoomInfo(const Json&) override {}
    void onePlayerSitUp(int) override {}
    void onePlayerDropLine(int) override {}
    void initHandCardRefresh(const DZTableState::HandRecord&) override {}
    void refreshPublicCard(const Json&) override {}
    void userGiveUpBack(const Json&) override {}
    void addScoreBack(const DZTableState::HandRecord&) override {}
    void gameEnd(const Json&) override {}
    void victoryShowEnd() override {}
    void refreshGameFreeState(const Json&) override {}
    void refreshGameDataState(const DZTableState::HandRecord&) override {}
    void gameReward(const Json&) override {}
    void takeScoreBack(const Json& takeIn) override { takenIn.push_back(takeIn); }
    void showToast(const std::string&) override {}
};

inline HC_VIEW_CLASS(DZControlsTestTable, HCGame, .RESOURCE_FILENAME = "DZ", .RESOURCE_PREFIX = "DZ_",
                     .RESOURCE_BINDING = std::vector<ResourceBinding>{
                         "DZ_btnGiveUp", "DZ_btnFollow", "DZ_btnAddScore", "DZ_btnAutoLookCardGiveUp",
                         "DZ_btnAutoLookCardFllow", "DZ_btnAutoFollow"});

using Bet = std::pair<std::int64_t, int>;  // BetScore, BetStatus

class DZControls : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The real class and factory are kept before addView replaces them; saved any later, they
        // would be the test table's own.
        for (const auto& view : MvcRegistry::views()) {
            if (view.path == kTablePath) realClass_ = view.viewClass;
        }
        if (const auto* factory = MvcRegistry::findView(kTablePath)) realTable_ = *factory;
        MvcRegistry::addView(kTablePath, [] { return MvcRegistry::makeView<DZControlsTestTable>(); });
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}, {"Gender", 1}};
        session().HCCurrentGameName = "texas";
        session().HCBaseBet = 10;
        // This request is shared by the whole process, so TearDown has to clear it.
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
            Json{{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                 {"KindID", 2},    {"ServerID", 202},      {"MachineID", "device-1"}};

        host.advance(6000);
        table = std::dynamic_pointer_cast<DZControlsTestTable>(enter(kTable));
        ASSERT_TRUE(table);
        host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 0}, {"UserID", kMe}});
        host.inject(151, 2, "game.message.ServerMessageAllPlayersInfo",
                    {{"Reason", 0},
                     {"PlayerInfos",
                      Json::array({Json{{"UserID", -7}, {"ChairID", 1}, {"NickName", "bot"}, {"Score", 5000}},
                                   Json{{"UserID", kMe}, {"ChairID", kMyChair}, {"NickName", "我"}, {"Score", 5000}}})}});
        host.advanceFrames(1);
        // Messages sent while entering are dropped, so bets() and folds() count what the test
        // itself causes.
        host.clearSent();
    }
    void TearDown() override {
        // The table is let go before the base tears the client down. The real view is registered
        // again last, for tests that follow in the same process; without a saved factory there is
        // nothing to restore.
        table.reset();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        if (realTable_) MvcRegistry::addView(kTablePath, realTable_, realClass_);
    }

    DZActionControls& controls() { return *table->controls; }
    DZAddScore& raise() { return *table->addScore; }
    engine::NodePtr raisePanel() { return table->getResourceNode()->getChildByName("panelAddScore"); }
    std::shared_ptr<MButton> button(const char* panel, const char* name) {
        auto found = std::dynamic_pointer_cast<MButton>(
            table->getResourceNode()->getChildByName(panel)->getChildByName(name));
        // A helper with a return value cannot use ASSERT, so a wrong name is recorded here and
        // null is returned; tap then stops on it.
        EXPECT_TRUE(found) << name;
        return found;
    }
    std::shared_ptr<MButton> turnButton(const char* name) { return button("panelTrunMe", name); }
    std::shared_ptr<MButton> toggle(const char* name) { return button("panelNoTrunMe", name); }
    std::shared_ptr<MButton> raiseButton(const char* name) { return button("panelAddScore", name); }
    std::string raiseText() {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(raisePanel()->getChildByName("txtScore"));
        return text ? text->string() : "?";
    }
    std::shared_ptr<engine::ui::Slider> raiseSlider() {
        return std::dynamic_pointer_cast<engine::ui::Slider>(raisePanel()->getChildByName("slider"));
    }

    // A tap on a node's centre, then time for the click delay to pass and any tween to end.
    void tap(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        tapAt(centreOf(node));
        host.advance(600);
    }
    void tapPoint(engine::Vec2 point) {
        tapAt(point);
        host.advance(600);
    }

    // A bet report (150/104) naming currentUser, with the call and all-in amounts of the user's next turn.
    void betReport(int currentUser, std::int64_t toCall, std::int64_t allIn, std::int64_t minRaise = 0) {
        // The bet is reported as chair 1's. AddLessScore carries the amount to call, BetMinScore
        // the least raise and BetMaxScore the all-in amount.
        host.inject(150, 104, "texas.message.BetScoreToClient",
                    {{"BetScoreUser", 1},
                     {"CurrentUser", currentUser},
                     {"AddLessScore", toCall},
                     {"BetMinScore", minRaise},
                     {"BetMaxScore", allIn}});
        host.advanceFrames(1);
    }
    // What the hand flow tells the controls at a bet report naming a chair, as far as they are concerned.
    bool turnCame(int currentUser, std::int64_t toCall, std::int64_t allIn, std::int64_t minRaise = 0) {
        betReport(currentUser, toCall, allIn, minRaise);
        // The flags are set before trunAround so that the controls can read this report's state.
        // With 200 to call and 5000 all-in both are false; with 5000 to call isMustAllIN is true;
        // with nothing to call the user may check, even if the all-in amount is 0 too.
        table->canLookCard = toCall < 1;
        table->isMustAllIN = !table->canLookCard && toCall >= allIn;
        const bool done = controls().trunAround();
        // mustAllIn runs when trunAround answered false and the turn is the user's; a report for
        // another chair may set the flag but goes no further.
        if (!done && table->tableModel()->turnMe() && table->isMustAllIN) controls().mustAllIn();
        return done;
    }

    std::vector<Bet> bets() {
        std::vector<Bet> out;
        for (const auto& sent : host.sentTo(150, 1)) {
            const Json body = host.decodeSent(sent, "texas.message.BetScoreToServer");
            // A field missing from the decoded body counts as 0, so it still compares equal to a
            // Bet with 0 in that place.
            out.emplace_back(body.value("BetScore", std::int64_t{0}), body.value("BetStatus", 0));
        }
        return out;
    }
    std::size_t folds() const { return host.sentTo(150, 2).size(); }
    // 0 both panels hidden, 1 the user's buttons, 2 the toggles; -1 both shown.
    int panels() {
        const bool me = controls().panelTrunMe()->isVisible();
        const bool other = controls().panelNoTrunMe()->isVisible();
        return me && other ? -1 : me ? 1 : other ? 2 : 0;
    }
    std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        // Other prompt kinds are passed over; a toast without content gives an empty string, so
        // the number of toasts still comes out right.
        for (const auto& shown : services().HCPromptCtrl().shown()) {
            if (shown.kind == "TipToast") texts.push_back(shown.info.content.value_or(""));
        }
        return texts;
    }

    std::shared_ptr<DZControlsTestTable> table;

private:
    MvcRegistry::ViewFactory realTable_;
    const ViewClass* realClass_ = nullptr;
};

}  // namespace dzcontrols
