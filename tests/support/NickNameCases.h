#pragma once
// One table of nicknames that both sides are tested against: what the client's personal data popup does
// with the name when editing ends, and what the stand-in logon server answers when it is sent anyway
// (codes of the nickname reply: 0 accepted, 2 failed, 3 a restricted word or a guest's name, 4 a character
// a nickname may not hold). The two sides share this table, not their code.
#include <ostream>
#include <vector>

namespace nicknamecases {

enum class Client {
    Sent,      // passes the client's checks and goes to the server
    TooWide,   // refused for its width, the current name shown again
    Nothing,   // empty: nothing is sent and nothing is said
    Special,   // ASCII punctuation, a control character or white space
    FourByte,  // a character of four bytes (an emoji)
};

struct NickNameCase {
    const char* name;  // the case's name in test lists
    const char* nick;
    Client client;
    int server;
};

inline void PrintTo(const NickNameCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<NickNameCase>& cases() {
    static const std::vector<NickNameCase> all{
        {"SixChinese", "一二三四五六", Client::Sent, 0},
        {"SevenChinese", "一二三四五六七", Client::TooWide, 2},
        {"TwelveLetters", "abcdefghijkl", Client::Sent, 0},
        {"TwelveLettersAndDigits", "abc123def456", Client::Sent, 0},
        {"FiveChineseTwoLetters", "五个汉字呀ab", Client::Sent, 0},
        {"ThreeLettersFiveChinese", "abc一二三四五", Client::TooWide, 2},
        {"Empty", "", Client::Nothing, 2},
        {"Space", "玩 家", Client::Special, 4},
        {"OnlySpaces", "   ", Client::Special, 2},
        {"Underscore", "a_b", Client::Special, 4},
        {"Ampersand", "a&b", Client::Special, 4},
        {"Dollar", "a$b", Client::Special, 4},
        {"Exclamation", "名字!", Client::Special, 4},
        {"Tab", "a\tb", Client::Special, 4},
        {"Bell", "名字\x07", Client::Special, 4},
        {"FullWidthComma", "名字，好", Client::Sent, 4},
        {"Emoji", "\xF0\x9F\x98\x80玩家", Client::FourByte, 4},
        // Look-alikes of restricted words: the server reads them normalised and in simplified Chinese.
        {"RestrictedWord", "我是管理员", Client::Sent, 3},
        {"FullWidthAdmin", "ａｄｍｉｎ", Client::Sent, 3},
        {"FullWidthCapitalsAdmin", "ＡｄＭｉｎ", Client::Sent, 3},
        {"CompatibilityIdeograph", "管\xEF\xA7\xA4员", Client::Sent, 3},  // U+F9E4 for 理
        {"TraditionalAdministrator", "管理員", Client::Sent, 3},
        {"TraditionalSystem", "系統", Client::Sent, 3},
        // Names of the guests' pattern are the server's to give.
        {"GuestPattern", "游客100007", Client::Sent, 3},
        {"FullWidthGuestPattern", "游客１２３", Client::Sent, 3},
        {"TraditionalGuestPattern", "遊客100007", Client::Sent, 3},
        {"GuestWordAndLetters", "游客abc", Client::Sent, 0},
    };
    return all;
}

}  // namespace nicknamecases
