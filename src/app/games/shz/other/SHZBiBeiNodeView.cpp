/*
 * Puts up two layers that share one particle helper and one sound slot, the "sycee" entry of the
 * slot record. The win panel silences the effects when it is created, asks its host when it is
 * shown whether the win is a full board, and only then starts the sound and the ingots; closing it
 * stops that one sound. Its two buttons pass control on, to the host's collect step or to the
 * double-up scene.
 */
#include "app/games/shz/other/SHZBiBeiNodeView.h"

#include "app/HCServices.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/particles/ParticleSystem.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZBiBeiNodeView, SHZZheZhaoLayerColor, "app.games", "shz.other.SHZBiBeiNodeView",
        .RESOURCE_FILENAME = "SHZBiBei", .RESOURCE_PREFIX = "SHZ_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"SHZ_First_shoufenBtn", "SHZ_First_bibeiBtn"});

HC_VIEW(SHZSyceeLayerView, SHZZheZhaoLayerColor, "app.games", "shz.other.SHZSyceeLayerView");

namespace {

constexpr const char* kDoubleUpScene = "shz.thanGame.SHZThanGameLayerView";

SoundSlot& sycee() {
    return SHZGameNumber::instance()._mainSound["sycee"];
}

void startSycee() {
    SoundSlot& slot = sycee();
    slot.ID = services().HCUtilsSound().playSound(slot.path);
}

// The id tells whether a play is on record; clearing it makes a second call do nothing.
void stopSycee() {
    SoundSlot& slot = sycee();
    if (!slot.ID) return;
    services().HCUtilsSound().stopSound(slot.path);
    slot.ID.reset();
}

engine::NodePtr ingots(engine::Node& parent, engine::Vec2 at, int z) {
    auto particles = engine::ParticleSystem::create(SHZBiBeiNodeView::kParticleFile);
    particles->setName(SHZBiBeiNodeView::kParticles);
    particles->setPosition(at);
    particles->setCascadeColorEnabled(true);
    particles->setCascadeOpacityEnabled(true);
    parent.addChild(particles, z);
    return particles;
}

}  // namespace

void SHZBiBeiNodeView::onCreate() {
    SHZZheZhaoLayerColor::onCreate();
    services().HCUtilsSound().stopAllEffects();
}

void SHZBiBeiNodeView::onShow() {
    SHZZheZhaoLayerColor::onShow();
    auto host = host_.lock();
    // The test is whether a kind is present, not what its value is. Without a host the panel opens
    // without sound or ingots.
    if (!host || !host->fullBoard()) return;
    startSycee();
    syceeParticleSystem();
}

void SHZBiBeiNodeView::syceeParticleSystem() {
    ingots(*this, {0, 610}, 10);
}

void SHZBiBeiNodeView::onClose() {
    SHZZheZhaoLayerColor::onClose();
    stopSycee();
}

void SHZBiBeiNodeView::touchUp(const engine::NodePtr& sender) {
    if (!sender) return;
    auto host = host_.lock();
    if (sender->name() == "SHZ_First_shoufenBtn") {
        if (host) host->collect();
    } else if (sender->name() == "SHZ_First_bibeiBtn") {
        // Without a host there is no spin to ask about, and the scene still opens.
        if (host && host->isStopGame()) return;
        // The win stays pending for the double-up.
        services().HCUIManager().showScene(kDoubleUpScene);
    }
}

void SHZSyceeLayerView::onCreate() {
    SHZZheZhaoLayerColor::onCreate();
    // This comes before the start below, or it would cut off the sound just begun.
    services().HCUtilsSound().stopAllEffects();
    startSycee();
    ingots(*this, {0, 610}, 1);
}

void SHZSyceeLayerView::onClose() {
    SHZZheZhaoLayerColor::onClose();
    services().HCUtilsSound().stopAllEffects();
}
