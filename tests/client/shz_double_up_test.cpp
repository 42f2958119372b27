// The dice double-up on a started client with its real layout, entered from the main screen's win panel
// by a real scene change: the throws (outcome, dealer's mood, gold flash, sum's sound), a loss and its
// return, continue and collect, the history strip of twelve and a reply with a die off the board.
#include <gtest/gtest.h>

#include "app/HCSession.h"
#include "app/games/shz/mainGame/SHZMainGameLayerView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/thanGame/SHZThanGameLayerView.h"
#include "app/games/shz/thanGame/SHZThanGameScreen.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "shz_fixture.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using shztest::kMe;
using namespace SHZThanGameRules;

constexpr const char* kMain = "shz.mainGame.SHZMainGameLayerView";
constexpr const char* kDouble = "shz.thanGame.SHZThanGameLayerView";
// Three 忠义堂 on the top line: the server's win is given by each test.
const std::vector<int> kTopLine{7, 7, 7, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5};

// Gives the texture's file name without folder and without its last four characters, so
// "a/b/heguan.png" becomes "heguan". A node that is no sprite or has no texture gives an empty
// text, and a name of four characters or fewer is returned whole.
std::string picture(const engine::NodePtr& node) {
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
    if (!sprite || !sprite->texture()) return "";
    const std::string& key = sprite->texture()->key();
    const auto slash = key.find_last_of('/');
    const std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    return file.size() > 4 ? file.substr(0, file.size() - 4) : file;
}

// Tests call enterWithWin first, since it fills screen. Then each throw is call followed by reply,
// or throwDice for both with the wait for the reveal.
class SHZDoubleUp : public shztest::SlotScreenTest {
protected:
    void TearDown() override {
        // Released before the base takes the client down, so this pointer does not keep the view
        // alive beyond it.
        screen.reset();
        SlotScreenTest::TearDown();
    }

    // The main screen, a spin winning `win`, its panel's double-up: the dealer starts shaking.
    void enterWithWin(std::int64_t win) {
        // Level 1 sets the stake of the one spin to 90, which is why the scores below start from
        // 100000 - 90.
        SHZGameNumber::instance().setHouseScore(1, 1);
        auto main = std::dynamic_pointer_cast<SHZMainGameLayerView>(enter(kMain));
        ASSERT_TRUE(main);
        // The push supplies the score the stake is taken from, so it precedes the tap on start.
        host.inject(151, 2, "game.message.ServerMessageAllPlayersInfo",
                    {{"SitdownType", 0},
                     {"PlayerInfos", ordered_json::array({{{"UserID", kMe}, {"Score", 100000}, {"FaceID", 2}}})}});
        host.advanceFrames(2);
        tapAt(centreOf(main->field(SHZSpinButtons::kStart)));
        ordered_json icons = ordered_json::array();
        for (int symbol : kTopLine)
            icons.push_back(symbol);
        host.inject(150, 1, "shz.message.ServerMsgScene1Result",
                    {{"Icons", icons}, {"SceneWinScore", win}, {"BoundsGameTimes", 0}});
        // Long enough for the reels to stop (about 4 s), the lines to flash (1 s) and the show
        // (5.2 s), after which the win panel is up.
        host.advance(12000);
        ASSERT_TRUE(main->_maskLayer);
        tapAt(centreOf(main->_maskLayer->field("SHZ_First_bibeiBtn")));
        host.advanceFrames(3);
        ASSERT_EQ(scene(), kDouble);
        screen = std::dynamic_pointer_cast<SHZThanGameLayerView>(ui().HCCurrentScene());
        ASSERT_TRUE(screen);
        // Forgets the login and the spin, so the tests see just what the dice screen sends.
        host.clearSent();
    }
    // The shake's end (2.8 s), then a tap on an area.
    void call(int area) {
        host.advance(2900);
        // The area constants are used as indexes, so the order here must stay small, draw, big,
        // matching kSmall, kDraw and kBig.
        static const std::array<const char*, 3> areas{"Second_yaXiaoBtn", "Second_yaHeBtn", "Second_yadaBtn"};
        auto node = screen->field(areas[static_cast<std::size_t>(area)]);
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->isVisible());
        tapAt(centreOf(node));
        host.advanceFrames(1);
    }
    void reply(int left, int right, std::int64_t win) {
        host.inject(150, 2, "shz.message.ServerMsgScene2Result",
                    {{"DicePoint1", left}, {"DicePoint2", right}, {"SceneWinScore", win}});
        host.advanceFrames(1);
    }
    // A throw from the shake to the end of the reveal.
    void throwDice(int area, int left, int right, std::int64_t win) {
        call(area);
        reply(left, right, win);
        host.advance(1600);
    }
    // A field that is missing or no widget also reads as disabled.
    bool enabled(const char* name) const {
        auto button = std::dynamic_pointer_cast<engine::ui::Widget>(screen->field(name));
        return button && button->isEnabled();
    }
    // Reads the run-wide user message and not a label, so it stays valid across scene changes.
    std::int64_t score() const { return HCFields::integer(SHZGameNumber::instance()._userMessage, "Score"); }
    // Matches part of a name. Stems should begin before the number: "shz_bibei_2dian" is not found
    // in "shz_bibei_12dian", while "2dian" alone would be.
    bool played(const std::string& stem) const {
        return std::any_of(sounds->files.begin(), sounds->files.end(),
                           [&stem](const std::string& file) { return file.find(stem) != std::string::npos; });
    }

    std::shared_ptr<SHZThanGameLayerView> screen;
};

