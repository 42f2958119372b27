/*
 * Leaves the turn clock off and reads an offline card list into plain numbers, sorted by DDZPrompt
 * unless the caller wants the order kept.
 */
#include "app/games/ddz/types/DDZOfflineScreen.h"

#include "app/core/HCFields.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"

void DDZOfflineScreen::showClock(const std::optional<std::string>&, int) {}

std::vector<int> DDZOfflineScreen::getPokerNumbers(const Json& list, bool keepOrder) const {
    std::vector<int> numbers;
    if (list.is_array()) {
        // An entry that yields no integer falls back to -1 instead of being dropped.
        for (const Json& n : list)
            numbers.push_back(HCFields::integerOf<int>(n, "carddata", -1));
    }
    if (!keepOrder) DDZPrompt::sortPokers(numbers);
    return numbers;
}

std::vector<int> DDZOfflineScreen::getServerPokerNumbers(const std::vector<int>& numbers) const {
    return numbers;
}
