#pragma once
// The nickname rules, on code points. They agree with the client's own checks (a width of at most 12,
// where a three-byte character counts 2, and no ASCII punctuation, control or space) and add what a
// byte check cannot see: invalid UTF-8, names of nothing but spaces (the full-width one included),
// control, format and direction characters (zero-width joiners, direction overrides) and letters
// outside the scripts players write names in.
#include <string>
#include <string_view>

namespace servers {

namespace NickNameCode {
constexpr int Ok = 0;
constexpr int Failed = 2;      // empty, only spaces, too wide
constexpr int Restricted = 3;  // a restricted word, or a name of the guests' pattern
constexpr int Special = 4;     // a character a nickname may not hold
}  // namespace NickNameCode

inline constexpr int kNickNameMaxWidth = 12;

// The client's width: a run of three bytes of 0x80 and above counts 2, any other byte 1.
int nickNameWidth(std::string_view name);
// NickNameCode::Ok, Failed or Special; restricted words and names already taken are the caller's.
int checkNickName(std::string_view name);

// The name as it is compared: NFKC-normalised and case-folded, so that full-width letters and
// compatibility ideographs read as the plain ones. Empty for text that is not UTF-8.
std::string comparableNickName(std::string_view name);
// True when the name holds a restricted word, read as comparableNickName() and in its simplified
// Chinese form too (so that traditional forms are caught).
bool isRestrictedNickName(std::string_view name);
// True when the name, read so, is of the guests' pattern (游客 and digits), which only the server gives.
bool readsAsGuestName(std::string_view name);

}  // namespace servers
