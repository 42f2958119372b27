#pragma once
// The Mary bonus screen, "shz.maryGame.SHZMaryGameLayerView": a ring of 24 icons around four centre reel
// windows (layout "SHZMaryGame"). Each turn is asked of the server (150/3); its reply decides the four
// centre symbols, the ring's symbol and the running total, and the light runs around the ring (slow,
// fast, slow), the centre windows stop and what the landing and the centre runs won shows. An exit on the
// ring uses up one Mary game; after the last one the settlement offers the dice double-up or collecting.
// The back key asks before it collects and leaves. The view owns the model and the screen adapter
// (SHZMaryGameScreen), hands the model the adapter as its page and routes touches, the adapter's reports
// and its own lifecycle to the model.
#include <memory>

#include "app/games/shz/maryGame/SHZMaryGameLayerModel.h"
#include "app/games/shz/maryGame/SHZMaryGameScreen.h"
#include "packages/mvc/ViewBase.h"

class SHZMaryGameLayerView : public ViewBase {
public:
    static const ViewClass& viewClass();
    static constexpr const char* kMainScene = "shz.mainGame.SHZMainGameLayerView";
    static constexpr const char* kDoubleUpScene = "shz.thanGame.SHZThanGameLayerView";
    static constexpr int kLayoutZ = 2;

    void onCreate() override;
    void keyHandler();
    void onShow() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& sender) override;
    // Asks the model to send the request.
    void getDataFromServer();

    SHZMaryGameScreen screen;

private:
    std::shared_ptr<SHZMaryGameLayerModel> model() const;
    std::weak_ptr<SHZMaryGameLayerView> weakSelf();

    std::shared_ptr<SHZMaryGameLayerModel> model_;
};
