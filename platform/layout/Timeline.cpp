/*
 * Plays keyframe tracks on nodes in whole frames. Each step() turns elapsed time into a frame, has
 * applyFrame() write the track values to the nodes still alive, then runs the event and last-frame
 * callbacks. Those callbacks may start, move or stop a play, so the calls that do so bump playId_;
 * the firing methods compare it after a callback and step() returns at once when it changed,
 * leaving the new play's state alone. Events come from a flat sorted list that is rebuilt from the
 * tracks when eventsDirty_ is set.
 */
#include "layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Easing.h"
#include "engine/base/Guard.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace layout {

namespace ease {

namespace {

using engine::easing::Kind;

// The editor numbering 1..30 in engine easing kinds.
constexpr Kind kByNumber[] = {
    Kind::Linear,       Kind::SineIn,  Kind::SineOut,  Kind::SineInOut,  Kind::QuadIn,    Kind::QuadOut,
    Kind::QuadInOut,    Kind::CubicIn, Kind::CubicOut, Kind::CubicInOut, Kind::QuartIn,   Kind::QuartOut,
    Kind::QuartInOut,   Kind::QuintIn, Kind::QuintOut, Kind::QuintInOut, Kind::ExpoIn,    Kind::ExpoOut,
    Kind::ExpoInOut,    Kind::CircIn,  Kind::CircOut,  Kind::CircInOut,  Kind::ElasticIn, Kind::ElasticOut,
    Kind::ElasticInOut, Kind::BackIn,  Kind::BackOut,  Kind::BackInOut,  Kind::BounceIn,  Kind::BounceOut,
    Kind::BounceInOut};
static_assert(std::size(kByNumber) == kLast + 1);

double cubic(double p0, double p1, double p2, double p3, double u) {
    return engine::easing::bezier(p0, p1, p2, p3, u);
}

}  // namespace

bool isKnown(int kind) {
    return kind == kCustom || (kind >= 0 && kind <= kLast);
}

float apply(int kind, const std::array<float, 8>& c, float t) {
    if (kind == kCustom) {
        // x(u) rises from the first point's x to the last's for the curves editors write: bisect for x = t.
        double lo = 0, hi = 1;
        // A curve whose x falls from first to last point is solved too: the test below flips, so
        // the halves are swapped.
        const bool rising = c[6] >= c[0];
        // Forty halvings narrow u to 2^-40, finer than the float result can show, at a fixed cost.
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            const double x = cubic(c[0], c[2], c[4], c[6], mid);
            if ((x < t) == rising)
                lo = mid;
            else
                hi = mid;
        }
        return static_cast<float>(cubic(c[1], c[3], c[5], c[7], (lo + hi) / 2));
    }
    // An unlisted kind plays as linear, which also keeps the table index in bounds.
    if (kind < 0 || kind > kLast) kind = kLinear;
    return static_cast<float>(engine::easing::apply(kByNumber[kind], t));
}

}  // namespace ease

