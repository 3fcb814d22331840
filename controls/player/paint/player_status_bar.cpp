// The status bar of open media in the face repaint: its background by Style
// (bands, the half-transparent bar over audio, the wallpaper fade, the visual
// style's header item), the volume, speed or time scale, the border, the
// separator line and the see-through blend. The live content comes with the
// playback overlay.
#include <cmath>
#include <functional>
#include <vector>

#include "app/time_routines.h"
#include "platform/draw/drawing_routines.h"
#include "controls/common/parent_blend.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/player/paint/face_band_rows.h"
#include "platform/draw/visual_styles.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

namespace {

// A rectangle with a vertical two-colour gradient, each end with its own alpha.
void FadeRect(draw::DeviceContext& dc, int top, int W, int H, Colour c1, std::uint8_t a1, Colour c2, std::uint8_t a2) {
    controls::DrawRectangleToHDC(dc, 0, static_cast<float>(top), static_cast<float>(W), static_cast<float>(H), 3,
                                 nullptr, 0, 0, static_cast<std::uint32_t>(c1), static_cast<std::uint32_t>(c2), 0, 0,
                                 0, 0, 0, 0, 1, a1, a2);
}

// Speed labels: i / 50 in its shortest form, "." as the decimal mark.
std::string SpeedLabel(int i) { return vb::CStr(i / 50.0) + "x"; }

// The time scale's rows: above `over` seconds, the multiples for the ticks of
// length 8 (labelled), 5 (labelled when label5) and 3; the finest is the step.
struct TimeRow {
    double over;
    int long8, long5, long3;
    bool label5;
};
constexpr TimeRow kTimeRows[] = {
    {1800, 3600, 900, 300, true},
    {600, 120, 60, 30, false},
    {60, 60, 30, 5, false},
    {-1e300, 10, 5, 1, false},
};
}  // namespace

bool ctlDSPlayer::HalfTransparentBar() const {
    return s_.TransparentStatusBar && s_.MediaWidth == 0 && s_.MediaHeight == 0;
}

void ctlDSPlayer::PaintStatusBar(draw::DeviceContext& dc, int W, int H) {
    const int Hb = s_.StatusBarHeight;
    auto S = [&](float f) { return ShadeOf({paint::Base::Bar, f}); };
    // 1. Background.
    try {
        if (HalfTransparentBar()) {
            switch (s_.Style) {
            case 0: case 10: case 18: case 27:
                FadeRect(dc, H - Hb, W, H, s_.BarColor, 90, s_.BarColor, 90);
                break;
            case 25: case 26:
                FadeRect(dc, vb::CLng(H - 0.7 * Hb), W, H, s_.BackColor, 0, s_.BarColor, 255);
                break;
            default:
                FadeRect(dc, H - Hb, W, H, s_.BarColor, 0, S(-0.2f), 180);
                break;
            }
        } else if (s_.Style == -1) {
            const std::string path = WallpaperPath();
            if (!path.empty() && FileExists(path))
                FadeRect(dc, vb::CLng(H - 0.7 * Hb), W, H, s_.BackColor, 0, s_.BarColor, 255);
            else
                PaintBands(dc, paint::BarBands(-1), true, W, H);
        } else if (s_.Style == 24) {
            controls::BlendParentBackground(*this, dc, 255);
            if (auto theme = draw::OpenThemeData(UserControl::hWnd(), "Header")) {
                const draw::Rect r{0, H - Hb, W, H + 1};
                draw::DrawThemeBackground(theme, dc, draw::theme_part::HeaderItem, 1, r, &r);
                draw::CloseThemeData(theme);
            }
        } else {
            PaintBands(dc, paint::BarBands(s_.Style), true, W, H);
        }
    } catch (...) {
    }

    // 2. Scale and caption.
    const bool scale = s_.ModeStyle == 2 || s_.ModeStyle == 3;
    auto C = [&](float f) { return static_cast<std::uint32_t>(controls::ContrastShade(s_.BarColor, f)); };
    auto tick = [&](int x, int length, float shade) {
        try {
            controls::DrawLine(dc, x, H - Hb, x, H - Hb + length, 1, C(shade), draw::rop2::CopyPen);
        } catch (...) {
        }
    };
    auto label = [&](int x, int d, const std::string& text, bool bold = false) {
        try {
            controls::DrawCaptionEx(dc, text, C(0.5f), x + d, H - Hb, W - 1, H - 1, 0, 0, 0, s_.Font.Name, 7, bold,
                                    s_.Font.Italic, s_.Font.Underline, s_.Font.Strikethrough, true, false);
        } catch (...) {
        }
    };
    const std::int32_t mode = s_.StatusBarCurrentMode;
    if (mode == 2 || mode == 3) {
        if (scale) {
            for (int i = 1; i <= 100; ++i) {
                const int x = vb::CLng(i / 100.0 * W);
                const std::string text = mode == 2 ? std::to_string(i) + "%" : SpeedLabel(i);
                if (i % 50 == 0) {
                    tick(x, 8, 0.4f);
                    if (s_.ModeStyle == 3) label(x, 2, text);
                } else if (i % 10 == 0) {
                    tick(x, 5, 0.3f);
                    if (s_.ModeStyle == 3) label(x, 2, text);
                } else if (W > 320) {
                    tick(x, 3, 0.25f);
                }
            }
        }
        label(6, 0, mode == 2 ? "Volume" : "Speed", true);
    } else if (mode != 4 && scale) {
        PaintTimeScale(W, tick, [&](int x, int d, const std::string& t) { label(x, d, t); });
    }

    // 3. Border.
    if (s_.ShowBorder) {
        const auto c = static_cast<std::uint32_t>(s_.BorderColor);
        controls::DrawLine(dc, 0, 0, W - 1, 0, 1, c, draw::rop2::CopyPen);
        controls::DrawLine(dc, 0, 0, 0, H - 1, 1, c, draw::rop2::CopyPen);
        controls::DrawLine(dc, 0, H - 1, W - 1, H - 1, 1, c, draw::rop2::CopyPen);
        controls::DrawLine(dc, W - 1, 0, W - 1, H, 1, c, draw::rop2::CopyPen);
    }
    // 4. Separator.
    if (Hb > 0 && s_.ModeStyle > 1 && s_.Style != 25 && s_.Style != 26 && s_.Style != 27 && !HalfTransparentBar()) {
        try {
            controls::DrawLine(dc, 1, H - Hb, W - 1, H - Hb, 1, static_cast<std::uint32_t>(S(0.15f)), draw::rop2::CopyPen);
        } catch (...) {
        }
    }
    // 5. See-through blend.
    try {
        controls::BlendParentBackground(*this, dc, s_.Transparent);
    } catch (...) {
    }
}

