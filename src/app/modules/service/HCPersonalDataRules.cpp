/*
 * Decides, from plain values and without touching the popup or the record, what a typed nickname
 * or a server reply leads to. The results are small structs that the view and model act on. The
 * only outside state read is the language table, for the alert texts.
 */
#include "app/modules/service/HCPersonalDataRules.h"

#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsUnicode.h"
#include "app/utils/HCUtilsView.h"

namespace HCPersonalDataRules {
namespace {

// Before the language table is there the text is empty; the alert still exists and is shown with
// blank words.
std::string text(const char* key) {
    const auto& texts = LocalDataSystem::instance().localLanguage();
    return texts ? texts->text(key) : std::string();
}

Alert alert(const char* titleKey, const char* textKey) {
    return {text(titleKey), text(textKey)};
}

}  // namespace

NickNameCheck checkNickName(const std::string& typed, const std::string& current) {
    NickNameCheck check;
    std::string name = typed;
    const HCChecked<std::string> width = HCUtilsView::formatNickName(typed);
    if (!width.value) {
        check.alert = Alert{"提示", width.refusal};
        // Clearing the copy makes a name that is too wide leave at the next test, carrying the
        // width alert and with send still false.
        name.clear();
    }
    if (name.empty() || name == current) return check;
    // A false result is the refusal here: it brings the alert and ends the check.
    if (!HCUtilsView::findIsSpecialCharacters(name)) {
        check.alert = alert("infoPrompt", "specialCharacters");
        return check;
    }
    // An empty result means the name could not be converted, so it is refused before it reaches
    // the server.
    if (!HCUtilsUnicode::utf8_to_unicode(name)) {
        check.alert = alert("rewardPrompt", "specialCharacters");
        return check;
    }
    check.send = true;
    return check;
}

ReplyEffect nickNameReply(int errorCode) {
    switch (errorCode) {
        case 0:
            return {true, alert("rewardPrompt", "nickSuccessfulPrompt")};
        case 1:
            return {false, alert("infoPrompt", "nickRepeatPrompt")};
        case 2:
            return {false, alert("infoPrompt", "nickFailurePrompt")};
        case 3:
            return {false, alert("infoPrompt", "nickFailure")};
        case 4:
            return {false, alert("infoPrompt", "specialCharacters")};
        default:
            // Unknown codes, including the -1 used for a missing ErrorCode, change nothing and
            // show nothing.
            return {};
    }
}

ReplyEffect genderReply(int errorCode) {
    // Success is silent, since the new icon and avatar show it; a code other than 0 or 2 is
    // refused without an alert.
    if (errorCode == 0) return {true, std::nullopt};
    if (errorCode == 2) return {false, alert("nickFailurePrompt", "sexErray")};
    return {};
}

std::pair<int, int> faceRange(int gender) {
    // Any gender but 1 takes the range 1 to 3, so a valid range comes back for every input.
    return gender == 1 ? std::pair{4, 5} : std::pair{1, 3};
}

std::string genderIcon(int gender) {
    return gender == 2 ? "Personal_nannvtibiao1" : "Personal_nannvtibiao2";
}

std::string avatarImage(std::int64_t faceId) {
    return "Public_touxiangsucai1_" + std::to_string(faceId);
}

}  // namespace HCPersonalDataRules
