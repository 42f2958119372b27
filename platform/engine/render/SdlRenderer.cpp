#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/RenderMode.h"
#include "engine/render/Texture.h"

namespace engine {

struct SdlRenderer::Target {
    SDL_Texture* texture = nullptr;  // null: the window or the surface
    int width = 0, height = 0;
    float scaleX = 1, scaleY = 1;  // pixels per design unit
    std::vector<SDL_Rect> clips;
};

struct SdlRenderer::StencilLayer {
    SDL_Texture* stencil = nullptr;
    SDL_Texture* content = nullptr;
    float threshold = 1;
    bool inverted = false;
    bool drawingContent = false;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;  // what the stencil covers, in pixels
};

namespace {

int liveRenderers = 0;

// What a texture keeps of its upload to one renderer.
struct SdlTextureData : TextureBackendData {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::weak_ptr<SDL_Renderer*> owner;
    ~SdlTextureData() override {
        // A renderer already gone has freed its textures itself.
        if (!owner.expired() && texture) SDL_DestroyTexture(texture);
    }
};

SDL_BlendFactor factor(std::uint32_t gl) {
    switch (gl) {
        case 0:
            return SDL_BLENDFACTOR_ZERO;
        case 1:
            return SDL_BLENDFACTOR_ONE;
        case 768:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case 769:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case 770:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case 771:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case 772:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case 773:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case 774:
            return SDL_BLENDFACTOR_DST_COLOR;
        case 775:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

// Our textures are not premultiplied, so (1, 771) is drawn as plain alpha blending, and (770, 1) is SDL's
// additive mode. Other pairs are composed exactly: by SDL where the renderer can compose custom modes, and
// in the software renderer, which cannot, on the CPU over the primitive's box (composeOnCpu). Should that
// fail, a pair whose destination factor is ONE or ONE_MINUS_SRC_COLOR ((1, 1), (1, 769)) is drawn
// additive and any other ((772, 771) ...) as alpha blending: the nearest of SDL's fixed modes.
SDL_BlendMode blendMode(BlendFunc f, bool custom) {
    if (f == BlendFunc{770, 771} || f == BlendFunc{1, 771}) return SDL_BLENDMODE_BLEND;
    if (f == BlendFunc{770, 1}) return SDL_BLENDMODE_ADD;
    if (custom) {
        return SDL_ComposeCustomBlendMode(factor(f.src), factor(f.dst), SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
    }
    if (f.dst == 1 || f.dst == 769) return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

// Layers hold premultiplied colour (drawing onto transparency multiplies by alpha); pictures handed out
// are straight alpha like every other Image.
void unpremultiply(Image& image) {
    std::uint8_t* p = image.data();
    const std::size_t n = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const int a = p[3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(std::min(255, p[k] * 255 / a));
    }
}

bool isFixedMode(BlendFunc f) {
    return f == BlendFunc{770, 771} || f == BlendFunc{1, 771} || f == BlendFunc{770, 1};
}

// One GL blend factor for a colour channel; colours and alphas in 0..1, the source not premultiplied.
float blendFactor(std::uint32_t gl, float s, float sa, float d, float da) {
    switch (gl) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 768:
            return s;
        case 769:
            return 1 - s;
        case 770:
            return sa;
        case 771:
            return 1 - sa;
        case 772:
            return da;
        case 773:
            return 1 - da;
        case 774:
            return d;
        case 775:
            return 1 - d;
        default:
            return 1;
    }
}

// SDL's software rasteriser works in 32-bit integers on half pixels. A textured triangle whose texel
// coordinate times its area passes 2^31 (a full-screen half of a 1136 x 640 picture does), or a triangle
// reaching some ten thousand pixels off the target, is sampled from outside its texture: garbage, or a
// crash. Such triangles are halved along their longest edge until every piece is well inside those bounds;
// pieces wholly off the target are dropped.
constexpr float kMaxSoftwareEdge = 4096;           // pixels
constexpr double kMaxSoftwareTexelArea = 1 << 27;  // texel coordinate x area in pixels; SDL fails at 2^28
constexpr int kMaxSoftwareSplits = 64;             // never reached by finite input

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mix = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    m.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return m;
}

struct SoftwareBounds {
    float width, height;  // the target, in pixels
    double texelExtent;   // the largest texel coordinate any corner asks for; 0 untextured
};

void appendSoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                        const SoftwareBounds& bounds, int splits, std::vector<SDL_Vertex>& out) {
    const SDL_FPoint &pa = a.position, &pb = b.position, &pc = c.position;
    if (std::max({pa.x, pb.x, pc.x}) < 0 || std::max({pa.y, pb.y, pc.y}) < 0 ||
        std::min({pa.x, pb.x, pc.x}) > bounds.width || std::min({pa.y, pb.y, pc.y}) > bounds.height)
        return;
    auto length2 = [](const SDL_FPoint& p, const SDL_FPoint& q) {
        const double dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy;
    };
    const double ab = length2(pa, pb), bc = length2(pb, pc), ca = length2(pc, pa);
    const double area = std::abs((static_cast<double>(pb.x) - pa.x) * (static_cast<double>(pc.y) - pa.y) -
                                 (static_cast<double>(pc.x) - pa.x) * (static_cast<double>(pb.y) - pa.y)) /
                        2;
    const double longest = std::max({ab, bc, ca});
    if (longest <= static_cast<double>(kMaxSoftwareEdge) * kMaxSoftwareEdge &&
        area * bounds.texelExtent <= kMaxSoftwareTexelArea) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (splits >= kMaxSoftwareSplits) return;
    if (longest == ab) {
        const SDL_Vertex m = midpoint(a, b);
        appendSoftwareSafe(a, m, c, bounds, splits + 1, out);
        appendSoftwareSafe(m, b, c, bounds, splits + 1, out);
    } else if (longest == bc) {
        const SDL_Vertex m = midpoint(b, c);
        appendSoftwareSafe(a, b, m, bounds, splits + 1, out);
        appendSoftwareSafe(a, m, c, bounds, splits + 1, out);
    } else {
        const SDL_Vertex m = midpoint(c, a);
        appendSoftwareSafe(a, b, m, bounds, splits + 1, out);
        appendSoftwareSafe(m, b, c, bounds, splits + 1, out);
    }
}

// A plain triangle list the software rasteriser draws correctly; non-finite triangles are dropped.
std::vector<SDL_Vertex> softwareSafeTriangles(const std::vector<SDL_Vertex>& vertices, const int* indices,
                                              int indexCount, SDL_Texture* texture, int width, int height) {
    SoftwareBounds bounds{static_cast<float>(width), static_cast<float>(height), 0};
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        for (const auto& v : vertices) {
            bounds.texelExtent =
                std::max({bounds.texelExtent, std::abs(static_cast<double>(v.tex_coord.x)) * w,
                          std::abs(static_cast<double>(v.tex_coord.y)) * h});
        }
    }
    const int corners = indices ? indexCount : static_cast<int>(vertices.size());
    std::vector<SDL_Vertex> out;
    out.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i + 2 < corners; i += 3) {
        const SDL_Vertex* tri[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const int at = indices ? indices[i + k] : i + k;
            if (at < 0 || at >= static_cast<int>(vertices.size())) return {};
            tri[k] = &vertices[static_cast<std::size_t>(at)];
            finite = finite && std::isfinite(tri[k]->position.x) && std::isfinite(tri[k]->position.y) &&
                     std::isfinite(tri[k]->tex_coord.x) && std::isfinite(tri[k]->tex_coord.y);
        }
        if (finite) appendSoftwareSafe(*tri[0], *tri[1], *tri[2], bounds, 0, out);
    }
    return out;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                 SDL_PIXELFORMAT_RGBA32);
    if (!r->surface_) {
        HC_LOG(Error) << "cannot create the offscreen picture: " << SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_ || !r->init()) {
        HC_LOG(Error) << "cannot create the software renderer: " << SDL_GetError();
        return nullptr;
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int width, int height,
                                                       bool accelerated) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        HC_LOG(Error) << "no display: " << SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        HC_LOG(Error) << "cannot open a window: " << SDL_GetError();
        return nullptr;
    }
    if (accelerated) {
        r->renderer_ = SDL_CreateRenderer(
            r->window_, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        r->accelerated_ = r->renderer_ != nullptr;
        if (!r->renderer_) {
            HC_LOG(Warn) << "no accelerated renderer (" << SDL_GetError() << "); drawing in software";
        }
    }
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_ || !r->init()) {
        HC_LOG(Error) << "cannot create a renderer: " << SDL_GetError();
        return nullptr;
    }
    return r;
}

