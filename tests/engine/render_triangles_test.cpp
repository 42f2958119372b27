#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"

using engine::Image;
using engine::Rgba;
using engine::Vec2;

namespace {

constexpr int kWidth = 1136, kHeight = 640;

// Every texel names itself: red and green the low bytes of x and y, blue their high nibbles.
Image coordinatePicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set(x, y,
                      {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                       static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8)), 255});
        }
    }
    return image;
}

int texelX(Rgba c) {
    return c.r | ((c.b >> 4) << 8);
}
int texelY(Rgba c) {
    return c.g | ((c.b & 15) << 8);
}

struct TriangleCase {
    const char* name;
    int textureWidth, textureHeight;
    std::array<Vec2, 3> corners;  // design space, y up
    std::array<Vec2, 3> uvs;
};

void PrintTo(const TriangleCase& c, std::ostream* os) {
    *os << c.name;
}

// What one textured triangle puts on screen, against where each covered pixel's centre falls in it.
struct Coverage {
    int inside = 0;        // pixels well inside the triangle
    int missing = 0;       // of those, left undrawn
    int wrongTexel = 0;    // drawn from a texel more than a step away from the one asked for
    int outsideDrawn = 0;  // drawn well outside the triangle
    std::string firstFault;
};

Coverage drawOne(const TriangleCase& c) {
    auto renderer = engine::SdlRenderer::createHeadless(kWidth, kHeight, engine::RenderBackend::Software);
    engine::Texture texture("coordinates", coordinatePicture(c.textureWidth, c.textureHeight));
    texture.setSmooth(false);
    renderer->beginFrame({0, 0, 0, 0});
    std::vector<engine::Vertex> vertices;
    for (std::size_t i = 0; i < 3; ++i)
        vertices.push_back({c.corners[i], {255, 255, 255, 255}, c.uvs[i]});
    renderer->drawTriangles(vertices, &texture, engine::BlendFunc::alphaNonPremultiplied());
    renderer->endFrame();
    const Image shot = renderer->readPixels();

    // Corners in screen pixels, y down, to match the picture's rows.
    std::array<double, 3> px{}, py{};
    for (std::size_t i = 0; i < 3; ++i) {
        px[i] = c.corners[i].x;
        py[i] = kHeight - static_cast<double>(c.corners[i].y);
    }
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    Coverage result;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double b1 = ((cx - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (cy - py[0])) / area;
            const double b2 = ((px[1] - px[0]) * (cy - py[0]) - (cx - px[0]) * (py[1] - py[0])) / area;
            const double b0 = 1 - b1 - b2;
            // A pixel's distance in from each edge, in pixels, decides "well inside" and "well outside".
            auto edgeDistance = [&](double b, std::size_t from, std::size_t to) {
                return b * std::abs(area) / std::hypot(px[to] - px[from], py[to] - py[from]);
            };
            const double in =
                std::min({edgeDistance(b0, 1, 2), edgeDistance(b1, 2, 0), edgeDistance(b2, 0, 1)});
            const Rgba got = shot.at(x, y);
            const bool drawn = got.a != 0;
            if (in < 2) {
                if (in < -2 && drawn) ++result.outsideDrawn;
                continue;
            }
            ++result.inside;
            if (!drawn) {
                ++result.missing;
                continue;
            }
            const double u = b0 * c.uvs[0].x + b1 * c.uvs[1].x + b2 * c.uvs[2].x;
            const double v = b0 * c.uvs[0].y + b1 * c.uvs[1].y + b2 * c.uvs[2].y;
            const int wantX = static_cast<int>(u * c.textureWidth),
                      wantY = static_cast<int>(v * c.textureHeight);
            if (std::abs(texelX(got) - wantX) > 2 || std::abs(texelY(got) - wantY) > 2) {
                if (result.wrongTexel++ == 0) {
                    result.firstFault = "pixel " + std::to_string(x) + "," + std::to_string(y) +
                                        " shows texel " + std::to_string(texelX(got)) + "," +
                                        std::to_string(texelY(got)) + ", wants " + std::to_string(wantX) +
                                        "," + std::to_string(wantY);
                }
            }
        }
    }
    return result;
}

