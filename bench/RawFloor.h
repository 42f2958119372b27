/*
 * Measures what a scene costs without the engine. A Recorder takes the engine's place as Renderer
 * for a frame and keeps its draw calls as a list of ops. Floor's constructor turns that list once
 * into SDL steps, with pixel coordinates, textures and blend modes settled, and draw() then only
 * replays them. The recorded Texture pointers must therefore stay valid until the Floor is built;
 * after that neither the recording nor the engine's textures are read again.
 */
#pragma once
// The floor of a benchmark frame: one frame of a scene recorded, then drawn with raw SDL calls on the same
// SDL renderer, batched by hand, with every vertex worked out beforehand and stencils as plain rectangle
// clips. bench_render_scenes and bench_fish_scene time it beside the engine's own frame.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace benchfloor {

using namespace engine;

// Draws nothing itself. Between beginStencil and beginStencilContent the shapes are mask, so they
// only widen stencilBox and leave no op; outside that span each draw call appends one op, in
// drawing order. beginFrame empties the list, so it holds the latest frame.
class Recorder : public Renderer {
public:
    // Clip uses only the clip rectangle, Unclip uses no other field, and Geometry uses the rest.
    // Positions are still in design coordinates with y pointing up.
    struct Op {
        enum Kind { Geometry, Clip, Unclip } kind = Geometry;
        std::vector<Vertex> vertices;  // triangles
        const Texture* texture = nullptr;
        BlendFunc blend;
        bool upright = false;
        Rect clip;
    };
    std::vector<Op> ops;
    int stencilDepth = 0;
    bool inStencil = false;
    Rect stencilBox;

    void beginFrame(Color4B) override { ops.clear(); }
    void endFrame() override {}
    void drawQuad(const TexturedQuad& q) override {
        if (inStencil) return stencil(q.corners);
        Op op;
        const Vertex v[4] = {{q.corners[0], q.color, q.uvs[0]},
                             {q.corners[1], q.color, q.uvs[1]},
                             {q.corners[2], q.color, q.uvs[2]},
                             {q.corners[3], q.color, q.uvs[3]}};
        // Two triangles sharing the diagonal from corner 0 to corner 2. Floor relies on this order
        // when it makes a copy: index 0 is corner 0, index 1 is corner 1 and index 5 is corner 3.
        op.vertices = {v[0], v[1], v[2], v[0], v[2], v[3]};
        op.texture = q.texture;
        op.blend = q.blend;
        const auto& c = q.corners;
        // True when the sides run exactly along the axes, with corners 0 and 1 on one level and 3
        // and 2 on the other; a rotated or skewed quad fails and is later drawn as triangles.
        op.upright = c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[3].y == c[2].y;
        ops.push_back(std::move(op));
    }
    void drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) override {
        if (inStencil) {
            for (const auto& v : vertices)
                stencilBox =
                    stencilBox.size.width < 0 ? Rect(v.position, {0, 0}) : unite(stencilBox, v.position);
            return;
        }
        Op op;
        op.vertices.assign(vertices.begin(), vertices.end());
        op.texture = texture;
        op.blend = blend;
        ops.push_back(std::move(op));
    }
    void pushClipRect(const Rect& r) override { ops.push_back({Op::Clip, {}, nullptr, {}, false, r}); }
    void popClipRect() override { ops.push_back({Op::Unclip, {}, nullptr, {}, false, {}}); }
    bool beginStencil(float, bool) override {
        inStencil = true;
        // A negative width marks a box with no point yet. The first point then replaces it with a
        // rectangle of zero size, so the origin does not creep into the bounds.
        stencilBox = Rect(0, 0, -1, -1);
        return true;
    }
    void beginStencilContent() override {
        inStencil = false;
        // From here on the mask acts as its bounding box: a round mask lets its corners show,
        // which keeps the floor down to a plain clip.
        ops.push_back({Op::Clip, {}, nullptr, {}, false, stencilBox});
    }
    void endStencil() override { ops.push_back({Op::Unclip, {}, nullptr, {}, false, {}}); }

