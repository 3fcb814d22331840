// ctlSlider's behaviour: value, limits and rounding, the layout pass, and
// the press, drag and release handling with its event order.
#include "controls/small/slider.h"
#include "controls/common/mouse_arguments.h"

#include <cmath>
#include <limits>

#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

// whole(): the nearest whole number, halves to even; nothing when it does
// not fit 32 bits (or is no number), so the step that needs it is skipped.
std::optional<std::int32_t> Whole(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    double r = std::nearbyint(v);
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483648 is turned away. A cast of a double outside the 32-bit range is undefined, so this
    // test must stay ahead of it.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace

ctlSlider::ctlSlider() : UserControl("VyxSlider") {
    SetAutoRedraw(true);
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
        unitsPerPixelX_ = Whole(sys->TwipsPerPixelX()).value_or(15);
        unitsPerPixelY_ = Whole(sys->TwipsPerPixelY()).value_or(15);
    }
    // The base setter is named explicitly because p_ already holds the colour; only the window's
    // own background has to follow it.
    UserControl::SetBackColor(ui::PixelFromColorRef(platform::draw::TranslateColor(p_.BackColor)));
}

// The handlers hold a weak_ptr to alive_ and test expired(), which turns true once this member is
// destroyed with the control.
ctlSlider::~ctlSlider() {
    *alive_ = false;
    Release();
}

int ctlSlider::SurfaceWidth() const { return ScaleWidth(); }
int ctlSlider::SurfaceHeight() const { return ScaleHeight(); }

void ctlSlider::PumpMessages() {
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
}

// Precision 1 gives a whole number that must fit 32 bits, 2 a whole number of any size, and other
// settings leave v alone. So 2.5 becomes 2 under 1 and 2, and 1e10 is refused under 1 only. NaN is
// refused throughout, since it would slip past both limit comparisons in SetValue.
std::optional<double> ctlSlider::RoundByPrecision(double v) const {
    if (std::isnan(v)) return std::nullopt;
    switch (p_.Precision) {
    case 1: {
        auto w = Whole(v);
        if (!w) return std::nullopt;  // the 32-bit overflow
        return static_cast<double>(*w);
    }
    case 2: return std::isfinite(v) ? std::nearbyint(v) : v;
    default: return v;
    }
}

// ---- value and limits

bool ctlSlider::SetValue(double v) {
    auto rounded = RoundByPrecision(v);
    if (!rounded) return false;
    v = *rounded;
    // Limits apply after rounding, so with Max 100 a request for 140 is stored as 100 and still
    // reports true.
    if (v < p_.Min) v = p_.Min;
    else if (v > p_.Max) v = p_.Max;
    p_.Value = v;
    // Under Precision 1 a second 40 in a row ends here, with no event and no redraw.
    if (v == lastWholeValue_) return true;
    // During a drag OnMove and ValueFromPosition have already placed the thumb, so it is left
    // where they put it.
    if (!dragging_) PlaceThumbFor(v);
    lastWholeValue_ = Whole(v).value_or(lastWholeValue_);
    // A host's handler may destroy the control, so each event is followed by a check before any
    // member is touched. The arrival tests use the local v: a handler that sets another value gets
    // that value's events from its own nested call.
    std::weak_ptr<bool> alive = alive_;
    ValueChanged();
    if (alive.expired()) return true;
    if (v == p_.Max) ArrivedLast();
    if (alive.expired()) return true;
    if (v == p_.Min) ArrivedFirst();
    if (alive.expired()) return true;
    DrawSlider();
    return true;
}

void ctlSlider::SetMax(std::int32_t n) {
    // Refusing a limit at or beyond the other one keeps Min below Max, which the divisions by
    // valueRange_ rely on.
    if (n <= p_.Min) return;
    p_.Max = n;
    valueRange_ = static_cast<std::int32_t>(static_cast<std::int64_t>(p_.Max) - p_.Min);
    // p_.Max is already n here, so SetValue clamps against the new limit, and lowering Max can
    // raise value events.
    if (p_.Value > n) SetValue(n);
}

void ctlSlider::SetMin(std::int32_t n) {
    if (n >= p_.Max) return;
    p_.Min = n;
    valueRange_ = static_cast<std::int32_t>(static_cast<std::int64_t>(p_.Max) - p_.Min);
    if (p_.Value < n) SetValue(n);
}

// Thumb position for value v: Min at the left end of a horizontal slider,
// at the bottom of a vertical one. A range of zero (only stored properties
// can give it) puts the thumb at the Min end.
void ctlSlider::PlaceThumbFor(double v) {
    // With a travel of 100, Min 0 and a range of 100, the value 25 gives f = 0.25: thumbLeft_ 25
    // when horizontal, thumbTop_ 100 - 25 = 75 when vertical. A result that Whole refuses leaves
    // the thumb where it was.
    double f = valueRange_ != 0 ? (v - p_.Min) / valueRange_ : 0.0;
    if (p_.Orientation == 0) {
        if (auto x = Whole((SurfaceWidth() - thumbWidth_) * f)) thumbLeft_ = *x;
    } else if (p_.Orientation == 1) {
        double travel = SurfaceHeight() - thumbHeight_;
        if (auto y = Whole(travel - travel * f)) thumbTop_ = *y;
    }
}

