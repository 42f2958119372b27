#include "app/core/HCProtectedCall.h"
#include "app/utils/HCUtilsUnicode.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace {

struct EscapeCase {
    std::string text;
    std::optional<std::string> escaped;
};

// Bytes outside printable ASCII as \xHH.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    if (c.text.empty()) *os << "empty text";
    // Read as unsigned, so that bytes from 0x80 up are not negative and index kHex correctly.
    for (unsigned char byte : c.text) {
        if (byte >= 0x20 && byte < 0x7f) {
            *os << static_cast<char>(byte);
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            *os << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
        }
    }
}

class Utf8ToUnicode : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Utf8ToUnicode, EscapesUpToThreeBytesAndRefusesTheRest) {
    EXPECT_EQ(HCUtilsUnicode::utf8_to_unicode(GetParam().text), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToUnicode,
                         ::testing::Values(EscapeCase{"A中", "\\u0041\\u4e2d"}, EscapeCase{"", ""},
                                           EscapeCase{"\xC3\xA9", "\\u00e9"},  // é, two bytes
                                           EscapeCase{"a\xF0\x9F\x98\x80",
                                                      std::nullopt},              // a four-byte character
                                           EscapeCase{"\xE4\xB8", std::nullopt},  // 中 cut short
                                           EscapeCase{"ok\xC3", std::nullopt},  // a two-byte lead at the end
                                           EscapeCase{"\x80x", std::nullopt},   // a continuation byte first
                                           EscapeCase{std::string("a\0b", 3), "\\u0061\\u0000\\u0062"}),
                         casenames::ByPrint());

TEST(Utf8ToUnicodeRecord, NonTextComesBackUnchangedAndFailureIsFalse) {
    using nlohmann::ordered_json;
    EXPECT_EQ(HCUtilsUnicode::utf8_to_unicode(ordered_json(12)), ordered_json(12));
    EXPECT_EQ(HCUtilsUnicode::utf8_to_unicode(ordered_json("中")), ordered_json("\\u4e2d"));
    EXPECT_EQ(HCUtilsUnicode::utf8_to_unicode(ordered_json("\xF0\x9F\x98\x80")), ordered_json(false));
    EXPECT_EQ(HCUtilsUnicode::unicode_to_utf8(ordered_json(nullptr)), ordered_json(nullptr));
}

// Hex digits may be in either case. An escape that is short or not hex stays as written. The raw
// byte C3 becomes code C3, which is C3 83 in UTF-8.
TEST(UnicodeToUtf8, DecodesEscapesWithoutATrailingZero) {
    struct Case {
        std::string escaped;
        std::string text;
    };
    for (const Case& c : {Case{"\\u0041\\u4e2d", "A中"}, Case{"\\u4E2D!", "中!"}, Case{"\\u00e9", "\xC3\xA9"},
                          Case{"\\u12", "\\u12"}, Case{"\\uzzzz", "\\uzzzz"},
                          Case{"\xC3", "\xC3\x83"}}) {  // a raw high byte is taken as a code of its own
        EXPECT_EQ(HCUtilsUnicode::unicode_to_utf8(c.escaped), c.text) << c.escaped;
    }
    // The result may be dereferenced unchecked because no character here takes more than three
    // bytes.
    const std::string text = "翠岚游艺厅 v1";
    EXPECT_EQ(HCUtilsUnicode::unicode_to_utf8(*HCUtilsUnicode::utf8_to_unicode(text)), text);
}

TEST(OnScriptError, LogsTheErrorWithItsTracebackBetweenDashedLines) {
    // Must exist before the call, to catch what it logs. The message ends in its own line break,
    // which gives the blank line, and the two-line traceback is a single entry with one prefix.
    engine::LogCapture log;
    const std::string dashes(40, '-');
    const std::string result = onScriptError("x", "stack: a\nstack: b");
    EXPECT_EQ(result, "x");
    EXPECT_EQ(log.text(), "error: " + dashes +
                              "\nerror: SCRIPT ERROR: x\n\nerror: stack: a\nstack: b\nerror: " + dashes +
                              "\n");
}

}  // namespace
