// The frame: geometry of its lines, widths and the 3-D look, colours and
// presets, persistence, caption, dotted pixels, see-through and its events.
#include "controls/small/custom_frame.h"
#include "platform/draw/color.h"
#include "platform/ui/layered_attributes.h"
#include "tests/smallcontrols/small_fixture.h"

namespace vyx::controls::testing {
namespace {

namespace draw = platform::draw;
using F = ctlCustomFrame;

// Checks ctlCustomFrame through its line coordinates, its pixels, its stored properties and its
// events. Make puts a frame on the fixture's form, either new or loaded from a property bag, and E
// copies one of its lines into an Ends so that four coordinates compare and print as one value.
// Line coordinates are in twips, 15 to a pixel unless a test changes the factor, while pixel
// checks and mouse input use pixels. The fixture holds one frame at a time, so another Make ends
// the life of the frame returned before.
struct Ends {
    float x1, y1, x2, y2;
    friend bool operator==(const Ends&, const Ends&) = default;
};
// GoogleTest finds this operator by the argument's type and uses it to print both sides of a
// failed comparison.
std::ostream& operator<<(std::ostream& o, const Ends& e) {
    return o << "(" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ")";
}

class FrameTest : public SmallControlTest {
protected:
    std::unique_ptr<F> f;
    // Assigning the new control destroys the previous one, so a reference from an earlier call
    // must not be used afterwards. The position 40, 50 is needed again wherever a test looks for
    // the frame's pixels on the form.
    F& Make(const ui::PropertyBag* stored = nullptr, int w = 80, int h = 30) {
        f = std::make_unique<F>();
        EXPECT_TRUE(f->Create(form.hWnd(), &form, "ctlCustomFrame1", 40, 50, static_cast<float>(w),
                              static_cast<float>(h)));
        // Properties are read only after Create, when the control has its window and size.
        if (stored) f->Load(*stored);
        else f->LoadNew();
        return *f;
    }
    Ends E(F::LineId id) const {
        const FrameLine& l = f->Line(id);
        return {l.X1, l.Y1, l.X2, l.Y2};
    }
    // The frame is a child of the form, so it has to go before the base class takes the form down.
    void TearDown() override {
        f.reset();
        SmallControlTest::TearDown();
    }
};

// 80 by 30 pixels are 1200 by 450 twips. The right and bottom lines lie 15 twips inside, at 1185
// and 435, and the 3-D lines another 15 further in, at 1170 and 420.
TEST_F(FrameTest, NewFrameGeometry) {
    F& fr = Make();
    EXPECT_EQ(E(F::LineTop), (Ends{0, 0, 1200, 0}));
    EXPECT_EQ(E(F::LineLeft), (Ends{0, 0, 0, 435}));
    EXPECT_EQ(E(F::LineRight), (Ends{1185, 0, 1185, 450}));
    EXPECT_EQ(E(F::LineBottom), (Ends{0, 435, 1200, 435}));
    EXPECT_EQ(E(F::line3DTop), (Ends{0, 15, 1200, 15}));
    EXPECT_EQ(E(F::line3DLeft), (Ends{15, 0, 15, 435}));
    EXPECT_EQ(E(F::line3DRight), (Ends{1170, 0, 1170, 450}));
    EXPECT_EQ(E(F::line3DBot), (Ends{0, 420, 1200, 420}));
    for (F::LineId id : {F::LineTop, F::LineBottom, F::LineLeft, F::LineRight}) {
        EXPECT_TRUE(fr.Line(id).Visible);
        EXPECT_TRUE(fr.Line(id).Dotted);
        EXPECT_EQ(fr.Line(id).Width, 1);
        EXPECT_EQ(fr.Line(id).Color, F::kGrey);
    }
    for (F::LineId id : {F::line3DTop, F::line3DBot, F::line3DLeft, F::line3DRight}) EXPECT_FALSE(fr.Line(id).Visible);
    // The order runs from back to front, so the last entry is drawn over the others.
    EXPECT_EQ(fr.LineOrder().back(), F::LineTop) << "the top line ends up frontmost";
    EXPECT_EQ(fr.EventArea(), (std::array<float, 4>{0, 0, 1200, 450}));
    EXPECT_EQ(fr.FrameBackType(), 1);
    EXPECT_EQ(fr.FrameType(), 4);
    EXPECT_EQ(fr.FrameColor(), F::kGrey);
    EXPECT_EQ(At(fr.hWnd(), 40, 15), draw::GetSysColor(draw::sys_color::BtnFace)) << "opaque button face";
    EXPECT_EQ(fr.Save().Count(), 0u) << "defaults write nothing";
}

// At width 2 the top and left lines move in by 10 twips, but the bottom and right ones only by 5:
// 435 becomes 430 and 1185 becomes 1180. At width 3 the four insets are equal.
TEST_F(FrameTest, WidthInsets) {
    F& fr = Make();
    ASSERT_TRUE(fr.SetCustomWidth(2));
    EXPECT_EQ(E(F::LineTop), (Ends{0, 10, 1200, 10}));
    EXPECT_EQ(E(F::LineLeft), (Ends{10, 0, 10, 435}));
    EXPECT_EQ(E(F::LineBottom), (Ends{5, 430, 1200, 430}));
    EXPECT_EQ(E(F::LineRight), (Ends{1180, 5, 1180, 450}));
    EXPECT_EQ(fr.Line(F::LineTop).Width, 2);
    ASSERT_TRUE(fr.SetCustomWidth(3));
    EXPECT_EQ(fr.Insets(), (std::array<std::int16_t, 4>{10, 10, 10, 10}));
    ASSERT_TRUE(fr.SetCustomWidth(1000));
    // Five twips for each pixel of width beyond the first: 999 * 5 = 4995.
    EXPECT_EQ(fr.Insets()[0], 4995);
    // Widths no line can take are refused whole.
    for (int bad : {0, -3, 7000, 100000}) {
        // Insets are 16-bit: 7000 would need 6999 * 5 = 34995, above 32767. A refused width must
        // leave both the stored width and the insets as the last accepted call set them.
        EXPECT_FALSE(fr.SetCustomWidth(bad)) << bad;
        EXPECT_EQ(fr.CustomWidth(), 1000);
        EXPECT_EQ(fr.Insets()[0], 4995);
    }
}

TEST_F(FrameTest, ThreeDLookOnAndOff) {
    F& fr = Make();
    fr.SetCustomWidth(3);
    fr.SetFrame3D(true);
    EXPECT_TRUE(fr.Frame3D());
    EXPECT_EQ(fr.CustomWidth(), 3);
    // The look draws its lines one pixel wide, so they need no inset, while CustomWidth still
    // reports the 3 to return to.
    EXPECT_EQ(fr.Insets(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    struct Look {
        F::LineId id;
        std::int32_t colour;
    } looks[] = {{F::LineTop, F::kGrey},     {F::LineLeft, F::kGrey},       {F::LineRight, F::kWhite},
                 {F::LineBottom, F::kWhite}, {F::line3DTop, F::kWhite},     {F::line3DLeft, F::kWhite},
                 {F::line3DRight, F::kGrey}, {F::line3DBot, F::kGrey}};
    // Each border line is paired with an inner line of the opposite colour, grey against white,
    // and this pairing gives the sense of depth.
    for (const Look& l : looks) {
        EXPECT_EQ(fr.Line(l.id).Color, l.colour) << l.id;
        EXPECT_TRUE(fr.Line(l.id).Visible) << l.id;
        EXPECT_EQ(fr.Line(l.id).Width, 1) << l.id;
    }
    EXPECT_EQ(fr.LineOrder().back(), F::LineRight);
    // LineRightColor reads the stored property; Line().Color reads what is shown. Only the second
    // turns white here, which lets the colour come back when the look is switched off.
    EXPECT_EQ(fr.LineRightColor(), F::kGrey) << "the stored colours stay";
    fr.SetFrame3D(false);
    EXPECT_EQ(fr.Line(F::LineTop).Width, 3);
    EXPECT_EQ(fr.Insets(), (std::array<std::int16_t, 4>{10, 10, 10, 10}));
    EXPECT_EQ(fr.Line(F::LineRight).Color, F::kGrey);
    EXPECT_FALSE(fr.Line(F::line3DTop).Visible);

    // Twice on records the 3-D look's own width of 1.
    fr.SetFrame3D(true);
    // The first call sets the 3 aside; the second overwrites it with the 1 now on show, so
    // switching off gives 1 and not 3.
    fr.SetFrame3D(true);
    EXPECT_EQ(fr.CustomWidth(), 1);
    fr.SetFrame3D(false);
    EXPECT_EQ(fr.Line(F::LineTop).Width, 1);

    // Setting the width ends the 3-D look.
    fr.SetFrame3D(true);
    fr.SetCustomWidth(2);
    EXPECT_FALSE(fr.Frame3D());
    EXPECT_FALSE(fr.Line(F::line3DBot).Visible);
}

// FrameColor is the colour shared by the four border lines, or 0 when they differ. A result of 0
// is therefore ambiguous: it can also mean four black lines.
TEST_F(FrameTest, FrameColourDerivationAndPresets) {
    F& fr = Make();
    fr.SetLineTopColor(255);
    EXPECT_EQ(fr.FrameColor(), 0) << "the lines differ";
    fr.SetLineBottomColor(255);
    fr.SetLineLeftColor(255);
    fr.SetLineRightColor(255);
    EXPECT_EQ(fr.FrameColor(), 255);
    fr.SetFrameColor(0);
    EXPECT_EQ(fr.LineLeftColor(), 0);
    EXPECT_EQ(fr.FrameColor(), 0) << "also 0 when all are black";
    fr.SetFrameColor(255);
    for (F::LineId id : {F::LineTop, F::LineBottom, F::LineLeft, F::LineRight}) EXPECT_EQ(fr.Line(id).Color, 255);
    EXPECT_EQ(fr.LineBottomColor(), 255);

    struct Preset {
        int type;
        std::int32_t topLeft, bottomRight;
    } presets[] = {{1, F::kGrey, F::kWhite}, {2, F::kWhite, F::kGrey}, {4, F::kGrey, F::kGrey}};
    for (const Preset& p : presets) {
        // Type 4 turns all four lines grey, yet FrameColor still says 255. It is not worked out
        // afresh from the lines when a preset is applied.
        fr.SetFrameType(p.type);
        EXPECT_EQ(fr.FrameType(), p.type);
        EXPECT_EQ(fr.LineTopColor(), p.topLeft);
        EXPECT_EQ(fr.LineLeftColor(), p.topLeft);
        EXPECT_EQ(fr.LineBottomColor(), p.bottomRight);
        EXPECT_EQ(fr.LineRightColor(), p.bottomRight);
        EXPECT_EQ(fr.FrameColor(), 255) << "presets leave FrameColor";
    }
    // Colour 1 belongs to no preset, so its survival shows that type 7 wrote nothing.
    fr.SetLineTopColor(1);
    fr.SetFrameType(7);
    EXPECT_EQ(fr.LineTopColor(), 1) << "other values choose no preset";

    // In the 3-D look FrameColor paints the border lines only.
    fr.SetFrame3D(true);
    fr.SetFrameColor(0xFF00);
    EXPECT_EQ(fr.Line(F::LineRight).Color, 0xFF00);
    EXPECT_EQ(fr.Line(F::line3DTop).Color, F::kWhite);
}

// Sets the properties to values other than their defaults, saves them and loads them into another
// frame. The left colour is set before the right but saved after it: the order of the keys belongs
// to Save, not to the calls.
TEST_F(FrameTest, PersistenceOrderAndLoading) {
    F& fr = Make();
    fr.SetLineTopColor(1);
    fr.SetLineBottomColor(2);
    fr.SetLineLeftColor(3);
    fr.SetLineRightColor(4);
    fr.SetBackColor(0x123456);
    fr.SetCustomWidth(2);
    fr.SetFrame3D(true);
    fr.SetFrameCaption("裁剪");
    fr.SetFrameBackType(0);
    EXPECT_EQ(fr.ChangedProperties(), std::set<std::string>{"FrameCaption"}) << "only the caption notifies";
    ui::PropertyBag bag = fr.Save();
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"LineTopColor", "LineBottomColor", "LineRightColor",
                                                    "LineLeftColor", "BackColor", "CustomWidth", "Frame3D",
                                                    "FrameCaption", "FrameBackType"}));
    // This destroys the frame behind `fr`; the bag was filled before and lives on its own.
    F& again = Make(&bag);
    EXPECT_EQ(again.Save(), bag);
    EXPECT_TRUE(again.Frame3D());
    // The loaded colours 1 to 4 differ, so the common colour comes out as 0. FrameType has no key
    // in the bag and stays at 4.
    EXPECT_EQ(again.FrameColor(), 0);
    EXPECT_EQ(again.FrameType(), 4);
    EXPECT_EQ(again.Line(F::LineRight).Color, F::kWhite) << "3-D colours shown";

