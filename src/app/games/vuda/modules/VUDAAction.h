#pragma once
// The user's controls at the fishing table: the exit button (bound when the modules load), and once the
// user's chair is known the touch area over the whole screen and the two cannon buttons beside the
// user's cannon. A touch aims and fires at once, then every 0.2 s while it lasts; a shot goes out only
// within 100 degrees of straight up, while firing is on (off while a troop notice shows) and while fewer
// than 20 of the user's bullets are counted in flight. A second finger only aims.
#include <functional>
#include <memory>
#include <vector>

#include "app/core/HCClickContext.h"
#include "app/games/vuda/VUDARules.h"
#include "engine/core/Node.h"

// The buttons are the client's click bindings, each let through at most once in 500 ms.
class VUDAAction : public std::enable_shared_from_this<VUDAAction>, public HCClickContext {
public:
    static constexpr const char* kFireKey = "VUDA_Action_Fire";
    static constexpr const char* kExitContent = "是否确定退出游戏？";
    static constexpr const char* kExitLeave = "退出";
    static constexpr const char* kExitStay = "继续游戏";

    struct Calls {
        std::function<void()> exit;                        // the exit button
        std::function<void(bool up)> cannonLevel;          // one level up or down
        std::function<void(double, VUDAPoint)> fire;       // a shot at the angle towards the point
        std::function<void()> leave;                       // the table's handlers go, before the room list
    };
    // The controls at their start values, the exit button bound.
    static std::shared_ptr<VUDAAction> create(const engine::NodePtr& actionLayer,
                                              const engine::NodePtr& cannonButtons,
                                              const engine::NodePtr& addButton, const engine::NodePtr& subButton,
                                              const engine::NodePtr& exitButton, Calls calls);
    VUDAAction(const engine::NodePtr& actionLayer, const engine::NodePtr& cannonButtons,
               const engine::NodePtr& addButton, const engine::NodePtr& subButton, Calls calls);

    // Binds the touch area (the action is held by a shared pointer) and the cannon buttons, which move to
    // the user's cannon (VUDARules::cannonActionPos). Once per table.
    void init(VUDASeat userSeat, VUDAPoint userPivot);
    bool isBound() const { return bound_; }

    void fireStart(VUDAPoint point);
    void fireMove(VUDAPoint point);
    // The repeat stops until the next touch.
    void fireEnd();
    // One try: a shot when the aim, the switch and the count allow it; the repeat goes on either way.
    void _fire();
    void updateFireSwitch(bool on) { fireSwitch_ = on; }
    // One more of the user's bullets in flight, or one fewer (never below 0).
    void updateFireCount(bool up);
    bool fireSwitch() const { return fireSwitch_; }
    bool firing() const { return firing_; }
    int fireCount() const { return fireCount_; }
    VUDAPoint firePosition() const { return firePosition_; }
    // Where the touches on the firing area began, in screen coordinates.
    std::vector<VUDAPoint> touches;

    // The exit confirmation; "退出" leaves (_gameExit), "继续游戏" only closes it.
    void gameExit();
    // Leaves at once: every "VUDA_" wait stops, the logout (its play time counted), the handlers go,
    // the room list.
    void _gameExit();

private:
    std::weak_ptr<engine::Node> layer_, buttons_, add_, sub_;
    Calls calls_;
    bool bound_ = false;
    bool firing_ = false;
    bool fireSwitch_ = true;
    int fireCount_ = 0;
    VUDAPoint firePosition_;
    VUDAPoint pivot_;
};
