/*
 * Chooses one of three pictures from the widget's current look and draws it with a centred title
 * on top. The look is read afresh at each draw, so no choice of picture is stored. Loading, the
 * nine-slice setters and size changes only keep the three pictures in step with the shared
 * scale9_, insets_ and content size. The title label is made the first time it is needed, and
 * until then the title getters answer with defaults.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
const std::string kNone;
constexpr Color3B kGrey{128, 128, 128};
}  // namespace

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto button = std::make_shared<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    // The normal picture goes first because it alone may change the content size; the other two
    // are then placed at the size it leaves.
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadInto(Picture& picture, const std::string& name) {
    picture.load(name);
    // The stored nine-slice settings are applied again on each load, so they may be set before or
    // after the pictures.
    picture.setScale9(scale9_, insets_);
    picture.place(contentSize());
}

void Button::loadTextureNormal(const std::string& name) {
    normal_.load(name);
    normal_.setScale9(scale9_, insets_);
    // An empty name skips the resize, so taking the normal picture away leaves the button's size
    // as it was.
    if (isIgnoreContentAdaptWithSize() && !name.empty()) adaptSize(normal_.naturalSize());
    normal_.place(contentSize());
}

void Button::loadTexturePressed(const std::string& name) {
    loadInto(pressed_, name);
}

void Button::loadTextureDisabled(const std::string& name) {
    loadInto(disabled_, name);
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    for (Picture* p : {&normal_, &pressed_, &disabled_})
        p->setScale9(on, insets_);
}

void Button::setCapInsets(const Rect& insets) {
    insets_ = insets;
    for (Picture* p : {&normal_, &pressed_, &disabled_})
        p->setScale9(scale9_, insets_);
}

// A state without its own picture falls back to the normal one. The result is never null but may
// be an empty picture, so callers that draw it test empty().
const Picture* Button::shownPicture() const {
    switch (look()) {
        case Look::Dimmed:
            return disabled_.empty() ? &normal_ : &disabled_;
        case Look::Pressed:
            return pressed_.empty() ? &normal_ : &pressed_;
        case Look::Normal:
            break;
    }
    return &normal_;
}

const std::string& Button::shownTexture() const {
    const Picture* p = shownPicture();
    return p ? p->name() : kNone;
}

bool Button::isGreyed() const {
    return look() == Look::Dimmed && disabled_.empty() && !normal_.empty();
}

const LabelPtr& Button::titleRenderer() {
    if (!title_) {
        title_ = Label::create("", "", 20);
        // A new label takes the stored colour, so titleColor() and the label agree from the start.
        title_->setTextColor(Color4B(titleColor_, 255));
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    titleRenderer()->setString(text);
}

std::string Button::titleText() const {
    return title_ ? title_->string() : std::string();
}

void Button::setTitleFontName(const std::string& font) {
    titleRenderer()->setFontName(font);
}

std::string Button::titleFontName() const {
    return title_ ? title_->style().font : std::string();
}

void Button::setTitleFontSize(float size) {
    titleRenderer()->setFontSize(size);
}

float Button::titleFontSize() const {
    // Must stay equal to the size given in titleRenderer(), or making the label would change the
    // reported size.
    return title_ ? title_->style().size : 20.f;
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    titleRenderer()->setTextColor(Color4B(color, 255));
}

void Button::sizeChanged() {
    for (Picture* p : {&normal_, &pressed_, &disabled_})
        p->place(contentSize());
}

void Button::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const Size size = contentSize();
    if (const Picture* p = shownPicture(); p && !p->empty()) {
        // The tint goes into a copy because the title below is drawn with the untouched context
        // and must keep its colour.
        DrawContext pictureContext = context;
        if (isGreyed()) {
            // Each channel is scaled by 128/255 and rounded down: 255 becomes 128 and 200 becomes
            // 100.
            pictureContext.color = {static_cast<std::uint8_t>(context.color.r * kGrey.r / 255),
                                    static_cast<std::uint8_t>(context.color.g * kGrey.g / 255),
                                    static_cast<std::uint8_t>(context.color.b * kGrey.b / 255)};
        }
        AffineTransform pictureWorld = world;
        if (zoomOnPress_ && look() == Look::Pressed && pressed_.empty()) {
            const float k = 1 + zoomScale_;
            const Vec2 c = size.toVec2() / 2;
            // The rightmost factor acts first: the centre moves to the origin, the scale applies,
            // and the centre moves back. With a width of 100 and k = 1.1, the edges at 0 and 100
            // land at -5 and 105, so the picture grows evenly around its middle.
            pictureWorld = world * AffineTransform::translation(c.x, c.y) * AffineTransform::scale(k, k) *
                           AffineTransform::translation(-c.x, -c.y);
        }
        p->draw(renderer, pictureWorld, pictureContext);
    }
    if (title_ && !title_->string().empty()) {
        const Size ts = title_->contentSize();
        // Built on world, not pictureWorld, so the title does not zoom. A title 40 wide in a
        // button 100 wide starts at 30; one wider than the button gets a negative offset and
        // overhangs both sides equally.
        const AffineTransform at =
            world * AffineTransform::translation((size.width - ts.width) / 2, (size.height - ts.height) / 2);
        title_->draw(renderer, at, context);
    }
}

}  // namespace engine::ui
