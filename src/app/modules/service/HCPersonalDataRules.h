#pragma once
// The personal data popup's rules, without nodes: the client's checks of a typed nickname, what each
// reply code of the nickname and gender requests does and says, the avatar numbers a gender draws from,
// and the pictures and texts of the player card.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace HCPersonalDataRules {

// A tip alert's title and text.
struct Alert {
    std::string title;
    std::string text;
    bool operator==(const Alert&) const = default;
};

// What the popup does with the text the nickname box holds when editing ends: send it, or show the
// record's nickname again, with an alert or without.
struct NickNameCheck {
    bool send = false;
    std::optional<Alert> alert;
    bool operator==(const NickNameCheck&) const = default;
};
// In order: the width (at most 12; wider counts as empty), empty or the current name, ASCII punctuation,
// control or white space, a character of four bytes or more.
NickNameCheck checkNickName(const std::string& text, const std::string& current);

// A reply: whether the record takes the change, and the alert it brings.
struct ReplyEffect {
    bool accepted = false;
    std::optional<Alert> alert;
    bool operator==(const ReplyEffect&) const = default;
};
ReplyEffect nickNameReply(int errorCode);
ReplyEffect genderReply(int errorCode);

// The avatar numbers a gender change draws from: 4-5 for male (1), 1-3 for female (2).
std::pair<int, int> faceRange(int gender);
// The gender button's icon: female for 2, male for anything else.
std::string genderIcon(int gender);
// The avatar picture of a face number.
std::string avatarImage(std::int64_t faceId);

}  // namespace HCPersonalDataRules