// Puts the thumb at the Min end without looking at the value. It neither redraws nor raises
// events, so that is left to the caller.
void ctlSlider::ResetThumb() {
    if (p_.Orientation == 0) {
        thumbLeft_ = 0;
        thumbTop_ = 0;
    } else if (p_.Orientation == 1) {
        thumbLeft_ = 0;
        thumbTop_ = SurfaceHeight() - thumbHeight_;
    }
}

// The inverse of PlaceThumbFor, which it then calls to snap the thumb to the rounded value. With
// travel 100, Min 0, range 10 and Precision 1, a thumb at 37 reads 3.7, becomes 4, and moves to
// 40.
double ctlSlider::ValueFromPosition() {
    double v = 0;
    if (p_.Orientation != 0 && p_.Orientation != 1) {
        DrawSlider();
        return v;
    }
    double travel = p_.Orientation == 0 ? SurfaceWidth() - thumbWidth_ : SurfaceHeight() - thumbHeight_;
    if (travel != 0) {
        double along = p_.Orientation == 0 ? thumbLeft_ : travel - thumbTop_;
        v = along / travel * valueRange_ + p_.Min;
        if (auto r = RoundByPrecision(v)) {
            v = *r;
            PlaceThumbFor(v);
        } else {
            v = 0;
        }
    }
    // Drawing runs pending messages, so the control may be gone afterwards. Only the local v is
    // used from here, and OnMove checks before going on.
    DrawSlider();
    return v;
}

// ---- layout

void ctlSlider::LayoutPass() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // Without a window laidOut_ stays false, so the next Show tries the layout again.
    if (!sys || !hWnd()) return;
    laidOut_ = true;
    ui::Rect outer = sys->RectInParent(hWnd());
    // A size that already matches is not set again, so a Resize caused by this move finds nothing
    // left to change.
    auto resize = [&](int w, int h) {
        if (w != outer.Width() || h != outer.Height()) MovePixels(outer.left, outer.top, w, h);
    };
    const bool pictureRail = PictureRailMode();
    if (p_.Orientation == 0) {
        if (!pictureRail) resize(outer.Width() == 0 ? thumbWidth_ : outer.Width(), thumbHeight_);
        else resize(120, thumbHeight_ >= 16 ? thumbHeight_ : 16);
        thumbTop_ = pictureRail && thumbHeight_ < 16 ? Whole((16 - thumbHeight_) / 2.0).value_or(0) : 0;
        // The surface is measured after resize, because the thumb's travel depends on the new
        // width.
        const int sw = SurfaceWidth();
        if (valueRange_ != 0)
            if (auto x = Whole((p_.Value - p_.Min) * (sw - thumbWidth_) / valueRange_)) thumbLeft_ = *x;
        // The rail is 4 thick and centred on the thumb's height. For an 8 by 16 thumb on a surface
        // 108 wide, top is 6, left is 2 and right is 108 + 2 - 8 + 4 = 106, giving {2, 6, 106,
        // 10}.
        int top = Whole((thumbHeight_ - 4) / 2.0).value_or(0);
        int left = Whole(thumbWidth_ / 2.0 - 2).value_or(0);
        railRect_ = {left, top, Whole(static_cast<double>(sw) + left - thumbWidth_ + 4).value_or(0), top + 4};
    } else if (p_.Orientation == 1) {
        // With a picture rail the vertical slider mirrors the horizontal one:
        // 120 long, the thumb centred in a band of 16.
        if (!pictureRail) resize(thumbWidth_, outer.Height() == 0 ? thumbHeight_ : outer.Height());
        else resize(thumbWidth_ >= 16 ? thumbWidth_ : 16, 120);
        thumbLeft_ = pictureRail && thumbWidth_ < 16 ? Whole((16 - thumbWidth_) / 2.0).value_or(0) : 0;
        const int sw = SurfaceWidth(), sh = SurfaceHeight();
        if (valueRange_ != 0)
            if (auto y = Whole(sh - thumbHeight_ - (p_.Value - p_.Min) * (sh - thumbHeight_) / valueRange_))
                thumbTop_ = *y;
        // For an 8 by 16 thumb on a surface 8 wide and 116 high this gives {2, 8, 5, 107}.
        railRect_ = {2, Whole(thumbHeight_ / 2.0).value_or(0), Whole(sw - 3.0).value_or(0),
                     Whole(sh - thumbHeight_ / 2.0 - 1).value_or(0)};
    }
    DrawSlider();
}

