// Coins of a caught fish: how many, where they stand and when they come, how long they fly, the pool
// they come from, and what a catch on the fishing screen shows of them.
#include "app/games/vuda/modules/component/VUDAReward.h"
#include "app/games/vuda/modules/entity/VUDARewardEntity.h"
#include "engine/ui/TextBMFont.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

// One row of the coin count table. Kind 28 has two rows because its answer depends on bomb: 0
// coins without it, 2 with it.
struct CountCase {
    const char* name;
    int kind;
    bool bomb;
    int coins;
};
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class CoinCounts : public ::testing::TestWithParam<CountCase> {};

// Kinds 0 and 46 lie just outside the kinds that pay and must give 0 coins rather than an error.
// With bomb set the count no longer follows the kind, as the two rows for kind 28 show.
TEST_P(CoinCounts, FollowTheKindOrTwoForACatchOfSeveral) {
    EXPECT_EQ(VUDAReward::getCoinCount(GetParam().kind, GetParam().bomb), GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoinCounts,
    ::testing::Values(CountCase{"Kind1", 1, false, 2}, CountCase{"Kind17", 17, false, 12},
                      CountCase{"Kind26", 26, false, 14}, CountCase{"Kind27", 27, false, 8},
                      CountCase{"Kind28Alone", 28, false, 0}, CountCase{"Kind28InABombCatch", 28, true, 2},
                      CountCase{"Kind34", 34, false, 4}, CountCase{"Kind40", 40, false, 16},
                      CountCase{"Kind45", 45, false, 2}, CountCase{"NoKind0", 0, false, 0},
                      CountCase{"NoKind46", 46, false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

struct GridCase {
    const char* name;
    int count;
    int columns;
    int rows;
    // Coins in the rightmost column, which may be part full: 19 coins in columns of three fill six
    // columns and leave 1 for the seventh.
    int inLastColumn;
};
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.name;
}

class CoinGrids : public ::testing::TestWithParam<GridCase> {};

// Checks the grid through its outline: the first place, the furthest column and row, and how many
// coins the last column holds. The order of the other places is left open.
TEST_P(CoinGrids, StandInColumnsFromTheFishOutwardOneTenthOfASecondApart) {
    const GridCase& c = GetParam();
    const VUDAPoint fish{300, 200};
    const auto places = VUDAReward::coinPlaces(fish, c.count);
    // Has to stop the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(places.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(places.front(), (VUDAReward::CoinPlace{fish, 0})) << "the first coin on the fish";
    // Starting from 0 works because the fish stands at (300, 200) and the grid grows towards
    // larger x and y.
    double right = 0, top = 0;
    int last = 0;
    for (const auto& place : places) {
        right = std::max(right, place.start.x);
        top = std::max(top, place.start.y);
        // The delay depends on the column alone, so coins above each other come together: x = 350
        // gives 50 / 50 * 0.1 = 0.1 s, x = 400 gives 0.2 s.
        EXPECT_DOUBLE_EQ(place.delay, (place.start.x - fish.x) / 50 * 0.1);
    }
    // A second pass, since the rightmost x is known only after the first one has seen every place.
    for (const auto& place : places)
        last += place.start.x == right;
    // For 16 coins in eight columns of two, this is 300 + 50 * 7 = 650, and the top is 200 + 50 *
    // 1 = 250.
    EXPECT_EQ(right, fish.x + 50 * (c.columns - 1));
    EXPECT_EQ(top, fish.y + 50 * (c.rows - 1));
    EXPECT_EQ(last, c.inLastColumn);
}

INSTANTIATE_TEST_SUITE_P(Table, CoinGrids,
                         ::testing::Values(GridCase{"One", 1, 1, 1, 1}, GridCase{"FiveInARow", 5, 5, 1, 1},
                                           GridCase{"SixInThreeColumnsOfTwo", 6, 3, 2, 2},
                                           GridCase{"SixteenInEightColumns", 16, 8, 2, 2},
                                           GridCase{"NineteenInSevenColumnsOfThree", 19, 7, 3, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CoinFlight, TakesTheDistanceAtFifteenHundredAndAtLeastATenth) {
    EXPECT_DOUBLE_EQ(VUDAReward::flightSeconds({400, 60}, {400, 49}), 0.1);
    EXPECT_DOUBLE_EQ(VUDAReward::flightSeconds({400, 949}, {400, 49}), 0.6);
    EXPECT_DOUBLE_EQ(VUDAReward::coinPlaces({0, 0}, 16).back().delay, 0.7) << "the last of eight columns";
}

class CoinsOnScreen : public VUDATable {
protected:
    // The pool lives as long as the program: each test starts with none (the coins of earlier tests
    // belong to their director).
    void SetUp() override {
        VUDATable::SetUp();
        VUDARewardEntity::rewardPool().clear();
    }
    void TearDown() override {
        // Emptied before the base fixture takes the table down, so that the pool holds no coin of
        // this test beyond its table.
        VUDARewardEntity::rewardPool().clear();
        VUDATable::TearDown();
    }
    // Counts the recorded sounds whose file name contains the given text, so a test can name a
    // sound without its folder or ending.
    std::size_t played(const std::string& file) const {
        return std::count_if(audio->played.begin(), audio->played.end(),
                             [&](const auto& one) { return one.file.find(file) != std::string::npos; });
    }
};

TEST_F(CoinsOnScreen, ACaughtFishShowsItsScoreAndItsCoinsBounceThenFlyToTheCatchersCannon) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes(Json::array({fish(5, 1)}));
    // Read before the hit, because the coins are measured against the place where the fish was
    // caught.
    const VUDAPoint at = view->screen.gameFishs.at(5)->getFishPos();
    by(102, "ByNotifyCrash",
       {{"ChairID", 1},
        {"FishScore", 60000},
        {"BulletID", 100000001},
        {"Fishs", {{{"FishID", 5}, {"FishScore", 40}}}}});
    auto effects = view->getNodeByName("VUDA_Layer_Effect");
    auto label = std::dynamic_pointer_cast<engine::ui::TextBMFont>(effects->children().front());
    ASSERT_TRUE(label);
    // The label shows the 40 of the fish's own record, not the 60000 that stands beside the chair.
    EXPECT_EQ(label->string(), "+40");
    EXPECT_EQ(played("colletctgold"), 1u);
    // The second coin stands one column further and comes 0.1 s later, so after 200 ms both are
    // out and neither has left its place yet.
    host.advance(200);
    const auto& pool = VUDARewardEntity::rewardPool()[1];
    // Holds the coins themselves, so the same two can be checked again after they have gone back
    // to the pool.
    std::vector<VUDARewardPtr> busy;
    for (const auto& coin : pool)
        if (!coin->rewardFree) busy.push_back(coin);
    ASSERT_EQ(busy.size(), 2u) << "kind 1 alone: two coins";
    EXPECT_NEAR(busy[0]->root->position().x, at.x, 0.01);
    EXPECT_NEAR(busy[1]->root->position().x, at.x + 50, 0.01);
    host.advance(1000);
    EXPECT_EQ(played("drop_gold"), 1u) << "1.1 s after the coin sound";
    // Brings the time since the catch to 2.7 s, enough for the bounce and the flight of both
    // coins.
    host.advance(1500);
    for (const auto& coin : busy) {
        EXPECT_TRUE(coin->rewardFree) << "landed on the cannon and back in the pool";
        EXPECT_FALSE(coin->root->parent());
    }
}

TEST_F(CoinsOnScreen, ABombCaughtAloneHasNoCoinButItsLabelAndBothSounds) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes(Json::array({fish(5, 28)}));
    by(102, "ByNotifyCrash",
       {{"ChairID", 1},
        {"FishScore", 60000},
        {"BulletID", 100000001},
        {"Fishs", {{{"FishID", 5}, {"FishScore", 900}}}}});
    bool label = false;
    // Looks through the whole layer, so the label may stand anywhere among the other nodes there.
    for (const auto& node : view->getNodeByName("VUDA_Layer_Effect")->children()) {
        if (auto text = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node))
            label = label || text->string() == "+900";
    }
    EXPECT_TRUE(label);
    // Runs past the 1.1 s at which the drop sound comes, which must play although no coin falls.
    host.advance(1200);
    EXPECT_TRUE(VUDARewardEntity::rewardPool()[1].empty()) << "kind 28 pays no coin";
    EXPECT_EQ(played("colletctgold"), 1u);
    EXPECT_EQ(played("drop_gold"), 1u);
}

TEST_F(CoinsOnScreen, ACoinRisesFallsHopsAndLandsInItsFirstSecond) {
    auto view = open();
    ASSERT_TRUE(view);
    auto coin = VUDARewardEntity::createReward(1);
    ASSERT_TRUE(coin);
    // The coin is taken from the pool and hung into the layer by hand, so no catch or flight moves
    // it and the sprite's height comes from the animation alone.
    view->getNodeByName("VUDA_Layer_Effect")->addChild(coin->root);
    coin->animation->play("effect", false);
    auto sprite = coin->root->getChildByName("Sprite");
    // Times from the start (ms) and heights, taken where one frame more or less changes little.
    const std::pair<int, float> heights[] = {{200, 75}, {400, 100}, {800, 50}, {1000, 0}};
    int now = 0;
    for (const auto& [at, y] : heights) {
        // The table holds times from the start, so the clock moves by the difference: 200, 200,
        // 400 and 200 ms.
        host.advance(at - now);
        now = at;
        EXPECT_NEAR(sprite->position().y, y, 6) << at << " ms: rises slowing, falls, hops, lands at 0.9 s";
    }
    // No flight ends here to give the coin back, so the test does it.
    VUDARewardEntity::releaseReward(coin);
}

TEST_F(CoinsOnScreen, ThePoolKeepsTwoHundredAndOneCoinsAndDropsTheBusyOnesWhenTheTableCloses) {
    auto view = open();
    ASSERT_TRUE(view);
    std::vector<VUDARewardPtr> coins;
    // Nothing is released in between, so no coin can be reused and 202 separate ones are made, one
    // more than the list takes.
    for (int i = 0; i < 202; ++i) {
        coins.push_back(VUDARewardEntity::createReward(1));
        ASSERT_TRUE(coins.back());
    }
    const auto& list = VUDARewardEntity::rewardPool()[1];
    EXPECT_EQ(list.size(), 201u);
    EXPECT_FALSE(coins[200]->rewardOutPool) << "the 201st joins the list";
    EXPECT_TRUE(coins[201]->rewardOutPool) << "the 202nd does not";
    VUDARewardEntity::releaseReward(coins[201]);
    EXPECT_FALSE(coins[201]->root) << "destroyed on release";
    VUDARewardEntity::releaseReward(coins[200]);
    EXPECT_TRUE(coins[200]->root && coins[200]->rewardFree) << "kept for reuse";
    // Every other coin comes back; the table closes with the rest still busy.
    for (std::size_t i = 0; i < 200; i += 2)
        VUDARewardEntity::releaseReward(coins[i]);
    ui().showScene(halltest::kRoomListView);
    runFrames(2);
    // The loop freed 100 coins and coins[200] was free before it, which makes 101. The other 100
    // of the 201 were still busy and are dropped from the list.
    EXPECT_EQ(list.size(), 101u);
    for (const auto& coin : list)
        EXPECT_TRUE(coin->rewardFree) << "a coin busy at the close is never handed out again";
    EXPECT_EQ(VUDARewardEntity::createReward(1), list.front()) << "the first free one is reused";
}

}  // namespace
