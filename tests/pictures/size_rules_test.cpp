// Size texts of picture conversion and the fill-and-centre placement.
#include <gtest/gtest.h>

#include "engine/pictures/image_size_rules.h"

namespace vyx::engine::pictures {
namespace {

struct SizeCase {
    const char* text;
    double w, h;
    int W, H;
};

// One side of 0 follows from the aspect: 640x0 on 1600x1200 gives 640 * 1200 / 1600 = 480. Two
// given sides ignore the aspect and may enlarge, while "800max" only shrinks. Texts that match no
// form keep the source size, and so do 2x2 and 1% of 100x100.
TEST(ImageTargetSize, Table) {
    const SizeCase cases[] = {
        {"800max", 1600, 1200, 800, 600},  {"800max", 600, 400, 600, 400},   {"800max", 1200, 1600, 600, 800},
        {"800max", 800, 800, 800, 800},    {"50%", 1600, 1200, 800, 600},    {"12.5%", 1600, 1200, 200, 150},
        {"640x0", 1600, 1200, 640, 480},   {"0x480", 1600, 1200, 640, 480},  {"640x480", 1600, 1200, 640, 480},
        {"640x480x9", 100, 100, 640, 480}, {"0x0", 1600, 1200, 1600, 1200},  {"big", 1600, 1200, 1600, 1200},
        {"", 1600, 1200, 1600, 1200},      {"2x2", 1600, 1200, 1600, 1200},  {"640X480", 1600, 1200, 1600, 1200},
        {"800 max", 1600, 1200, 800, 600}, {"1%", 100, 100, 100, 100},
        // Halves go to the even neighbour: 333 * 0.5 = 166.5.
        {"50%", 333, 333, 166, 166},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TargetSize t = ImageTargetSize(c.text, c.w, c.h);
        EXPECT_EQ(t.width, c.W);
        EXPECT_EQ(t.height, c.H);
    }
}

TEST(FillPlacement, WiderPictureIsCroppedLeftAndRight) {
    // The height sets the scale: 640 * 1600 / 1200 = 853.3 goes with a width of 854, and the
    // surplus hangs over both sides. Top -1 plus height 641 ends exactly at 640.
    const Placement p = FillPlacement(1600, 1200, 640, 640);
    EXPECT_EQ(p.left, -108);
    EXPECT_EQ(p.top, -1);
    EXPECT_EQ(p.width, 854);
    EXPECT_EQ(p.height, 641);
}

TEST(FillPlacement, TallerPictureIsCroppedTopAndBottom) {
    const Placement p = FillPlacement(1200, 1600, 640, 640);
    EXPECT_EQ(p.left, -1);
    EXPECT_EQ(p.width, 641);
    EXPECT_EQ(p.height, 854);
    EXPECT_EQ(p.top, -108);
}

TEST(FillPlacement, SameAspectCoversWithOnePixelMargin) {
    // Nothing needs cropping here, yet the margin stays: -1 + 801 = 800 and -1 + 601 = 600.
    const Placement p = FillPlacement(1600, 1200, 800, 600);
    EXPECT_EQ(p.left, -1);
    EXPECT_EQ(p.top, -1);
    EXPECT_EQ(p.width, 801);
    EXPECT_EQ(p.height, 601);
}

}  // namespace
}  // namespace vyx::engine::pictures
