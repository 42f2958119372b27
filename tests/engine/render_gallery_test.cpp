/*
 * Runs the hc-gallery program as a child process, loads the PNG it writes and checks chosen pixels
 * of it. The run happens once before the first test, and the tests share its exit status and
 * picture through static members. SetUp() checks both before each test, so a failed run is
 * reported by each test instead of as wrong colours. Positions, and some of the expected colours,
 * come from the gallery namespace, so the probes follow changes to that layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../tools/gallery/GalleryLayout.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::Rgba;

// Runs the gallery program once for the whole suite and keeps its picture.
class Gallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path program = fs::path(HC_BINARY_DIR) / "tools" / "hc-gallery";
        // The process id keeps test processes that run at the same time from overwriting each
        // other's picture.
        const fs::path out =
            fs::temp_directory_path() / ("hc_gallery_" + std::to_string(::getpid()) + ".png");
        // Both paths are quoted because they may contain spaces.
        const std::string command = "\"" + program.string() + "\" --frames 20 --out \"" + out.string() + "\"";
        status_ = std::system(command.c_str());
        // The fixture owns this image until TearDownTestSuite(). It must be loaded before the file
        // is removed.
        picture_ = new Image(Image::load(out.string()));
        fs::remove(out);
    }
    static void TearDownTestSuite() {
        delete picture_;
        picture_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(status_, 0) << "hc-gallery failed";
        ASSERT_FALSE(picture_->empty()) << "hc-gallery wrote no PNG";
    }
    // Design point, y up.
    static Rgba at(float x, float y) {
        return picture_->at(static_cast<int>(x), gallery::kHeight - 1 - static_cast<int>(y));
    }
    // Compares colour only, not alpha. The channel differences are ints, so they can go below zero
    // before abs().
    static bool near(Rgba c, std::array<int, 3> want, int tolerance = 4) {
        return std::abs(c.r - want[0]) <= tolerance && std::abs(c.g - want[1]) <= tolerance &&
               std::abs(c.b - want[2]) <= tolerance;
    }
    // Bright pixels in the square around a point, as a bit pattern row by row.
    static std::vector<bool> ink(gallery::Point centre) {
        std::vector<bool> bits;
        // Walks a square with sides of twice kGlyphBox from the bottom row up. Both glyphs are
        // sampled in the same order, so two results can be compared bit by bit.
        for (float y = centre.y - gallery::kGlyphBox; y < centre.y + gallery::kGlyphBox; ++y) {
            for (float x = centre.x - gallery::kGlyphBox; x < centre.x + gallery::kGlyphBox; ++x) {
                const Rgba c = at(x, y);
                // Counts a pixel as ink when its channels average above 160. The dark {30, 34, 46}
                // seen around the avatar sums to 110, far below 480.
                bits.push_back(c.r + c.g + c.b > 3 * 160);
            }
        }
        return bits;
    }

    // Starts as a failure, so SetUp() cannot pass unless the program has really been run.
    static inline int status_ = -1;
    static inline Image* picture_ = nullptr;
};

TEST_F(Gallery, WritesADesignSizedPicture) {
    EXPECT_EQ(picture_->width(), gallery::kWidth);
    EXPECT_EQ(picture_->height(), gallery::kHeight);
}

TEST_F(Gallery, ChineseTextDrawsDistinctGlyphs) {
    const auto zhong = ink(gallery::kZhong), guo = ink(gallery::kGuo);
    const auto inked = [](const std::vector<bool>& bits) {
        return std::count(bits.begin(), bits.end(), true);
    };
    // A minimum of ink is needed as well as a difference, since an empty square would also differ
    // from a drawn glyph.
    EXPECT_GT(inked(zhong), 60);
    EXPECT_GT(inked(guo), 60);
    EXPECT_NE(zhong, guo) << "identical shapes are missing-glyph boxes";
}

TEST_F(Gallery, BlendSwatchesComposeByTheirPairs) {
    for (const auto& s : gallery::kSwatches) {
        const Rgba c = at(s.centre.x, s.centre.y);
        EXPECT_TRUE(near(c, s.expected))
            << "(" << s.src << "," << s.dst << ") gave " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        // A point 36 to the left of the centre has to lie beyond the swatch but still on its base.
        EXPECT_TRUE(near(at(s.centre.x - 36, s.centre.y), {100, 0, 200})) << "the base around it";
    }
}

TEST_F(Gallery, NineSliceCornersKeepTheirSize) {
    const auto o = gallery::kNineOrigin;
    const float w = gallery::kNineWidth, h = gallery::kNineHeight;
    for (auto corner : {gallery::Point{o.x + 5, o.y + 5}, gallery::Point{o.x + w - 5, o.y + 5},
                        gallery::Point{o.x + 5, o.y + h - 5}, gallery::Point{o.x + w - 5, o.y + h - 5}}) {
        EXPECT_TRUE(near(at(corner.x, corner.y), {255, 0, 0})) << corner.x << "," << corner.y;
    }
    // Only 10 further right than the red corner probe, so a corner that had been stretched to 15
    // or more would fail here.
    EXPECT_TRUE(near(at(o.x + 15, o.y + 5), {0, 255, 0})) << "edges stretch, corners do not";
    EXPECT_TRUE(near(at(o.x + w / 2, o.y + h / 2), {0, 0, 255}));
}

TEST_F(Gallery, RoundAvatarIsClippedToItsCircle) {
    const auto c = gallery::kAvatarCentre;
    const float r = gallery::kAvatarRadius;
    // The first two probes are inside the circle, at 0.6 r and at about 0.67 r from the centre.
    // The next two, at 0.9 r on both axes, are 1.27 r away: outside the circle but within the
    // square around it.
    EXPECT_TRUE(near(at(c.x + r * 0.6f, c.y), {255, 220, 0}));
    EXPECT_TRUE(near(at(c.x - r * 0.6f, c.y + r * 0.3f), {255, 220, 0}));
    EXPECT_TRUE(near(at(c.x + r * 0.9f, c.y + r * 0.9f), {30, 34, 46})) << "corners of the square are cut";
    EXPECT_TRUE(near(at(c.x - r * 0.9f, c.y - r * 0.9f), {30, 34, 46}));
}

TEST_F(Gallery, MirroredSpritesShowTheirPictureTurnedOver) {
    const auto& q = gallery::kQuadrantColours;
    // Quadrants seen at the top-left, top-right, bottom-left and bottom-right of each sprite.
    const std::array<std::array<std::array<int, 3>, 4>, 4> seen{{
        {q.topLeft, q.topRight, q.bottomLeft, q.bottomRight},  // as it is
        {q.topRight, q.topLeft, q.bottomRight, q.bottomLeft},  // flipped in x
        {q.bottomLeft, q.bottomRight, q.topLeft, q.topRight},  // flipped in y
        {q.topRight, q.topLeft, q.bottomRight, q.bottomLeft},  // parent scaled by -1 in x
    }};
    for (std::size_t i = 0; i < gallery::kMirrored.size(); ++i) {
        const auto m = gallery::kMirrored[i];
        // Listed in the same order as the rows of the seen table, with y up, so +10 is the top.
        // The second and fourth rows are equal because a flip in x and a parent scaled by -1 must
        // look the same.
        const gallery::Point corners[4] = {{m.x - 10, m.y + 10}, {m.x + 10, m.y + 10}, {m.x - 10, m.y - 10},
                                           {m.x + 10, m.y - 10}};
        for (std::size_t k = 0; k < 4; ++k) {
            const Rgba c = at(corners[k].x, corners[k].y);
            EXPECT_TRUE(near(c, seen[i][k])) << "sprite " << i << " quadrant " << k << " shows " << int(c.r)
                                             << "," << int(c.g) << "," << int(c.b);
        }
    }
}

}  // namespace
