// The one redraw path of the button: four cached state pictures, the window
// region, the cross-fade between pictures, FlashButton and the progress value.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "controls/button/button_rows.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_types.h"
#include "platform/runtime/vb.h"
#include "platform/ui/timer_control.h"
#include "controls/common/kept_records.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };

// The corners a ShowBorder value squares when ShowCorner is on.
unsigned SquaredCorners(std::int32_t showBorder) {
    switch (showBorder) {
    case 2: return TopLeft | BottomLeft;
    case 3: return TopLeft | TopRight;
    case 4: return TopRight | BottomRight;
    case 5: return BottomLeft | BottomRight;
    case 6: case 7: return TopLeft | TopRight | BottomLeft | BottomRight;
    case 8: return TopLeft | TopRight;
    default: return 0;
    }
}

}  // namespace

void ctlButton::RefreshButton(std::string Reason, std::int32_t Status, bool FadeIn, std::int32_t Interval,
                              bool Rerender) {
    // Only this request: what its fade step runs is drawn as ever.
    const bool tracked = std::exchange(trackedStep_, false);
    if (Rerender && !tracked) ++lookChanges_;
    if (!Refresh_) return;
    KeepRecord(redraws_, std::move(Reason), Status, FadeIn, Interval, Rerender);
    if (Rerender) {
        if (UseGDIPlus_ && !gdipStarted_) {
            if (draw::gdip::Startup(gdipToken_) == draw::gdip::Status::Ok) gdipStarted_ = true;
            else UseGDIPlus_ = false;  // not marked: the stored choice stays
        }
        const bool started = gdipStarted_;
        RenderStatePictures(tracked);
        SetButtonRegion();
        if (started) {
            draw::gdip::Shutdown(gdipToken_);
            gdipStarted_ = false;
        }
    }
    if (Enabled_ && Ambient().UserMode && ShowEffect_ && FadeIn && tmrTimer_ &&
        !(formReset_ && ShowsStatePicture(Rerender))) {
        fadeAlpha_ = 1;
        tmrTimer_->SetInterval(static_cast<std::uint32_t>(std::max(1, Interval)));
        tmrTimer_->SetEnabled(true);
    } else {
        fadeAlpha_ = 255;
        FadeStep();
    }
}

// Only the picture shown is drawn now; the other three are drawn from the
// same look when the state first turns to them (or when the look is about to
// change without a re-render, KeepStaleLook), so a run of property changes on
// a button nobody hovers costs one picture each, not four.
void ctlButton::RenderStatePictures(bool tracked) {
    for (int k = 0; k < 4; ++k) {
        if (k != Status_) {
            if (k == statusShown_) shownChange_.reset();
            staleStates_ |= 1u << k;
            statePictures_[k].reset();
            drawnLooks_[k].reset();
            continue;
        }
        if (tracked && RenderChangedParts(k)) {
            staleStates_ &= ~(1u << k);
            continue;
        }
        RenderStatePicture(k);
    }
}

void ctlButton::RenderStatePicture(int k) {
    if (k == statusShown_) shownChange_.reset();
    staleStates_ &= ~(1u << k);
    statePictures_[k].reset();
    drawnLooks_[k].reset();
    const int W = ScaleWidth(), H = ScaleHeight();
    // A fresh bitmap is zero-filled: what no layer paints is black.
    draw::DibPtr bmp = draw::DeviceContext::CreateCompatibleBitmap(W, H);
    if (!bmp) return;  // a size of 0 has no picture
    auto dc = std::make_unique<draw::DeviceContext>(std::move(bmp));
    try {
        DrawButton(*dc, Checked_ ? 2 : k);
    } catch (...) {
    }
    statePictures_[k] = std::move(dc);
    drawnLooks_[k] = LookNow();
}

