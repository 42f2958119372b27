#pragma once
// Whether the running renderer shows pixels. Without one (the null renderer) nothing is decoded or
// rasterised: textures know only their sizes and labels measure text with the deterministic metrics.
// A pixel renderer switches this on while it lives.
namespace engine {

class RenderMode {
public:
    static bool drawsPixels();
    static void setDrawsPixels(bool on);
};

}  // namespace engine
