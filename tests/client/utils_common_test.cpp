/*
 * Checks the text, login, play-time and table helpers of HCUtilsCommon. The static helpers are
 * called directly; the ranking of most played games and the launch counter read and write a
 * settings store, here a map that the tests fill and inspect. One test puts the engine's own store
 * behind the same interface through HCSettingsAdapter, to show that both kinds of store give the
 * same behaviour.
 */
#include "app/utils/HCUtilsCommon.h"

#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"

namespace {

using nlohmann::ordered_json;

// Settings kept in a map, as the device's store keeps them: text or whole numbers.
class MapSettings : public HCSettingsStore {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, std::int64_t> ints;
    // An absent key reads as empty text, and as 0 in getInt, so a first launch needs no prepared
    // settings.
    std::string getString(const std::string& key) const override {
        auto found = texts.find(key);
        return found == texts.end() ? "" : found->second;
    }
    std::int64_t getInt(const std::string& key) const override {
        auto found = ints.find(key);
        return found == ints.end() ? 0 : found->second;
    }
    void setInt(const std::string& key, std::int64_t value) override { ints[key] = value; }
};

// The second argument is a set of single separators, not one separator text: ",;" cuts at either
// character. Leading, trailing and doubled separators leave no empty pieces.
TEST(StrSplit, KeepsOnlyNonEmptyPiecesBetweenAnySeparator) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(HCUtilsCommon::strSplit("a,,b"), (Pieces{"a", "b"}));
    EXPECT_EQ(HCUtilsCommon::strSplit("Hall/Source/Image", "/"), (Pieces{"Hall", "Source", "Image"}));
    EXPECT_EQ(HCUtilsCommon::strSplit(""), Pieces{});
    EXPECT_EQ(HCUtilsCommon::strSplit(",a;b,", ",;"), (Pieces{"a", "b"}));
    EXPECT_EQ(HCUtilsCommon::strSplit("中,文"), (Pieces{"中", "文"}));
}

TEST(StrStartWith, NeedsTheWholePrefix) {
    EXPECT_TRUE(HCUtilsCommon::strStartWith("hall.HCHallView", "hall."));
    EXPECT_TRUE(HCUtilsCommon::strStartWith("hall", ""));
    EXPECT_FALSE(HCUtilsCommon::strStartWith("ha", "hall"));
}

TEST(LoginRules, PhoneNumberAndPassword) {
    struct Case {
        const char* text;
        bool phone;
        bool password;
    };
    // A phone number is exactly 11 digits; a password is 6 to 18 ASCII letters or digits. The
    // entries with a letter, a space or a sign are also 11 characters long, so their length cannot
    // be what rules them out as phone numbers. The Chinese text is 6 characters and 18 bytes in
    // UTF-8, within the password length by either count.
    const Case cases[] = {
        {"13800138000", true, true},
        {"1380013800", false, true},            // 10 digits
        {"138001380001", false, true},          // 12 digits
        {"1380013800a", false, true},           // a letter
        {"1380013 800", false, false},          // a space
        {"+8613800138", false, false},          // a sign
        {"abcde", false, false},                // 5 letters
        {"abcdef", false, true},                // 6
        {"abcdefghijklmnopqr", false, true},    // 18
        {"abcdefghijklmnopqrs", false, false},  // 19
        {"abcd_efg", false, false},
        {"", false, false},
        {"密码密码密码", false, false},  // not ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HCUtilsCommon::isPhoneNum(c.text), c.phone) << c.text;
        EXPECT_EQ(HCUtilsCommon::judgePassWord(c.text), c.password) << c.text;
    }
}

class TopTwoGame : public ::testing::Test {
protected:
    // Must stay declared before common, which is built from it. Both share one store, so a test
    // can change the settings after the fixture is set up.
    std::shared_ptr<MapSettings> settings = std::make_shared<MapSettings>();
    HCUtilsCommon common{settings};
};

TEST_F(TopTwoGame, NothingPlayedGivesTwoRecordsOfZero) {
    const auto top = common.getTopTwoGame();
    EXPECT_EQ(top[0].id, 0);
    EXPECT_EQ(top[1].id, 0);
}

// Times are compared as numbers, not as text, where "400" would come before "3000000000". That
// value is also too large for 32 bits. Empty and unreadable times do not displace a real one.
TEST_F(TopTwoGame, LongestPlayedComesFirst) {
    settings->texts = {{"shzTime", "5000"}, {"byTime", "9000"}, {"brnnTime", ""}, {"texasTime", "abc"}};
    EXPECT_EQ(common.getTopTwoGame(), (std::array<HCMostPlayed, 2>{{{9000, "by"}, {5000, "shz"}}}));
    settings->texts = {
        {"brnnTime", "100"}, {"shzTime", "20"}, {"texasTime", "3000000000"}, {"byTime", "400"}};
    EXPECT_EQ(common.getTopTwoGame(), (std::array<HCMostPlayed, 2>{{{3000000000, "texas"}, {400, "by"}}}));
}

