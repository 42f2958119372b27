#include "app/games/ddz/DDZView.h"

#include "app/HCServices.h"
#include "app/games/ddz/DDZRules.h"
#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const std::array<const char*, 3> kSeatNodes{"DDZ_Player_User", "DDZ_Player_Left", "DDZ_Player_Right"};

}  // namespace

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

std::shared_ptr<DDZModel> DDZView::model() const {
    return std::dynamic_pointer_cast<DDZModel>(getMod());
}

void DDZView::onCreate() {
    HCGame::onCreate();
}

void DDZView::onClose() {
    services().HCUtilsCoroutine().stopByKeyPrefix(kWaitPrefix);
    HCGame::onClose();
}

void DDZView::loadGameModules() {
    for (std::size_t i = 0; i < playerAll.size(); ++i)
        playerAll[i].init(field(kSeatNodes[i]), i == 0 ? "User" : i == 1 ? "Left" : "Right");
    std::weak_ptr<ViewBase> self = std::static_pointer_cast<ViewBase>(shared_from_this());
    userPokerHand.init(field("DDZ_Layout_HandPokers"), [self](bool any) {
        if (auto view = std::dynamic_pointer_cast<DDZView>(self.lock())) view->enablePlayButtons(any);
    });
    gameButtons = DDZButtons();
    gameButtons.init(std::static_pointer_cast<DDZView>(shared_from_this()));
    if (auto m = model()) m->promptUser = DDZPrompt();
    if (auto panel = modules_->gamePanel()) panel->removeFromParent();
    modules_ = std::make_unique<DDZModules>();
    modules_->init(std::static_pointer_cast<ViewBase>(shared_from_this()));
    seatsChanged();
}

void DDZView::seatsChanged() {
    const auto m = model();
    if (!m) return;
    const DDZTableState& table = m->state();
    for (std::size_t i = 0; i < playerAll.size(); ++i)
        playerAll[i].draw(table.playerAll[i], table.gameInfo.matchMode());
}

void DDZView::dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) {
    userPokerHand.dealPokers(dealOrder, sorted);
}

void DDZView::updatePokers(const std::vector<int>& cards) {
    userPokerHand.updatePokers(cards);
}

void DDZView::showClock(const std::optional<std::string>& seat, int seconds) {
    gameButtons.showClock(seat, seconds);
}

void DDZView::enablePlayButtons(bool anySelected) {
    const engine::NodePtr group = field("DDZ_Buttons_Play");
    for (const char* name : {"Button_Reselect", "Button_Play"}) {
        if (auto button =
                std::dynamic_pointer_cast<engine::ui::Button>(HCUtilsView::getHCChildByName(group, name)))
            button->setEnabled(anySelected);
    }
}

const DDZGameInfo& DDZView::gameInfo() const {
    static const DDZGameInfo none;
    const auto m = model();
    return m ? m->state().gameInfo : none;
}

const DDZPlayer* DDZView::playerByID(const nlohmann::ordered_json& userid) const {
    const auto m = model();
    return m ? m->state().playerByID(userid) : nullptr;
}

const DDZPlayer* DDZView::playerByChairID(const nlohmann::ordered_json& chair) const {
    const auto m = model();
    return m ? m->playerByChairID(chair) : nullptr;
}

const DDZPlayer* DDZView::playerBySeat(const std::string& seat) const {
    const auto m = model();
    return m ? m->state().playerBySeat(seat) : nullptr;
}

bool DDZView::playerIsUser(const nlohmann::ordered_json& record) const {
    const auto m = model();
    return m && m->playerIsUser(record);
}

std::string DDZView::playerSeatByPosition(int chair, int userChair) {
    return DDZRules::playerSeatByPosition(chair, userChair);
}

bool DDZView::updateUserShowPokers(const std::vector<int>& cards, int type, int mainValue) {
    const auto m = model();
    return m && m->updateUserShowPokers(cards, type, mainValue);
}

void DDZView::updatePlayerStatu(const std::string& seat) {
    const auto m = model();
    if (!m) return;
    if (DDZPlayer* player = m->state().playerBySeat(seat)) m->updatePlayerStatu(*player);
}

void DDZView::resetScene() {
    if (const auto m = model()) m->resetScene();
}

void DDZView::sendGameMsg(const MessageEntry& entry, const std::string& body) {
    if (const auto m = model()) m->sendGameMsg(entry, nlohmann::ordered_json(body));
}

bool DDZView::isUserPlayAction() const {
    const auto m = model();
    return m && m->isUserPlayAction();
}

DDZPrompt& DDZView::promptUser() {
    static DDZPrompt none;
    const auto m = model();
    return m ? m->promptUser : none;
}

const std::vector<int>& DDZView::userPokers() const {
    static const std::vector<int> none;
    const auto m = model();
    return m ? m->state().playerUser().pokers : none;
}

void DDZView::hideUserStatu() {
    const auto m = model();
    if (!m) return;
    m->state().playerUser().hideStatu();
    seatsChanged();
}

void DDZView::clearUserStandUp() {
    if (const auto m = model()) m->gameInfo().userStandUp = false;
}
