// The hall's decisions without its nodes: the room table from the gate's replies, the direct entry's
// choice of room, the red dots, the footprint buttons, the daily sign-in check and the banner addresses.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/conf/Language.h"
#include "app/core/HCRoomTable.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/hall/HCHallRules.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;

// Builds a gate record in which only the game, level, minimum and server vary. The server number
// lets a test tell apart two records that fall on the same level.
ordered_json room(const char* game, int level, std::int64_t min, std::int64_t serverId = 0) {
    return {{"GameName", game},       {"Level", level}, {"GameTypeID", 2},
            {"ServerID", serverId},   {"BaseBet", 50},  {"MinEnterScoreLimit", min},
            {"MaxEnterScoreLimit", 0}};
}

TEST(RoomTable, StoresLevelZeroAsOneAndTheLaterOfTwoRecordsOfOnePlace) {
    HCRoomTable table;
    // Both records end up at level 1, so one entry is left and the later one, server 2, wins.
    table.addGameServerInfo(ordered_json::array({room("brnn", 0, 10, 1), room("brnn", 1, 20, 2)}));
    ASSERT_NE(table.rooms("brnn"), nullptr);
    EXPECT_EQ(table.rooms("brnn")->size(), 1u);
    EXPECT_EQ(table.room("brnn", 1)->ServerID, 2);

    // A fresh table, so the reversed order is judged alone: now the level 0 record comes last and
    // server 1 wins. The winner depends on the order of arrival, not on the level that was sent.
    table = {};
    table.addGameServerInfo(ordered_json::array({room("brnn", 1, 20, 2), room("brnn", 0, 10, 1)}));
    const RoomEntry* first = table.room("brnn", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ServerID, 1) << "a level 0 takes the place of level 1";
    EXPECT_EQ(first->record["Level"], 1) << "in the stored record itself";
}

TEST(RoomTable, KeepsWhatALaterReplyLeavesOutAndEveryFieldTheGateSent) {
    HCRoomTable table;
    // RoomEntry has no need to know a field for it to survive: the whole record is kept, and
    // Online is read back from it.
    ordered_json withExtra = room("texas", 3, 200000, 7);
    withExtra["Online"] = 42;
    table.addGameServerInfo(
        ordered_json::array({room("texas", 1, 2000), room("texas", 2, 20000), withExtra}));
    // The second reply names only texas level 1 and shz level 1. It updates the first, 2000 to
    // 3000, adds the second and removes nothing, so a room missing from a later reply remains.
    table.addGameServerInfo(ordered_json::array({room("texas", 1, 3000), room("shz", 1, 0)}));
    ASSERT_NE(table.room("texas", 3), nullptr) << "the level-3 room stays";
    EXPECT_EQ(table.room("texas", 3)->record["Online"], 42);
    EXPECT_EQ(table.room("texas", 1)->MinEnterScoreLimit, 3000);
    EXPECT_NE(table.room("shz", 1), nullptr);
    EXPECT_EQ(table.rooms("by"), nullptr);

    // A reply that is not an array is passed over without an exception.
    table.addGameServerInfo("not a list");
    // The level is text and the minimum is absent. Both read as 0, and level 0 is then stored as
    // 1.
    table.addGameServerInfo(ordered_json::array({{{"GameName", "by"}, {"Level", "2"}}}));
    EXPECT_EQ(table.room("by", 1)->MinEnterScoreLimit, 0) << "a level that is no number reads 0, so 1";
}

// The same decision as in the hall's model test, here made by chooseDirectRoom alone with no scene
// or message involved.
struct DirectCase {
    const char* name;
    std::vector<std::pair<int, std::int64_t>> rooms;  // level, minimum
    std::int64_t coins;
    HCGameEntry::DirectChoice::Kind kind;
    int level;  // the chosen level, or the level-1 room's for TooFewCoins; 0 for none
};
void PrintTo(const DirectCase& c, std::ostream* os) {
    *os << c.name;
}
class DirectEntry : public ::testing::TestWithParam<DirectCase> {};

