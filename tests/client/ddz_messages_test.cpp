// The landlord's message table and its JSON text bodies: the exact request texts and how a body is read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "app/games/ddz/proto/DDZMsgDefine.h"
#include "ddz_cards.h"
#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace {

TEST(DDZMsgDefine, NamesEveryMessageByItsPairInTableOrder) {
    struct Row {
        const char* name;
        int main, sub;
    };
    const std::vector<Row> rows{
        {"PLAYER_READY", 303, 101},  {"CHANGE_TABLE", 303, 102},     {"PLAYER_COME", 303, 201},
        {"PLAYER_STATUS", 303, 202}, {"PLAYER_UPDATE", 303, 203},    {"CALL_SCORE", 304, 101},
        {"OUT_POKER", 304, 102},     {"PASS_POKER", 304, 103},       {"SHOWDOWN", 304, 104},
        {"GameDouble", 304, 105},    {"GameRobot", 304, 106},        {"GameTalk", 304, 107},
        {"GameMagicFace", 304, 108}, {"CHECKIN", 304, 201},          {"DEAL", 304, 202},
        {"START_CALL", 304, 203},    {"START_GAME", 304, 204},       {"GAME_OVER", 304, 205},
        {"GameReCheckin", 304, 206}, {"GameReCheckinEnd", 304, 207}, {"GameRatio", 304, 208}};
    const MessageTable& table = DDZMsgDefine::table();
    EXPECT_EQ(table.moduleName(), "ddz.proto.DDZMsgDefine");
    // An ASSERT, because the loop below indexes the table's entries by the number of expected
    // rows.
    ASSERT_EQ(table.entries().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MessageEntry& entry = *table.entries()[i];
        EXPECT_EQ(entry.name, rows[i].name);
        EXPECT_EQ(entry.mainCommand, rows[i].main) << rows[i].name;
        EXPECT_EQ(entry.subCommand, rows[i].sub) << rows[i].name;
        // The addresses are compared, so a lookup must lead back to this very entry; if two
        // entries shared a pair, the check would fail for one of them.
        EXPECT_EQ(table.find(rows[i].main, rows[i].sub), &entry) << rows[i].name;
    }
    EXPECT_EQ(DDZMsgDefine::PLAYER_COME.filePath, "ddz/_plugins/proto/game_message.pb");
    EXPECT_EQ(DDZMsgDefine::PLAYER_COME.package, "message.RequestFastRegister");
    EXPECT_EQ(DDZMsgDefine::OUT_POKER.package, "") << "no other entry names a protocol message";
}

// The text is already the finished result of a DDZMsgBody call, made while the cases are
// registered and before a test body runs.
struct TextCase {
    const char* name;
    std::string text;
    const char* expected;
};
// GoogleTest finds this by its name and prints the case's name in a failure in place of the
// struct's bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class DDZRequestText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DDZRequestText, IsWrittenExactly) {
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

std::string rocketPlayed() {
    // The selection as the table holds it, judged (sorted strongest first), then turned into bytes.
    std::vector<int> selected = ddztest::cards("xX");
    // Judging reorders the vector in place, which puts the big joker first; that is why the
    // expected text has 79 before 78.
    DDZPrompt::judgePokers(selected);
    std::vector<int> bytes;
    // A card without a server byte goes in as 0, so it would show in the compared text instead of
    // being dropped.
    for (int card : selected)
        bytes.push_back(DDZPoker::getServerPokerNumber(card).value_or(0));
    return DDZMsgBody::cardData(bytes);
}

// The texts have a space after the colon and none after the commas in a list, so a plain dump() of
// a JSON object, which writes no space after the colon, would not match.
INSTANTIATE_TEST_SUITE_P(
    Requests, DDZRequestText,
    ::testing::Values(TextCase{"empty body", DDZMsgBody::empty(), "\"\""},
                      TextCase{"call", DDZMsgBody::callScore(1), "{\"usercallscore\": 1}"},
                      TextCase{"no call", DDZMsgBody::callScore(0), "{\"usercallscore\": 0}"},
                      TextCase{"open hand ratio", DDZMsgBody::ratio(3), "{\"ratio\": 3}"},
                      TextCase{"rocket played", rocketPlayed(), "{\"carddata\": [79,78]}"},
                      TextCase{"three cards", DDZMsgBody::cardData({50, 19, 3}), "{\"carddata\": [50,19,3]}"},
                      TextCase{"no cards", DDZMsgBody::cardData({}), "{\"carddata\": []}"}),
    casenames::ByName{});

TEST(DDZMsgBody, ReadsEveryRequestTextBackAsJson) {
    // The body of a request without fields is itself valid JSON text, so it reads back as a value
    // and not as nullopt.
    EXPECT_EQ(DDZMsgBody::read(DDZMsgDefine::PASS_POKER, DDZMsgBody::empty()), nlohmann::ordered_json(""));
    const auto call = DDZMsgBody::read(DDZMsgDefine::CALL_SCORE, DDZMsgBody::callScore(2));
    ASSERT_TRUE(call.has_value());
    // The default of -1 differs from the call sent, so a missing key fails here too.
    EXPECT_EQ(call->value("usercallscore", -1), 2);
    const auto played = DDZMsgBody::read(DDZMsgDefine::OUT_POKER, DDZMsgBody::cardData({79, 78}));
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ((*played)["carddata"], nlohmann::ordered_json::array({79, 78}));
}

TEST(DDZMsgBody, DropsABodyThatDoesNotParseAndSaysWhich) {
    // The capture has to exist before the reads, since it is their log lines that are searched for
    // the two message names.
    engine::LogCapture log;
    EXPECT_EQ(DDZMsgBody::read(DDZMsgDefine::OUT_POKER, "{\"carddata\": [79,"), std::nullopt);
    EXPECT_EQ(DDZMsgBody::read(DDZMsgDefine::DEAL, ""), std::nullopt);
    EXPECT_TRUE(log.contains("OUT_POKER"));
    EXPECT_TRUE(log.contains("DEAL"));
}

}  // namespace
