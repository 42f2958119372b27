/*
 * Shows pay lines in two ways that differ in where their actions run. Blinking runs on the line's
 * own three nodes under a tag, while a timed show runs as a sequence on the view itself.
 * stopLineAction has to clear both places before it hides the line. The nodes are looked up once
 * in onCreate, and a missing one is passed over wherever the set is used.
 */
#include "app/games/shz/other/SHZLinesNodeView.h"

#include "app/HCServices.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZLinesNodeView, ViewBase, "app.games", "shz.other.SHZLinesNodeView", .RESOURCE_FILENAME = "SHZLines",
        .RESOURCE_PREFIX = "SHZ_");

namespace {

constexpr const char* kDing = "Games/SHZ/Music/shz_ding";
// The blinking's action on each of a line's nodes, so that stopping a line stops only its own.
constexpr int kBlinkTag = 9100;

}  // namespace

void SHZLinesNodeView::onCreate() {
    ViewBase::onCreate();
    for (int n = 1; n <= kLines; ++n) {
        const std::string number = std::to_string(n);
        LineNodes& nodes = _nodeArray[static_cast<std::size_t>(n)];
        nodes = {field("SHZ_Llight" + number), field("SHZ_Rlight" + number), field("SHZ_line" + number)};
        showLine(nodes, false);
    }
}

void SHZLinesNodeView::onClose() {
    _nodeArray = {};
    ViewBase::onClose();
}

void SHZLinesNodeView::showLine(const LineNodes& nodes, bool visible) {
    for (const auto& node : {nodes.Llight, nodes.Rlight, nodes.Line}) {
        if (node) node->setVisible(visible);
    }
}

void SHZLinesNodeView::judgementWhichOneLineDisplay(int line, bool blinkForever, double showSeconds,
                                                     double delaySeconds, bool ding) {
    if (line < 1 || line > kLines) return;
    const LineNodes nodes = _nodeArray[static_cast<std::size_t>(line)];
    // Blinking starts at once and has no end of its own; the two times and the ding are not used
    // in this mode.
    if (blinkForever) {
        for (const auto& node : {nodes.Llight, nodes.Rlight, nodes.Line}) {
            if (!node) continue;
            node->setVisible(true);
            // Each second: hidden for its first half, shown for its second.
            auto blink = engine::RepeatForever::create(engine::Sequence::create(
                engine::Hide::create(), engine::DelayTime::create(0.5), engine::Show::create(),
                engine::DelayTime::create(0.5)));
            blink->setTag(kBlinkTag);
            node->runAction(blink);
        }
        return;
    }
    // With a delay of 1 and a show time of 2, the line appears at 1 s and goes at 3 s. The
    // callbacks hold their own copy of the node pointers, so they do not depend on _nodeArray,
    // which onClose empties.
    runAction(engine::Sequence::create(engine::DelayTime::create(delaySeconds), engine::CallFunc::create([nodes, ding] {
                                           if (ding) services().HCUtilsSound().playSound(kDing);
                                           showLine(nodes, true);
                                       }),
                                       engine::DelayTime::create(showSeconds),
                                       engine::CallFunc::create([nodes] { showLine(nodes, false); })));
}

void SHZLinesNodeView::stopLineAction(int line) {
    // Runs before the range check, so a number outside 1-9 still cancels the timed shows while no
    // line is hidden and no blinking ends.
    stopAllActions();
    if (line < 1 || line > kLines) return;
    const LineNodes& nodes = _nodeArray[static_cast<std::size_t>(line)];
    for (const auto& node : {nodes.Llight, nodes.Rlight, nodes.Line}) {
        if (node) node->stopAllActionsByTag(kBlinkTag);
    }
    showLine(nodes, false);
}
