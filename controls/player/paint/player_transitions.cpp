// Image transitions: the transition timer brings the composed face in from
// FaceDC over what the canvas shows, one step per tick, then copies the whole
// face, keeps it as the persistent picture and releases FaceDC. The steps
// are rows of one table: where the new face lands and at which alpha.
#include <cmath>
#include <optional>
#include <string>

#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

namespace paint {
// The placement of the new face in one step, from the face size and the progress.
struct TransitionStep {
    double x, y, w, h;        // destination; the source is (0, 0, W, H) unless `wipe`
    bool wipe = false;        // source rectangle = destination rectangle
    enum Alpha { Progress, Low, Opaque } alpha = Progress;
    int oldDx = 0, oldDy = 0;  // push modes: the old face moves by (oldDx, oldDy) × the progress
};
}  // namespace paint

namespace {
using Step = paint::TransitionStep;

std::optional<Step> StepOf(std::int32_t mode, double W, double H, double a) {
    const double f = a / 255.0;
    auto zoom = [&](double g) { return Step{-g * W, -g * H, W + 2 * g * W, H + 2 * g * H, false, Step::Low}; };
    switch (mode) {
    case 1: return Step{0, 0, W, H};
    case 2: case 6: return Step{0, 0, W * f, H, true, mode == 6 ? Step::Low : Step::Progress};
    case 3: case 7: return Step{0, 0, W, H * f, true, mode == 7 ? Step::Low : Step::Progress};
    case 4: case 8: return Step{W - W * f, 0, W * f, H, true, mode == 8 ? Step::Low : Step::Progress};
    case 5: case 9: return Step{0, H - H * f, W, H * f, true, mode == 9 ? Step::Low : Step::Progress};
    case 10: return Step{-(W - W * f), 0, W, H, false, Step::Low};
    case 11: return Step{0, -(H - H * f), W, H, false, Step::Low};
    case 12: return Step{W - W * f, 0, W, H, false, Step::Low};
    case 13: return Step{0, H - H * f, W, H, false, Step::Low};
    case 14: return Step{-(W - W * f), -(H - H * f), W, H, false, Step::Low};
    case 15: return Step{W - W * f, -(H - H * f), W, H, false, Step::Low};
    case 16: return Step{W - W * f, H - H * f, W, H, false, Step::Low};
    case 17: return Step{-(W - W * f), H - H * f, W, H, false, Step::Low};
    case 18: return Step{-(W - W * f), 0, W, H, false, Step::Progress, 1, 0};
    case 19: return Step{0, -(H - H * f), W, H, false, Step::Opaque, 0, 1};
    case 20: return Step{W - W * f, 0, W, H, false, Step::Opaque, -1, 0};
    case 21: return Step{0, H - H * f, W, H, false, Step::Opaque, 0, -1};
    case 22: return zoom(a <= 128 ? a / 100 : (255 - a) / 100);
    case 23: return zoom((255 - a) / 100);
    case 24: return Step{W / 2 - a, 0, 2 * a, H, false, Step::Low};
    case 31: return zoom(0.1 * (255 - a) / 255);
    default: return std::nullopt;
    }
}

}  // namespace

// The labels of the ImageTransEffects values -2, -1, 0, 1, ... 20, in that order.
std::string ctlDSPlayer::ImageEffects() const {
    return "RandomizePush|RandomizeEffect|None|Alpha|ImageToRight|ImageToDown|ImageToLeft|ImageToTop|"
           "AlphaWipeImageToRight|AlphaWipeImageToDown|AlphaWipeImageToLeft|AlphaWipeImageToTop|"
           "AlphaWipePushImageToRight|AlphaWipePushImageToDown|AlphaWipePushImageToLeft|AlphaWipePushImageToTop|"
           "PushImageToRightDown|PushImageToLeftDown|PushImageToLeftTop|PushImageToRightTop|ZoomZoom|ZoomIn|"
           "OpenImagePage";
}

void ctlDSPlayer::FinishTransition(int W, int H) {
    auto alive = alive_;
    tmrTimer.SetEnabled(false);
    s_.TransitionAlpha = 255;
    try {
        if (draw::DeviceContext* target = FaceTarget(); target && faceDC_)
            target->AlphaBlend(0, 0, W, H, *faceDC_, 0, 0, W, H, draw::BlendFunction{});
        KeepCanvasAsPicture();
    } catch (...) {
    }
    ReleaseFace();
    if (s_.Status != StatusClosed) DrawPlaybackOverlay(false);
}

void ctlDSPlayer::tmrTimer_Timer() {
    auto alive = alive_;
    const int W = vb::CLng(ScaleWidth()), H = vb::CLng(ScaleHeight());
    const std::int32_t a = s_.TransitionAlpha;
    // An interval below 1 ms would never tick again and never show the face whole.
    tmrTimer.SetInterval(static_cast<std::uint32_t>(std::max<std::int32_t>(1, s_.EffectSpeed)));
    const std::int32_t step = 10;
    const auto placement = s_.TransitionMode == -1 ? std::nullopt : StepOf(s_.TransitionMode, W, H, a);
    if (a > 255 - step || s_.TransitionMode == -1 || !placement) {
        // A mode without a step finishes at once.
        FinishTransition(W, H);
    } else {
        try {
            DrawTransitionStep(*placement, W, H, a);
        } catch (...) {
        }
        s_.TransitionAlpha = s_.TransitionMode == 31 ? vb::CLng(step * 1.5 + a) : a + step;
    }
    if (!*alive) return;
    Refresh();
    LetMessagesRun();
}

void ctlDSPlayer::DrawTransitionStep(const paint::TransitionStep& st, int W, int H, std::int32_t a) {
    draw::DeviceContext* target = FaceTarget();
    if (!target || !faceDC_) return;
    std::optional<int> alpha;
    switch (st.alpha) {
    case Step::Progress: alpha = a; break;
    case Step::Opaque: alpha = 255; break;
    case Step::Low: {
        // 2 × the nearest whole number of a / W × 25, which must lie in 0..255.
        if (W <= 0) break;
        const double n = std::nearbyint(static_cast<double>(a) / W * 25);
        if (n < 0 || n > 255) break;
        alpha = std::min(255, 2 * static_cast<int>(n));
        break;
    }
    }
    if (!alpha) return;
    const double f = a / 255.0;
    if (st.oldDx != 0 || st.oldDy != 0) {
        // The old face leaves on the far side.
        if (platform::ui::Surface* canvas = Canvas(); canvas && Picture())
            canvas->Blit(*Picture(), vb::CLng(st.oldDx * f * W), vb::CLng(st.oldDy * f * H));
    }
    const int x = vb::CLng(st.x), y = vb::CLng(st.y), w = vb::CLng(st.w), h = vb::CLng(st.h);
    draw::BlendFunction blend;
    blend.sourceConstantAlpha = static_cast<std::uint8_t>(*alpha);
    if (st.wipe) target->AlphaBlend(x, y, w, h, *faceDC_, x, y, w, h, blend);
    else target->AlphaBlend(x, y, w, h, *faceDC_, 0, 0, W, H, blend);
}

}  // namespace vyx::controls::player
