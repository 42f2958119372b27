/*
 * Drives the frame: step runs queued work, actions, the scheduler and physics, then moves the fade
 * on, changes scenes and draws. A scene change asked for while a scene runs waits in pending_
 * until the end of a step, so a scene is not torn down in the middle of its own update. During a
 * fade running_ is already the incoming scene and fade_ keeps the outgoing one alive. Input goes
 * through the event dispatcher, in design coordinates.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/net/MainThreadQueue.h"
#include "engine/render/NullRenderer.h"

namespace engine {

struct Director::Fade {
    ScenePtr outgoing;
    double duration = 0;
    double elapsed = 0;
};

Director& Director::get() {
    static Director director;
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<NullRenderer>()) {
    // Reads running_ at each call, so a scene change needs no new registration.
    events_->setRootProvider([this]() -> NodePtr { return running_; });
    events_->setEnabledCheck([this] { return acceptsInput(); });
}

Director::~Director() = default;

void Director::resetForTests() {
    get().reset();
}

void Director::end() {
    reset();
}

void Director::reset() {
    // Touches are cancelled first, while the scenes that may hold them are still there.
    events_->cancelAllTouches();
    ScenePtr outgoing = fade_ ? fade_->outgoing : nullptr;
    fade_.reset();
    // In mid-fade two scenes are entered, and both must be left and cleaned up; without a fade the
    // first is null and skipped.
    for (const ScenePtr& scene : {outgoing, running_}) {
        if (!scene) continue;
        if (scene->isRunning()) {
            scene->exitTransitionStartedTree();
            scene->exitTree();
        }
        scene->cleanupTree();
    }
    running_.reset();
    pending_.reset();
    pendingFade_ = 0;
    scheduler_->clear();
    actions_->clear();
    events_->clear();
    renderer_ = std::make_unique<NullRenderer>();
    frameSize_ = designSize();
    inputEnabled_ = true;
    drawsEachStep_ = true;
    totalTime_ = 0;
    frame_ = 0;
    clearColor_ = {0, 0, 0, 255};
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // A null renderer turns into a NullRenderer, so drawScene can use renderer_ unchecked.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// --- scenes

void Director::runWithScene(const ScenePtr& scene) {
    if (!scene) return;
    if (!running_ && !fade_) {
        startScene(scene, 0);
        return;
    }
    replaceScene(scene);
}

void Director::replaceScene(const ScenePtr& scene) {
    replaceScene(scene, 0);
}

void Director::replaceScene(const ScenePtr& scene, double fadeSeconds) {
    if (!scene) return;
    // A later request replaces an earlier one still waiting, so the last call before the change
    // wins.
    pending_ = scene;
    pendingFade_ = std::max(0.0, fadeSeconds);
}

void Director::applyPendingScene() {
    // A request made during a fade stays pending until that fade has finished.
    if (!pending_ || fade_) return;
    ScenePtr next = std::move(pending_);
    pending_.reset();
    if (next == running_) return;
    startScene(next, pendingFade_);
}

void Director::startScene(const ScenePtr& scene, double fadeSeconds) {
    ScenePtr old = running_;
    if (!old || fadeSeconds <= 0) {
        if (old) {
            old->exitTransitionStartedTree();
            old->exitTree();
            old->cleanupTree();
        }
        // Set before entering, so code run by enterTree already finds the new scene as the running
        // one.
        running_ = scene;
        scene->enterTree(true);
        return;
    }
    events_->cancelAllTouches();
    old->exitTransitionStartedTree();
    fade_ = std::make_unique<Fade>();
    fade_->outgoing = old;
    fade_->duration = fadeSeconds;
    running_ = scene;
    // With false here, the incoming scene gets enterTransitionFinishedTree later, from finishFade.
    scene->enterTree(false);
}

void Director::advanceFade(double dt) {
    if (!fade_) return;
    fade_->elapsed += dt;
    // The tolerance absorbs rounding from adding up many small steps, which could otherwise cost
    // one more frame.
    if (fade_->elapsed >= fade_->duration - kTimeEpsilon) finishFade();
}

void Director::finishFade() {
    ScenePtr old = std::move(fade_->outgoing);
    // Cleared before the exit calls, so code they run sees the fade as over; the local pointer
    // keeps the old scene alive until then.
    fade_.reset();
    if (old->isRunning()) old->exitTree();
    old->cleanupTree();
    if (running_ && running_->isRunning()) running_->enterTransitionFinishedTree();
}

// --- sizes

void Director::setFrameSize(float width, float height) {
    // At least 1 each way, because windowToDesign divides by these.
    frameSize_ = {std::max(1.f, width), std::max(1.f, height)};
}

Vec2 Director::windowToDesign(Vec2 p) const {
    // Window y runs down from the top, so it is flipped, and each axis scales on its own. In a 568
    // x 320 window, (284, 80) becomes (568, 480); designToWindow reverses this.
    return {p.x * kDesignWidth / frameSize_.width,
            (frameSize_.height - p.y) * kDesignHeight / frameSize_.height};
}

Vec2 Director::designToWindow(Vec2 p) const {
    return {p.x * frameSize_.width / kDesignWidth,
            frameSize_.height - p.y * frameSize_.height / kDesignHeight};
}

// --- input

void Director::setInputEnabled(bool enabled) {
    if (inputEnabled_ && !enabled) events_->cancelAllTouches();
    inputEnabled_ = enabled;
}

void Director::dispatchTouch(TouchPhase phase, Vec2 designPoint, int touchId) {
    events_->dispatchTouch(phase, designPoint, touchId);
}

void Director::dispatchWindowTouch(TouchPhase phase, Vec2 windowPoint, int touchId) {
    events_->dispatchTouch(phase, windowToDesign(windowPoint), touchId);
}

void Director::dispatchKey(KeyCode code, bool pressed) {
    events_->dispatchKey(code, pressed);
}

// --- time

void Director::step(double seconds) {
    const double dt = std::max(0.0, seconds);
    ++frame_;
    totalTime_ += dt;
    scheduler_->beginFrame();
    actions_->beginFrame();
    MainThreadQueue::instance().drain();
    actions_->update(dt);
    scheduler_->update(dt);
    if (running_) {
        // This copy keeps the scene alive through the physics step even if a callback changes
        // running_.
        const ScenePtr stepped = running_;
        if (PhysicsWorld* world = stepped->physicsWorld()) world->step(dt);
    }
    advanceFade(dt);
    // Comes after advanceFade, so a waiting scene can start in the step that ends a fade, and a
    // new fade is first drawn with nothing elapsed.
    applyPendingScene();
    if (drawsEachStep_) drawScene();
}

void Director::drawScene() {
    renderer_->beginFrame(clearColor_);
    const DrawContext root;
    const AffineTransform identity;
    if (fade_) {
        const double t = fade_->duration > 0 ? std::clamp(fade_->elapsed / fade_->duration, 0.0, 1.0) : 1.0;
        const bool firstHalf = t < 0.5;
        const ScenePtr& shown = firstHalf ? fade_->outgoing : running_;
        if (shown) shown->visit(*renderer_, identity, root);
        // The veil darkens to full black at the midpoint, where the scenes swap unseen, then
        // clears. A quarter of the way in, veil is 0.5 and alpha 128 over the outgoing scene.
        const double veil = firstHalf ? t * 2 : (1 - t) * 2;
        TexturedQuad quad;
        quad.corners = {Vec2{0, 0}, Vec2{kDesignWidth, 0}, Vec2{kDesignWidth, kDesignHeight},
                        Vec2{0, kDesignHeight}};
        quad.color = {0, 0, 0, static_cast<std::uint8_t>(std::clamp(veil, 0.0, 1.0) * 255 + 0.5)};
        renderer_->drawQuad(quad);
    } else if (running_) {
        running_->visit(*renderer_, identity, root);
    }
    renderer_->endFrame();
}

void Director::runLoop(const std::function<void(double dt)>& frameFn,
                       const std::function<bool()>& shouldStop) {
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::microseconds(16667);
    auto last = Clock::now();
    while (!shouldStop || !shouldStop()) {
        const auto start = Clock::now();
        // Measured from start to start, so the sleep is included. After a stall of 3 seconds the
        // game moves on by only 0.1.
        const double dt = std::min(0.1, std::chrono::duration<double>(start - last).count());
        last = start;
        if (frameFn) frameFn(dt);  // input and host work come before the frame's update
        step(dt);
        // A frame that overran does not sleep, and the lost time is not made up by shorter frames
        // later.
        std::this_thread::sleep_until(start + frameLength);
    }
}

}  // namespace engine
