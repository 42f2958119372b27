#pragma once
// The Mary screen's parts, each with its own nodes, told what happened: the ring of 24 lit icons, the
// four centre reel windows, the eleven plate highlights and the settlement panel.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
namespace ui {
class TextBMFont;
}
}  // namespace engine
class SHZWindowsNodeView;

// The ring: sprites tagged 50-73 are positions 1-24, each its icon lit; a position is lit while its
// sprite shows.
class SHZMaryRing {
public:
    static constexpr int kFirstTag = 50;
    static constexpr int kPositions = 24;
    static constexpr double kFade = 0.4;

    // Found in the layout, every light off.
    void found(const engine::Node& layout);
    // The light left `faded` (it fades out over 0.4 s) and stands on `lit`.
    void stepped(int faded, int lit);
    // The light on the landing flashes 15 times in 3 s and stays on.
    void landingFlashed(int position);
    void cleared() { sprites_.clear(); }

    // Position 1-24; null outside.
    std::shared_ptr<engine::Sprite> sprite(int position) const;
    std::size_t size() const { return sprites_.size(); }

private:
    std::vector<std::shared_ptr<engine::Sprite>> sprites_;
};

// The four centre windows, made at the anchors tagged 100-103 with random symbols.
class SHZMaryCentre {
public:
    static constexpr int kFirstAnchorTag = 100;
    static constexpr int kWindowZ = 0;

    void made(engine::Node& screen, const engine::Node& layout);
    void spinStarted();
    // Each window takes its symbol (1-10) and stops.
    void stopped(const std::vector<int>& symbols);
    // Window 1-4 plays the win show of the symbol it shows, with its sound and a flashing border.
    void winShown(int window);
    void cleared() { windows_.clear(); }

    const std::vector<std::shared_ptr<SHZWindowsNodeView>>& windows() const { return windows_; }

private:
    std::vector<std::shared_ptr<SHZWindowsNodeView>> windows_;
};

// The plate highlights tagged 10-20 (plates 1-11): hidden, only ever flashed.
class SHZMaryPlates {
public:
    static constexpr int kFirstTag = 10;
    static constexpr int kPlates = 11;

    void found(const engine::Node& layout);
    // Plate 1-11 flashes 15 times in 3 s and hides again.
    void flashed(int plate);
    void cleared() { plates_.clear(); }

    std::shared_ptr<engine::Node> plate(int number) const;

private:
    std::vector<std::shared_ptr<engine::Node>> plates_;
};

// The settlement panel (its own layout), centred on the screen and hidden until the last game ends.
class SHZMarySettlement {
public:
    static constexpr const char* kModule = "Games.SHZ.MaryGame.jieSuan";
    static constexpr const char* kDoubleUp = "Mary_Button_1";
    static constexpr const char* kCollect = "Mary_Button_2";
    static constexpr const char* kAmountAnchor = "Mary_Node_1";
    static constexpr const char* kFont = "Games/SHZ/MaryGame/Sources/Fnt/shz_xiaomali.fnt";
    static constexpr int kZ = 10;

    // Built once on the screen; each of its two buttons is handed to `bind` for its touches.
    void made(engine::Node& screen, engine::Vec2 centre, const std::function<void(const engine::NodePtr&)>& bind);
    bool built() const { return panel_ != nullptr; }
    // Shown with "+" and the amount.
    void shown(std::int64_t amount);
    void removed();

    engine::NodePtr panel() const { return panel_; }
    engine::NodePtr button(const char* name) const;
    std::shared_ptr<engine::ui::TextBMFont> amount() const { return amount_; }

private:
    engine::NodePtr panel_;
    std::shared_ptr<engine::ui::TextBMFont> amount_;
};
