/*
 * Runs a ServerSuite inside the test process and wraps the usual logon exchanges as blocking calls
 * that send one request and wait for its answer. SetUp fills config_ with a fresh folder and a
 * clock read from clockSeconds_, lets the derived fixture change it, then starts the servers.
 * Stopping destroys only the suite, so a test can start it again over the same data; it must then
 * connect anew through the refreshed ports_.
 */
#include "ServerFixture.h"

#include <map>
#include <random>

#include "payment/OrderSignature.h"
#include "servers/WebService.h"

namespace servers::test {

// Values are signed as raw text, without URL decoding. "userid=7&amount=10" comes back as
// "userid=7&amount=10&order=test-order-1&sign=..." on the first call that needs an order id.
std::string signedPaymentForm(const std::string& form, const std::string& secret) {
    static int orders = 0;
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // For "a=1&b=2", size 7, the pairs start at 0 and 4, then start becomes 8 and the loop ends.
    // An empty form makes one pass and yields no field.
    while (start <= form.size()) {
        auto end = form.find('&', start);
        if (end == std::string::npos) end = form.size();
        const auto pair = form.substr(start, end - start);
        const auto eq = pair.find('=');
        // The first of two equal keys wins, since emplace does not overwrite; a piece without '='
        // is left out of the signature but stays in the form.
        if (eq != std::string::npos) fields.emplace(pair.substr(0, eq), pair.substr(eq + 1));
        start = end + 1;
    }
    std::string out = form;
    if (!fields.count("order")) {
        fields["order"] = "test-order-" + std::to_string(++orders);
        out += "&order=" + fields["order"];
    }
    // operator[] gives an empty string for a field the form lacks, so an incomplete form is still
    // signed.
    return out + "&sign=" + payment::orderSignature(secret, fields["order"], fields["userid"], fields["item"], fields["amount"]);
}

void ServerFixture::SetUp() {
    std::random_device random;
    dataDir_ = std::filesystem::temp_directory_path() / ("hc-servers-" + std::to_string(random()));
    std::filesystem::create_directories(dataDir_);
    clockSeconds_->store(1767232800);  // 2026-01-01 10:00 in the players' time zone
    config_.dataDir = dataDir_;
    config_.defaultPassword = kDefaultPassword;
    config_.verificationCode = kSmsCode;
    // The lambda shares ownership of the counter, so a copy of the config can outlive the fixture,
    // and it reads the counter on each call, so advanceClock takes effect at once.
    config_.clock = [seconds = clockSeconds_] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(seconds->load()));
    };
    // Runs after the defaults so that an override can replace them, and before the suite is built
    // from config_.
    configure(config_);
    startServers();
}

void ServerFixture::TearDown() {
    stopServers();
    std::filesystem::remove_all(dataDir_);
}

void ServerFixture::startServers() {
    suite_ = std::make_unique<ServerSuite>(config_);
    prepare(*suite_);
    ports_ = suite_->start();
}

void ServerFixture::stopServers() {
    // Does nothing when the suite is already gone, so TearDown also works after a test that
    // stopped the servers itself.
    suite_.reset();
}

common::message::ReplyPlayerDetailInfo ServerFixture::guestLogin(TestClient& client,
                                                                 const std::string& account) {
    logon::message::RequestFastRegister request;
    request.set_account(account);
    // The account doubles as the machine id, so each account name looks like a separate device.
    request.set_machineid(account);
    request.set_nickname("");
    request.set_gender(2);
    request.set_faceid(3);
    request.set_loginpass(kDefaultPassword);
    request.set_insurepass(kDefaultPassword);
    request.set_spreaderid("20002");
    request.set_thirdspreaderid(9);
    client.send(0, 0, request);
    return client.expect<common::message::ReplyPlayerDetailInfo>(0, 0);
}

void ServerFixture::requestCode(TestClient& client, const std::string& phone, int type) {
    logon::message::RequestVerifyCode request;
    request.set_mobilephone(phone);
    request.set_type(type);
    client.send(0, 4, request);
    auto answer = client.expectFrame(0, 4);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->body.empty());
}

logon::message::ReplyBindMobile ServerFixture::bindPhone(TestClient& client, const std::string& phone,
                                                         const std::string& code,
                                                         const std::string& password) {
    logon::message::RequestBindMobile request;
    request.set_mobilephone(phone);
    request.set_verifycode(code);
    request.set_newpass(password);
    client.send(1, 5, request);
    return client.expect<logon::message::ReplyBindMobile>(1, 5);
}

common::message::ReplyPlayerDetailInfo ServerFixture::accountLogin(TestClient& client,
                                                                   const std::string& phone,
                                                                   const std::string& password) {
    logon::message::RequestLoginByAccount request;
    request.set_mobilephone(phone);
    request.set_loginpass(password);
    client.send(0, 2, request);
    return client.expect<common::message::ReplyPlayerDetailInfo>(0, 2);
}

}  // namespace servers::test
