// MCheckBox: the on and off looks it paints on entering the scene whatever images its layout gave, a
// touch toggling between them, and setStatus.
#include <string>
#include <vector>

#include "app/widgets/MCheckBox.h"
#include "widget_fixture.h"

namespace {

using widgettest::WidgetTest;

// Has to stay above the two looks, because they are built from it and variables in one source file
// are initialised from top to bottom.
const std::string kImages = "Modules/Public/Source/Image/";
// The two looks share their first picture and differ only in the second.
const std::vector<std::string> kOnLook{kImages + "shezhi1_5.png", kImages + "shezhi1_4.png"};
const std::vector<std::string> kOffLook{kImages + "shezhi1_5.png", kImages + "shezhi1_3.png"};

class CheckBox : public WidgetTest {
protected:
    // The layout names four other pictures, a.png to d.png, so a box that kept them would fail the
    // look checks. The selection is appended as a bare JSON true or false. The box covers x 100 to
    // 180 and y 100 to 140, which holds the point that tap() touches.
    MCheckBoxPtr place(bool selected) {
        auto box = fromLayout<MCheckBox>(std::string(R"({"kind": "Custom", "module": "Widgets.MCheckBox",
            "base": "CheckBox", "name": "Box", "background": "a.png", "cross": "b.png",
            "backgroundDisabled": "c.png", "crossDisabled": "d.png", "anchor": [0, 0], "position": [100, 100],
            "size": [80, 40], "selected": )") +
                                         (selected ? "true" : "false") + "}");
        scene->addChild(box);
        return box;
    }
    static void tap() {
        touch(engine::TouchPhase::Began, {120, 120});
        touch(engine::TouchPhase::Ended, {120, 120});
    }
};

// Starts once from each state and taps twice, so both directions of the toggle are seen and the
// second tap must bring the first look back.
TEST_F(CheckBox, EntersShowingTheLookOfItsSelectionAndATouchToggles) {
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        MCheckBoxPtr box = place(selected);
        EXPECT_EQ(box->shownTextures(), selected ? kOnLook : kOffLook);
        EXPECT_EQ(box->isBright(), selected);

        tap();
        EXPECT_EQ(box->isSelected(), !selected);
        EXPECT_EQ(box->shownTextures(), selected ? kOffLook : kOnLook);
        tap();
        EXPECT_EQ(box->isSelected(), selected);
        EXPECT_EQ(box->shownTextures(), selected ? kOnLook : kOffLook);
        // The next round places its box at the same spot, so this one must not stay there to take
        // the touches.
        box->removeFromParent();
    }
}

// The look is read straight after each call with no frame stepped, so setStatus has to paint at
// once.
TEST_F(CheckBox, SetStatusSelectsAndPaints) {
    MCheckBoxPtr box = place(false);
    box->setStatus(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->shownTextures(), kOnLook);
    box->setStatus(false);
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->isBright());
    EXPECT_EQ(box->shownTextures(), kOffLook);
}

// Here the selection is made before entry and without a layout, so the look must come from the
// state the box holds when it enters.
TEST_F(CheckBox, ASelectionSetBeforeAPopupEntersGetsItsLookOnEntry) {
    MCheckBoxPtr box = MCheckBox::CreateCustomNode();
    box->setSelected(true);
    scene->addChild(box);
    EXPECT_EQ(box->shownTextures(), kOnLook);
}

}  // namespace
