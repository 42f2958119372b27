/*
 * Draws through SDL, either on an accelerated driver or with SDL's software rasteriser. Quads and
 * triangles are turned from design units with y up into target pixels with y down, then go to
 * submit, which cuts oversized software triangles, records stencil shapes, composes unusual blends
 * on the CPU or adds to one pending batch. Target and clip changes come after a flush, so the
 * picture follows the order of the calls. The target stack has the output at the bottom, with
 * stencil layers and offscreen pictures above it; beginFrame resets that stack and the stencils.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/render/RenderMode.h"
#include "engine/render/Texture.h"

#if defined(__SANITIZE_ADDRESS__)
// ASan's tracking of dynamic TLS misreads the blocks of Mesa's GL driver (loaded at run time by EGL) and then
// crashes LeakSanitizer's thread walk at exit. Without it only those libraries' dynamic TLS goes unscanned;
// our own thread-locals live in static TLS and are still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

// One entry of the target stack: where drawing goes and how design units map to its pixels. The
// rectangles in clips are already intersected with those below them, so the last one alone is the
// clip in force.
struct SdlRenderer::Target {
    SDL_Texture* texture = nullptr;  // null: the window or the surface
    int width = 0, height = 0;
    float scaleX = 1, scaleY = 1;  // pixels per design unit
    std::vector<SDL_Rect> clips;
};

// A clipping stencil. Its shape is recorded first; when the content begins it becomes a rectangle clip if the
// shape is one upright solid rectangle, else the content goes to a layer that the shape masks at the end.
struct SdlRenderer::StencilLayer {
    // Recording collects the shape. Rect and Skip hold one pushed clip that endStencil pops, Layer
    // holds a pushed target, and Unclipped holds neither, because no layer could be made and the
    // content is drawn directly.
    enum class Mode { Recording, Rect, Skip, Unclipped, Layer };
    // A stretch of indices that share a texture, so replaying the shape keeps the order in which
    // it was drawn.
    struct Run {
        SDL_Texture* texture;
        int first, count;  // indices
    };
    Mode mode = Mode::Recording;
    float threshold = 1;
    bool inverted = false;
    bool solid = true;  // every drawn pixel of the shape counts, whatever its picture
    std::vector<SDL_Vertex> vertices;  // the shape, in target pixels
    std::vector<int> indices;
    std::vector<Run> runs;
    // Counts submissions, not triangles; the rectangle shortcut holds only while this is 1.
    int primitives = 0;
    bool rectangle = false;  // the shape so far is one upright rectangle that passes the threshold
    // The part of the target, in pixels, that the layer covers; set when the mode becomes Layer.
    SDL_Rect region{};
    // On loan from the layer pool. endStencil gives it back, or the next endFrame or beginFrame if
    // the stencil was left open.
    SDL_Texture* content = nullptr;
};

// Triangles waiting to go out in one SDL_RenderGeometry call. They share a texture and a blend
// mode, so submit flushes when either changes.
struct SdlRenderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};

namespace {

// Counts initialised renderers, so that pixel drawing is switched off when the last of them goes,
// not the first.
int liveRenderers = 0;

// What a texture keeps of its upload to one renderer, with the copies the software path draws from:
// mirrored (bit 1 in x, bit 2 in y) and with its alpha made opaque (bit 4).
constexpr int kMirrorX = 1, kMirrorY = 2, kOpaque = 4;
struct SdlTextureData : TextureBackendData {
    SDL_Texture* texture = nullptr;
    SDL_Texture* mirrored[7] = {};  // by variant - 1
    std::uint64_t version = 0;
    // Refers to the renderer's alive_ token. It tells upload whose texture this is, and it expires
    // when that renderer is destroyed.
    std::weak_ptr<SDL_Renderer*> owner;
    void dropMirrors() {
        for (auto*& m : mirrored) {
            if (m) SDL_DestroyTexture(m);
            m = nullptr;
        }
    }
    ~SdlTextureData() override {
        // A renderer already gone has freed its textures itself.
        if (owner.expired()) return;
        dropMirrors();
        if (texture) SDL_DestroyTexture(texture);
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
        // Unknown codes count as one, as they do in blendFactor, so the GPU and CPU paths treat
        // them alike.
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

// The pairs that blendMode maps to SDL's built-in blend and additive modes on either path.
bool isFixedMode(BlendFunc f) {
    return f == BlendFunc{770, 771} || f == BlendFunc{1, 771} || f == BlendFunc{770, 1};
}

// (1, 1) adds the picture's colour whatever its alpha: in software that is SDL's additive mode over a copy
// of the picture whose alpha is opaque, drawn at full alpha.
bool isSum(BlendFunc f) {
    return f == BlendFunc{1, 1};
}

// A source factor of one adds the colour as it stands, so the node's opacity scales the colour itself, as
// it would a premultiplied picture's: a (1, 1) glow at opacity 0 adds nothing.
// `sum`: software's additive copy, drawn at full alpha.
SDL_Color vertexColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, BlendFunc f, bool sum) {
    const std::uint8_t alpha = sum ? std::uint8_t{255} : a;
    // The pair (1, 771) is left out because it is drawn as plain alpha blending, which applies the
    // alpha itself. For the others, a red of 200 at opacity 128 becomes (200 * 128 + 127) / 255 =
    // 100.
    if (f.src != 1 || f == BlendFunc{1, 771} || a == 255) return {r, g, b, alpha};
    auto scaled = [a](std::uint8_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
    return {scaled(r), scaled(g), scaled(b), alpha};
}

// False sends the geometry to composeOnCpu. For the pair (1, 1) the caller must also supply the
// opaque copy of the texture, or its alpha would weigh the colour.
bool nativeInSoftware(BlendFunc f) {
    return isFixedMode(f) || isSum(f);
}

// Our textures are not premultiplied, so (1, 771) is drawn as plain alpha blending and (770, 1) is SDL's
// additive mode; the software renderer has those two only. On the GPU every other pair is its own mode,
// with the alpha channel accumulating as in plain blending.
SDL_BlendMode blendMode(BlendFunc f, bool gpu) {
    if (f == BlendFunc{770, 771} || f == BlendFunc{1, 771}) return SDL_BLENDMODE_BLEND;
    if (f == BlendFunc{770, 1}) return SDL_BLENDMODE_ADD;
    if (gpu) {
        return SDL_ComposeCustomBlendMode(factor(f.src), factor(f.dst), SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
    }
    // Only when composing on the CPU failed: the nearest fixed mode.
    return f.dst == 1 || f.dst == 769 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Layers hold premultiplied colour; these put one onto a target, and mask one by a shape's alpha.
SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
SDL_BlendMode maskBy(bool inverted) {
    // The factor applies to the layer already there, while the mask's own colour is multiplied by
    // zero. With a mask alpha of 64, a layer value of 200 becomes about 50, or about 150 when
    // inverted.
    const SDL_BlendFactor keep = inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, keep, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      keep, SDL_BLENDOPERATION_ADD);
}

// Pictures handed out are straight alpha like every other Image.
void unpremultiply(Image& image) {
    std::uint8_t* p = image.data();
    const std::size_t n = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const int a = p[3];
        // Alpha 0 has no colour to recover, and at 255 both forms are equal. In between, a stored
        // 64 at alpha 128 becomes 64 * 255 / 128 = 127. The limit of 255 covers colour stronger
        // than its alpha, which additive drawing can leave behind.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(std::min(255, p[k] * 255 / a));
    }
}

// One GL blend factor for a colour channel, all values 0..255 and the source not premultiplied.
int blendFactor(std::uint32_t gl, int s, int sa, int d, int da) {
    switch (gl) {
        case 0:
            return 0;
        case 1:
            return 255;
        case 768:
            return s;
        case 769:
            return 255 - s;
        case 770:
            return sa;
        case 771:
            return 255 - sa;
        case 772:
            return da;
        case 773:
            return 255 - da;
        case 774:
            return d;
        case 775:
            return 255 - d;
        default:
            return 255;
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

// Position, texture coordinate and colour change linearly along an edge, so two halves meeting at
// this point look like the whole triangle. Colours round half up: 10 and 13 give 12.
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

// Halving cannot shrink a triangle with an infinite or NaN corner, so submit uses this to leave
// such triangles out.
bool isFinite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
           std::isfinite(v.tex_coord.y);
}

// Squared lengths are enough for comparing edges and save the square root.
double length2(const SDL_FPoint& p, const SDL_FPoint& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// Twice the area, whatever the winding. The products are taken in double because large coordinates
// would lose digits in float.
double area2(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                    (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
}

bool softwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SoftwareBounds& bounds) {
    const SDL_FPoint &pa = a.position, &pb = b.position, &pc = c.position;
    const double longest = std::max({length2(pa, pb), length2(pb, pc), length2(pc, pa)});
    // The edge limit is squared to match length2. Half of a 1136 x 640 picture has area 363520,
    // and times a texel extent of 1136 that is about 413 million, above the limit of about 134
    // million.
    return longest <= static_cast<double>(kMaxSoftwareEdge) * kMaxSoftwareEdge &&
           area2(pa, pb, pc) / 2 * bounds.texelExtent <= kMaxSoftwareTexelArea;
}

void appendSoftwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                        const SoftwareBounds& bounds, int splits, std::vector<SDL_Vertex>& out) {
    const SDL_FPoint &pa = a.position, &pb = b.position, &pc = c.position;
    // Tested before the size, so that the part of a huge triangle lying beyond one side of the
    // target ends here instead of being halved further.
    if (std::max({pa.x, pb.x, pc.x}) < 0 || std::max({pa.y, pb.y, pc.y}) < 0 ||
        std::min({pa.x, pb.x, pc.x}) > bounds.width || std::min({pa.y, pb.y, pc.y}) > bounds.height)
        return;
    if (softwareSafe(a, b, c, bounds)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // A piece that is still too large at this depth is left out, which keeps the recursion
    // bounded.
    if (splits >= kMaxSoftwareSplits) return;
    const double ab = length2(pa, pb), bc = length2(pb, pc), ca = length2(pc, pa);
    const double longest = std::max({ab, bc, ca});
    // Cutting the longest edge keeps the pieces from turning into slivers, and both halves keep
    // the winding. The half picture of 413 million needs two rounds: 206 million, then 103
    // million, which passes as four triangles.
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

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    // SDL reports an empty overlap by returning false; a zero rectangle lets callers test just the
    // width and height.
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

// The pixels whose centres a box covers: what both the GPU and the blitter fill.
SDL_Rect coveredPixels(float minX, float minY, float maxX, float maxY) {
    // A box from 10.6 to 20.2 becomes 11 to 20, so it fills the 9 pixels numbered 11 to 19.
    const int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    const int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Every pixel a box touches.
SDL_Rect touchedPixels(float minX, float minY, float maxX, float maxY) {
    // The same box from 10.6 to 20.2 becomes 10 to 21, 11 pixels wide. The wider form suits
    // regions that must hold partly covered edges.
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    const int x1 = static_cast<int>(std::ceil(maxX)), y1 = static_cast<int>(std::ceil(maxY));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct Box {
    // The limits start the wrong way round, so the first point sets all four, and a box that got
    // no points reports itself empty.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void add(const SDL_FPoint& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    bool empty() const { return maxX < minX; }
};

Box boxOf(const SDL_Vertex* vertices, int count) {
    Box box;
    for (int i = 0; i < count; ++i)
        box.add(vertices[i].position);
    return box;
}

// Two triangles that are the halves of one upright rectangle (a drawn polygon of four corners).
bool isRectangle(const SDL_Vertex* v, int count) {
    if (count != 6) return false;
    const Box box = boxOf(v, count);
    auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint& p = v[i].position;
        if (!(near(p.x, box.minX) || near(p.x, box.maxX)) || !(near(p.y, box.minY) || near(p.y, box.maxY)))
            return false;
    }
    // Corner positions alone would also accept triangles collapsed to a line, so the two areas
    // must add up to the box. Both sides are doubled areas, and a box without width or height is
    // refused.
    const double full = 2.0 * (box.maxX - box.minX) * (box.maxY - box.minY);
    const double sum = area2(v[0].position, v[1].position, v[2].position) +
                       area2(v[3].position, v[4].position, v[5].position);
    return full > 0 && std::abs(sum - full) <= full * 1e-4;
}

// Compares exactly, so the slightest turn or skew fails. A quad mirrored by swapping its left and
// right corners still passes.
bool isUpright(const std::array<Vec2, 4>& c) {
    return c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[3].y == c[2].y;
}

int rendererIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    // SDL_CreateRenderer takes -1 as a request for the first driver that supports the flags, so a
    // missing name still leaves a usable argument.
    return -1;
}

// Two triangles that share the diagonal from corner 0 to corner 2, in the corner order of
// TexturedQuad.
constexpr int kIndexQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// Matches exactly, including case; other words give an empty optional and leave the decision to
// the caller.
std::optional<RenderBackend> parseRenderBackend(std::string_view name) {
    if (name == "auto") return RenderBackend::Auto;
    if (name == "gpu") return RenderBackend::Gpu;
    if (name == "software") return RenderBackend::Software;
    return std::nullopt;
}

SdlRenderer::SdlRenderer() : batch_(std::make_unique<Batch>()) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftwareHeadless(int width, int height) {
    // Owned from the start, so an early return lets the destructor release whatever has been made
    // by then.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                 SDL_PIXELFORMAT_RGBA32);
    if (!r->surface_) {
        HC_LOG(Error) << "cannot create the offscreen picture: " << SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into surface_, which therefore has to outlive it; the destructor
    // keeps that order.
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_ || !r->init(false)) {
        HC_LOG(Error) << "cannot create the software renderer: " << SDL_GetError();
        return nullptr;
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createGpuHeadless(int width, int height, std::string& why) {
    // The video subsystem and the GL library stay loaded for the life of the process once they work:
    // unloading the GL driver and loading it again for every renderer costs time and leaks inside it.
    static bool glLoaded = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The override beats a driver named in the environment. It is reset right after the start,
        // so that it affects this one start and no later one.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (status != 0) {
            why = std::string("the offscreen video driver does not start: ") + SDL_GetError();
            return nullptr;
        }
    }
    if (!glLoaded) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            why = std::string("no EGL/GLES library (") + SDL_GetCurrentVideoDriver() + " video driver): " +
                  SDL_GetError();
            return nullptr;
        }
        glLoaded = true;
    }
    // These attributes belong to the process and are read when the window is created, so they are
    // set again even if the library was loaded earlier.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = SDL_CreateWindow("offscreen", 0, 0, std::max(1, width), std::max(1, height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!r->window_) {
        why = std::string("no GL surface: ") + SDL_GetError();
        return nullptr;
    }
    // Keeps endFrame from waiting to present a window that nobody sees; it flushes instead.
    r->headlessWindow_ = true;
    // SDL reads this hint when it creates the renderer, so it has to come first.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const int gles = rendererIndex("opengles2");
    r->renderer_ = SDL_CreateRenderer(r->window_, gles, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r->renderer_) {
        why = std::string("no GLES 2 renderer: ") + SDL_GetError();
        return nullptr;
    }
    // init also checks what SDL really made. A renderer that reports the software flag is refused
    // here, and createHeadless can then choose its own software path.
    if (!r->init(true) || !r->accelerated_) {
        why = "SDL made a software renderer";
        return nullptr;
    }
    // May be null when the driver does not offer the function; endFrame tests it before the call.
    r->glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height, RenderBackend backend) {
    if (backend == RenderBackend::Software) {
        auto r = createSoftwareHeadless(width, height);
        if (r) {
            HC_LOG(Info) << "drawing in software, headless, as asked";
        }
        return r;
    }
    std::string why;
    if (auto r = createGpuHeadless(width, height, why)) {
        HC_LOG(Info) << "drawing on the GPU, headless (" << r->rendererName_ << ")";
        return r;
    }
    // A request for the GPU fails here instead of quietly drawing in software. With Auto, the
    // reason in why goes into the log next to the software renderer.
    if (backend == RenderBackend::Gpu) {
        HC_LOG(Error) << "cannot draw on the GPU headless: " << why;
        return nullptr;
    }
    auto r = createSoftwareHeadless(width, height);
    if (r) {
        HC_LOG(Info) << "drawing in software, headless: " << why;
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int width, int height,
                                                       RenderBackend backend) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        HC_LOG(Error) << "no display: " << SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        HC_LOG(Error) << "cannot open a window: " << SDL_GetError();
        // Gives back the subsystem reference taken above, since there is no window to use it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::string why;
    if (backend != RenderBackend::Software) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
        // The same GLES 2 renderer as headless where the display offers it.
        if (const int gles = rendererIndex("opengles2"); gles >= 0)
            r->renderer_ = SDL_CreateRenderer(r->window_, gles, flags);
        // The second try leaves the driver to SDL, still with the accelerated flags.
        if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
        if (!r->renderer_) why = SDL_GetError();
        if (r->renderer_ && !r->init(true)) return nullptr;
        if (r->renderer_ && !r->accelerated_) why = "SDL made a software renderer";
        // accelerated_ is set by init, so this covers both a renderer that could not be made and
        // one that turned out to be software.
        if (!r->accelerated_ && backend == RenderBackend::Gpu) {
            HC_LOG(Error) << "cannot draw on the GPU in a window: " << why;
            return nullptr;
        }
    } else {
        why = "as asked";
    }
    // With Auto, the renderer made above may already be a software one; it is kept, and this step
    // runs only when there is none.
    if (!r->renderer_) {
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        if (!r->renderer_ || !r->init(false)) {
            HC_LOG(Error) << "cannot create a renderer: " << SDL_GetError();
            return nullptr;
        }
    }
    if (r->accelerated_) {
        HC_LOG(Info) << "drawing on the GPU in a window (" << r->rendererName_ << ")";
    } else {
        HC_LOG(Info) << "drawing in software in a window: " << why;
    }
    return r;
}

bool SdlRenderer::init(bool accelerated) {
    // What matters is the identity of this shared pointer, not its value: textures keep a weak
    // reference to it, and upload compares the two to recognise its own uploads.
    alive_ = std::make_shared<SDL_Renderer*>(renderer_);
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    rendererName_ = known && info.name ? info.name : "unknown";
    // All three must hold: an accelerated renderer was wanted, SDL could describe it, and it does
    // not carry the software flag. The result picks the drawing path for the renderer's whole
    // life.
    accelerated_ = accelerated && known && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    ++liveRenderers;
    RenderMode::setDrawsPixels(true);
    return true;
}

SdlRenderer::~SdlRenderer() {
    // Comes first so that texture data outliving this renderer sees an expired owner. Otherwise
    // its destructor would destroy textures that SDL_DestroyRenderer has already freed.
    alive_.reset();
    for (auto& [size, t] : layerPool_)
        SDL_DestroyTexture(t);
    // Layers still in use go with the renderer, which frees every texture it made.
    if (composite_) SDL_DestroyTexture(composite_);
    // The renderer goes before the surface or window it draws into. It is null when creation
    // failed, and then it was not counted either.
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        if (--liveRenderers == 0) RenderMode::setDrawsPixels(false);
    }
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

// Needs at least one target; public drawing calls return early when the stack is empty.
SdlRenderer::Target& SdlRenderer::top() {
    return targets_.back();
}

void SdlRenderer::pushOutputTarget() {
    auto [w, h] = outputSize();
    // Each axis has its own scale: an output twice as wide as the design size gives scaleX 2,
    // whatever its height.
    targets_.push_back(Target{nullptr, w, h, static_cast<float>(w) / designSize().width,
                              static_cast<float>(h) / designSize().height, {}});
}

std::pair<int, int> SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlRenderer::applyTarget() {
    SDL_SetRenderTarget(renderer_, top().texture);
    // SDL drops the clip when it switches to a texture target, so the clip has to be set after the
    // target.
    applyClip();
}

void SdlRenderer::applyClip() {
    const auto& clips = top().clips;
    SDL_RenderSetClipRect(renderer_, clips.empty() ? nullptr : &clips.back());
}

const SDL_Rect* SdlRenderer::currentClip() const {
    const auto& clips = targets_.back().clips;
    return clips.empty() ? nullptr : &clips.back();
}

bool SdlRenderer::clippedAway() const {
    const SDL_Rect* clip = currentClip();
    // No clip means draw everywhere, while a clip without area means draw nothing. Skip stencils
    // rely on this to make the draw calls return before doing work.
    return clip && (clip->w <= 0 || clip->h <= 0);
}

void SdlRenderer::presentPending() {
    if (!presentPending_) return;
    presentPending_ = false;
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::beginFrame(Color4B clear) {
    // A window shows its last frame only now, so that a screenshot taken after the frame still finds it in
    // the back buffer.
    presentPending();
    flush();
    // Stencils left open by the previous frame still hold layers. giveBackLayer ignores null, so
    // those in Rect or Skip mode need no test of their own.
    for (std::size_t i = 0; i < stencilDepth_; ++i) {
        giveBackLayer(stencils_[i].content);
        stencils_[i].content = nullptr;
    }
    stencilDepth_ = 0;
    targets_.clear();
    pushOutputTarget();
    applyTarget();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // The queued triangles belong to the target now on top, so they must go out before the stack
    // is cut down.
    flush();
    while (targets_.size() > 1)
        targets_.pop_back();
    for (std::size_t i = 0; i < stencilDepth_; ++i) {
        giveBackLayer(stencils_[i].content);
        stencils_[i].content = nullptr;
    }
    stencilDepth_ = 0;
    if (!targets_.empty()) {
        // Leaves the output selected and unclipped, so work between frames starts from a known
        // state.
        targets_.back().clips.clear();
        applyTarget();
    }
    if (window_ && !headlessWindow_) {
        presentPending_ = true;
    } else {
        SDL_RenderFlush(renderer_);
        // Nothing presents a headless GPU frame: without a flush the driver would keep queueing frames
        // that nobody waits for, and the next read-back would wait for all of them.
        if (glFlush_) glFlush_();
    }
}

void SdlRenderer::finish() {
    flush();
    // Reading one pixel waits for everything before it.
    std::uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

// Gives the SDL texture for a picture, making or refreshing it when needed. Variant 0 is the plain
// upload, and 1 to 7 combine the mirror and opaque bits. Null means there is nothing to draw with:
// no texture, no size, no pixels, or SDL could not create it. The result stays owned by the
// texture's backend data, so callers do not destroy it.
SDL_Texture* SdlRenderer::upload(const Texture* texture, int variant) {
    if (!texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) return nullptr;
    auto* data = static_cast<SdlTextureData*>(texture->backendData.get());
    // An expired owner locks to null, which differs from alive_ while this renderer lives. Data
    // from another renderer, gone or not, is therefore replaced by a fresh upload.
    const bool mine = data && data->owner.lock() == alive_;
    if (!mine || data->version != texture->version()) {
        const Image& pixels = texture->pixels();
        if (pixels.empty()) return nullptr;
        bool updated = false;
        if (mine) {
            // The copies were made from the old pixels; they are built again when next asked for.
            data->dropMirrors();
            int w = 0, h = 0;
            SDL_QueryTexture(data->texture, nullptr, nullptr, &w, &h);
            // With the size unchanged the pixels are replaced in place and the SDL texture stays
            // the same; another size needs a new texture.
            if (w == pixels.width() && h == pixels.height()) {
                SDL_UpdateTexture(data->texture, nullptr, pixels.data(), pixels.pitch());
                data->version = texture->version();
                updated = true;
            }
        }
        if (!updated) {
            auto fresh = std::make_unique<SdlTextureData>();
            fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               pixels.width(), pixels.height());
            if (!fresh->texture) return nullptr;
            SDL_UpdateTexture(fresh->texture, nullptr, pixels.data(), pixels.pitch());
            SDL_SetTextureScaleMode(fresh->texture,
                                    texture->smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            fresh->version = texture->version();
            fresh->owner = alive_;
            // Taken before the move, which leaves fresh empty. The assignment below also destroys
            // the previous data, and with it the old SDL textures if their renderer still lives.
            data = fresh.get();
            texture->backendData = std::move(fresh);
        }
    }
    if (variant == 0) return data->texture;
    // A reference into the cache, so the texture created below is stored for the next call.
    // Variant 1 sits in slot 0.
    SDL_Texture*& flipped = data->mirrored[variant - 1];
    if (!flipped) {
        const Image& pixels = texture->pixels();
        const int w = pixels.width(), h = pixels.height();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            // In a picture 4 high, mirrored row 0 is taken from row 3; columns work the same way.
            const int sy = (variant & kMirrorY) ? h - 1 - y : y;
            for (int x = 0; x < w; ++x) {
                const int sx = (variant & kMirrorX) ? w - 1 - x : x;
                std::uint8_t* to = &out[(static_cast<std::size_t>(y) * w + x) * 4];
                std::memcpy(to, pixels.data() + (static_cast<std::size_t>(sy) * w + sx) * 4, 4);
                if (variant & kOpaque) to[3] = 255;
            }
        }
        flipped = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!flipped) return nullptr;
        SDL_UpdateTexture(flipped, nullptr, out.data(), w * 4);
        SDL_SetTextureScaleMode(flipped, texture->smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return flipped;
}

// --- collecting geometry

void SdlRenderer::flush() {
    Batch& b = *batch_;
    if (b.indices.empty()) return;
    // SDL takes the blend mode from the texture for textured geometry and from the draw state for
    // plain geometry, so it is set in one place or the other.
    if (b.texture) {
        SDL_SetTextureBlendMode(b.texture, b.mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, b.mode);
    }
    SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                       b.indices.data(), static_cast<int>(b.indices.size()));
    // Clearing keeps the memory for the next batch. The old texture and mode may stay, because
    // submit overwrites them before adding triangles.
    b.vertices.clear();
    b.indices.clear();
}

// Takes triangles in target pixels; null indices mean that each three vertices in a row form one.
// Cutting comes before recording and composing, so both of those receive triangles the rasteriser
// can handle. uprightQuad matters just to a stencil being recorded, which may then become a plain
// clip.
void SdlRenderer::submit(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                         SDL_Texture* texture, BlendFunc blend, bool uprightQuad) {
    const int corners = indices ? indexCount : count;
    if (corners < 3) return;
    if (!accelerated_) {
        // SDL's rasteriser needs its triangles kept small; the few that are not are cut before anything
        // else sees them.
        SoftwareBounds bounds{static_cast<float>(top().width), static_cast<float>(top().height), 0};
        if (texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            for (int i = 0; i < count; ++i) {
                // Texture coordinates are fractions, so they are scaled to texels: 0 to 1 on a
                // 1136 x 640 picture gives 1136. The largest value of the call serves for all its
                // triangles.
                bounds.texelExtent =
                    std::max({bounds.texelExtent, std::abs(static_cast<double>(vertices[i].tex_coord.x)) * w,
                              std::abs(static_cast<double>(vertices[i].tex_coord.y)) * h});
            }
        }
        bool safe = true;
        // A first pass without copying; the usual small triangles go on with their original
        // vertices and indices.
        for (int i = 0; safe && i + 2 < corners; i += 3) {
            const SDL_Vertex& a = vertices[indices ? indices[i] : i];
            const SDL_Vertex& b = vertices[indices ? indices[i + 1] : i + 1];
            const SDL_Vertex& c = vertices[indices ? indices[i + 2] : i + 2];
            safe = isFinite(a) && isFinite(b) && isFinite(c) && softwareSafe(a, b, c, bounds);
        }
        if (!safe) {
            std::vector<SDL_Vertex> pieces;
            for (int i = 0; i + 2 < corners; i += 3) {
                const SDL_Vertex& a = vertices[indices ? indices[i] : i];
                const SDL_Vertex& b = vertices[indices ? indices[i + 1] : i + 1];
                const SDL_Vertex& c = vertices[indices ? indices[i + 2] : i + 2];
                if (isFinite(a) && isFinite(b) && isFinite(c)) appendSoftwareSafe(a, b, c, bounds, 0, pieces);
            }
            // The pieces come back as a plain list and pass the test this time, as their texel
            // coordinates are no larger than before. They no longer form one quad, hence the
            // false.
            if (!pieces.empty()) submit(pieces.data(), static_cast<int>(pieces.size()), nullptr, 0, texture,
                                        blend, false);
            return;
        }
    }
    // While a shape is being recorded nothing reaches the screen; the triangles are stored, and
    // their blend is dropped because the replay uses plain blending.
    if (stencilDepth_ > 0 && stencils_[stencilDepth_ - 1].mode == StencilLayer::Mode::Recording) {
        record(vertices, count, indices, indexCount, texture, uprightQuad);
        return;
    }
    if (!accelerated_ && !nativeInSoftware(blend)) {
        // Composing reads the target back, so everything queued earlier has to be in it first.
        flush();
        composeOnCpu(vertices, count, indices, indexCount, texture, blend);
        return;
    }
    const SDL_BlendMode mode = blendMode(blend, accelerated_);
    Batch& b = *batch_;
    // One SDL call can carry one texture and one mode, so a change of either ends the batch.
    if (!b.indices.empty() && (b.texture != texture || b.mode != mode)) flush();
    b.texture = texture;
    b.mode = mode;
    // Incoming indices count from 0 and are shifted past the vertices already queued: a second
    // quad starts at 4 and adds 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), vertices, vertices + count);
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            b.indices.push_back(base + indices[i]);
    } else {
        // Rounds down to whole triangles: 8 vertices queue 6 indices.
        for (int i = 0; i < count / 3 * 3; ++i)
            b.indices.push_back(base + i);
    }
}

void SdlRenderer::record(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                         SDL_Texture* texture, bool uprightQuad) {
    StencilLayer& s = stencils_[stencilDepth_ - 1];
    ++s.primitives;
    // Alpha must be greater than this. A threshold of 0.5 gives floor(127.5) = 127, so 128 passes;
    // 1 or more gives 0, so a drawn pixel with some alpha passes.
    const int cut = s.threshold >= 1 ? 0 : static_cast<int>(std::floor(s.threshold * 255.0f));
    // A second submission ends the shortcut, since two shapes need not form one rectangle. A
    // textured shape qualifies just when solid, because otherwise the alpha of its picture decides
    // which pixels count.
    s.rectangle = s.primitives == 1 && uprightQuad && (s.solid || (!texture && vertices[0].color.a > cut));
    const int base = static_cast<int>(s.vertices.size());
    const int first = static_cast<int>(s.indices.size());
    s.vertices.insert(s.vertices.end(), vertices, vertices + count);
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            s.indices.push_back(base + indices[i]);
    } else {
        for (int i = 0; i < count / 3 * 3; ++i)
            s.indices.push_back(base + i);
    }
    const int added = static_cast<int>(s.indices.size()) - first;
    // Neighbouring primitives with the same texture extend the last run, which saves draw calls in
    // replayStencil and keeps their order.
    if (!s.runs.empty() && s.runs.back().texture == texture) {
        s.runs.back().count += added;
    } else {
        s.runs.push_back({texture, first, added});
    }
}

// Returns true when the quad is dealt with, even if nothing was visible, and false when the caller
// should use triangles instead.
bool SdlRenderer::copyUpright(const TexturedQuad& quad) {
    // Upright pictures (mirrored or not) and boxes take SDL's blitter and rectangle fill, far faster in
    // software than its triangle rasteriser; turned or skewed ones keep the general path.
    const auto& c = quad.corners;
    const auto& uv = quad.uvs;
    if (!isUpright(c) || !nativeInSoftware(quad.blend)) return false;
    const bool uvUpright =
        uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[0].y == uv[1].y && uv[3].y == uv[2].y;
    if (quad.texture && !uvUpright) return false;
    const Target& t = top();
    const float left = std::min(c[0].x, c[1].x) * t.scaleX, right = std::max(c[0].x, c[1].x) * t.scaleX;
    const float bottom = std::min(c[0].y, c[3].y), topY = std::max(c[0].y, c[3].y);
    // Design y grows upwards and pixel y downwards, so the upper edge gives the smaller value: in
    // a target 640 high at scale 1, a top of 100 lands on 540.
    const float y0 = static_cast<float>(t.height) - topY * t.scaleY;
    const float y1 = static_cast<float>(t.height) - bottom * t.scaleY;
    const SDL_Rect dst = coveredPixels(left, y0, right, y1);
    // A box too thin to reach a pixel centre fills nothing, so it is finished here.
    if (dst.w <= 0 || dst.h <= 0) return true;
    const SDL_BlendMode mode = blendMode(quad.blend, false);
    const bool sum = isSum(quad.blend);
    const SDL_Color colour =
        vertexColour(quad.color.r, quad.color.g, quad.color.b, quad.color.a, quad.blend, sum);
    const std::uint8_t alpha = colour.a;
    if (!quad.texture) {
        flush();
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, alpha);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    // The picture is mirrored when either the texture coordinates or the corners run backwards,
    // but not both, since two reversals cancel out.
    const bool mirroredX = (uv[0].x > uv[1].x) != (c[1].x < c[0].x);
    const bool mirroredY = (uv[3].y > uv[0].y) != (c[3].y < c[0].y);
    const int mirror = (mirroredX ? kMirrorX : 0) | (mirroredY ? kMirrorY : 0) | (sum ? kOpaque : 0);
    SDL_Texture* texture = upload(quad.texture, mirror);
    if (!texture) return true;
    const float tw = static_cast<float>(quad.texture->pixelsWide()),
                th = static_cast<float>(quad.texture->pixelsHigh());
    float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    float v0 = std::min(uv[3].y, uv[0].y), v1 = std::max(uv[3].y, uv[0].y);
    // The mirrored copy holds the picture turned over, so the region is taken from the other side.
    if (mirroredX) std::tie(u0, u1) = std::make_pair(1 - u1, 1 - u0);
    // For example, v from 0.1 to 0.3 in the original is v from 0.7 to 0.9 in the copy.
    if (mirroredY) std::tie(v0, v1) = std::make_pair(1 - v1, 1 - v0);
    // The blitter takes whole texels, so the region is rounded; one that rounds to no width or
    // height is dropped below.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)),
                       static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    // The copy goes straight to SDL, past the batch, so triangles queued earlier have to be drawn
    // first to stay underneath.
    flush();
    // These settings stay on the texture, but SDL_RenderGeometry uses vertex colours and ignores
    // them, so they need no reset.
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return true;
}

void SdlRenderer::drawQuad(const TexturedQuad& quad) {
    if (targets_.empty() || clippedAway()) return;
    const bool recording =
        stencilDepth_ > 0 && stencils_[stencilDepth_ - 1].mode == StencilLayer::Mode::Recording;
    // In a solid stencil the picture makes no difference, so the quad is recorded white and
    // untextured and no upload is needed.
    const bool solid = recording && stencils_[stencilDepth_ - 1].solid;
    // A shape being recorded must not take this shortcut, which would draw it on the target at
    // once.
    if (!recording && !accelerated_ && copyUpright(quad)) return;
    const bool sum = !accelerated_ && !solid && isSum(quad.blend);
    SDL_Texture* texture = solid ? nullptr : upload(quad.texture, sum ? kOpaque : 0);
    // A picture that cannot be uploaded is left out; going on with a null texture would draw a
    // plain box.
    if (quad.texture && !texture && !solid) return;
    const Target& t = top();
    SDL_Vertex v[4];
    const SDL_Color color = solid ? SDL_Color{255, 255, 255, 255}
                                  : vertexColour(quad.color.r, quad.color.g, quad.color.b, quad.color.a, quad.blend, sum);
    for (std::size_t i = 0; i < 4; ++i) {
        v[i].position = {quad.corners[i].x * t.scaleX, static_cast<float>(t.height) - quad.corners[i].y * t.scaleY};
        v[i].color = color;
        v[i].tex_coord = {quad.uvs[i].x, quad.uvs[i].y};
    }
    const bool upright = isUpright(quad.corners);
    if (upright && texture) {
        // An upright picture shown at its own pixel size lands on whole pixels, as the blitter puts it.
        const float w = std::abs(v[1].position.x - v[0].position.x);
        const float h = std::abs(v[3].position.y - v[0].position.y);
        const float tw = std::abs(quad.uvs[1].x - quad.uvs[0].x) * static_cast<float>(quad.texture->pixelsWide());
        const float th = std::abs(quad.uvs[3].y - quad.uvs[0].y) * static_cast<float>(quad.texture->pixelsHigh());
        // A stretched piece samples only its own texels, as the blitter's stretch does, so that the pieces
        // of a nine-slice picture do not bleed into one another.
        auto inset = [&](float pixels, float texels, int a, int b, bool horizontal) {
            // Pieces that are not enlarged keep their edges, and so do those under one texel,
            // where an inset would turn the coordinates around.
            if (pixels <= texels + 0.01f || texels < 1.0f) return;
            // Half a texel as a fraction of the picture: at 100 pixels wide it is 0.005, so a
            // piece from 0.2 to 0.4 samples 0.205 to 0.395.
            const float half = 0.5f / static_cast<float>(horizontal ? quad.texture->pixelsWide()
                                                                    : quad.texture->pixelsHigh());
            float& ua = horizontal ? v[a].tex_coord.x : v[a].tex_coord.y;
            float& ub = horizontal ? v[b].tex_coord.x : v[b].tex_coord.y;
            // Mirrored pieces run from high to low, so the step changes sign to keep moving
            // inwards.
            const float step = ua < ub ? half : -half;
            ua += step, ub -= step;
        };
        // Each axis has two opposite edges, so both pairs of corners along it are moved; changing
        // one pair would skew the picture.
        inset(w, tw, 0, 1, true);
        inset(w, tw, 3, 2, true);
        inset(h, th, 0, 3, false);
        inset(h, th, 1, 2, false);
        if (std::abs(w - tw) < 0.01f && std::abs(h - th) < 0.01f) {
            const float minX = std::min(v[0].position.x, v[1].position.x);
            const float minY = std::min(v[0].position.y, v[3].position.y);
            // The four corners move by the same amount, so the size is kept: a left edge at 10.3
            // shifts the quad by -0.3.
            const float dx = std::round(minX) - minX, dy = std::round(minY) - minY;
            for (auto& corner : v) {
                corner.position.x += dx;
                corner.position.y += dy;
            }
        }
    }
    // A solid stencil shape uses the default blend, because its colour and picture were replaced
    // above.
    submit(v, 4, kIndexQuad, 6, texture, solid ? BlendFunc{} : quad.blend, upright);
}

void SdlRenderer::drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) {
    // Left-over vertices that do not complete a triangle are ignored: 8 become 6.
    const int count = static_cast<int>(vertices.size() / 3 * 3);
    if (count == 0 || targets_.empty() || clippedAway()) return;
    const bool recording =
        stencilDepth_ > 0 && stencils_[stencilDepth_ - 1].mode == StencilLayer::Mode::Recording;
    const bool solid = recording && stencils_[stencilDepth_ - 1].solid;
    const bool sum = !accelerated_ && !solid && isSum(blend);
    SDL_Texture* sdlTexture = solid ? nullptr : upload(texture, sum ? kOpaque : 0);
    if (texture && !sdlTexture && !solid) return;
    const Target& t = top();
    // A member buffer, reused so that each call need not allocate its own.
    converted_.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = converted_[i];
        out.position = {in.position.x * t.scaleX, static_cast<float>(t.height) - in.position.y * t.scaleY};
        out.color = solid ? SDL_Color{255, 255, 255, 255}
                          : vertexColour(in.color.r, in.color.g, in.color.b, in.color.a, blend, sum);
        out.tex_coord = {in.uv.x, in.uv.y};
    }
    // The shape test is worth its cost just for stencils, where a rectangle drawn as two triangles
    // can become a plain clip.
    const bool rectangle = recording && isRectangle(converted_.data(), count);
    submit(converted_.data(), count, nullptr, 0, sdlTexture, solid ? BlendFunc{} : blend, rectangle);
}

void SdlRenderer::composeOnCpu(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                               SDL_Texture* texture, BlendFunc blend) {
    Target& t = top();
    const Box box = boxOf(vertices, count);
    // Limited to pixels that can change, because reading back and composing cost time for each of
    // them.
    SDL_Rect region = intersect(SDL_Rect{0, 0, t.width, t.height},
                                touchedPixels(box.minX, box.minY, box.maxX, box.maxY));
    if (const SDL_Rect* clip = currentClip()) region = intersect(region, *clip);
    if (region.w <= 0 || region.h <= 0) return;
    // The layer has the full target size, so the vertices can be drawn without moving them and
    // both read-backs use the same region.
    SDL_Texture* layer = takeLayer(t.width, t.height);
    // Without a layer the geometry is drawn directly in the nearest built-in mode, which keeps it
    // visible with a different blend.
    if (!layer) {
        if (texture) {
            SDL_SetTextureBlendMode(texture, blendMode(blend, false));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, blendMode(blend, false));
        }
        SDL_RenderGeometry(renderer_, texture, vertices, count, indices, indexCount);
        return;
    }
    // The primitive alone onto a cleared patch of a layer (premultiplied by its own alpha), then composed
    // with what is under it, pixel by pixel in integers.
    SDL_SetRenderTarget(renderer_, layer);
    SDL_RenderSetClipRect(renderer_, &region);
    clearRect(region);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, count, indices, indexCount);
    readRect(layer, region, readA_);
    // Its pixels are already in readA_, so the layer is free for the next user.
    giveBackLayer(layer);
    readRect(t.texture, region, readB_);
    const std::size_t n = static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &readA_[i * 4];
        const int a = p[3];
        // Pixels the primitive did not cover keep what is under them.
        if (a == 0) continue;
        std::uint8_t* d = &readB_[i * 4];
        const int da = d[3];
        for (int k = 0; k < 3; ++k) {
            // Drawing onto the cleared layer multiplied the colour by its alpha; this undoes it
            // with rounding: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            const int s = std::min(255, (p[k] * 255 + a / 2) / a);
            // With the pair (774, 771), an opaque 128 over 200 gives 128 * 200 + 200 * 0 = 25600,
            // which the next line brings down to 100. Both products can add up to more than white,
            // hence the limit there.
            const int v = s * blendFactor(blend.src, s, a, d[k], da) + d[k] * blendFactor(blend.dst, s, a, d[k], da);
            d[k] = static_cast<std::uint8_t>(std::min(255, (v + 127) / 255));
        }
        // Alpha adds up as in plain blending whatever the pair, matching the alpha factors that
        // blendMode sets on the GPU.
        d[3] = static_cast<std::uint8_t>(a + (da * (255 - a) + 127) / 255);
    }
    // The steps above switched SDL to the layer and then read the target; copyBack draws into the
    // current target with its clip, so both are restored first.
    applyTarget();
    copyBack(readB_, region);
}

void SdlRenderer::pushClipRect(const Rect& r) {
    if (targets_.empty()) return;
    // Triangles queued under the old clip must be drawn before it changes.
    flush();
    Target& t = top();
    // Rounds outwards to keep partly covered pixels, but a thousandth of slack absorbs float
    // noise: a right edge at 10.0004 ends at 10, while 10.3 ends at 11.
    const int x0 = static_cast<int>(std::floor(r.minX() * t.scaleX + 0.001f));
    const int x1 = static_cast<int>(std::ceil(r.maxX() * t.scaleX - 0.001f));
    const int y0 = static_cast<int>(std::floor(static_cast<float>(t.height) - r.maxY() * t.scaleY + 0.001f));
    const int y1 = static_cast<int>(std::ceil(static_cast<float>(t.height) - r.minY() * t.scaleY - 0.001f));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // Intersecting on the way in lets applyClip use the last entry alone, and popping restores the
    // outer clip as it was.
    if (!t.clips.empty()) rect = intersect(rect, t.clips.back());
    t.clips.push_back(rect);
    applyClip();
}

void SdlRenderer::popClipRect() {
    // A pop without a clip on the current target does nothing.
    if (targets_.empty() || top().clips.empty()) return;
    flush();
    top().clips.pop_back();
    applyClip();
}

// --- layers

SDL_Texture* SdlRenderer::takeLayer(int width, int height) {
    auto key = std::make_pair(width, height);
    SDL_Texture* texture = nullptr;
    if (auto it = layerPool_.find(key); it != layerPool_.end()) {
        texture = it->second;
        // Taken out of the pool while in use, so a nested request for the same size gets another
        // texture. Old contents remain in it; the caller clears what it needs.
        layerPool_.erase(it);
    } else {
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

void SdlRenderer::giveBackLayer(SDL_Texture* texture) {
    if (!texture) return;
    int w = 0, h = 0;
    // The size is asked from SDL, so callers need not remember it and the layer returns under the
    // key it was made with.
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    layerPool_.emplace(std::make_pair(w, h), texture);
}

void SdlRenderer::clearRect(const SDL_Rect& rect) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // Without blending, the transparent colour replaces the old pixels; with it, drawing alpha 0
    // would change nothing. A fill is used because SDL_RenderClear would wipe the whole target.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &rect);
}

void SdlRenderer::readRect(SDL_Texture* target, const SDL_Rect& rect, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h) * 4);
    // Leaves SDL on this target, so callers follow up with applyTarget. A null target reads the
    // window or the surface.
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, out.data(), rect.w * 4);
}

void SdlRenderer::copyBack(const std::vector<std::uint8_t>& pixels, const SDL_Rect& rect) {
    const Target& t = top();
    // The transfer texture grows when a patch does not fit and is otherwise reused. Making it at
    // least as large as the target means later patches of that target fit too.
    if (!composite_ || compositeSize_.first < rect.w || compositeSize_.second < rect.h) {
        if (composite_) SDL_DestroyTexture(composite_);
        const int w = std::max(rect.w, t.width), h = std::max(rect.h, t.height);
        composite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        compositeSize_ = {w, h};
        if (!composite_) return;
    }
    const SDL_Rect patch{0, 0, rect.w, rect.h};
    SDL_UpdateTexture(composite_, &patch, pixels.data(), rect.w * 4);
    // The pixels are already mixed with what was under them, so they replace it; blending again
    // would count them twice.
    SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, composite_, &patch, &rect);
}

// --- stencils

bool SdlRenderer::beginStencil(float alphaThreshold, bool inverted) {
    if (targets_.empty()) return false;
    // A clipping node inside a stencil's own shape draws its content unclipped.
    if (stencilDepth_ > 0 && stencils_[stencilDepth_ - 1].mode == StencilLayer::Mode::Recording) return false;
    // Sends out what was drawn before the stencil. Recording then adds nothing to the batch, so
    // beginStencilContent can change clip and target without another flush.
    flush();
    // stencilDepth_ says how many entries are live. Finished ones stay in the vector and are
    // reused with their memory, which is why the fields are reset below.
    if (stencils_.size() <= stencilDepth_) stencils_.emplace_back();
    StencilLayer& s = stencils_[stencilDepth_++];
    s.mode = StencilLayer::Mode::Recording;
    s.threshold = alphaThreshold;
    s.inverted = inverted;
    s.solid = alphaThreshold >= 1;
    s.vertices.clear();
    s.indices.clear();
    s.runs.clear();
    s.primitives = 0;
    s.rectangle = false;
    s.content = nullptr;
    return true;
}

void SdlRenderer::beginStencilContent() {
    if (stencilDepth_ == 0) return;
    StencilLayer& s = stencils_[stencilDepth_ - 1];
    // A second call for the same stencil does nothing, because the first one has changed the mode.
    if (s.mode != StencilLayer::Mode::Recording) return;
    Target& t = top();
    SDL_Rect full{0, 0, t.width, t.height};
    if (const SDL_Rect* clip = currentClip()) full = intersect(full, *clip);
    SDL_Rect region = full;
    // An inverted stencil shows content outside its shape, so it needs the whole clipped target
    // even when the shape is empty.
    if (!s.inverted) {
        const Box box = boxOf(s.vertices.data(), static_cast<int>(s.vertices.size()));
        if (box.empty()) {
            region = SDL_Rect{0, 0, 0, 0};
        } else if (s.rectangle) {
            // One upright rectangle: a plain clip, and nothing to compose.
            s.mode = StencilLayer::Mode::Rect;
            // Rounded to pixel centres so the clip covers the same pixels that drawing the
            // rectangle would. endStencil takes it off again.
            t.clips.push_back(intersect(full, coveredPixels(box.minX, box.minY, box.maxX, box.maxY)));
            applyClip();
            return;
        } else {
            region = intersect(full, touchedPixels(box.minX, box.minY, box.maxX, box.maxY));
        }
    }
    if (region.w <= 0 || region.h <= 0) {
        s.mode = StencilLayer::Mode::Skip;
        // The empty clip makes clippedAway true, so the content is skipped until endStencil
        // removes it.
        t.clips.push_back(SDL_Rect{0, 0, 0, 0});
        applyClip();
        return;
    }
    s.content = takeLayer(t.width, t.height);
    if (!s.content) {
        // No layer could be had; the content goes directly to the current target and endStencil
        // has nothing to undo.
        s.mode = StencilLayer::Mode::Unclipped;
        return;
    }
    s.mode = StencilLayer::Mode::Layer;
    s.region = region;
    // Same size and scale as the target below, so content lands on the same pixels. Its first clip
    // is the region, which already includes the outer clip.
    Target layer{s.content, t.width, t.height, t.scaleX, t.scaleY, {region}};
    targets_.push_back(std::move(layer));
    applyTarget();
    // A pooled layer still holds old pixels. The clearing has to follow applyTarget, as it works
    // on the current target.
    clearRect(region);
}

void SdlRenderer::replayStencil(const StencilLayer& s) {
    for (const auto& run : s.runs) {
        if (run.texture) {
            SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        // The indices count from the start of the shared vertex array, so the whole array is
        // passed and the run picks out its part. The caller has set the target and the clip.
        SDL_RenderGeometry(renderer_, run.texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                           s.indices.data() + run.first, run.count);
    }
}

void SdlRenderer::endStencil() {
    if (stencilDepth_ == 0) return;
    // Content still in the batch belongs to the layer or the clip about to be removed.
    flush();
    StencilLayer& s = stencils_[stencilDepth_ - 1];
    switch (s.mode) {
        // Either the content never began or it was drawn without a layer, so no clip or target is
        // waiting to be popped.
        case StencilLayer::Mode::Recording:
        case StencilLayer::Mode::Unclipped:
            break;
        case StencilLayer::Mode::Rect:
        case StencilLayer::Mode::Skip:
            if (!top().clips.empty()) top().clips.pop_back();
            applyClip();
            break;
        case StencilLayer::Mode::Layer: {
            // Takes off the layer's target first, so that top is the one the content goes onto.
            targets_.pop_back();
            const SDL_Rect region = s.region;
            const Target& parent = top();
            // The shape is drawn again on a layer of its own, as its alpha is needed apart from
            // the content. This may be null, which both branches below test.
            SDL_Texture* mask = takeLayer(parent.width, parent.height);
            if (mask) {
                SDL_SetRenderTarget(renderer_, mask);
                SDL_RenderSetClipRect(renderer_, &region);
                clearRect(region);
                replayStencil(s);
            }
            if (accelerated_) {
                // The content is multiplied by the shape's alpha, then put over the target premultiplied.
                if (mask) {
                    SDL_SetRenderTarget(renderer_, s.content);
                    SDL_RenderSetClipRect(renderer_, &region);
                    // The mask changes the content layer itself, so this has to happen before that
                    // layer is put over the target.
                    SDL_SetTextureBlendMode(mask, maskBy(s.inverted));
                    SDL_RenderCopy(renderer_, mask, &region, &region);
                }
                applyTarget();
                SDL_SetTextureBlendMode(s.content, premultipliedOver());
                SDL_RenderCopy(renderer_, s.content, &region, &region);
            } else {
                // Content where the shape passes the threshold, over what is under it.
                if (mask) readRect(mask, region, readA_);
                readRect(s.content, region, readB_);
                readRect(parent.texture, region, readC_);
                // The same limit as in record, so the rectangle shortcut and this path agree on
                // which alpha passes.
                const int cut = s.threshold >= 1 ? 0 : static_cast<int>(std::floor(s.threshold * 255.0f));
                const std::size_t n = static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
                for (std::size_t i = 0; i < n; ++i) {
                    const bool passes = !mask || readA_[i * 4 + 3] > cut;
                    // Equal values mean hidden: a pixel that fails in a normal stencil, or one
                    // that passes in an inverted one.
                    if (passes == s.inverted) continue;
                    const std::uint8_t* c = &readB_[i * 4];
                    // Looks at all four channels, since additive content can leave colour on the
                    // layer while its alpha stays 0.
                    if ((c[0] | c[1] | c[2] | c[3]) == 0) continue;
                    std::uint8_t* d = &readC_[i * 4];
                    // The layer is premultiplied, so its colour is added as it stands: 100 at
                    // alpha 128 over 200 gives 100 + (200 * 127 + 127) / 255 = 200.
                    for (int k = 0; k < 4; ++k)
                        d[k] = static_cast<std::uint8_t>(std::min(255, c[k] + (d[k] * (255 - c[3]) + 127) / 255));
                }
                applyTarget();
                copyBack(readC_, region);
            }
            giveBackLayer(mask);
            giveBackLayer(s.content);
            // Cleared so that beginFrame and endFrame cannot give the same layer back twice.
            s.content = nullptr;
            applyTarget();
            break;
        }
    }
    // Lowered last, because s refers to this entry until here.
    --stencilDepth_;
}

// --- offscreen and read-back

bool SdlRenderer::beginOffscreen(int width, int height, Color4B clear) {
    if (width <= 0 || height <= 0) return false;
    // Refused while a shape is being recorded, since submit would store the picture's triangles in
    // the stencil.
    if (stencilDepth_ > 0 && stencils_[stencilDepth_ - 1].mode == StencilLayer::Mode::Recording) return false;
    // Render textures may be drawn between frames too.
    if (targets_.empty()) pushOutputTarget();
    flush();
    SDL_Texture* texture = takeLayer(width, height);
    if (!texture) return false;
    SDL_SetRenderTarget(renderer_, texture);
    // The clip is lifted so the clear starts from a fresh state, whatever clip was in force on the
    // target below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    // A scale of 1 makes one design unit one pixel, whatever the window's scale.
    targets_.push_back(Target{texture, width, height, 1.0f, 1.0f, {}});
    applyTarget();
    return true;
}

Image SdlRenderer::endOffscreen() {
    // Needs a texture target above another one; otherwise there is no offscreen picture to end and
    // the result is empty.
    if (targets_.size() < 2 || !top().texture) return {};
    flush();
    // A copy, because the entry is gone after pop_back while its texture and size are still
    // needed.
    Target t = top();
    targets_.pop_back();
    Image image(t.width, t.height);
    SDL_SetRenderTarget(renderer_, t.texture);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch());
    // Blending onto a transparent layer leaves colour multiplied by alpha, and Image expects
    // straight colour.
    unpremultiply(image);
    giveBackLayer(t.texture);
    applyTarget();
    return image;
}

Image SdlRenderer::readPixels() {
    flush();
    auto [w, h] = outputSize();
    // Reads the output even in the middle of an offscreen picture or stencil; the current target
    // is restored below if there is one.
    SDL_SetRenderTarget(renderer_, nullptr);
    Image image(w, h);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch());
    if (!targets_.empty()) applyTarget();
    return image;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    std::string error;
    // An empty picture also fails here, because savePng refuses it with a message of its own.
    if (!readPixels().savePng(path, &error)) {
        HC_LOG(Error) << "cannot save the screenshot " << path << ": " << error;
        return false;
    }
    return true;
}

}  // namespace engine
