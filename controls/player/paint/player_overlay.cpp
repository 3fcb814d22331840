// The playback overlay: on every play tick and after changes to the bar the
// canvas goes back to the stored face and the live layer is drawn over it:
// spectrum bars of audio, the media-information box, the status bar's live
// content in its five modes and the subtitle line.
#include <climits>
#include <cmath>

#include "app/time_routines.h"
#include "platform/draw/drawing_routines.h"
#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

namespace {
constexpr std::int32_t kCentred = 37, kRightBottom = 42, kLeftMiddle = 36, kFaceSubtitle = 16489;

// The formatter takes whole milliseconds, so 1.25 seconds is passed as 1250.
std::string T(double seconds) {
    return modMain::FormatTimeString(vb::CLng(seconds * 1000), true, ".");
}
}  // namespace

// Layers are drawn in a fixed order with a try around each, so a failing spectrum does not take
// the info box or the status bar with it.
void ctlDSPlayer::DrawPlaybackOverlay(bool ShowPositionTip) {
    // RedrawPlayer lets messages run before it clears this flag, so a play tick can arrive here
    // while the face is still being finished.
    if (s_.FaceRepainting) return;
    // An enabled timer means an image transition is still putting the face on the canvas; an
    // overlay now would be mixed into it.
    if (tmrTimer.Enabled() || !s_.Refresh) return;
    ++overlays_;
    overlayTips_.push_back(ShowPositionTip);
    auto alive = alive_;
    const int W = vb::CLng(ScaleWidth()), H = vb::CLng(ScaleHeight());
    // Brings back the face stored by KeepCanvasAsPicture. Without it each tick would draw over the
    // bars and texts of the tick before.
    Cls();
    draw::DeviceContext* dc = FaceTarget();
    if (dc) {
        try {
            OverlaySpectrum(*dc, W, H);
        } catch (...) {
        }
        try {
            OverlayInfoBox(W, H);
        } catch (...) {
        }
        try {
            OverlayStatusBar(*dc, W, H, ShowPositionTip);
        } catch (...) {
        }
        // The status bar raises SubtitleChange, and the host's handler may destroy the control, so
        // the flag is tested before Refresh.
        if (!*alive) return;
    }
    Refresh();
}

void ctlDSPlayer::OverlaySpectrum(draw::DeviceContext& dc, int W, int H) {
    if (s_.MediaWidth != 0 || s_.MediaHeight != 0 || !s_.WaveCaptureOn) return;
    if (!ReadWaveBuffer()) return;
    const int b = s_.ShowBorder ? 1 : 0;
    // Aims at about 60 bars: W = 302 with a border gives a step of 5. Rounding shifts the count,
    // as W = 400 gives a step of 7 and 58 bars.
    const int step = s_.ShowBorder ? vb::CLng((W - 2) / 60.0) : vb::CLng(W / 60.0);
    // A step of 0 would keep the loop below from advancing. The size test covers the indexes used
    // there, which run from 500 to 1011.
    if (step < 1 || W <= 0 || s_.SpectrumData.size() < 1024) return;  // too narrow for bars
    // Without a media object the volume counts as -5000, which makes the factor below 0, so no bar
    // is drawn.
    const std::int32_t volume = media_ ? media_->Volume() : -5000;
    const auto dark = static_cast<std::uint32_t>(ShadeOf({paint::Base::Face, -0.3f}));
    const auto light = static_cast<std::uint32_t>(ShadeOf({paint::Base::Face, 0.1f}));
    for (int x = 0; x < W; x += step) {
        // Spreads the width over the samples from 500 up: x = 0 reads 500, and the middle of the
        // face reads 756.
        const int index = vb::CLng(static_cast<double>(x) / W * 1023 / 2 + 500);
        const double element = s_.SpectrumData[static_cast<std::size_t>(index)];
        std::int32_t v = vb::CLng(s_.IsWindows7 ? element * 10 : element);
        if (v <= 0) continue;
        // The product must fit 32 bits; otherwise the bar keeps its unscaled height.
        const std::int64_t product = static_cast<std::int64_t>(volume + 5000) * v;
        // Volume -5000 to 0 becomes a factor from 0 to 1. At -2500 a bar of 40 shrinks to 20.
        if (product >= INT32_MIN && product <= INT32_MAX) v = vb::CLng(static_cast<double>(product) / 5000);
        if (v <= 0) continue;
        int top = H - s_.StatusBarHeight - v - 1;
        int height = v;
        // With H = 100, a bar of 20 and v = 90, top is -11, so the height drops to 79 and the foot
        // of the bar stays where it was.
        if (top < 0) {  // cut off at the top of the face
            height += top;
            top = 0;
        }
        // One pixel less than the step leaves a gap between neighbouring bars.
        if (height > 0) controls::DrawGradient(dc, x + b, top, step - 1, height, 270, dark, light);
    }
}

