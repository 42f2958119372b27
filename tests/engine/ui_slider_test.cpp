/*
 * Checks that a slider follows touches in its own coordinates, also when it is rotated, and that
 * it reports changes made by the user but not those made by code. Touch paths are played through
 * the director, as real input would be, and the final percentage, the ball's place and the number
 * of change events are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/ui/Slider.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct DragCase {
    const char* what;
    float rotation;
    // Needs at least two points, because the first and the last are always sent as press and
    // release. With exactly two, no move is sent.
    std::vector<Vec2> path;  // began, moves..., ended
    int percent;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

// A 200 x 20 slider centred at (500, 300) starting at 50 %.
class SliderDrags : public EngineTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDrags, FollowTheFingerInTheSlidersOwnSpace) {
    const DragCase& c = GetParam();
    auto slider = ui::Slider::create("bar.png", "ball.png");
    slider->setContentSize({200, 20});
    slider->setPosition(500, 300);
    slider->setRotation(c.rotation);
    slider->setPercent(50);
    scene->addChild(slider);
    int changes = 0;
    slider->addEventListener([&changes](const ui::SliderPtr&, ui::SliderEvent e) {
        // Other kinds of slider event may arrive too; just the changes of value are counted.
        changes += e == ui::SliderEvent::PercentChanged;
    });
    director().dispatchTouch(TouchPhase::Began, c.path.front());
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
        director().dispatchTouch(TouchPhase::Moved, c.path[i]);
    director().dispatchTouch(TouchPhase::Ended, c.path.back());
    EXPECT_EQ(slider->percent(), c.percent) << c.what;
    // The slider starts at 50, so a case that ends there must have reported no change, and any
    // other case at least one.
    EXPECT_EQ(changes > 0, c.percent != 50) << c.what;
    // The bar is 200 long, so one percent is 2 px: 25 % puts the ball at 50.
    EXPECT_FLOAT_EQ(slider->ballPosition().x, 2.f * static_cast<float>(c.percent)) << c.what;
}

// The flat bar spans x from 400 to 600, so a press at 450 gives (450 - 400) / 200 = 25 %. Turned
// by -90 degrees it spans y from 200 to 400: y = 380 gives 90 %, and 150 lies past the bottom end
// and gives 0. The press at (560, 300) would hit the flat bar but misses the turned one.
INSTANTIATE_TEST_SUITE_P(
    Paths, SliderDrags,
    ::testing::Values(
        DragCase{"press on the bar moves the ball there", 0, {{450, 300}, {450, 300}}, 25},
        DragCase{
            "drag to the right end and past it", 0, {{500, 300}, {560, 305}, {700, 300}, {700, 300}}, 100},
        DragCase{"press outside the bar does nothing", 0, {{500, 340}, {420, 300}}, 50},
        // Turned -90 degrees its x axis points up: 0 % at the bottom, 100 % at the top.
        DragCase{"turned: up is more", -90, {{500, 300}, {500, 350}, {502, 380}, {502, 380}}, 90},
        DragCase{"turned: the bottom end is nothing", -90, {{500, 260}, {500, 150}, {500, 150}}, 0},
        DragCase{"turned: a press beside the turned bar misses", -90, {{560, 300}, {560, 380}}, 50}),
    casenames::ByPrint());

TEST_F(EngineTest, SliderReportsOnlyTheUsersChanges) {
    auto slider = ui::Slider::create("bar.png", "ball.png");
    int events = 0;
    slider->addEventListener([&events](const ui::SliderPtr&, ui::SliderEvent) { ++events; });
    slider->setPercent(30);
    // Values over the range are held at 100, and the listener stays silent for both calls.
    slider->setPercent(140);
    EXPECT_EQ(slider->percent(), 100);
    EXPECT_EQ(events, 0);
}

}  // namespace
