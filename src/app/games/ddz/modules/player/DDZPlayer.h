#pragma once
// One seat of the landlord table ("User", "Left" or "Right"): the player sitting there and everything
// the seat shows, as plain data that the seat's operations change. The table view draws a seat from it
// (DDZPlayerNodes); no node lives here, so a seat is copied and compared like any record.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DDZPlayer {
public:
    using Json = nlohmann::ordered_json;

    DDZPlayer() = default;
    explicit DDZPlayer(std::string seatName) : seat(std::move(seatName)) {}

    // What the seat's nodes show.
    struct Shown {
        std::string nickname;
        std::string money;
        std::string avatar = "ddz_avatar_default";
        bool moneyView = false;             // "View_Money"
        bool pokerView = false;             // "View_Poker", the card count
        std::optional<std::string> title;   // "Image_Title" while shown
        std::optional<std::string> status;  // "Image_Status" while shown
        std::vector<int> table;             // "Grid_Pokers": the last play, in play order
        std::vector<int> showdown;          // "Grid_Showdown": the open hand as drawn
        bool operator==(const Shown&) const = default;
    };

    std::string seat;
    // The arrival record with `seat` added; null while the seat is empty.
    Json info;
    int pokerSize = 17;
    bool landlord = false;
    bool isShowdown = false;
    std::vector<int> showdownPokers;  // strongest first
    bool isRobot = false;
    int currentStatu = 2;
    // The user's seat only: the user's cards, strongest first (from the deal).
    std::vector<int> pokers;
    Shown shown;

    bool isUser() const { return seat == "User"; }
    bool empty() const { return info.is_null(); }

    // The player arrives: name, avatar and money; the other seats show their money view.
    void init(const Json& record, bool stepPokering);
    // The record's `gender`, null when it has none.
    Json getPlayerSex() const;
    // Hides the status image and empties the table area.
    void clearStatu();
    // Play begins: status hidden, the card count shown on the other seats, the landlord's or a farmer's
    // title.
    void startGame();
    // The seat's turn begins.
    void actionGame() { clearStatu(); }
    // The game ended with these cards left in hand: they show in the table area (nothing for none); the
    // count and the open hand keep them.
    void overGame(const std::vector<int>& cards);
    // Back to waiting: money shown, no title, no landlord, robot or open-hand mark.
    void waitGame(bool stepPokering);
    // The player left: the seat shows nobody.
    void exitGame();
    void showStatu(const std::string& image) { shown.status = image; }
    void hideStatu() { shown.status.reset(); }
    // Play begins with these bottom cards for the landlord, none for the others.
    void setIdentity(const std::vector<int>& bottomCards, bool stepPokering);
    void setLandlord(bool flag, bool stepPokering);
    void setRobot(bool flag, bool stepPokering);
    void setPokerSize(int n) { pokerSize = n; }
    // Cards: the hand is open (drawn later); none: closed and the open hand emptied.
    void setShowdown(const std::optional<std::vector<int>>& cards);
    // Another seat's play: the count falls, the cards join the table area, an open hand loses them.
    void updateShowPokers(const std::vector<int>& cards);
    // The user's own play: it shows centred in the table area and the count falls by its size.
    void updateUserShowPokers(const std::vector<int>& cards);
    // The open hand drawn (nothing on the user's seat).
    void updateShowdownPokers(const std::vector<int>& cards);
    // Present and used by nothing: copies score, title, level, matchrank and luckvalue into the record.
    void updateInfo(const Json& fields);

    // The avatar the seat shows now (first rule that applies: robot, empty, landlord or farmer in play,
    // else by gender).
    std::string getGameAvatarImage(bool stepPokering) const;
    static std::string getAvatarImage(const Json& record);
    // A record is male whenever it carries a gender other than false, whatever the value.
    static bool isMale(const Json& record);
    static std::string getTitleImage(int n) { return "ddz_title_" + std::to_string(n); }
    static std::string getGenderImage(bool male) {
        return male ? "ddz_player_info_boy" : "ddz_player_info_girl";
    }

    bool operator==(const DDZPlayer&) const = default;
};
