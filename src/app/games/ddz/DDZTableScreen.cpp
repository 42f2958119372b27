/*
 * Builds the landlord table's parts and redraws them from the model's state. opened has to run
 * first: it stores the state, prompt and touch routes that loadGameModules copies into the
 * buttons' table. loadGameModules then binds the seats, the hand row, the buttons and a new set of
 * components to the scene, and ends by drawing the seats. Dealing, card updates and the clock pass
 * straight on to one part.
 */
#include "app/games/ddz/DDZTableScreen.h"

#include "app/games/ddz/DDZTableState.h"
#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app/games/ddz/modules/player/DDZPlayerNodes.h"
#include "app/games/ddz/modules/player/DDZPokerHand.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "packages/mvc/ViewBase.h"

namespace {

const std::array<const char*, 3> kSeatNodes{"DDZ_Player_User", "DDZ_Player_Left", "DDZ_Player_Right"};

}  // namespace

DDZTableScreen::DDZTableScreen(ViewBase& scene, Parts parts) : scene_(scene), parts_(parts) {}

void DDZTableScreen::opened(const DDZTableState& state, DDZPrompt& prompt, DDZButtons::Routes routes) {
    state_ = &state;
    prompt_ = &prompt;
    routes_ = std::move(routes);
}

void DDZTableScreen::loadGameModules() {
    for (std::size_t i = 0; i < parts_.seats.size(); ++i)
        parts_.seats[i].init(scene_.field(kSeatNodes[i]), i == 0 ? "User" : i == 1 ? "Left" : "Right");
    // The callback checks that the scene is still alive before it touches this screen, and the
    // weak pointer keeps the hand row from holding the view that owns it.
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    parts_.hand.init(scene_.field("DDZ_Layout_HandPokers"), [this, life](bool any) {
        if (auto scene = life.lock()) enablePlayButtons(any);
    });
    parts_.buttons = DDZButtons();
    DDZButtons::Table table;
    table.state = state_;
    table.prompt = prompt_;
    table.hand = &parts_.hand;
    // Looked up at each call, because parts_.modules is replaced below, after the buttons have
    // been set up.
    table.modules = [this]() -> DDZModules& { return *parts_.modules; };
    table.serverNumbers = [this](const std::vector<int>& numbers) { return getServerPokerNumbers(numbers); };
    table.routes = routes_;
    parts_.buttons.init(scene_, std::move(table));
    // The old panel leaves the node tree before the assignment below destroys the components it
    // came from.
    if (auto panel = parts_.modules->gamePanel()) panel->removeFromParent();
    parts_.modules = std::make_unique<DDZModules>();
    parts_.modules->init(std::static_pointer_cast<ViewBase>(scene_.shared_from_this()));
    seatsChanged();
}

void DDZTableScreen::seatsChanged() {
    // Before opened there is no state to draw from.
    if (!state_) return;
    for (std::size_t i = 0; i < parts_.seats.size(); ++i)
        parts_.seats[i].draw(state_->playerAll[i], state_->gameInfo.matchMode());
}

void DDZTableScreen::dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) {
    parts_.hand.dealPokers(dealOrder, sorted);
}

void DDZTableScreen::updatePokers(const std::vector<int>& cards) {
    parts_.hand.updatePokers(cards);
}

void DDZTableScreen::showClock(const std::optional<std::string>& seat, int seconds) {
    parts_.buttons.showClock(seat, seconds);
}

void DDZTableScreen::enablePlayButtons(bool anySelected) {
    const engine::NodePtr group = scene_.field("DDZ_Buttons_Play");
    for (const char* name : {"Button_Reselect", "Button_Play"}) {
        // A child that does not cast to Button is skipped.
        if (auto button =
                std::dynamic_pointer_cast<engine::ui::Button>(HCUtilsView::getHCChildByName(group, name)))
            button->setEnabled(anySelected);
    }
}
