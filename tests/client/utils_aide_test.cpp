/*
 * Checks the exact texts HCUtilsAide makes from amounts, signs and durations, and the feature
 * table it decodes from a bit mask. Amounts and masks run as parameterized cases, and the smaller
 * formatters loop over local tables. The formatters are static, while the mask tests need an
 * object, because a decoded table stays with it until resetSwitch.
 */
#include "app/utils/HCUtilsAide.h"

#include <gtest/gtest.h>
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;

struct AmountCase {
    ordered_json n;
    const char* text;
};

// Numbers and texts must print differently, since both forms of 12.7 give 12: the number prints as
// "12.7 shows 12", the text as "text 12.7 shows 12".
void PrintTo(const AmountCase& c, std::ostream* os) {
    if (c.n.is_string()) {
        const auto text = c.n.get<std::string>();
        *os << (text.empty() ? "empty text" : text.front() == ' ' ? "padded text " + text : "text " + text);
    } else {
        *os << (c.n.is_object() ? "an object" : c.n.dump());
    }
    *os << " shows " << c.text;
}

class NumberToKW : public ::testing::TestWithParam<AmountCase> {};

TEST_P(NumberToKW, CutsWithoutRoundingAndKeepsSmallAmountsWhole) {
    EXPECT_EQ(HCUtilsAide::numberToKW(GetParam().n), GetParam().text) << GetParam().n.dump();
}

// Decimals past the second are cut: 123456 / 10000 is 12.3456 and shows 12.34万, and 99999999 stays
// at 9999.99万 instead of becoming 1亿. Trailing zeros go, so 121000 shows 12.1万. Fractions are
// floored, which takes -0.5 to -1.
INSTANTIATE_TEST_SUITE_P(
    Amounts, NumberToKW,
    ::testing::Values(AmountCase{9999, "9999"}, AmountCase{10000, "1万"}, AmountCase{19999, "1.99万"},
                      AmountCase{123456, "12.34万"}, AmountCase{120000, "12万"}, AmountCase{121000, "12.1万"},
                      AmountCase{99999999, "9999.99万"}, AmountCase{100000000, "1亿"},
                      AmountCase{123456789, "1.23亿"}, AmountCase{1234567000000, "12345.67亿"},
                      AmountCase{-123456, "-123456"}, AmountCase{0, "0"}, AmountCase{12.7, "12"},
                      AmountCase{-0.5, "-1"}, AmountCase{123456.9, "12.34万"}, AmountCase{"12345", "1.23万"},
                      AmountCase{" 12345 ", "1.23万"}, AmountCase{"12.7", "12"}, AmountCase{nullptr, "error"},
                      AmountCase{"abc", "error"}, AmountCase{"", "error"}, AmountCase{true, "error"},
                      AmountCase{ordered_json::object(), "error"}),
    casenames::ByPrint());

TEST(NumberToKW, PlainOverloadsAgreeWithTheRecordOverload) {
    EXPECT_EQ(HCUtilsAide::numberToKW(123456), "12.34万");
    EXPECT_EQ(HCUtilsAide::numberToKW(std::int64_t{9223372036854775807}), "92233720368.54亿");
    EXPECT_EQ(HCUtilsAide::numberToKW(std::string("abc")), "error");
    EXPECT_EQ(HCUtilsAide::formatNumberUnit(123456789), "1.23亿");
}

// Commas are placed from the right, at most two of them, so 1234567890123 keeps five digits in
// front. The minus sign does not count as a digit.
TEST(FormatNumberSign, GroupsByFourIntoAtMostThreeGroups) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    for (const Case& c : {Case{1234, "1234"}, Case{12345, "1,2345"}, Case{-12345, "-1,2345"},
                          Case{12345678, "1234,5678"}, Case{123456789, "1,2345,6789"},
                          Case{1234567890123, "12345,6789,0123"}, Case{-5, "-5"}, Case{0, "0"}}) {
        EXPECT_EQ(HCUtilsAide::formatNumberSign(c.n), c.text) << c.n;
    }
}