void ctlDSPlayer::OverlayInfoBox(int W, int H) {
    if (!s_.ShowMediaInfo || W <= s_.InfoBoxWidth || s_.Status == StatusClosed) return;
    // The box's font stays the control's font afterwards.
    s_.Font.Size = 7;
    s_.Font.SetBold(true);
    draw::DeviceContext* dc = CanvasDC();
    if (!dc) return;
    const draw::Font font = s_.Font.ToFont();
    // The old font is kept because it must be selected again before the local font is destroyed;
    // GDI does not delete a font that is in use by a context.
    const draw::Font before = dc->SelectFont(font);
    const int oldMode = dc->SetBkMode(1);  // transparent
    const Colour label = controls::ContrastShade(s_.BackColor, 0.7f);
    const Colour value = controls::ContrastShade(s_.BackColor, 0.3f);
    const bool noVideo = s_.MediaWidth == 0 && s_.MediaHeight == 0;
    // Without video the box sits at the left edge. Over video it moves to the right: W = 640 and a
    // box of 150 give 499.
    const int left = noVideo ? 9 : W - s_.InfoBoxWidth + 9;
    const int lineHeight = dc->GetTextExtent("M").cy;
    CurrentY = 6;
    bool fits = true;
    // Once a line does not fit, fits stays false and the later lines are dropped too, so no
    // shorter text slips in out of order.
    auto print = [&](Colour colour, const std::string& text) {
        if (!fits) return;
        // With H = 100, a bar of 20 and lines of 12, a line must end above 79. Starting at 6, six
        // lines fit, the last one ending at 78.
        if (!(CurrentY + lineHeight < H - s_.StatusBarHeight - 1)) {
            fits = false;
            return;
        }
        CurrentX = static_cast<float>(left);
        dc->SetTextColor(static_cast<draw::ColorRef>(colour));
        dc->TextOut(left, static_cast<int>(CurrentY), text);
        CurrentY += static_cast<float>(lineHeight);
    };
    const double P = GraphPosition(), D = GraphDuration();
    const double A = s_.SetTagStart, B = s_.SetTagEnd;
    // The points are compared with the duration rounded to milliseconds. For D = 12.3456 a point
    // at 12.346 lies past D but still counts as in range.
    const double Dr = vb::Round(D, 3);
    print(label, "Current Position:");
    print(value, T(P));
    print(label, "Duration:");
    print(value, T(D));
    if (A < 0 || A > Dr || B < 0 || B > Dr) {
        print(label, "Time Point:");
        print(value, "Out of range");
    } else if (A > 0 && B > 0) {
        print(label, "Time Point:");
        print(value, "1, " + T(A));
        print(value, "2, " + T(B));
        print(value, "[-] " + T(B - A));
    }
    if (s_.MediaWidth > 0 && s_.MediaHeight > 0) {
        print(label, "Media Info:");
        print(value, std::to_string(s_.MediaWidth) + "x" + std::to_string(s_.MediaHeight) + " / " +
                         vb::Format(s_.FramesPerSecond, "#0.00") + "fps");
    }
    // Text without a line break is not shown at all; otherwise each line is cut to 23 characters
    // to stay inside the box.
    if (s_.MediaInfoString.find("\r\n") != std::string::npos) {
        for (const std::string& line : vb::Split(s_.MediaInfoString, "\r\n")) print(value, vb::Left(line, 23));
    }
    dc->SetBkMode(oldMode);
    dc->SelectFont(before);
}

// The current cue at the position less the offset; a cue starting at 0 is never current.
void ctlDSPlayer::LookUpSubtitle() {
    const double p = GraphPosition(), o = s_.SubtitleTimeOffset;
    const std::vector<std::string>& cues = s_.SubtitleCues;
    // Entry 0 is skipped. The others read "start->end|text", with an optional further "|" that
    // ends the text; entries without both marks in that order are passed over.
    for (std::size_t i = 1; i < cues.size(); ++i) {
        const std::string& cue = cues[i];
        const std::size_t arrow = cue.find("->"), bar = cue.find('|');
        if (arrow == std::string::npos || bar == std::string::npos || bar < arrow) continue;
        const double st = TimeToSec(cue.substr(0, arrow), true);
        const double en = TimeToSec(cue.substr(arrow + 2, bar - arrow - 2), true);
        // The start belongs to the cue and the end does not. With an offset of 2, a cue from 5 to
        // 8 is current for positions from 7 up to, but not including, 10.
        if (st > 0 && st <= p - o && p - o < en) {
            const std::size_t next = cue.find('|', bar + 1);
            s_.CurrentSubtitleText = cue.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        } else if (en > 0 && p - o > en) {
            // Relies on cues sorted by time: those already over clear the text, then the current
            // one sets it, and later ones leave it alone. An ended cue placed after the current
            // one would wipe it.
            s_.CurrentSubtitleText.clear();
        }
    }
}

