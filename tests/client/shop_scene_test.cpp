// The shop scene on the real layouts: the rows from the price list, the download under the spinner, the
// first-recharge badge, buying on touch-down, the recharge push with its success popups, the buttons and
// the back key; and the purchase layouts the host builds by path.
#include <gtest/gtest.h>

#include "app/conf/HCConfig.h"
#include "app/modules/shop/HCPurchaseSuccessView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "shop_fixture.h"

namespace {

using nlohmann::ordered_json;
using shoptest::ShopTest;

constexpr const char* kShop = "shop.HCShopView";
constexpr const char* kRowName = "Shop_Row";

// The ids come as 2, 1, 3 while the tests expect rows in the order 60000, 330000, 780000, so a
// shop that kept the download's order would fail. The names cover three cases, a text, the number
// 0 and an empty text, and add covers a bonus, none and a one-digit percentage.
const char* const kDownloaded = R"([
  {"id": 2, "pri": 30, "icon": 2, "num": 330000, "name": "热卖", "add": 0.25},
  {"id": 1, "pri": 6, "icon": 1, "num": 60000, "name": 0, "add": 0},
  {"id": 3, "pri": 68, "icon": 3, "num": 780000, "name": "", "add": 0.07}
])";

// Reads the stored list rather than the rows, so a test can check what was kept when nothing was
// drawn.
std::vector<std::string> nums(const ordered_json& list) {
    std::vector<std::string> out;
    for (const auto& item : list)
        out.push_back(HCPriceList::memberText(item, "num"));
    return out;
}

class ShopScene : public ShopTest {
protected:
    // Returns with the price list still unanswered, so the caller decides how the download ends.
    // The cast is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value; on failure the caller gets null.
    std::shared_ptr<HCShopView> enterShop() {
        enterHall();
        auto shop = std::dynamic_pointer_cast<HCShopView>(enter(kShop));
        EXPECT_TRUE(shop);
        runFrames(2);
        return shop;
    }
    // Tolerates a missing shop by handing rows a null table, and also serves before the download
    // ends, when no rows are expected.
    std::vector<engine::NodePtr> shopRows(const std::shared_ptr<HCShopView>& shop) {
        return rows(shop ? shop->tableView() : nullptr, kRowName);
    }
    // Gives one text for each row, top to bottom, so comparing the whole vector checks number,
    // order and content together. Indexing the result needs that many rows to exist.
    std::vector<std::string> column(const std::shared_ptr<HCShopView>& shop, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& row : shopRows(shop))
            out.push_back(textOf(row, name));
        return out;
    }
    // Counts the entries in the current scene's nodeArray, and reads 0 when there is no scene.
    std::size_t popups() const {
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene ? scene->nodeArray.size() : 0;
    }
};

TEST_F(ShopScene, TheDownloadedListReplacesThePackagedOneUnderTheSpinnerAndFillsTheRows) {
    auto shop = enterShop();
    EXPECT_EQ(waiting("/iosCoin.json"), 1u) << "Windows asks for the iOS file";
    EXPECT_FALSE(engine::Director::get().isInputEnabled()) << "the spinner holds the input";
    EXPECT_EQ(shopRows(shop).size(), 0u) << "no rows before the download ends";

    // The answer both releases the input and fills the table, so the checks on either side of this
    // line show the state before and after it.
    ASSERT_TRUE(answer("/iosCoin.json", 200, kDownloaded));
    EXPECT_TRUE(engine::Director::get().isInputEnabled());
    EXPECT_EQ(column(shop, "Shop_BuyScoreNum"), (std::vector<std::string>{"60000", "330000", "780000"}));
    EXPECT_EQ(column(shop, "Shop_PayPrice"), (std::vector<std::string>{"¥ 6", "¥ 30", "¥ 68"}));
    // The share is turned into a percentage: 0.25 gives 25%. The 0.07 below is the harder case,
    // since 0.07 * 100 is 7.000000000000001 in double arithmetic and must still read 7%.
    EXPECT_EQ(column(shop, "Shop_BaiFenBi")[1], "25%");
    EXPECT_EQ(column(shop, "Shop_BaiFenBi")[2], "7%");
    const auto rows = shopRows(shop);
    // These three nodes make up the bonus display and must appear or vanish together: add is 0 in
    // the first row and 0.25 in the second.
    for (const char* bonus : {"Text_2", "Shop_BaiFenBi", "shop_item_4"}) {
        EXPECT_FALSE(shown(rows[0], bonus)) << bonus << " of a row without bonus";
        EXPECT_TRUE(shown(rows[1], bonus)) << bonus;
    }
    EXPECT_FALSE(shown(rows[0], "Shop_ScoreDesc")) << "name 0 is no description";
    EXPECT_TRUE(shown(rows[1], "Shop_ScoreDesc"));
    EXPECT_EQ(textOf(rows[1], "Shop_ScoreDesc"), "热卖");
    EXPECT_TRUE(shown(rows[2], "Shop_ScoreDesc")) << "an empty name shows an empty description";
    EXPECT_EQ(textOf(rows[2], "Shop_ScoreDesc"), "");
}

