#pragma once
// The client's text field over a stretchable background picture (the child `img`, drawn below the text).
// On entering the scene the background is fitted to the field: 10 pixels wider on each side, at least
// 50 x 35, centred on it, and untinted by the field's colour.
#include <memory>
#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"

class MTxtInput;
using MTxtInputPtr = std::shared_ptr<MTxtInput>;

class MTxtInput : public engine::ui::TextField {
public:
    static constexpr const char* kPlaceholder = "input please";
    static constexpr float kFontSize = 20;
    static constexpr const char* kBackgroundName = "img";
    static constexpr const char* kBackgroundImage = "Login/fangjianliaotian1_2.png";
    static constexpr engine::Rect kBackgroundInsets{15, 13, 15, 15};
    static constexpr float kMinWidth = 30;
    static constexpr float kMinHeight = 35;
    static constexpr float kSideMargin = 10;

    static MTxtInputPtr CreateCustomNode();
    static const char* GetBaseType() { return "TextField"; }

    MTxtInput();

    // 0 hides the background, 1 (any other number) shows it.
    void setBGround(int shown);
    // Loads that picture into the background and shows it.
    void setBGround(const std::string& image);
    const engine::ui::ImageViewPtr& background() const { return background_; }

    void onEnter() override;

private:
    engine::ui::ImageViewPtr background_;
};