    // The main window's stored frames: black lines, see-through.
    ui::PropertyBag stored;
    for (const char* k : {"LineTopColor", "LineBottomColor", "LineLeftColor", "LineRightColor"})
        stored.WriteProperty(k, std::int32_t{0}, std::int32_t{F::kGrey});
    // The key is in lower case on purpose: loading must find FrameBackType whatever the case.
    stored.WriteProperty("framebacktype", std::int32_t{0}, std::int32_t{1});
    F& crop = Make(&stored);
    EXPECT_EQ(crop.FrameBackType(), 0);
    EXPECT_EQ(crop.FrameColor(), 0);
    EXPECT_EQ(crop.Line(F::LineTop).Color, 0);

    ui::PropertyBag five;
    five.WriteProperty("FrameBackType", std::int32_t{5}, std::int32_t{1});
    five.WriteProperty("CustomWidth", std::int32_t{0}, std::int32_t{1});
    F& opaque = Make(&five);
    // A stored back type of 5 ends up as 1, the opaque one.
    EXPECT_EQ(opaque.FrameBackType(), 1);
    EXPECT_EQ(opaque.CustomWidth(), 1) << "a stored width of 0 loads as 1";
}

TEST_F(FrameTest, CaptionPlaceAndPixels) {
    F& fr = Make();
    fr.SetFrameCaption("abc");
    // 462 twips are 30.8 pixels and 120 are 8, hence the area scanned below: columns from 30 and
    // rows from 8.
    EXPECT_EQ(fr.CaptionPosition(), (std::array<float, 2>{462, 120}));
    // Black text has a red part below 0x60, whereas the button face is much lighter.
    int dark = 0;
    for (int y = 8; y < 22; ++y)
        for (int x = 30; x < 60; ++x) dark += draw::RedOf(At(fr.hWnd(), x, y)) < 0x60 ? 1 : 0;
    EXPECT_GT(dark, 5) << "black text near the centre";
    // The text is wider than the frame and must neither fail nor leave pixels behind once the
    // caption is emptied.
    fr.SetFrameCaption(std::string(1000, 'x'));  // starts far to the left
    fr.SetFrameCaption("");
    dark = 0;
    // The scan leaves out the outermost rows and columns, where the border lines are.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 79; ++x) dark += draw::RedOf(At(fr.hWnd(), x, y)) < 0x60 ? 1 : 0;
    EXPECT_EQ(dark, 0) << "an empty caption draws nothing";
}

TEST_F(FrameTest, DottedLinePixelsAndSeeThrough) {
    F& fr = Make();
    // Red keeps the lines apart from the grey of the button face.
    fr.SetFrameColor(255);
    const std::uint32_t face = draw::GetSysColor(draw::sys_color::BtnFace);
    // Three on, three off, from the start of the line.
    std::uint32_t expect[] = {255, 255, 255, face, face, face, 255};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(At(fr.hWnd(), x, 0), expect[x]) << x;
    // Row 435 / 15 = 29 and column 1185 / 15 = 79 are the last ones of an 80 by 30 frame.
    EXPECT_EQ(At(fr.hWnd(), 0, 29), 255u) << "the bottom line on the last row";
    EXPECT_EQ(At(fr.hWnd(), 79, 1), 255u) << "the right line in the last column";
    EXPECT_FALSE(sys->GetWindowLong(fr.hWnd(), ui::GWL_EXSTYLE) & ui::WS_EX_LAYERED);

    // The form gets a colour found nowhere in the frame, so any spot where it appears in the
    // composed picture has been seen through.
    sys->WindowSurface(form.hWnd())->Fill(ui::PixelFromColorRef(0x00C000));
    fr.SetFrameBackType(0);
    auto attrs = ui::GetLayeredAttributes(*sys, fr.hWnd());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrs->flags, ui::LWA_COLORKEY);
    ui::Surface screen = sys->Compose(form.hWnd());
    // `screen` is captured by reference, so the lambda reads the newest picture after each
    // Compose. Adding 40 and 50 turns frame pixels into form pixels.
    auto onForm = [&](int x, int y) { return ui::ColorRefFromPixel(screen.At(40 + x, 50 + y)); };
    EXPECT_EQ(onForm(40, 15), 0x00C000u) << "the picture beneath shows through";
    EXPECT_EQ(onForm(4, 0), 0x00C000u) << "a gap of the dotted line";
    EXPECT_EQ(onForm(6, 0), 255u) << "a dot";
    fr.SetFrameBackType(1);
    screen = sys->Compose(form.hWnd());
    EXPECT_EQ(onForm(40, 15), face);