TEST_P(DirectEntry, TakesTheLastAffordableRoomBeforeTheFirstGap) {
    const DirectCase& c = GetParam();
    HCRoomTable table;
    // Rooms are added one by one through fromRecord, without a gate reply around them.
    for (const auto& [level, min] : c.rooms)
        table.add(RoomEntry::fromRecord(room("brnn", level, min)));
    const HCGameEntry::DirectChoice choice = HCGameEntry::chooseDirectRoom(table, "brnn", c.coins);
    EXPECT_EQ(choice.kind, c.kind);
    // A choice without rooms carries a null pointer, so callers must look at kind before they use
    // room.
    if (c.level == 0) {
        EXPECT_EQ(choice.room, nullptr);
    } else {
        ASSERT_NE(choice.room, nullptr);
        EXPECT_EQ(choice.room->Level, c.level);
    }
}

using Kind = HCGameEntry::DirectChoice::Kind;
// The minimum is inclusive: 100000 coins enter a room that asks 100000. In fallingMinimums level 1
// is too dear for 500 coins, yet the search goes on and takes level 2. In gapAtThree level 4 is
// affordable, but the missing level 3 ends the search at 2. TooFewCoins still hands back the level
// 1 room, so that the alert can name its minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectEntry,
    ::testing::Values(
        DirectCase{"equalToLevelTwo", {{1, 0}, {2, 100000}, {3, 1000000}}, 100000, Kind::Room, 2},
        DirectCase{"fiveMillion", {{1, 0}, {2, 100000}, {3, 1000000}, {4, 10000000}}, 5000000, Kind::Room, 3},
        DirectCase{"fallingMinimums", {{1, 1000}, {2, 0}}, 500, Kind::Room, 2},
        DirectCase{"gapAtThree", {{1, 0}, {2, 10}, {4, 100}}, 1000, Kind::Room, 2},
        DirectCase{"tooFew", {{1, 100000}, {2, 1000000}}, 50, Kind::TooFewCoins, 1},
        DirectCase{"noRooms", {}, 1000, Kind::NoRooms, 0},
        DirectCase{"noLevelOne", {{2, 0}, {3, 0}}, 1000, Kind::NoRooms, 0}),
    casenames::ByName());

TEST(DirectEntry, TheTooFewCoinsAlertNamesTheLevelOneMinimum) {
    HCRoomTable table;
    table.add(RoomEntry::fromRecord(room("brnn", 1, 100000)));
    const auto choice = HCGameEntry::chooseDirectRoom(table, "brnn", 50);
    // Stops the test before the room pointer is dereferenced, since it is null when there are no
    // rooms.
    ASSERT_EQ(choice.kind, Kind::TooFewCoins);
    const Language language;
    // The key is texas although the room is a brnn one: texas is registered with a minimum check,
    // while brnn has none. The minimum of 100000 is written as 10万.
    EXPECT_EQ(HCGameEntry::entryRefusal("texas", *choice.room, 50, language),
              "你的游戏币不足10万,请补充游戏币或者选择较低场次进入");
}

TEST(GameLoginBody, CarriesTheRoomThePlayerAndTheDevice) {
    // The limits are left out, and fromRecord accepts that; the login body does not use them.
    const RoomEntry chosen = RoomEntry::fromRecord(
        {{"GameName", "texas"}, {"Level", 2}, {"GameTypeID", 2}, {"ServerID", 202}, {"BaseBet", 500}});
    // The user number is larger than 32 bits can hold, so it must stay 64 bits wide on its way
    // into the body. KindID comes from the room's GameTypeID. ordered_json compares keys in their
    // order, so the order of the fields is checked too.
    EXPECT_EQ(HCGameEntry::loginBody(chosen, 9000000123LL, "device-7", "246810"),
              (ordered_json{{"ClientIP", ""},
                            {"PassWord", "246810"},
                            {"UserID", 9000000123LL},
                            {"KindID", 2},
                            {"ServerID", 202},
                            {"MachineID", "device-7"}}));
}

struct DotCase {
    const char* name;
    ordered_json reply;
    const char* signInKey;
    // The task dot first, then the free-gold dot.
    HCHallRules::RedDots dots;
};
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << c.name;
}
class RedDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(RedDots, FollowTheReplyAndTheStoredSignIn) {
    const DotCase& c = GetParam();
    EXPECT_EQ(HCHallRules::redDots(c.reply, c.signInKey), c.dots);
}

