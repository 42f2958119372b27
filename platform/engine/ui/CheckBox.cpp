/*
 * Keeps five pictures, each with a shown flag, and draws the flagged ones in array order, which
 * puts the backgrounds beneath the crosses. A change of look rewrites the flags through
 * lookChanged, while a release inside flips selected_ and then tells the listener. Loading
 * replaces pictures without touching the flags, so pictures may be loaded in any look.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Guard.h"

namespace engine::ui {

CheckBoxPtr CheckBox::create(const std::string& background, const std::string& cross) {
    auto box = std::make_shared<CheckBox>();
    box->loadTextures(background, "", cross, "", "");
    return box;
}

CheckBox::CheckBox() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    // The flags start out false, so without this call a new box would draw nothing until its look
    // first changed.
    showNormal();
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // The background is loaded first because it may resize the box; the other four are then placed
    // at the resulting size.
    loadTextureBackGround(background);
    loadTextureBackGroundSelected(backgroundSelected);
    loadTextureFrontCross(cross);
    loadTextureBackGroundDisabled(backgroundDisabled);
    loadTextureFrontCrossDisabled(crossDisabled);
}

void CheckBox::load(Part part, const std::string& name) {
    Picture& picture = parts_[part].picture;
    picture.load(name);
    // Only the background decides the size. A cross is stretched to the box, whatever its own
    // size, and an empty background name keeps the current size.
    if (part == kBackground && isIgnoreContentAdaptWithSize() && !name.empty())
        adaptSize(picture.naturalSize());
    picture.place(contentSize());
}

void CheckBox::loadTextureBackGround(const std::string& name) {
    load(kBackground, name);
}
void CheckBox::loadTextureBackGroundSelected(const std::string& name) {
    load(kBackgroundSelected, name);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& name) {
    load(kBackgroundDisabled, name);
}
void CheckBox::loadTextureFrontCross(const std::string& name) {
    load(kCross, name);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& name) {
    load(kCrossDisabled, name);
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    parts_[kCross].shown = selected;
}

void CheckBox::showNormal() {
    parts_[kBackground].shown = true;
    parts_[kBackgroundSelected].shown = false;
    parts_[kBackgroundDisabled].shown = false;
    parts_[kCrossDisabled].shown = false;
    parts_[kCross].shown = selected_;
}

void CheckBox::showPressed() {
    // Without a selected background the normal one stays up, so the box does not lose its
    // background while pressed. The cross flag is left alone here, so a cross visible before the
    // press remains visible during it.
    const bool hasSelectedBackground = !parts_[kBackgroundSelected].picture.empty();
    parts_[kBackground].shown = !hasSelectedBackground;
    parts_[kBackgroundSelected].shown = hasSelectedBackground;
    parts_[kBackgroundDisabled].shown = false;
    parts_[kCrossDisabled].shown = false;
}

void CheckBox::showDimmed() {
    parts_[kBackground].shown = false;
    parts_[kBackgroundSelected].shown = false;
    parts_[kBackgroundDisabled].shown = true;
    parts_[kCross].shown = false;
    parts_[kCrossDisabled].shown = selected_;
}

void CheckBox::lookChanged() {
    switch (look()) {
        case Look::Normal:
            showNormal();
            break;
        case Look::Pressed:
            showPressed();
            break;
        case Look::Dimmed:
            showDimmed();
            break;
    }
}

void CheckBox::sizeChanged() {
    for (Layer& layer : parts_)
        layer.picture.place(contentSize());
}

void CheckBox::touchEnded(const Touch& touch) {
    // Worked out before the base handler runs, so the answer describes the box as it stood at the
    // release, whatever that handler changes.
    const bool inside = hitTest(touch.location) && !isClippedAway(touch.location);
    Widget::touchEnded(touch);
    if (!inside) return;
    // The state flips before the callback, so isSelected() already agrees with the event the
    // listener receives.
    setSelected(!selected_);
    if (selectionCallback_) {
        // self keeps the box alive if the listener drops the last other reference, and the copy of
        // the callback lets the listener install a new one while it runs. shared_from_this needs
        // the box to be owned by a shared_ptr, as create() ensures.
        auto self = std::static_pointer_cast<CheckBox>(shared_from_this());
        auto fn = selectionCallback_;
        const CheckBoxEvent event = selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected;
        guarded("check box selection callback", [&] { fn(self, event); });
    }
}

std::vector<std::string> CheckBox::shownTextures() const {
    std::vector<std::string> names;
    for (const Layer& layer : parts_) {
        // A flagged layer with no picture is left out, so the list can be shorter than the set of
        // flags.
        if (layer.shown && !layer.picture.empty()) names.push_back(layer.picture.name());
    }
    return names;
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    for (const Layer& layer : parts_) {
        if (layer.shown) layer.picture.draw(renderer, world, context);
    }
}

}  // namespace engine::ui
