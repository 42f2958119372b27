// The registry of the hall's games: each game registers itself from its own folder, and the hall, the
// room list and the task list find it there by its key, its hall button or its task code.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "app/modules/game/HCGameEntry.h"
#include "packages/mvc/MvcRegistry.h"
#include "support/CaseNames.h"

namespace {

using HCGameEntry::CoinCheck;

struct GameCase {
    const char* name;
    const char* gameKey;
    const char* scene;
    const char* helpView;  // "" for a game whose help popup is not built yet
    const char* hallButton;
    bool direct;
    int taskAct;
    CoinCheck coinCheck;
    bool ownStep;  // the game's own last step of an entry instead of opening its scene
    const char* roomListItemRes;
};
void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.name;
}
class RegisteredGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(RegisteredGame, IsFoundByItsKeyButtonAndTaskCode) {
    const GameCase& c = GetParam();
    const HCGameEntry::Game* game = HCGameEntry::gameOf(c.gameKey);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->scene, c.scene);
    EXPECT_EQ(game->helpView, c.helpView);
    EXPECT_EQ(game->hallButton, c.hallButton);
    EXPECT_EQ(game->direct, c.direct);
    EXPECT_EQ(game->taskAct, c.taskAct);
    EXPECT_EQ(game->coinCheck, c.coinCheck);
    EXPECT_EQ(static_cast<bool>(game->enter), c.ownStep);
    EXPECT_EQ(game->look.roomListItemRes, c.roomListItemRes);
    EXPECT_TRUE(game->cardTexts) << "every game writes its room cards";
    EXPECT_EQ(HCGameEntry::gameOfButton(c.hallButton), game);
    EXPECT_EQ(HCGameEntry::gameOfTaskAct(c.taskAct), game);
    // The scene and the help popup are views the client can open.
    EXPECT_NE(MvcRegistry::findView(std::string("app.games.") + c.scene), nullptr) << c.scene;
    if (*c.helpView) {
        EXPECT_NE(MvcRegistry::findView(std::string("app.modules.") + c.helpView), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hall, RegisteredGame,
    ::testing::Values(GameCase{"bull", "brnn", "brnn.BRNNView", "help.HCBrnnHelpView", "Hall_BRNN", true, 4,
                               CoinCheck::None, false, "Modules.RoomList.RoomListItemNiuNiu"},
                      GameCase{"holdem", "texas", "dz.DZGameView", "help.HCDzHelpView", "Hall_DZPK", false, 5, CoinCheck::Minimum,
                               false, "Modules.RoomList.RoomListItemDZ"},
                      GameCase{"slot", "shz", "shz.mainGame.SHZMainGameLayerView", "help.HCShzHelpView", "Hall_SHZ", false, 3,
                               CoinCheck::Minimum, true, "Modules.RoomList.RoomListItemSHZ"},
                      GameCase{"fishing", "by", "vuda.types.VUDAClassicView", "help.HCVudaHelpView", "Hall_VUDA", false, 6,
                               CoinCheck::MinimumAndMaximum, true, "Modules.RoomList.RoomListItemBY"}),
    casenames::ByName{});

TEST(GameRegistry, HoldsTheFourGamesOnceEachAndNothingForOtherNames) {
    std::set<std::string> keys;
    for (const HCGameEntry::Game& game : HCGameEntry::games())
        keys.insert(game.gameKey);
    EXPECT_EQ(keys, (std::set<std::string>{"brnn", "by", "shz", "texas"}));
    EXPECT_EQ(HCGameEntry::games().size(), keys.size());
    EXPECT_EQ(HCGameEntry::gameOf("jdddz"), nullptr) << "the landlord game is not built yet";
    EXPECT_EQ(HCGameEntry::gameOfButton("Hall_FreeGold"), nullptr);
    EXPECT_EQ(HCGameEntry::gameOfTaskAct(0), nullptr);
    EXPECT_EQ(HCGameEntry::gameOfTaskAct(1), nullptr);
}

TEST(GameRegistry, NoHallButtonRoomOrTaskLeadsToTheFruitMachine) {
    // The fruit machine's pair is registered by name, but no game entry opens it.
    ASSERT_NE(MvcRegistry::findView("app.games.sgj.SgjGameView"), nullptr);
    ASSERT_NE(MvcRegistry::findModel("app.games.sgj.SgjGameModel"), nullptr);
    for (const HCGameEntry::Game& game : HCGameEntry::games()) {
        EXPECT_EQ(game.scene.find("sgj"), std::string::npos) << game.gameKey;
        EXPECT_EQ(game.helpView.find("sgj"), std::string::npos) << game.gameKey;
    }
    EXPECT_EQ(HCGameEntry::gameOf("sgj"), nullptr);
    for (int act = 0; act <= 10; ++act) {
        if (const HCGameEntry::Game* game = HCGameEntry::gameOfTaskAct(act)) {
            EXPECT_NE(game->gameKey, "sgj") << act;
        }
    }
}

TEST(GameRegistry, RefusesASecondGameUnderATakenKey) {
    EXPECT_THROW(HCGameEntry::registerGame({.gameKey = "brnn"}), std::logic_error);
    EXPECT_EQ(HCGameEntry::games().size(), 4u);
    EXPECT_EQ(HCGameEntry::gameOf("brnn")->scene, "brnn.BRNNView");
}

}  // namespace