// A progress step changes a few columns of the fill, a new caption the boxes
// of the old and the new text: those are cleared to the fresh bitmap's zero
// and drawn again through a clip, every layer as a whole render draws it
// there; the rest of the picture stays.
bool ctlButton::RenderChangedParts(int k) {
    const std::unique_ptr<draw::DeviceContext>& picture = statePictures_[k];
    const std::optional<DrawnLook>& drawn = drawnLooks_[k];
    if (!picture || !DrawnInTheLookNow(k)) return false;
    const draw::DibPtr& bits = picture->Bitmap();
    const int W = ScaleWidth(), H = ScaleHeight();
    if (!bits || bits->Width() != W || bits->Height() != H) return false;
    const int state = Checked_ ? 2 : k;
    std::optional<draw::Region> changed = FillChange(state, drawn->value, Value_);
    if (!changed) return false;
    if (drawn->caption != Caption_) {
        const std::optional<draw::Region> text = TextChange(k, drawn->caption);
        if (!text) return false;
        changed = changed->United(*text);
    }
    const draw::Region inside = changed->Intersected(draw::Region::FromRect(0, 0, W, H));
    if (!inside.IsEmpty()) {
        bits->Clear(inside.Rects());
        // A context of its own: each render starts from a fresh one.
        draw::DeviceContext dc(bits);
        dc.SelectClipRegion(&inside);
        // A progress step's columns that miss where the caption reaches (the
        // only text) would lay the caption out only to draw none of it.
        textsClipped_ = CaptionComment_.empty() && Title_.empty() && knownReach_ &&
                        knownReach_->look == lookChanges_ && knownReach_->state == k && knownReach_->width == W &&
                        knownReach_->height == H && knownReach_->caption == Caption_ &&
                        inside.Intersected(draw::Region::FromRect(knownReach_->reach)).IsEmpty();
        try {
            DrawButton(dc, state);
        } catch (...) {
        }
        textsClipped_ = false;
        if (k == statusShown_ && shownChange_) shownChange_ = shownChange_->Union(inside.Bounds());
    }
    drawnLooks_[k] = LookNow();
    ++partRenders_;
    return true;
}

void ctlButton::RenderIfStale(int k) {
    if (k < 0 || k > 3 || !(staleStates_ & (1u << k))) return;
    const bool started = UseGDIPlus_ && !gdipStarted_ && draw::gdip::Startup(gdipToken_) == draw::gdip::Status::Ok;
    if (started) gdipStarted_ = true;
    RenderStatePicture(k);
    if (started) {
        draw::gdip::Shutdown(gdipToken_);
        gdipStarted_ = false;
    }
}

void ctlButton::KeepStaleLook() {
    for (int k = 0; k < 4 && staleStates_; ++k) RenderIfStale(k);
}

void ctlButton::SetButtonRegion() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    const int W = ScaleWidth(), H = ScaleHeight();
    draw::Region rgn;
    if (ShowCorner_) {
        rgn = draw::Region::RoundRect(0, 0, W + 1, H + 1, 3, 3);
        const int cx = vb::CLng((W + 1) / 2.0), cy = vb::CLng((H + 1) / 2.0);
        const unsigned sq = SquaredCorners(ShowBorder_);
        if (sq & TopLeft) rgn = rgn.United(draw::Region::FromRect(0, 0, cx, cy));
        if (sq & TopRight) rgn = rgn.United(draw::Region::FromRect(cx, 0, W + 1, cy));
        if (sq & BottomLeft) rgn = rgn.United(draw::Region::FromRect(0, cy, cx, H + 1));
        if (sq & BottomRight) rgn = rgn.United(draw::Region::FromRect(cx, cy, W + 1, H + 1));
    } else {
        rgn = draw::Region::FromRect(0, 0, W + 1, H + 1);
    }
    // The same shape again would only have the whole button painted and
    // presented once more.
    if (const draw::Region* current = sys->WindowRegion(hWnd()); current && *current == rgn) return;
    sys->SetWindowRegion(hWnd(), std::move(rgn), true);
}

// A press resets every button of the form to its normal state: for a button
// that shows it already, a fade would blend the picture the back buffer holds
// over itself at every step, every step the same pixels, for a second or more
// (dozens of buttons at once). It is shown at once instead. A change of state
// fades as ever.
bool ctlButton::ShowsStatePicture(bool rerendered) {
    if (rerendered || Status_ != statusShown_ || Status_ < 0 || Status_ > 3 || !backBuffer_ ||
        (tmrTimer_ && tmrTimer_->Enabled()))
        return false;
    RenderIfStale(Status_);
    const std::unique_ptr<draw::DeviceContext>& picture = statePictures_[Status_];
    if (!picture) return false;
    const draw::Dib* shown = backBuffer_->Bitmap().get();
    const draw::Dib* target = picture->Bitmap().get();
    if (!shown || !target || shown->Width() != target->Width() || shown->Height() != target->Height() ||
        shown->BottomUp() != target->BottomUp())
        return false;
    cairo_surface_flush(shown->Surface());
    cairo_surface_flush(target->Surface());
    return std::memcmp(shown->Bits(), target->Bits(), shown->ByteSize()) == 0;
}

