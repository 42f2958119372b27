// hc-gallery: draws one of each engine node kind, headless to a PNG (the default) or in a window.
//   hc-gallery [--out gallery.png] [--frames 30] [--window] [--renderer auto|gpu|software]
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryScene.h"

// Returns 0 when the picture was saved, 1 when no renderer could be made or the file could not be
// written, and 2 on bad arguments.
int main(int argc, char** argv) {
    std::string out = "gallery.png";
    int frames = 30;
    bool window = false;
    engine::RenderBackend backend = engine::RenderBackend::Auto;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails the test on argc and ends in the usage
        // branch.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            // Text that is no number reads as 0 and becomes 1, as does -5, so at least one frame
            // is stepped.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--renderer" && i + 1 < argc && engine::parseRenderBackend(argv[i + 1])) {
            backend = *engine::parseRenderBackend(argv[++i]);
        } else {
            HC_LOG(Error) << "usage: hc-gallery [--out FILE] [--frames N] [--window] [--renderer auto|gpu|software]";
            return 2;
        }
    }
    auto& director = engine::Director::get();
    auto renderer =
        window ? engine::SdlRenderer::createWindow("hc-gallery", gallery::kWidth, gallery::kHeight, backend)
               : engine::SdlRenderer::createHeadless(gallery::kWidth, gallery::kHeight, backend);
    if (!renderer) return 1;
    // The renderer goes in before the scene is built, since building already asks a render texture
    // to draw.
    director.setRenderer(std::move(renderer));
    director.runWithScene(gallery::buildScene());
    if (window) {
        bool quit = false;
        director.runLoop(
            [&](double) {
                SDL_Event event;
                // Empties the queue on each pass, and quit stays set once seen.
                while (SDL_PollEvent(&event))
                    quit = quit || event.type == SDL_QUIT;
            },
            [&] { return quit; });
    } else {
        // Fixed steps make simulated time independent of the machine's speed.
        for (int i = 0; i < frames; ++i)
            director.step(1.0 / 60);
    }
    std::string error;
    // Both modes save, the window mode after it closes. The pixels must be read before the
    // director is reset.
    const bool saved = director.renderer().readPixels().savePng(out, &error);
    if (!saved) {
        HC_LOG(Error) << "cannot write " << out << ": " << error;
    }
    engine::Director::resetForTests();
    return saved ? 0 : 1;
}