private:
    // Grows r just enough to hold p: a box at (10, 10) of zero size united with (4, 20) becomes x
    // 4, y 10, width 6, height 10.
    static Rect unite(const Rect& r, Vec2 p) {
        const float x0 = std::min(r.minX(), p.x), y0 = std::min(r.minY(), p.y);
        const float x1 = std::max(r.maxX(), p.x), y1 = std::max(r.maxY(), p.y);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    void stencil(const std::array<Vec2, 4>& corners) {
        for (const auto& p : corners)
            stencilBox = stencilBox.size.width < 0 ? Rect(p, {0, 0}) : unite(stencilBox, p);
    }
};

// The recorded frame as SDL calls: copies for upright pictures in software, geometry runs otherwise.
class Floor {
public:
    Floor(SDL_Renderer* renderer, bool gpu, const Recorder& recorded) : renderer_(renderer), gpu_(gpu) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const float sx = static_cast<float>(w) / 1136, sy = static_cast<float>(h) / 640;
        // Scales the 1136 x 640 design to the output and flips y, as SDL counts down from the top.
        // On a 2272 x 1280 output, (100, 600) becomes (200, 1280 - 1200) = (200, 80).
        auto toPixels = [&](Vec2 p) { return SDL_FPoint{p.x * sx, static_cast<float>(h) - p.y * sy}; };
        // The clips open at this point of the recording. SDL holds just one clip rectangle, so
        // closing an inner clip must set the outer one again: clip A, clip B, unclip, unclip
        // becomes A, B, A, none.
        std::vector<SDL_Rect> clips;
        for (const auto& op : recorded.ops) {
            if (op.kind == Recorder::Op::Clip) {
                const SDL_FPoint a = toPixels({op.clip.minX(), op.clip.maxY()}),
                                 b = toPixels({op.clip.maxX(), op.clip.minY()});
                clips.push_back({static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                                 static_cast<int>(b.y - a.y)});
                steps_.push_back({Step::Clip, nullptr, SDL_BLENDMODE_BLEND, {}, {}, clips.back(), {}, {}});
                continue;
            }
            if (op.kind == Recorder::Op::Unclip) {
                if (!clips.empty()) clips.pop_back();
                steps_.push_back({clips.empty() ? Step::Unclip : Step::Clip,
                                  nullptr,
                                  SDL_BLENDMODE_BLEND,
                                  {},
                                  {},
                                  clips.empty() ? SDL_Rect{} : clips.back(),
                                  {},
                                  {}});
                continue;
            }
            SDL_Texture* texture = upload(op.texture);
            const SDL_BlendMode mode = blend(op.blend);
            // Only textured, upright quads on the software renderer become rectangle copies;
            // untextured, rotated or triangle ops, and everything on a GPU, go on to the geometry
            // run below.
            if (!gpu_ && op.upright && op.texture) {
                const auto& v = op.vertices;
                const SDL_FPoint a = toPixels(v[5].position),
                                 b = toPixels(v[1].position);  // top-left, bottom-right
                const float tw = static_cast<float>(op.texture->pixelsWide()),
                            th = static_cast<float>(op.texture->pixelsHigh());
                Step s{Step::Copy, texture, mode, {},
                       {},         {},      {},   {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a}};
                // Texture coordinates become texels, with min and abs keeping the size positive
                // whichever way they run. On a picture 64 wide, u from 0.25 to 0.75 gives x 16 and
                // width 32.
                s.src = {static_cast<int>(std::min(v[0].uv.x, v[1].uv.x) * tw),
                         static_cast<int>(std::min(v[5].uv.y, v[0].uv.y) * th),
                         static_cast<int>(std::abs(v[1].uv.x - v[0].uv.x) * tw),
                         static_cast<int>(std::abs(v[0].uv.y - v[5].uv.y) * th)};
                s.dst = {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                         static_cast<int>(std::abs(b.x - a.x)), static_cast<int>(std::abs(b.y - a.y))};
                steps_.push_back(s);
                continue;
            }
            // Only the last step may be extended, which keeps the drawing order. A change of
            // texture or blend mode, or a clip or copy in between, starts a new run.
            if (steps_.empty() || steps_.back().kind != Step::Geometry || steps_.back().texture != texture ||
                steps_.back().mode != mode) {
                steps_.push_back({Step::Geometry, texture, mode, {}, {}, {}, {}, {}});
            }
            auto& g = steps_.back().vertices;
            for (const auto& v : op.vertices)
                g.push_back(
                    {toPixels(v.position), {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}});
        }
    }
    // The SDL textures belong to this object but die with their renderer, so the Floor has to be
    // destroyed before the renderer is.
    ~Floor() {
        for (auto& [key, t] : textures_)
            SDL_DestroyTexture(t);
    }
    // Can be called any number of times, since it changes no step. Target and clip are reset first
    // because the previous frame may have left its own.
    void draw() {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const auto& s : steps_) {
            switch (s.kind) {
                case Step::Clip:
                    SDL_RenderSetClipRect(renderer_, &s.dst);
                    break;
                case Step::Unclip:
                    SDL_RenderSetClipRect(renderer_, nullptr);
                    break;
                case Step::Copy:
                    SDL_SetTextureColorMod(s.texture, s.color.r, s.color.g, s.color.b);
                    SDL_SetTextureAlphaMod(s.texture, s.color.a);
                    SDL_SetTextureBlendMode(s.texture, s.mode);
                    SDL_RenderCopy(renderer_, s.texture, &s.src, &s.dst);
                    break;
                case Step::Geometry:
                    if (s.texture) {
                        SDL_SetTextureBlendMode(s.texture, s.mode);
                    } else {
                        // Without a texture SDL_RenderGeometry takes its blend mode from the
                        // renderer's draw state.
                        SDL_SetRenderDrawBlendMode(renderer_, s.mode);
                    }
                    SDL_RenderGeometry(renderer_, s.texture, s.vertices.data(),
                                       static_cast<int>(s.vertices.size()), nullptr, 0);
                    break;
            }
        }
        // SDL queues render calls, so reading back a single pixel forces the whole frame to be
        // carried out inside the time being measured.
        std::uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }
    // Counts clip changes as well as draws, but not the clear or the read-back in draw().
    std::size_t calls() const { return steps_.size(); }

