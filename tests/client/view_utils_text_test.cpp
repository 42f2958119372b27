// Nickname width and character rules, and the edit boxes of the login popups.
#include <string>

#include "app/HCServices.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "engine/base/Log.h"
#include "engine/ui/EditBox.h"
#include "support/CaseNames.h"
#include "view_utils_fixture.h"

namespace {

// A nickname's width is worked out from its UTF-8 bytes, and the limit of 12 is applied in two
// ways: formatNickName refuses a wider name and returns the text of the refusal, while
// displayNickName shortens it for showing. Both are tried on either side of the limit, and
// nickNameWidth is checked by itself on the byte patterns that decide the count. The remaining
// cases cover which characters a name may hold and an edit box that is typed into through its
// keyboard calls.
struct NickCase {
    const char* name;
    bool accepted;
};

// Counts of one-byte and three-byte characters: the widths the rule is about.
void PrintTo(const NickCase& c, std::ostream* os) {
    int narrow = 0, wide = 0;
    for (const char* p = c.name; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // Bytes from 0x80 to 0xDF raise neither count, so a three-byte character is counted once,
        // by its first byte. "abc一二三四五" prints as "3 narrow and 5 wide".
        if (byte < 0x80) ++narrow;
        if (byte >= 0xE0) ++wide;
    }
    if (narrow == 0 && wide == 0) *os << "empty";
    if (narrow) *os << narrow << " narrow";
    if (narrow && wide) *os << " and ";
    if (wide) *os << wide << " wide";
}

// ViewUtilsTest already brings GoogleTest's Test base, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class FormatNickName : public viewtest::ViewUtilsTest, public ::testing::WithParamInterface<NickCase> {};

TEST_P(FormatNickName, TwelveIsTheWidestAndAWiderNameIsRefusedForTheTipAlert) {
    const NickCase& c = GetParam();
    const HCChecked<std::string> checked = HCUtilsView::formatNickName(c.name);
    // A refused name has no value and an accepted empty name has an empty one; both read as ""
    // here, and the refusal text on the next line tells them apart.
    EXPECT_EQ(checked.value.value_or(""), c.accepted ? c.name : "") << c.name;
    EXPECT_EQ(checked.refusal, c.accepted ? "" : "字符超过12位") << c.name;
    EXPECT_TRUE(services().HCPromptCtrl().shown().empty()) << "the caller shows the refusal";
}

// Two narrow and five wide characters make 2 + 5 * 2 = 12 and pass; one more narrow character
// makes 13 and is refused.
INSTANTIATE_TEST_SUITE_P(Widths, FormatNickName,
                         ::testing::Values(NickCase{"一二三四五六", true}, NickCase{"abcdefghijkl", true},
                                           NickCase{"ab一二三四五", true}, NickCase{"", true},
                                           NickCase{"一二三四五六七", false},
                                           NickCase{"abcdefghijklm", false},
                                           NickCase{"abc一二三四五", false}),
                         casenames::ByPrint());

TEST(NickNameWidth, RunsOfThreeHighBytesCountTwoWithoutOverlap) {
    EXPECT_EQ(HCUtilsView::nickNameWidth("a"), 1);
    EXPECT_EQ(HCUtilsView::nickNameWidth("中"), 2);
    EXPECT_EQ(HCUtilsView::nickNameWidth("\xC3\xA9"), 2) << "a two-byte character is two lone bytes";
    // The bytes are C3 A9 E4 B8 AD. The first three form a run and count 2, then B8 and AD count 1
    // each, which makes 4.
    EXPECT_EQ(HCUtilsView::nickNameWidth("\xC3\xA9中"), 4)
        << "é then 中: the run starts at the first high byte";
}

TEST(DisplayNickName, ANameWiderThanTwelveIsCutToTenAndAnEllipsis) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // A name of a megabyte, to show that the length of the input does not change the result.
    const std::string huge(1 << 20, 'x');
    // A wide character is not split to reach ten: "a" and four wide ones make 9, a fifth would
    // make 11, so the cut comes at 9.
    for (const Case& c :
         {Case{"阿明", "阿明"}, Case{"六个汉字六个", "六个汉字六个"}, Case{"abcdefghijkl", "abcdefghijkl"},
          Case{"abcdefghijklm", "abcdefghij…"}, Case{"七个汉字七个字", "七个汉字七…"},
          Case{"a七个汉字七个", "a七个汉字…"},
          Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
               "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80…"},
          Case{huge, "xxxxxxxxxx…"}, Case{"", ""}}) {
        const std::string shown = HCUtilsView::displayNickName(c.name);
        // At most 40 bytes of the name go into a failure message, because of the huge one.
        EXPECT_EQ(shown, c.shown) << c.name.substr(0, 40);
        // The ellipsis is itself three high bytes and counts 2, so ten plus the ellipsis comes to
        // 12 at most.
        EXPECT_LE(HCUtilsView::nickNameWidth(shown), 12) << shown;
    }
}

// True means that the text passes, the reverse of what the function's name suggests. The byte 0x7F
// is refused although it is no visible sign: it is ASCII but neither letter nor digit.
TEST(FindIsSpecialCharacters, OnlyLettersDigitsAndNonAsciiPass) {
    for (const char* refused : {"a_b", "a b", "a&b", "a$b", "a.b", "a\tb", "ab\n", "\x7f"}) {
        EXPECT_FALSE(HCUtilsView::findIsSpecialCharacters(refused)) << refused;
    }
    for (const char* passed : {"abc123", "ABC", "玩家一号", "玩家7"}) {
        EXPECT_TRUE(HCUtilsView::findIsSpecialCharacters(passed)) << passed;
    }
}

class EditBoxes : public viewtest::ViewUtilsTest {};

TEST_F(EditBoxes, LoggedByEventNameOnlyAndLimitedToMaxLength) {
    // The last two arguments are the length limit, 6, and the z-order, 10.
    auto box = HCUtilsView::addEditBox(view, {280, 26}, {300, 200}, 20, "验证码", 6, 10);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parent(), view);
    EXPECT_EQ(box->localZOrder(), 10);
    EXPECT_EQ(box->contentSize(), engine::Size(280, 26));
    EXPECT_EQ(box->placeHolder(), "验证码");
    EXPECT_EQ(box->fontColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(box->placeholderFontColor(), engine::Color4B(0, 0, 0, 255));

    // Capturing starts before the keyboard opens, so the first event is in the log too.
    engine::LogCapture log;
    box->openKeyboard();
    // Eight digits against a limit of six: the last two are dropped.
    box->insertText("73519246");
    box->closeKeyboard();
    EXPECT_EQ(box->text(), "735192");
    for (const char* event : {"began", "changed", "ended", "return"})
        EXPECT_TRUE(log.contains(event)) << event;
    // The start of the typed code is looked for, so even a log line with only part of the text
    // would fail.
    EXPECT_FALSE(log.contains("7351")) << log.text();
}

}  // namespace
