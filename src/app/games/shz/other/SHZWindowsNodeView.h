#pragma once
// One reel window: a clipped 176 × 130 cell with the symbol, the light that sweeps across it in a win and
// two copies of the 1224-pixel strip that scroll over it while it spins; its border lives on the hosting
// screen. The screens drive it; it takes no input.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZWindowsNodeModel.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
class Animate;
namespace ui {
class Layout;
}
}  // namespace engine

class SHZWindowsNodeView : public engine::Node {
public:
    static constexpr float kCellWidth = 176;
    static constexpr float kCellHeight = 130;
    static constexpr float kStripHeight = 1224;
    static constexpr float kBounce = 30;
    static constexpr int kBorderZ = 3;

    static std::shared_ptr<SHZWindowsNodeView> create();
    // Window i (1-15) of the main screen's grid.
    static engine::Vec2 gridPosition(int i);

    // A new border on the hosting screen at z 3, hidden; the symbol shows its colour image.
    void createBorder(const engine::NodePtr& parent, engine::Vec2 position = {0, 0});
    void initData(int offset);
    void changeBlackOrColor(bool colour);
    void setPause(double delay = 0);
    // Starts the spin, drawing the strip's phase the first time; later spins resume it.
    void runningTurn();
    // Builds the strips' motion from this phase (0-999).
    void buildTurn(int offset);
    void turnAction(const std::shared_ptr<engine::Sprite>& strip, float wrapY, float resetY);
    void runActionOne(int symbol, double delay, int borderIndex);
    void runActionTwo(const std::shared_ptr<engine::Animate>& animation, double delay, int borderIndex,
                      bool flashBorder = false, SoundSlot* sound = nullptr);
    void borderRunAction(const std::shared_ptr<engine::Sprite>& border);
    void stopActionOrAnimation();
    void touchUp() {}

    std::shared_ptr<SHZWindowsNodeModel> _mod;
    int _intIdx = 0;
    std::shared_ptr<engine::ui::Layout> _panel;
    std::shared_ptr<engine::Sprite> _sprite;
    std::shared_ptr<engine::Sprite> _ligheSp;
    std::shared_ptr<engine::Sprite> _turnSp;
    std::shared_ptr<engine::Sprite> _turnSpTwo;
    std::shared_ptr<engine::Sprite> _border;
    static const std::array<std::string, 5>& _borderImageAry();

    // Shows an image by name; a name the image folders lack leaves the sprite as it was.
    static void showImage(engine::Sprite& sprite, const std::string& name);

private:
    void build();
    static constexpr engine::Vec2 kLightHome{0, 160};
};
