#pragma once
// The process-wide director: the running scene and scene switches (at once or through a fade via black),
// the design resolution and its stretch onto the window, the frame step (manual or real clock), the
// global input switch, and the scheduler, action manager, event dispatcher and renderer it owns.
//
// One frame, step(dt): main-thread deliveries, actions, per-frame updates and timers, a pending scene
// switch or the fade's progress, then drawing (unless switched off: a headless run draws only the frames
// it takes pictures of).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/DesignSize.h"
#include "engine/base/Geometry.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {

class Director {
public:
    static Director& get();
    // Tears everything down (scene exited and cleaned, timers, actions, listeners, renderer, clock) so a
    // test starts from nothing.
    static void resetForTests();
    // Ends the program's run the same way: the running scene exits and every timer, action and listener
    // goes, before the host and the servers stop.
    void end();

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    EventDispatcher& eventDispatcher() { return *events_; }
    Renderer& renderer() { return *renderer_; }
    // Null puts the NullRenderer back.
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // --- scenes
    // The first scene enters at once; with a scene already running this is replaceScene.
    void runWithScene(const ScenePtr& scene);
    // Takes effect in the next frame, after the update and before drawing; the last call wins.
    void replaceScene(const ScenePtr& scene);
    // Fades the old scene out to black over half the time and the new one in over the other half.
    // The new scene is the running one from the fade's start; input is off until the end.
    void replaceScene(const ScenePtr& scene, double fadeSeconds);
    ScenePtr runningScene() const { return running_; }
    bool isInTransition() const { return fade_ != nullptr; }

    // --- sizes
    Size designSize() const { return {kDesignWidth, kDesignHeight}; }
    Size winSize() const { return designSize(); }
    Size visibleSize() const { return designSize(); }
    Vec2 visibleOrigin() const { return {}; }
    // Window pixels; the design area is stretched in both directions, whatever the ratio.
    void setFrameSize(float width, float height);
    Size frameSize() const { return frameSize_; }
    // Window pixels have y down from the top-left corner.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    Vec2 designToWindow(Vec2 designPoint) const;

    // --- input
    // Off blocks every touch and key; switching off cancels a press in progress.
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return inputEnabled_; }
    // Whether events reach listeners now (the switch and no fade running).
    bool acceptsInput() const { return inputEnabled_ && !fade_; }
    void dispatchTouch(TouchPhase phase, Vec2 designPoint, int touchId = 0);
    void dispatchWindowTouch(TouchPhase phase, Vec2 windowPoint, int touchId = 0);
    void dispatchKey(KeyCode code, bool pressed);

    // --- time
    void step(double seconds);
    // Off: step() leaves drawing to whoever calls drawScene(). Drawing changes no state, so a picture
    // drawn after any step is the one that step would have drawn.
    void setDrawsEachStep(bool draws) { drawsEachStep_ = draws; }
    bool drawsEachStep() const { return drawsEachStep_; }
    // Draws the running scene (and a fade's veil) without advancing anything.
    void drawScene();
    // Calls step at about 60 frames a second on the real clock (dt at most 0.1 s), then frameFn(dt),
    // until shouldStop() answers true.
    void runLoop(const std::function<void(double dt)>& frameFn, const std::function<bool()>& shouldStop);
    double totalTime() const { return totalTime_; }
    std::uint64_t frameCount() const { return frame_; }
    Color4B clearColor() const { return clearColor_; }
    void setClearColor(Color4B color) { clearColor_ = color; }

private:
    struct Fade;
    Director();
    ~Director();
    void reset();
    void applyPendingScene();
    void startScene(const ScenePtr& scene, double fadeSeconds);
    void advanceFade(double dt);
    void finishFade();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Renderer> renderer_;

    ScenePtr running_;
    ScenePtr pending_;
    double pendingFade_ = 0;
    std::unique_ptr<Fade> fade_;

    Size frameSize_{kDesignWidth, kDesignHeight};
    bool inputEnabled_ = true;
    bool drawsEachStep_ = true;
    double totalTime_ = 0;
    std::uint64_t frame_ = 0;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
