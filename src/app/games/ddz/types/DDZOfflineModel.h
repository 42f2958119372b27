#pragma once
// The offline landlord server inside the table's model: the user plays against the robots "Left" and
// "Right". Every request the table would send is answered here with the messages a server would send,
// each handed to the model's own handler of that message 0.2 s later (one chain of replies per request:
// the robots' calls and plays up to the user's next turn come together). Seat names stand for user and
// chair ids in every message but the arrivals' `chairid`, and card lists carry card numbers.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/games/ddz/DDZModel.h"

class DDZOfflineModel : public DDZModel {
public:
    static const ModelClass& modelClass();

    // The setting HALL_DDZ_SEED: for test runs, every table built seeds the client's generator with it,
    // so its deals and the robots' calls repeat from run to run. Unset, the generator goes on from the
    // client's time seed.
    static constexpr const char* kSeedSetting = "HALL_DDZ_SEED";
    static std::optional<std::uint32_t> dealSeed();

    // The deal seed when set, call-and-grab mode, the table's parts, then the login trigger to itself.
    void loadGameConfig() override;
    void sendLoginMsg() override;
    // The offline server's handling of one request (a JSON text).
    void sendGameMsg(const MessageEntry& entry, const Json& body) override;
    bool playerIsUser(const Json& record) const override;
    DDZPlayer* playerByChairID(const Json& chair) override;

    // A reply, handed to this model's handler of the entry 0.2 s from now.
    void offlineReceive(const MessageEntry& entry, Json record);
    void _offlineReceive(const MessageEntry& entry, const Json& record);

    // One of the three seats, each with probability 1/3.
    static std::string randomPlayerID();
    // "User" -> "Right" -> "Left" -> "User".
    static std::string nextPlayerID(const std::string& seat);
    // The cards a leading robot plays.
    std::vector<int> tipPlay(const std::string& robot);
    // Sorts the seat's cards strongest first.
    void updatePokers(const std::string& seat);

    // The offline server's state.
    std::string waitPlayerID = "Null";
    std::string landlordPlayerID;
    std::vector<int> pokersLandlord;
    std::string lastPlayerID;
    int grabTimes = 0;
    int grabScore = 0;
    std::map<std::string, std::vector<int>> offlinePokers;
    std::map<std::string, DDZPrompt> offlinePrompt;  // Left and Right

private:
    static bool isRobot(const std::string& seat) { return seat == "Left" || seat == "Right"; }
    void newDeal();
    void handleCall(int score);
    void handleOut(std::vector<int> cards);
    void handlePass();
    void robotCall();
    void robotFollow(const std::string& robot);
    void robotLead(const std::string& robot);
};