// Works in two stages that depend on order. With nothing downloaded yet, the 404 leaves the
// packaged six rows. The loop then stores one good list with status 206, and the later answers
// with an unreadable body must fall back to that list and no longer to the packaged one.
TEST_F(ShopScene, AFailedDownloadShowsThePackagedListThenTheLastDownloadedOne) {
    // The platform is set before the shop is entered because it decides which price file is
    // requested.
    host.setPlatform(host::Platform::Android);
    auto shop = enterShop();
    ASSERT_TRUE(answer("/androidCoin.json", 404, "[]"));
    ASSERT_TRUE(shop->tableView());
    EXPECT_EQ(shop->tableView()->numberOfCells(), 6u) << "the packaged list";
    EXPECT_EQ(column(shop, "Shop_BuyScoreNum")[0], "60000");

    for (int status : {206, 207, 304, 200}) {
        SCOPED_TRACE(status);
        // Leaving and entering again gives a new shop with its own request, which the next answer
        // needs.
        enter("hall.HCHallView");
        shop = enterShop();
        // Only the 206 answer carries a list, so it has to be the first status in the loop: the 99
        // expected for 207, 304 and 200 is what it left behind.
        const std::string body = status == 206 ? R"([{"id":1,"pri":12,"num":"99"}])" : "not json";
        ASSERT_TRUE(answer("/androidCoin.json", status, body));
        // Comparing with a single entry also shows that the downloaded list replaces the six
        // packaged rows and is not merged with them.
        EXPECT_EQ(column(shop, "Shop_BuyScoreNum"), std::vector<std::string>{"99"});
    }
}

// The list lives in a static member and outlives the scene, so a late answer still has somewhere
// to go. The local pointer keeps the left shop available for counting its rows.
TEST_F(ShopScene, AnAnswerAfterTheShopWasLeftUpdatesTheListAndDrawsNothing) {
    auto shop = enterShop();
    enter("hall.HCHallView");
    ASSERT_TRUE(answer("/iosCoin.json", 200, R"([{"id":1,"pri":6,"num":"late"}])"));
    EXPECT_TRUE(engine::Director::get().isInputEnabled());
    EXPECT_EQ(shopRows(shop).size(), 0u);
    // Checked with ASSERT because the next line dereferences it.
    ASSERT_TRUE(HCShopView::deafaultData);
    EXPECT_EQ(nums(*HCShopView::deafaultData), std::vector<std::string>{"late"});
}

TEST_F(ShopScene, TheFirstRechargeBadgeFollowsAValidAnswerOnly) {
    struct Case {
        const char* body;
        bool badge;
        // Empty means that isFirstCharge must not be written at all, which is different from being
        // written as false.
        std::optional<bool> flag;
    };
    // The flag is true for the text "1", and false for 0 or a missing ispop as long as the status
    // is success. With status error, even ispop 1 shows no badge and stores nothing.
    for (const Case& c : {Case{R"({"status":"success","ispop":"1"})", true, true},
                          Case{R"({"status":"success","ispop":0})", false, false},
                          Case{R"({"status":"success"})", false, false},
                          Case{R"({"status":"error","ispop":1})", false, std::nullopt}}) {
        SCOPED_TRACE(c.body);
        // The session is shared by the four cases. Without the erase, the false stored by the
        // third would still be there when the fourth checks that no flag was written.
        session().HCUserInfo.erase("isFirstCharge");
        enter("hall.HCHallView");
        auto shop = enterShop();
        ASSERT_EQ(waiting("/index.php/Api/First?userid=100001&spreadid=20002"), 1u);
        // The badge may come before the rows.
        ASSERT_TRUE(answer("/Api/First", 200, c.body));
        EXPECT_EQ(visible(*shop, "Shop_firstCharge_img"), c.badge);
        if (c.flag) {
            // The default is the opposite of the expected value, so a missing key fails too: when
            // true is expected, an absent flag reads as false.
            EXPECT_EQ(session().HCUserInfo.value("isFirstCharge", !*c.flag), *c.flag);
        } else {
            EXPECT_FALSE(session().HCUserInfo.contains("isFirstCharge"));
        }
        // The rows arrive after the badge was decided, and filling them must not change it.
        ASSERT_TRUE(answer("/iosCoin.json", 200, kDownloaded));
        EXPECT_EQ(visible(*shop, "Shop_firstCharge_img"), c.badge);
    }
}

