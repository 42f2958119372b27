#pragma once
// The logged-in player's own requests on the logon connection: the user record, nickname and
// avatar, red dots, free coins (sign-in, relief money, share), tasks and the rank list.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "servers/Router.h"
#include "servers/ServerContext.h"

namespace common::message {
class ReplyCharityInfo;
class ReplyGetCharity;
}  // namespace common::message

namespace servers {

class PlayerService {
public:
    static constexpr std::array<std::int64_t, 7> kSignInRewards{500, 800, 1200, 2000, 3500, 4500, 8000};
    static constexpr std::int64_t kReliefAmount = 1000;
    static constexpr std::int64_t kReliefScoreLimit = 1000;  // more coins than this get no relief
    static constexpr int kReliefPerDay = 3;
    static constexpr std::int64_t kShareReward = 500;

    explicit PlayerService(ServerContext& context) : context_(context) {}
    void registerWith(Router& router);

    // Relief money, also asked for at the game tables. `forced` is the test switch of the asking pair.
    common::message::ReplyCharityInfo charityInfo(const Account& account);
    // Pays the claim on the account as it is when it is written, then sends the answer on `answer`;
    // `paid` runs after the answer of a claim that was paid.
    void takeCharity(const ConnectionPtr& connection, MessagePair answer, const Account& account,
                     std::optional<int> forced, std::function<void()> paid = {});

private:
    // The account as it is now (a copy).
    Account loggedInAccount(const ConnectionPtr& connection);

    void userInfo(const ConnectionPtr& connection);
    void modifyNickName(const ConnectionPtr& connection, const std::string& body);
    void modifyUserInfo(const ConnectionPtr& connection, const std::string& body);
    void redDot(const ConnectionPtr& connection);
    void freeScoreInfo(const ConnectionPtr& connection);
    void signInInfo(const ConnectionPtr& connection);
    void signIn(const ConnectionPtr& connection);
    void share(const ConnectionPtr& connection);
    void taskInfo(const ConnectionPtr& connection, const std::string& body);
    void taskReward(const ConnectionPtr& connection, const std::string& body);
    void rankList(const ConnectionPtr& connection, const std::string& body);

    // Changes the player's account without holding the services' strand: the connection waits for the
    // commit, then `answer` runs on the services' strand with the account as it is afterwards (nullptr:
    // no such account).
    void change(const ConnectionPtr& connection, std::int64_t userId, std::function<bool(Account&)> change,
                std::function<void(const AccountPtr&)> answer);

    // Days signed in the current run, 0 when the run was broken by a missed day.
    int liveSignInRun(const Account& account) const;
    int reliefLeft(const Account& account) const;

    ServerContext& context_;
};

}  // namespace servers