// One throw with everything it should show. The field won is given by hand and compared with
// outcomeOf, so the table and the rules check each other.
struct ThrowCase {
    const char* name;
    int call;
    int left, right;
    bool won;
    const char* mood;   // the dealer's frames right after the reveal
    const char* flash;  // the gold flash shown, none on a loss
    int flashFrames;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its bytes.
void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZThrow : public SHZDoubleUp, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SHZThrow, ShowsTheOutcomeWithTheDealersMoodAndTheFlash) {
    const ThrowCase& c = GetParam();
    enterWithWin(500);
    call(c.call);
    ASSERT_EQ(host.sentTo(150, 2).size(), 1u);
    EXPECT_EQ(host.decodeSent(host.sentTo(150, 2)[0], "shz.message.ClientMsgScene2Start")["Type"], c.call);
    // Sounds from the spin and the shake are dropped, so a match below comes from the reveal.
    sounds->files.clear();
    // A won throw pays 1000, double the stake of 500, and a lost one 0. The client gets the win
    // from the server, while the outcome follows from the dice.
    reply(c.left, c.right, c.won ? 1000 : 0);
    host.advance(1550);
    EXPECT_TRUE(played("shz_bibei_" + std::to_string(c.left + c.right) + "dian"));
    EXPECT_TRUE(played(c.won ? "shz_bibei_win" : "shz_bibei_lost"));
    // The picture's name is searched for the mood rather than compared, because the dealer is
    // animated and the frame at this moment may vary.
    EXPECT_NE(picture(screen->field("Second_heguan")).find(c.mood), std::string::npos)
        << picture(screen->field("Second_heguan"));
    EXPECT_EQ(outcomeOf(c.left, c.right) == c.call, c.won);
    if (c.flash) {
        auto flash = screen->field(c.flash);
        ASSERT_TRUE(flash);
        EXPECT_TRUE(flash->isVisible());
        EXPECT_EQ(flashOf(c.call, c.left, c.right).frames, c.flashFrames);
        // Each flash frame lasts 150 ms and 200 ms are added as margin: 10 frames give 1700 ms, 17
        // give 2750 ms.
        host.advance(static_cast<std::int64_t>(c.flashFrames * 150) + 200);
        EXPECT_FALSE(flash->isVisible());
    }
}

