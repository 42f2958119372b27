/*
 * Turns the node's text into a child sprite running a frame animation. On entering the scene, init
 * parses the text, loads the sheet into the shared frame cache and collects two lists, the whole
 * sequence and its looping tail; play then builds one action from them according to count and loop
 * start. A text changed later takes effect only when init and play run again, in that order. When
 * init fails there is no clip, so play does nothing and the text itself is drawn.
 */
#include "app/widgets/MMovieClip.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "layout/WidgetRegistry.h"

namespace {
const char* const kSheetFolder = "Games/";
const char* const kSheetExtension = ".plist";

// Empty fields are kept: "a__2" gives "a", "" and "2", so a gap is refused by the number readers
// instead of shifting the later fields.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find('_'); at != std::string::npos; at = text.find('_', start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

// A whole number of at least 0 written out in full; an absent field counts as 0.
bool readCount(const std::vector<std::string>& fields, std::size_t index, int& out) {
    out = 0;
    if (index >= fields.size()) return true;
    const std::string& field = fields[index];
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    // An empty or overflowing field sets ec, the end check refuses "3x", and the last test refuses
    // "-1".
    return ec == std::errc() && ptr == end && out >= 0;
}

bool readRate(const std::string& field, double& out) {
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    // from_chars also accepts "inf" and "nan", which would give a useless frame delay, hence the
    // finite test.
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

std::string frameName(const std::string& stem, int number) {
    // Callers pass 1 to kMaxFrames (200), so four digits and the terminator fit.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return stem + digits + ".png";
}

// "Games/fx/boom.plist" gives "boom", so the first frame looked up is "boom0001.png".
std::string stemOf(const std::string& path) {
    std::string stem = path.substr(path.find_last_of('/') + 1);
    const std::string extension = kSheetExtension;
    if (stem.size() >= extension.size() && stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    return stem;
}

engine::ActionIntervalPtr animate(const std::vector<engine::SpriteFramePtr>& frames, double rate) {
    return engine::Animate::create(engine::Animation::create(frames, 1.0 / rate));
}
}  // namespace

std::optional<MovieClipSetup> MovieClipSetup::parse(const std::string& text, std::string* problem) {
    auto fail = [problem](const std::string& why) -> std::optional<MovieClipSetup> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // "boom.plist_12_3_5" reads as sheet boom.plist, rate 12, count 3, loop start 5;
    // "boom.plist_12" leaves the last two at 0.
    const std::vector<std::string> fields = splitFields(text);
    if (fields.size() < 2 || fields.size() > 4 || fields[0].empty()) {
        return fail("\"" + text + "\" is not sheet_rate[_count[_loopStart]]");
    }
    MovieClipSetup options;
    options.sheet = fields[0];
    if (!readRate(fields[1], options.rate)) {
        return fail("\"" + text + "\" has no frame rate above 0");
    }
    if (!readCount(fields, 2, options.count) || !readCount(fields, 3, options.loopStart)) {
        return fail("\"" + text + "\" has a count or loop start that is not a whole number of at least 0");
    }
    return options;
}

MMovieClipPtr MMovieClip::CreateCustomNode() {
    return std::make_shared<MMovieClip>();
}

MMovieClip::MMovieClip() {
    setString(kDefaultText);
    setFontSize(kDefaultSize);
}

void MMovieClip::init() {
    // The old clip goes before the text is read, so a failed rebuild cannot leave the previous
    // animation showing.
    if (clip_) {
        clip_->removeFromParent();
        clip_.reset();
    }
    action_.reset();
    whole_.clear();
    loop_.clear();

    std::string problem;
    spec_ = MovieClipSetup::parse(string(), &problem);
    if (!spec_) {
        reportOnce(problem);
        return;
    }
    const std::string path = kSheetFolder + spec_->sheet;
    if (!engine::FileUtils::instance().isFileExist(path)) {
        reportOnce("no sheet " + path);
        return;
    }
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(path);
    const std::string stem = stemOf(path);
    engine::SpriteFramePtr first = cache.findSpriteFrame(frameName(stem, 1));
    if (!first) {
        reportOnce("error: " + path + " has no frame " + frameName(stem, 1));
        return;
    }

    for (int number = 1; number <= kMaxFrames; ++number) {
        engine::SpriteFramePtr frame = cache.findSpriteFrame(frameName(stem, number));
        // The first missing number ends the sequence, even if later ones exist. With 8 frames,
        // loop start 5 puts frames 5 to 8 in loop_, while loop start 20 leaves it empty.
        if (!frame) break;
        whole_.push_back(frame);
        if (spec_->loopStart > 0 && number >= spec_->loopStart) loop_.push_back(frame);
    }

    // The clip made earlier is already gone; this clears a child of the same name that came from
    // elsewhere.
    removeChildByName(kClipName);
    clip_ = engine::Sprite::createWithSpriteFrame(first);
    clip_->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = contentSize();
    clip_->setPosition(size.width / 2, size.height / 2);
    addChild(clip_, 0, kClipName);
}

void MMovieClip::play() {
    if (!clip_ || !spec_ || whole_.empty()) return;
    clip_->stopAllActions();

    const double rate = spec_->rate;
    const int count = spec_->count;
    std::weak_ptr<MMovieClip> self = std::static_pointer_cast<MMovieClip>(shared_from_this());
    // The sprite's action holds this call, so a strong pointer would tie the node to its own child
    // in a cycle.
    auto completion = engine::CallFunc::create([self] {
        if (auto movie = self.lock()) movie->complete();
    });

    if (spec_->loopStart == 0 || loop_.empty()) {
        const bool once = spec_->loopStart > 0;  // a loop start beyond the last frame: nothing to loop
        if (count == 0 && !once) {
            action_ = engine::RepeatForever::create(animate(whole_, rate));
        } else if (count == 0) {
            // Reached with a loop start past the last frame: one pass, without the completion
            // call.
            action_ = animate(whole_, rate);
        } else {
            const unsigned times = once ? 1u : static_cast<unsigned>(count);
            action_ =
                engine::Sequence::create(engine::Repeat::create(animate(whole_, rate), times), completion);
        }
    } else if (count == 0) {
        // An endless action never finishes, so it cannot be a step of a sequence; the last step
        // starts it on the sprite as a separate action instead. The sprite is held weakly because
        // it owns the action that holds this call.
        std::weak_ptr<engine::Sprite> sprite = clip_;
        auto loopPart = loop_;
        auto loopForever = engine::CallFunc::create([sprite, loopPart, rate] {
            if (auto target = sprite.lock())
                target->runAction(engine::RepeatForever::create(animate(loopPart, rate)));
        });
        action_ = engine::Sequence::create(animate(whole_, rate), loopForever);
    } else if (count == 1) {
        action_ = engine::Sequence::create(animate(whole_, rate), completion);
    } else {
        // The first pass counts as one: with 8 frames, count 3 and loop start 5, frames 1 to 8
        // play, then 5 to 8 twice, 16 frames in all before the completion call.
        action_ = engine::Sequence::create(
            animate(whole_, rate),
            engine::Repeat::create(animate(loop_, rate), static_cast<unsigned>(count - 1)), completion);
    }
    clip_->runAction(action_);
}

void MMovieClip::stop() {
    // Stops everything on the sprite, since an endless tail runs as its own action that action_
    // does not hold. The completion call is not made.
    if (clip_) clip_->stopAllActions();
    action_.reset();
}

void MMovieClip::complete() {
    // addFunc is read when the play ends, so it may be set or replaced while the clip is running.
    if (addFunc && addFunc->func) addFunc->func(addFunc->target);
}

void MMovieClip::onEnter() {
    engine::ui::Text::onEnter();
    init();
    play();
}

void MMovieClip::draw(engine::Renderer& renderer, const engine::AffineTransform& world,
                      const engine::DrawContext& context) {
    if (!clip_) engine::ui::Text::draw(renderer, world, context);
}

void MMovieClip::reportOnce(const std::string& problem) {
    // The flag is never cleared, so after one problem later ones stay silent too, even different
    // ones.
    if (reported_) return;
    reported_ = true;
    HC_LOG(Error) << "MMovieClip: " << problem;
}

HC_REGISTER_WIDGET("Widgets.MMovieClip",
                   [](const nlohmann::json&) -> engine::NodePtr { return MMovieClip::CreateCustomNode(); });
