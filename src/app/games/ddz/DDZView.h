#pragma once
// The landlord table, "ddz.DDZView" (layout "DDZ"): the three seats, the user's hand row, the button
// groups and the components, drawn from the table's state as its model tells it (DDZTablePage). The view
// offers the model's operations under the names the buttons and the offline table use, and forwards
// them; it keeps the nodes, the model keeps the state.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/ddz/DDZModel.h"
#include "app/games/ddz/modules/buttons/DDZButtons.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app/games/ddz/modules/player/DDZPlayerNodes.h"
#include "app/games/ddz/modules/player/DDZPokerHand.h"
#include "app/modules/game/HCGame.h"

class DDZView : public HCGame, public DDZTablePage {
public:
    static const ViewClass& viewClass();

    // Every wait of the table begins with it; they stop when the table closes.
    static constexpr const char* kWaitPrefix = "DDZ";

    void onCreate() override;
    void onClose() override;
    // The back key closes an open popup and otherwise does nothing.
    void keyHandler() {}

    // DDZTablePage.
    void loadGameModules() override;
    void seatsChanged() override;
    void dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) override;
    void updatePokers(const std::vector<int>& cards) override;
    void showClock(const std::optional<std::string>& seat, int seconds) override;
    DDZButtons& buttons() override { return gameButtons; }
    DDZModules& modules() override { return *modules_; }

    // The table's operations, as the buttons and the components call them.
    const DDZGameInfo& gameInfo() const;
    const DDZPlayer* playerByID(const nlohmann::ordered_json& userid) const;
    const DDZPlayer* playerByChairID(const nlohmann::ordered_json& chair) const;
    const DDZPlayer* playerBySeat(const std::string& seat) const;
    bool playerIsUser(const nlohmann::ordered_json& record) const;
    static std::string playerSeatByPosition(int chair, int userChair);
    bool updateUserShowPokers(const std::vector<int>& cards, int type, int mainValue);
    void updatePlayerStatu(const std::string& seat);
    void resetScene();
    // A button's message with its JSON text body, through the model.
    void sendGameMsg(const MessageEntry& entry, const std::string& body);
    // What the buttons read and change of the table.
    bool isUserPlayAction() const;
    DDZPrompt& promptUser();
    const std::vector<int>& userPokers() const;
    void hideUserStatu();
    void clearUserStandUp();

    // The seats' nodes in the order User, Left, Right.
    std::array<DDZPlayerNodes, 3> playerAll;
    DDZPokerHand userPokerHand;
    DDZButtons gameButtons;

    std::shared_ptr<DDZModel> model() const;

private:
    // The Reselect and Play buttons follow the selection.
    void enablePlayButtons(bool anySelected);

    // Made anew with each build of the table's parts.
    std::unique_ptr<DDZModules> modules_ = std::make_unique<DDZModules>();
};
