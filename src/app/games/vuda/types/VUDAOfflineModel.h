#pragma once
// The offline fishing table's model: every handler of the online model, with the sending replaced. The
// login is answered by four fixed messages (the user alone at chair 0 with 100000 coins and cannon 10),
// each request by the answer a server would give, and a new fish comes every 3 s ("VUDA_Fish_Create").
// Answers are JSON texts with the real messages' field names, decoded and handed to the model's own
// handler of that very message 0.2 s later, each on a keyed wait of its own, so answers still waiting
// when the table is left are dropped with the table's "VUDA_" waits. Nothing reaches the host but the
// logout.
//
// The table's own ledger: the user's coins and cannon level are kept here, changed by each answer as it
// is made, so two requests within one answer's delay both count. Cannon levels below 1 stay at 1 and
// may be fractions (2.5, 1.25); the seat shows the whole coins of the ledger, which may fall below 0.
#include <cstdint>
#include <string>

#include "app/games/vuda/VUDAModel.h"

class VUDAOfflineModel : public VUDAModel {
public:
    static const ModelClass& modelClass();

    static constexpr std::int64_t kUserID = 88888888;
    static constexpr const char* kNickName = "单机捕鱼";
    static constexpr std::int64_t kStartCoins = 100000;
    static constexpr double kStartCannon = 10;
    static constexpr double kReplyDelay = 0.2;
    static constexpr double kFishSeconds = 3;
    static constexpr const char* kFishKey = "VUDA_Fish_Create";
    static constexpr const char* kReplyKey = "VUDA_Offline_Reply_";
    // The login's own request: it goes nowhere but here.
    static const MessageEntry VUDA_OFFLINE_LOGIN;

    // The scene's modules, then the offline login (no relief query).
    void loadGameConfig() override;
    void sendLoginMsg() override;
    // Answers the request locally; nothing goes to the host.
    void sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body = nullptr) override;

    // The answer text for the entry: decoded and handed to the handler 0.2 s later; a text that does not
    // decode is logged and dropped.
    void offlineReceive(const MessageEntry& entry, const std::string& text);
    void _offlineReceive(const MessageEntry& entry, const nlohmann::ordered_json& body);
    // One new fish as a 150/202.
    void createFishInfos();
    static std::int64_t getFishID();
    // The JSON text of one new fish: the next id and the pool's next kind.
    static std::string makeFishInfo();
    // The kind pool (20 to 35) and where it stands, for the whole run.
    static int nextKind();
    // The run's fish ids and pool as the program starts them (a new run in tests).
    static void startRun();

    double ledgerCoins() const { return coins_; }
    double ledgerCannon() const { return cannon_; }

private:
    void answerLogin();
    std::string answerOf(const MessageEntry& entry, const nlohmann::ordered_json& body);

    double coins_ = kStartCoins;
    double cannon_ = kStartCannon;
    bool energy_ = false;
};
