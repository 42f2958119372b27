/*
 * Converts between the server's card bytes and the card numbers used at the table, through
 * DDZPoker's lookups.
 */
#include "app/games/ddz/DDZTablePage.h"

#include "app/core/HCFields.h"
#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"

using Json = nlohmann::ordered_json;

std::vector<int> DDZTablePage::getPokerNumbers(const Json& bytes, bool keepOrder) const {
    std::vector<int> numbers;
    if (bytes.is_array()) {
        for (const Json& byte : bytes)
            numbers.push_back(DDZPoker::getPokerNumber(HCFields::integerOf<int>(byte, "carddata", -1)));
    }
    // Sorting works on the converted numbers, so it has to follow the loop.
    if (!keepOrder) DDZPrompt::sortPokers(numbers);
    return numbers;
}

std::vector<int> DDZTablePage::getServerPokerNumbers(const std::vector<int>& numbers) const {
    std::vector<int> bytes;
    for (int n : numbers) {
        // Skipped numbers make the result shorter than the input.
        if (const auto byte = DDZPoker::getServerPokerNumber(n)) bytes.push_back(*byte);
    }
    return bytes;
}