    // A line in the key colour would vanish: it is drawn one off.
    fr.SetFrameBackType(0);
    fr.SetFrameColor(static_cast<std::int32_t>(F::kSeeThroughKey));
    screen = sys->Compose(form.hWnd());
    // Pixel 0 is a dot. Drawn in the key colour itself it would drop out, and the form's green
    // would show there.
    EXPECT_NE(onForm(0, 0), 0x00C000u);
}

// Pixels reach the handlers multiplied by 15: 10, 4 arrives as 150, 60. The first number is the
// button, 1 for left and 2 for right, and the second is 1 while Shift is down. Click follows the
// left button's release and is not raised for the right one.
TEST_F(FrameTest, MouseEventsAreForwardedInTwips) {
    F& fr = Make();
    std::vector<std::string> seen;
    auto rec = [&](const char* name) {
        return [&seen, name](std::int16_t& b, std::int16_t& s, float& x, float& y) {
            seen.push_back(std::string(name) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                           std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
            // The arguments are references, so this write could reach the caller; the later events
            // must still carry the true position.
            x = -1;  // ignored by the frame
        };
    };
    fr.MouseDown.Connect(rec("down"));
    fr.MouseMove.Connect(rec("move"));
    fr.MouseUp.Connect(rec("up"));
    fr.Click.Connect([&] { seen.push_back("click"); });
    Send(fr.hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, 10, 4);
    Send(fr.hWnd(), ui::WM_MOUSEMOVE, ui::MK_LBUTTON, 12, 5);
    Send(fr.hWnd(), ui::WM_LBUTTONUP, 0, 12, 5);
    Send(fr.hWnd(), ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, 1, 1);
    Send(fr.hWnd(), ui::WM_RBUTTONUP, 0, 1, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 1 150 60", "move 1 0 180 75", "up 1 0 180 75", "click",
                                              "down 2 0 15 15", "up 2 0 15 15"}));
}

