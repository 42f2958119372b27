// The hold'em chip take-in dialog over a table: the limits it shows, the amount of each slider position,
// the two requests it sends and the answers' toasts; a good take-in goes to the table, and an answer that
// arrives after the dialog has closed changes nothing.
#include <ostream>

#include "app/games/dz/DZAddScoreView.h"
#include "dz_controls_fixture.h"
#include "engine/ui/CheckBox.h"
#include "support/CaseNames.h"

namespace {

using namespace dzcontrols;

constexpr const char* kDialog = "dz.DZAddScoreView";

// Each test opens the dialog over the fixture's table, drives it by taps or injected answers, then
// reads the outcome from three places: the messages the host recorded as sent, the toasts, and the
// take-ins the table received.
class DZTakeInDialog : public DZControls {
protected:
    // The limits must be on the table before the dialog is shown, and they go in with the maximum
    // first. A failed cast is only recorded here, so the caller still gets a null pointer.
    std::shared_ptr<DZAddScoreView> open(std::int64_t maxTake, std::int64_t minTake, std::int64_t assets = 0) {
        table->limits = {maxTake, minTake, assets};
        auto dialog = std::dynamic_pointer_cast<DZAddScoreView>(table->showWithNode(kDialog));
        EXPECT_TRUE(dialog);
        host.advance(600);
        return dialog;
    }
    // A missing label, or a field of another type, reads as "?", so the comparison fails instead
    // of a null pointer being followed.
    static std::string text(const std::shared_ptr<DZAddScoreView>& dialog, const char* name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(dialog->field(name));
        return label ? label->string() : "?";
    }
    // Decodes each take-in request sent so far, in order. An absent amount becomes -1, which keeps
    // it apart from a real request for 0.
    std::vector<std::int64_t> takeIns() {
        std::vector<std::int64_t> out;
        for (const auto& sent : host.sentTo(150, 5))
            out.push_back(host.decodeSent(sent, "texas.message.BuyChipsToServer").value("BuyChips", std::int64_t{-1}));
        return out;
    }
    // Here an absent flag reads as false, so an untick and a message without the field look the
    // same.
    std::vector<bool> settings() {
        std::vector<bool> out;
        for (const auto& sent : host.sentTo(150, 4))
            out.push_back(host.decodeSent(sent, "texas.message.BuyChipsSetting").value("BuyMaxChips", false));
        return out;
    }
};

struct SlideCase {
    const char* name;
    std::int64_t maxTake, minTake;
    int percent;
    std::int64_t buy;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a case would print as raw bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class DZTakeInDialogSlider : public DZTakeInDialog, public ::testing::WithParamInterface<SlideCase> {};

// The amount is the maximum's share less the minimum, never below 0 (at least 1 before the minimum goes).
TEST_P(DZTakeInDialogSlider, TakesInTheShareOfTheMaximumLessTheMinimum) {
    const SlideCase& c = GetParam();
    auto dialog = open(c.maxTake, c.minTake);
    // The amount stays 0 until the slider's handler runs, even with no minimum, where the handler
    // itself gives 1 at the left end.
    EXPECT_EQ(dialog->buyValue, 0);
    dialog->slider->setPercent(c.percent);
    // The handler is called directly, so the case tests the arithmetic without a touch. With 950,
    // 100 and 50 percent the share is 475 and the amount 375; at 10 percent, 95 less 100 is held
    // at 0.
    dialog->sliderEvent();
    EXPECT_EQ(dialog->buyValue, c.buy);
    EXPECT_EQ(text(dialog, "ADDSCORE_txtValue"), c.shown);

    tap(dialog->field("ADDSCORE_btnSubmit"));
    // Comparing the whole list also proves that one tap sends exactly one request.
    EXPECT_EQ(takeIns(), std::vector<std::int64_t>{c.buy});
}

INSTANTIATE_TEST_SUITE_P(Cases, DZTakeInDialogSlider,
                         ::testing::Values(SlideCase{"AtTheLeftEnd", 950, 100, 0, 0, "0"},
                                           SlideCase{"AShareBelowTheMinimum", 950, 100, 10, 0, "0"},
                                           SlideCase{"HalfWay", 950, 100, 50, 375, "375"},
                                           SlideCase{"AtTheRightEndTheMaximumLessTheMinimum", 950, 100, 100, 850, "850"},
                                           SlideCase{"NoMinimumTakesOneAtTheLeftEnd", 50000, 0, 0, 1, "1"},
                                           SlideCase{"TenThousandsInWan", 50000, 0, 25, 12500, "1.25万"},
                                           SlideCase{"EqualLimitsTakeNothing", 3, 3, 60, 0, "0"}),
                         casenames::ByPrint());

// Wealth of 38000 is shown in units of ten thousand, as 3.8万, while limits below that are shown in
// full.
TEST_F(DZTakeInDialog, ShowsTheLimitsAndTheWholeWealthAndOpensUnticked) {
    auto dialog = open(950, 100, 38000);
    EXPECT_EQ(text(dialog, "ADDSCORE_txtMax"), "950");
    EXPECT_EQ(text(dialog, "ADDSCORE_txtMin"), "100");
    EXPECT_EQ(text(dialog, "ADDSCORE_txtAll"), "3.8万");
    auto box = std::dynamic_pointer_cast<engine::ui::CheckBox>(dialog->field("ADDSCORE_checkBoxBuy"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isSelected());

    tap(dialog->field("ADDSCORE_btnSubmit"));
    EXPECT_EQ(takeIns(), std::vector<std::int64_t>{0}) << "an untouched slider sends 0; the server judges";
}

TEST_F(DZTakeInDialog, TheBubbleRidesOverTheThumbAsTheFingerMovesIt) {
    auto dialog = open(950, 100);
    const engine::Size size = dialog->slider->contentSize();
    tapPoint(dialog->slider->convertToWorldSpace({size.width * 0.75f, size.height / 2}));
    // The percent is read back because the touch may land a step or two off 75; the checks below
    // use the value actually reached.
    const int p = dialog->slider->percent();
    EXPECT_NEAR(p, 75, 2);
    const float x = dialog->sliderPos.x + size.width * static_cast<float>(p) / 100;
    EXPECT_NEAR(dialog->field("ADDSCORE_txtValue")->positionX(), x, 1e-3);
    EXPECT_NEAR(dialog->field("ADDSCORE_imgBG")->positionX(), x, 1e-3);
    // Integer division drops the fraction: at 75 percent 71250 / 100 gives 712, so the amount is
    // 612. Within the allowed range the share stays above the minimum, so no floor at 0 is needed
    // here.
    EXPECT_EQ(dialog->buyValue, 950 * p / 100 - 100);
}

TEST_F(DZTakeInDialog, TheBoxSendsTheAutomaticTakeInAndItsAnswerIsToasted) {
    auto dialog = open(950, 100);
    tap(dialog->field("ADDSCORE_checkBoxBuy"));
    tap(dialog->field("ADDSCORE_checkBoxBuy"));
    // The first tap ticks the box and the second unticks it, and each change sends its own
    // message.
    EXPECT_EQ(settings(), std::vector<bool>({true, false}));
    host.inject(150, 4, "texas.message.BuyChipsSetting", {{"BuyMaxChips", false}});
    host.advanceFrames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"设置成功"});
}

struct AnswerCase {
    const char* name;
    Json answer;
    const char* toast;
    bool takenIn;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class DZTakeInDialogAnswer : public DZTakeInDialog, public ::testing::WithParamInterface<AnswerCase> {};

// Covers both forms of success, a missing code and code 0, and a refusal, which must be toasted
// without reaching the table.
TEST_P(DZTakeInDialogAnswer, ToastsTheAnswerAndHandsAGoodOneToTheTable) {
    const AnswerCase& c = GetParam();
    open(950, 100);
    host.inject(150, 5, "texas.message.BuyChipsToClient", c.answer);
    host.advanceFrames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    // This has to stop the test on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(table->takenIn.size(), c.takenIn ? 1u : 0u);
    if (c.takenIn) {
        EXPECT_EQ(table->takenIn.front().value("TakeScore", 0), 900) << "the whole answer";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DZTakeInDialogAnswer,
    ::testing::Values(AnswerCase{"NoCodeIsASuccess", {{"ChairID", kMyChair}, {"TakeScore", 900}}, "兑换成功", true},
                      AnswerCase{"CodeZeroIsASuccess", {{"Code", 0}, {"ChairID", kMyChair}, {"TakeScore", 900}},
                                 "兑换成功", true},
                      AnswerCase{"CodeOneIsARefusal", {{"Code", 1}}, "兑换失败", false}),
    casenames::ByPrint());

TEST_F(DZTakeInDialog, AnAnswerAfterTheDialogClosedChangesNothing) {
    // This pointer keeps the dialog object alive after it closes, so the test shows that a closed
    // dialog ignores answers even when it has not been destroyed.
    auto dialog = open(950, 100);
    tap(dialog->getResourceNode()->getChildByName("btnClose"));
    // Gives the closing time to finish before the parent is checked and the late answers arrive.
    host.advance(600);
    EXPECT_FALSE(dialog->parent()) << "the dialog is gone";
    host.inject(150, 5, "texas.message.BuyChipsToClient", {{"ChairID", kMyChair}, {"TakeScore", 900}});
    host.inject(150, 4, "texas.message.BuyChipsSetting", {{"BuyMaxChips", true}});
    host.advanceFrames(1);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(table->takenIn.empty());
}

}  // namespace