class SoftwareTriangles : public ::testing::TestWithParam<TriangleCase> {};

// SDL's software rasteriser overflows on big textured triangles and on corners far off the target; the
// renderer must still sample each pixel from its own texel, and never from outside the texture.
TEST_P(SoftwareTriangles, SampleTheTexelEachPixelAsksFor) {
    const Coverage c = drawOne(GetParam());
    ASSERT_GT(c.inside, 1000);
    EXPECT_EQ(c.missing, 0) << "of " << c.inside;
    EXPECT_EQ(c.wrongTexel, 0) << "of " << c.inside << "; first: " << c.firstFault;
    EXPECT_EQ(c.outsideDrawn, 0);
}

// SDL overflows on the texel coordinate of a triangle's last corner, so each big case ends on a far one.
const TriangleCase kTriangles[] = {
    // The two halves of a full-screen background picture: the first frame of the client.
    {"FullScreenLowerRight",
     kWidth,
     kHeight,
     {Vec2{0, 0}, {1136, 0}, {1136, 640}},
     {Vec2{0, 1}, {1, 1}, {1, 0}}},
    {"FullScreenUpperLeft",
     kWidth,
     kHeight,
     {Vec2{0, 0}, {0, 640}, {1136, 640}},
     {Vec2{0, 1}, {0, 0}, {1, 0}}},
    // A big picture turned on screen: no upright quad, so no blitter either.
    {"TurnedLargePicture",
     2048,
     2048,
     {Vec2{100, -300}, {-200, 900}, {1300, 350}},
     {Vec2{0, 1}, {0, 0}, {1, 1}}},
    // Corners far off the target (a node slid away, a stretched strip): SDL's cross products overflow.
    {"CornerFarLeft", 64, 64, {Vec2{-100000, 0}, {1136, 640}, {1136, 0}}, {Vec2{0, 1}, {1, 0}, {1, 1}}},
    {"CornersFarOffTwoSides",
     64,
     64,
     {Vec2{-1000000, -1000000}, {1136, 640}, {1136, -1000000}},
     {Vec2{0, 1}, {1, 0}, {1, 1}}},
    // Small enough for SDL as it is: must look the same through the split path.
    {"SmallTriangle", 256, 256, {Vec2{300, 100}, {600, 120}, {420, 400}}, {Vec2{0, 1}, {1, 1}, {0.5f, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Headless, SoftwareTriangles, ::testing::ValuesIn(kTriangles),
                         [](const auto& param) { return std::string(param.param.name); });

// The client's first screen: a full-screen image view whose 1136 x 640 picture is missing, drawn before the
// first step and again by it.
class FirstFrame : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::instance().removeAll();
        director().setRenderer(engine::SdlRenderer::createHeadless(kWidth, kHeight, engine::RenderBackend::Software));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TextureCache::instance().removeAll();
    }
};

TEST_F(FirstFrame, FullScreenPlaceholderDrawsAgainAndAgain) {
    auto background = engine::ui::ImageView::create("Missing/Source/Image/background.jpg");
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize({kWidth, kHeight});
    background->setPosition({kWidth / 2.0f, kHeight / 2.0f});
    scene->addChild(background);

    director().drawScene();
    director().drawScene();
    director().step(0);
    director().step(1.0 / 60);

    const auto& texture = background->picture().sprite()->texture();
    ASSERT_TRUE(texture && texture->isPlaceholder());
    const Image& picture = texture->pixels();
    ASSERT_EQ(picture.width(), kWidth);
    const Image shot = director().renderer().readPixels();
    ASSERT_EQ(shot.width(), kWidth);
    // Each screen pixel is the picture's own pixel there, give or take SDL's rounding of a texel.
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool matches = false;
            for (int dy = -1; dy <= 1 && !matches; ++dy) {
                for (int dx = -1; dx <= 1 && !matches; ++dx) {
                    const int sx = std::clamp(x + dx, 0, kWidth - 1), sy = std::clamp(y + dy, 0, kHeight - 1);
                    matches = shot.at(x, y) == picture.at(sx, sy);
                }
            }
            if (!matches && wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

}  // namespace
