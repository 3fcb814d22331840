// The pure pieces of the frame and the picture group: output size, automatic
// border, aspect, manual crop and pad, colour texts and placeholders.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/commandline/colour_texts.h"
#include "engine/commandline/output_frame.h"
#include "engine/commandline/user_command_line.h"

namespace vyx::engine {
namespace {

// Calls the functions behind the picture options directly, with plain numbers and texts and no
// engine. A requested size becomes a frame, a frame and a target ratio become an automatic border,
// and that border in turn corrects the aspect ratio. Manual crop and pad, colour texts and
// placeholders stand apart from this chain. The tables mix ordinary values with zero, negative and
// huge ones, for which the functions must still return a defined result.
TEST(OutputFrameSize, RequestedSizeRules) {
    // w and h are the frame before rotation, and only the option text has its sides swapped. This
    // happens for 90 and 270 degrees and only with avs set. A side of 0 is computed from the
    // source ratio: 640 * 720 / 1280 gives 360. Computed sides are made even and given ones are
    // not. Numbers that are too large stop at 2147483647, which becomes 2147483646 where evenness
    // applies. A percentage without a source size is passed on as text.
    struct Case {
        const char* size;
        int sw, sh;
        bool avs;
        int rotate;
        int w, h;
        const char* option;
    } cases[] = {
        {"", 1280, 720, false, 0, 1280, 720, ""},
        {"50%", 642, 482, false, 0, 320, 240, " -s 320x240"},  // 321 and 241 made even
        {"640x0", 1280, 720, false, 0, 640, 360, " -s 640x360"},
        {"0x480", 1280, 720, false, 0, 852, 480, " -s 852x480"},  // 853.33 -> 853 -> 852
        {"641x480", 1280, 720, false, 0, 641, 480, " -s 641x480"},  // given numbers stay odd
        {"720x576", 0, 0, false, 0, 720, 576, " -s 720x576"},      // no source size
        {"720x576", 640, 0, false, 0, 720, 576, " -s 720x576"},
        {"50%", 0, 0, false, 0, 50, 0, " -s 50%"},
        {"640x480", 1280, 720, true, 90, 640, 480, " -s 480x640"},
        {"640x480", 1280, 720, true, 270, 640, 480, " -s 480x640"},
        {"640x480", 1280, 720, true, 180, 640, 480, " -s 640x480"},
        {"640x480", 1280, 720, false, 90, 640, 480, " -s 640x480"},
        {"640x0", 1280, 720, true, 90, 640, 360, " -s 360x640"},
        {"hd", 1280, 720, false, 0, 0, 0, ""},      // neither "x" nor "%"
        {"axb", 1280, 720, false, 0, 0, 0, " -s 0x0"},
        {"-640x-480", 1280, 720, false, 0, 0, 0, " -s 0x0"},
        {"0x0", 1280, 720, true, 90, 0, 0, " -s 0x0"},
        {"99999999999x1", 1280, 720, false, 0, 2147483647, 1, " -s 2147483647x1"},
        {"1e308%", 1280, 720, false, 0, 2147483646, 2147483646, " -s 2147483646x2147483646"},
    };
    for (const Case& c : cases) {
        const OutputFrame f = OutputFrameSize(c.size, c.sw, c.sh, c.avs, c.rotate);
        EXPECT_EQ(f.width, c.w) << c.size << " " << c.sw << "x" << c.sh;
        EXPECT_EQ(f.height, c.h) << c.size << " " << c.sw << "x" << c.sh;
        EXPECT_EQ(f.sizeOption, c.option) << c.size << " " << c.sw << "x" << c.sh;
    }
}

// For a target wider than the picture, lines are cut: 640 / 1.7778 is 360, so 480 loses 120, 60 of
// them at the top. For a narrower target lines are added: 640 / 1.3333 is 480, so 360 gains 120. A
// target of 0 or less, a missing side or a ratio that already fits gives no filter.
TEST(AutomaticBorder, PadsWideAndCropsTallPictures) {
    // added and cut are the exact line counts, which the filter may round. For 720x400 the count
    // is 5, but the padded picture is 404 lines high.
    struct Case {
        int w, h;
        float target;
        const char* option;
        long long added, cut;
    } cases[] = {
        {640, 480, 1.7778f, " -vf crop=0:60:640:360", 0, 120},
        {640, 482, 1.7778f, " -vf crop=0:60:640:360", 0, 122},  // c = 122, not a multiple of 4
        {640, 360, 1.3333f, " -vf pad=640:480:0:60:0x000000", 120, 0},
        {720, 400, 1.7778f, " -vf pad=720:404:0:1:0x000000", 5, 0},
        {640, 480, 640.0f / 480.0f, "", 0, 0},
        {640, 480, 0, "", 0, 0},
        {640, 480, -1.5f, "", 0, 0},
        {0, 0, 1.7778f, "", 0, 0},
        {640, 0, 1.5f, "", 0, 0},
        {0, 480, 1.5f, "", 0, 0},
    };
    for (const Case& c : cases) {
        const AutoBorder b = AutomaticBorder(c.w, c.h, c.target, "0x000000");
        EXPECT_EQ(b.option, c.option) << c.w << "x" << c.h << " to " << c.target;
        EXPECT_EQ(b.added, c.added) << c.w << "x" << c.h << " to " << c.target;
        EXPECT_EQ(b.cut, c.cut) << c.w << "x" << c.h << " to " << c.target;
    }
    // Extreme targets stay defined.
    EXPECT_FALSE(AutomaticBorder(640, 480, FLT_MIN, "0x0").option.empty());
    // Only the presence of a filter is checked here, not its numbers.
    EXPECT_FALSE(AutomaticBorder(640, 480, FLT_MAX, "0x0").option.empty());
}

// A ratio that is set wins over the automatic one. Otherwise the border's lines are applied to the
// height first: 480 - 120 gives 640 / 360 = 1.7778. The text has at most four decimals, no zero
// before the point and none at the end, so 2 is written "2." and 0.75 is ".75".
TEST(AspectOption, SetRatioOrTheBorderedPicture) {
    const AutoBorder none;
    // The borders come from AutomaticBorder itself, so this test also checks that both functions
    // agree on added and cut.
    const AutoBorder crop = AutomaticBorder(640, 480, 1.7778f, "0x000000");
    const AutoBorder pad = AutomaticBorder(640, 360, 1.3333f, "0x000000");
    struct Case {
        float aspect;
        bool automatic;
        int w, h;
        const AutoBorder* border;
        const char* option;
    } cases[] = {
        {0, true, 640, 480, &none, " -aspect 1.3333"},
        {0, true, 640, 320, &none, " -aspect 2."},
        {0, true, 480, 640, &none, " -aspect .75"},
        {0, true, 640, 480, &crop, " -aspect 1.7778"},
        {0, true, 640, 360, &pad, " -aspect 1.3333"},
        {1.7778f, false, 640, 480, &none, " -aspect 1.7778"},
        {1.7778f, true, 640, 480, &none, " -aspect 1.7778"},
        {0, false, 640, 480, &none, ""},
        {0, true, 640, 0, &none, ""},  // no height, no ratio
    };
    for (const Case& c : cases)
        EXPECT_EQ(AspectOption(c.aspect, c.automatic, c.w, c.h, *c.border), c.option) << c.w << "x" << c.h;
}

// Left and top are the offset, and both sides of each pair change the size. Cropping leaves 640 -
// 10 - 30 = 600 by 480 - 20 - 40 = 420, and padding gives 640 + 4 + 6 = 650 by 480 + 8 + 2 = 490.
TEST(ManualCropPad, OnTheProbedSize) {
    CropPad c;
    EXPECT_EQ(ManualCrop(c, 640, 480), "");
    EXPECT_EQ(ManualPad(c, 640, 480, "0x000000"), "");
    c.cropLeft = 10, c.cropTop = 20, c.cropRight = 30, c.cropBottom = 40;
    EXPECT_EQ(ManualCrop(c, 640, 480), " -vf crop=10:20:600:420");
    c.padLeft = 4, c.padRight = 6, c.padTop = 8, c.padBottom = 2;
    EXPECT_EQ(ManualPad(c, 640, 480, "0xFFFFFF"), " -vf pad=650:490:4:8:0xFFFFFF");
    // Values that add up to 0 or less give no filter.
    CropPad negative;
    // The sum over the sides decides, not each side: -10 + 4 is -6, so the positive top crop gives
    // no filter either.
    negative.cropLeft = -10, negative.cropTop = 4;
    negative.padTop = -1;
    EXPECT_EQ(ManualCrop(negative, 640, 480), "");
    EXPECT_EQ(ManualPad(negative, 640, 480, "0x0"), "");
    // Extreme values do not overflow.
    CropPad big;
    big.cropLeft = big.cropRight = big.cropTop = big.cropBottom = 2147483647;
    // The width is 640 - 2 * 2147483647 = -4294966654, which does not fit in 32 bits, so the sums
    // need a wider type.
    EXPECT_EQ(ManualCrop(big, 640, 480), " -vf crop=2147483647:2147483647:-4294966654:-4294966814");
}

// HexPad keeps the lowest digits, so 0x1AB cut to two is AB, and a width of 0 gives an empty text.
// A colour number holds red in its lowest byte: 0x336699 is read as 99, 66, 33 and written in that
// order.
TEST(ColourTexts, HexDigitsOfColours) {
    EXPECT_EQ(HexPad(5, 2), "05");
    EXPECT_EQ(HexPad(0x1AB, 2), "AB");
    EXPECT_EQ(HexPad(0, 1), "0");
    EXPECT_EQ(HexPad(255, 4), "00FF");
    EXPECT_EQ(HexPad(5, 0), "");
    EXPECT_EQ(RGBToHex(0x99, 0x66, 0x33), "996633");
    EXPECT_EQ(ColorToHexRGB(0, ""), "000000");
    EXPECT_EQ(ColorToHexRGB(0x336699, "0x"), "0x996633");
    // The setting is the number's hex digits, so "ff" is pure red and becomes 0xFF0000. An empty
    // or unreadable text counts as 0, which is black.
    struct Case {
        const char* setting;
        const char* text;
    } cases[] = {
        {"336699", "0x996633"}, {"FFFFFF", "0xFFFFFF"}, {"0", "0x000000"},
        {"", "0x000000"},       {"zz", "0x000000"},     {"ff", "0xFF0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(PadColourText(c.setting), c.text) << c.setting;
}

TEST(Placeholders, ReplacedOnceAndCaseSensitive) {
    // The first value contains the second placeholder. It must come out unchanged, because
    // inserted text is not searched again; a separate replacement for each name would turn it into
    // out.mp4.
    const PlaceholderValues v = {{"#InputFileName#", "in #OutputFileName#.avi"}, {"#OutputFileName#", "out.mp4"}};
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"#InputFileName# to #OutputFileName#", "in #OutputFileName#.avi to out.mp4"},
        {"#inputfilename#", "#inputfilename#"},
        {"##OutputFileName##", "#out.mp4#"},
        {"#OutputFileName", "#OutputFileName"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.text, v), c.expected) << c.text;
}

}  // namespace
}  // namespace vyx::engine
