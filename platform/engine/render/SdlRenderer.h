#pragma once
// Draws through SDL2's renderer, on the GPU where one can be made and in software otherwise, into a window
// or, headless, offscreen: the GPU path draws on a hidden window of SDL's offscreen video driver (EGL; Mesa's
// CPU rasteriser where there is no GPU), the software path onto an RGBA surface. Pixels are read back only
// when asked for (screenshots, render textures). Design space (y up) is stretched onto the output in both
// directions.
//
// Geometry is collected into buffers kept from frame to frame and handed to SDL in as few calls as the
// texture, blend pair and clip allow. In software, upright pictures are copied rather than rasterised, and
// blend pairs SDL cannot compose there are composed on the CPU over the drawn rectangle only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Which of SDL's renderers draws: the GPU one when it can be made, else software (Auto), or either forced.
enum class RenderBackend { Auto, Gpu, Software };
// "auto", "gpu", "software"; nullopt for anything else.
std::optional<RenderBackend> parseRenderBackend(std::string_view name);

class SdlRenderer : public Renderer {
public:
    // Offscreen, `width` x `height` pixels. Null when the backend asked for cannot be made (Auto falls back
    // to software first); one log line says which renderer draws.
    static std::unique_ptr<SdlRenderer> createHeadless(int width = static_cast<int>(kDesignWidth),
                                                       int height = static_cast<int>(kDesignHeight),
                                                       RenderBackend backend = RenderBackend::Auto);
    // A window; null (and a log line) when no display can be opened or the forced backend cannot be made.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int width, int height,
                                                     RenderBackend backend = RenderBackend::Auto);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawQuad(const TexturedQuad& quad) override;
    void drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    bool beginStencil(float alphaThreshold, bool inverted) override;
    void beginStencilContent() override;
    void endStencil() override;
    bool beginOffscreen(int width, int height, Color4B clear) override;
    Image endOffscreen() override;
    Image readPixels() override;

    bool saveScreenshot(const std::string& path);
    // Drawing on the GPU (SDL's accelerated renderer) rather than in software.
    bool isAccelerated() const { return accelerated_; }
    bool isHeadless() const { return window_ == nullptr || headlessWindow_; }
    // "opengles2", "software" ...: SDL's name for the renderer that draws.
    const std::string& rendererName() const { return rendererName_; }
    SDL_Window* window() const { return headlessWindow_ ? nullptr : window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    std::pair<int, int> outputSize() const;
    // Waits until everything queued is drawn (benchmarks time whole frames with it).
    void finish();

private:
    struct Target;
    struct StencilLayer;
    struct Batch;
    SdlRenderer();
    bool init(bool accelerated);
    static std::unique_ptr<SdlRenderer> createGpuHeadless(int width, int height, std::string& why);
    static std::unique_ptr<SdlRenderer> createSoftwareHeadless(int width, int height);
    Target& top();
    void pushOutputTarget();
    void applyTarget();
    void applyClip();
    void presentPending();
    // `variant`: a mirrored or opaque copy for the software path (kMirrorX | kMirrorY | kOpaque).
    SDL_Texture* upload(const Texture* texture, int variant = 0);
    const SDL_Rect* currentClip() const;
    bool clippedAway() const;

    // Geometry in target pixels, one primitive (a quad, or one call's triangles), already converted.
    void submit(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                SDL_Texture* texture, BlendFunc blend, bool uprightQuad);
    void flush();
    bool copyUpright(const TexturedQuad& quad);
    void record(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                SDL_Texture* texture, bool uprightQuad);
    // Draws a primitive with a blend pair the software renderer cannot compose, over its rectangle only.
    void composeOnCpu(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                      SDL_Texture* texture, BlendFunc blend);
    SDL_Texture* takeLayer(int width, int height);
    void giveBackLayer(SDL_Texture* texture);
    void clearRect(const SDL_Rect& rect);
    void readRect(SDL_Texture* target, const SDL_Rect& rect, std::vector<std::uint8_t>& out);
    void copyBack(const std::vector<std::uint8_t>& pixels, const SDL_Rect& rect);
    void replayStencil(const StencilLayer& layer);

    SDL_Window* window_ = nullptr;
    bool headlessWindow_ = false;  // the offscreen driver's hidden window
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool presentPending_ = false;
    void (*glFlush_)() = nullptr;  // headless GPU: what a present would do
    std::string rendererName_;
    std::shared_ptr<SDL_Renderer*> alive_;  // textures uploaded here check it before freeing themselves
    std::vector<Target> targets_;
    std::vector<StencilLayer> stencils_;  // kept across frames; stencilDepth_ of them are in use
    std::size_t stencilDepth_ = 0;
    std::unique_ptr<Batch> batch_;
    std::vector<SDL_Vertex> converted_;  // one primitive in target pixels
    std::vector<std::uint8_t> readA_, readB_, readC_;
    std::multimap<std::pair<int, int>, SDL_Texture*> layerPool_;
    SDL_Texture* composite_ = nullptr;
    std::pair<int, int> compositeSize_{0, 0};
};

}  // namespace engine
