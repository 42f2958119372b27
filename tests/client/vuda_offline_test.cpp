// The offline fishing table: its login answered locally (the user alone at chair 0, 100000 coins, cannon
// 10), nothing sent to the host, a new fish every 3 s from the kind pool, every shot accepted, one hit in
// three catching (by the client's seeded generator), bombs that always take their fish, and cannon
// levels halving down to 1 and doubling without limit.
#include <map>

#include "app/core/HCRandom.h"
#include "app/games/vuda/types/VUDAOfflineModel.h"
#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "app/games/vuda/types/VUDAOfflineView.h"
#include "engine/ui/Text.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

class VUDAOffline : public VUDATable {
protected:
    std::shared_ptr<VUDAOfflineView> openOffline() {
        VUDAOfflineModel::startRun();
        enter("halltest.Before");
        VUDALoad::startOfflineVUDA();
        host.advance(1100);
        auto view = std::dynamic_pointer_cast<VUDAOfflineView>(ui().HCCurrentScene());
        host.advance(400);  // the four login answers, 0.2 s after their request
        return view;
    }
    static std::shared_ptr<VUDAOfflineModel> modelOf(const VUDAView& view) {
        return std::dynamic_pointer_cast<VUDAOfflineModel>(view.getMod());
    }
    static std::int64_t coins(const VUDAView& view) { return view.table().chairs[0].coins; }
    static std::map<std::int64_t, int> kinds(const VUDAView& view) {
        std::map<std::int64_t, int> found;
        for (const auto& [id, fish] : view.screen.gameFishs)
            found[id] = fish->kind();
        return found;
    }
};

TEST_F(VUDAOffline, SeatsTheUserAloneAndSendsANewFishOfThePoolEveryThreeSeconds) {
    auto view = openOffline();
    ASSERT_TRUE(view);
    ASSERT_TRUE(modelOf(*view));
    const VUDATableState& table = view->table();
    EXPECT_EQ(table.userID, VUDAOfflineModel::kUserID);
    EXPECT_EQ(table.userChairID, 0);
    EXPECT_TRUE(table.chairs[0].inGame);
    EXPECT_EQ(table.chairs[0].coins, 100000);
    EXPECT_EQ(table.chairs[0].cannon, 10);
    EXPECT_EQ(table.chairs[0].nickName, "单机捕鱼");
    EXPECT_FALSE(table.chairs[1].sat);
    EXPECT_EQ(view->getNodeByName("VUDA_Layer_Fish")->scaleY(), 1) << "chair 0 sees the sea unflipped";
    EXPECT_TRUE(host.sent().empty()) << "no login, no relief query: nothing reaches the host";

    host.advance(2400);
    EXPECT_TRUE(view->screen.gameFishs.empty());
    host.advance(600);
    EXPECT_EQ(kinds(*view), (std::map<std::int64_t, int>{{1, 21}}));
    host.advance(3000);
    EXPECT_EQ(kinds(*view), (std::map<std::int64_t, int>{{1, 21}, {2, 22}}));
    host.advance(3000);
    EXPECT_EQ(kinds(*view), (std::map<std::int64_t, int>{{1, 21}, {2, 22}, {3, 23}}));

    // An answer that does not decode is dropped.
    modelOf(*view)->offlineReceive(VUDAMsgDefine::Fish, "{\"Fishs\": [");
    host.advance(500);
    EXPECT_EQ(view->screen.gameFishs.size(), 3u);
    EXPECT_TRUE(host.sent().empty());

    // Leaving stops the spawner; the logout goes to the host as at the online table.
    view->screen.gameAction->_gameExit();
    runFrames(2);
    EXPECT_FALSE(services().HCUtilsCoroutine().isWaiting(VUDAOfflineModel::kFishKey));
    const auto sent = sentPairs();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), std::pair(151, 1)) << "the first the host ever hears of the table";

    // The next visit of the run goes on with the pool and the ids.
    auto again = openOffline();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->table().chairs[0].coins, 100000);
}

