// The slider's pixels: background, rail and thumb styles, derived colours,
// the value tip, and the container blends.
#include "app/colour_routines.h"
#include "controls/small/slider.h"
#include "platform/draw/color.h"
#include "platform/ui/container_surface.h"
#include "tests/smallcontrols/small_fixture.h"

namespace vyx::controls::testing {
namespace {

namespace draw = platform::draw;

// Checks what ctlSlider paints by reading single pixels or counting the pixels of one colour. Make
// places a 16 pixel high slider at 20, 30 on the form, and the blend tests depend on that
// position. Tests pick sample points from the layout: the thumb is 8 pixels wide, and the rail of
// a 100 pixel slider runs from 2, 6 to 98, 10. PaintForm changes only the container's surface, so
// the slider must be drawn again, by DrawSlider or a setter, before its pixels show the change.
class SliderDrawingTest : public SmallControlTest {
protected:
    std::unique_ptr<ctlSlider> s;
    ctlSlider& Make(int width = 100) {
        s = std::make_unique<ctlSlider>();
        EXPECT_TRUE(s->Create(form.hWnd(), &form, "ctlSlider1", 20, 30, static_cast<float>(width), 16));
        s->LoadNew();
        return *s;
    }
    std::uint32_t Px(int x, int y) { return At(s->hWnd(), x, y); }
    // The slider is a child of the form and has to be destroyed first.
    void TearDown() override {
        s.reset();
        SmallControlTest::TearDown();
    }
    // Every pixel of the slider's surface whose colour is `c`.
    int CountColour(std::uint32_t c) {
        int n = 0;
        for (int y = 0; y < s->ScaleHeight(); ++y)
            for (int x = 0; x < s->ScaleWidth(); ++x) n += Px(x, y) == c ? 1 : 0;
        return n;
    }
    // Only the red part is compared, which is enough for the greys counted here.
    int CountDarkerThan(std::uint32_t level) {
        int n = 0;
        for (int y = 0; y < s->ScaleHeight(); ++y)
            for (int x = 0; x < s->ScaleWidth(); ++x) n += draw::RedOf(Px(x, y)) < static_cast<int>(level) ? 1 : 0;
        return n;
    }
    void PaintForm(std::uint32_t colour) {
        sys->WindowSurface(form.hWnd())->Fill(ui::PixelFromColorRef(colour));
    }
};

constexpr std::uint32_t kBack = 0xF5F5F5;
constexpr std::uint32_t kRail = 0xC2C2C2;  // 51 darker

TEST_F(SliderDrawingTest, OutlineRailAndClippedThumbBox) {
    ctlSlider& sl = Make();
    sl.SetRailStyle(98);
    // The thumb can travel 100 - 8 = 92 pixels, and half of that puts its left edge at 46.
    sl.SetValue(50);  // thumb 46..53 x 0..15
    EXPECT_EQ(Px(2, 6), kRail) << "rail corner";
    EXPECT_EQ(Px(98, 10), kRail) << "the far corner is part of the outline";
    EXPECT_EQ(Px(20, 8), kBack) << "the rail is not filled";
    EXPECT_EQ(Px(47, 0), kRail) << "thumb border";
    EXPECT_EQ(Px(49, 8), kBack) << "thumb fill";
    EXPECT_EQ(Px(46, 0), kBack) << "the corner pixel is left out";
    EXPECT_EQ(Px(53, 15), kBack);
    EXPECT_EQ(Px(60, 0), kBack) << "background";
}

TEST_F(SliderDrawingTest, EdgeRailStylesAndThumbEdges) {
    ctlSlider& sl = Make();
    const std::uint32_t shadow = draw::GetSysColor(draw::sys_color::BtnShadow);
    const std::uint32_t light = draw::GetSysColor(draw::sys_color::BtnHighlight);
    // Value 100 puts the thumb at 92..99, clear of the rail pixels sampled at 2 and 50.
    sl.SetValue(100);  // thumb out of the way
    struct Case {
        int style;
        std::uint32_t topLeft, bottomRight;
    } cases[] = {{2, shadow, light}, {0, shadow, light}, {1, draw::GetSysColor(draw::sys_color::Light3D), draw::GetSysColor(draw::sys_color::DkShadow3D)},
                 {3, light, shadow}};
    for (const Case& c : cases) {
        sl.SetRailStyle(c.style);
        // 2, 6 is the rail's top left corner and row 9 its lowest edge row, so the two samples
        // tell a sunken edge from a raised one.
        EXPECT_EQ(Px(2, 6), c.topLeft) << "rail style " << c.style;
        EXPECT_EQ(Px(50, 9), c.bottomRight) << "rail style " << c.style;
    }
    for (int none : {4, 5, 99}) {
        sl.SetRailStyle(none);
        EXPECT_EQ(Px(2, 6), kBack) << "no rail for style " << none;
    }
    // Thumb styles: 0..3 add an edge over the box, 4 and 98 the plain box.
    sl.SetSliderStyle(1);
    EXPECT_EQ(Px(92, 0), draw::GetSysColor(draw::sys_color::Light3D)) << "raised thumb";
    sl.SetSliderStyle(3);
    EXPECT_EQ(Px(92, 0), light) << "raised inner border";
    sl.SetSliderStyle(98);
    EXPECT_EQ(Px(93, 0), kRail);
    // The plain box leaves out its corner pixel, so 92 shows the background and the border starts
    // at 93.
    EXPECT_EQ(Px(92, 0), kBack) << "98 draws what 4 draws";
}

TEST_F(SliderDrawingTest, WhiteBackShowsOnlyTheThumbBorder) {
    ctlSlider& sl = Make();
    sl.SetBackColor(0xFFFFFF);
    sl.SetRailStyle(98);
    sl.SetValue(0);  // thumb over the rail's start
    const std::uint32_t rail = 0xCCCCCC;
    // With a white background the thumb's inside is not filled, so the rail under it stays
    // visible. The rail colour is 0xFF - 0x33 = 0xCC.
    EXPECT_EQ(Px(4, 6), rail) << "the rail shows through the thumb's white inside";
    EXPECT_EQ(Px(1, 0), rail) << "thumb border";
}

// Dark backgrounds get a rail 51 lighter per channel, light ones a rail 51 darker. The split
// depends on the colour as one number: 0x800000 still counts as dark and gives 0xB33333, while
// 0x800001 counts as light and gives 0x4D0000, its red held at 0.
TEST_F(SliderDrawingTest, LightAndDarkColours) {
    struct Case {
        std::uint32_t back, rail;
    } cases[] = {{0x800000, 0xB33333}, {0x800001, 0x4D0000}, {0x101010, 0x434343}, {0xF5F5F5, 0xC2C2C2}};
    ctlSlider& sl = Make();
    sl.SetRailStyle(98);
    for (const Case& c : cases) {
        sl.SetBackColor(static_cast<std::int32_t>(c.back));
        EXPECT_EQ(Px(60, 6), c.rail) << std::hex << c.back;
    }
    // System colours translate first: the button face.
    sl.SetBackColor(static_cast<std::int32_t>(0x8000000Fu));
    EXPECT_EQ(Px(60, 0), draw::GetSysColor(draw::sys_color::BtnFace));
    EXPECT_EQ(modMain::AdjustBrightness(0xF5F5F5, 0.3f), 0xFFFFFF);
    EXPECT_EQ(modMain::AdjustBrightness(0x101010, -0.2f), 0);
    EXPECT_EQ(draw::RedOf(static_cast<draw::ColorRef>(modMain::AdjustBrightness(12, 0.3f))), 89) << "0.3 adds 77";
}

TEST_F(SliderDrawingTest, TipTexts) {
    ctlSlider& sl = Make();
    sl.SetMax(10);
    sl.SetValue(5);
    sl.SetTipAddString(" / 10 s");
    sl.SetShowValueTip(true);
    EXPECT_EQ(sl.TipText(), "5 / 10 s");
    // Precision 0 keeps the fractions, and a Min of -5 keeps the negative cases from being clamped
    // to 0.
    sl.SetPrecision(0);
    sl.SetMin(-5);
    struct Case {
        double v;
        // Fractions are shown with one decimal and no zero before or after the point, so 0.5
        // becomes ".5", and both 3.04 and 2.96 become "3." with the point left over. Whole values
        // such as -3 get no point. -0.25 rounds away from zero to "-.3".
        const char* text;
    } cases[] = {{2.34, "2.3"}, {0.5, ".5"}, {3.04, "3."}, {-3, "-3"}, {2.96, "3."}, {-0.25, "-.3"}};
    sl.SetTipAddString("");
    for (const Case& c : cases) {
        sl.SetValue(c.v);
        EXPECT_EQ(sl.TipText(), c.text) << c.v;
    }
    sl.SetShowValueTip(false);
    sl.SetTipString("x");
    EXPECT_EQ(sl.TipText(), "x");
    Press(sl.hWnd(), 50, 8);
    EXPECT_EQ(sl.TipText(), "") << "while dragged without a value tip";
    Lift(sl.hWnd(), 50, 8);
}

TEST_F(SliderDrawingTest, TipColoursIdleDraggedAndDisabled) {
    ctlSlider& sl = Make(200);
    // Style 4 draws no rail, and value 100 sends the thumb to the far end, so neither gets in the
    // way of the text.
    sl.SetRailStyle(4);
    sl.SetValue(100);
    sl.SetBackColor(0x202020);  // dark: shadow 77 darker, clamped to black
    sl.SetForeColor(0xFFFFFF);  // light: idle text 26 darker
    sl.SetTipString("WWWWWWWW");
    EXPECT_GT(CountColour(0xE5E5E5), 0) << "toned text idle";
    // 32 - 77 is held at 0, well under the limit of 0x18, while the background's 0x20 lies above
    // it and is not counted.
    EXPECT_GT(CountDarkerThan(0x18), 0) << "shadow, darker than the background";
    sl.SetShowValueTip(true);
    Press(sl.hWnd(), 150, 8);
    EXPECT_GT(CountColour(0xFFFFFF), 0) << "ForeColor itself while dragged";
    Lift(sl.hWnd(), 150, 8);
    sl.SetShowValueTip(false);
    sl.SetEnabled(false);
    const std::uint32_t grey = draw::GetSysColor(draw::sys_color::GrayText);
    EXPECT_GT(CountColour(grey), 0) << "grey text";
    EXPECT_EQ(CountDarkerThan(0x18), 0) << "no shadow when disabled";
}

TEST_F(SliderDrawingTest, DisabledDrawsNoThumb) {
    ctlSlider& sl = Make();
    sl.SetRailStyle(98);
    sl.SetValue(50);
    sl.SetEnabled(false);
    EXPECT_EQ(Px(47, 0), kBack);
    EXPECT_EQ(Px(2, 6), kRail) << "the rail stays";
}

TEST_F(SliderDrawingTest, ContainerBlends) {
    ctlSlider& sl = Make();
    sl.SetRailStyle(98);
    PaintForm(0x0000FF);
    sl.DrawSlider();
    // Row 8 as drawn without blending is the reference: Transparent 0 has to give exactly these
    // pixels.
    std::vector<std::uint32_t> plain;
    for (int x = 0; x < 100; ++x) plain.push_back(Px(x, 8));
    sl.SetTransparent(0);
    for (int x = 0; x < 100; ++x) EXPECT_EQ(Px(x, 8), plain[static_cast<std::size_t>(x)]) << x;
    sl.SetTransparent(255);
    EXPECT_EQ(CountColour(0x0000FF), 100 * 16) << "only the container's picture";
    sl.SetTransparent(128);
    // At 128 of 255 the blue and green parts fall to 245 * 127 / 255 = 122, or 0x7A. Red gets 128
    // from the container on top of that, 250 or 0xFA.
    EXPECT_EQ(Px(60, 0), 0x7A7AFAu) << "half way between F5F5F5 and red";
    sl.SetTransparent(0);
    sl.SetTransparentBack(true);
    EXPECT_EQ(Px(60, 0), 0x0000FFu) << "the background is the container's";
    EXPECT_EQ(Px(60, 6), kRail);
    // The container's settings come back as they were.
    EXPECT_FALSE(ui::ContainerAutoRedraw(form.hWnd()));
    EXPECT_EQ(form.GetScaleMode(), ui::ScaleMode::Pixels);
    form.SetScaleMode(ui::ScaleMode::Twips);
    sl.DrawSlider();
    EXPECT_EQ(ui::ContainerScaleModeOf(form.hWnd()), ui::ScaleMode::Twips);
    EXPECT_EQ(Px(60, 0), 0x0000FFu) << "the source is found in twips too";
}

TEST_F(SliderDrawingTest, BlendSourceIsTheContainerUnderTheControl) {
    ctlSlider& sl = Make();
    sl.SetTransparentBack(true);
    ui::Surface* back = sys->WindowSurface(form.hWnd());
    back->Fill(ui::PixelFromColorRef(0x00FF00));
    // The form's columns 20..69 are the slider's 0..49, so sample 30 lies over blue and sample 60
    // over green.
    back->FillRect({20, 30, 70, 46}, ui::PixelFromColorRef(0xFF0000));  // under the left half
    sl.DrawSlider();
    EXPECT_EQ(Px(60, 0), 0x00FF00u);
    EXPECT_EQ(Px(30, 0), 0xFF0000u);
    // A slider partly beyond its container keeps its drawing there.
    sl.MovePixels(380, 30, 100, 16);
    back->Fill(ui::PixelFromColorRef(0x00FF00));
    sl.DrawSlider();
    EXPECT_EQ(Px(15, 0), 0x00FF00u);
    EXPECT_EQ(Px(30, 0), 0xFF0000u) << "beyond the container's surface the previous picture stays";
}

TEST_F(SliderDrawingTest, PicturesThatAreNoBitmapsDrawNothing) {
    ctlSlider& sl = Make();
    sl.SetRailStyle(99);
    sl.SetRailPicture(std::make_shared<draw::Picture>());  // an empty picture object
    sl.SetSliderStyle(99);
    sl.SetSliderIcon(std::make_shared<draw::Picture>());
    EXPECT_EQ(sl.ScaleWidth(), 120) << "picture-rail mode";
    // With both pictures empty, every pixel of the widened slider must be background.
    EXPECT_EQ(CountColour(kBack), 120 * 16);
    // A real picture as the rail, stretched inside the padding.
    auto dib = draw::DeviceContext::CreateCompatibleBitmap(2, 2);
    {
        // The scope ends the device context before the bitmap is wrapped in a picture.
        draw::DeviceContext dc(dib);
        dc.FillRect({0, 0, 2, 2}, draw::Brush::Solid(0x00FF00));
    }
    sl.SetRailPicture(draw::Picture::FromDib(dib));
    // The padding is 3 pixels on each side, so the picture fills columns 3 to 116 of 120.
    EXPECT_EQ(Px(2, 8), kBack) << "inside the padding";
    EXPECT_EQ(Px(3, 8), 0x00FF00u);
    EXPECT_EQ(Px(116, 8), 0x00FF00u);
    EXPECT_EQ(Px(117, 8), kBack);
}

}  // namespace
}  // namespace vyx::controls::testing
