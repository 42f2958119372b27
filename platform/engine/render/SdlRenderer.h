#pragma once
// Draws through SDL2's renderer: into a window (accelerated, falling back to software) or, headless, with
// the software renderer onto an RGBA surface that needs no display and can be saved as PNG.
// Design space (1136 x 640, y up) is stretched onto the output in both directions.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Offscreen, software, `width` x `height` pixels.
    static std::unique_ptr<SdlRenderer> createHeadless(int width = 1136, int height = 640);
    // A window; null (and a log line) when no display can be opened.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int width, int height,
                                                     bool accelerated = true);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawQuad(const TexturedQuad& quad) override;
    void drawTriangles(const std::vector<Vertex>& vertices, const Texture* texture, BlendFunc blend) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    bool beginStencil(float alphaThreshold, bool inverted) override;
    void beginStencilContent() override;
    void endStencil() override;
    bool beginOffscreen(int width, int height, Color4B clear) override;
    Image endOffscreen() override;
    Image readPixels() override;

    bool saveScreenshot(const std::string& path);
    bool isAccelerated() const { return accelerated_; }
    bool isHeadless() const { return window_ == nullptr; }
    // Blend pairs beyond plain alpha and additive are exact only where SDL composes custom modes.
    bool supportsCustomBlendModes() const { return customBlend_; }
    SDL_Window* window() const { return window_; }
    std::pair<int, int> outputSize() const;

private:
    struct Target;
    struct StencilLayer;
    SdlRenderer() = default;
    bool init();
    Target& top();
    void pushOutputTarget();
    void applyTarget();
    void applyClip();
    SDL_Texture* upload(const Texture* texture);
    bool blitQuad(const TexturedQuad& quad);
    void setBlend(SDL_Texture* texture, BlendFunc blend);
    void draw(const float* xy, const std::uint8_t* rgba, const float* uv, int count, const int* indices,
              int indexCount, const Texture* texture, BlendFunc blend);
    // Draws a primitive with an exact blend pair the renderer cannot compose; false when it cannot either.
    bool composeOnCpu(const std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount,
                      SDL_Texture* texture, BlendFunc blend);
    SDL_Texture* takeLayer(int width, int height);
    void giveBackLayer(SDL_Texture* texture);
    Image readTarget(SDL_Texture* texture, const SDL_Rect& rect);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool customBlend_ = false;
    bool softwareRaster_ = false;           // SDL's own rasteriser, which needs its triangles kept small
    std::shared_ptr<SDL_Renderer*> alive_;  // textures uploaded here check it before freeing themselves
    std::vector<Target> targets_;
    std::vector<StencilLayer> stencils_;
    std::multimap<std::pair<int, int>, SDL_Texture*> layerPool_;
    SDL_Texture* composite_ = nullptr;
    std::pair<int, int> compositeSize_{0, 0};
};

}  // namespace engine