bool SdlRenderer::init() {
    alive_ = std::make_shared<SDL_Renderer*>(renderer_);
    SDL_RendererInfo info{};
    softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe) {
        customBlend_ = SDL_SetTextureBlendMode(probe, blendMode({1, 1}, true)) == 0;
        SDL_DestroyTexture(probe);
    }
    ++liveRenderers;
    RenderMode::setDrawsPixels(true);
    return true;
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    for (auto& [size, t] : layerPool_)
        SDL_DestroyTexture(t);
    for (auto& layer : stencils_) {
        if (layer.stencil) SDL_DestroyTexture(layer.stencil);
        if (layer.content) SDL_DestroyTexture(layer.content);
    }
    if (composite_) SDL_DestroyTexture(composite_);
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        if (--liveRenderers == 0) RenderMode::setDrawsPixels(false);
    }
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

SdlRenderer::Target& SdlRenderer::top() {
    return targets_.back();
}

void SdlRenderer::pushOutputTarget() {
    auto [w, h] = outputSize();
    targets_.push_back(Target{nullptr,
                              w,
                              h,
                              static_cast<float>(w) / designSize().width,
                              static_cast<float>(h) / designSize().height,
                              {}});
}

std::pair<int, int> SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlRenderer::applyTarget() {
    SDL_SetRenderTarget(renderer_, top().texture);
    applyClip();
}