// The window takes its first size before the properties are set or read;
// the first layout pass waits for them and runs at the show.
void ctlSlider::Resize() {
    if (propertiesSet_) LayoutPass();
}
void ctlSlider::Show() {
    if (!laidOut_) LayoutPass();
    else DrawSlider();
}

// ---- mouse

void ctlSlider::OnPress(std::int16_t button, std::int16_t shift, float x, float y) {
    std::weak_ptr<bool> alive = alive_;
    PumpMessages();
    if (alive.expired() || !p_.Enabled || button != 1) return;
    // Must be set before the OnMove call below, which moves the thumb only while dragging.
    dragging_ = true;
    if (thumbLeft_ <= x && x < thumbLeft_ + thumbWidth_ && thumbTop_ <= y && y < thumbTop_ + thumbHeight_) {
        // Keeping the offset inside the thumb stops it from jumping: grabbed at x 43 with its left
        // at 40, it follows 3 behind the pointer.
        grabX_ = x - thumbLeft_;
        grabY_ = y - thumbTop_;
    } else {
        // A press on the rail centres the thumb under the pointer: x 50 with a width of 8 puts its
        // left at 46. The host therefore sees value events and MouseMove before MouseDown.
        grabX_ = thumbWidth_ / 2.0f;
        grabY_ = thumbHeight_ / 2.0f;
        OnMove(button, shift, x, y);
        if (alive.expired()) return;
    }
    MouseDown(shift);
}

void ctlSlider::OnMove(std::int16_t button, std::int16_t shift, float x, float y) {
    std::weak_ptr<bool> alive = alive_;
    PumpMessages();
    if (alive.expired()) return;
    if (dragging_) {
        if (p_.Orientation == 0 || p_.Orientation == 1) {
            const bool h = p_.Orientation == 0;
            float pos = h ? x - grabX_ : y - grabY_;
            int limit = h ? SurfaceWidth() - thumbWidth_ : SurfaceHeight() - thumbHeight_;
            // A reference to the member of the active axis, so the clamping below writes the thumb
            // position directly.
            int& thumb = h ? thumbLeft_ : thumbTop_;
            if (pos < 0) thumb = 0;
            else if (pos > limit) thumb = limit;
            else thumb = Whole(pos).value_or(thumb);
        }
        if (button == 1) {
            double v = ValueFromPosition();
            if (alive.expired()) return;
            SetValue(v);
            if (alive.expired()) return;
        }
    }
    MouseMove(button, shift, x, y);
}

// Click comes first, and only for button 1 released inside the surface; MouseUp follows if a drag
// was on.
void ctlSlider::OnRelease(std::int16_t button, std::int16_t shift, float x, float y) {
    std::weak_ptr<bool> alive = alive_;
    PumpMessages();
    if (alive.expired()) return;
    if (x >= 0 && x < SurfaceWidth() && y >= 0 && y < SurfaceHeight() && button == 1) {
        Click();
        if (alive.expired()) return;
    }
    if (dragging_) {
        MouseUp(shift);
        if (alive.expired()) return;
    }
    // Cleared only after the events, so Dragging() is still true in their handlers. The redraw
    // then uses the text colour of a slider at rest.
    dragging_ = false;
    DrawSlider();
}

ui::LResult ctlSlider::WindowProc(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // Coordinates are signed because a captured pointer can be left of or above the window: 65531
    // in the low word means -5.
    const float x = static_cast<float>(ui::LoSigned(static_cast<std::uintptr_t>(l)));
    const float y = static_cast<float>(ui::HiSigned(static_cast<std::uintptr_t>(l)));
    auto press = [&](std::int16_t button) {
        // The control keeps the pointer while a button is down, so a drag
        // that leaves the window still reaches it.
        if (sys) sys->SetCapture(h);
        OnPress(button, MouseShiftState(ui::WindowSystem::Current(), w), x, y);
        return 0;
    };
    auto release = [&](std::int16_t button) {
        // The capture goes only when no button is held and this window owns it, so letting go of
        // one of two buttons keeps the drag fed. It precedes OnRelease, whose events may destroy
        // the control.
        if (sys && HeldMouseButtons(w) == 0 && sys->GetCapture() == h) sys->ReleaseCapture();
        OnRelease(button, MouseShiftState(ui::WindowSystem::Current(), w), x, y);
        return 0;
    };
    switch (m) {
    case ui::WM_LBUTTONDOWN: return press(1);
    case ui::WM_RBUTTONDOWN: return press(2);
    case ui::WM_MBUTTONDOWN: return press(4);
    case ui::WM_LBUTTONUP: return release(1);
    case ui::WM_RBUTTONUP: return release(2);
    case ui::WM_MBUTTONUP: return release(4);
    case ui::WM_MOUSEMOVE: OnMove(HeldMouseButtons(w), MouseShiftState(ui::WindowSystem::Current(), w), x, y); return 0;
    default: return UserControl::WindowProc(h, m, w, l);
    }
}

}  // namespace vyx::controls
