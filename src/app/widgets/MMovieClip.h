#pragma once
// A frame-sequence clip made by code. Its text holds "sheet_rate_count_loopStart": the sheet under
// "Games/", frames a second, and how to play the frames stem0001.png, stem0002.png ... (up to 200):
//   count 0, loop start 0: the whole sequence for ever
//   count n, loop start 0: the whole sequence n times, then the completion call
//   count 0, loop start L: the whole sequence once, then frames L.. for ever
//   count n, loop start L: the whole sequence once, then frames L.. n - 1 times, then the completion call
// Each entry into the scene rebuilds the clip (the child `clip`) and plays it from its first frame. A text
// that cannot be read (a rate that is not a number above 0, say) leaves it without a clip, with one log line.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"

class MMovieClip;
using MMovieClipPtr = std::shared_ptr<MMovieClip>;

// What the text of a clip says.
struct MovieClipSetup {
    std::string sheet;  // below "Games/", without "_"
    double rate = 0;    // frames a second, above 0
    int count = 0;
    int loopStart = 0;

    // Null when the text is malformed; `problem` then says why.
    static std::optional<MovieClipSetup> parse(const std::string& text, std::string* problem = nullptr);
};

class MMovieClip : public engine::ui::Text {
public:
    static constexpr const char* kDefaultText = "AAAAA名称_帧速_次数_连播起帧";
    static constexpr float kDefaultSize = 15;
    static constexpr const char* kClipName = "clip";
    static constexpr int kMaxFrames = 200;

    // Called with its target at the end of a counted play.
    struct Completion {
        std::function<void(const std::any& target)> func;
        std::any target;
    };

    static MMovieClipPtr CreateCustomNode();
    static const char* GetBaseType() { return "Text"; }

    MMovieClip();

    std::optional<Completion> addFunc;

    // Reads the text and builds the clip sprite and its frame lists.
    void init();
    // Plays the lists on the clip sprite, after stopping what it ran; nothing without a clip.
    void play();
    void stop();

    const engine::SpritePtr& clip() const { return clip_; }
    const std::vector<engine::SpriteFramePtr>& wholeFrames() const { return whole_; }
    const std::vector<engine::SpriteFramePtr>& loopFrames() const { return loop_; }

    void onEnter() override;
    // The text is the clip's description, not something to show once the clip stands.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world,
              const engine::DrawContext& context) override;

private:
    void reportOnce(const std::string& problem);
    void complete();

    std::optional<MovieClipSetup> spec_;
    engine::SpritePtr clip_;
    std::vector<engine::SpriteFramePtr> whole_;
    std::vector<engine::SpriteFramePtr> loop_;
    engine::ActionPtr action_;
    bool reported_ = false;
};