void SdlRenderer::applyClip() {
    const auto& clips = top().clips;
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips.back());
    }
}

void SdlRenderer::beginFrame(Color4B clear) {
    for (auto& layer : stencils_) {
        giveBackLayer(layer.stencil);
        giveBackLayer(layer.content);
    }
    stencils_.clear();
    auto [w, h] = outputSize();
    targets_.clear();
    targets_.push_back(Target{nullptr,
                              w,
                              h,
                              static_cast<float>(w) / designSize().width,
                              static_cast<float>(h) / designSize().height,
                              {}});
    applyTarget();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    while (targets_.size() > 1)
        targets_.pop_back();
    if (!targets_.empty()) applyTarget();
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

SDL_Texture* SdlRenderer::upload(const Texture* texture) {
    if (!texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) return nullptr;
    auto* data = dynamic_cast<SdlTextureData*>(texture->backendData.get());
    const bool mine = data && !data->owner.expired() && data->owner.lock() == alive_;
    if (mine && data->version == texture->version()) return data->texture;
    const Image& pixels = texture->pixels();
    if (pixels.empty()) return nullptr;
    if (mine) {
        int w = 0, h = 0;
        SDL_QueryTexture(data->texture, nullptr, nullptr, &w, &h);
        if (w == pixels.width() && h == pixels.height()) {
            SDL_UpdateTexture(data->texture, nullptr, pixels.data(), pixels.pitch());
            data->version = texture->version();
            return data->texture;
        }
    }
    auto fresh = std::make_unique<SdlTextureData>();
    fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       pixels.width(), pixels.height());
    if (!fresh->texture) return nullptr;
    SDL_UpdateTexture(fresh->texture, nullptr, pixels.data(), pixels.pitch());
    SDL_SetTextureScaleMode(fresh->texture, texture->smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    fresh->version = texture->version();
    fresh->owner = alive_;
    SDL_Texture* result = fresh->texture;
    texture->backendData = std::move(fresh);
    return result;
}

void SdlRenderer::draw(const float* xy, const std::uint8_t* rgba, const float* uv, int count,
                       const int* indices, int indexCount, const Texture* texture, BlendFunc blend) {
    if (targets_.empty() || count <= 0) return;
    Target& t = top();
    if (!t.clips.empty() && (t.clips.back().w <= 0 || t.clips.back().h <= 0)) return;
    StencilLayer* stencil =
        !stencils_.empty() && !stencils_.back().drawingContent ? &stencils_.back() : nullptr;
    // With no alpha test the stencil is the shape itself: drawn solid, whatever its picture.
    const bool solidStencil = stencil && stencil->threshold >= 1;
    SDL_Texture* sdlTexture = solidStencil ? nullptr : upload(texture);
    std::vector<SDL_Vertex> vertices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& v = vertices[static_cast<std::size_t>(i)];
        v.position.x = xy[2 * i] * t.scaleX;
        v.position.y = static_cast<float>(t.height) - xy[2 * i + 1] * t.scaleY;
        v.color = solidStencil ? SDL_Color{255, 255, 255, 255}
                               : SDL_Color{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
        v.tex_coord.x = uv[2 * i];
        v.tex_coord.y = uv[2 * i + 1];
        if (stencil) {
            stencil->minX = std::min(stencil->minX, v.position.x);
            stencil->maxX = std::max(stencil->maxX, v.position.x);
            stencil->minY = std::min(stencil->minY, v.position.y);
            stencil->maxY = std::max(stencil->maxY, v.position.y);
        }
    }
    if (softwareRaster_) {
        vertices = softwareSafeTriangles(vertices, indices, indexCount, sdlTexture, t.width, t.height);
        indices = nullptr;
        indexCount = 0;
        if (vertices.empty()) return;
    }
    const BlendFunc used = solidStencil ? BlendFunc{770, 771} : blend;
    if (!customBlend_ && !isFixedMode(used) && composeOnCpu(vertices, indices, indexCount, sdlTexture, used))
        return;
    setBlend(sdlTexture, used);
    SDL_RenderGeometry(renderer_, sdlTexture, vertices.data(), static_cast<int>(vertices.size()), indices,
                       indexCount);
}

bool SdlRenderer::composeOnCpu(const std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount,
                               SDL_Texture* texture, BlendFunc blend) {
    Target& t = top();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    SDL_Rect region = intersect(
        SDL_Rect{0, 0, t.width, t.height},
        SDL_Rect{x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0});
    if (!t.clips.empty()) region = intersect(region, t.clips.back());
    if (region.w <= 0 || region.h <= 0) return true;
    SDL_Texture* layer = takeLayer(t.width, t.height);
    if (!layer) {
        applyTarget();
        return false;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices,
                       indexCount);
    const Image source = readTarget(layer, region);  // premultiplied by its own alpha
    giveBackLayer(layer);
    applyTarget();
    Image out = readTarget(t.texture, region);
    applyTarget();
    for (int y = 0; y < region.h; ++y) {
        for (int x = 0; x < region.w; ++x) {
            const Rgba p = source.at(x, y);
            if (p.a == 0) continue;
            const Rgba d = out.at(x, y);
            const float a = p.a / 255.0f, da = d.a / 255.0f;
            const float src[3] = {p.r / 255.0f / a, p.g / 255.0f / a, p.b / 255.0f / a};
            const float dst[3] = {d.r / 255.0f, d.g / 255.0f, d.b / 255.0f};
            std::uint8_t result[3];
            for (int k = 0; k < 3; ++k) {
                const float s = std::min(1.0f, src[k]);
                const float v = s * blendFactor(blend.src, s, a, dst[k], da) +
                                dst[k] * blendFactor(blend.dst, s, a, dst[k], da);
                result[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            }
            out.set(x, y,
                    {result[0], result[1], result[2],
                     static_cast<std::uint8_t>(std::lround((a + da * (1 - a)) * 255))});
        }
    }
    if (!composite_ || compositeSize_ != std::make_pair(region.w, region.h)) {
        if (composite_) SDL_DestroyTexture(composite_);
        composite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       region.w, region.h);
        compositeSize_ = {region.w, region.h};
    }
    if (!composite_) return true;
    SDL_UpdateTexture(composite_, nullptr, out.data(), out.pitch());
    SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, composite_, nullptr, &region);
    return true;
}

