#include "app/games/ddz/types/DDZOfflineView.h"

#include "app/core/HCFields.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(DDZOfflineView, DDZView, "app.games", "ddz.types.DDZOfflineView", .RESOURCE_FILENAME = "DDZ",
        .RESOURCE_PREFIX = "DDZ_");

void DDZOfflineView::showClock(const std::optional<std::string>&, int) {}

std::vector<int> DDZOfflineView::getPokerNumbers(const Json& list, bool keepOrder) const {
    std::vector<int> numbers;
    if (list.is_array()) {
        for (const Json& n : list)
            numbers.push_back(HCFields::integerOf<int>(n, "carddata", -1));
    }
    if (!keepOrder) DDZPrompt::sortPokers(numbers);
    return numbers;
}

std::vector<int> DDZOfflineView::getServerPokerNumbers(const std::vector<int>& numbers) const {
    return numbers;
}
