#include "app/games/brnn/custom/BRNNCowSprite.h"

#include <cstdlib>

#include "app/games/brnn/BRNNConfig.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/text/BitmapLabel.h"
#include "engine/ui/Text.h"

BRNNCowSpritePtr BRNNCowSprite::create(int colour, int oxNum, std::optional<std::int64_t> amountBase,
                                       std::optional<int> winRate, bool myBanker) {
    auto badge = std::make_shared<BRNNCowSprite>();
    badge->setTexture(kBase);
    badge->initData(colour, oxNum, amountBase, winRate, myBanker);
    return badge;
}

int BRNNCowSprite::colourOf(int slot, int winRate, bool myBanker) {
    if (slot == 0) return 2;
    const bool areaWins = winRate > 0;
    return areaWins != myBanker ? 1 : 3;
}

std::string BRNNCowSprite::typePicture(int colour, int oxNum) {
    const char* word = colour == 1 ? "huang" : colour == 2 ? "lan" : "hui";
    return "Games/BRNN/cardRes/brnn_niu_" + std::string(word) + "_" + std::to_string(oxNum) + ".png";
}

std::string BRNNCowSprite::amountText(std::int64_t amountBase, int winRate) {
    const std::int64_t size = std::llabs(amountBase * winRate);
    return (winRate > 0 ? "+" : "-") + HCUtilsAide::getStringByWanScore(size);
}

void BRNNCowSprite::initData(int colour, int oxNum, std::optional<std::int64_t> amountBase,
                             std::optional<int> winRate, bool myBanker) {
    removeAllChildren();
    numPic = scoreNum = beilvNum = meiXiaZhu = nullptr;
    const engine::Size size = contentSize();
    const float w = size.width, h = size.height;
    auto type = engine::Sprite::create(typePicture(colour, oxNum));
    type->setPosition(w / 2, h / 2);
    addChild(type, 2);
    numPic = type;
    if (amountBase && *amountBase != 0 && winRate) {
        const char* font = *winRate > 0 ? BRNNConfig::brnnWinRate : BRNNConfig::brnnLoseRate;
        auto amount = engine::BitmapLabel::create(amountText(*amountBase, *winRate), font);
        amount->setAnchorPoint({1, 0.5f});
        amount->setPosition(w - 4, -h / 4 - 5);
        addChild(amount, 5);
        scoreNum = amount;
        auto multiple = engine::BitmapLabel::create("×" + std::to_string(std::abs(*winRate)), font);
        multiple->setAnchorPoint({0, 0.5f});
        multiple->setPosition(-6, -h / 4 - 5);
        addChild(multiple, 4);
        beilvNum = multiple;
    } else if (amountBase && *amountBase == 0 && !myBanker) {
        auto none = engine::ui::Text::create("没有下注", "Modules/Public/Source/font.ttf", 26);
        none->setTextColor({255, 255, 255, 255});
        none->setPosition(w / 2, -h / 4 - 5);
        addChild(none, 3);
        meiXiaZhu = none;
    }
}