void SdlRenderer::setBlend(SDL_Texture* texture, BlendFunc blend) {
    SDL_BlendMode mode = blendMode(blend, customBlend_);
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
}

bool SdlRenderer::blitQuad(const TexturedQuad& quad) {
    // Upright pictures (mirrored or not) take SDL's blitter, far faster in software than its triangle
    // rasteriser; turned or skewed ones, stencils and composed blend pairs keep the general path.
    const auto& c = quad.corners;
    const auto& uv = quad.uvs;
    const bool uvUpright =
        uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[0].y == uv[1].y && uv[3].y == uv[2].y;
    const bool upright = c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[3].y == c[2].y;
    if (!quad.texture || !uvUpright || !upright || !stencils_.empty() || !isFixedMode(quad.blend))
        return false;
    Target& t = top();
    if (c[0].x == c[1].x || c[0].y == c[3].y) return true;
    if (!t.clips.empty() && (t.clips.back().w <= 0 || t.clips.back().h <= 0)) return true;
    SDL_Texture* texture = upload(quad.texture);
    if (!texture) return true;
    const float tw = static_cast<float>(quad.texture->pixelsWide()),
                th = static_cast<float>(quad.texture->pixelsHigh());
    const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    const float v0 = std::min(uv[3].y, uv[0].y), v1 = std::max(uv[3].y, uv[0].y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)),
                       static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    const bool mirroredX = c[1].x < c[0].x, mirroredY = c[3].y < c[0].y;
    int flip = SDL_FLIP_NONE;
    if ((uv[0].x > uv[1].x) != mirroredX) flip |= SDL_FLIP_HORIZONTAL;
    if ((uv[3].y > uv[0].y) != mirroredY) flip |= SDL_FLIP_VERTICAL;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float bottom = std::min(c[0].y, c[3].y), topY = std::max(c[0].y, c[3].y);
    const SDL_FRect dst{left * t.scaleX, static_cast<float>(t.height) - topY * t.scaleY,
                        (right - left) * t.scaleX, (topY - bottom) * t.scaleY};
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    setBlend(texture, quad.blend);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void SdlRenderer::drawQuad(const TexturedQuad& quad) {
    if (!targets_.empty() && blitQuad(quad)) return;
    float xy[8], uv[8];
    std::uint8_t rgba[16];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = quad.corners[static_cast<std::size_t>(i)].x;
        xy[2 * i + 1] = quad.corners[static_cast<std::size_t>(i)].y;
        uv[2 * i] = quad.uvs[static_cast<std::size_t>(i)].x;
        uv[2 * i + 1] = quad.uvs[static_cast<std::size_t>(i)].y;
        rgba[4 * i] = quad.color.r;
        rgba[4 * i + 1] = quad.color.g;
        rgba[4 * i + 2] = quad.color.b;
        rgba[4 * i + 3] = quad.color.a;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    draw(xy, rgba, uv, 4, indices, 6, quad.texture, quad.blend);
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, const Texture* texture,
                                BlendFunc blend) {
    const int count = static_cast<int>(vertices.size() / 3 * 3);
    if (count == 0) return;
    std::vector<float> xy(static_cast<std::size_t>(count) * 2), uv(static_cast<std::size_t>(count) * 2);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(count) * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const Vertex& v = vertices[i];
        xy[2 * i] = v.position.x;
        xy[2 * i + 1] = v.position.y;
        uv[2 * i] = v.uv.x;
        uv[2 * i + 1] = v.uv.y;
        rgba[4 * i] = v.color.r;
        rgba[4 * i + 1] = v.color.g;
        rgba[4 * i + 2] = v.color.b;
        rgba[4 * i + 3] = v.color.a;
    }
    draw(xy.data(), rgba.data(), uv.data(), count, nullptr, 0, texture, blend);
}

