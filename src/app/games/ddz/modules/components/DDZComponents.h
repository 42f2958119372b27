#pragma once
// The landlord table's components that show, play and store nothing: the luck box, the turn clock, the
// user's own panel, the settings, talk, the card counter, the result, player details, trustee, the
// animator and the sounds. Each keeps the operations the table knows it by; an operation does nothing
// but note itself ("sound.playSound Audio_Step_Come_In") in the table's call log, since the calls and
// their values are the table's contract with these parts.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ViewBase;

// What the table asked of its components, oldest first.
using DDZCallLog = std::vector<std::string>;
// Adds a line; a long log drops its older half, so a long session does not grow it without end.
void ddzNote(DDZCallLog& log, std::string line);

class DDZComponent {
public:
    // Values the table never passes in this system are taken as they come.
    using Json = nlohmann::ordered_json;

    DDZComponent(const char* field, DDZCallLog& log) : field_(field), log_(&log) {}
    DDZComponent(const DDZComponent&) = delete;
    DDZComponent& operator=(const DDZComponent&) = delete;

protected:
    // Keeps the table view (held weakly: the component does not keep the table open).
    void keepView(const std::shared_ptr<ViewBase>& view) { view_ = view; }
    void note(const std::string& operation, const std::string& values = {});

    std::weak_ptr<ViewBase> view_;

private:
    const char* field_;
    DDZCallLog* log_;
};

// Card numbers as "[53,36,39]".
std::string ddzListed(const std::vector<int>& cards);

class DDZLuckbox : public DDZComponent {
public:
    explicit DDZLuckbox(DDZCallLog& log) : DDZComponent("luckbox", log) {}
    DDZLuckbox& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void updateLuckbox() { note("updateLuckbox"); }
    void processAward() { note("processAward"); }
    void displayLuckbox() { note("displayLuckbox"); }
    void onClickLuckbox() { note("onClickLuckbox"); }
    void onClickMaskButton() { note("onClickMaskButton"); }
    void onClickAward() { note("onClickAward"); }
};

class DDZClock : public DDZComponent {
public:
    explicit DDZClock(DDZCallLog& log) : DDZComponent("clock", log) {}
    DDZClock& preInit();
    void init() { note("init"); }
    // The seat to act, or none when nobody is to act.
    void showClock(const std::optional<std::string>& seat, int seconds);
    void updateTime() { note("updateTime"); }
    void startShake() { note("startShake"); }
};

class DDZUserPanel : public DDZComponent {
public:
    explicit DDZUserPanel(DDZCallLog& log) : DDZComponent("userPanel", log) {}
    DDZUserPanel& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void updateInfo() { note("updateInfo"); }
    void onClickScore() { note("onClickScore"); }
    void onClickModuleCounter() { note("onClickModuleCounter"); }
};

class DDZSettings : public DDZComponent {
public:
    explicit DDZSettings(DDZCallLog& log) : DDZComponent("settings", log) {}
    DDZSettings& preInit();
    void init() { note("init"); }
    void showSettingsView() { note("showSettingsView"); }
    void onClickBack() { note("onClickBack"); }
    void onMusicVolumeClick() { note("onMusicVolumeClick"); }
    void onMusicVolumeChange() { note("onMusicVolumeChange"); }
    void onSoundVolumeClick() { note("onSoundVolumeClick"); }
    void onSoundVolumeChange() { note("onSoundVolumeChange"); }
    void onVibrateSwitchChange() { note("onVibrateSwitchChange"); }
};

class DDZTalk : public DDZComponent {
public:
    explicit DDZTalk(DDZCallLog& log) : DDZComponent("talk", log) {}
    DDZTalk& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void onClickTalk() { note("onClickTalk"); }
    void showTalkBubble(const Json& first, const Json& second, const Json& third);
    void hideTalkBubble() { note("hideTalkBubble"); }
    void onClickTalkButton() { note("onClickTalkButton"); }
    void onClickTalkMask() { note("onClickTalkMask"); }
};

