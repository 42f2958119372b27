#pragma once
// Starts a ServerSuite on free loopback ports with its own data folder and a clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "TestClient.h"
#include "common_server_message.pb.h"
#include "logon_server_message.pb.h"
#include "servers/ServerSuite.h"

namespace servers::test {

inline constexpr const char* kDefaultPassword = "472913";
inline constexpr const char* kSmsCode = "580264";

// A payment form as the host's payment stand-in sends it: with an order id (a fresh one when the form has
// none) and the order's signature under the secret.
std::string signedPaymentForm(const std::string& form, const std::string& secret);

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Derived fixtures change the settings here, before the servers start.
    virtual void configure(ServerConfig&) {}
    // ... and register their games here.
    virtual void prepare(ServerSuite&) {}

    void startServers();
    void stopServers();
    void advanceClock(std::chrono::seconds by) { *clockSeconds_ += by.count(); }

    std::unique_ptr<TestClient> connectLogon() { return std::make_unique<TestClient>(ports_.logon); }
    std::unique_ptr<TestClient> connectGame() { return std::make_unique<TestClient>(ports_.game); }

    // A guest login on the client's connection, as the client sends it.
    common::message::ReplyPlayerDetailInfo guestLogin(TestClient& client, const std::string& account);
    void requestCode(TestClient& client, const std::string& phone, int type);
    logon::message::ReplyBindMobile bindPhone(TestClient& client, const std::string& phone,
                                              const std::string& code, const std::string& password);
    common::message::ReplyPlayerDetailInfo accountLogin(TestClient& client, const std::string& phone,
                                                        const std::string& password);

    ServerConfig config_;
    std::unique_ptr<ServerSuite> suite_;
    ServerPorts ports_;
    std::filesystem::path dataDir_;

private:
    std::shared_ptr<std::atomic<std::int64_t>> clockSeconds_ = std::make_shared<std::atomic<std::int64_t>>(0);
};

}  // namespace servers::test