void SdlRenderer::pushClipRect(const Rect& r) {
    if (targets_.empty()) return;
    Target& t = top();
    const int x0 = static_cast<int>(std::floor(r.minX() * t.scaleX + 0.001f));
    const int x1 = static_cast<int>(std::ceil(r.maxX() * t.scaleX - 0.001f));
    const int y0 = static_cast<int>(std::floor(static_cast<float>(t.height) - r.maxY() * t.scaleY + 0.001f));
    const int y1 = static_cast<int>(std::ceil(static_cast<float>(t.height) - r.minY() * t.scaleY - 0.001f));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!t.clips.empty()) rect = intersect(rect, t.clips.back());
    t.clips.push_back(rect);
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (targets_.empty() || top().clips.empty()) return;
    top().clips.pop_back();
    applyClip();
}

SDL_Texture* SdlRenderer::takeLayer(int width, int height) {
    auto key = std::make_pair(width, height);
    SDL_Texture* texture = nullptr;
    if (auto it = layerPool_.find(key); it != layerPool_.end()) {
        texture = it->second;
        layerPool_.erase(it);
    } else {
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return texture;
}

void SdlRenderer::giveBackLayer(SDL_Texture* texture) {
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    layerPool_.emplace(std::make_pair(w, h), texture);
}

Image SdlRenderer::readTarget(SDL_Texture* texture, const SDL_Rect& rect) {
    Image image(rect.w, rect.h);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch());
    return image;
}

