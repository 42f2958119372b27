/*
 * Turns decoded messages into bounded values and new table states. The state functions change a
 * copy and return it, so a caller must store the result for anything to happen. Seats come first:
 * applySeat keeps the user's own record, from which myChair later tells whose turn it is. Within a
 * hand, handStarted resets the pair of records and each actionArrived shifts it by one.
 */
#include "app/games/dz/DZRules.h"

#include <algorithm>

#include "app/conf/HCTextTable.h"
#include "app/core/HCFields.h"
#include "app/utils/HCUtilsAide.h"

// Gives -1 until the user's record has arrived, and also when its chair is missing or out of
// range. Callers must rule out -1 before comparing it with a chair from the server.
int DZTableState::myChair() const {
    if (!GameUserInfoBack.is_object()) return -1;
    const auto chair = DZRules::chair(HCFields::integer<std::int64_t>(GameUserInfoBack, "ChairID", -1));
    return chair.value_or(-1);
}

bool DZTableState::operator==(const DZTableState& other) const {
    // Records are held by pointer, so they are compared by content: two equal messages match even
    // as separate objects, and null matches only null.
    const auto sameRecord = [](const HandRecord& a, const HandRecord& b) {
        if (!a || !b) return !a && !b;
        return *a == *b;
    };
    return turnMe == other.turnMe && playUserList == other.playUserList &&
           GameUserInfoBack == other.GameUserInfoBack &&
           sameRecord(previous2AddScoreData[0], other.previous2AddScoreData[0]) &&
           sameRecord(previous2AddScoreData[1], other.previous2AddScoreData[1]);
}

namespace DZRules {

std::optional<int> chair(std::int64_t value) {
    // The range is tested before narrowing; cast first, 4294967297 would pass as chair 1.
    if (value < 0 || value >= kChairs) return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::int64_t> firstOf(const Json& list, std::size_t count) {
    // The size is fixed before reading, so even a non-array gives `count` zeros and perChair can
    // copy nine values unchecked.
    std::vector<std::int64_t> values(count, 0);
    if (!list.is_array()) return values;
    for (std::size_t i = 0; i < count && i < list.size(); ++i)
        values[i] = HCFields::integerOf<std::int64_t>(list[i], "list element");
    return values;
}

std::array<std::int64_t, kChairs> perChair(const Json& list) {
    std::array<std::int64_t, kChairs> values{};
    const std::vector<std::int64_t> read = firstOf(list, kChairs);
    std::copy(read.begin(), read.end(), values.begin());
    return values;
}

std::array<bool, kChairs> perChairFlags(const Json& list) {
    std::array<bool, kChairs> flags{};
    if (!list.is_array()) return flags;
    for (std::size_t i = 0; i < flags.size() && i < list.size(); ++i)
        flags[i] = list[i].is_boolean() ? list[i].get<bool>() : HCFields::integerOf<int>(list[i], "flag") != 0;
    return flags;
}

std::vector<int> boardCards(const Json& list) {
    std::vector<int> cards;
    for (const std::int64_t card : firstOf(list, kBoardCards)) {
        // Missing cards were filled with 0, so this one test ends both short and padded lists. For
        // example, [0x12, 0x123, 0, 5] gives 0x12 and 0x23: the low byte is kept, and the 5 after
        // the 0 is dropped.
        if (card == 0) break;
        cards.push_back(static_cast<int>(card & 0xFF));
    }
    return cards;
}

std::vector<std::int64_t> sidePools(const Json& list) {
    if (!list.is_array()) return {};
    // Taking the smaller count avoids padding: three pools give three values, twelve give eight.
    return firstOf(list, std::min(list.size(), kSidePools));
}

DZTableState clearSeats(DZTableState table) {
    table.playUserList = {};
    return table;
}

DZTableState applySeat(DZTableState table, const Json& record, std::int64_t myUserId) {
    if (!record.is_object()) return table;
    // Each record overwrites the flag, so after a whole list it reflects the last record applied.
    table.turnMe = HCFields::integer<std::int64_t>(record, "UserID", 0) == myUserId;
    if (table.turnMe) table.GameUserInfoBack = record;
    if (const auto at = chair(HCFields::integer<std::int64_t>(record, "ChairID", -1)))
        table.playUserList[*at] = record;
    return table;
}

DZTableState seatLeft(DZTableState table, std::int64_t value) {
    if (const auto at = chair(value)) table.playUserList[*at] = nullptr;
    return table;
}

DZTableState handStarted(DZTableState table, const DZTableState::HandRecord& record) {
    // Slot 0 is the previous record and slot 1 the latest; a new hand has no previous one.
    table.previous2AddScoreData = {nullptr, record};
    return table;
}

bool firstTurnIsMine(const DZTableState& table, std::int64_t currentUser) {
    const int mine = table.myChair();
    return mine >= 0 && currentUser == mine;
}

DZTableState actionArrived(DZTableState table, const DZTableState::HandRecord& record) {
    // After a start record H, action A gives {H, A} and action B then gives {A, B}.
    table.previous2AddScoreData = {table.previous2AddScoreData[1], record};
    // The default of 9 is neither a chair nor -1, so a missing record or field gives the user no
    // turn.
    const std::int64_t next =
        record ? HCFields::integer<std::int64_t>(*record, "CurrentUser", kChairs) : std::int64_t{kChairs};
    const int mine = table.myChair();
    table.turnMe = next == -1 || (mine >= 0 && next == mine);
    return table;
}

std::optional<std::string> loginErrorText(int code, const HCTextTable& texts, std::optional<std::int64_t> minimum,
                                          std::optional<std::int64_t> maximum) {
    const std::string key = "loginGameError" + std::to_string(code);
    if (!texts.has(key)) return std::nullopt;
    std::string text = texts.text(key);
    const auto at = text.find("%s");
    if (at == std::string::npos) return text;
    const std::optional<std::int64_t> limit = code == 3 ? minimum : code == 4 ? maximum : std::nullopt;
    text.replace(at, 2, limit ? HCUtilsAide::numberToKW(*limit) : std::string());
    return text;
}

TakeLimits takeLimits(std::int64_t baseBet, std::int64_t chips, std::int64_t coins) {
    // With a base bet of 10, 500 chips and 10000 coins, the most is 3500 and the least 1500. With
    // only 1000 coins the most is 1000, and the least, still 1500, drops to 0.
    TakeLimits limits{.most = std::min(400 * baseBet - chips, coins), .least = 200 * baseBet - chips};
    if (limits.least < 0 || limits.least > limits.most) limits.least = 0;
    return limits;
}

}  // namespace DZRules