class DDZCounter : public DDZComponent {
public:
    explicit DDZCounter(DDZCallLog& log) : DDZComponent("counter", log) {}
    DDZCounter& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void onClickCounter() { note("onClickCounter"); }
    void startShow() { note("startShow"); }
    // The user's cards when play starts.
    void counterReset(const std::vector<int>& cards) { note("counterReset", ddzListed(cards)); }
    void counterInit() { note("counterInit"); }
    void counterUpdate() { note("counterUpdate"); }
    // The cards of another seat's play.
    void counterCut(const std::vector<int>& cards) { note("counterCut", ddzListed(cards)); }
    void showLimitInfo(bool show) { note("showLimitInfo", show ? "true" : "false"); }
    bool isCounterShowing() const { return false; }
    void onClickBuy() { note("onClickBuy"); }
};

class DDZGameResult : public DDZComponent {
public:
    explicit DDZGameResult(DDZCallLog& log) : DDZComponent("gameresult", log) {}
    DDZGameResult& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    // {overScores, score, landlord, task} at the game's end.
    void showWithInfo(const Json& result) { note("showWithInfo", result.dump()); }
    void loadBoardResult() { note("loadBoardResult"); }
    void onClickContinue() { note("onClickContinue"); }
    void onClickExit() { note("onClickExit"); }
    void onClickTaskAward() { note("onClickTaskAward"); }
    void processTaskAward() { note("processTaskAward"); }
};

class DDZPlayerInfo : public DDZComponent {
public:
    explicit DDZPlayerInfo(DDZCallLog& log) : DDZComponent("playerinfo", log) {}
    DDZPlayerInfo& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void showPlayerInfo() { note("showPlayerInfo"); }
    void onClickPlayerAvatar() { note("onClickPlayerAvatar"); }
    void onClickEffectButton() { note("onClickEffectButton"); }
    void onClickMaskButton() { note("onClickMaskButton"); }
};

// Trustee: `isRobot` is read at every user turn and by the trustee group; nothing turns it on.
class DDZRobot : public DDZComponent {
public:
    explicit DDZRobot(DDZCallLog& log) : DDZComponent("robot", log) {}
    DDZRobot& preInit(const std::shared_ptr<ViewBase>& view);
    void init() { note("init"); }
    void showRobotView() { note("showRobotView"); }
    void switchRobot(bool on) { note("switchRobot", on ? "true" : "false"); }
    void onClickRobotCancel() { note("onClickRobotCancel"); }
    void resetStatus() { note("resetStatus"); }
    void _showRobotView() { note("_showRobotView"); }

    bool isRobot = false;
};

class DDZAnimator : public DDZComponent {
public:
    explicit DDZAnimator(DDZCallLog& log) : DDZComponent("animator", log) {}
    DDZAnimator& preInit();
    void init() { note("init"); }
    void playPokerAnimator(int type) { note("playPokerAnimator", std::to_string(type)); }
    void playVibrate() { note("playVibrate"); }
    void playSpringAnimator() { note("playSpringAnimator"); }
    void playPlayerAnimator(const Json& first, const Json& second, const Json& third);
    void playPlayerAvatarTurned(const std::string& seat) { note("playPlayerAvatarTurned", seat); }
    void playPlayerAvatarCome(const std::string& seat) { note("playPlayerAvatarCome", seat); }
    void _playPlayerAvatarAnimator(const Json& first, const Json& second);
};

// A plain part, not a view.
class DDZSound : public DDZComponent {
public:
    explicit DDZSound(DDZCallLog& log) : DDZComponent("sound", log) {}
    DDZSound& init();
    // A play's sound: its hand type, main value and seat.
    void playPokerSound(int type, int mainValue, const std::string& seat);
    void playSoundByPlayer(const std::string& name, const std::string& seat) {
        note("playSoundByPlayer", name + " " + seat);
    }
    void playSound(const std::string& name) { note("playSound", name); }
};
