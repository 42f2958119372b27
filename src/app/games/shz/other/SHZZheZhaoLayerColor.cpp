/*
 * Puts a tinted layer the size of winSize under a view's layout and turns a tap on it into a
 * callback. createLayerColor has to run first, because layerTouchCall attaches its listener to the
 * layer made there and returns silently without one.
 */
#include "app/games/shz/other/SHZZheZhaoLayerColor.h"

#include "app/games/shz/other/SHZGameNumber.h"
#include "app/core/HCProtectedCall.h"
#include "engine/core/EventDispatcher.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZZheZhaoLayerColor, ViewBase, "app.games", "shz.other.SHZZheZhaoLayerColor");

void SHZZheZhaoLayerColor::createLayerColor(bool raiseLayout, engine::Color4B colour) {
    if (raiseLayout && getResourceNode()) getResourceNode()->setLocalZOrder(2);
    const SHZGameNumber::Size size = SHZGameNumber::instance().winSize;
    LayerColor = engine::LayerColor::create(colour, size.width, size.height);
    LayerColor->setAnchorPoint({0.5f, 0.5f});
    LayerColor->setPosition(0, 0);
    addChild(LayerColor, 0);
}

void SHZZheZhaoLayerColor::layerTouchCall(TapCall callback, std::any argument) {
    if (!LayerColor) return;
    // Every release counts: the click binding's half-second hold on plain nodes does not apply here.
    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    // The listener is handed to the layer itself, so it refers back weakly; a strong capture would
    // let the two keep each other alive.
    std::weak_ptr<engine::LayerColor> layer = LayerColor;
    listener->onBegan = [layer](const engine::Touch& touch) {
        auto target = layer.lock();
        if (!target) return false;
        const engine::Vec2 local = target->convertToNodeSpace(touch.location);
        const engine::Size size = target->contentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    // Only the start of the touch is tested against the layer's bounds; a finger that slides off
    // before lifting still triggers the callback.
    listener->onEnded = [callback = std::move(callback), argument = std::move(argument)](const engine::Touch&) {
        if (callback) HCProtectedCall([&] { callback(argument); });
    };
    LayerColor->addTouchListener(listener);
}
