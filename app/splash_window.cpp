/*
 * Shows a start-up window and repaints its text and progress bar on request. LoadSplash creates
 * the window, paints it in layers from background to caption, calls RefreshInfo for the first text
 * and only then shows it. Drawing goes through Paint, which works on a copy of the window's pixels
 * and writes it back. ShowSplash and CloseSplash are the outer pair and swallow exceptions;
 * Program().SplashShown tracks whether the splash is up.
 */
#include "app/splash_window.h"

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/program_state.h"
#include "platform/draw/dib.h"
#include "platform/runtime/vb.h"

namespace modMain {
namespace {

namespace ui = vyx::platform::ui;
namespace draw = vyx::platform::draw;

// At 15 twips per pixel the window is 450 by 205 pixels.
constexpr float kWidthTwips = 6750.0f;
constexpr float kHeightTwips = 3075.0f;
constexpr std::int32_t kCentredFormat = 16741;

template <typename Fn>
void Guarded(Fn&& fn) {
    // Each painting step of LoadSplash runs in its own guard, so one that throws costs its own
    // layer and the later ones are still drawn.
    try {
        fn();
    } catch (...) {
    }
}

std::uint32_t Shade(std::int32_t colour, float f) { return static_cast<std::uint32_t>(AdjustBrightness(colour, f)); }

// Twips to whole pixels, halves to the even neighbour.
std::int32_t Px(double v) { return vyx::vb::CLng(v); }

}  // namespace

frmStartUp::frmStartUp(std::shared_ptr<SplashPainter> painter) : Form("VyxSplash"), painter_(std::move(painter)) {}

frmStartUp::~frmStartUp() {
    if (Loaded()) UnloadSplash();
}

int frmStartUp::InnerWidth() const { return ScaleWidth(); }
int frmStartUp::InnerHeight() const { return ScaleHeight(); }

void frmStartUp::Paint(const std::function<void(draw::DeviceContext&)>& fn) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys || !hWnd()) return;
    ui::Surface* surface = sys->WindowSurface(hWnd());
    if (!surface || surface->Empty()) return;
    draw::DibPtr dib = draw::Dib::Create(surface->Width(), surface->Height());
    if (!dib) return;
    // The current pixels are copied in first so that each layer lands on the earlier ones;
    // starting from an empty bitmap would wipe them on the way back.
    for (int y = 0; y < surface->Height(); ++y) {
        std::copy(surface->Row(y), surface->Row(y) + surface->Width(), dib->Row(y));
    }
    dib->MarkDirty();
    {
        // The block ends the device context before the flush below, and cairo needs the flush
        // before the pixel rows are read directly.
        draw::DeviceContext dc(dib);
        fn(dc);
    }
    cairo_surface_flush(dib->Surface());
    for (int y = 0; y < surface->Height(); ++y) {
        const std::uint32_t* row = dib->Row(y);
        for (int x = 0; x < surface->Width(); ++x) surface->Set(x, y, row[x] | 0xFF000000u);
    }
    sys->InvalidateRect(hWnd());
}

