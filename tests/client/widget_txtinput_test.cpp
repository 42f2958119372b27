// MTxtInput: the background fitted to the field on entry, its switch, and its colour kept apart from the
// field's.
#include <string>

#include "app/widgets/MTxtInput.h"
#include "support/CaseNames.h"
#include "widget_fixture.h"

namespace {

using widgettest::WidgetTest;

// The centre is in the field's own coordinates and is half the field's size, even where the
// background is larger than the field.
struct SizeCase {
    engine::Size field;
    engine::Size background;
    engine::Vec2 centre;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "field " << c.field.width << "x" << c.field.height;
}

class TxtInputSize : public WidgetTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TxtInputSize, TheBackgroundIsTenWiderEachSideAtLeastFiftyByThirtyFiveAndCentred) {
    auto field = fromLayout<MTxtInput>(
        R"({"kind": "Custom", "module": "Widgets.MTxtInput", "base": "TextField",
        "name": "Field", "placeholder": "服务器地址", "anchor": [0.5, 0.5], "position": [400, 300], "size": [)" +
        std::to_string(GetParam().field.width) + ", " + std::to_string(GetParam().field.height) + "]}");
    // Entry is what fits the background to the field, so the sizes can only be read after this.
    scene->addChild(field);
    const engine::ui::ImageViewPtr& img = field->background();
    EXPECT_EQ(field->getChildByName("img"), img);
    EXPECT_EQ(img->localZOrder(), -1);
    EXPECT_EQ(img->contentSize(), GetParam().background);
    EXPECT_EQ(img->position(), GetParam().centre);
    EXPECT_TRUE(img->isScale9Enabled());
    EXPECT_EQ(img->capInsets(), (engine::Rect{15, 13, 15, 15}));
}

// The first field is wide enough: 500 + 20 gives 520, and the height of 54 stays. The second would
// give 30 by 10, so both minimums apply and the result is 50 by 35. In the third the width of 40
// is raised to 50 while the height of 40 is kept.
INSTANTIATE_TEST_SUITE_P(Sizes, TxtInputSize,
                         ::testing::Values(SizeCase{{500, 54}, {520, 54}, {250, 27}},
                                           SizeCase{{10, 10}, {50, 35}, {5, 5}},
                                           SizeCase{{20, 40}, {50, 40}, {10, 20}}),
                         casenames::ByPrint());

// The field never enters a scene here, so the background must exist from creation on. The number
// form of setBGround only hides or shows it; the text form changes the picture.
TEST_F(WidgetTest, TxtInputBackgroundSwitchesAndSwapsItsPicture) {
    MTxtInputPtr field = MTxtInput::CreateCustomNode();
    EXPECT_EQ(field->placeHolder(), "input please");
    EXPECT_EQ(field->fontSize(), 20);
    field->setBGround(0);
    EXPECT_FALSE(field->background()->isVisible());
    field->setBGround(1);
    EXPECT_TRUE(field->background()->isVisible());
    // Hidden first, so the next check shows that giving a picture also makes the background
    // visible again.
    field->setBGround(0);
    field->setBGround("Login/other_bg.png");
    EXPECT_TRUE(field->background()->isVisible());
    EXPECT_EQ(field->background()->textureName(), "Login/other_bg.png");
}

// The colour is set before entry and the background is read after it. If the field passed its
// colour down to its children, the background would be tinted as well.
TEST_F(WidgetTest, TxtInputKeepsItsColourOffTheBackground) {
    MTxtInputPtr field = MTxtInput::CreateCustomNode();
    field->setColor({200, 40, 40});
    scene->addChild(field);
    EXPECT_EQ(field->color(), (engine::Color3B{200, 40, 40}));
    EXPECT_EQ(field->background()->displayedColor(), engine::Color3B::white());
}

}  // namespace