// A sum of seven is the draw, so small and big both lose on it. The flash field depends on the
// area called, and its length on the dice: the winning pairs 2-2 and 6-6 run 17 frames, while 1-3,
// with the same sum as 2-2, runs 10.
INSTANTIATE_TEST_SUITE_P(
    Dice, SHZThrow,
    ::testing::Values(ThrowCase{"drawCallOnSeven", kDraw, 3, 4, true, "heguan_nu", "Second_MFlashgold", 10},
                      ThrowCase{"smallCallOnSeven", kSmall, 3, 4, false, "heguan_kaixin", nullptr, 0},
                      ThrowCase{"bigCallOnSeven", kBig, 3, 4, false, "heguan_kaixin", nullptr, 0},
                      ThrowCase{"smallCallOnAPairOfTwos", kSmall, 2, 2, true, "heguan_ku", "Second_LFlashgold", 17},
                      ThrowCase{"smallCallOnOneAndThree", kSmall, 1, 3, true, "heguan_ku", "Second_LFlashgold", 10},
                      ThrowCase{"bigCallOnDoubleSix", kBig, 6, 6, true, "heguan_ku", "Second_RFlashgold", 17}),
    casenames::ByName{});

TEST_F(SHZDoubleUp, ALossShowsTheStakeAndReturnsWithTheScoreUnchanged) {
    enterWithWin(500);
    EXPECT_EQ(text(*screen, "Second_yazhu"), "500");
    EXPECT_EQ(text(*screen, "Second_defen"), "0");
    // 1 + 2 = 3 is small, so the call on big loses the 500.
    throwDice(kBig, 1, 2, 0);
    ASSERT_TRUE(screen->screen.lossLabel);
    EXPECT_TRUE(screen->screen.lossLabel->isVisible());
    EXPECT_EQ(screen->screen.lossLabel->string(), "败 -500");
    EXPECT_FALSE(enabled("Second_shoufenBtn"));
    EXPECT_FALSE(enabled("Second_jixuBtn"));
    // With the 1.6 s in throwDice this is 3.6 s after the reply and the loss is still on screen.
    // The next 1.5 s takes it past the return.
    host.advance(2000);
    EXPECT_EQ(scene(), kDouble);
    host.advance(1500);
    EXPECT_EQ(scene(), kMain);
    // The 500 was never added to the score, only staked here, so losing it leaves the score at
    // 99910, the amount after the spin.
    EXPECT_EQ(score(), 100000 - 90);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
}

TEST_F(SHZDoubleUp, ContinueStakesTheNewWinAndCollectAddsItOnce) {
    enterWithWin(500);
    throwDice(kSmall, 2, 3, 1000);
    EXPECT_TRUE(screen->screen.winLabel->isVisible());
    EXPECT_EQ(screen->screen.winLabel->string(), "胜 +1000");
    EXPECT_EQ(text(*screen, "Second_defen"), "1000");
    host.advance(2700);  // the crying dealer's 2.6 s
    ASSERT_TRUE(enabled("Second_jixuBtn"));
    tapAt(centreOf(screen->field("Second_jixuBtn")));
    host.advanceFrames(1);
    // The win of 1000 has moved into the stake and the win field is back to 0, ready for the next
    // throw.
    EXPECT_EQ(text(*screen, "Second_yazhu"), "1000");
    EXPECT_EQ(text(*screen, "Second_defen"), "0");
    EXPECT_FALSE(enabled("Second_shoufenBtn"));
    EXPECT_FALSE(screen->screen.winLabel->isVisible());

    // 3 + 4 = 7 wins the draw, and 6000 is six times the stake of 1000.
    throwDice(kDraw, 3, 4, 6000);
    host.advance(2700);
    ASSERT_TRUE(enabled("Second_shoufenBtn"));
    tapAt(centreOf(screen->field("Second_shoufenBtn")));
    host.advanceFrames(1);
    // Just the last win is added: 99910 + 6000 = 105910. The earlier 500 and 1000 went on as
    // stakes and never reached the score.
    EXPECT_EQ(score(), 100000 - 90 + 6000);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
    host.advance(1100);
    ASSERT_EQ(scene(), kMain);
    host.advance(500);
    // The main screen adds nothing more.
    EXPECT_EQ(score(), 100000 - 90 + 6000);
    auto main = std::dynamic_pointer_cast<SHZMainGameLayerView>(ui().HCCurrentScene());
    ASSERT_TRUE(main && main->score.label);
    EXPECT_EQ(main->score.label->string(), HCUtilsAide::formatNumberSign(100000 - 90 + 6000));
}