bool SdlRenderer::beginStencil(float alphaThreshold, bool inverted) {
    if (targets_.empty()) return false;
    Target layer = top();
    StencilLayer stencil;
    stencil.threshold = alphaThreshold;
    stencil.inverted = inverted;
    stencil.stencil = takeLayer(layer.width, layer.height);
    if (!stencil.stencil) {
        applyTarget();
        return false;
    }
    layer.texture = stencil.stencil;
    targets_.push_back(std::move(layer));
    stencils_.push_back(stencil);
    applyTarget();
    return true;
}

void SdlRenderer::beginStencilContent() {
    if (stencils_.empty() || stencils_.back().drawingContent) return;
    StencilLayer& stencil = stencils_.back();
    stencil.drawingContent = true;
    stencil.content = takeLayer(top().width, top().height);
    top().texture = stencil.content;
    applyTarget();
}

void SdlRenderer::endStencil() {
    if (stencils_.empty()) return;
    StencilLayer layer = stencils_.back();
    stencils_.pop_back();
    targets_.pop_back();
    Target& parent = top();
    SDL_Rect region{0, 0, parent.width, parent.height};
    if (!layer.inverted) {
        if (layer.maxX < layer.minX) {
            region = SDL_Rect{0, 0, 0, 0};
        } else {
            const int x0 = static_cast<int>(std::floor(layer.minX)),
                      y0 = static_cast<int>(std::floor(layer.minY));
            const int x1 = static_cast<int>(std::ceil(layer.maxX)),
                      y1 = static_cast<int>(std::ceil(layer.maxY));
            region = intersect(region, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (!parent.clips.empty()) region = intersect(region, parent.clips.back());
    if (region.w > 0 && region.h > 0 && layer.content) {
        const Image mask = readTarget(layer.stencil, region);
        const Image content = readTarget(layer.content, region);
        Image out = readTarget(parent.texture, region);
        const int cut = layer.threshold >= 1 ? 0 : static_cast<int>(std::floor(layer.threshold * 255.0f));
        for (int y = 0; y < region.h; ++y) {
            for (int x = 0; x < region.w; ++x) {
                const bool passes = mask.at(x, y).a > cut;
                if (passes == layer.inverted) continue;
                const Rgba c = content.at(x, y);
                if (c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0) continue;
                const Rgba d = out.at(x, y);
                // Premultiplied source over: the layer's colour is already multiplied by its alpha.
                auto over = [&](int s, int dst) {
                    return static_cast<std::uint8_t>(std::min(255, s + dst * (255 - c.a) / 255));
                };
                out.set(x, y, {over(c.r, d.r), over(c.g, d.g), over(c.b, d.b), over(c.a, d.a)});
            }
        }
        if (!composite_ || compositeSize_ != std::make_pair(region.w, region.h)) {
            if (composite_) SDL_DestroyTexture(composite_);
            composite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                           region.w, region.h);
            compositeSize_ = {region.w, region.h};
        }
        applyTarget();
        if (composite_) {
            SDL_UpdateTexture(composite_, nullptr, out.data(), out.pitch());
            SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, composite_, nullptr, &region);
        }
    }
    giveBackLayer(layer.stencil);
    giveBackLayer(layer.content);
    applyTarget();
}

bool SdlRenderer::beginOffscreen(int width, int height, Color4B clear) {
    if (width <= 0 || height <= 0) return false;
    // Render textures may be drawn between frames too.
    if (targets_.empty()) pushOutputTarget();
    SDL_Texture* texture = takeLayer(width, height);
    if (!texture) {
        applyTarget();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    targets_.push_back(Target{texture, width, height, 1.0f, 1.0f, {}});
    applyTarget();
    return true;
}

Image SdlRenderer::endOffscreen() {
    if (targets_.size() < 2 || !top().texture) return {};
    Target t = top();
    targets_.pop_back();
    Image image = readTarget(t.texture, SDL_Rect{0, 0, t.width, t.height});
    unpremultiply(image);
    giveBackLayer(t.texture);
    applyTarget();
    return image;
}

Image SdlRenderer::readPixels() {
    auto [w, h] = outputSize();
    if (targets_.size() > 1) {
        Image image = readTarget(nullptr, SDL_Rect{0, 0, w, h});
        applyTarget();
        return image;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    Image image(w, h);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch());
    if (!targets_.empty()) applyClip();
    return image;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    std::string error;
    if (!readPixels().savePng(path, &error)) {
        HC_LOG(Error) << "cannot save the screenshot " << path << ": " << error;
        return false;
    }
    return true;
}

}  // namespace engine
