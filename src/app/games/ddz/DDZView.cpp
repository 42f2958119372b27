/*
 * Registers the table view and connects the model, the screen and the buttons' touches. onCreate
 * gives the screen the model's state and the touch routes, then gives the model the screen as its
 * page. onClose stops the table's waits before the base class closes.
 */
#include "app/games/ddz/DDZView.h"

#include "app/HCServices.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(
    DDZView, HCGame, "app.games", "ddz.DDZView", .RESOURCE_FILENAME = "DDZ", .RESOURCE_PREFIX = "DDZ_",
    .RESOURCE_SPRITE_FRAME =
        [] {
            return SpriteFrameLists{{"Games/DDZ/Sources/Images/Button", "Games/DDZ/Sources/Images/Player",
                                     "Games/DDZ/Sources/Images/Poker", "Games/DDZ/Sources/Images/Status",
                                     "Games/DDZ/Modules/Sources/GamePanel/Images"},
                                    {}};
        },
    .keyHandler = viewMethod(&DDZView::keyHandler));

// parts() hands out references to members, modules_ among them; they are initialised before
// screen_ because they are declared first.
DDZView::DDZView() : screen_(std::make_unique<DDZTableScreen>(*this, parts())) {}

std::shared_ptr<DDZModel> DDZView::model() const {
    return std::dynamic_pointer_cast<DDZModel>(getMod());
}

DDZButtons::Routes DDZView::routes() {
    // Needs the view to be owned by a shared_ptr already, so this cannot run from the constructor.
    std::weak_ptr<DDZView> self = std::static_pointer_cast<DDZView>(shared_from_this());
    auto model = [self]() -> std::shared_ptr<DDZModel> {
        auto view = self.lock();
        return view ? view->model() : nullptr;
    };
    DDZButtons::Routes routes;
    routes.send = [model](const MessageEntry& entry, const std::string& body) {
        if (auto m = model()) m->sendGameMsg(entry, nlohmann::ordered_json(body));
    };
    routes.userPlayed = [model](const std::vector<int>& cards, int type, int mainValue) {
        // With the view or its model gone, the route returns false.
        auto m = model();
        return m && m->updateUserShowPokers(cards, type, mainValue);
    };
    routes.userStatusHidden = [model] {
        if (auto m = model()) m->hideUserStatu();
    };
    routes.userStandUpCleared = [model] {
        if (auto m = model()) m->clearUserStandUp();
    };
    return routes;
}

// The model gets the screen before it builds the table and sends the login.
void DDZView::onCreate() {
    if (auto m = model()) {
        screen_->opened(m->state(), m->promptUser, routes());
        std::shared_ptr<DDZView> self = std::static_pointer_cast<DDZView>(shared_from_this());
        // The aliasing pointer points at the screen but shares the view's ownership, so a weak
        // copy expires together with the view.
        m->pageAttached(std::shared_ptr<DDZTablePage>(self, screen_.get()));
        m->loadGameConfig();
    }
    HCGame::onCreate();
}

void DDZView::onClose() {
    services().HCUtilsCoroutine().stopByKeyPrefix(kWaitPrefix);
    HCGame::onClose();
}
