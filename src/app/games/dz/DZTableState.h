#pragma once
// What the hold'em table knows of its seats and of the hand, as the table's messages set it: a plain,
// copyable struct that the table's rules (DZRules) change from decoded messages. DZGameModel holds it;
// the table's screen reads it as a const reference. Chairs are 0-8.
#include <array>
#include <memory>

#include <nlohmann/json.hpp>

struct DZTableState {
    using Json = nlohmann::ordered_json;
    // A hand message as the model and the screen both hold it: the screen's changes (the call amount it
    // lowers after an action of its own) are seen by the model.
    using HandRecord = std::shared_ptr<Json>;

    // While a seat record is applied: the record is the user's; during a hand: it is the user's turn.
    bool turnMe = false;
    // The seat record (TablePlayerInfo) at each chair; null for an empty chair.
    std::array<Json, 9> playUserList;
    // The user's own seat record; null until the user is seated.
    Json GameUserInfoBack;
    // The last two hand messages: [0] the previous one, [1] the latest; null for none.
    std::array<HandRecord, 2> previous2AddScoreData;

    // The user's chair, or -1 while the user has no seat record.
    int myChair() const;

    // Equal when the seats and the records' contents are (not which copy holds them).
    bool operator==(const DZTableState& other) const;
};
