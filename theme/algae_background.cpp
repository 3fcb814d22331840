/*
 * Builds a picture in fixed stages: allocate, paint and tone the ground, apply one effect, then
 * stamp strands over it frame by frame. The public calls pack their arguments into one parameter
 * record and run Generate under a module-wide running mark. Strands, stop request and running mark
 * live in one static state, while the colour and size of the dot being stamped live in the shared
 * brush. Pending messages are handled between frames, so other code can request a stop or try to
 * start a second run in the middle of the first.
 */
#include "theme/algae_background.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"
#include "platform/ui/window_system.h"
#include "theme/algae_brush.h"
#include "theme/algae_effects.h"
#include "theme/algae_ground.h"
#include "theme/dib_picture.h"

namespace modAlgae {
namespace {

namespace draw = vyx::platform::draw;
using vyx::vb::Rnd;

// Shared by all calls. The strands outlive the run so that Strands() can still return them, and
// `running` is what turns a nested call away.
struct ModuleState {
    std::vector<AlgaeStrand> strands;
    float dotX = 0;
    float dotY = 0;
    bool stopRequested = false;
    bool running = false;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

// Clears the running mark on every way out.
struct RunningMark {
    RunningMark() { State().running = true; }
    ~RunningMark() { State().running = false; }
};

// The new picture, showing the source's pixels top-down in the overlap.
draw::PicturePtr NewPicture(const draw::PicturePtr& source, std::int32_t width, std::int32_t height) {
    draw::PicturePtr picture = CreateDIBPicture(width, height, 32);
    if (!picture || !source || !source->Bitmap()) return picture;
    const draw::Dib& from = *source->Bitmap();
    draw::Dib& to = *picture->Bitmap();
    // Only the common area is copied: a 100 × 80 source in a 60 × 200 picture gives 60 columns and
    // 80 rows, and the rest stays as created.
    const int rows = std::min(from.Height(), to.Height());
    const int columns = std::min(from.Width(), to.Width());
    for (int y = 0; y < rows; ++y) std::copy(from.Row(y), from.Row(y) + columns, to.Row(y));
    return picture;
}

// The backup of the ground is read only to take transient strands off again:
// a background drawn once keeps its strands and needs none.
bool BuildCanvas(AlgaeCanvas& canvas, draw::Dib& dib, bool withBackup) {
    // Widened before multiplying, so that a large picture does not overflow int.
    const std::size_t count = static_cast<std::size_t>(dib.Width()) * static_cast<std::size_t>(dib.Height());
    canvas.Pixels = PixelBytes(dib.Bits(), count);
    // Both views cover the same memory: blending works on single bytes, while backup and restore
    // move whole 32-bit pixels.
    canvas.PixelValues = std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(dib.Bits()), count);
    canvas.Width = dib.Width();
    canvas.Height = dib.Height();
    canvas.LastColumn = canvas.Width - 1;
    canvas.LastRow = canvas.Height - 1;
    if (!withBackup) return true;
    try {
        canvas.Backup.assign(count + 1, 0);
    } catch (...) {
        return false;
    }
    return true;
}

// Replaces the strands of the previous call. On false the list is left empty and the caller draws
// no frames, but the ground already painted stays.
bool InitStrands(const AlgaeCanvas& canvas, const AlgaeBackgroundParams& p, bool transient) {
    std::vector<AlgaeStrand>& strands = State().strands;
    strands.clear();
    if (p.StrandCount > kMaxStrands) return false;
    try {
        // One extra element because strands are numbered from 1; element 0 keeps its defaults and
        // is skipped when drawing.
        strands.assign(static_cast<std::size_t>(p.StrandCount) + 1, AlgaeStrand{});
    } catch (...) {
        strands.clear();
        return false;
    }
    for (std::int32_t s = 1; s <= p.StrandCount; ++s) {
        // Each strand gets its own upper limit for the intensity, on top of the minimum 0.3 passed
        // below.
        const float intensityRange = Rnd() * 18.0f;
        // The numbers mean at most 6 dots per segment and 3 plus up to 6 segments. Dot sizes start
        // at an eighth of StrandSize and vary by StrandSize: 16 gives sizes from 2 to 18.
        InitStrand(canvas, strands[static_cast<std::size_t>(s)], 6, 3, 6, p.StrandSize / 8, p.StrandSize, 0.3f,
                   intensityRange, transient, p.StrandColor, p.StrandMaxAlpha, p.StrandMinAlpha, p.SampleColors,
                   p.StrandMode);
    }
    return true;
}

// round(v) as a tone-table index; nothing outside 0..255.
bool ToneIndex(float v, std::size_t& index) {
    if (!std::isfinite(v)) return false;
    // Rounded before the range test, with halves going to the even number by default: 254.5 gives
    // 254, while 255.5 gives 256 and is refused.
    const double k = std::nearbyint(static_cast<double>(v));
    if (k < 0 || k > 255) return false;
    index = static_cast<std::size_t>(k);
    return true;
}

// Stamps each strand once and then turns it a little for the next frame. A segment is a straight
// row of dots from a point on the inner circle to one on the outer circle, both around the
// strand's anchor.
void DrawFrame(AlgaeCanvas& canvas, const ToneTable& tones) {
    ModuleState& st = State();
    BrushState& brush = Brush();
    for (std::size_t s = 1; s < st.strands.size(); ++s) {
        AlgaeStrand& S = st.strands[s];
        S.InnerAngle = S.InnerAngleStart;
        S.OuterAngle = S.OuterAngleStart;
        for (std::int32_t segment = 0; segment < S.SegmentCount; ++segment) {
            st.dotX = static_cast<float>(S.AnchorX + S.InnerRadius * std::cos(static_cast<double>(S.InnerAngle)));
            st.dotY = static_cast<float>(S.AnchorY + S.InnerRadius * std::sin(static_cast<double>(S.InnerAngle)));
            const auto ex = static_cast<float>(S.AnchorX + S.OuterRadius * std::cos(static_cast<double>(S.OuterAngle)));
            const auto ey = static_cast<float>(S.AnchorY + S.OuterRadius * std::sin(static_cast<double>(S.OuterAngle)));
            // Guards the divisions below; a strand without steps draws nothing.
            if (S.StepCount > 0) {
                const float sx = (ex - st.dotX) / static_cast<float>(S.StepCount);
                const float sy = (ey - st.dotY) / static_cast<float>(S.StepCount);
                // A copy, because the key is advanced dot by dot and the next segment must start
                // from the strand's own values again.
                BrushKey k = S.StartKey;
                for (std::int32_t dot = 0; dot < S.StepCount; ++dot) {
                    std::size_t i = 0;
                    // A channel that leaves 0..255 is not clamped: the brush keeps the value of
                    // the dot before it.
                    if (ToneIndex(k.Red, i)) brush.BrushRed = static_cast<std::uint8_t>(tones[i]);
                    if (ToneIndex(k.Green, i)) brush.BrushGreen = static_cast<std::uint8_t>(tones[i]);
                    if (ToneIndex(k.Blue, i)) brush.BrushBlue = static_cast<std::uint8_t>(tones[i]);
                    // Alpha uses the index itself and bypasses the tone table, which changes
                    // colours only.
                    if (ToneIndex(k.Alpha, i)) SetBrushColor(static_cast<std::uint8_t>(i), k.Intensity);
                    SetBrushSize(k.Size, k.Size);
                    StampStrandDot(canvas, st.dotX, st.dotY, S.Transient, S.SolidDot);
                    // The move follows the stamp, so the outer end is not reached: 100 pixels in 4
                    // steps put dots at 0, 25, 50 and 75.
                    st.dotX += sx;
                    st.dotY += sy;
                    k.Red += S.RedStep;
                    k.Green += S.GreenStep;
                    k.Blue += S.BlueStep;
                    k.Alpha += S.AlphaStep;
                    k.Intensity += S.IntensityStep;
                    k.Size += S.SizeStep;
                }
            }
            S.InnerAngle += S.InnerAngleStep;
            S.OuterAngle += S.OuterAngleStep;
        }
        // Only the start angles carry over between frames; the working angles are reset from them
        // at the top of the loop.
        S.InnerAngleStart += S.InnerAngleDrift;
        S.OuterAngleStart += S.OuterAngleDrift;
    }
}

// Lets pending messages run; false when there is no window system (and so
// nothing that could ask a repeating run to stop).
bool YieldAfterFrame() {
    vyx::platform::ui::WindowSystem* sys = vyx::platform::ui::WindowSystem::Current();
    if (!sys) return false;
    // Handlers run here may call RequestStop(), which the frame loop tests next, or
    // DrawAlgaeBackground, which returns at once because `running` is set.
    sys->DoEvents();
    return true;
}

// Takes the parameters by value because a source picture overrides the background mode.
void Generate(draw::PicturePtr& Picture, AlgaeBackgroundParams p) {
    vyx::vb::Randomize();
    const bool hasSource = Picture != nullptr;
    const bool transientFrames = p.Iterations < 2 ? p.RepeatFlag : true;
    // Tested before Picture is replaced, so the caller keeps what was passed in.
    if (p.Height < 1) return;
    if (hasSource) p.BackgroundMode = 3;
    draw::PicturePtr picture = NewPicture(Picture, p.Width, p.Height);
    Picture = picture;  // the source reference goes whatever happens next
    if (!picture) return;
    // From here on the local pointer is used, since handlers run between frames could change the
    // caller's.
    draw::Dib& dib = *picture->Bitmap();
    AlgaeCanvas canvas;
    if (!BuildCanvas(canvas, dib, transientFrames)) return;

    ToneTable tones = BuildToneTable(p.BackTone);
    PaintGround(canvas, p, hasSource, tones);
    // Runs before any strand is drawn, so the effect changes the ground alone.
    ApplyBackgroundEffect(canvas, p.Width, p.Height, p.Effect, p.EffectFactor);
    // Must precede InitStrands, which multiplies the speed factor into each strand's drift. A run
    // that skips it uses the factor left by an earlier call, or 0, which means no turning.
    if (p.Iterations > 1) MeasureSpeedFactor(2);
    if (p.StrandCount > 0 && p.StrandMode >= 0 && InitStrands(canvas, p, transientFrames)) {
        // The ground is finished with its own tone, so the table can be replaced by the one for
        // the strands.
        tones = BuildToneTable(p.StrandTone);
        bool repeat = p.RepeatFlag;
        // The counter is 64 bits wide because a repeating run has no upper limit. A stop request
        // is tested before each frame, the first included.
        for (std::int64_t frame = 0; (frame < p.Iterations || repeat) && !State().stopRequested; ++frame) {
            DrawFrame(canvas, tones);
            if (transientFrames) RestoreStampedAreas(canvas);
            dib.MarkDirty();
            if (!YieldAfterFrame()) repeat = false;
        }
    }
    // Also needed when no frame ran, for instance with no strands, since the ground was painted
    // straight into the bits.
    dib.MarkDirty();
}

}  // namespace

void DrawAlgaeBackground(draw::PicturePtr& Picture, const AlgaeBackgroundParams& params) {
    ModuleState& st = State();
    // Must come before the mark: a nested call that made its own would clear `running` on leaving
    // while the outer run still draws.
    if (st.running) return;
    try {
        RunningMark mark;
        // Cleared only after the check above, so a refused nested call cannot wipe out a stop
        // meant for the outer run.
        st.stopRequested = false;
        Generate(Picture, params);
    } catch (...) {
    }
}

// Arguments go by position, and the last four run start X, end X, end Y, start Y.
void DrawAlgaeBackground(draw::PicturePtr& Picture, std::int32_t Width, std::int32_t Height,
                         std::int32_t StrandColor, std::int32_t BackColor, std::int32_t StrandCount,
                         std::int32_t StrandMode, float StrandSize, std::int32_t StrandMaxAlpha,
                         std::int32_t StrandMinAlpha, std::int32_t Iterations, std::int32_t RepeatFlag,
                         std::int32_t BackgroundMode, std::uint8_t StrandTone, std::uint8_t BackTone,
                         bool SampleColors, std::int32_t CenterX, std::int32_t CenterY, std::uint8_t Shading,
                         std::int32_t Effect, double EffectFactor, float WaveStartX, float WaveEndX, float WaveEndY,
                         float WaveStartY) {
    AlgaeBackgroundParams p;
    p.Width = Width;
    p.Height = Height;
    p.StrandColor = StrandColor;
    p.BackColor = BackColor;
    p.StrandCount = StrandCount;
    p.StrandMode = StrandMode;
    p.StrandSize = StrandSize;
    p.StrandMaxAlpha = StrandMaxAlpha;
    p.StrandMinAlpha = StrandMinAlpha;
    p.Iterations = Iterations;
    // Any nonzero value repeats, so -1 works as well as 1.
    p.RepeatFlag = RepeatFlag != 0;
    p.BackgroundMode = BackgroundMode;
    p.StrandTone = StrandTone;
    p.BackTone = BackTone;
    p.SampleColors = SampleColors;
    p.CenterX = CenterX;
    p.CenterY = CenterY;
    p.Shading = Shading;
    p.Effect = Effect;
    p.EffectFactor = EffectFactor;
    p.WaveStartX = WaveStartX;
    p.WaveEndX = WaveEndX;
    p.WaveEndY = WaveEndY;
    p.WaveStartY = WaveStartY;
    DrawAlgaeBackground(Picture, p);
}

// Acts on a run in progress; a request made while none runs is cleared by the next call.
void RequestStop() { State().stopRequested = true; }

bool StopRequested() { return State().stopRequested; }

// A reference to the live list, which the next call that reaches InitStrands clears and refills.
const std::vector<AlgaeStrand>& Strands() { return State().strands; }

}  // namespace modAlgae
