#include "app/games/shz/mainGame/SHZMainGameLayerView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZMainGameLayerView, HCStandInTable, "app.games", "shz.mainGame.SHZMainGameLayerView",
        .BACK_VIEW = HCRoomListView::viewClass().viewName(),
        .keyHandler = viewMethod(&SHZMainGameLayerView::backRoom));

namespace {

const std::array<const char*, 10> kSymbolNames{"斧", "枪", "刀", "鲁智深", "林冲", "宋江", "替天行道", "忠义堂", "水浒传", "将"};

}  // namespace

void SHZMainGameLayerView::onCreate() {
    HCStandInTable::onCreate();
    const float middle = HCScenePixWidth / 2.0f;
    const auto line = [this, middle](const char* name, float size, float y) {
        auto text = engine::ui::Text::create("", "", size);
        text->setName(name);
        text->setPosition(middle, y);
        addChild(text);
        setField(name, text);
        return text;
    };
    line(kScore, 24, 170);
    line(kAllBet, 24, 130);
    line(kBoard, 22, 500);
    auto start = line(kStart, 30, 80);
    start->setString("开始");
    start->setTouchEnabled(true);
    std::weak_ptr<SHZMainGameLayerView> self = std::static_pointer_cast<SHZMainGameLayerView>(shared_from_this());
    start->addClickEventListener([self](const engine::NodePtr&) {
        if (auto view = self.lock()) view->touchGo();
    });
}

void SHZMainGameLayerView::onShow() {
    HCStandInTable::onShow();
    SHZGameNumber& number = SHZGameNumber::instance();
    showText(kScore, "游戏币 " + HCUtilsAide::formatNumberSign(HCFields::integer(number._userMessage, "Score")));
    if (!number._isLogin) {
        services().HCUtilsEffect().waitLoad();
        number._isLogin = true;
        if (auto mine = model()) mine->sendLoginMsg();
    } else {
        forAssignment();
    }
    if (number._winScore != 0) speciallyGoodEffect(true);
}

void SHZMainGameLayerView::onClose() {
    services().HCUtilsCoroutine().stopByKeyPrefix(SHZMainGameLayerModel::_theTimerKey);
    if (_isBack || session().HCIsJumpHell) {
        if (auto mine = model()) mine->resetNumber();
        SHZGameNumber::instance().resetNumberState();
    }
    HCStandInTable::onClose();
}

std::shared_ptr<SHZMainGameLayerModel> SHZMainGameLayerView::model() const {
    return std::dynamic_pointer_cast<SHZMainGameLayerModel>(getMod());
}

void SHZMainGameLayerView::showText(const char* name, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(field(name))) label->setString(text);
}

void SHZMainGameLayerView::forAssignment() {
    SHZGameNumber& number = SHZGameNumber::instance();
    showText(kScore, "游戏币 " + HCUtilsAide::formatNumberSign(HCFields::integer(number._userMessage, "Score")));
    number.setHouseScore(number._houseNum.value_or(1), number._nowNum);
    showText(kAllBet, std::to_string(number._nowBetAllPoints));
    showText(kStatus, "已进入房间");
}

void SHZMainGameLayerView::speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount) {
    SHZGameNumber& number = SHZGameNumber::instance();
    std::int64_t score = HCFields::integer(number._userMessage, "Score");
    if (credit) {
        if (amount) {
            score += *amount;
        } else {
            score += number._winScore;
            number._winScore = 0;
        }
    } else {
        score -= amount.value_or(0);
    }
    number.setUserMessage("Score", score);
    showText(kScore, "游戏币 " + HCUtilsAide::formatNumberSign(score));
}

void SHZMainGameLayerView::backRoom() {
    if (_isBack) return;
    _isBack = true;
    HCGameModel::sendLogoutMsg();
    services().HCUtilsCoroutine().waitByKey(std::string(SHZMainGameLayerModel::_theTimerKey) + "11", 5,
                                            [](const std::any&) {
                                                services().HCUIManager().showScene(
                                                    HCRoomListView::viewClass().viewName());
                                            });
}

std::string SHZMainGameLayerView::allBetScoreText() const {
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(field(kAllBet));
    return label ? label->string() : "";
}

void SHZMainGameLayerView::setWindowTypes(const SHZMainGameRules::Board& board) {
    std::string rows;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i > 0) rows += i % 5 == 0 ? "\n" : "  ";
        rows += kSymbolNames[static_cast<std::size_t>(board[i] - 1)];
    }
    showText(kBoard, rows);
}

void SHZMainGameLayerView::touchGo() {
    auto mine = model();
    if (!mine || _isBack) return;
    SHZGameNumber& number = SHZGameNumber::instance();
    if (number._winScore > 0) speciallyGoodEffect(true);
    mine->resetNumber();
    const std::optional<std::int64_t> bet = SHZMainGameRules::betScoreOf(allBetScoreText());
    if (!bet || *bet > HCFields::integer(number._userMessage, "Score")) return;
    speciallyGoodEffect(false, *bet);
    mine->sendMessageMyGame(0);
}
