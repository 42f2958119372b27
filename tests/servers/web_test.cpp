/*
 * Exercises the servers' HTTP side while a guest stays signed in on the logon port to observe the
 * effects. A payment form is signed and posted, its status is checked, and the credit is then seen
 * twice: as a recharge push and in the score the server reports. Tests take an expected push
 * before asking for the score, so what is left among the skipped frames is a push nobody should
 * have sent. Requests that a client library would not produce are written byte by byte to loopback
 * sockets.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "payment/OrderSignature.h"
#include "servers/WebService.h"

namespace servers::test {
namespace {

using nlohmann::json;

class WebTest : public ServerFixture {
protected:
    // The base set-up has to run first, because the HTTP client and the guest login below need
    // running servers and their ports.
    void SetUp() override {
        ServerFixture::SetUp();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", ports_.http);
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, "web-device");
    }
    std::string userId() const { return std::to_string(player_.userid()); }
    // Parsing runs with exceptions off, so a malformed body gives a discarded value that matches
    // no expected object instead of throwing. Without a response the failure is recorded and a
    // null value returned.
    json firstRecharge() {
        auto res = http_->Get(("/index.php/Api/First?userid=" + userId() + "&spreadid=20002").c_str());
        EXPECT_TRUE(res);
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    // Signs whatever form it is given, so a refusal seen through this helper comes from the form's
    // contents. The test of signatures posts its bodies itself.
    int pay(const std::string& form) {
        auto res = http_->Post("/pay", signedPaymentForm(form, config_.paymentSecret), "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    }
    // Uses the connection that also receives the pushes, so waiting for this reply passes over any
    // push that came before it and leaves it for skippedPair to find.
    std::int64_t score() {
        logon_->sendEmpty(1, 0);
        return logon_->expect<logon::message::ReplyUserInfo>(1, 0).score();
    }

    std::unique_ptr<httplib::Client> http_;
    std::unique_ptr<TestClient> logon_;
    // The reply to the login in SetUp. It is not refreshed, so its score stays the baseline from
    // before any payment.
    common::message::ReplyPlayerDetailInfo player_;
};

TEST_F(WebTest, ServesTheNoticeBannerAndSharePages) {
    struct Page {
        const char* path;
        const char* mustContain;
    };
    // The second banner is given markup as its spreadid, and the last check in the loop sees that
    // the tag does not come back unescaped. For the other pages that check simply holds.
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
        // The loop below indexes the list, so a wrong type or an empty list ends the test here; an
        // empty list would otherwise pass without checking one item.
        ASSERT_TRUE(list.is_array()) << path;
        ASSERT_FALSE(list.empty());
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (const char* member : {"id", "pri", "icon", "num", "name", "add"}) {
                EXPECT_TRUE(list[i].contains(member)) << path << " item " << i << " lacks " << member;
            }
            // Ids follow the position, so the first item has id 1 and the third id 3. A missing id
            // reads as 0, which matches no position.
            EXPECT_EQ(list[i].value("id", 0), static_cast<int>(i) + 1);
        }
    }
}

TEST_F(WebTest, PaymentCreditsTheServersOwnItemAndPushesTheRecharge) {
    EXPECT_EQ(firstRecharge(), (json{{"status", "success"}, {"ispop", 1}}));

    // Whatever else the caller sends, the coins come from the server's table.
    EXPECT_EQ(pay("userid=" + userId() + "&item=2&num=999999999"), 200);
    // Each push is awaited before the next payment, so every amount is tied to the payment that
    // caused it.
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score(), 330000);
    EXPECT_EQ(pay("userid=" + userId() + "&amount=6"), 200);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score(), 60000);
    // Item 2 brought 330000 and the amount of 6 brought 60000, together 390000; the num field of
    // the first form added nothing.
    EXPECT_EQ(score(), player_.score() + 390000);

    // The default of -1 makes a missing member fail instead of passing for 0.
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
    // The same claim again must be turned down with error code 1, so the 20000 coins are paid
    // once.
    logon_->send(3, 1, claim);
    EXPECT_EQ(logon_->expect<common::message::ReplyTaskReward>(3, 1).errorcode(), 1);
}

TEST_F(WebTest, AnOrderPaidTwiceCreditsOnceAndItsIdCannotPayForAnotherItem) {
    // All three payments carry this id. The first credits, the identical second is only
    // acknowledged, and the third conflicts because it names another item.
    const std::string order = "&order=web-test-7";
    EXPECT_EQ(pay("userid=" + userId() + "&item=1" + order), 200);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score(), 60000);
    EXPECT_EQ(pay("userid=" + userId() + "&item=1" + order), 200) << "a retry is answered as the first";
    EXPECT_EQ(pay("userid=" + userId() + "&item=2" + order), 409) << "the id of another payment";
    // The score is read before the skipped frames are examined, so that a second push would have
    // been received by then. A double credit would show as 120000 here.
    EXPECT_EQ(score(), player_.score() + 60000) << "one credit";
    EXPECT_FALSE(logon_->skippedPair(1, 2)) << "no second push";
}

TEST_F(WebTest, PaymentRefusesUnknownUsersAndItems) {
    struct Case {
        std::string form;
        int status;
    };
    // Every form is correctly signed, so each status reflects the check its contents run into. A
    // user id that is no number gives 400, while 999 is well formed but unknown and gives 404; the
    // padded form gives 413 because of its size, although its user and item are valid.
    for (const auto& c : {Case{"userid=abc&item=1", 400}, Case{"userid=" + userId() + "&item=77", 400},
                          Case{"userid=" + userId() + "&amount=31", 400}, Case{"userid=" + userId(), 400},
                          Case{"userid=" + userId() + "&item=4294967297", 400},  // 2^32 + 1 is not item 1
                          Case{"userid=" + userId() + "&item=-1", 400},
                          Case{"userid=" + userId() + "&item=1&order=" + std::string(65, 'o'), 400},
                          Case{"userid=" + userId() + "&item=1&pad=" + std::string(32 * 1024, 'x'), 413},
                          Case{"userid=999&item=1", 404}}) {
        EXPECT_EQ(pay(c.form), c.status) << c.form;
    }
    // One look after the loop is enough, since a credit from any of the cases would have moved the
    // score.
    EXPECT_EQ(score(), player_.score());
    EXPECT_FALSE(logon_->skippedPair(1, 2));
    // For an unknown user this page reports the failure in the status member of its JSON body.
    auto res = http_->Get("/index.php/Api/First?userid=999&spreadid=20002");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body, nullptr, false).value("status", ""), "fail");
}

TEST_F(WebTest, ARequestWithTooManyHeadersIsRefused) {
    httplib::Headers headers;
    // The names are numbered so that the request carries a hundred distinct headers.
    for (int i = 0; i < 100; ++i)
        headers.emplace("X-Pad-" + std::to_string(i), "1");
    auto refused = http_->Get("/androidCoin.json", headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 431);
    // A plain request afterwards shows that the refusal applied to that one request and not to the
    // caller.
    auto served = http_->Get("/androidCoin.json");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
}

TEST_F(WebTest, APathCanBeMadeToFailForTests) {
    // Replaces the answer for one path while the servers run; the second request checks that its
    // neighbour is untouched.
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

namespace servers::test {
namespace {

// A loopback socket for what an HTTP client library would not send.
class RawHttp {
public:
    // A constructor cannot end a test, so the outcome of connecting is kept for the caller to
    // check through connected().
    explicit RawHttp(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval timeout{10, 0};  // only so that a broken server fails the test instead of hanging it
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawHttp() { ::close(fd_); }
    bool connected() const { return connected_; }
    // Sends in one call and counts a partial write as failure. MSG_NOSIGNAL makes a write to a
    // closed connection return an error; without it SIGPIPE would kill the whole test process.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Returns at once because the poll timeout is 0. A closed or broken connection also makes it
    // true, so a sending loop stops then as well.
    bool answerWaiting() {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    // Everything the server sends until it closes.
    std::string readToClose() {
        std::string all;
        char buffer[4096];
        ssize_t n = 0;
        // Ends when the server closes, and also on an error or after the ten seconds set above;
        // whatever arrived until then is returned.
        while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    int fd_;
    bool connected_ = false;
};

TEST_F(WebTest, AChunkedBodyPastTheLimitIsRefusedBeforeItEnds) {
    RawHttp raw(ports_.http);
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.send("POST /pay HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
    // Chunk sizes are written in hexadecimal, so 1000 announces the 4096 bytes that follow, and
    // the closing line break ends the chunk.
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    // Counts body bytes without the chunk framing. The cap of 64 times the limit ends the loop
    // even if the server goes on reading and never answers.
    std::size_t sent = 0;
    // The last chunk never comes; the answer must come all the same, once the limit is passed.
    while (sent < 64 * config_.http.maxBodyBytes && !raw.answerWaiting() && raw.send(chunk))
        sent += 0x1000;
    const auto answer = raw.readToClose();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // answer begins with the status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_EQ(score(), player_.score());
}

class SlowHttpClients : public WebTest {
protected:
    // One second is well below the ten seconds RawHttp waits, so the server's deadline comes
    // first.
    void configure(ServerConfig& config) override { config.http.readTimeout = std::chrono::seconds(1); }
};

TEST_F(SlowHttpClients, AreCutAtTheRequestDeadlineWhileOthersAreServed) {
    std::vector<std::unique_ptr<RawHttp>> slow;
    // Each request stops in the middle of a header line, so the server cannot answer it yet. All
    // forty are held open while the ordinary request below is made.
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawHttp>(ports_.http));
        ASSERT_TRUE(slow.back()->send("GET /androidCoin.json HTTP/1.1\r\nX-Slow: a"));
    }
    auto served = http_->Get("/androidCoin.json");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    for (auto& client : slow) {
        // The result is ignored, because the server may already have cut this connection while
        // earlier ones were being read.
        client->send("a");  // a byte now and then does not move the deadline
        EXPECT_EQ(client->readToClose(), "") << "closed without an answer";
    }
}

TEST_F(WebTest, OnlyASignedPaymentIsCreditedAndOnlyOnce) {
    const std::string form = "userid=" + userId() + "&item=1&order=signed-1";
    auto post = [&](const std::string& body) {
        auto res = http_->Post("/pay", body, "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    };
    struct Case {
        const char* name;
        std::string body;
    };
    // The second case is signed with another secret. The third moves this valid signature onto
    // item 2, which works only if the signature does not cover the item. The fourth is signed with
    // the right secret but names no order, and must be refused all the same.
    const std::string good = signedPaymentForm(form, config_.paymentSecret);
    for (const auto& c : {Case{"Unsigned", form}, Case{"OtherSecret", signedPaymentForm(form, "not-the-secret")},
                          Case{"OtherItem", "userid=" + userId() + "&item=2&order=signed-1" +
                                                good.substr(good.find("&sign="))},
                          Case{"NoOrder", "userid=" + userId() + "&item=1&sign=" +
                                              payment::orderSignature(config_.paymentSecret, "", userId(), "1", "")}}) {
        EXPECT_EQ(post(c.body), 403) << c.name;
    }
    // Checked before the valid post, so that the credit measured below can only come from that
    // one.
    EXPECT_EQ(score(), player_.score());
    EXPECT_EQ(post(good), 200);
    const auto credited = logon_->expect<logon::message::ReplyUserRecharge>(1, 2).score();
    EXPECT_EQ(post(good), 200) << "a retry answers as before";
    EXPECT_EQ(score(), player_.score() + credited);
}

}  // namespace
}  // namespace servers::test
