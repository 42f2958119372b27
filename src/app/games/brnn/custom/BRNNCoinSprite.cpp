#include "app/games/brnn/custom/BRNNCoinSprite.h"

BRNNCoinSpritePtr BRNNCoinSprite::create(const std::string& texture, int area, engine::Vec2 position) {
    auto chip = std::make_shared<BRNNCoinSprite>();
    chip->setTexture(texture);
    chip->jettonArea = area;
    chip->setPosition(position);
    return chip;
}