private:
    // The constructor fills this by position, so adding or moving a field means changing its brace
    // lists too. For a Clip step, dst holds the clip rectangle.
    struct Step {
        enum Kind { Geometry, Copy, Clip, Unclip } kind;
        SDL_Texture* texture;
        SDL_BlendMode mode;
        std::vector<SDL_Vertex> vertices;
        SDL_Rect src;
        SDL_Rect dst;
        SDL_Rect unused;
        SDL_Color color;
    };
    // One SDL texture per engine texture, keyed by address, however many ops use it. It runs only
    // during construction, so uploads stay out of the time draw() takes.
    SDL_Texture* upload(const Texture* texture) {
        if (!texture) return nullptr;
        auto& t = textures_[texture];
        if (!t) {
            const Image& p = texture->pixels();
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width(),
                                  p.height());
            SDL_UpdateTexture(t, nullptr, p.data(), p.pitch());
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }
    // Maps a pair of OpenGL factors to an SDL mode. In software each pair ends as plain ADD or
    // BLEND; on a GPU, pairs other than the common ones are composed. So {774, 0}, which
    // multiplies by the destination colour, is composed on a GPU but becomes BLEND in software.
    SDL_BlendMode blend(BlendFunc f) const {
        if (f == BlendFunc{770, 1} || (!gpu_ && (f.dst == 1 || f.dst == 769))) return SDL_BLENDMODE_ADD;
        if (!gpu_ || f == BlendFunc{770, 771} || f == BlendFunc{1, 771}) return SDL_BLENDMODE_BLEND;
        auto factor = [](std::uint32_t gl) {
            switch (gl) {
                case 0:
                    return SDL_BLENDFACTOR_ZERO;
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
        };
        // The pair governs colour only; alpha is always source plus destination times one minus
        // source alpha.
        return SDL_ComposeCustomBlendMode(factor(f.src), factor(f.dst), SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
    }

    SDL_Renderer* renderer_;
    bool gpu_;
    std::vector<Step> steps_;
    std::map<const Texture*, SDL_Texture*> textures_;
};

}  // namespace benchfloor