// Ticks at whole seconds up to the duration. Only the multiples of the row's
// finest step can carry a tick, so the loop visits those alone. Ticks that
// fall on one column are drawn as the ticks of every second would leave it:
// a tick that a later one on the column covers whole is left out, and a
// column takes at most kLabelsPerColumn labels (only durations far beyond
// any medium put more there). A duration that is not finite draws nothing.
void ctlDSPlayer::PaintTimeScale(int W, const std::function<void(int, int, float)>& tick,
                                 const std::function<void(int, int, const std::string&)>& label) {
    constexpr int kLabelsPerColumn = 16;
    const double D = GraphDuration();
    if (!std::isfinite(D) || D <= 0 || W <= 0) return;
    const TimeRow* row = &kTimeRows[3];
    for (const TimeRow& r : kTimeRows)
        if (D > r.over) {
            row = &r;
            break;
        }
    const double last = vb::Round(D);
    struct Mark {
        int length;
        long long second;
        bool labelled;
    };
    std::vector<Mark> column;
    int columnX = 0;
    auto flush = [&] {
        int labels = 0;
        for (std::size_t k = 0; k < column.size(); ++k) {
            bool covered = false;
            for (std::size_t j = k + 1; j < column.size() && !covered; ++j) covered = column[j].length >= column[k].length;
            const int len = column[k].length;
            if (!covered) tick(columnX, len, len == 8 ? 0.4f : len == 5 ? 0.3f : 0.25f);
            if (column[k].labelled && labels < kLabelsPerColumn) {
                ++labels;
                label(columnX, 3, modMain::FormatTimeString(static_cast<std::int32_t>(column[k].second * 1000), false, ""));
            }
        }
        column.clear();
    };
    for (double i = row->long3; i <= last; i += row->long3) {
        const long long sec = static_cast<long long>(i);
        Mark m{3, sec, false};
        if (sec % row->long8 == 0) m = {8, sec, true};
        else if (sec % row->long5 == 0) m = {5, sec, row->label5};
        const int x = vb::CLng(i / D * W);
        if (!column.empty() && x != columnX) flush();
        columnX = x;
        column.push_back(m);
    }
    flush();
}

}  // namespace vyx::controls::player
