#pragma once
// The dice double-up's screen as its model sees it (SHZThanGamePage): the dealer shakes two dice, the board
// takes the player's call, the thrown dice are revealed, a right call may be collected (added to the score,
// back to the main screen) or staked again, a wrong one shows the loss and returns after 3 s; the strip at
// the top shows the last twelve outcomes of every double-up of the run. It shows what it reads of the
// throw's state and of the history (handed to it as const references when the screen opens); it never
// calls the model or the view. The player's call and a throw to note go to the callbacks the view wires to
// the model. The view owns it; its delayed steps run on the view's own actions and stop with it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/games/shz/thanGame/SHZThanGamePage.h"
#include "app/games/shz/thanGame/SHZThanGameRules.h"
#include "engine/core/Node.h"

class ViewBase;
namespace engine {
class Sprite;
namespace ui {
class TextBMFont;
}
}  // namespace engine

class SHZThanGameScreen final : public SHZThanGamePage {
public:
    static constexpr const char* _theTimerKey = "shz_Second";
    static constexpr const char* kMainScene = "shz.mainGame.SHZMainGameLayerView";
    static constexpr const char* kScore = "Second_score";
    static constexpr const char* kWinLabel = "Second_winLabel";
    static constexpr const char* kLossLabel = "Second_lossLabel";
    // The buttons: collect, continue, the player's head, the three areas of the board and their arrows
    // (small, draw, big).
    static constexpr const char* kCollect = "Second_shoufenBtn";
    static constexpr const char* kContinue = "Second_jixuBtn";
    static constexpr const char* kHead = "Second_headBtn";
    static constexpr std::array<const char*, 3> kAreas{"Second_yaXiaoBtn", "Second_yaHeBtn", "Second_yadaBtn"};
    static constexpr std::array<const char*, 3> kArrows{"Second_jiantouXiaoBtn", "Second_jiantouHeBtn",
                                                        "Second_jiantouDaBtn"};

    // What the screen reports for the model to act on.
    struct Reports {
        // The player called (0 small, 1 draw, 2 big): the call goes to the server.
        std::function<void(int call)> called;
        // The thrown outcome is shown: it joins the history.
        std::function<void()> thrownNoted;
    };

    // `scene` is the double-up view: the screen's nodes are found under it and its delays run on it.
    explicit SHZThanGameScreen(ViewBase& scene);
    SHZThanGameScreen(const SHZThanGameScreen&) = delete;
    SHZThanGameScreen& operator=(const SHZThanGameScreen&) = delete;
    ~SHZThanGameScreen() override;

    // The screen opened with the model's throw (none without a model) and the history (both outlive the
    // screen) and the view's wiring: the stake comes from the screen this one replaces, the dealer starts
    // shaking.
    void screenOpened(const SHZThanGameState* state, const std::vector<int>& notes, Reports reports);
    // The screen closed: the strip is forgotten, the sounds and the urging timer stop.
    void screenClosed();

    // SHZThanGamePage.
    void getDataForServerAction() override;

    void setScore(std::int64_t won, std::int64_t stake);
    void forAssignment();
    void setShoufenJixuBtn(bool on);
    void isAcailableBtn(const engine::NodePtr& button, bool on);
    void setButtonBrightAndTouchenable(bool on);
    void heGuanActionStart();
    void heGuanActionTwo();
    // A dealer animation: its y first, then its frames once (then `done`) or for ever.
    void createHeGuanMood(const SHZThanGameRules::Mood& mood, std::function<void()> done = {});
    void pressureBigOrSmall(const engine::NodePtr& sprite, const std::string& prefix, int frames,
                            double seconds = 0.15);
    void judgePlayerWin();
    void showWinningAndLosing(bool won);
    void jiXuAnNiuCallbackFun();
    void yaZhuAnNiuCallbackFun(int call, float x);
    void collect();
    void AddRecordResult();
    void replaceRecordPlate();
    void setServerResult();

    // The history plates in the strip, in the order of the model's notes; emptied when the screen closes.
    static std::vector<std::shared_ptr<engine::Sprite>>& _plates();

    std::shared_ptr<engine::ui::TextBMFont> scoreLabel, winLabel, lossLabel;
    std::int64_t stake = 0;

private:
    // A step after a delay, on the view's own actions (it goes with the view).
    void later(double seconds, std::function<void()> step);
    void playSound(const std::string& name);
    engine::NodePtr nodeNamed(const char* name) const;
    std::shared_ptr<engine::Sprite> sprite(const char* name) const;
    void showText(const char* name, const std::string& text);
    std::shared_ptr<engine::Sprite> plate(int outcome, bool flash);

    ViewBase& scene_;
    const SHZThanGameState* state_ = nullptr;
    const std::vector<int>* notes_ = nullptr;
    Reports reports_;
};
