// The shared reader of decoded records: every width read whole, anything that does not fit or is missing
// read as the caller's default, and a refused field logged once.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "app/core/HCFields.h"
#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;

// What each width reads from one field; a refusal reads as the default 7.
struct WidthCase {
    // The rows give each field as JSON first, then the value expected from each of the four reads.
    const char* name;
    Json value;
    std::int64_t asInt64;
    std::int32_t asInt32;
    std::uint64_t asUint64;
    std::uint32_t asUint32;
};
// The test library finds this function through the type's namespace and prints a failing row by
// its name instead of as raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}
class IntegerWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(IntegerWidth, ReadsWhatFitsAndTheDefaultOtherwise) {
    const WidthCase& c = GetParam();
    // A braced list whose items are pairs starting with a string becomes a JSON object, so this is
    // an object with the one field Score.
    const Json record = {{"Score", c.value}};
    // The same field is read at four widths, each with the default 7. No row holds the value 7, so
    // a result of 7 can only mean that the field was refused.
    EXPECT_EQ(HCFields::integer<std::int64_t>(record, "Score", 7), c.asInt64);
    EXPECT_EQ(HCFields::integer<std::int32_t>(record, "Score", 7), c.asInt32);
    EXPECT_EQ(HCFields::integer<std::uint64_t>(record, "Score", 7), c.asUint64);
    EXPECT_EQ(HCFields::integer<std::uint32_t>(record, "Score", 7), c.asUint32);
}

// These limits are kept in their exact types, because the JSON value remembers whether it was
// built from a signed or an unsigned integer.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUint64Max = std::numeric_limits<std::uint64_t>::max();

// 5,000,000,000 lies above both 2,147,483,647 and 4,294,967,295, so both 32-bit reads give 7 while
// the 64-bit reads keep it whole. A negative number is refused by the unsigned reads rather than
// wrapped, and the largest unsigned value is refused by the signed ones.
INSTANTIATE_TEST_SUITE_P(
    Values, IntegerWidth,
    ::testing::Values(
        WidthCase{"small", 42, 42, 42, 42, 42},
        WidthCase{"negative", -5, -5, -5, 7, 7},
        WidthCase{"beyondInt32", std::int64_t{5'000'000'000}, 5'000'000'000, 7, 5'000'000'000, 7},
        WidthCase{"int64Max", kInt64Max, kInt64Max, 7, static_cast<std::uint64_t>(kInt64Max), 7},
        WidthCase{"int64Min", kInt64Min, kInt64Min, 7, 7, 7},
        WidthCase{"beyondInt64", kUint64Max, 7, 7, kUint64Max, 7},
        WidthCase{"text", "42", 7, 7, 7, 7},
        WidthCase{"fraction", 4.5, 7, 7, 7, 7},
        WidthCase{"boolean", true, 7, 7, 7, 7},
        WidthCase{"null", nullptr, 7, 7, 7, 7}),
    casenames::ByName{});

TEST(RecordFields, AMissingFieldOrARecordThatIsNoObjectReadsAsTheDefault) {
    const Json record = {{"Score", 1}};
    EXPECT_EQ(HCFields::integer(record, "Lottery", -1), -1);
    // An array has no named fields and Json() is null. Both must give the default, not throw.
    EXPECT_EQ(HCFields::integer(Json::array({1, 2}), "Score", -1), -1);
    EXPECT_EQ(HCFields::integer(Json(), "Score", -1), -1);
    EXPECT_EQ(HCFields::text(record, "NickName", "guest"), "guest");
    EXPECT_FALSE(HCFields::flag(record, "IsSigned"));
    EXPECT_TRUE(HCFields::list(record, "Info").empty());
    EXPECT_TRUE(HCFields::object(record, "Rewards").empty());
    EXPECT_EQ(HCFields::shown(record, "FaceID"), "");
}

TEST(RecordFields, EachKindReadsOnlyItsOwnType) {
    // The braces decide the kind: {1, 2} starts with a number and becomes an array, while the
    // inner pair under Rewards starts with a string and becomes an object.
    const Json record = {{"NickName", "阿强"}, {"IsSigned", true}, {"Info", {1, 2}}, {"Rate", 1.5},
                         {"FaceID", 3}, {"Rewards", {{"RewardID", 2}}}};
    EXPECT_EQ(HCFields::text(record, "NickName"), "阿强");
    EXPECT_EQ(HCFields::text(record, "FaceID", "none"), "none");
    EXPECT_TRUE(HCFields::flag(record, "IsSigned"));
    EXPECT_TRUE(HCFields::flag(record, "FaceID", true));
    EXPECT_EQ(HCFields::list(record, "Info").size(), 2u);
    EXPECT_TRUE(HCFields::list(record, "NickName").empty());
    EXPECT_DOUBLE_EQ(HCFields::number(record, "Rate"), 1.5);
    // A whole number also counts as a number here, so 3 reads as 3.0, although 1.5 would be
    // refused as an integer.
    EXPECT_DOUBLE_EQ(HCFields::number(record, "FaceID"), 3);
    EXPECT_EQ(HCFields::integer(HCFields::object(record, "Rewards"), "RewardID"), 2);
    // Unlike text, which gives its default for FaceID above, shown turns a number into its digits
    // and passes a string through.
    EXPECT_EQ(HCFields::shown(record, "FaceID"), "3");
    EXPECT_EQ(HCFields::shown(record, "NickName"), "阿强");
}

// The field names here occur in no other test of this file, so an earlier refusal of the same name
// cannot have used up the one log line.
TEST(RecordFields, AMistypedFieldIsLoggedOnceAndAMissingOneNotAtAll) {
    engine::LogCapture log;
    const Json record = {{"OddlyTypedScoreForThisTest", "lots"}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HCFields::integer(record, "OddlyTypedScoreForThisTest", -1), -1);
    const std::string once = log.text();
    // This must hold before the next check means anything: were the name absent, the inner find
    // would give npos, adding 1 would wrap to 0, and the next check would pass on an empty log.
    EXPECT_NE(once.find("OddlyTypedScoreForThisTest not an integer"), std::string::npos) << once;
    // The search starts one character after the first hit, so npos means that three refusals wrote
    // the name once.
    EXPECT_EQ(once.find("OddlyTypedScoreForThisTest", once.find("OddlyTypedScoreForThisTest") + 1),
              std::string::npos)
        << once;
    // Emptied so that what is compared below comes from the absent field alone.
    log.clear();
    EXPECT_EQ(HCFields::integer(record, "AbsentFieldForThisTest", 3), 3);
    EXPECT_EQ(log.text(), "");
}

}  // namespace
