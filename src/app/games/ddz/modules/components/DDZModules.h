#pragma once
// The landlord table's components (game panel, animator, sound, counter, result, user panel, luck box,
// robot, clock) as the table calls them. What each shows or plays comes with the components; for now the
// calls are kept in order as lines ("sound.playSound Audio_Step_Come_In"), since they are the table's
// contract with them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DDZModules {
public:
    using Json = nlohmann::ordered_json;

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
};
