/*
 * Wires the double-up's model to its screen and turns touches into screen actions. A touched area
 * or arrow becomes a call, which the screen reports back through a callback that stores it in the
 * model and sends it. The server's answer travels the other way, from the model to the screen
 * through the attached page. The history is noted by a second callback, when the screen reveals
 * the throw.
 */
#include "app/games/shz/thanGame/SHZThanGameLayerView.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/public/SmallPersonalView.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using S = SHZThanGameScreen;

constexpr const char* kImages = "Games/SHZ/ThanTheTimes/Sources/Image/";

SpriteFrameLists imageFolders() {
    SpriteFrameLists lists;
    for (const char* folder : {"HeGuan", "Gold", "ZuJian"})
        lists.imageFolders.push_back(std::string(kImages) + folder);
    lists.imageFolders.push_back("Games/SHZ/Source/Image");
    lists.imageFolders.push_back("Modules/Public/Source/Image");
    return lists;
}

}  // namespace

HC_VIEW(SHZThanGameLayerView, ViewBase, "app.games", "shz.thanGame.SHZThanGameLayerView",
        .RESOURCE_FILENAME = "SHZThanGame", .RESOURCE_PREFIX = "Second",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{S::kCollect, S::kContinue, S::kAreas[0], S::kAreas[1],
                                                         S::kAreas[2], S::kArrows[0], S::kArrows[1], S::kArrows[2],
                                                         S::kHead},
        .RESOURCE_SPRITE_FRAME = imageFolders);

std::shared_ptr<SHZThanGameLayerModel> SHZThanGameLayerView::model() const {
    return std::dynamic_pointer_cast<SHZThanGameLayerModel>(getMod());
}

void SHZThanGameLayerView::onCreate() {
    ViewBase::onCreate();
    auto m = model();
    std::weak_ptr<SHZThanGameLayerView> self = std::static_pointer_cast<SHZThanGameLayerView>(shared_from_this());
    // Wraps a step so that it looks up the view and its model at the moment it is called. If
    // either is gone the report is dropped, and the weak pointer keeps the screen, a member of the
    // view, from holding its own owner alive.
    auto withModel = [self](auto step) {
        return [self, step](auto... args) {
            auto view = self.lock();
            if (auto mine = view ? view->model() : nullptr) step(*mine, args...);
        };
    };
    // The screen receives the address of the model's state, not a copy, so later throws are
    // visible to it without being passed again. Without a model it gets null and reveals nothing.
    screen.screenOpened(m ? &m->state() : nullptr, SHZThanGameLayerModel::_bet_notes(),
                        {.called = withModel([](SHZThanGameLayerModel& mine, int call) {
                             mine.setWanJiaResult(call);
                             mine.sendMessageMyGame();
                         }),
                         .thrownNoted = withModel([](SHZThanGameLayerModel& mine) { mine.noteThrow(); })});
    // The page shares the view's ownership: it never outlives the view.
    if (m) m->pageAttached(std::shared_ptr<SHZThanGamePage>(self.lock(), &screen));
}

void SHZThanGameLayerView::onClose() {
    ViewBase::onClose();
    screen.screenClosed();
    stopAllActions();
}

void SHZThanGameLayerView::touchUp(const engine::NodePtr& sender) {
    if (!sender) return;
    const std::string& name = sender->name();
    // The index doubles as the call, so kAreas and kArrows must keep the order small, draw, big.
    // Touching area 2 or arrow 2 both give call 2 and a coin at x 865.
    for (int call = 0; call < 3; ++call) {
        const auto c = static_cast<std::size_t>(call);
        if (name == S::kAreas[c] || name == S::kArrows[c]) {
            screen.yaZhuAnNiuCallbackFun(call, SHZThanGameRules::coinX(call));
            return;
        }
    }
    if (name == S::kContinue) {
        screen.jiXuAnNiuCallbackFun();
    } else if (name == S::kCollect) {
        screen.collect();
    } else if (name == S::kHead) {
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return;
        auto card = std::dynamic_pointer_cast<SmallPersonalView>(
            scene->showWithNode(SmallPersonalView::viewClass().viewName()));
        // The card is given the score held in _userMessage, which does not include winnings still
        // at stake; collect adds those.
        if (card)
            card->forAssignment(
                {{"Score", HCFields::integer(SHZGameNumber::instance()._userMessage, "Score")}});
    }
}
