#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"

namespace servers::test {
namespace {

using nlohmann::json;

class WebTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", ports_.http);
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, "web-device");
    }
    std::string userId() const { return std::to_string(player_.userid()); }
    json firstRecharge() {
        auto res = http_->Get(("/index.php/Api/First?userid=" + userId() + "&spreadid=20002").c_str());
        EXPECT_TRUE(res);
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    int pay(const std::string& form) {
        auto res = http_->Post("/pay", form, "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    }
    std::int64_t score() {
        logon_->sendEmpty(1, 0);
        return logon_->expect<logon::message::ReplyUserInfo>(1, 0).score();
    }

    std::unique_ptr<httplib::Client> http_;
    std::unique_ptr<TestClient> logon_;
    common::message::ReplyPlayerDetailInfo player_;
};

TEST_F(WebTest, ServesTheNoticeBannerAndSharePages) {
    struct Page {
        const char* path;
        const char* mustContain;
    };
    for (const auto& page :
         {Page{"/index.php/Api/Notice/", "系统公告"}, Page{"/banner/1?spreadid=20002", "20002"},
          Page{"/banner/2?spreadid=<b>", "活动 2"}, Page{"/index.php/Api/Share/", "<html>"}}) {
        auto res = http_->Get(page.path);
        ASSERT_TRUE(res) << page.path;
        EXPECT_EQ(res->status, 200) << page.path;
        EXPECT_NE(res->get_header_value("Content-Type").find("text/html"), std::string::npos) << page.path;
        EXPECT_NE(res->body.find(page.mustContain), std::string::npos) << page.path;
        EXPECT_EQ(res->body.find("<b>"), std::string::npos) << page.path;
    }
}

TEST_F(WebTest, PriceListsAreArraysOfCompletePriceItems) {
    for (const char* path : {"/androidCoin.json", "/iosCoin.json"}) {
        auto res = http_->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200);
        const auto list = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(list.is_array()) << path;
        ASSERT_FALSE(list.empty());
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (const char* member : {"id", "pri", "icon", "num", "name", "add"}) {
                EXPECT_TRUE(list[i].contains(member)) << path << " item " << i << " lacks " << member;
            }
            EXPECT_EQ(list[i].value("id", 0), static_cast<int>(i) + 1);
        }
    }
}

TEST_F(WebTest, PaymentCreditsTheServersOwnItemAndPushesTheRecharge) {
    EXPECT_EQ(firstRecharge(), (json{{"status", "success"}, {"ispop", 1}}));

    // Whatever else the caller sends, the coins come from the server's table.
    EXPECT_EQ(pay("userid=" + userId() + "&item=2&num=999999999"), 200);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score(), 330000);
    EXPECT_EQ(pay("userid=" + userId() + "&amount=6"), 200);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score(), 60000);
    EXPECT_EQ(score(), player_.score() + 390000);

    EXPECT_EQ(firstRecharge().value("ispop", -1), 0);
    // A recharge finishes the recharge task.
    logon_->sendEmpty(1, 6);
    EXPECT_TRUE(logon_->expect<logon::message::ReplyRedDot>(1, 6).task());
    common::message::RequestTaskReward claim;
    claim.set_type(1);
    claim.set_taskid(1);
    logon_->send(3, 1, claim);
    const auto reward = logon_->expect<common::message::ReplyTaskReward>(3, 1);
    EXPECT_EQ(reward.errorcode(), 0);
    EXPECT_EQ(reward.taskscore(), 20000);
    logon_->send(3, 1, claim);
    EXPECT_EQ(logon_->expect<common::message::ReplyTaskReward>(3, 1).errorcode(), 1);
}

TEST_F(WebTest, PaymentRefusesUnknownUsersAndItems) {
    struct Case {
        std::string form;
        int status;
    };
    for (const auto& c : {Case{"userid=abc&item=1", 400}, Case{"userid=" + userId() + "&item=77", 400},
                          Case{"userid=" + userId() + "&amount=31", 400}, Case{"userid=" + userId(), 400},
                          Case{"userid=" + userId() + "&item=4294967297", 400},  // 2^32 + 1 is not item 1
                          Case{"userid=" + userId() + "&item=-1", 400},
                          Case{"userid=" + userId() + "&item=1&order=" + std::string(65, 'o'), 400},
                          Case{"userid=" + userId() + "&item=1&pad=" + std::string(32 * 1024, 'x'), 413},
                          Case{"userid=999&item=1", 404}}) {
        EXPECT_EQ(pay(c.form), c.status) << c.form;
    }
    EXPECT_EQ(score(), player_.score());
    EXPECT_FALSE(logon_->skippedPair(1, 2));
    auto res = http_->Get("/index.php/Api/First?userid=999&spreadid=20002");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body, nullptr, false).value("status", ""), "fail");
}

TEST_F(WebTest, ARequestWithTooManyHeadersIsRefused) {
    httplib::Headers headers;
    for (int i = 0; i < 100; ++i)
        headers.emplace("X-Pad-" + std::to_string(i), "1");
    auto refused = http_->Get("/androidCoin.json", headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 431);
    auto served = http_->Get("/androidCoin.json");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
}

TEST_F(WebTest, APathCanBeMadeToFailForTests) {
    suite_->overrideHttpPath("/iosCoin.json", 404, "");
    auto failed = http_->Get("/iosCoin.json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 404);
    auto other = http_->Get("/androidCoin.json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
}

}  // namespace
}  // namespace servers::test
