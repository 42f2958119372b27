// The in-game small shop over a game's stub table: its cells from the stored or downloaded list, the
// default coin picture, buying on touch-down, the back key and the recharge push it does not answer.
#include <gtest/gtest.h>

#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/shop/HCGameShopModel.h"
#include "app/modules/shop/HCGameShopView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "shop_fixture.h"

namespace {

using nlohmann::ordered_json;

// An empty view stands in for a game's table, so these tests need no real game. It gives the small
// shop a scene other than the hall to open over, and its name lets a test see that the scene is
// still there after the popup closes.
class StubTable : public ViewBase {};
// The flag exists only so that its initialiser runs the registration at static initialisation,
// before a test enters the table by name. The registered name carries the "app.modules." prefix,
// which enterTable leaves out.
const bool stubTableRegistered = [] {
    MvcRegistry::addView("app.modules.shoptest.Table", [] { return MvcRegistry::makeView<StubTable>(); });
    return true;
}();

// The item list lives in the LocalDataSystem singleton and outlasts a test. The fixture therefore
// copies it before each test and puts it back after, so a list stored or downloaded in one test
// does not leak into the next.
class SmallShop : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        savedList_ = LocalDataSystem::instance().gameSmallShopInfo;
    }
    void TearDown() override {
        LocalDataSystem::instance().gameSmallShopInfo = savedList_;
        ShopTest::TearDown();
    }

    // The table is entered from the hall, then gets two frames before a test opens the shop on it.
    std::shared_ptr<ViewBase> enterTable() {
        enterHall();
        auto table = enter("shoptest.Table");
        runFrames(2);
        return table;
    }
    // Opens the small shop on the current scene as the tables do, and lets it show.
    std::shared_ptr<HCGameShopView> open() {
        // The popup goes on whichever scene is current, so enterTable has to come first. The cast
        // gives null when another view, or none, was shown. The cells are not ready on return: a
        // test must first answer the request for /iosCoin.json.
        auto scene = services().HCUIManager().HCCurrentScene();
        auto popup = std::dynamic_pointer_cast<HCGameShopView>(scene->showWithNode(LocalDataSystem::gameSmallShop));
        runFrames(30);
        return popup;
    }
    std::size_t popups() const {
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene ? scene->nodeArray.size() : 0;
    }
    // Reads only the cells the table has built, which can be fewer than numberOfCells when the row
    // scrolls. A null shop is passed on as a null table.
    static std::vector<std::string> cellTexts(const std::shared_ptr<HCGameShopView>& shop) {
        std::vector<std::string> out;
        for (const auto& cell : rows(shop ? shop->tableView() : nullptr, HCGameShopView::kCellName))
            out.push_back(textOf(cell, "SmallCell_goldScore"));
        return out;
    }
    // The "?" marks a missing cell or button, so a comparison fails with a readable value instead
    // of a null dereference.
    static std::string titleOf(const engine::NodePtr& cell) {
        auto button = cell ? std::dynamic_pointer_cast<engine::ui::Button>(cell->getChildByName("SmallCell_buyBtn"))
                           : nullptr;
        return button ? button->titleText() : "?";
    }
    // A game's own stored list: ids 1 to 8 out of order, each giving "c" and its id coins.
    static void storeEight() {
        // The row keys run 1 to 8 while the ids are shuffled: row 1 holds id 5 and row 4 holds id
        // 1. Sorting by key and sorting by id thus give different results. Prices are ten times
        // the id, and id 3 alone gets icon 99 for the default picture test.
        HCDBTable table;
        const int ids[] = {5, 2, 8, 1, 7, 3, 6, 4};
        for (std::int64_t row = 1; row <= 8; ++row) {
            const int id = ids[row - 1];
            table.emplace(row, ordered_json{{"id", id}, {"pri", id * 10}, {"icon", id == 3 ? 99 : 1},
                                            {"num", "c" + std::to_string(id)}});
        }
        LocalDataSystem::instance().gameSmallShopInfo = table;
    }

private:
    HCDBTable savedList_;
};

// Opening twice shows that sorting for display does not change the stored list, and that the first
// closing leaves nothing behind to spoil the second.
TEST_F(SmallShop, EightStoredItemsShowInIdOrderSidewaysAndTheSameOnASecondOpening) {
    storeEight();
    enterTable();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto shop = open();
        ASSERT_TRUE(shop);
        EXPECT_FALSE(engine::Director::get().isInputEnabled()) << "the spinner covers the table";
        // A failed request releases the spinner and leaves the stored list to fill the cells.
        ASSERT_TRUE(answer("/iosCoin.json", 500, ""));
        auto table = shop->tableView();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->numberOfCells(), 8u);
        EXPECT_EQ(table->direction(), engine::ui::ScrollDirection::Horizontal);
        EXPECT_GT(table->innerContainerSize().width, table->contentSize().width) << "the row scrolls";
        const auto texts = cellTexts(shop);
        // Three built cells are enough to check the order; the later ones may lie outside the
        // visible part.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                  (std::vector<std::string>{"c1", "c2", "c3"}));
        // Index 1 holds id 2 after sorting, and its price is 2 * 10 = 20.
        EXPECT_EQ(titleOf(table->cellAtIndex(1)->getChildByName(HCGameShopView::kCellName)), "￥20");
        backKey();
        runFrames(30);
        EXPECT_EQ(popups(), 0u) << "the back key closes the shop";
        EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "shoptest.Table") << "the table stays";
    }
    EXPECT_EQ(LocalDataSystem::instance().gameSmallShopInfo.begin()->second["id"], 5) << "the store keeps its order";
}

