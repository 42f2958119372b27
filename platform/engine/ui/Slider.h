#pragma once
// A slider: a bar, a progress picture over its filled part and a ball (normal, pressed, disabled). A touch on
// the bar or the ball moves the ball there and drags it; everything happens in the slider's own space, so a
// slider turned -90 degrees has 0 % at the bottom. Only the user's moves report a change.
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Slider;
using SliderPtr = std::shared_ptr<Slider>;

enum class SliderEvent { PercentChanged, BallDown, BallUp, BallCancel };

class Slider : public Widget {
public:
    using EventCallback = std::function<void(const SliderPtr& sender, SliderEvent event)>;

    static SliderPtr create(const std::string& bar = "", const std::string& ball = "");
    Slider();

    void loadBarTexture(const std::string& name);
    void loadProgressBarTexture(const std::string& name);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void loadSlidBallTextureNormal(const std::string& name);
    void loadSlidBallTexturePressed(const std::string& name);
    void loadSlidBallTextureDisabled(const std::string& name);
    const std::string& barTexture() const { return bar_.name(); }
    const std::string& progressTexture() const { return progress_.name(); }
    const std::string& ballTexture() const { return ballNormal_.name(); }
    void setScale9Enabled(bool on);
    void setCapInsets(const Rect& insets);

    // Clamped to 0..maxPercent; reports nothing.
    void setPercent(int percent);
    int percent() const { return percent_; }
    void setMaxPercent(int maxPercent);
    int maxPercent() const { return maxPercent_; }
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    // The ball's centre in the slider's space.
    Vec2 ballPosition() const;
    Size ballSize() const;

    bool hitTest(Vec2 worldPoint) const override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    void followFinger(Vec2 worldPoint);
    void report(SliderEvent event);
    const Picture& shownBall() const;

    Picture bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    bool scale9_ = false;
    Rect insets_;
    int percent_ = 0;
    int maxPercent_ = 100;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
