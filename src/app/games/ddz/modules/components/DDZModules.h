#pragma once
// The landlord table's components as the table calls them. The game panel is a view of its own, shown
// over the table; the animator, sound, counter, result, user panel, luck box, robot and clock do nothing
// yet, and every call to any of them is kept in order as a line ("sound.playSound Audio_Step_Come_In"),
// since the calls are the table's contract with them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DDZGamePanel;
class ViewBase;

class DDZModules {
public:
    using Json = nlohmann::ordered_json;

    // Makes the game panel and shows it over the table view.
    void init(ViewBase& table);
    std::shared_ptr<DDZGamePanel> gamePanel() const { return gamePanel_.lock(); }

    // Game panel.
    void updateGameInfo(const Json& checkin);
    void updateMutipleScore(const Json& multiple);
    // Cards (-1 face down), or none for the system view; the bottom cards' multiple.
    void updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple);
    void updateRobotEnable(bool enable);
    // Animator.
    void playPokerAnimator(int type);
    void playSpringAnimator();
    void playPlayerAvatarTurned(const std::string& seat);
    void playPlayerAvatarCome(const std::string& seat);
    // Sound.
    void playSound(const std::string& name);
    void playSoundByPlayer(const std::string& name, const std::string& seat);
    void playPokerSound(int type, int mainValue, const std::string& seat);
    // Counter.
    void counterReset(const std::vector<int>& cards);
    void counterCut(const std::vector<int>& cards);
    void showLimitInfo(bool show);
    // Result, user panel, luck box, robot, clock.
    void showWithInfo(const Json& result);
    void updateUserPanel();
    void updateLuckbox();
    void resetRobot();
    // Trustee stays off whatever is asked: the robot component does nothing yet.
    bool isRobot() const { return false; }
    void switchRobot(bool on);
    void showClock(const std::optional<std::string>& seat, int seconds);

    std::vector<std::string> calls;

private:
    void record(std::string line) { calls.push_back(std::move(line)); }

    std::weak_ptr<DDZGamePanel> gamePanel_;
};
