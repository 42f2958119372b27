// The room list's decisions without its nodes: the cards' texts per game, how many cards show, and the
// coin checks of a room.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/conf/Language.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/roomlist/HCRoomListRules.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;

// A maximum of 0 stands for no upper limit, and level 1 serves where the level does not matter.
RoomEntry roomOf(const char* game, std::int64_t baseBet, std::int64_t min, std::int64_t max = 0,
                 int level = 1) {
    // Built from a record with the named fields, so these tests also pass through the reading of a
    // room.
    return RoomEntry::fromRecord({{"GameName", game},
                                  {"Level", level},
                                  {"BaseBet", baseBet},
                                  {"MinEnterScoreLimit", min},
                                  {"MaxEnterScoreLimit", max}});
}

TEST(RoomCards, TextsPerGame) {
    using HCRoomListRules::cardTexts;
    const auto holdem = cardTexts(roomOf("texas", 5000, 200000));
    // The second blind is twice the base bet: 5000 and 10,000, which is written as 1万.
    EXPECT_EQ(holdem.blinds, "盲注:5000/1万");
    // 200万 is 2,000,000, ten times the minimum of 200,000.
    EXPECT_EQ(holdem.main, "最大携带:200万");
    const auto slot = cardTexts(roomOf("shz", 100, 10000));
    // The blinds are optional, and a game without them leaves them unset rather than empty.
    EXPECT_FALSE(slot.blinds);
    // The range runs from the base bet to ten times that, here 100 to 1000. The two games below
    // show the room's minimum instead, 20000 shortened to 2万.
    EXPECT_EQ(slot.main, "押分:100-1000");
    EXPECT_EQ(cardTexts(roomOf("by", 1, 100)).main, "大于100进入");
    EXPECT_EQ(cardTexts(roomOf("brnn", 100, 20000)).main, "进房下线2万");
}

TEST(RoomCards, PicturesCountFromZero) {
    const HCRoomListRules::Look* look = HCRoomListRules::lookOf("texas");
    // The pointer is dereferenced below, so a missing look must stop the test here.
    ASSERT_NE(look, nullptr);
    // Levels start at 1 and picture numbers at 0, so level 1 takes picture 0 and level 4 takes
    // picture 3.
    EXPECT_EQ(HCRoomListRules::cardImage(*look, 1), "RoomList/Source/DZImage/dzRoomImg_0.png");
    EXPECT_EQ(HCRoomListRules::cardImage(*HCRoomListRules::lookOf("by"), 4),
              "RoomList/Source/BYImage/byRoomImg_3.png");
    // A game without a look gives null, so callers must check before they use the result.
    EXPECT_EQ(HCRoomListRules::lookOf("jdddz"), nullptr);
}

TEST(RoomCards, LevelsOneToTheHighestPresentAtMostFour) {
    HCRoomTable table;
    // No rooms means no cards, not one empty card.
    EXPECT_EQ(HCRoomListRules::cardCount(table, "texas"), 0);
    for (int level : {1, 2, 4})
        table.add(roomOf("texas", 50, 0, 0, level));
    EXPECT_EQ(HCRoomListRules::cardCount(table, "texas"), 4) << "the gap at 3 gets a card without a room";
    // The highest level is now 6, but the count stays at 4.
    table.add(roomOf("texas", 50, 0, 0, 6));
    EXPECT_EQ(HCRoomListRules::cardCount(table, "texas"), 4);
    table.add(roomOf("shz", 10, 0, 0, 1));
    table.add(roomOf("shz", 10, 0, 0, 2));
    // Rooms are counted per game: the five texas rooms in the same table do not raise this count.
    EXPECT_EQ(HCRoomListRules::cardCount(table, "shz"), 2);
}

struct EntryCase {
    const char* name;
    const char* game;
    // A minimum equal to the coins lets the player in. A maximum of 0 means that there is none.
    std::int64_t min;
    std::int64_t max;
    std::int64_t coins;
    // Unset means that the player is let in, which is not the same as an empty text.
    std::optional<std::string> alert;
};
// Prints a failing row by its name instead of by its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}
class RoomEntryCheck : public ::testing::TestWithParam<EntryCase> {};

TEST_P(RoomEntryCheck, LetsInOrSaysWhy) {
    const EntryCase& c = GetParam();
    const Language language;
    // The base bet of 10 is a filler. Only the game, the two limits and the coins differ between
    // the rows.
    EXPECT_EQ(HCGameEntry::entryRefusal(c.game, roomOf(c.game, 10, c.min, c.max), c.coins, language),
              c.alert);
}

// The amount in both texts is the limit of the room, 100,000 written as 10万, not the player's
// coins.
const char* const kTooFew = "你的游戏币不足10万,请补充游戏币或者选择较低场次进入";
const char* const kTooMany = "您的财富已超过10万,请到更宽广的海域遨游吧!";
// The two limits treat equality differently: 100,000 coins meet a minimum of 100,000 but are too
// many for a maximum of 100,000, which 99,999 still passes. The maximum counts for by alone, since
// texas lets in 500,000 over the same limit, and brnn checks neither, so even 0 coins are enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomEntryCheck,
    ::testing::Values(EntryCase{"holdemEqualToMinimum", "texas", 100000, 0, 100000, std::nullopt},
                      EntryCase{"holdemOneLess", "texas", 100000, 0, 99999, kTooFew},
                      EntryCase{"slotEqualToMinimum", "shz", 100000, 0, 100000, std::nullopt},
                      EntryCase{"slotOneLess", "shz", 100000, 0, 99999, kTooFew},
                      EntryCase{"fishingEqualToMinimum", "by", 100000, 0, 100000, std::nullopt},
                      EntryCase{"fishingOneLess", "by", 100000, 0, 99999, kTooFew},
                      EntryCase{"fishingNoMaximum", "by", 100, 0, 900000000, std::nullopt},
                      EntryCase{"fishingAtMaximum", "by", 100, 100000, 100000, kTooMany},
                      EntryCase{"fishingBelowMaximum", "by", 100, 100000, 99999, std::nullopt},
                      EntryCase{"fishingMinimumFirst", "by", 100000, 100000, 50, kTooFew},
                      EntryCase{"bullAlways", "brnn", 100000, 1000, 0, std::nullopt},
                      EntryCase{"holdemIgnoresMaximum", "texas", 0, 100000, 500000, std::nullopt}),
    casenames::ByName());

}  // namespace