// Three games tie for two places: shz and texas come earlier in the game order, so by drops out
// although its time is equal.
TEST_F(TopTwoGame, EqualTimesKeepTheGameOrder) {
    settings->texts = {{"byTime", "700"}, {"texasTime", "700"}, {"shzTime", "700"}};
    EXPECT_EQ(common.getTopTwoGame(), (std::array<HCMostPlayed, 2>{{{700, "shz"}, {700, "texas"}}}));
}

// The first call returns 0 but stores 1; later calls return the raised count, so the results run
// 0, 2, 3 and a result of 0 marks the first launch.
TEST_F(TopTwoGame, LaunchCounterNeverGivesOne) {
    EXPECT_EQ(common.getStartTimes(), 0);
    EXPECT_EQ(settings->ints["FirstStartGame"], 1);
    EXPECT_EQ(common.getStartTimes(), 2);
    EXPECT_EQ(common.getStartTimes(), 3);
    EXPECT_EQ(settings->ints["FirstStartGame"], 3);
}

// Settings edited by hand or left by another build: no stored number overflows on its way in or out.
TEST_F(TopTwoGame, HugeAndBrokenStoredNumbersSaturate) {
    // Both "1e300" and "inf" are capped at the largest int64_t, which makes them a tie that the
    // game order settles. Fractions are cut and negative times become 0. Adding to a time already
    // at the maximum must leave it there, since signed overflow is undefined in C++.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    settings->texts = {{"shzTime", "1e300"}, {"byTime", "12.9"}, {"brnnTime", "-5"}, {"texasTime", "inf"}};
    EXPECT_EQ(common.getTopTwoGame(), (std::array<HCMostPlayed, 2>{{{kMax, "shz"}, {kMax, "texas"}}}));
    EXPECT_EQ(HCUtilsCommon::playTimeMs("12.9"), 12);
    EXPECT_EQ(HCUtilsCommon::playTimeMs("-5"), 0);
    EXPECT_EQ(HCUtilsCommon::addPlayTime(kMax, 120000), kMax);

    settings->ints["FirstStartGame"] = kMax;
    EXPECT_EQ(common.getStartTimes(), kMax) << "a count that cannot grow stays";
    settings->ints["FirstStartGame"] = -7;
    EXPECT_EQ(common.getStartTimes(), 0) << "a damaged count starts again";
    EXPECT_EQ(settings->ints["FirstStartGame"], 1);
}

TEST(SettingsAdapter, TheEngineStorePlugsIn) {
    auto store = std::make_shared<engine::MemoryStore>();
    store->setString("texasTime", "120000");
    store->setString("shzTime", "90");
    HCUtilsCommon common(std::make_shared<HCSettingsAdapter<engine::KeyValueStore>>(store));
    EXPECT_EQ(common.getTopTwoGame(), (std::array<HCMostPlayed, 2>{{{120000, "texas"}, {90, "shz"}}}));
    EXPECT_EQ(common.getStartTimes(), 0);
    EXPECT_EQ(store->getInt("FirstStartGame"), 1);
}

// Array places count from 1, so place 3 exists in a three-element array and place 0 does not.
// tabSortKeys has real work to do here, because ordered_json keeps b before a, as inserted.
TEST(TableHelpers, ObjectsByMemberAndArraysByPlace) {
    const ordered_json object = {{"b", 2}, {"a", 1}};
    const ordered_json array = {"x", "y", "z"};
    EXPECT_EQ(HCUtilsCommon::tableCount(object), 2u);
    EXPECT_EQ(HCUtilsCommon::tableCount(ordered_json(5)), 0u);
    EXPECT_EQ(HCUtilsCommon::tabSortKeys(object), ordered_json({"a", "b"}));
    EXPECT_EQ(HCUtilsCommon::tableKeys(array), ordered_json({1, 2, 3}));
    EXPECT_TRUE(HCUtilsCommon::tabContainsKey(object, "a"));
    EXPECT_TRUE(HCUtilsCommon::tabContainsKey(array, 3));
    EXPECT_FALSE(HCUtilsCommon::tabContainsKey(array, 0));
    EXPECT_TRUE(HCUtilsCommon::tabContainsValue(object, 2));
    EXPECT_FALSE(HCUtilsCommon::tabContainsValue(array, "w"));

    // One call removes the first match and no more: the 2 at the end survives. A value that is not
    // there leaves the list as it was.
    ordered_json list = {1, 2, 3, 2};
    HCUtilsCommon::tabRemoveValue(list, 2);
    EXPECT_EQ(list, ordered_json({1, 3, 2}));
    HCUtilsCommon::tabRemoveValue(list, 9);
    EXPECT_EQ(list, ordered_json({1, 3, 2}));
}

TEST(TableHelpers, PlainContainers) {
    const std::map<int, std::string> byKey = {{3, "c"}, {1, "a"}};
    std::vector<int> cards = {5, 7, 5};
    EXPECT_EQ(HCUtilsCommon::tabSortKeys(byKey), (std::vector<int>{1, 3}));
    EXPECT_TRUE(HCUtilsCommon::tabContainsKey(byKey, 3));
    EXPECT_TRUE(HCUtilsCommon::tabContainsValue(cards, 7));
    HCUtilsCommon::tabRemoveValue(cards, 5);
    EXPECT_EQ(cards, (std::vector<int>{7, 5}));
}

}  // namespace
