#pragma once
// The timeline of a layout: keyframe tracks over the nodes of one tree, played in whole frames.
//
// Clock: 60 x speed frames a second. A play of [start, end] shows `start` at once, then one frame per
// interval; a looped pass shows start..end and starts again at start, a single pass stops on `end` and
// holds it. Values are taken at whole frames; between two keys of a tweened kind the earlier key's tween
// switch and easing decide; before a track's first key its value holds, after the last key the last one.
//
// It runs as an action on its tree's root (root->runAction(timeline)) and stays bound to that tree's nodes:
// it waits while the root is paused or off the running scene, runs on while hidden, and stops for good when
// the root is cleaned up. Running it a second time on the same root changes nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace layout {

enum class TrackKind { Position, Scale, RotationSkew, Alpha, Color, Texture, Visible, Event };

// Easing kinds by the common editor numbering (docs/layout-format.md lists them all).
namespace ease {
inline constexpr int kCustom = -1;  // a cubic Bezier through four control points, `Keyframe::curve`
inline constexpr int kLinear = 0;
inline constexpr int kSineIn = 1;
inline constexpr int kSineOut = 2;
inline constexpr int kSineInOut = 3;
inline constexpr int kQuadIn = 4;
inline constexpr int kQuadOut = 5;
inline constexpr int kQuadInOut = 6;
inline constexpr int kCubicIn = 7;
inline constexpr int kCubicOut = 8;
inline constexpr int kCubicInOut = 9;
inline constexpr int kQuartIn = 10;
inline constexpr int kQuartOut = 11;
inline constexpr int kQuartInOut = 12;
inline constexpr int kQuintIn = 13;
inline constexpr int kQuintOut = 14;
inline constexpr int kQuintInOut = 15;
inline constexpr int kExpoIn = 16;
inline constexpr int kExpoOut = 17;
inline constexpr int kExpoInOut = 18;
inline constexpr int kCircIn = 19;
inline constexpr int kCircOut = 20;
inline constexpr int kCircInOut = 21;
inline constexpr int kElasticIn = 22;
inline constexpr int kElasticOut = 23;
inline constexpr int kElasticInOut = 24;
inline constexpr int kBackIn = 25;
inline constexpr int kBackOut = 26;
inline constexpr int kBackInOut = 27;
inline constexpr int kBounceIn = 28;
inline constexpr int kBounceOut = 29;
inline constexpr int kBounceInOut = 30;
inline constexpr int kLast = kBounceInOut;

bool isKnown(int kind);
// The eased progress for t in 0..1. `curve` holds (x1, y1) .. (x4, y4) for kCustom: the curve runs from the
// first point to the last and is solved for x = t.
float apply(int kind, const std::array<float, 8>& curve, float t);
}  // namespace ease

struct Keyframe {
    int frame = 0;
    // Tweened kinds: off holds this key's value until the next key.
    bool tween = true;
    int easing = ease::kLinear;
    std::array<float, 8> curve{0, 0, 1.f / 3, 1.f / 3, 2.f / 3, 2.f / 3, 1, 1};

    // The value, by track kind.
    engine::Vec2 vec;       // position; scale (x, y); rotation skew (x, y) in degrees
    float alpha = 255;      // 0..255
    engine::Color3B color;  // colour
    std::string name;       // texture (frame or file) or event name
    bool visible = true;
};

struct Track {
    TrackKind kind = TrackKind::Position;
    std::weak_ptr<engine::Node> node;  // may be empty for an event track
    std::vector<Keyframe> keys;        // sorted by frame
};

struct Section {
    std::string name;
    int start = 0;
    int end = 0;
};

class Timeline;
using TimelinePtr = std::shared_ptr<Timeline>;

class Timeline : public engine::Action {
public:
    using FrameEventCallback = std::function<void(int frame, const std::string& eventName)>;
    using LastFrameCallback = std::function<void()>;

    static TimelinePtr create();

    // --- content
    // The last frame index.
    int duration() const { return duration_; }
    void setDuration(int lastFrame) { duration_ = lastFrame; }
    float timeSpeed() const { return speed_; }
    // Acts at once; 0 freezes.
    void setTimeSpeed(float speed);
    void addSection(Section section);
    const Section* section(std::string_view name) const;
    const std::vector<Section>& sections() const { return sections_; }
    // Keys are sorted by frame (equal frames keep their order).
    Track& addTrack(TrackKind kind, const std::shared_ptr<engine::Node>& node, std::vector<Keyframe> keys);
    // Editable in place (e.g. renaming a texture key); call tracksChanged() after editing keys of events.
    std::vector<Track>& tracks() { return tracks_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    void tracksChanged() { eventsDirty_ = true; }

    // --- playing
    // [start, end] once or looped; end may lie beyond the duration; end < start shows nothing and stops.
    void gotoFrameAndPlay(int start, int end, bool loop);
    // From start to the duration.
    void gotoFrameAndPlay(int start, bool loop);
    // A named section; false (and nothing changes) when there is none of that name.
    bool play(std::string_view sectionName, bool loop);
    void gotoFrameAndPause(int frame);
    // Halts where it is / goes on from there.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int currentFrame() const { return current_; }
    int startFrame() const { return start_; }
    int endFrame() const { return end_; }

    // One per timeline; setting replaces. Events of one frame come in track order.
    void setFrameEventCallback(FrameEventCallback fn) { onEvent_ = std::move(fn); }
    // Once per pass on reaching the end frame, after that frame's events.
    void setLastFrameCallback(LastFrameCallback fn) { onLastFrame_ = std::move(fn); }

    // Applies every track's value at `frame` to its node (no events, no change of the playing state).
    void applyFrame(int frame);

    // A copy bound to the same nodes, not playing.
    TimelinePtr cloneTimeline() const;

    // --- engine::Action
    engine::ActionPtr clone() const override { return cloneTimeline(); }
    void startWithTarget(const engine::NodePtr& target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    // The root it runs on, or null when it runs on nothing.
    engine::NodePtr boundRoot() const { return target(); }

private:
    struct EventMark {
        int frame;
        const std::string* name;
    };
    void startPlay(int start, int end, bool loop);
    // Fires events with frames in [from, to]; false when a callback replaced or stopped the play.
    bool fireEvents(int from, int to);
    bool fireLastFrame();
    void rebuildEvents();

    int duration_ = 0;
    float speed_ = 1;
    std::vector<Section> sections_;
    std::vector<Track> tracks_;
    std::vector<EventMark> events_;  // sorted by frame, then track order
    bool eventsDirty_ = true;

    bool playing_ = false;
    bool loop_ = false;
    int start_ = 0;
    int end_ = 0;
    int current_ = 0;
    double framePos_ = 0;  // frames elapsed in this pass since start_
    int firedThrough_ = -1;
    bool lastFired_ = false;
    std::uint64_t playId_ = 0;         // changes whenever a play is replaced or stopped
    std::uint64_t lastStepFrame_ = 0;  // one step per director frame, however often it was run
    bool stepped_ = false;

    FrameEventCallback onEvent_;
    LastFrameCallback onLastFrame_;
};

// The texture a texture key names, set on whatever node shows pictures (sprite, image, button).
void applyTexture(engine::Node& node, const std::string& name);

}  // namespace layout
