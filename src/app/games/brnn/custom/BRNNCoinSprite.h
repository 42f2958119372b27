#pragma once
// A chip on the bull table: one picture for every value, and the area (1-4) it lies on.
#include <memory>

#include "engine/nodes/Sprite.h"

class BRNNCoinSprite;
using BRNNCoinSpritePtr = std::shared_ptr<BRNNCoinSprite>;

class BRNNCoinSprite : public engine::Sprite {
public:
    static constexpr const char* kTexture = "Games/BRNN/brnnGame/brnn_score.png";

    static BRNNCoinSpritePtr create(const std::string& texture, int area, engine::Vec2 position);

    int jettonArea = -1;  // 1-4; -1 while not set
};