void ctlDSPlayer::OverlayStatusBar(draw::DeviceContext& dc, int W, int H, bool ShowPositionTip) {
    const int S = s_.StatusBarHeight;
    if (S <= 0 || (s_.Status != StatusPlaying && s_.Status != StatusPaused)) return;
    auto alive = alive_;
    // The live strip is at most 17 pixels high: a bar of 40 gives 17, a bar of 12 gives 10.
    const int h = S > 17 ? 17 : S - 2;
    const int b = s_.ShowBorder ? 1 : 0;
    // The fill takes the middle three fifths of the strip. With H = 200 and h = 17 it starts at
    // 186 and is 10 high.
    const int yF = vb::CLng(h / 5.0 + H - h), hF = vb::CLng(0.6 * h);
    const double D = GraphDuration(), P = GraphPosition();
    // Media without a usable duration gets no time marks, because X divides by D. X may therefore
    // be called only where known holds.
    const bool known = D > 0 && std::isfinite(D);
    auto X = [&](double t) { return vb::CLng(t / D * W); };
    // Flat styles fill with one colour, soft ones with a slight gradient, and the rest with a
    // stronger one. The drag shades further down follow the same grouping.
    const bool flat = s_.Style == 0 || s_.Style == 10 || s_.Style == 18 || s_.Style == 27;
    const bool soft = s_.Style == 25 || s_.Style == 26;
    auto Pos = [&](float f) {
        return f == 0 ? static_cast<std::uint32_t>(s_.PositionColor)
                      : controls::AdjustColorBrightness(static_cast<std::uint32_t>(s_.PositionColor), f);
    };
    auto C = [&](float f) { return static_cast<std::uint32_t>(controls::ContrastShade(s_.BarColor, f)); };
    const bool zoomed = s_.MouseDragKind == 2 && s_.ZoomText;
    // Filled by position in the calls below, so the order of the fields is part of the contract.
    // An empty font stands for the control's own font.
    struct Text {
        std::uint32_t colour;
        int x1, y1, x2, y2;
        std::int32_t format;
        int dx = 0, dy = 0;
        std::string font;
        std::int32_t size;
        bool bold;
        bool styles = true;  // italic, underline and strikethrough from Font
        bool shadow = true;
        std::int64_t shadowColour = -1;
        bool italic = true;
    };
    auto text = [&](const std::string& s, const Text& t) {
        try {
            controls::DrawCaptionEx(dc, s, t.colour, t.x1, t.y1, t.x2, t.y2, t.format, t.dx, t.dy,
                                    t.font.empty() ? s_.Font.Name : t.font, t.size, t.bold,
                                    t.styles && t.italic && s_.Font.Italic, t.styles && s_.Font.Underline,
                                    t.styles && s_.Font.Strikethrough, true, t.shadow, t.shadowColour);
        } catch (...) {
        }
    };
    auto fill = [&](int x, int w) {
        const std::uint32_t c1 = flat ? Pos(0) : soft ? Pos(0.05f) : Pos(0.1f);
        const std::uint32_t c2 = flat ? Pos(0) : soft ? Pos(0) : Pos(-0.1f);
        controls::DrawGradient(dc, x, yF, w, hF, 270, c1, c2);
    };
    const Text valueRow{C(0.5f), 1, vb::CLng(H - 0.6 * S), W - 1, H - 1, kCentred, 0, 0, "",
                        vb::CLng(zoomed ? S / 3.5 : S / 4.0), true};
    const std::int32_t mode = s_.StatusBarCurrentMode;
    if (mode == 2) {
        // The fill starts inside the border: with W = 301, a border and volume 50 it is 150 wide.
        fill(b, vb::CLng((W - b) * s_.ShownVolume / 100));
        std::string v = std::to_string(vb::CLng(s_.ShownVolume)) + "%";
        if (s_.ControlSystemVolume && mixer_) {
            const std::string name = mixer_->Name();
            // The mixer name is cut at its first NUL, which would otherwise end up in the middle
            // of the caption. Without a NUL, find gives npos and the whole name is kept.
            v = name.substr(0, name.find('\0')) + " " + v;
        }
        text(v, valueRow);
        return;
    }
    if (mode == 3) {
        // Speed 2 fills the bar and normal speed reaches the middle, which matches the speed scale
        // of the face, where 1x stands at half the width.
        fill(b, vb::CLng((W - b) * s_.Speed * 0.5));
        text(vb::Format(s_.Speed, "0.0") + "x", valueRow);
        return;
    }
    if (mode == 4) {
        text(s_.InfoBarString, {C(0.5f), 6, H - S, W - 6, H - 1, kCentred, 0, 0, "",
                                vb::CLng(zoomed ? S / 3.5 : S / 4.0), false, true, false, -1});
        return;
    }
    const double A = s_.SetTagStart, B = s_.SetTagEnd;
    if (known) {
        if (ShowPositionTip) {
            const int x = X(P);
            text(T(P), {C(0.35f), x - 60, H - S, x + 60, H - 1, kCentred, 0, 0, "Trebuchet MS", 7, false, false, true,
                        controls::ContrastShade(s_.BarColor, -0.5f)});
        }
        const int x = X(P);
        controls::DrawLine(dc, x, H - S + 1, x, H - b, 1, C(0.25f), draw::rop2::CopyPen);
        if (s_.StatusBarHotSpot == 3 && s_.MouseDragKind == 2) {
            const int xb = X(B);
            controls::DrawLine(dc, xb, H - S + 1, xb, H - b, 1, C(0.25f), draw::rop2::CopyPen);
        }
        int x0, x1;
        // With D = 100, W = 400, no border, A = 25 and B = 75 the range runs from 100 to 300. With
        // B unset it reaches the end of the bar. A B at or before A takes the whole bar, which
        // mode 0 then fills with AlertColor.
        if (!(B > 0) || B > A) {
            x0 = X(A) + b;
            x1 = vb::CLng((W - b) * (B > A ? B : D) / D);
        } else {
            x0 = b;
            x1 = W - b;
        }
        const auto lightMark = Pos(0.35f), darkMark = Pos(-0.15f);
        // A division into equal parts replaces the range between the two points, so neither its
        // fill nor its handles are drawn.
        if (s_.SetTagPart >= 1) {
            const double p = s_.SetTagPart;
            const int d = vb::CLng((W - 1) / p);
            // With W = 401 and 4 parts d is 100 and the limit is 351, so marks fall at 100, 200
            // and 300. Stopping half a part early leaves out a mark at the right end, and a d of 0
            // would never advance.
            if (d >= 1)
                for (int t = d; t <= vb::CLng(W - (W - 1) / p / 2); t += d)
                    controls::DrawLine(dc, t, vb::CLng(h / 5.0 + H - h + 2), t, vb::CLng(H - h / 5.0 - 1), 1, lightMark,
                                       draw::rop2::CopyPen);
        } else {
            if (mode == 0 && (A > 0 || B > 0)) {
                const bool invalid = (A > 0 && B > 0 && A == B) || (B > 0 && B < A) || A < 0 ||
                                     A > vb::Round(D, 3) || B < 0 || B > D;
                if (invalid) {
                    controls::DrawGradient(dc, x0, yF, x1 - x0, hF, 270, static_cast<std::uint32_t>(s_.AlertColor),
                                           static_cast<std::uint32_t>(s_.AlertColor));
                } else {
                    // The fill gets darker while a point is being dragged.
                    const bool dragging = s_.StatusBarHotSpot > 0 && s_.MouseDragKind == 2;
                    std::uint32_t c1, c2;
                    if (flat) c1 = c2 = Pos(dragging ? -0.1f : 0);
                    else if (soft) c1 = Pos(dragging ? -0.05f : 0.05f), c2 = Pos(dragging ? -0.1f : 0);
                    else c1 = Pos(dragging ? 0 : 0.1f), c2 = Pos(dragging ? -0.2f : -0.1f);
                    controls::DrawGradient(dc, x0, yF, x1 - x0, hF, 270, c1, c2);
                }
            }
            if (s_.MouseDragKind > 0 && mode == 0) {
                // -1 means no handle. The same test below also drops a handle whose place would be
                // left of the bar.
                int gx = -1;
                if (s_.StatusBarHotSpot == 1 && A <= D) gx = x0;
                else if (s_.StatusBarHotSpot == 2 && B <= D) gx = x1;
                if (gx >= 0) {
                    controls::DrawGradient(dc, gx - 4, H - h + 1, 8, h - 3, 0, lightMark, flat || soft ? lightMark : darkMark);
                    controls::DrawLine(dc, gx - 4, H - h + 1, gx + 4, H - h + 1, 1, darkMark, draw::rop2::CopyPen);
                    controls::DrawLine(dc, gx - 4, H - 3, gx + 4, H - 3, 1, darkMark, draw::rop2::CopyPen);
                    controls::DrawLine(dc, gx - 4, H - h + 1, gx - 4, H - 3, 1, darkMark, draw::rop2::CopyPen);
                    controls::DrawLine(dc, gx + 4, H - h + 1, gx + 4, H - 2, 1, darkMark, draw::rop2::CopyPen);
                    controls::DrawLine(dc, gx, yF, gx, vb::CLng(H - 1 - h / 5.0), 1, lightMark, draw::rop2::CopyPen);
                }
            }
        }
    }
    if (mode == 1) {
        text(T(P) + " / " + T(D), {C(0.5f), 6, H - S, W - 6, H - 1, kRightBottom, 0, 0, "Trebuchet MS",
                                   vb::CLng(zoomed ? S / 4.0 : S / 4.5), true, false});
        std::string line;
        if (s_.SubtitleLoaded && !ShowPositionTip) {
            LookUpSubtitle();
            line = s_.CurrentSubtitleText;
        }
        // Raised on each pass, with an empty line when there is no subtitle or the position tip
        // hides it, so the host can clear its own display. On false the method ends without
        // touching another member.
        if (!Raise(SubtitleChange, line)) return;
        if (!line.empty())
            text(line, {C(0.5f), 6, H - S, W - 6, H - 1, kCentred, 0, 0, "", vb::CLng(zoomed ? S / 2.5 : S / 3.0),
                        s_.Font.Bold});
        return;
    }
    if (s_.ModeStyle == 3)
        text(StatusText(), {C(0.5f), 6, H - S, W - 7, H - 2, kRightBottom, 1, 1, "", vb::CLng(S / 4.5), true, true,
                            true, controls::ContrastShade(s_.BarColor, -0.5f)});
    if (s_.SubtitleLoaded && !s_.StatusBarSubtitleSupported && s_.StatusBarHotSpot != 1 && s_.StatusBarHotSpot != 2) {
        LookUpSubtitle();
        // A copy, since the host's handler runs before the line is drawn and could change the
        // member meanwhile.
        const std::string line = s_.CurrentSubtitleText;
        if (!Raise(SubtitleChange, line) || line.empty()) return;
        // Video leaves just the bar for the line. Audio has a free face, so there the line goes
        // above the bar, with a size taken from the face height.
        if (s_.MediaWidth != 0 || s_.MediaHeight != 0) {
            Text t{C(0.9f), 6, vb::CLng(H - 0.6 * S), W - 7, H - 1, kLeftMiddle, 0, 0, "",
                   controls::ScaleCapped(S, zoomed ? 0.4f : 0.3f, 24), false, true, true,
                   controls::ContrastShade(s_.BackColor, -0.5f)};
            t.italic = false;
            text(line, t);
        } else {
            text(line, {static_cast<std::uint32_t>(controls::ContrastShade(s_.BackColor, 0.5f)), 10, 10, W - 11,
                        H - S - 11, kFaceSubtitle, 0, 0, "", controls::ScaleCapped(H - S, zoomed ? 0.1f : 0.075f, 24),
                        false, true, true, controls::ContrastShade(s_.BackColor, -0.5f)});
        }
    }
}

// The third look's status text: the cut points and their length, or the position.
std::string ctlDSPlayer::StatusText() {
    // A text set by the host replaces the computed one in full.
    if (!s_.StatusBarString.empty()) return s_.StatusBarString;
    const double A = s_.SetTagStart, B = s_.SetTagEnd, D = GraphDuration(), Dr = vb::Round(D, 3);
    // A second point before the first counts as out of range too, but a B of 0 means not set and
    // passes.
    if (A < 0 || A > Dr || B < 0 || B > Dr || (B > 0 && B < A)) return T(D) + " < Out of range >";
    // A start of 0 is valid once an end is set: A = 0 and B = 30 show both times and a length of
    // 30 seconds.
    if ((A > 0 && B > A) || (A == 0 && B > 0)) return T(A) + " / " + T(B) + " < " + T(B - A) + " >";
    // With just a start the cut runs to the end, so D = 100 and A = 40 give a length of 60
    // seconds. Two equal points above 0 match neither case and show the position.
    if (A > 0 && B == 0) return T(A) + " / " + T(D) + " < " + T(D - A) + " >";
    return T(GraphPosition()) + " / " + T(D);
}

}  // namespace vyx::controls::player
