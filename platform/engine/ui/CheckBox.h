#pragma once
// A check box of five pictures: background, selected background (shown while pressed), disabled
// background, cross and disabled cross. A release inside toggles it and then calls the selection listener
// with the new state; setSelected calls nothing.
//
// Bright: the background and the cross when selected. Dimmed (not bright, or disabled): the disabled
// background, and the disabled cross when the box was selected as it dimmed. setSelected only shows or hides
// the normal cross, in either look.
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class CheckBox;
using CheckBoxPtr = std::shared_ptr<CheckBox>;

enum class CheckBoxEvent { Selected, Unselected };

class CheckBox : public Widget {
public:
    using SelectionCallback = std::function<void(const CheckBoxPtr& sender, CheckBoxEvent event)>;

    static CheckBoxPtr create(const std::string& background = "", const std::string& cross = "");
    CheckBox();

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    void loadTextureBackGround(const std::string& name);
    void loadTextureBackGroundSelected(const std::string& name);
    void loadTextureBackGroundDisabled(const std::string& name);
    void loadTextureFrontCross(const std::string& name);
    void loadTextureFrontCrossDisabled(const std::string& name);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(SelectionCallback fn) { selectionCallback_ = std::move(fn); }

    // What shows now, bottom to top, by picture name (for tests and the harness).
    std::vector<std::string> shownTextures() const;
    const std::string& backgroundTexture() const { return parts_[kBackground].picture.name(); }
    const std::string& crossTexture() const { return parts_[kCross].picture.name(); }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void lookChanged() override;
    void sizeChanged() override;
    void touchEnded(const Touch& touch) override;

private:
    enum Part { kBackground, kBackgroundSelected, kBackgroundDisabled, kCross, kCrossDisabled, kPartCount };
    struct Layer {
        Picture picture;
        bool shown = false;
    };
    void load(Part part, const std::string& name);
    void showNormal();
    void showPressed();
    void showDimmed();

    Layer parts_[kPartCount];
    bool selected_ = false;
    SelectionCallback selectionCallback_;
};

}  // namespace engine::ui
