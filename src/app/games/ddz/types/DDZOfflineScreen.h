#pragma once
// The offline table's screen: the offline server's card lists carry card numbers (nothing is
// converted), and there is no turn clock, so no time-out and no trustee after time-outs.
#include "app/games/ddz/DDZTableScreen.h"

class DDZOfflineScreen : public DDZTableScreen {
public:
    using DDZTableScreen::DDZTableScreen;

    void showClock(const std::optional<std::string>& seat, int seconds) override;
    std::vector<int> getPokerNumbers(const Json& list, bool keepOrder) const override;
    std::vector<int> getServerPokerNumbers(const std::vector<int>& numbers) const override;
};
