// The two drawing paths against each other: the gallery drawn on the GPU (headless, through EGL) and in
// software must look the same, and a machine without the GPU path still draws, in software.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../tools/gallery/GalleryLayout.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::Rgba;

struct GalleryRun {
    int status = -1;
    std::string log;
    Image picture;
};

// Runs the gallery program with `arguments` (and `environment` before it) and keeps its picture and log.
GalleryRun gallery(const std::string& arguments, const std::string& environment = "") {
    const fs::path program = fs::path(HC_BINARY_DIR) / "tools" / "hc-gallery";
    const std::string stem = "hc_paths_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand());
    const fs::path out = fs::temp_directory_path() / (stem + ".png");
    const fs::path log = fs::temp_directory_path() / (stem + ".log");
    const std::string command = environment + " \"" + program.string() + "\" --frames 20 " + arguments +
                                " --out \"" + out.string() + "\" 2>\"" + log.string() + "\"";
    GalleryRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    if (fs::exists(out)) run.picture = Image::load(out.string());
    fs::remove(out);
    fs::remove(log);
    return run;
}

Rgba at(const Image& image, float x, float y) {
    return image.at(static_cast<int>(x), gallery::kHeight - 1 - static_cast<int>(y));
}

int channelGap(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class BothPaths : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gpu_ = new GalleryRun(gallery("--renderer gpu"));
        software_ = new GalleryRun(gallery("--renderer software"));
    }
    static void TearDownTestSuite() {
        delete gpu_;
        delete software_;
    }
    void SetUp() override {
        // No silent pass: a machine without the GPU path fails here and says what is missing.
        ASSERT_EQ(gpu_->status, 0) << "the GPU renderer could not be made headless, so the paths were not "
                                      "compared. ./hall setup installs Mesa's EGL and GLES packages. Its log:\n"
                                   << gpu_->log;
        ASSERT_NE(gpu_->log.find("drawing on the GPU"), std::string::npos) << gpu_->log;
        ASSERT_EQ(software_->status, 0) << software_->log;
        ASSERT_NE(software_->log.find("drawing in software"), std::string::npos) << software_->log;
        ASSERT_EQ(gpu_->picture.width(), gallery::kWidth);
        ASSERT_EQ(software_->picture.width(), gallery::kWidth);
    }
    static inline GalleryRun* gpu_ = nullptr;
    static inline GalleryRun* software_ = nullptr;
};

TEST_F(BothPaths, FlatColoursAgreeWithinAFewLevels) {
    struct Probe {
        const char* what;
        gallery::Point at;
    };
    std::vector<Probe> probes;
    for (const auto& s : gallery::kSwatches) {
        probes.push_back({"blend swatch", s.centre});
        probes.push_back({"swatch base", {s.centre.x - 36, s.centre.y}});
    }
    const auto o = gallery::kNineOrigin;
    probes.push_back({"nine-slice corner", {o.x + 5, o.y + 5}});
    probes.push_back({"nine-slice edge", {o.x + 15, o.y + 5}});
    probes.push_back({"nine-slice centre", {o.x + gallery::kNineWidth / 2, o.y + gallery::kNineHeight / 2}});
    const auto c = gallery::kAvatarCentre;
    const float r = gallery::kAvatarRadius;
    probes.push_back({"inside the clipped avatar", {c.x + r * 0.6f, c.y}});
    probes.push_back({"cut corner of the avatar", {c.x + r * 0.9f, c.y + r * 0.9f}});
    for (const auto& m : gallery::kMirrored) {
        for (float dx : {-10.0f, 10.0f}) {
            for (float dy : {-10.0f, 10.0f})
                probes.push_back({"mirrored sprite", {m.x + dx, m.y + dy}});
        }
    }
    for (const auto& p : probes) {
        const Rgba a = at(gpu_->picture, p.at.x, p.at.y), b = at(software_->picture, p.at.x, p.at.y);
        EXPECT_LE(channelGap(a, b), 4) << p.what << " at " << p.at.x << "," << p.at.y << ": GPU " << int(a.r)
                                       << "," << int(a.g) << "," << int(a.b) << " software " << int(b.r) << ","
                                       << int(b.g) << "," << int(b.b);
    }
}

TEST_F(BothPaths, EveryPixelAgreesWithinAPixelsShift) {
    // Text, shapes, the clipped avatar's rim: edges land up to a pixel apart on the two paths, so a pixel
    // agrees when one of its neighbours on the other path has its colour. The fire particles are left out:
    // software samples their dots nearest, the GPU smoothly, and where dozens overlap the sums part.
    const Image& a = gpu_->picture;
    const Image& b = software_->picture;
    const int px = static_cast<int>(gallery::kParticles.x);
    const int py = gallery::kHeight - 1 - static_cast<int>(gallery::kParticles.y);
    int off = 0;
    std::string first;
    for (int y = 0; y < gallery::kHeight; ++y) {
        for (int x = 0; x < gallery::kWidth; ++x) {
            if (std::abs(x - px) < 50 && y > py - 90 && y < py + 10) continue;
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, gallery::kWidth - 1);
                    const int ny = std::clamp(y + dy, 0, gallery::kHeight - 1);
                    best = std::min(best, channelGap(a.at(x, y), b.at(nx, ny)));
                }
            }
            if (best > 16 && off++ == 0) {
                first = std::to_string(x) + "," + std::to_string(gallery::kHeight - 1 - y) + " (design, y up)";
            }
        }
    }
    EXPECT_EQ(off, 0) << off << " pixels differ by more than 16 levels from every neighbour; the first at "
                      << first;
}

TEST(SoftwareFallback, TakenWhenTheGpuRendererCannotBeMade) {
    // A machine without EGL: SDL finds no library to load.
    const std::string noEgl = "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1";
    const GalleryRun fallback = gallery("", noEgl);
    EXPECT_EQ(fallback.status, 0) << fallback.log;
    EXPECT_NE(fallback.log.find("drawing in software, headless"), std::string::npos) << fallback.log;
    EXPECT_EQ(fallback.picture.width(), gallery::kWidth) << "the software path drew the gallery";

    const GalleryRun forced = gallery("--renderer gpu", noEgl);
    EXPECT_NE(forced.status, 0) << "forcing the GPU path where it cannot be made is an error";
    EXPECT_NE(forced.log.find("cannot draw on the GPU"), std::string::npos) << forced.log;
}

}  // namespace