namespace {

// The index of the last key at or before `frame`, or -1 when every key lies after it.
int keyAtOrBefore(const std::vector<Keyframe>& keys, int frame) {
    // Needs keys sorted by frame. With keys at 0, 10, 10, 20 and frame 10 it points at index 3, so
    // the result is 2: the later of two equal keys wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](int f, const Keyframe& k) { return f < k.frame; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Clamps before the cast because back and elastic easings overshoot 0..1, and a value such as 260
// would not fit a byte.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

// Progress from key i to key i + 1 at `frame`; 0 when key i does not tween.
float progress(const Keyframe& a, const Keyframe& b, int frame) {
    // The frame test also keeps the division below from a zero or negative span. Keys at 10 and 20
    // give t = 0.5 at frame 15.
    if (!a.tween || b.frame <= a.frame) return 0;
    const float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
    return ease::apply(a.easing, a.curve, t);
}

void applyTrack(const Track& track, engine::Node& node, int frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    const int i = keyAtOrBefore(keys, frame);
    // Switched kinds: the latest key at or before the frame, else the first.
    const Keyframe& latest = keys[static_cast<std::size_t>(std::max(i, 0))];
    switch (track.kind) {
        case TrackKind::Texture:
            applyTexture(node, latest.name);
            return;
        case TrackKind::Visible:
            node.setVisible(latest.visible);
            return;
        // Event keys carry no value for a node; fireEvents() delivers them.
        case TrackKind::Event:
            return;
        default:
            break;
    }
    // Tweened kinds: before the first key and after the last the end values hold.
    const Keyframe* a = &latest;
    const Keyframe* b = &latest;
    float t = 0;
    // Before the first key (i = -1) and from the last key on, a and b stay the same key and t
    // stays 0, so the formulas below give that key's own value.
    if (i >= 0 && static_cast<std::size_t>(i) + 1 < keys.size()) {
        b = &keys[static_cast<std::size_t>(i) + 1];
        t = progress(*a, *b, frame);
    }
    switch (track.kind) {
        case TrackKind::Position:
            node.setPosition(a->vec + (b->vec - a->vec) * t);
            break;
        case TrackKind::Scale: {
            const engine::Vec2 s = a->vec + (b->vec - a->vec) * t;
            node.setScale(s.x, s.y);
            break;
        }
        case TrackKind::RotationSkew: {
            const engine::Vec2 r = a->vec + (b->vec - a->vec) * t;
            node.setRotationSkewX(r.x);
            node.setRotationSkewY(r.y);
            break;
        }
        case TrackKind::Alpha:
            node.setOpacity(toByte(a->alpha + (b->alpha - a->alpha) * t));
            break;
        case TrackKind::Color: {
            // Mixes in float and rounds once: 200 to 100 at t = 0.25 gives 175.
            auto mix = [t](std::uint8_t from, std::uint8_t to) {
                return toByte(static_cast<float>(from) + (static_cast<float>(to) - from) * t);
            };
            node.setColor(
                {mix(a->color.r, b->color.r), mix(a->color.g, b->color.g), mix(a->color.b, b->color.b)});
            break;
        }
        default:
            break;
    }
}

}  // namespace

TimelinePtr Timeline::create() {
    return std::make_shared<Timeline>();
}

void Timeline::setTimeSpeed(float speed) {
    // A negative speed counts as 0, so speed cannot turn the clock backward.
    speed_ = std::max(0.f, speed);
}

void Timeline::addSection(Section section) {
    // Replacing in place keeps names unique and the section's position in the list.
    for (Section& s : sections_) {
        if (s.name == section.name) {
            s = std::move(section);
            return;
        }
    }
    sections_.push_back(std::move(section));
}

// The pointer leads into sections_, so a later addSection() may invalidate it or change what it
// shows.
const Section* Timeline::section(std::string_view name) const {
    for (const Section& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// The returned reference lasts only until tracks_ grows again. Sorting here is what the binary
// search in keyAtOrBefore() relies on.
Track& Timeline::addTrack(TrackKind kind, const std::shared_ptr<engine::Node>& node,
                          std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    tracks_.push_back(Track{kind, node, std::move(keys)});
    eventsDirty_ = true;
    return tracks_.back();
}

// The marks point at the name strings inside the tracks' keys, so the list must be rebuilt before
// use once event keys were edited.
void Timeline::rebuildEvents() {
    events_.clear();
    for (const Track& track : tracks_) {
        if (track.kind != TrackKind::Event) continue;
        for (const Keyframe& key : track.keys)
            events_.push_back({key.frame, &key.name});
    }
    // Stable: equal frames keep track order, then key order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const EventMark& a, const EventMark& b) { return a.frame < b.frame; });
    eventsDirty_ = false;
}

void Timeline::applyFrame(int frame) {
    for (const Track& track : tracks_) {
        // A track whose node is gone, or was never set, is skipped.
        if (auto node = track.node.lock()) applyTrack(track, *node, frame);
    }
}

void Timeline::startPlay(int start, int end, bool loop) {
    // Bumped even when the range is refused, so a callback that asked for it still ends the step
    // it runs in.
    ++playId_;
    if (end < start) {
        playing_ = false;
        return;
    }
    start_ = start;
    end_ = end;
    loop_ = loop;
    current_ = start;
    framePos_ = 0;
    firedThrough_ = start - 1;  // the start frame's events come with the next update
    lastFired_ = false;
    playing_ = true;
    applyFrame(start);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    startPlay(start, end, loop);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) {
    // The duration is read now; changing it later does not move the end of this play.
    startPlay(start, duration_, loop);
}

bool Timeline::play(std::string_view sectionName, bool loop) {
    const Section* s = section(sectionName);
    if (!s) return false;
    startPlay(s->start, s->end, loop);
    return true;
}

void Timeline::gotoFrameAndPause(int frame) {
    // Shows the frame without firing its events; the new id ends a step whose callback called
    // this.
    ++playId_;
    playing_ = false;
    current_ = frame;
    applyFrame(frame);
}

void Timeline::pause() {
    // playId_ stays as it is, so a pause from a callback does not cut short the events already due
    // in that step.
    playing_ = false;
}

void Timeline::resume() {
    if (end_ >= start_) playing_ = true;
}

// True also when there was nothing to fire. The caller then moves firedThrough_ on, so events
// passed while no callback was set are not delivered later.
bool Timeline::fireEvents(int from, int to) {
    if (from > to) return true;
    if (eventsDirty_) rebuildEvents();
    if (!onEvent_ || events_.empty()) return true;
    const std::uint64_t id = playId_;
    auto it = std::lower_bound(events_.begin(), events_.end(), from,
                               [](const EventMark& e, int f) { return e.frame < f; });
    // Copy out first: a callback may edit the tracks or replace this very callback.
    std::vector<std::pair<int, std::string>> due;
    for (; it != events_.end() && it->frame <= to; ++it)
        due.emplace_back(it->frame, *it->name);
    FrameEventCallback callback = onEvent_;
    for (const auto& [frame, name] : due) {
        engine::guarded("timeline frame event", [&] { callback(frame, name); });
        // The remaining due events belong to the old play and are dropped.
        if (playId_ != id) return false;
    }
    return true;
}

bool Timeline::fireLastFrame() {
    // Set before the callback, since a play started inside it resets the flag and a later write
    // would spoil that.
    lastFired_ = true;
    if (!onLastFrame_) return true;
    const std::uint64_t id = playId_;
    LastFrameCallback callback = onLastFrame_;
    engine::guarded("timeline last frame", [&] { callback(); });
    return playId_ == id;
}

void Timeline::step(double dt) {
    // The action manager may hold this timeline twice when it was run twice on its root: once per frame.
    const std::uint64_t frame = engine::Director::get().frameCount();
    // stepped_ covers the first step: lastStepFrame_ starts at 0, which could equal the director's
    // count.
    if (stepped_ && frame == lastStepFrame_) return;
    stepped_ = true;
    lastStepFrame_ = frame;
    if (!playing_) return;

    // At speed 2, a dt of 0.05 s adds 6 frames.
    framePos_ += dt * 60.0 * speed_;
    // Both ends are shown, so [10, 20] lasts 11 frames. It is at least 1, since startPlay()
    // refuses end < start, and so the loop below ends.
    const int passLength = end_ - start_ + 1;
    for (;;) {
        // The small addend lets a sum such as 2.9999999 count as frame 3 instead of showing it one
        // step late.
        int f = start_ + static_cast<int>(std::floor(framePos_ + 1e-6));
        if (f <= end_) {
            if (f != current_) {
                current_ = f;
                applyFrame(f);
            }
            // Covers skipped frames too: with events fired through 12 and f = 15, those of 13, 14
            // and 15 fire now, though only frame 15's values were applied.
            if (!fireEvents(firedThrough_ + 1, f)) return;
            firedThrough_ = f;
            // Several steps can land on the end frame; lastFired_ keeps the callback to one call
            // per pass.
            if (f == end_ && !lastFired_) {
                // Cleared before the callback, so that a play started in it stays on.
                if (!loop_) playing_ = false;
                if (!fireLastFrame()) return;
            }
            return;
        }
        // Past the end of this pass: finish it.
        if (current_ != end_) {
            current_ = end_;
            applyFrame(end_);
        }
        if (!fireEvents(firedThrough_ + 1, end_)) return;
        firedThrough_ = end_;
        if (!loop_) {
            playing_ = false;
            if (!lastFired_) fireLastFrame();
            return;
        }
        if (!lastFired_ && !fireLastFrame()) return;
        // And start the next one.
        framePos_ -= passLength;
        firedThrough_ = start_ - 1;
        lastFired_ = false;
    }
}

void Timeline::startWithTarget(const engine::NodePtr& target) {
    engine::Action::startWithTarget(target);
}

void Timeline::stop() {
    ++playId_;
    playing_ = false;
    engine::Action::stop();
}

// The callbacks are not copied. The event list is left out too: the copy starts with eventsDirty_
// set and builds marks into its own keys, not this timeline's.
TimelinePtr Timeline::cloneTimeline() const {
    auto copy = create();
    copy->duration_ = duration_;
    copy->speed_ = speed_;
    copy->sections_ = sections_;
    copy->tracks_ = tracks_;
    copy->setTag(tag());
    return copy;
}

}  // namespace layout
