// Where the video window lies in the face, by the fit mode Aspect.
#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace {
// A quotient that fails on a zero divisor, as the arithmetic it follows does.
struct Quotient {
    // Once false it stays false, so one test after several divisions covers them all.
    bool ok = true;
    double operator()(double a, double b) {
        if (b == 0) {
            ok = false;
            return 0;
        }
        return a / b;
    }
};
}  // namespace

// Computes the video rectangle and the scale per axis, stores the rectangle, then hands it to the
// media and to SizeWindows. It does nothing while no media is open.
void ctlDSPlayer::CorrectAspect() {
    if (s_.Status == StatusClosed) return;
    DrawPlaybackOverlay(false);
    const int b = s_.ShowBorder ? 1 : 0;
    const float SW = ScaleWidth(), SH = ScaleHeight();
    // W and H are the room left inside the border. The info box takes its width only when the face
    // is wider than the box: 800 wide with a 200 box and a border leaves 598.
    const float W = SW - (s_.ShowMediaInfo && SW > s_.InfoBoxWidth ? s_.InfoBoxWidth : 0) - 2 * b;
    // A status bar stands in for the bottom border, so with a bar only the top border is taken
    // off: 600 high with a 40 bar and a border leaves 559.
    const float H = SH - (s_.StatusBarHeight == 0 ? 2 * b : s_.StatusBarHeight + b);
    // The display shape: a source with non-square pixels is widened.
    const double par = s_.MediaPixelAspect > 0 ? s_.MediaPixelAspect : 1;
    const double MW = s_.MediaWidth * par, MH = s_.MediaHeight;

    // The fitted size; a failed quotient leaves it 0.
    float fw = 0, fh = 0;
    if (W >= MW && H >= MH) {
        fw = static_cast<float>(MW);
        fh = static_cast<float>(MH);
    } else {
        Quotient q;
        const double r = q(MW, MH);
        const double byWidth = q(W, r);
        if (q.ok) {
            // Full width is tried first, then full height if that is too tall. A 1920 by 1080
            // video in 800 by 400 would need 450 lines, so it becomes about 711 by 400.
            if (byWidth > H) {
                fw = static_cast<float>(H * r);
                fh = H;
            } else {
                fw = W;
                fh = static_cast<float>(byWidth);
            }
        }
    }
    // A face smaller than its border and bar makes W or H negative.
    if (fw < 0) fw = 0;
    if (fh < 0) fh = 0;

    double left = 0, top = 0, width = 0, height = 0, perW = 0, perH = 0;
    bool placed = true;
    switch (s_.Aspect) {
    case 0: {
        Quotient c;
        // The axis with the larger ratio of video to room sets the scale, and the video is
        // enlarged as well as shrunk. A 1000 by 500 video in 800 by 600 has 1.25 against 0.83, so
        // it fills the width at 800 by 400.
        const bool wider = c(MW, W) > c(MH, H);
        if (!c.ok) {
            placed = false;
            break;
        }
        Quotient q;
        if (wider) {
            left = b;
            width = W;
            height = q(W, MW) * MH;
            top = (H - height) / 2 + b;
            perW = perH = q(W, MW);
        } else {
            top = b;
            height = H;
            width = q(H, MH) * MW;
            left = (W - q(H, MH) * MW) / 2 + b;
            perW = perH = q(H, MH);
        }
        placed = q.ok;
        break;
    }
    case 1: {
        // Stretches each axis on its own and ignores the info box, since it starts from SW and not
        // from W.
        left = b;
        top = b;
        width = SW - 2 * b;
        height = SH - s_.StatusBarHeight - 2 * b;
        Quotient qw, qh;
        perW = qw(SW - 2 * b, MW);
        perH = qh(SH - s_.StatusBarHeight - 2 * b, MH);
        break;
    }
    case 2:
        // Shows the video at its own size when there is room and shrinks it otherwise; it is never
        // enlarged.
        if (W > MW && H > MH) {
            width = MW;
            height = MH;
            left = (W - MW) / 2 + b;
            top = (H - MH) / 2 + b;
            perW = perH = 1;
        } else {
            width = fw;
            height = fh;
            left = (W - fw) / 2 + b;
            top = (H - fh) / 2 + b;
            Quotient qw, qh;
            perW = qw(fw, MW);
            perH = qh(fh, MH);
        }
        break;
    case 3: {
        // Halfway between the fitted size and the whole room, so a quarter of the slack remains on
        // each side: 600 in 800 becomes 700 wide with 50 to the left.
        width = fw + (W - fw) / 2.0;
        height = fh + (H - fh) / 2.0;
        left = (W - fw) / 4.0 + b;
        top = (H - fh) / 4.0 + b;
        Quotient qw, qh;
        perW = qw(width, MW);
        perH = qh(height, MH);
        break;
    }
    default:
        placed = false;
        break;
    }
    // When no placement was found the last rectangle stands and is sent on again.
    if (placed) s_.VideoRect = {vb::CLng(left), vb::CLng(top), vb::CLng(width), vb::CLng(height)};
    const VideoRectangle r = s_.VideoRect;
    if (media_) media_->SetVideoPosition(r.left, r.top, r.width, r.height);
    SizeWindows(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width),
                static_cast<float>(r.height), static_cast<float>(perW), static_cast<float>(perH));
}

bool ctlDSPlayer::FullScreenMode() const {
    return s_.Status != StatusClosed && media_ && media_->FullScreen();
}

void ctlDSPlayer::SetFullScreenMode(bool value) {
    if (s_.Status == StatusClosed || !media_) return;
    media_->SetFullScreen(value);
    // The media is asked again after the request, so the record holds the mode it reports and not
    // the one wanted.
    s_.FullScreenRecorded = media_->FullScreen();
}

}  // namespace vyx::controls::player