// Four openings in one run share the store, so their order matters: each one starts from the list
// the one before it left.
TEST_F(SmallShop, TheStoredListUntilADownloadReplacesItForTheRun) {
    enterTable();
    auto shop = open();
    // The body is a valid empty list, but the 404 status keeps it from being used.
    ASSERT_TRUE(answer("/iosCoin.json", 404, "[]"));
    EXPECT_EQ(shop->tableView()->numberOfCells(), 6u) << "the packaged list";
    backKey();
    runFrames(30);

    shop = open();
    // The ids arrive as 2, 1 and show as 1, 2, so "a" comes before "b".
    ASSERT_TRUE(answer("/iosCoin.json", 200, R"([{"id":2,"pri":12,"num":"b"},{"id":1,"pri":6,"num":"a"}])"));
    EXPECT_EQ(cellTexts(shop), (std::vector<std::string>{"a", "b"}));
    backKey();
    runFrames(30);

    shop = open();
    // A body that does not parse leaves the list of the previous download in place, even with
    // status 200.
    ASSERT_TRUE(answer("/iosCoin.json", 200, "not json"));
    EXPECT_EQ(cellTexts(shop), (std::vector<std::string>{"a", "b"}));
    backKey();
    runFrames(30);

    // Closed once the spinner has given up, before the answer: the list is kept and nothing is drawn.
    shop = open();
    host.advance(34000);
    ASSERT_TRUE(engine::Director::get().isInputEnabled());
    backKey();
    runFrames(30);
    // The request is still open after the popup has closed. The test's own pointer keeps the view
    // alive, so its table can be checked for cells drawn too late.
    ASSERT_TRUE(answer("/iosCoin.json", 200, R"([{"id":1,"pri":6,"num":"late"}])"));
    EXPECT_EQ(LocalDataSystem::instance().gameSmallShopInfo.size(), 1u);
    EXPECT_EQ(shop->tableView()->numberOfCells(), 0u);
}

TEST_F(SmallShop, AnIconWithoutAPictureKeepsTheCellsDefault) {
    storeEight();
    enterTable();
    auto shop = open();
    ASSERT_TRUE(answer("/iosCoin.json", 500, ""));
    // With ids 1 to 8 sorted, index i holds id i + 1, so picture(2) looks at id 3 with icon 99.
    // The index must name a built cell, because the lookup does not check for null.
    auto picture = [&](std::size_t index) {
        auto cell = shop->tableView()->cellAtIndex(index)->getChildByName(HCGameShopView::kCellName);
        auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(cell->getChildByName("SmallCell_gold"));
        return image ? image->textureName() : "?";
    };
    EXPECT_EQ(picture(0), "Modules/Shop/Source/Image/shop_itemscore_1.png");
    EXPECT_EQ(picture(2), HCGameShopView::kDefaultGold) << "icon 99 names no picture";
}

TEST_F(SmallShop, ATouchDownPaysOnceAndTheShopStaysOpen) {
    host.setPlatform(host::Platform::IPad);
    storeEight();
    enterTable();
    auto shop = open();
    ASSERT_TRUE(answer("/iosCoin.json", 500, ""));
    auto cell = shop->tableView()->cellAtIndex(0)->getChildByName(HCGameShopView::kCellName);
    auto buy = cell->getChildByName("SmallCell_buyBtn");
    // Calls made while the shop was opening are dropped, so the counts below cover the touch
    // alone.
    host.clearCalls();
    pressOn(buy);
    // Checked between press and release: the payment starts on the press. The second look after
    // the release shows that it adds no other call.
    EXPECT_EQ(host.calls().count("HCHostBridge", "clPay"), 1u);
    releaseOn(buy);
    const auto pays = host.calls().to("HCHostBridge", "clPay");
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].args,
              (std::vector<host::HostValue>{"普通充值", "10", "100001", "spread_id=20002", "1,2,3,4,5,6"}));
    EXPECT_EQ(popups(), 1u);
}

TEST_F(SmallShop, ARechargeOverAGameTableOpensNoPopup) {
    storeEight();
    enterTable();
    open();
    ASSERT_TRUE(answer("/iosCoin.json", 500, ""));
    // The push carries a score of 60000, yet the player's record still reads 100000 at the end, so
    // it is neither shown nor stored here.
    logonReply(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 60000}});
    runFrames(30);
    EXPECT_EQ(popups(), 1u) << "only the small shop";
    EXPECT_EQ(services().HCUIManager().HCCurrentNode()->name(), LocalDataSystem::gameSmallShop);
    EXPECT_EQ(session().HCUserInfo["Score"], 100000);
}

}  // namespace
