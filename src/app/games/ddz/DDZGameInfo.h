#pragma once
// The landlord table's phase and rules as the table's messages set them: a plain, copyable and
// comparable record. The model holds it (with the three seats, DDZTableState); the seats and the hand row
// read it from there. Fields the table has not been told yet are absent.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DDZGameInfo {
    // Calling mode: true = call/grab; absent or false = call-score (bids 0 to 3).
    std::optional<bool> configGrabLandlord;
    // Open-hand and match modes (nothing turns them on at an online table).
    std::optional<bool> configShowdown;
    std::optional<bool> configMatch;

    // The table of the user's own arrival as the server wrote it (null until then); -1 once the user has
    // left the table.
    nlohmann::ordered_json tableID;
    // The user's chair; -1 once the user has left the table.
    std::optional<int> userPosition;
    // Arrivals held until the user's own, in arrival order.
    std::vector<nlohmann::ordered_json> waitUserCome;

    // Seconds of a calling turn, of a play turn, of the landlord's first play.
    std::optional<int> timeGrab;
    std::optional<int> timePlay;
    std::optional<int> timeLandlord;
    // The table ratio of the check-in (a number or its text), shown again at every reset.
    nlohmann::ordered_json scoreMutiple;
    // The call score so far: 0 at the deal, then each call's standing.
    std::optional<int> scoreCall;

    // From the start of play to the game's end.
    bool stepPokering = false;
    // The second between the game's end and the reset: statuses are kept, not shown.
    bool stepGameover = false;
    // The seat that made the last play (the landlord at the start of play); a pass leaves it.
    std::optional<std::string> playerLastPlay;
    // The user has left the table.
    bool userStandUp = false;

    bool callGrabMode() const { return configGrabLandlord.value_or(false); }
    bool showdownMode() const { return configShowdown.value_or(false); }
    bool matchMode() const { return configMatch.value_or(false); }

    bool operator==(const DDZGameInfo&) const = default;
};
