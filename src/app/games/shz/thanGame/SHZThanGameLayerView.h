#pragma once
// The dice double-up: the dealer shakes two dice, the player calls small, draw or big on the board, the
// server throws and answers with the dice and the new amount. A right call may be collected (added to the
// score, back to the main screen) or staked again; a wrong one shows the loss and returns after 3 s. The
// strip at the top shows the last twelve outcomes of every double-up of the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/games/shz/thanGame/SHZThanGameLayerModel.h"
#include "app/games/shz/thanGame/SHZThanGameRules.h"
#include "packages/mvc/ViewBase.h"

namespace engine {
class Sprite;
namespace ui {
class TextBMFont;
}
}  // namespace engine

class SHZThanGameLayerView : public ViewBase, public SHZThanGamePage {
public:
    static const ViewClass& viewClass();
    static constexpr const char* _theTimerKey = "shz_Second";
    static constexpr const char* kMainScene = "shz.mainGame.SHZMainGameLayerView";
    static constexpr const char* kScore = "Second_score";
    static constexpr const char* kWinLabel = "Second_winLabel";
    static constexpr const char* kLossLabel = "Second_lossLabel";

    void onCreate() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& sender) override;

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
    std::shared_ptr<SHZThanGameLayerModel> model() const;
    std::weak_ptr<SHZThanGameLayerView> weakSelf();
    // A step after a delay, on the screen's own actions (it goes with the screen).
    void later(double seconds, std::function<void()> step);
    void playSound(const std::string& name);
    engine::NodePtr node(const char* name) const { return field(name); }
    std::shared_ptr<engine::Sprite> sprite(const char* name) const;
    void showText(const char* name, const std::string& text);
    std::shared_ptr<engine::Sprite> plate(int outcome, bool flash);

    std::shared_ptr<SHZThanGameLayerModel> model_;
};
