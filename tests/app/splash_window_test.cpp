/*
 * Exercises the splash window on a headless window system, with the theme colours set to known
 * values in the global program state. Most tests hand ShowSplash a painter that only records its
 * calls, then compare the recorded geometry, colours and texts. Pixels read from the window's
 * surface show what the window draws by itself, and the last test uses the engine's painter to see
 * the bar really drawn. A window is open from ShowSplash to CloseSplash, and Current gives it in
 * between.
 */
#include <gtest/gtest.h>

#include "app/colour_routines.h"
#include "app/program_state.h"
#include "app/splash_window.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "theme/splash_painter.h"

namespace {

namespace draw = vyx::platform::draw;
namespace ui = vyx::platform::ui;
using modMain::Program;

// One record serves all painter calls, so x2 and y2 change meaning: a width and height for
// gradients and the background, the opposite corner for captions.
struct Call {
    std::string what;
    std::int32_t x = 0, y = 0, x2 = 0, y2 = 0;  // gradients: x, y, width, height
    std::uint32_t colour = 0;
    std::int32_t mode = 0;
    std::string text;
};

class RecordingPainter : public modMain::SplashPainter {
public:
    std::vector<Call> calls;
    // Without a picture and with drawing calls that leave the surface alone, whatever pixels a
    // test finds come from the window itself.
    draw::PicturePtr Background(std::int32_t w, std::int32_t h, std::int32_t, std::int32_t, std::int32_t mode) override {
        calls.push_back({"background", 0, 0, w, h, 0, mode, {}});
        return nullptr;
    }
    void DrawGradient(draw::DeviceContext&, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, float,
                      std::uint32_t c1, std::uint32_t) override {
        calls.push_back({"gradient", x, y, w, h, c1, 0, {}});
    }
    void DrawCaptionEx(draw::DeviceContext&, const std::string& text, std::uint32_t colour, std::int32_t x1,
                       std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t, const std::string&,
                       std::int32_t) override {
        calls.push_back({"caption", x1, y1, x2, y2, colour, 0, text});
    }
    void DrawGradientBand(draw::DeviceContext&, float, float, float, float, std::uint32_t, std::uint32_t,
                          std::uint8_t, std::uint8_t) override {
        calls.push_back({"band", 0, 0, 0, 0, 0, 0, {}});
    }
};

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        // The program state is global, so it is copied before the first change and put back in
        // TearDown for the tests that follow.
        saved_ = Program();
        Program().ThemeColors.ThemeBaseColor = 0x9F9EAF;
        Program().ThemeColors.ThemeBackColor = 0xEEEEEE;
        Program().ThemeColors.ThemeAccentColor = 0x3366CC;
        Program().ThemeColors.ThemeDecorColor = 0x808080;
        Program().DisplayName = "VYX";
        Program().ThemeStyle = 26;
    }
    void TearDown() override {
        // An ASSERT can leave a test with the window still open. Closing here covers that, and it
        // must come before windows_ is destroyed.
        modMain::frmStartUp::CloseSplash();
        Program() = saved_;
    }
    ui::HeadlessHost host_;
    // Holds on to host_, which therefore has to be declared first and is destroyed last.
    ui::WindowSystem windows_{host_};
    modMain::ProgramState saved_;
};

TEST_F(Splash, LoadShowsACentredBorderlessWindow) {
    auto painter = std::make_shared<RecordingPainter>();
    modMain::frmStartUp::ShowSplash(painter);
    modMain::frmStartUp* splash = modMain::frmStartUp::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(Program().SplashShown);
    EXPECT_EQ(splash->Caption(), "欢迎");
    // The size is 450 by 205: 735 + 450 = 1185 and 437 + 205 = 642. On a 1920 by 1080 screen,
    // (1920 - 450) / 2 is 735 and (1080 - 205) / 2 is 437.5, cut to 437.
    EXPECT_EQ(windows_.WindowRect(splash->hWnd()), (ui::Rect{735, 437, 1185, 642}));
    EXPECT_TRUE(windows_.IsVisible(splash->hWnd()));
    // An inner size equal to the outer one is what shows that the window has no border.
    EXPECT_EQ(splash->InnerWidth(), 450);
    EXPECT_EQ(splash->InnerHeight(), 205);
    // The title and the first progress text.
    ASSERT_GE(painter->calls.size(), 4u);
    EXPECT_EQ(painter->calls[0].what, "background");
    EXPECT_EQ(painter->calls[0].mode, 2);
    EXPECT_EQ(painter->calls[2].text, "VYX");
    EXPECT_EQ(painter->calls[2].colour,
              static_cast<std::uint32_t>(modMain::AdjustBrightness(0x9F9EAF, -0.5f)));  // light base
    EXPECT_EQ(painter->calls[4].text, "请稍等 ...");
    modMain::frmStartUp::CloseSplash();
    EXPECT_FALSE(Program().SplashShown);
    EXPECT_EQ(modMain::frmStartUp::Current(), nullptr);
}