// The second dot is lit by Share or by any stored key other than "true", so the empty key of
// neverStored lights it. Text values are read as well: "false" counts as false, while "no" and "0"
// count as true.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedDots,
    ::testing::Values(DotCase{"taskToDoNotSigned", {{"Task", true}, {"Share", false}}, "false", {true, true}},
                      DotCase{
                          "nothingToDoSigned", {{"Task", false}, {"Share", false}}, "true", {false, false}},
                      DotCase{"textFalse", {{"Task", "false"}, {"Share", "false"}}, "true", {false, false}},
                      DotCase{"shareToDoSigned", {{"Task", false}, {"Share", true}}, "true", {false, true}},
                      DotCase{"neverStored", {{"Task", false}, {"Share", false}}, "", {false, true}},
                      DotCase{"otherText", {{"Task", "no"}, {"Share", "0"}}, "true", {true, true}}),
    casenames::ByName());

TEST(Footprints, ShowThePlayedGamesThatAreSwitchedOn) {
    using HCHallRules::footprints;
    // An empty table switches every game on, so a game is hidden only by an entry that says false.
    const FeatureSwitchTable allOn;
    // A game with a count of 0 has not been played and gets no picture. The text is shown only
    // when both places are empty.
    auto none = footprints({HCMostPlayed{0, "brnn"}, HCMostPlayed{0, "shz"}}, allOn);
    EXPECT_FALSE(none.image[0]);
    EXPECT_FALSE(none.image[1]);
    EXPECT_TRUE(none.footTextShown);

    auto one = footprints({HCMostPlayed{5000, "texas"}, HCMostPlayed{0, "brnn"}}, allOn);
    EXPECT_EQ(one.image[0], "Hall/Source/Image/Hall_smailtexas_sp.png");
    EXPECT_FALSE(one.image[1]);
    EXPECT_FALSE(one.footTextShown);

    // A switched-off game leaves its own place empty; the shz picture stays in the second place
    // and does not move up.
    auto off =
        footprints({HCMostPlayed{9000, "by"}, HCMostPlayed{100, "shz"}}, {{"by", false}, {"shz", true}});
    EXPECT_FALSE(off.image[0]) << "the longest-played game is switched off";
    EXPECT_EQ(off.image[1], "Hall/Source/Image/Hall_smailshz_sp.png");
    EXPECT_FALSE(off.footTextShown);
}

// mktime reads the fields as local time in the zone the process has at that moment. Years count
// from 1900 and months from 0, hence the subtractions, and -1 lets the library decide about
// daylight saving.
std::time_t localTime(int year, int month, int day, int hour) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// One visit to the hall at a fixed noon, with the player and the time that the previous visit
// stored.
struct SignInCase {
    const char* name;
    std::string storedUserId;
    std::optional<std::time_t> storedTime;
    const char* storedText;  // used when storedTime is empty
    bool otherPlayer;
    bool ask;
};
void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}
class DailySignIn : public ::testing::TestWithParam<SignInCase> {};

TEST_P(DailySignIn, AsksOnTheFirstVisitOfALocalDateAndAfterAChangeOfPlayer) {
    const SignInCase& c = GetParam();
    // A fixed moment instead of the real clock, so the result does not depend on the day the test
    // runs.
    const std::time_t now = localTime(2026, 3, 15, 12);
    // The stored time is text holding seconds since the epoch; notANumber and firstVisit put other
    // text in its place.
    const std::string stored = c.storedTime ? std::to_string(*c.storedTime) : c.storedText;
    const HCHallRules::SignInCheck check = HCHallRules::signInCheck(now, c.storedUserId, "100001", stored);
    EXPECT_EQ(check.otherPlayer, c.otherPlayer);
    EXPECT_EQ(check.ask, c.ask);
}

// The full date counts, not the day number: the 15th of February and the 15th of March of the year
// before both ask again. An empty stored player is a first visit, not a change of player. A stored
// time that is no number asks as if nothing were stored, and another player is asked even on the
// same day.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailySignIn,
    ::testing::Values(SignInCase{"yesterday", "100001", localTime(2026, 3, 14, 12), "", false, true},
                      SignInCase{"earlierToday", "100001", localTime(2026, 3, 15, 8), "", false, false},
                      SignInCase{"justAfterMidnight", "100001", localTime(2026, 3, 15, 0) + 60, "", false,
                                 false},
                      SignInCase{"anotherPlayer", "100002", localTime(2026, 3, 15, 8), "", true, true},
                      SignInCase{"sameDayLastMonth", "100001", localTime(2026, 2, 15, 12), "", false, true},
                      SignInCase{"sameDayLastYear", "100001", localTime(2025, 3, 15, 12), "", false, true},
                      SignInCase{"firstVisit", "", std::nullopt, "", false, true},
                      SignInCase{"notANumber", "100001", std::nullopt, "yesterday", false, true}),
    casenames::ByName());

