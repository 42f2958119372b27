#pragma once
// The dice double-up, "shz.thanGame.SHZThanGameLayerView" (layout "SHZThanGame"). It owns the model
// (through ViewBase) and the screen (SHZThanGameScreen, which the model tells what the server threw through
// SHZThanGamePage); it hands the screen the model's throw, the history and its reports, and the model the
// screen weakly. It implements no page: it routes the board's, the buttons' and the head's touches.
#include <memory>

#include "app/games/shz/thanGame/SHZThanGameLayerModel.h"
#include "app/games/shz/thanGame/SHZThanGameScreen.h"
#include "packages/mvc/ViewBase.h"

class SHZThanGameLayerView : public ViewBase {
public:
    static const ViewClass& viewClass();
    static constexpr const char* _theTimerKey = SHZThanGameScreen::_theTimerKey;
    static constexpr const char* kMainScene = SHZThanGameScreen::kMainScene;
    static constexpr const char* kScore = SHZThanGameScreen::kScore;
    static constexpr const char* kWinLabel = SHZThanGameScreen::kWinLabel;
    static constexpr const char* kLossLabel = SHZThanGameScreen::kLossLabel;

    void onCreate() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& sender) override;

    // The double-up's screen (tests reach its labels here).
    SHZThanGameScreen screen{*this};

private:
    std::shared_ptr<SHZThanGameLayerModel> model() const;
};
