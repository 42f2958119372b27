#pragma once
// The sea behind the fishing table: three backgrounds in turn. When a troop replaces every fish on the
// screen, a surf sweeps the next background in from the right edge over ten steps 0.1 s apart (key
// "VUDA_Surf_Update"), then the background takes it and the surf layer hides. A switch that comes while a
// sweep runs first completes that sweep at once, then starts its own.
#include <memory>

#include "engine/core/Node.h"

namespace engine::ui {
class ImageView;
}
class ViewBase;

class VUDASurf : public std::enable_shared_from_this<VUDASurf> {
public:
    static constexpr const char* kUpdateKey = "VUDA_Surf_Update";
    static constexpr int kSteps = 10;
    static constexpr double kStepSeconds = 0.1;
    static constexpr double kScreenWidth = 1136;
    static constexpr double kScreenHeight = 640;

    // Finds its nodes on the scene and shows background `index` (0-2).
    VUDASurf(const ViewBase& scene, int index);

    // The next background sweeps in; returns the seconds the scene waits before the troop comes.
    int switchSceneBg();
    // One step of the sweep.
    void _switchSceneBg();
    // The picture "vuda_bg_<index>.jpg", found by image name; a missing one leaves the image as it is.
    static void updateBackground(engine::ui::ImageView& image, int index);

    int bgIndex() const { return BgIndex; }
    double progress() const { return surfUpdateProgress; }
    bool sweeping() const { return sweeping_; }

private:
    void finishSweep();

    std::weak_ptr<engine::Node> background_, layer_, surf_, next_;
    int BgIndex = 0;
    double surfUpdateProgress = 0;
    bool sweeping_ = false;
};