TEST_F(ShopScene, EachTouchDownOnABuyButtonPaysOnceAndTheReleaseAddsNothing) {
    host.setPlatform(host::Platform::Android);
    auto shop = enterShop();
    ASSERT_TRUE(answer("/androidCoin.json", 200, kDownloaded));
    const auto rows = shopRows(shop);
    // Stops here if a row is missing, since the second one is used next.
    ASSERT_EQ(rows.size(), 3u);
    const engine::NodePtr buy = rows[1]->getChildByName("Shop_PayBtn");

    // Drops the calls made while entering, so the counts below belong to the presses.
    host.clearCalls();
    pressOn(buy);
    ASSERT_EQ(host.calls().count("AppActivity", "showPayView"), 1u) << "on touch-down, before the release";
    releaseOn(buy);
    pressOn(buy);
    releaseOn(buy);
    const auto pays = host.calls().to("AppActivity", "showPayView");
    // Two presses and two releases give two calls, so a release adds none and a second press is
    // not swallowed.
    ASSERT_EQ(pays.size(), 2u);
    // The 30 is the price of the second row as displayed, id 2, although that item stood first in
    // the download. This ties the button to the sorted row.
    EXPECT_EQ(pays[1].args,
              (std::vector<host::HostValue>{"普通充值", "30", "100001", "spread_id=1", "1,2,3,4,5,6"}));
    EXPECT_EQ(host.calls().count("HCHostBridge", "clPay"), 0u);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, kShop) << "nothing on the screen changes";
}

TEST_F(ShopScene, TwoRechargesOpenTwoSuccessPopupsThatCloseOneByOneAndAddBoth) {
    auto shop = enterShop();
    ASSERT_TRUE(answer("/iosCoin.json", 200, kDownloaded));
    // Both replies go in before the 30 frames run, so the second popup has to open while the first
    // is still up. The Score of 0 shows that a recharge without coins opens one as well.
    logonReply(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 1000000}});
    logonReply(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 0}});
    runFrames(30);
    auto scene = services().HCUIManager().HCCurrentScene();
    ASSERT_EQ(popups(), 2u);
    // The scene holds its popups weakly, so each is locked into a shared pointer before use.
    auto first = std::dynamic_pointer_cast<ViewBase>(scene->nodeArray[0].popup.lock());
    auto second = std::dynamic_pointer_cast<ViewBase>(scene->nodeArray[1].popup.lock());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(text(*first, "Purchase_ScoreText"), "1000000") << "whole, not in the 万 form";
    EXPECT_EQ(text(*second, "Purchase_ScoreText"), "0");
    // The user starts with 100000: 100000 + 1000000 + 0 = 1100000, which the shop's label shortens
    // to 110万.
    EXPECT_EQ(session().HCUserInfo["Score"], 1100000);
    EXPECT_EQ(text(*shop, "Shop_UserScore"), "110万");

    // Closes the later popup first. The mask must then stay, because the earlier one still needs
    // it, and the back key afterwards closes that one instead of leaving the shop.
    tap(second->getResourceNode()->getChildByName("btnClose"));
    runFrames(30);
    EXPECT_EQ(popups(), 1u);
    EXPECT_TRUE(scene->mask && scene->mask->scaleX() > 0) << "the mask stays under the first";
    backKey();
    runFrames(30);
    EXPECT_EQ(popups(), 0u);
    // The mask counts as gone in three ways: absent, scaled to zero or invisible.
    EXPECT_TRUE(!scene->mask || scene->mask->scaleX() == 0 || !scene->mask->isVisible());
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, kShop);
}

TEST_F(ShopScene, ThePriceListAndTheFirstRechargeQueryEachCarryAThirtySecondLimit) {
    enterShop();
    ASSERT_EQ(waiting("/iosCoin.json"), 1u);
    ASSERT_EQ(waiting("/index.php/Api/First"), 1u);
    // Covers whatever was requested on the way into the shop, not just the two addresses checked
    // above, so a further request with another limit fails here.
    for (const Request& request : requests)
        EXPECT_EQ(request.timeoutSeconds, 30) << request.url << ": a hung request ends before the spinner does";
}

