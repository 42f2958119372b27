#pragma once
// The nine pay lines over the main screen's grid, each a line image with a marker at both ends: a line is
// shown for a while (with the "ding" when asked) or blinks until it is stopped. Every timed show runs on
// this view, so stopping any line cancels the shows still pending for the others.
#include <array>

#include "packages/mvc/ViewBase.h"

class SHZLinesNodeView : public ViewBase {
public:
    static const ViewClass& viewClass();
    static constexpr int kLines = 9;

    struct LineNodes {
        engine::NodePtr Llight;
        engine::NodePtr Rlight;
        engine::NodePtr Line;
    };

    void onCreate() override;
    void onClose() override;
    void judgementWhichOneLineDisplay(int line, bool blinkForever, double showSeconds, double delaySeconds = 0,
                                      bool ding = false);
    void stopLineAction(int line);

    // By line number 1-9 (entry 0 unused).
    std::array<LineNodes, kLines + 1> _nodeArray;

private:
    static void showLine(const LineNodes& nodes, bool visible);
};
