/*
 * Plays an Animation on its target by turning progress into a frame index. The constructor works
 * out once where in a loop each frame begins; startWithTarget remembers the picture showing and
 * puts up the first frame; update picks the frame for t and touches the target only when the
 * choice changes; stop can put the old picture back. Both the duration and the split table are
 * taken at construction, so later changes to the shared Animation's delays do not retime an
 * existing Animate.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, double delayPerUnit,
                                             unsigned loops) {
    auto animation = std::make_shared<Animation>();
    for (auto& f : frames)
        animation->addFrame(std::move(f));
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = std::max(1u, loops);
    return animation;
}

std::shared_ptr<Animation> Animation::create(std::vector<AnimationFrame> frames, double delayPerUnit,
                                             unsigned loops) {
    auto animation = std::make_shared<Animation>();
    animation->frames_ = std::move(frames);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = std::max(1u, loops);
    return animation;
}

void Animation::addFrame(SpriteFramePtr frame, double delayUnits) {
    frames_.push_back({std::move(frame), delayUnits});
}

double Animation::totalDelayUnits() const {
    double units = 0;
    for (const auto& f : frames_)
        units += f.delayUnits;
    return units;
}

double Animation::duration() const {
    return totalDelayUnits() * delayPerUnit_ * loops_;
}

Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation->duration()), animation_(std::move(animation)) {
    const double total = animation_->totalDelayUnits();
    double at = 0;
    for (const auto& f : animation_->frames()) {
        // Delays of 1, 2 and 1 units give splits 0, 0.25 and 0.75. With no total delay they are
        // all 0, so update picks the last frame.
        splits_.push_back(total > 0 ? at / total : 0);
        at += f.delayUnits;
    }
}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) {
    if (!animation) return nullptr;
    return std::shared_ptr<Animate>(new Animate(std::move(animation)));
}

ActionPtr Animate::clone() const {
    return withCommonFields(create(animation_->clone()), *this);
}

FrameDisplay* Animate::display() const {
    NodePtr node = target();
    return dynamic_cast<FrameDisplay*>(node.get());
}

void Animate::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    shownIndex_ = -1;
    shownLoop_ = 0;
    FrameDisplay* d = display();
    original_ = d ? d->displayFrame() : nullptr;
    // The first frame shows at once: steps come a frame later.
    const auto& frames = animation_->frames();
    if (d && !frames.empty() && frames.front().frame) {
        // If the first entry has no picture, shownIndex_ stays -1 and the first update records it
        // instead.
        d->setDisplayFrame(frames.front().frame);
        shownIndex_ = 0;
    }
}

void Animate::update(double t) {
    FrameDisplay* d = display();
    const auto& frames = animation_->frames();
    if (!d || frames.empty()) return;
    const unsigned loops = animation_->loops();
    unsigned loop = loops - 1;
    double within = 1;
    if (t < 1) {
        // With 2 loops, t = 0.6 gives rounds 1.2: loop 1, 0.2 of the way through. An easing curve
        // such as BackIn can send t below 0, which must not reach the cast to unsigned.
        const double rounds = std::max(0.0, t) * loops;
        loop = std::min(loops - 1, static_cast<unsigned>(rounds));
        within = rounds - loop;
    }
    int index = 0;
    for (std::size_t i = 0; i < splits_.size(); ++i) {
        if (splits_[i] <= within + kTimeEpsilon) index = static_cast<int>(i);
    }
    // The loop is compared too, so a one-frame animation sets its picture again each round.
    if (index == shownIndex_ && loop == shownLoop_) return;
    shownIndex_ = index;
    shownLoop_ = loop;
    // An entry without a picture still takes its time, leaving the previous one up.
    if (frames[static_cast<std::size_t>(index)].frame)
        d->setDisplayFrame(frames[static_cast<std::size_t>(index)].frame);
}

void Animate::stop() {
    // display() needs the target, so the picture is restored before the base class stops.
    if (animation_->restoreOriginalFrame() && original_) {
        if (FrameDisplay* d = display()) d->setDisplayFrame(original_);
    }
    ActionInterval::stop();
}

}  // namespace engine
