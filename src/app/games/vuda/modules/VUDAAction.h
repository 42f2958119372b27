#pragma once
// The user's controls at the fishing table: the exit button (bound when the modules load), and once the
// user's chair is known the touch area over the whole screen and the two cannon buttons beside the
// user's cannon. The fire switch is off while a troop notice shows. Touches are recorded; the shots
// they fire come with the firing controls.
#include <functional>
#include <memory>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "engine/core/Node.h"

class VUDAAction : public std::enable_shared_from_this<VUDAAction> {
public:
    struct Calls {
        std::function<void()> exit;                // the exit confirmation
        std::function<void(bool up)> cannonLevel;  // one level up or down
    };
    VUDAAction(const engine::NodePtr& actionLayer, const engine::NodePtr& cannonButtons,
               const engine::NodePtr& addButton, const engine::NodePtr& subButton,
               const engine::NodePtr& exitButton, Calls calls);

    // Binds the touch area (the action is held by a shared pointer) and the cannon buttons, which move to 2
    // pixels below the user's cannon.
    void init(VUDAPoint userPivot);
    bool isBound() const { return bound_; }

    void fireStart(VUDAPoint point);
    void fireMove(VUDAPoint point);
    void fireEnd();
    void updateFireSwitch(bool on) { fireSwitch_ = on; }
    bool fireSwitch() const { return fireSwitch_; }
    bool firing() const { return firing_; }

    // Where the touches began, in screen coordinates.
    std::vector<VUDAPoint> touches;

private:
    std::weak_ptr<engine::Node> layer_, buttons_, add_, sub_;
    Calls calls_;
    bool bound_ = false;
    bool firing_ = false;
    bool fireSwitch_ = true;
};