TEST_F(ShopScene, TheShopAndTheCustomerServicePopupShowTheOneHotlineSetting) {
    for (const char* number : {"", "021-6000-1234"}) {
        SCOPED_TRACE(*number ? number : "the build's default");
        if (*number) {
            ::setenv("HALL_HOTLINE", number, 1);
        } else {
            ::unsetenv("HALL_HOTLINE");
        }
        // Read after the variable was set or removed, so the default comes from HCConfig under the
        // same environment the client sees. For the set number the literal itself is expected,
        // independent of HCConfig.
        const std::string expected = *number ? number : HCConfig::hotline();
        auto hall = enterHall();
        hall->goKefu();
        runFrames(30);
        auto service = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode());
        ASSERT_TRUE(service);
        auto call = node<engine::ui::Button>(*service, "customer_tel_btn");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->titleText(), expected);
        // Both places are checked within one pass, so a popup and a shop that took the number from
        // different sources would differ here.
        auto shop = enterShop();
        answer("/iosCoin.json", 200, kDownloaded);
        EXPECT_EQ(text(*shop, "Shop_tel_txt"), expected);
    }
    ::unsetenv("HALL_HOTLINE");
}

TEST_F(ShopScene, TheBackKeyAndTheCoinTabDoNothingAndCloseLeadsToTheHall) {
    // On this platform the call goes out through IosBridge, which is where the tap on the number
    // is counted below.
    host.setPlatform(host::Platform::IPhone);
    auto shop = enterShop();
    ASSERT_TRUE(answer("/iosCoin.json", 200, kDownloaded));
    backKey();
    runFrames(30);
    tap(shop->field("Shop_ScoreBtn"));
    runFrames(30);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, kShop);
    EXPECT_EQ(text(*shop, "Shop_tel_txt"), HCConfig::hotline());
    host.clearCalls();
    tap(shop->field("Shop_tel_txt"));
    EXPECT_EQ(host.calls().count("IosBridge", "makeCall"), 1u);
    host.advance(600);
    tap(shop->field("Shop_Close"));
    runFrames(30);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, halltest::kHallView);
}

TEST_F(ShopScene, TheHostBuildsThePurchaseLayoutsByPathOnly) {
    // The host creates layouts through this builder, so it has to be installed before the first
    // createLayout.
    entry.setLayoutBuilder([](const std::string& name) { return layout::create(name).root; });
    // A missing node or a node of another type reads "?", which keeps it apart from a label that
    // exists and is empty, as PurchaseLoading_Tip's Text_1 is.
    auto textIn = [](const engine::NodePtr& root, const std::string& name) {
        auto label = root ? std::dynamic_pointer_cast<engine::ui::Text>(root->getChildByName(name)) : nullptr;
        return label ? label->string() : "?";
    };
    for (const char* path : {"Modules.PurchaseView.PurchaseAlertFailed", "Modules.PurchaseView.PurchaseAlertCanceled"}) {
        SCOPED_TRACE(path);
        auto root = host.createLayout(path, 0);
        ASSERT_TRUE(root);
        EXPECT_EQ(textIn(root, "Purchase_Title"), "支付失败");
        EXPECT_EQ(textIn(root, "Purchase_Wx"), "翠岚游艺厅");
        // The first root is still held here, so the second cannot reuse its address and the
        // comparison is meaningful.
        EXPECT_NE(root, host.createLayout(path, 0)) << "a fresh instance each time";
    }
    auto tip = host.createLayout("Modules.PurchaseView.PurchaseLoading_Tip", 0);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->contentSize(), (engine::Size{1136, 640}));
    EXPECT_EQ(textIn(tip, "Text_1"), "");
    EXPECT_TRUE(host.createLayout("Modules.PurchaseView.PurchaseAlertSuccess", 0));
    // Three refusals, each returning null: a path that works with 0 but is given 1, a name with no
    // layout, and a path with slashes that climbs to another folder.
    EXPECT_EQ(host.createLayout("Modules.PurchaseView.PurchaseAlertFailed", 1), nullptr);
    EXPECT_EQ(host.createLayout("Modules.PurchaseView.PurchaseAlertNone", 0), nullptr);
    EXPECT_EQ(host.createLayout("Modules/PurchaseView/../Shop/ShopLayer", 0), nullptr);
}

}  // namespace