TEST_F(VUDAOffline, EveryShotIsTakenAndOneHitInThreeCatchesBySeededChance) {
    auto view = openOffline();
    ASSERT_TRUE(view);
    for (int i = 0; i < 3; ++i)
        view->sendFire(0, {568, 400});
    host.advance(400);
    EXPECT_EQ(coins(*view), 100000 - 30);
    EXPECT_EQ(view->screen.gameBullets.size(), 3u) << "drawn at once, the answers only set the coins";
    EXPECT_FALSE(view->screen.charity && view->screen.charity->isShowing());

    // What the seeded generator gives: one in three catches, for 10 to 100.
    constexpr std::uint32_t kSeed = 59;
    HCRandom::seed(kSeed);
    int catches = 0;
    std::int64_t won = 0;
    for (int i = 0; i < 30; ++i) {
        if (HCRandom::between(1, 3) != 1) continue;
        ++catches;
        won += 10 * HCRandom::between(1, 10);
    }
    EXPECT_GE(catches, 4);
    EXPECT_LE(catches, 16);
    HCRandom::seed(kSeed);
    for (int i = 0; i < 30; ++i)
        view->sendVUDAMsg(VUDAMsgDefine::Hit, {{"FishID", {1000 + i}}, {"BulletID", 500 + i}});
    host.advance(400);
    EXPECT_EQ(coins(*view), 100000 - 30 + won);
}

TEST_F(VUDAOffline, ABombTakesItselfAndEveryFishItNamesAtZeroForOneAmount) {
    auto view = openOffline();
    ASSERT_TRUE(view);
    // The eighth fish of the run is the pool's kind 28, which takes every fish on screen.
    host.advance(8 * 3000 + 700);
    const auto bomb = view->screen.gameFishs.find(8);
    ASSERT_NE(bomb, view->screen.gameFishs.end());
    ASSERT_EQ(bomb->second->kind(), 28);
    std::vector<std::int64_t> onScreen;
    for (const auto& [id, fish] : view->screen.gameFishs) {
        if (fish->isActive()) onScreen.push_back(id);
    }
    ASSERT_GT(onScreen.size(), 1u);

    HCRandom::seed(7);
    const std::int64_t amount = 10 * HCRandom::between(1, 10);
    HCRandom::seed(7);
    const std::int64_t before = coins(*view);
    view->sendHit(*bomb->second, 77);  // the grant, then the second step with the fish on screen
    host.advance(700);
    EXPECT_EQ(coins(*view), before + amount);
    ASSERT_EQ(view->screen.shown.effects.size(), 1u);
    EXPECT_EQ(view->screen.shown.effects[0].score, 0) << "every fish of a bomb catch scores 0";
    EXPECT_EQ(view->screen.shown.coins.size(), onScreen.size()) << "the bomb and every fish, each once";
    for (const std::int64_t id : onScreen)
        EXPECT_FALSE(view->screen.gameFishs.contains(id) && view->screen.gameFishs.at(id)->isActive()) << id;
}

TEST_F(VUDAOffline, TheCannonDoublesWithoutLimitAndHalvesDownToOne) {
    auto view = openOffline();
    ASSERT_TRUE(view);
    auto plate = std::dynamic_pointer_cast<engine::ui::Text>(
        view->screen.player(VUDASeat::LD)->child("Cannon/Level/Text_Level"));
    ASSERT_TRUE(plate);
    std::vector<std::string> shown;
    const auto change = [&](std::initializer_list<bool> ups) {
        for (const bool up : ups) {
            view->sendCannonLevel(up);
            host.advance(300);
            shown.push_back(plate->string());
        }
    };
    change({true, true, true, false, false, false, false, false});
    // A shot at 2.5 costs 2.5 of the table's ledger; the seat shows its whole coins.
    view->sendFire(0, {568, 400});
    host.advance(300);
    EXPECT_EQ(coins(*view), 100000 - 3);
    EXPECT_DOUBLE_EQ(modelOf(*view)->ledgerCoins(), 100000 - 2.5);
    change({false, false, false});
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "40", "80", "40", "20", "10", "5", "2.5", "1.25", "1",
                                               "1"}));
    EXPECT_EQ(view->table().chairs[0].cannon, 1);
}

}  // namespace
