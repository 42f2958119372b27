/*
 * Builds a side-pool label from a chip picture and a text on a fixed-size strip. The factory adds
 * both as named children, through which a holder of the pool can reach them.
 */
#include "app/widgets/MSidePool.h"

#include "app/widgets/MImage.h"
#include "app/widgets/MText.h"
#include "layout/WidgetRegistry.h"

MSidePoolPtr MSidePool::CreateCustomNode() {
    auto pool = std::make_shared<MSidePool>();
    auto chip = MImage::CreateCustomNode();
    chip->loadTexture(kChip);
    chip->setContentSize({33, 33});
    chip->setPosition(18.93f, 14.76f);
    pool->addChild(chip, 0, "addScore");
    auto amount = MText::CreateCustomNode();
    // Clears the "label" that MText's constructor puts in.
    amount->setString("");
    // Anchored at its left edge, the amount grows rightwards, away from the chip.
    amount->setAnchorPoint({0, 0.5f});
    amount->setPosition(37.86f, 10.66f);
    pool->addChild(amount, 0, "txtAddScore");
    return pool;
}

MSidePool::MSidePool() {
    setTexture(kPicture);
    setAnchorPoint({0, 0});
    setContentSize(kSize);
}

void MSidePool::onEnter() {
    engine::Sprite::onEnter();
    setContentSize(kSize);
}

HC_REGISTER_WIDGET("Widgets.MSidePool",
                   [](const nlohmann::json&) -> engine::NodePtr { return MSidePool::CreateCustomNode(); });
