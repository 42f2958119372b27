#pragma once
// A button: normal, pressed and disabled pictures stretched to its size (nine-slice when set), a centred
// title. The pressed picture shows while pressed inside or highlighted; the disabled one while not bright
// or not enabled, or the normal one greyed when there is none. Without pictures it is an invisible touch
// area. The title's colour never changes with the state.
#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

class Button : public Widget {
public:
    static ButtonPtr create(const std::string& normal = "", const std::string& pressed = "",
                            const std::string& disabled = "");
    Button();

    // "" leaves a state without its own picture.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& name);
    void loadTexturePressed(const std::string& name);
    void loadTextureDisabled(const std::string& name);
    const std::string& normalTexture() const { return normal_.name(); }
    const std::string& pressedTexture() const { return pressed_.name(); }
    const std::string& disabledTexture() const { return disabled_.name(); }
    // The picture the current look shows ("" for none).
    const std::string& shownTexture() const;
    // The shown picture is the normal one greyed (dimmed without a disabled picture).
    bool isGreyed() const;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }

    void setTitleText(const std::string& text);
    std::string titleText() const;
    void setTitleFontName(const std::string& font);
    std::string titleFontName() const;
    void setTitleFontSize(float size);
    float titleFontSize() const;
    void setTitleColor(Color3B color);
    Color3B titleColor() const { return titleColor_; }
    // The label that draws the title (made on first use).
    const LabelPtr& titleRenderer();

    // Zooms the picture while pressed; off by default.
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;

private:
    void loadInto(Picture& picture, const std::string& name);
    const Picture* shownPicture() const;

    Picture normal_, pressed_, disabled_;
    bool scale9_ = false;
    Rect insets_;
    LabelPtr title_;
    Color3B titleColor_ = Color3B::white();
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