// From 1000000 up the remainder is dropped, so 1234567 gives 123W, while 999999 still shows
// 99.99W.
TEST(GetStringByWanScore, WholeTenThousandsFromAMillionTwoDecimalsBelow) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    for (const Case& c : {Case{9999, "9999"}, Case{10000, "1W"}, Case{12345, "1.23W"}, Case{999999, "99.99W"},
                          Case{1000000, "100W"}, Case{1234567, "123W"}, Case{-20000, "-20000"}}) {
        EXPECT_EQ(HCUtilsAide::getStringByWanScore(c.n), c.text) << c.n;
    }
}

// numberAbsString returns the digits first, then the sign. The text "+7" hands over its plus; the
// number 7 gives an empty sign.
TEST(SignTexts, PlusForZeroAndAboveAndTheSignTakenOff) {
    EXPECT_EQ(HCUtilsAide::numberAddSign(0), "+0");
    EXPECT_EQ(HCUtilsAide::numberAddSign(5), "+5");
    EXPECT_EQ(HCUtilsAide::numberAddSign(-5), "-5");
    EXPECT_EQ(HCUtilsAide::numberAbsString(-12), (std::pair<std::string, std::string>{"12", "-"}));
    EXPECT_EQ(HCUtilsAide::numberAbsString("+7"), (std::pair<std::string, std::string>{"7", "+"}));
    EXPECT_EQ(HCUtilsAide::numberAbsString(7), (std::pair<std::string, std::string>{"7", ""}));
}

// A part day is dropped: one second short of three days gives 2. Zero and negative spans are
// raised to 1.
TEST(TimeFormatDay, WholeDaysAndAtLeastOne) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "1天"}, Case{-100, "1天"}, Case{86400, "1天"}, Case{86401, "1天"},
                          Case{2 * 86400, "2天"}, Case{3 * 86400 - 1, "2天"}}) {
        EXPECT_EQ(HCUtilsAide::timeFormatDay(c.seconds), c.text) << c.seconds;
    }
}

constexpr const char* kKeys[] = {"shz",   "brnn",     "by",      "texas",  "task",
                                 "Share", "Ranklist", "Setting", "Service"};

struct MaskCase {
    ordered_json mask;
    std::vector<std::string> hidden;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << "mask " << c.mask.dump();
}

class ModeSwitch : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ModeSwitch, ClearBitShowsAndBitNineDecidesService) {
    // Each mask needs a fresh object, as a table decoded earlier would answer for it.
    HCUtilsAide aide;
    const FeatureSwitchTable& table = aide.modeSwitch(GetParam().mask);
    ASSERT_EQ(table.size(), 9u);
    for (const char* key : kKeys) {
        const bool hidden =
            std::find(GetParam().hidden.begin(), GetParam().hidden.end(), key) != GetParam().hidden.end();
        EXPECT_EQ(table.at(key), !hidden) << key << " for mask " << GetParam().mask.dump();
    }
}

// A set bit hides its key: 8 | 16 takes away texas and task. Bit 8 (256) hides nothing. 4294967294
// has bits 1 to 31 set, so shz, on bit 0, is the one key still shown.
INSTANTIATE_TEST_SUITE_P(
    Masks, ModeSwitch,
    ::testing::Values(
        MaskCase{0, {}}, MaskCase{nullptr, {}}, MaskCase{1, {"shz"}}, MaskCase{2, {"brnn"}},
        MaskCase{8 | 16, {"texas", "task"}}, MaskCase{512, {"Service"}}, MaskCase{256, {}},
        MaskCase{1023, {"shz", "brnn", "by", "texas", "task", "Share", "Ranklist", "Setting", "Service"}},
        MaskCase{1023 - 512, {"shz", "brnn", "by", "texas", "task", "Share", "Ranklist", "Setting"}},
        MaskCase{4294967294, {"brnn", "by", "texas", "task", "Share", "Ranklist", "Setting", "Service"}}),
    casenames::ByPrint());

// Mask 1 hides shz, yet the second call still shows it, because the table from mask 0 is kept
// until resetSwitch.
TEST(ModeSwitchTable, IsDecodedOncePerLogin) {
    HCUtilsAide aide;
    EXPECT_FALSE(aide.currentSwitch().has_value());
    EXPECT_TRUE(aide.modeSwitch(0).at("shz"));
    EXPECT_TRUE(aide.modeSwitch(1).at("shz")) << "a second call keeps the first table";
    aide.resetSwitch();
    EXPECT_FALSE(aide.modeSwitch(1).at("shz"));
}

}  // namespace