// On Windows, pixels in a layered window's key colour normally let the mouse through to what lies
// beneath. The frame has to receive it there all the same.
TEST_F(FrameTest, SeeThroughFrameStillTakesTheMouse) {
    F& fr = Make();
    fr.SetFrameBackType(0);
    int clicks = 0;
    fr.Click.Connect([&] { ++clicks; });
    ui::Point p = sys->ClientToScreen(fr.hWnd(), {40, 15});  // a see-through pixel
    EXPECT_EQ(sys->WindowFromPoint(p), fr.hWnd());
    // The click is queued with screen coordinates and is delivered when DoEvents runs.
    host.Click(p.x, p.y);
    sys->DoEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrameTest, TinyFramesAndOtherTwipFactors) {
    host.SetTwipsPerPixel(12, 12);
    F& fr = Make(nullptr, 100, 40);
    // The right line stays 15 twips inside the edge, 1200 - 15 = 1185, although a pixel is now 12
    // twips.
    EXPECT_EQ(E(F::LineRight), (Ends{1185, 0, 1185, 480}));
    int greyIn99 = 0, greyIn98 = 0;
    for (int y = 1; y < 39; ++y) {
        greyIn99 += At(fr.hWnd(), 99, y) == F::kGrey ? 1 : 0;
        greyIn98 += At(fr.hWnd(), 98, y) == F::kGrey ? 1 : 0;
    }
    // The line is dotted, so only about half of the 38 rows scanned can be grey; 10 is a cautious
    // lower bound.
    EXPECT_GT(greyIn99, 10) << "1185 twips are column 98.75, drawn at 99";
    EXPECT_EQ(greyIn98, 0);
    host.SetTwipsPerPixel(15, 15);
    // Frames of no size or one pixel leave no room for insets, inner lines or text. Going through
    // the same setters must work, and the event area must still follow the size: 0 or 15 twips.
    for (int side : {0, 1}) {
        F& tiny = Make(nullptr, side, side);
        tiny.SetCustomWidth(3);
        tiny.SetFrame3D(true);
        tiny.SetFrameCaption("标题");
        EXPECT_EQ(tiny.EventArea()[2], side * 15.0f);
    }
}

}  // namespace
}  // namespace vyx::controls::testing
