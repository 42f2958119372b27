#include "app/games/brnn/custom/BRNNSeatUserSprite.h"

#include "app/games/brnn/BRNNFields.h"

#include "app/HCServices.h"
#include "app/core/HCDeviceClock.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using BRNNFields::integer;

using Json = nlohmann::ordered_json;

}  // namespace

BRNNSeatUserSpritePtr BRNNSeatUserSprite::create(bool mine, int seat, const Json& player) {
    auto sprite = std::make_shared<BRNNSeatUserSprite>();
    sprite->loadTextures(kPlate, kPlate, "");
    sprite->initData(mine, player, seat);
    return sprite;
}

void BRNNSeatUserSprite::initData(bool isMine, const Json& player, int seat) {
    const engine::Size size = contentSize();
    const float w = size.width, h = size.height;
    mine = isMine;
    userId = integer(player, "UserID", -1);
    userScore = integer(player, "Score", 0);
    userInfo = player;
    userSiteId = seat;

    userSetBg = engine::Sprite::create(mine ? kMine : kOther);
    userSetBg->setPosition(w / 2, h / 2);
    addChild(userSetBg, 1);

    headPic = engine::Sprite::create(BRNNRules::avatarOf(BRNNRules::faceOf(player)));
    headPic->setScale(0.7f);
    headPic->setPosition(w / 2, h / 2 + 10);
    addChild(headPic, 2);

    // The name is not shown; the coins are plain text.
    userTextScore =
        engine::ui::Text::create(HCUtilsAide::numberToKW(userScore), "Modules/Public/Source/font.ttf", 16);
    userTextScore->setName("userTextScore");
    userTextScore->setTextColor({255, 255, 0, 255});
    userTextScore->setPosition(w / 2, h / 6 - 4);
    addChild(userTextScore, 2);

    currentTime = HCDeviceClock::seconds();

    std::weak_ptr<BRNNSeatUserSprite> self = std::static_pointer_cast<BRNNSeatUserSprite>(shared_from_this());
    addClickEventListener([self](const engine::ui::WidgetPtr&) {
        auto sprite = self.lock();
        if (!sprite) return;
        if (sprite->mine) {
            sprite->clickEvent();
        } else {
            sprite->showUserInfo();
        }
    });
}

void BRNNSeatUserSprite::showScore(std::int64_t score) {
    userScore = score;
    if (userTextScore) userTextScore->setString(HCUtilsAide::numberToKW(score));
}

void BRNNSeatUserSprite::clickEvent() {
    if (HCDeviceClock::seconds() - currentTime < kSitSeconds) {
        HCUtilsAide::showAutoToast(services().HCUIManager().HCCurrentScene(),
                                   "刚上座，先坐一会儿再下去吧^_^");
        return;
    }
    services().HCSocketManager().sendMessage(BRNNMsgDefine::ClientMessageRequestGiveupHonoredSite_150_3,
                                             {{"HonoredSiteId", userSiteId}});
}

void BRNNSeatUserSprite::showUserInfo() {
    auto scene = services().HCUIManager().HCCurrentScene();
    if (!scene) return;
    auto card = std::dynamic_pointer_cast<SmallPersonalView>(
        scene->showWithNode(SmallPersonalView::viewClass().viewName()));
    if (card) card->forAssignment(userInfo);
}
