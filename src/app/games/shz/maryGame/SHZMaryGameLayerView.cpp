/*
 * Wires the Mary screen's model, its adapter and the view lifecycle together. Opening connects the
 * adapter's timer reports to the model and hands the model the adapter as its page, so an ask runs
 * from the adapter's wait through the view to the model, while results go from the model straight
 * to the adapter. The stored callbacks hold the view weakly, and closing shuts the adapter before
 * the model is released.
 */
#include "app/games/shz/maryGame/SHZMaryGameLayerView.h"

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsMouse.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

SpriteFrameLists imageFolders() {
    SpriteFrameLists lists;
    const std::string main = "Games/SHZ/MainGameScene/Sources/Image/";
    lists.imageFolders = {main + "ButtonAndLights", main + "LineAndWindows", "Games/SHZ/MaryGame/Sources/Image",
                          main + "Result/result10"};
    for (int t = 1; t <= 9; ++t)
        lists.imageFolders.push_back(main + "Result/result" + std::to_string(t));
    return lists;
}

}  // namespace

HC_VIEW(SHZMaryGameLayerView, ViewBase, "app.games", "shz.maryGame.SHZMaryGameLayerView",
        .RESOURCE_FILENAME = "SHZMaryGame", .RESOURCE_PREFIX = "Mary_", .RESOURCE_SPRITE_FRAME = imageFolders,
        .BACK_VIEW = std::string(SHZMaryGameLayerView::kMainScene),
        .keyHandler = viewMethod(&SHZMaryGameLayerView::keyHandler));

// Falls back to getMod() while model_ is unset, before onCreate and after onClose; the result can
// still be null, so callers check it.
std::shared_ptr<SHZMaryGameLayerModel> SHZMaryGameLayerView::model() const {
    return model_ ? model_ : std::dynamic_pointer_cast<SHZMaryGameLayerModel>(getMod());
}

std::weak_ptr<SHZMaryGameLayerView> SHZMaryGameLayerView::weakSelf() {
    return std::static_pointer_cast<SHZMaryGameLayerView>(shared_from_this());
}

void SHZMaryGameLayerView::onCreate() {
    ViewBase::onCreate();
    model_ = std::dynamic_pointer_cast<SHZMaryGameLayerModel>(getMod());
    const engine::NodePtr layout = getResourceNode();
    if (!layout) return;
    layout->setLocalZOrder(kLayoutZ);
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    SHZMaryGameScreen::Reports reports;
    reports.stepTimerCalled = [self] {
        if (auto view = self.lock(); view && view->model()) view->model()->inCircles();
    };
    reports.askDue = [self] {
        if (auto view = self.lock()) view->getDataFromServer();
    };
    const auto bind = [self](const engine::NodePtr& button) {
        if (auto view = self.lock()) services().HCUtilsMouse().addClick(button, view);
    };
    if (model_) {
        // The adapter keeps a pointer to this state until it is closed, and it needs its parts
        // before the model can call it as a page, so opened comes before pageAttached.
        screen.opened(*this, *layout, model_->state(), std::move(reports), bind);
        std::shared_ptr<SHZMaryGameLayerView> owner = self.lock();
        // The pointer aims at the screen member but shares the view's ownership, so the model's
        // weak page expires together with the view.
        model_->pageAttached(std::shared_ptr<SHZMaryGamePage>(owner, &screen));
    }
}

void SHZMaryGameLayerView::onShow() {
    ViewBase::onShow();
    screen.shown();
}

void SHZMaryGameLayerView::onClose() {
    ViewBase::onClose();
    // Closing the adapter drops its pointer into the model's state, which has to happen before
    // model_ is reset below.
    screen.closed();
    stopAllActions();
    if (auto mine = model()) mine->screenClosed();
    model_.reset();
}

void SHZMaryGameLayerView::getDataFromServer() {
    if (auto mine = model()) mine->sendMessageMyGame();
}

void SHZMaryGameLayerView::keyHandler() {
    const LocalLanguage& texts = *LocalDataSystem::instance().localLanguage();
    PromptInfo info;
    info.title = texts.text("infoPrompt");
    info.content = texts.text("maryBackPrompt");
    std::weak_ptr<SHZMaryGameLayerView> self = weakSelf();
    // The model is looked up when the player confirms, not when the prompt opens, so a view gone
    // by then does nothing.
    info.doneFun = [self](const std::any&) {
        if (auto view = self.lock(); view && view->model()) view->model()->collect();
    };
    services().HCPromptCtrl().showTipAlert(info);
}

void SHZMaryGameLayerView::touchUp(const engine::NodePtr& sender) {
    if (!sender) return;
    if (sender->name() == SHZMarySettlement::kDoubleUp) {
        // The total stays as the double-up's stake.
        services().HCUIManager().showScene(kDoubleUpScene);
    } else if (sender->name() == SHZMarySettlement::kCollect) {
        if (auto mine = model()) mine->collect();
    }
}
