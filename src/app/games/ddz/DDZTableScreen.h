#pragma once
// The landlord table's screen as its model sees it: DDZTablePage told to the screen's parts (the seats,
// the hand row, the button groups and the components). It draws what the model passes in and what it
// reads of the table's state (a const reference handed when the table opens); it never calls the model
// or the view. The buttons' touches go where the view routes them (to the model). The view owns it
// beside the parts, declared after them, and hands the model its page weakly.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/ddz/DDZTablePage.h"
#include "app/games/ddz/modules/buttons/DDZButtons.h"
#include "app/games/ddz/modules/player/DDZPlayerNodes.h"

class DDZModules;
class DDZPokerHand;
class DDZPrompt;
class ViewBase;
struct DDZTableState;

class DDZTableScreen : public DDZTablePage {
public:
    // The parts of the table screen, owned by the view.
    struct Parts {
        std::array<DDZPlayerNodes, 3>& seats;
        DDZPokerHand& hand;
        DDZButtons& buttons;
        // Made anew with each build of the table's parts.
        std::unique_ptr<DDZModules>& modules;
    };

    // `scene` is the table view: the screen's nodes are found under it.
    DDZTableScreen(ViewBase& scene, Parts parts);
    DDZTableScreen(const DDZTableScreen&) = delete;
    DDZTableScreen& operator=(const DDZTableScreen&) = delete;

    // The table opened: the model's state and the user's prompt (both outlive the screen), and where the
    // buttons' touches go.
    void opened(const DDZTableState& state, DDZPrompt& prompt, DDZButtons::Routes routes);

    // DDZTablePage.
    void loadGameModules() override;
    void seatsChanged() override;
    void dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) override;
    void updatePokers(const std::vector<int>& cards) override;
    void showClock(const std::optional<std::string>& seat, int seconds) override;
    DDZButtons& buttons() override { return parts_.buttons; }
    DDZModules& modules() override { return *parts_.modules; }

private:
    // The Reselect and Play buttons follow the selection.
    void enablePlayButtons(bool anySelected);

    ViewBase& scene_;
    Parts parts_;
    const DDZTableState* state_ = nullptr;
    DDZPrompt* prompt_ = nullptr;
    DDZButtons::Routes routes_;
};
