#pragma once
// The landlord table against two robots, "ddz.types.DDZOfflineView": the table view with the offline
// server's conventions. Card lists carry card numbers (nothing is converted), and there is no turn clock,
// so no time-out and no trustee after time-outs. Its model (DDZOfflineModel) is the server.
#include "app/games/ddz/DDZView.h"

class DDZOfflineView : public DDZView {
public:
    static const ViewClass& viewClass();

    void showClock(const std::optional<std::string>& seat, int seconds) override;
    std::vector<int> getPokerNumbers(const Json& list, bool keepOrder) const override;
    std::vector<int> getServerPokerNumbers(const std::vector<int>& numbers) const override;
};
