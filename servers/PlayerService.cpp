/*
 * Answers the hall's player requests: the user record, nickname and avatar changes, sign-in,
 * sharing, relief coins, tasks and the ranking. registerWith() ties each message to a handler,
 * which begins with loggedInAccount(), a copy of the account used for the checks and the reply. To
 * alter the account, a handler passes change() an edit for the store and an answer to send
 * afterwards; the nickname change calls the store directly. The copy may be out of date when an
 * edit runs, so coins are added inside the edit and never written back from the copy.
 */
#include "servers/PlayerService.h"

#include <algorithm>
#include <cctype>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "logon_server_message.pb.h"
#include "servers/NickName.h"
#include "servers/PlayerRecord.h"
#include "servers/Tasks.h"
#include "shared_message_pairs.h"

namespace servers {

using namespace msgpairs;

namespace {

constexpr std::size_t kRankListSize = 20;

}  // namespace

// The handlers capture this, so the service has to outlive the router's use of them.
void PlayerService::registerWith(Router& router) {
    router.on(LogonMsgDefine::CallReplyUserInfo_1_0,
              [this](const ConnectionPtr& c, const std::string&) { userInfo(c); });
    router.on(LogonMsgDefine::RequestModifyNickName_1_1,
              [this](const ConnectionPtr& c, const std::string& b) { modifyNickName(c, b); });
    router.on(LogonMsgDefine::RequestModifyUserInfo_1_3,
              [this](const ConnectionPtr& c, const std::string& b) { modifyUserInfo(c, b); });
    router.on(LogonMsgDefine::CallReplyRedDot_1_6,
              [this](const ConnectionPtr& c, const std::string&) { redDot(c); });
    router.on(LogonMsgDefine::CallReplyFreeScoreInfo_2_0,
              [this](const ConnectionPtr& c, const std::string&) { freeScoreInfo(c); });
    router.on(LogonMsgDefine::CallReplyUserSignInInfo_2_1,
              [this](const ConnectionPtr& c, const std::string&) { signInInfo(c); });
    router.on(LogonMsgDefine::CallReplyUserSignInResult_2_2,
              [this](const ConnectionPtr& c, const std::string&) { signIn(c); });
    router.on(LogonMsgDefine::CallReplyShareGame_2_3,
              [this](const ConnectionPtr& c, const std::string&) { share(c); });
    // charityInfo() and takeCharity() are given the account, and the caller picks the reply's
    // message, so neither is tied to this pair of requests.
    router.on(CommonMsgDefine::CallReplyCharityInfo_2_4, [this](const ConnectionPtr& c, const std::string&) {
        c->send(CommonMsgDefine::ReplyCharityInfo_2_4, charityInfo(loggedInAccount(c)));
    });
    router.on(CommonMsgDefine::CallReplyGetCharity_2_5, [this](const ConnectionPtr& c, const std::string&) {
        takeCharity(c, CommonMsgDefine::ReplyGetCharity_2_5, loggedInAccount(c),
                    context_.forcedResult(CommonMsgDefine::CallReplyGetCharity_2_5));
    });
    router.on(CommonMsgDefine::RequestTaskInfo_3_0,
              [this](const ConnectionPtr& c, const std::string& b) { taskInfo(c, b); });
    router.on(CommonMsgDefine::RequestTaskReward_3_1,
              [this](const ConnectionPtr& c, const std::string& b) { taskReward(c, b); });
    router.on(LogonMsgDefine::RequestRankListInfo_7_1,
              [this](const ConnectionPtr& c, const std::string& b) { rankList(c, b); });
}

// Runs an edit on the stored account, then the answer. The store's callback calls finished once:
// with the account when failure is empty, otherwise with nullopt and the failure text. The edit
// and the answer may run after the handler has returned, so they must capture what they need by
// value; a reference to a handler's local could be dead by then.
void PlayerService::change(const ConnectionPtr& connection, std::int64_t userId, std::function<bool(Account&)> change,
                           std::function<void(const AccountPtr&)> answer) {
    context_.workers.await<AccountPtr>(
        connection,
        [this, userId, change = std::move(change)](Workers::Finished<AccountPtr> finished) {
            context_.store.update(userId, change, [finished](AccountPtr account, const std::string& failure) {
                if (failure.empty()) return finished(account, "");
                finished(std::nullopt, failure);
            });
        },
        [answer = std::move(answer)](AccountPtr account) { answer(account); });
}

// Gives a copy, so nothing done to it reaches the store. Throws BadRequest both when the
// connection has no user and when the store has no account for that user, so handlers need no null
// test.
Account PlayerService::loggedInAccount(const ConnectionPtr& connection) {
    const auto userId = context_.sessions.userOf(connection);
    const auto account = userId ? context_.store.find(*userId) : nullptr;
    if (!account) throw BadRequest("request before login");
    return *account;
}

void PlayerService::userInfo(const ConnectionPtr& connection) {
    const Account account = loggedInAccount(connection);
    logon::message::ReplyUserInfo reply;
    fillPlayerRecord(account, reply);
    // Has to follow fillPlayerRecord(), which puts the account's own lottery value in the same
    // field.
    if (const auto* session = context_.sessions.sessionOn(connection)) reply.set_lottery(session->ticket);
    connection->send(LogonMsgDefine::ReplyUserInfo_1_0, reply);
    // The welcome follows the record and goes out once per session: a second query finds the flag
    // cleared, and a new login sets it again through a fresh Session. sessionOf() is used because
    // sessionOn() gives a const session.
    if (auto* session = context_.sessions.sessionOf(account.userId); session && session->welcomePending) {
        session->welcomePending = false;
        logon::message::ReplyMessage welcome;
        welcome.set_msgtype(-1);
        welcome.set_message("欢迎来到游艺厅，祝您游戏愉快！");
        connection->send(LogonMsgDefine::ReplyMessage_0_3, welcome);
    }
}

void PlayerService::modifyNickName(const ConnectionPtr& connection, const std::string& body) {
    Account account = loggedInAccount(connection);
    const auto request = parseBody<logon::message::RequestModifyNickName>(body);
    const auto& name = request.nickname();
    // The first test that applies decides the code. The form is checked early, so the comparisons
    // after it work on valid UTF-8 of limited width. A player's present name does not clash with
    // itself, and a guest may send an unchanged guest name.
    int code = 0;
    if (auto forced = context_.forcedResult(LogonMsgDefine::RequestModifyNickName_1_1)) {
        code = *forced;
    } else if (const int verdict = checkNickName(name); verdict != NickNameCode::Ok) {
        code = verdict;
    } else if (isRestrictedNickName(name)) {
        code = NickNameCode::Restricted;
    } else if (auto holder = context_.store.findByNickName(name);
               holder && holder->userId != account.userId) {
        code = 1;
    } else if (name != account.nickName && readsAsGuestName(name)) {
        code = NickNameCode::Restricted;  // a guest's name is the server's to give
    }
    if (code == 0) {
        // The edit refers to name inside the local request, so it is valid only while this
        // function runs.
        context_.store.update(account.userId, [&name](Account& a) {
            a.nickName = name;
            return true;
        });
    }
    logon::message::ReplyModifyResult reply;
    reply.set_errorcode(code);
    connection->send(LogonMsgDefine::ReplyModifyResult_1_1, reply);
}

void PlayerService::modifyUserInfo(const ConnectionPtr& connection, const std::string& body) {
    Account account = loggedInAccount(connection);
    const auto request = parseBody<logon::message::RequestModifyUserInfo>(body);
    // Avatars 1-3 are female, 4-5 male.
    const bool fits = (request.gender() == 2 && request.faceid() >= 1 && request.faceid() <= 3) ||
                      (request.gender() == 1 && request.faceid() >= 4 && request.faceid() <= 5);
    // Gender 2 with avatar 4, for example, fits neither pair and gives 2.
    int code = fits ? 0 : 2;
    if (auto forced = context_.forcedResult(LogonMsgDefine::RequestModifyUserInfo_1_3)) code = *forced;
    // Serves both outcomes: called at once with null on a refusal, or by change() after the edit.
    // It needs only the code, so it ignores the account.
    auto answer = [connection, code](const AccountPtr&) {
        logon::message::ReplyModifyResult reply;
        reply.set_errorcode(code);
        connection->send(LogonMsgDefine::ReplyModifyResult_1_3, reply);
    };
    if (code != 0) return answer(nullptr);
    change(
        connection, account.userId,
        [gender = request.gender(), faceId = request.faceid()](Account& a) {
            a.gender = gender;
            a.faceId = faceId;
            return true;
        },
        answer);
}

void PlayerService::redDot(const ConnectionPtr& connection) {
    const auto& account = loggedInAccount(connection);
    logon::message::ReplyRedDot reply;
    reply.set_task(anyRewardWaiting(account));
    // The share mark stays on until share() records today as the last share day.
    reply.set_share(account.lastShareDay != context_.today());
    connection->send(LogonMsgDefine::ReplyRedDot_1_6, reply);
}

// A run stays alive through the day after the last sign-in. With today at 100 and a run of 4, a
// last day of 99 or 100 gives 4, and 98 gives 0. The stored run is not reset here; the next
// signIn() overwrites it.
int PlayerService::liveSignInRun(const Account& account) const {
    return account.lastSignInDay >= context_.today() - 1 ? account.signInRun : 0;
}

void PlayerService::freeScoreInfo(const ConnectionPtr& connection) {
    const auto& account = loggedInAccount(connection);
    logon::message::ReplyFreeScoreInfo reply;
    auto add = [&](int id, int tnum, std::int64_t score) {
        auto* item = reply.add_info();
        item->set_id(id);
        item->set_icon(id);
        item->set_tnum(tnum);
        item->set_score(score);
    };
    // The run modulo 7 is the index of the next reward: a run of 4 picks the fifth entry, and a
    // run of 7 starts again at the first. Once today is signed, this is tomorrow's reward.
    const auto nextDay = static_cast<std::size_t>(liveSignInRun(account) % 7);
    add(1, 1, kSignInRewards[nextDay]);
    add(2, kReliefPerDay, kReliefAmount);
    add(3, 1, kShareReward);
    connection->send(LogonMsgDefine::ReplyFreeScoreInfo_2_0, reply);
}

void PlayerService::signInInfo(const ConnectionPtr& connection) {
    const auto& account = loggedInAccount(connection);
    const bool signedToday = account.lastSignInDay == context_.today();
    // A run of 7 counts as (7 - 1) % 7 + 1 = 7 on the day it is signed, and as 7 % 7 = 0 the next
    // day until that day is signed too.
    const int run = liveSignInRun(account);
    logon::message::ReplyUserSignInInfo reply;
    reply.set_issigned(signedToday);
    // Within the seven-day cycle: today's day once signed, else the days already done.
    reply.set_counts(signedToday ? (run - 1) % 7 + 1 : run % 7);
    for (auto reward : kSignInRewards)
        reply.add_score(reward);
    connection->send(LogonMsgDefine::ReplyUserSignInInfo_2_1, reply);
}

void PlayerService::signIn(const ConnectionPtr& connection) {
    Account account = loggedInAccount(connection);
    logon::message::ReplyUserSignInResult reply;
    if (auto forced = context_.forcedResult(LogonMsgDefine::CallReplyUserSignInResult_2_2)) {
        reply.set_errorcode(*forced);
    } else if (account.lastSignInDay == context_.today()) {
        reply.set_errorcode(1);
    } else {
        // The sign-in fields are the hall's alone; the coins are added to what they are now.
        const int run = liveSignInRun(account) + 1;
        // The stored run keeps growing while the day wraps: a live run of 7 makes run 8, day (8 -
        // 1) % 7 + 1 = 1 and the first reward again.
        const int day = (run - 1) % 7 + 1;
        const auto reward = kSignInRewards[static_cast<std::size_t>(day - 1)];
        const auto today = context_.today();
        reply.set_counts(day);
        reply.set_score(reward);
        // The reply is built now but sent from the answer, so the player does not hear of coins
        // before the edit has been through the store.
        return change(
            connection, account.userId,
            [run, today, reward](Account& a) {
                a.signInRun = run;
                a.lastSignInDay = today;
                a.score += reward;
                return true;
            },
            [connection, reply](const AccountPtr&) { connection->send(LogonMsgDefine::ReplyUserSignInResult_2_2, reply); });
    }
    connection->send(LogonMsgDefine::ReplyUserSignInResult_2_2, reply);
}

// The reward is paid on the first share of a day. A later share that day falls through to the
// plain reply, with neither a score nor an error code set.
void PlayerService::share(const ConnectionPtr& connection) {
    Account account = loggedInAccount(connection);
    logon::message::ReplyShareGame reply;
    if (auto forced = context_.forcedResult(LogonMsgDefine::CallReplyShareGame_2_3)) {
        reply.set_errorcode(*forced);
    } else if (account.lastShareDay != context_.today()) {
        const auto today = context_.today();
        reply.set_sharescore(kShareReward);
        return change(
            connection, account.userId,
            [today](Account& a) {
                // The day is marked in the same edit that pays, so the payment and the mark that
                // stops a second one go together.
                a.lastShareDay = today;
                a.score += kShareReward;
                return true;
            },
            [connection, reply](const AccountPtr&) { connection->send(LogonMsgDefine::ReplyShareGame_2_3, reply); });
    }
    connection->send(LogonMsgDefine::ReplyShareGame_2_3, reply);
}

// reliefTaken counts only for the day in reliefDay; on any other day it is a leftover and the full
// allowance is open. max() stops a count above the allowance from giving a negative number, which
// would slip past the == 0 test in takeCharity().
int PlayerService::reliefLeft(const Account& account) const {
    return account.reliefDay == context_.today() ? std::max(0, kReliefPerDay - account.reliefTaken)
                                                 : kReliefPerDay;
}

common::message::ReplyCharityInfo PlayerService::charityInfo(const Account& account) {
    common::message::ReplyCharityInfo reply;
    reply.set_leftcounts(reliefLeft(account));
    return reply;
}

// Refuses with 1 when today's allowance is used up and with 2 when the score is above
// kReliefScoreLimit; a score equal to the limit still qualifies. A forced code takes precedence
// over both. paid may be empty; otherwise it runs after the reply has been sent.
void PlayerService::takeCharity(const ConnectionPtr& connection, MessagePair answer, const Account& account,
                                std::optional<int> forced, std::function<void()> paid) {
    common::message::ReplyGetCharity reply;
    if (forced) {
        reply.set_errorcode(*forced);
    } else if (reliefLeft(account) == 0) {
        reply.set_errorcode(1);
    } else if (account.score > kReliefScoreLimit) {
        reply.set_errorcode(2);
    } else {
        const auto today = context_.today();
        // Carries the outcome from the edit to the answer, which are separate calls. It starts
        // false, so an edit that turns the player away only has to return, and the answer then
        // reports 2.
        auto given = std::make_shared<bool>(false);
        // Checked again on the coins as they are: a table may have paid the player meanwhile.
        return change(
            connection, account.userId,
            [today, given](Account& a) {
                if (a.score > kReliefScoreLimit) return false;
                // The first relief of a new day clears the old count, so the increment below makes
                // it 1 whatever an earlier day left behind.
                if (a.reliefDay != today) {
                    a.reliefDay = today;
                    a.reliefTaken = 0;
                }
                ++a.reliefTaken;
                a.score += kReliefAmount;
                *given = true;
                return true;
            },
            [connection, answer, given, paid = std::move(paid)](const AccountPtr&) {
                common::message::ReplyGetCharity result;
                if (*given) {
                    result.set_charityscore(kReliefAmount);
                } else {
                    result.set_errorcode(2);
                }
                connection->send(answer, result);
                if (*given && paid) paid();
            });
    }
    connection->send(answer, reply);
    // The refusals above set 1 or 2 and a payment has already returned through change(), so only a
    // forced 0 gets as far as paid here.
    if (reply.errorcode() == 0 && paid) paid();
}

void PlayerService::taskInfo(const ConnectionPtr& connection, const std::string& body) {
    const auto& account = loggedInAccount(connection);
    // The request's content does not shape the reply, which lists each defined task whether the
    // player has begun it or not.
    parseBody<common::message::RequestTaskInfo>(body);
    common::message::ReplyTaskInfo reply;
    for (const auto& task : taskDefinitions()) {
        auto* config = reply.add_config();
        config->set_taskid(task.id);
        config->set_open(task.open ? 1 : 0);
        config->set_name(task.name);
        config->set_icon(task.icon);
        config->set_act(task.act);
        config->set_cnum(task.count);
        config->set_tnum(task.rewards);
        auto* reward = config->add_rewards();
        reward->set_rewardid(task.rewardKind);
        reward->set_rewardcount(task.rewardAmount);

        const auto it = account.tasks.find(task.id);
        // A task not yet begun has no entry in the account and is reported from a default
        // TaskProgress.
        const TaskProgress progress = it == account.tasks.end() ? TaskProgress{} : it->second;
        auto* info = reply.add_info();
        info->set_taskid(task.id);
        // Capped at the goal, so 12 done of 10 shows as 10.
        info->set_cnum(std::min(progress.count, task.count));
        info->set_tnum(progress.rewardsTaken);
        // 2 when all the task's rewards are taken, 1 when one is waiting, 0 otherwise. The test
        // for 2 comes first, so rewardWaiting() is not asked about a finished task.
        info->set_status(progress.rewardsTaken >= task.rewards ? 2 : rewardWaiting(account, task) ? 1 : 0);
    }
    connection->send(CommonMsgDefine::ReplyTaskInfo_3_0, reply);
}

void PlayerService::taskReward(const ConnectionPtr& connection, const std::string& body) {
    Account account = loggedInAccount(connection);
    const auto request = parseBody<common::message::RequestTaskReward>(body);
    common::message::ReplyTaskReward reply;
    // Set before the checks, so that a refusal names its task too.
    reply.set_taskid(request.taskid());
    const auto* task = findTask(request.taskid());
    if (auto forced = context_.forcedResult(CommonMsgDefine::RequestTaskReward_3_1)) {
        reply.set_errorcode(*forced);
    } else if (!task || !rewardWaiting(account, *task)) {
        // An unknown task and a reward that is not due get the same code; the null test comes
        // first because rewardWaiting() is given the task itself.
        reply.set_errorcode(1);
    } else {
        // Progress only grows at the tables; the reward is taken on the account as it is now.
        if (task->rewardKind != 100) reply.set_taskscore(task->rewardAmount);
        return change(
            connection, account.userId,
            [task](Account& a) {
                // The count goes up in the same edit that pays, so the reward is used up as it is
                // given. Kind 100 is paid in diamonds and the rest in score, which is why
                // taskscore stays unset for 100. The edit follows the task pointer when it runs,
                // so the pointer must still be valid then.
                ++a.tasks[task->id].rewardsTaken;
                if (task->rewardKind == 100) {
                    a.diamond += task->rewardAmount;
                } else {
                    a.score += task->rewardAmount;
                }
                return true;
            },
            [connection, reply](const AccountPtr&) { connection->send(CommonMsgDefine::ReplyTaskReward_3_1, reply); });
    }
    connection->send(CommonMsgDefine::ReplyTaskReward_3_1, reply);
}

void PlayerService::rankList(const ConnectionPtr& connection, const std::string& body) {
    // Called only for its exception: a connection without a login gets no ranking.
    loggedInAccount(connection);
    parseBody<logon::message::RequestRankListInfo>(body);
    auto accounts = context_.store.accounts();
    // Highest score first. Equal scores go by the lower user id, which keeps the order steady
    // between requests: ids 7 and 3 with 500 each come out as 3, 7.
    std::sort(accounts.begin(), accounts.end(), [](const AccountPtr& a, const AccountPtr& b) {
        return a->score != b->score ? a->score > b->score : a->userId < b->userId;
    });
    logon::message::ReplyRankListInfo reply;
    for (std::size_t i = 0; i < accounts.size() && i < kRankListSize; ++i) {
        auto* item = reply.add_info();
        item->set_userid(accounts[i]->userId);
        item->set_nickname(accounts[i]->nickName);
        item->set_score(accounts[i]->score);
        item->set_faceid(accounts[i]->faceId);
    }
    connection->send(LogonMsgDefine::ReplyRankListInfo_7_1, reply);
}

}  // namespace servers
