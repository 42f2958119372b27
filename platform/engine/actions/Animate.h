#pragma once
// Frame animation: shows a list of sprite frames, each for its delay, on a target that is a FrameDisplay.
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

struct AnimationFrame {
    SpriteFramePtr frame;
    double delayUnits = 1;  // how many delayPerUnit this frame stays
};

// The reusable description; one Animation may drive many Animate actions.
class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, double delayPerUnit,
                                             unsigned loops = 1);
    static std::shared_ptr<Animation> create(std::vector<AnimationFrame> frames, double delayPerUnit,
                                             unsigned loops = 1);
    std::shared_ptr<Animation> clone() const { return std::make_shared<Animation>(*this); }

    void addFrame(SpriteFramePtr frame, double delayUnits = 1);
    const std::vector<AnimationFrame>& frames() const { return frames_; }
    double delayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(double seconds) { delayPerUnit_ = seconds; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    double totalDelayUnits() const;
    // One loop's length times the loops.
    double duration() const;

private:
    std::vector<AnimationFrame> frames_;
    double delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

// Does nothing on a target that is not a FrameDisplay.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;
    const AnimationPtr& animation() const { return animation_; }

private:
    explicit Animate(AnimationPtr animation);
    FrameDisplay* display() const;

    AnimationPtr animation_;
    std::vector<double> splits_;  // start of each frame as a fraction of one loop
    SpriteFramePtr original_;
    int shownIndex_ = -1;
    unsigned shownLoop_ = 0;
};

}  // namespace engine