void ctlButton::FadeStep() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    std::shared_ptr<bool> alive = alive_;
    const int W = ScaleWidth(), H = ScaleHeight();
    if (!backBuffer_ || backBuffer_->Width() != W || backBuffer_->Height() != H) {
        draw::DibPtr bmp = draw::DeviceContext::CreateCompatibleBitmap(W, H);
        backBuffer_ = bmp ? std::make_unique<draw::DeviceContext>(std::move(bmp)) : nullptr;
        shownChange_.reset();
    }
    if (fadeAlpha_ >= 255) {
        if (tmrTimer_) tmrTimer_->SetEnabled(false);
        fadeAlpha_ = 255;
    } else {
        // Towards normal the fade starts slowly and ends faster.
        fadeAlpha_ += Status_ != 0 ? 15 : vb::CLng(fadeAlpha_ / 255.0 * 5 + 2);
        fadeAlpha_ = std::min(fadeAlpha_, 255);
    }
    RenderIfStale(Status_);
    if (Status_ >= 0 && Status_ <= 3 && backBuffer_ && statePictures_[Status_]) {
        draw::BlendFunction bf;
        bf.sourceConstantAlpha = static_cast<std::uint8_t>(fadeAlpha_);
        // A whole blend over the picture the back buffer shows already copies
        // every pixel onto itself but for the few a progress step changed.
        if (fadeAlpha_ >= 255 && statusShown_ == Status_ && shownChange_) {
            const draw::Rect& r = *shownChange_;
            if (!r.IsEmpty())
                backBuffer_->AlphaBlend(r.left, r.top, r.Width(), r.Height(), *statePictures_[Status_], r.left, r.top,
                                        r.Width(), r.Height(), bf);
        } else {
            backBuffer_->AlphaBlend(0, 0, W, H, *statePictures_[Status_], 0, 0, W, H, bf);
        }
        statusShown_ = fadeAlpha_ >= 255 ? Status_ : -1;
        if (statusShown_ >= 0) shownChange_.emplace();
        else shownChange_.reset();
        blendedAt_ = sys->GetHost().TickCount();
        KeepRecord(blends_, Status_, fadeAlpha_, *blendedAt_);
    }
    // The window shows the back buffer; repaints keep the last blend. Only
    // the pixels that differ from what it shows are copied and presented: a
    // progress step changes a few columns.
    if (ui::Surface* s = Canvas(); s && backBuffer_ && s->Width() == W && s->Height() == H) {
        const draw::Dib& d = *backBuffer_->Bitmap();
        ui::Rect changed{W, H, 0, 0};
        for (const ui::Rect& run : s->CopyDiffering([&d](int y) { return d.Row(y); }))
            changed = {std::min(changed.left, run.left), std::min(changed.top, run.top),
                       std::max(changed.right, run.right), run.bottom};
        // The surface already holds the picture: the paint a window receives
        // would only present all of it again. A blend that changed no pixel
        // is still shown once more, whole.
        const bool paintDue = sys->NeedsPaint(hWnd());
        sys->InvalidateRect(hWnd(), changed.IsEmpty() ? nullptr : &changed);
        if (!paintDue) sys->ValidateRect(hWnd());
    }
    if (tmrTimer_ && tmrTimer_->Enabled())
        tmrTimer_->SetInterval(static_cast<std::uint32_t>(std::max(1, EffectSpeed_)));
    // A step run by the pump of another step (its timer came due meanwhile)
    // lets that pump go on instead of starting one more: on a slow machine
    // every pump would fire the next step inside it, without end.
    if (fadePumps_ == 0) {
        ++fadePumps_;
        struct Done {
            ~Done() { --fadePumps_; }
        } done;
        sys->DoEvents();
    }
    (void)alive;
}

const draw::Dib* ctlButton::StatePicture(int state) {
    if (state < 0 || state > 3) return nullptr;
    RenderIfStale(state);
    if (!statePictures_[state]) return nullptr;
    return statePictures_[state]->Bitmap().get();
}