// Background mode and frame are chosen separately: styles 26 and 10 share mode 2, yet only 10 has
// a frame. The style must be set before ShowSplash, as the window is drawn while it opens.
TEST_F(Splash, FrameOnlyOutsideTheFlatStyles) {
    struct Case {
        std::int32_t style;
        std::int32_t mode;
        bool frame;
    };
    const std::uint32_t frame = static_cast<std::uint32_t>(modMain::AdjustBrightness(0x9F9EAF, -0.05f));
    for (Case c : {Case{26, 2, false}, Case{0, 1, true}, Case{10, 2, true}}) {
        SCOPED_TRACE(c.style);
        Program().ThemeStyle = c.style;
        auto painter = std::make_shared<RecordingPainter>();
        modMain::frmStartUp::ShowSplash(painter);
        ui::Surface* s = windows_.WindowSurface(modMain::frmStartUp::Current()->hWnd());
        EXPECT_EQ(painter->calls[0].mode, c.mode);
        // The last column and row are 449 and 204. Two corners and a point on the right and top
        // edges stand for the whole outline.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{449, 204}, std::pair{449, 100}, std::pair{200, 0}}) {
            EXPECT_EQ(ui::ColorRefFromPixel(s->At(x, y)) == frame, c.frame) << x << "," << y;
        }
        // One pixel further in, the back colour already shows, so the frame is one pixel thick.
        EXPECT_EQ(ui::ColorRefFromPixel(s->At(1, 1)), 0xEEEEEEu);
        modMain::frmStartUp::CloseSplash();
    }
}

// The progress area is the right half, from x = 225 to 449. The bar's width is the percentage of
// 224, so 50 gives 112; 250 is held at 224 and a negative value draws nothing. An empty text
// leaves out the band and the caption, and colour -1 takes the darkened accent colour.
TEST_F(Splash, RefreshInfoGeometry) {
    auto painter = std::make_shared<RecordingPainter>();
    modMain::frmStartUp::ShowSplash(painter);
    modMain::frmStartUp* splash = modMain::frmStartUp::Current();
    const std::uint32_t band = static_cast<std::uint32_t>(modMain::AdjustBrightness(0x9F9EAF, -0.3f));
    const std::uint32_t bar = static_cast<std::uint32_t>(modMain::AdjustBrightness(0x3366CC, -0.1f));
    struct Case {
        std::string text;
        std::int32_t percent;
        std::int32_t colour;
        std::vector<Call> expected;
    };
    const std::vector<Case> cases = {
        {"正在初始化", 100, -1,
         {{"gradient", 225, 165, 224, 19, band, 0, {}}, {"caption", 225, 165, 449, 185, 0, 0, "正在初始化"},
          {"gradient", 225, 184, 224, 2, bar, 0, {}}}},
        {"", 50, 0x0000FF, {{"gradient", 225, 184, 112, 2, 0x0000FF, 0, {}}}},
        {"", 250, -1, {{"gradient", 225, 184, 224, 2, bar, 0, {}}}},
        {"", -5, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // Drops what ShowSplash and the previous case recorded, so that the indexes below start
        // with this call.
        painter->calls.clear();
        splash->RefreshInfo(c.text, c.percent, c.colour);
        ASSERT_EQ(painter->calls.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const Call& got = painter->calls[i];
            const Call& want = c.expected[i];
            EXPECT_EQ(got.what, want.what);
            EXPECT_EQ((std::vector{got.x, got.y, got.x2, got.y2}), (std::vector{want.x, want.y, want.x2, want.y2}));
            // A caption's colour is not compared; the 0 in the table is only a filler.
            if (want.what == "gradient") { EXPECT_EQ(got.colour, want.colour); }
            if (want.what == "caption") { EXPECT_EQ(got.text, want.text); }
        }
    }
}

TEST_F(Splash, EnginePainterDrawsTheBarPixels) {
    modMain::frmStartUp::ShowSplash(modTheme::MakeSplashPainter());
    modMain::frmStartUp* splash = modMain::frmStartUp::Current();
    ASSERT_NE(splash, nullptr);
    // At 100 percent the bar covers columns 225 to 448 and rows 184 and 185. The checks take
    // points inside it and the first pixels outside, at x = 224 and y = 186.
    splash->RefreshInfo("", 100, 0x0000FF);
    ui::Surface* s = windows_.WindowSurface(splash->hWnd());
    EXPECT_EQ(ui::ColorRefFromPixel(s->At(300, 184)), 0x0000FFu);
    EXPECT_EQ(ui::ColorRefFromPixel(s->At(448, 185)), 0x0000FFu);
    EXPECT_NE(ui::ColorRefFromPixel(s->At(224, 184)), 0x0000FFu);
    EXPECT_NE(ui::ColorRefFromPixel(s->At(300, 186)), 0x0000FFu);
}

}  // namespace