TEST_F(SHZDoubleUp, TheHistoryKeepsTwelveAndSurvivesLeaving) {
    // The notes are static, so a full history can be set before the screen exists; the strip is
    // built from them on entry.
    SHZThanGameLayerModel::_bet_notes() = {kBig, kBig, kBig, kBig, kBig, kBig, kBig, kBig, kBig, kBig, kBig, kSmall};
    enterWithWin(500);
    ASSERT_EQ(SHZThanGameScreen::_plates().size(), 12u);
    EXPECT_EQ(picture(SHZThanGameScreen::_plates().back()), "shz_Second_jiluXiaoFlash");
    // Seven is noted as a draw. The call on big loses, which also starts the return to the main
    // screen needed at the end.
    throwDice(kBig, 3, 4, 0);
    host.advance(500);
    const auto& notes = SHZThanGameLayerModel::_bet_notes();
    ASSERT_EQ(notes.size(), 12u);
    EXPECT_EQ(notes.back(), kDraw);
    // The thirteenth note pushes out the oldest and the rest move up one place, so the kSmall set
    // last at index 11 is now at 10.
    EXPECT_EQ(notes[10], kSmall);
    const auto& plates = SHZThanGameScreen::_plates();
    ASSERT_EQ(plates.size(), 12u);
    EXPECT_EQ(picture(plates.back()), "shz_Second_jiluHeFlash");
    // Places are numbered from 1: after the shift the newest plate stands at place 12 and the
    // oldest at place 1, and the plate that was newest before has lost its flash.
    EXPECT_FLOAT_EQ(plates.back()->position().x, plateX(12));
    EXPECT_EQ(picture(plates[10]), "shz_Second_jiluXiaoNormal");
    EXPECT_FLOAT_EQ(plates.front()->position().x, plateX(1));
    // Counts the nodes on the strip as well as the list, so a dropped plate that stayed attached
    // would be noticed.
    EXPECT_EQ(screen->field("Second_shengzi")->children().size(), 12u);

    // Back on the main screen after the loss: the strip is gone with the screen, its notes are kept.
    host.advance(3100);
    ASSERT_EQ(scene(), kMain);
    EXPECT_TRUE(SHZThanGameScreen::_plates().empty());
    EXPECT_EQ(SHZThanGameLayerModel::_bet_notes().size(), 12u);
}

TEST_F(SHZDoubleUp, AReplyWithADieOffTheBoardIsIgnoredAndTheScreenWaits) {
    enterWithWin(500);
    call(kSmall);
    // A die of 7 makes the reply invalid as a whole: its win of 1000 must not replace the 500 at
    // stake, and no result may be shown.
    reply(7, 2, 1000);
    host.advance(3000);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 500);
    EXPECT_FALSE(screen->screen.winLabel->isVisible());
    EXPECT_FALSE(screen->screen.lossLabel->isVisible());
    EXPECT_TRUE(screen->field("Second_diezi")->isVisible());
    EXPECT_EQ(scene(), kDouble);
    // A good reply still counts.
    reply(2, 3, 1000);
    host.advance(1600);
    EXPECT_TRUE(screen->screen.winLabel->isVisible());
}

// Both dice are checked, one below and one above the range. A negative win with good dice is still
// a reply, with the win raised to 0.
TEST(SHZThanGameRules, ADieOutsideOneToSixIsNoReply) {
    EXPECT_FALSE(diceReply(0, 3, 10));
    EXPECT_FALSE(diceReply(3, 7, 10));
    EXPECT_EQ(diceReply(6, 6, -5), (DiceReply{6, 6, 0}));
}

}  // namespace