void frmStartUp::LoadSplash() {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys) return;
    const ThemeColorSet& c = Program().ThemeColors;
    const std::int32_t style = Program().ThemeStyle;
    Guarded([&] {
        const int w = Px(kWidthTwips / sys->TwipsPerPixelX());
        const int h = Px(kHeightTwips / sys->TwipsPerPixelY());
        ui::Size screen = sys->ScreenSize();
        Create(modLanguage::UiText(modLanguage::UiTextId::Welcome), (screen.cx - w) / 2, (screen.cy - h) / 2, w, h,
               ui::WS_POPUP | ui::WS_CLIPCHILDREN, ui::WS_EX_TOOLWINDOW);
        SetScaleMode(ui::ScaleMode::Pixels);
        if (ui::Surface* s = sys->WindowSurface(hWnd())) s->Fill(ui::PixelFromColorRef(c.ThemeBackColor));
    });
    // Create may have thrown inside the guard; without a window nothing below can paint, and
    // SplashShown keeps its value.
    if (!hWnd()) return;
    const int W = InnerWidth();
    const int H = InnerHeight();
    const double tppX = sys->TwipsPerPixelX();
    const double tppY = sys->TwipsPerPixelY();

    Guarded([&] {
        if (!painter_) return;
        const std::int32_t mode = (style == 10 || style == 24 || style == 25 || style == 26) ? 2 : 1;
        draw::PicturePtr picture = painter_->Background(W, H, c.ThemeDecorColor, c.ThemeBackColor, mode);
        if (picture) Paint([&](draw::DeviceContext& dc) { picture->Render(dc, 0, 0, W, H); });
    });
    Guarded([&] {
        if (style == 25 || style == 26) return;
        // The frame runs along the window's outermost pixels.
        const int right = Px(W - 15.0 / tppX) + 1;
        const int bottom = Px(H - 15.0 / tppY) + 1;
        Paint([&](draw::DeviceContext& dc) {
            dc.FrameRect(draw::Rect{0, 0, right, bottom}, draw::Brush::Solid(Shade(c.ThemeBaseColor, -0.05f)));
        });
    });
    Guarded([&] {
        if (!painter_) return;
        Paint([&](draw::DeviceContext& dc) {
            painter_->DrawGradientBand(dc, 0.0f, 0.75f * H, static_cast<float>(W - 1), static_cast<float>(H - 1),
                                       static_cast<std::uint32_t>(c.ThemeBackColor),
                                       static_cast<std::uint32_t>(c.ThemeBaseColor), 0, 180);
        });
    });
    Guarded([&] {
        if (!painter_) return;
        // Colour references carry blue in the top byte, so that byte settles this test: 0xAF9E9F
        // counts as light and gets a darker caption, 0x1B1B1B a lighter one.
        const bool light = c.ThemeBaseColor > 8388608;
        const std::uint32_t colour = Shade(c.ThemeBaseColor, light ? -0.5f : 0.5f);
        Paint([&](draw::DeviceContext& dc) {
            painter_->DrawCaptionEx(dc, Program().DisplayName, colour, 0, 0, W, H, kCentredFormat,
                                    Program().UiFontName, 20);
        });
    });
    Guarded([&] { RefreshInfo(modLanguage::UiText(modLanguage::UiTextId::PleaseWait), 100, -1); });
    Guarded([&] {
        Show();
        sys->DoEvents();
    });
    Program().SplashShown = true;
}

void frmStartUp::RefreshInfo(const std::string& strInfo, std::int32_t perValue, std::int32_t perColor) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys || !hWnd() || !painter_) return;
    const ThemeColorSet& c = Program().ThemeColors;
    perValue = std::clamp(perValue, 0, 100);
    const double W = InnerWidth();
    const double H = InnerHeight();
    const double tppY = sys->TwipsPerPixelY();
    Paint([&](draw::DeviceContext& dc) {
        // An empty text leaves the old one standing and repaints only the bar.
        if (!strInfo.empty()) {
            const std::uint32_t band = Shade(c.ThemeBaseColor, -0.3f);
            // Both ends use one colour, so this is a plain fill that covers the old text before
            // the new one is written. With H = 205 and 15 twips per pixel it spans rows 165 to
            // 183, just above the bar at row 184.
            painter_->DrawGradient(dc, Px(W / 2), Px(H - 600 / tppY), Px(W / 2 - 1), Px(285 / tppY), 0, band, band);
            painter_->DrawCaptionEx(dc, strInfo, Shade(c.ThemeBackColor, 0.15f), Px(W / 2), Px(H - 600 / tppY),
                                    Px(W - 1), Px(H - 300 / tppY), kCentredFormat, Program().UiFontName,
                                    Program().UiFontSize);
        }
        const std::uint32_t bar = perColor == -1 ? Shade(c.ThemeAccentColor, -0.1f) : static_cast<std::uint32_t>(perColor);
        // The bar lies in the right half of the window: W = 450 and 50 percent give 224 * 50 / 100
        // = 112 pixels. The clamp above keeps it from running past the edge, and 0 draws nothing.
        const std::int32_t width = Px((W / 2 - 1) * perValue / 100);
        if (width > 0) painter_->DrawGradient(dc, Px(W / 2), Px(H - 315 / tppY), width, Px(30 / tppY), 0, bar, bar);
    });
    // Pushes the change to the screen now; the invalidation in Paint alone would wait until events
    // are handled.
    sys->UpdateWindow(hWnd());
    sys->DoEvents();
}

void frmStartUp::UnloadSplash() {
    Program().SplashShown = false;
    if (Loaded()) Unload(ui::UnloadMode::FormCode);
}

void frmStartUp::ShowSplash(std::shared_ptr<SplashPainter> painter) {
    try {
        Make(std::move(painter))->LoadSplash();
    } catch (...) {
    }
}

void frmStartUp::CloseSplash() {
    try {
        if (frmStartUp* splash = Current()) splash->UnloadSplash();
        Release();
    } catch (...) {
        Program().SplashShown = false;
    }
    // Repeated here because UnloadSplash does not run when there is no current splash.
    Program().SplashShown = false;
}

}  // namespace modMain
