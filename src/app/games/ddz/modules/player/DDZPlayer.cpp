/*
 * Keeps the state of one seat and derives from it what is to be displayed, gathered in `shown`.
 * The player's record lives in `info`; the landlord, robot and showdown flags stand beside it, and
 * the avatar is worked out again when the record, the landlord flag or the robot flag is set.
 * Played cards lower pokerSize and go to the table list, and for a seat other than the user's they
 * also leave the open hand. waitGame clears the role flags and keeps the record, while exitGame
 * drops the record.
 */
#include "app/games/ddz/modules/player/DDZPlayer.h"

#include <algorithm>

#include "app/core/HCFields.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "app/utils/HCUtilsAide.h"

namespace {

// Takes the first card equal to each of `cards` out of `from`; cards it does not hold are skipped.
void takeOut(std::vector<int>& from, const std::vector<int>& cards) {
    // Removes one card per entry, so duplicates count: taking [5] out of [5,5,7] leaves [5,7].
    for (int card : cards) {
        const auto found = std::find(from.begin(), from.end(), card);
        if (found != from.end()) from.erase(found);
    }
}

}  // namespace

void DDZPlayer::init(const Json& record, bool stepPokering) {
    // Anything but an object is replaced by an empty object, so that the seat can be written into
    // it. This must come before the avatar and texts below, which read `info`.
    info = record.is_object() ? record : Json::object();
    info["seat"] = seat;
    shown.nickname = HCFields::text(info, "nickname");
    shown.avatar = getGameAvatarImage(stepPokering);
    shown.money = HCUtilsAide::formatNumberUnit(HCFields::field(info, "score"));
    if (!isUser()) shown.moneyView = true;
}

DDZPlayer::Json DDZPlayer::getPlayerSex() const {
    return HCFields::field(info, "gender");
}

void DDZPlayer::clearStatu() {
    hideStatu();
    shown.table.clear();
}

void DDZPlayer::startGame() {
    // Leaves the cards on the table alone, unlike clearStatu. The title is read from the landlord
    // flag, so the role has to be set before this call.
    hideStatu();
    if (!isUser()) shown.pokerView = true;
    shown.title = landlord ? "ddz_player_title_lord" : "ddz_player_title_framer";
}

void DDZPlayer::overGame(const std::vector<int>& cards) {
    // An empty list changes nothing: the status and the last cards on the table stay.
    if (cards.empty()) return;
    clearStatu();
    // The cards left are shown, not played: the count and the open hand keep them.
    shown.table = cards;
}

void DDZPlayer::waitGame(bool stepPokering) {
    if (!isUser()) {
        shown.pokerView = false;
        shown.moneyView = !empty();  // an empty seat shows no money
    }
    shown.title.reset();
    // setLandlord picks an avatar while the old robot flag still holds; setRobot picks it again
    // with both flags cleared, and that one remains.
    setLandlord(false, stepPokering);
    setShowdown(std::nullopt);
    setRobot(false, stepPokering);
    clearStatu();
}

void DDZPlayer::exitGame() {
    shown.moneyView = false;
    shown.avatar = "ddz_avatar_default";
    shown.nickname.clear();
    shown.money.clear();
    clearStatu();
    // From here on updateInfo ignores its input until init sets a new record. The landlord, robot
    // and showdown flags are not touched here.
    info = nullptr;
}

void DDZPlayer::setIdentity(const std::vector<int>& bottomCards, bool stepPokering) {
    // The bottom cards decide the role: an empty list makes a farmer with 17 cards, any other list
    // the landlord with 20, that is 17 and the 3 bottom cards.
    setLandlord(!bottomCards.empty(), stepPokering);
    setPokerSize(landlord ? 20 : 17);
    if (landlord && !isUser() && isShowdown) {
        showdownPokers.insert(showdownPokers.end(), bottomCards.begin(), bottomCards.end());
        // The bottom cards were appended at the end, so the open hand is sorted again before it is
        // displayed.
        DDZPrompt::sortPokers(showdownPokers);
        updateShowdownPokers(showdownPokers);
    }
}

