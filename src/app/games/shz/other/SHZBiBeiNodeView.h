#pragma once
// The win panel over the main screen: the amount won with collect and double-up. Shown over a full board
// it plays the full-board sound and lets gold ingots fall; whatever sound played before it stops.
#include <memory>
#include <optional>

#include "app/games/shz/other/SHZZheZhaoLayerColor.h"

// What the panel needs of the screen that shows it.
class SHZBiBeiHost {
public:
    virtual ~SHZBiBeiHost() = default;
    // The full-board kind of the win on show, none for an ordinary win.
    virtual std::optional<int> fullBoard() const = 0;
    // A spin is in progress: double-up is not offered then.
    virtual bool isStopGame() const = 0;
    // The screen's collect step (the panel goes with it).
    virtual void collect() = 0;
};

class SHZBiBeiNodeView : public SHZZheZhaoLayerColor {
public:
    static const ViewClass& viewClass();
    static constexpr const char* kParticles = "SYC_Particle_YB";
    static constexpr const char* kParticleFile = "SHZ/MainGameScene/Sources/Plist/shz_YB.plist";

    // Before it is shown.
    void openedBy(std::weak_ptr<SHZBiBeiHost> host) { host_ = std::move(host); }

    void onCreate() override;
    void onShow() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& sender) override;
    void syceeParticleSystem();

private:
    std::weak_ptr<SHZBiBeiHost> host_;
};

// A full-board layer that no step of the game shows; the win panel's own full-board dressing serves.
class SHZSyceeLayerView : public SHZZheZhaoLayerColor {
public:
    static const ViewClass& viewClass();
    void onCreate() override;
    void onClose() override;
};