const draw::Dib* ctlButton::BackBuffer() const { return backBuffer_ ? backBuffer_->Bitmap().get() : nullptr; }

void ctlButton::ReleaseStateBitmaps() {
    for (auto& p : statePictures_) p.reset();
    shownChange_.reset();
}

void ctlButton::FlashButton(std::int32_t newValue, std::int32_t IntervalMilliseconds) {
    SetStatus(newValue);
    if (!tmrTimerHover_) return;
    tmrTimerHover_->SetInterval(static_cast<std::uint32_t>(std::max(0, IntervalMilliseconds)));
    tmrTimerHover_->SetEnabled(true);
}

void ctlButton::PauseUntil(std::uint32_t due) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    // A pause, not a wait for input: messages run once per drawn step, in
    // its fade step.
    sys->GetHost().SleepUntil(due);
}

bool ctlButton::StepChangesFill() const {
    if (Status_ < 0 || Status_ > 3) return true;
    const std::optional<DrawnLook>& drawn = drawnLooks_[Status_];
    if (!DrawnInTheLookNow(Status_) || drawn->caption != Caption_) return true;
    const std::int32_t W = ScaleWidth();
    return ProgressWidthAt(W, drawn->value) != ProgressWidthAt(W, Value_);
}

bool ctlButton::StepReachesScreen(std::uint32_t at, std::uint32_t nextPictureAt) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return true;
    // A step inside the pump of another step is not presented before the
    // next one is drawn over it: no pump runs between them.
    if (fadePumps_ > 0) return false;
    const std::uint32_t frame = sys->GetHost().FrameIntervalMs();
    if (nextPictureAt - at < frame) return false;
    // A picture drawn late (a busy real host) may come after `at`.
    return !blendedAt_ || static_cast<std::int32_t>(at - *blendedAt_) >= static_cast<std::int32_t>(frame);
}

// ---- progress
void ctlButton::SetMax(double m) {
    if (!std::isfinite(m)) return;
    const double top = std::max(m, 0.0);
    if (Value_ > top) {
        Value_ = top;
        Mark(ButtonProp::Value);
    }
    // A report sets the same maximum again and again: the look stays.
    const bool same = m == Max_;
    Max_ = m;
    Mark(ButtonProp::Max, !same);
    trackedStep_ = same;
    Redraw("Max", true, true);
}

void ctlButton::SetMin(double m) {
    if (!std::isfinite(m)) return;
    Min_ = m;
    Mark(ButtonProp::Min);
    Redraw("Min", true, true);
}

void ctlButton::SetValue(double v) {
    if (!std::isfinite(v) || v == Value_) return;
    std::shared_ptr<bool> alive = alive_;
    // A negative Max has no fill: the value stays at 0.
    v = std::clamp(v, 0.0, std::max(Max_, 0.0));
    if (v != Value_) {
        const std::int32_t d = vb::CLng(v - Value_);
        if (d > 1) {
            // Ten steps 5 ms apart, the value itself 5 ms after the last.
            // A screen shows a picture a frame: only the steps that would
            // stay a whole frame are drawn (and pumped), the others would be
            // drawn over before they were seen, and the waits between two
            // drawn steps are one wait.
            constexpr std::uint32_t kStepMs = 5, kSteps = 10;
            ui::WindowSystem* sys = ui::WindowSystem::Current();
            const std::uint32_t start = sys ? sys->GetHost().TickCount() : 0;
            std::uint32_t i = 0;
            for (; i < kSteps && Value_ < v; ++i) {
                Value_ += (d - 1) / 10.0;
                const std::uint32_t at = start + kStepMs * i;
                if (StepReachesScreen(at, start + kStepMs * kSteps) && StepChangesFill()) {
                    PauseUntil(at);
                    trackedStep_ = true;
                    RefreshButton("Value_For...Next", Status_, false, 1, true);
                    if (!*alive) return;
                }
            }
            PauseUntil(start + kStepMs * i);
        }
    }
    Value_ = v;
    trackedStep_ = true;
    RefreshButton("Value", Status_, false, 1, true);
    if (!*alive) return;
    Mark(ButtonProp::Value);
}

}  // namespace vyx::controls