void DDZPlayer::setLandlord(bool flag, bool stepPokering) {
    landlord = flag;
    shown.avatar = getGameAvatarImage(stepPokering);
}

void DDZPlayer::setRobot(bool flag, bool stepPokering) {
    isRobot = flag;
    shown.avatar = getGameAvatarImage(stepPokering);
}

void DDZPlayer::setShowdown(const std::optional<std::vector<int>>& cards) {
    // Given cards are stored but not yet put into `shown`; that takes a call of
    // updateShowdownPokers. Ending the showdown clears the stored hand and passes the empty list
    // on at once.
    if (cards) {
        isShowdown = true;
        showdownPokers = *cards;
    } else {
        isShowdown = false;
        showdownPokers.clear();
        updateShowdownPokers(showdownPokers);
    }
}

void DDZPlayer::updateShowPokers(const std::vector<int>& cards) {
    pokerSize -= static_cast<int>(cards.size());
    // Appends to what already lies on the table, where updateUserShowPokers replaces it. A play of
    // 5 cards takes a count of 17 to 12.
    shown.table.insert(shown.table.end(), cards.begin(), cards.end());
    if (!isUser() && isShowdown) {
        // The open hand shrinks with the play, so it keeps matching the cards still held.
        takeOut(showdownPokers, cards);
        updateShowdownPokers(showdownPokers);
    }
}

void DDZPlayer::updateUserShowPokers(const std::vector<int>& cards) {
    pokerSize -= static_cast<int>(cards.size());
    shown.table = cards;
}

void DDZPlayer::updateShowdownPokers(const std::vector<int>& cards) {
    if (isUser()) return;
    const std::vector<int> drawn = cards;  // cards may be showdownPokers itself
    showdownPokers = drawn;
    shown.showdown = drawn;
}

void DDZPlayer::updateInfo(const Json& fields) {
    // Fields that are absent keep their old values, so a partial update is fine. Without a record
    // the whole update is dropped.
    if (!fields.is_object() || info.is_null()) return;
    if (fields.contains("score")) {
        info["score"] = fields["score"];
        shown.money = HCUtilsAide::formatNumberUnit(fields["score"]);
    }
    // The title and level are stored under other keys than they arrive with: "usertitle" and
    // "userlevel".
    if (fields.contains("title")) info["usertitle"] = fields["title"];
    if (fields.contains("level")) info["userlevel"] = fields["level"];
    if (fields.contains("matchrank")) info["matchrank"] = fields["matchrank"];
    if (fields.contains("luckvalue")) info["luckvalue"] = fields["luckvalue"];
}

bool DDZPlayer::isMale(const Json& record) {
    const Json& gender = HCFields::field(record, "gender");
    // Only null and false count as not male; any other value, even 0 or an empty string, counts as
    // male.
    return !gender.is_null() && !(gender.is_boolean() && !gender.get<bool>());
}

std::string DDZPlayer::getGameAvatarImage(bool stepPokering) const {
    // The order sets the priority: the robot picture hides all others, then comes the empty seat,
    // then the role. With stepPokering a landlord whose gender is false gets
    // "ddz_avatar_landlord_girl"; without it the role is ignored and the same record gives
    // "ddz_avatar_girl".
    if (isRobot) return "ddz_avatar_robot";
    if (empty()) return "ddz_avatar_default";
    if (stepPokering) {
        if (landlord) return isMale(info) ? "ddz_avatar_landlord_boy" : "ddz_avatar_landlord_girl";
        return "ddz_avatar_farmer_boy";
    }
    return getAvatarImage(info);
}

std::string DDZPlayer::getAvatarImage(const Json& record) {
    if (!record.is_object()) return "ddz_avatar_default";
    return isMale(record) ? "ddz_avatar_boy" : "ddz_avatar_girl";
}
