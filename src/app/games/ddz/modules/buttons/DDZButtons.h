#pragma once
// The landlord table's eight button groups: which shows in which phase, when each button is enabled,
// what each sends (JSON texts, DDZMsgBody), the open-hand offer with its countdown, and the automatic
// actions that answer for the user when a turn times out or trustee is on. The model shows and hides the
// groups; the hand row sets Reselect and Play; the prompt answers Prompt.
//
// Built by the table screen (`init`) over the table's scene, with what it reads of the table and where its
// touches go (the view routes them to the model); it never calls the model or the view. Not built (a
// model under test) it keeps its flags and the lines of what it was asked ("showCallButtons true") and
// touches no node.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

class DDZModules;
struct DDZGameInfo;
class DDZPokerHand;
class DDZPrompt;
class ViewBase;
struct DDZTableState;
struct MessageEntry;
namespace engine::ui {
class Button;
}  // namespace engine::ui

class DDZButtons {
public:
    // Keyed waits of the buttons.
    static constexpr const char* kAutoActionKey = "DDZAutoAction";
    static constexpr const char* kRobotActionKey = "DDZButtonsRobotAction";
    static constexpr const char* kShowdownKey = "DDZButtonsShowdown";
    static constexpr const char* kPassKey = "DDZButtonPass";

    // What the buttons' touches change of the table: the view routes them to the model.
    struct Routes {
        // A button's message with its JSON text body.
        std::function<void(const MessageEntry&, const std::string&)> send;
        // The user's play leaves the hand (see DDZModel::updateUserShowPokers).
        std::function<bool(const std::vector<int>& cards, int type, int mainValue)> userPlayed;
        std::function<void()> userStatusHidden;
        std::function<void()> userStandUpCleared;
    };
    // What the buttons read and use of the table.
    struct Table {
        const DDZTableState* state = nullptr;
        // The user's prompt: the user's cards and the play to beat.
        DDZPrompt* prompt = nullptr;
        DDZPokerHand* hand = nullptr;
        // The components, made anew with each build of the table.
        std::function<DDZModules&()> modules;
        // Card numbers as the table's server writes them.
        std::function<std::vector<int>(const std::vector<int>&)> serverNumbers;
        Routes routes;
    };

    // Binds every button of the scene's groups to its action.
    void init(ViewBase& scene, Table table);
    // Open-hand ratio back to 1, the time-out count cleared.
    void reset();
    void hideAllButtons();

    void showWaitButtons(bool show);
    void showShowdownButtons(bool show);
    void showShowdownPlayButtons(bool show);
    void showCallButtons(bool show);
    void showPlayButtons(bool show);
    void showRobotButtons(bool show);

    // Button actions; `sender` names the button where the action reads it.
    void onClickChangeDesk();
    void onClickReady();
    void onClickShowdownReady();
    void onClickShowdown(const engine::NodePtr& sender);
    void onClickShowdownMake();
    void onClickShowdownPlay();
    void onClickCall();
    void onClickUnCall();
    void onClickCallScore(const engine::NodePtr& sender);
    void onClickReselect();
    // True when the selection was legal and went out.
    bool onClickPlay();
    void onClickPass();
    // The suggestion raised in the hand row; none: Pass instead.
    std::vector<int> onClickPrompt();
    void onClickRobot();

    // The open-hand ratio goes out and the offer closes.
    void doClickShowdown(int ratio);
    // One step of the offer's countdown: that button is withdrawn.
    void updateShowdownButton(const std::string& name);

    // The turn clock of a seat (none: nobody acts): arms or answers the user's turn.
    void showClock(const std::optional<std::string>& seat, int seconds);
    // Automatic actions.
    void onTimeoutAction();
    void onRobotAction(double delay);
    void onAutoActionPlay();
    void onAutoActionPoker();
    void onAutoActionPassBig();
    void autoRobotTimeAdd(bool counted);
    void autoRobotTimeReset() { autoActionTime = 0; }
    void autoRobotReset();

    std::shared_ptr<engine::ui::Button> getButton(const std::string& name) const;
    // The button's enabled state; its "Image_Disable" shows exactly while it is disabled.
    void setEnable(const std::string& name, bool flag);
    void setGroupDisplay(const std::string& group, bool flag);
    bool isGroupShown(const std::string& group) const;

    // Send Ready by itself whenever the wait group shows, until the next deal.
    bool autoReady = false;
    // 1 none, 2-4 from the offer, 5 Ready with open hand.
    int showdownRatio = 1;
    // The user's last turn ended by a time-out; consecutive time-outs.
    bool autoRobotAction = false;
    int autoActionTime = 0;

    // What the model asked, in order.
    std::vector<std::string> calls;

private:
    void record(const std::string& call, bool flag) { calls.push_back(call + (flag ? " true" : " false")); }
    void bind(const char* group, const char* button,
              std::function<void(DDZButtons&, const engine::NodePtr&)> action);
    void addClick(const char* group, const char* button, void (DDZButtons::*action)());
    void addClick(const char* group, const char* button, void (DDZButtons::*action)(const engine::NodePtr&));
    void addClick(const char* group, const char* button, void (*action)(DDZButtons&));
    void send(const MessageEntry& entry, const std::string& body);
    // The offer's countdown from the step that withdraws the button of that ratio.
    void armShowdownStep(int ratio);

    // The table's scene while the buttons are built, else null.
    std::shared_ptr<engine::Node> scene() const { return scene_.lock(); }
    engine::NodePtr groupNode(const std::string& group) const;
    // What the table says, or its defaults while the buttons are not built.
    const DDZGameInfo& gameInfo() const;
    DDZPrompt& prompt();
    DDZModules* modules() const;
    bool userLeads() const;

    std::weak_ptr<engine::Node> scene_;
    ViewBase* view_ = nullptr;
    Table table_;
    std::map<std::string, std::weak_ptr<engine::ui::Button>> buttonTab;
};
