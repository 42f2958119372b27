#pragma once
// The landlord table, "ddz.DDZView" (layout "DDZ"): it owns the model, the screen's parts (the three
// seats, the user's hand row, the button groups and the components) and the table screen
// (DDZTableScreen), which draws what the model tells it over those parts. When it opens it hands the
// model the screen and routes the buttons' touches to the model; it implements no page.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/games/ddz/DDZModel.h"
#include "app/games/ddz/DDZTableScreen.h"
#include "app/games/ddz/modules/buttons/DDZButtons.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app/games/ddz/modules/player/DDZPlayerNodes.h"
#include "app/games/ddz/modules/player/DDZPokerHand.h"
#include "app/modules/game/HCGame.h"

class DDZView : public HCGame {
public:
    static const ViewClass& viewClass();

    DDZView();

    // Every wait of the table begins with it; they stop when the table closes.
    static constexpr const char* kWaitPrefix = "DDZ";

    void onCreate() override;
    void onClose() override;
    // The back key closes an open popup and otherwise does nothing.
    void keyHandler() {}

    // The parts: the seats' nodes in the order User, Left, Right, the hand row and the buttons.
    std::array<DDZPlayerNodes, 3> playerAll;
    DDZPokerHand userPokerHand;
    DDZButtons gameButtons;
    // The components, made anew with each build of the table's parts.
    DDZModules& modules() { return *modules_; }

    // What the model tells the screen.
    DDZTableScreen& screen() { return *screen_; }

    std::shared_ptr<DDZModel> model() const;

protected:
    // A table of other conventions shows through a screen of its own, made over these parts.
    DDZTableScreen::Parts parts() { return {playerAll, userPokerHand, gameButtons, modules_}; }
    void showThrough(std::unique_ptr<DDZTableScreen> screen) { screen_ = std::move(screen); }

private:
    // The buttons' touches, routed to the model.
    DDZButtons::Routes routes();

    std::unique_ptr<DDZModules> modules_ = std::make_unique<DDZModules>();
    // Declared after the parts, so it goes first.
    std::unique_ptr<DDZTableScreen> screen_;
};
