// MTimelineAnim: on entering the scene it shows the bull game's win panel as its child, playing frames 0 to
// 72 looped; without that layout it stays a label and says so once.
#include <string>

#include "app/widgets/MTimelineAnim.h"
#include "engine/base/Log.h"
#include "widget_fixture.h"

namespace {

using widgettest::WidgetTest;

class TimelineAnim : public WidgetTest {
protected:
    void TearDown() override {
        layout::Loader::instance().removeModule(MTimelineAnim::kPanelModule);
        WidgetTest::TearDown();
    }
    // The win panel made in code, with a timeline longer than the preview's range.
    void givePanel() {
        layout::Loader::instance().addModule(MTimelineAnim::kPanelModule, [this](const nlohmann::json&) {
            timeline = layout::Timeline::create();
            timeline->setDuration(120);
            return layout::Created{engine::Node::create(), timeline};
        });
    }
    layout::TimelinePtr timeline;
};

TEST_F(TimelineAnim, PlaysTheWinPanelsFirstSeventyThreeFramesLooped) {
    givePanel();
    MTimelineAnimPtr preview = MTimelineAnim::CreateCustomNode();
    scene->addChild(preview);
    ASSERT_TRUE(preview->panel());
    EXPECT_EQ(preview->panel()->parent(), preview);
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->endFrame(), 72);
    frames(100);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_LE(timeline->currentFrame(), 72);

    // A second entry replaces the panel rather than adding another.
    preview->removeFromParent(false);
    scene->addChild(preview);
    EXPECT_EQ(preview->childrenCount(), 1u);
}

TEST_F(TimelineAnim, WithoutThePanelItStaysALabelAndLogsOnce) {
    engine::LogCapture log;
    MTimelineAnimPtr preview = MTimelineAnim::CreateCustomNode();
    scene->addChild(preview);
    preview->removeFromParent(false);
    scene->addChild(preview);
    EXPECT_FALSE(preview->panel());
    const std::string& text = log.text();
    const auto first = text.find("MTimelineAnim");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("MTimelineAnim", first + 1), std::string::npos);
}

}  // namespace