// The process's time zone for one scope (POSIX form, so no zone files are needed).
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Copied into a string first, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* was = std::getenv("TZ")) saved_ = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Removes the variable when there was none before, since an empty TZ is not the same as an
    // unset one. Later tests build local times too and need the former zone back.
    ~TimeZone() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time when it is destroyed.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

struct ZoneCase {
    const char* name;
    const char* zone;
    std::array<int, 3> stored;  // day, hour, minute of March 2026, local
    std::array<int, 3> now;
    bool ask;
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}
class DailySignInZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DailySignInZone, ComparesTheDatesOfTheLocalClockNotOfUtc) {
    const ZoneCase& c = GetParam();
    // Has to come before the first use of at, because both mktime and the check itself work in the
    // current zone.
    TimeZone zone(c.zone);
    const auto at = [](const std::array<int, 3>& when) {
        std::tm parts{};
        parts.tm_year = 2026 - 1900;
        parts.tm_mon = 2;
        parts.tm_mday = when[0];
        parts.tm_hour = when[1];
        parts.tm_min = when[2];
        parts.tm_isdst = -1;
        return std::mktime(&parts);
    };
    // The stored and the current player are the same, so only the two dates can decide.
    const HCHallRules::SignInCheck check =
        HCHallRules::signInCheck(at(c.now), "100001", "100001", std::to_string(at(c.stored)));
    EXPECT_EQ(check.ask, c.ask);
}

// In the POSIX form the offset is what is added to local time to get UTC, so CST-8 lies east. In
// the first case 00:30 and 10:00 on the 15th are 16:30 UTC on the 14th and 02:00 UTC on the 15th:
// two UTC dates but one local day, so no question. In the second, 23:30 and 07:00 fall on one UTC
// date, the 14th, but on two local days.
INSTANTIATE_TEST_SUITE_P(
    Zones, DailySignInZone,
    ::testing::Values(
        // Eight hours east of UTC: the local day starts at 16:00 UTC of the day before.
        ZoneCase{"eastSameLocalDayAcrossUtcMidnight", "CST-8", {15, 0, 30}, {15, 10, 0}, false},
        ZoneCase{"eastNewLocalDayOnTheSameUtcDate", "CST-8", {14, 23, 30}, {15, 7, 0}, true},
        // Five hours west: the local day ends at 05:00 UTC of the next day.
        ZoneCase{"westSameLocalDayAcrossUtcMidnight", "EST5", {15, 18, 0}, {15, 20, 0}, false},
        ZoneCase{"westNewLocalDayOnTheSameUtcDate", "EST5", {14, 20, 0}, {15, 0, 10}, true}),
    casenames::ByName());

// The channel is joined with ? or, when the address already has a query, with &. A path with a
// single leading slash is put behind the given base address.
TEST(BannerUrl, AddsTheChannelAndLoadsOnlyWebAddresses) {
    const auto bannerUrl = [](const std::string& websrc) {
        return HCHallRules::bannerUrl(websrc, "20000", "https://api.example");
    };
    EXPECT_EQ(bannerUrl("https://example.test/promo"), "https://example.test/promo?spreadid=20000");
    EXPECT_EQ(bannerUrl("http://example.test/p?id=3"), "http://example.test/p?id=3&spreadid=20000");
    EXPECT_EQ(bannerUrl("/banner/2"), "https://api.example/banner/2?spreadid=20000");
    EXPECT_EQ(bannerUrl(""), std::nullopt);
    // Two leading slashes name another host, so this does not count as a path under the base
    // address and gives no address at all. The schemes below are turned down in the same way, as
    // only http and https are loaded.
    EXPECT_EQ(bannerUrl("//elsewhere.test/x"), std::nullopt);
    EXPECT_EQ(bannerUrl("javascript:alert(1)"), std::nullopt);
    EXPECT_EQ(bannerUrl("file:///etc/passwd"), std::nullopt);
}

}  // namespace
