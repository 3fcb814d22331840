/*
 * Draws and runs one scroll bar window: two arrow boxes at the ends, a track, and a thumb whose
 * place is worked out from min_, max_ and value_ whenever it is needed. Window messages enter
 * through Proc, which turns presses, timer ticks and keys into Step or SetValue; SetValue clamps,
 * asks for a repaint and raises Change. A thumb drag takes a second path through ValueAt, writing
 * value_ directly and raising Scroll until the release raises Change. dragging_, dragOffset_ and
 * repeat_ carry the mouse state from one message to the next.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/ui/control_window.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

using namespace vyx::platform::draw;

namespace {
constexpr char kScrollClass[] = "VyxScrollBar";
constexpr std::uintptr_t kRepeatTimer = 1;
constexpr std::uint32_t kFirstDelay = 400, kRepeatDelay = 50;
}  // namespace

ScrollBar::ScrollBar() = default;

ScrollBar::~ScrollBar() {
    DestroyControlWindow(alive_, hwnd_);
}

bool ScrollBar::Create(Hwnd parent, int x, int y, int width, int height, bool vertical) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || hwnd_) return false;
    // Stored before the window exists, so a message handled during creation already reads the
    // right orientation.
    vertical_ = vertical;
    hwnd_ = CreateControlWindow(*sys, {kScrollClass, SysPixel(sys_color::ScrollBar), parent, x, y, width, height},
                                alive_, [this](Hwnd h, MessageId m, WParam w, LParam l) { return Proc(h, m, w, l); });
    return hwnd_ != 0;
}

// std::clamp needs its lower bound first, and Max may be below Min, so the two limits are put in
// order here.
int ScrollBar::Clamp(int v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

void ScrollBar::SetMin(int v) {
    min_ = v;
    // The old value may now lie outside the range. The repaint below is needed even when it does
    // not, because the thumb moves with the range.
    SetValue(value_);
    if (auto* s = WindowSystem::Current()) s->InvalidateRect(hwnd_);
}
void ScrollBar::SetMax(int v) {
    max_ = v;
    SetValue(value_);
    if (auto* s = WindowSystem::Current()) s->InvalidateRect(hwnd_);
}

void ScrollBar::SetValue(int v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    if (auto* s = WindowSystem::Current()) s->InvalidateRect(hwnd_);
    // Raised last, so a handler that reads Value gets the new number, and one that sets the same
    // value again returns at the equality test.
    Change();
}

int ScrollBar::Length() const {
    WindowSystem* s = WindowSystem::Current();
    if (!s) return 0;
    Rect r = s->ClientRect(hwnd_);
    return vertical_ ? r.Height() : r.Width();
}
int ScrollBar::Thickness() const {
    WindowSystem* s = WindowSystem::Current();
    if (!s) return 0;
    Rect r = s->ClientRect(hwnd_);
    return vertical_ ? r.Width() : r.Height();
}

Rect ScrollBar::FirstArrow() const {
    // Arrows are square until the bar gets too short for two of them: at length 20 and thickness
    // 16 each is 10 long, and no track is left.
    int a = std::min(Thickness(), Length() / 2);
    return vertical_ ? Rect{0, 0, Thickness(), a} : Rect{0, 0, a, Thickness()};
}
Rect ScrollBar::SecondArrow() const {
    int a = std::min(Thickness(), Length() / 2), L = Length();
    return vertical_ ? Rect{0, L - a, Thickness(), L} : Rect{L - a, 0, L, Thickness()};
}

Rect ScrollBar::ThumbRect() const {
    int a = std::min(Thickness(), Length() / 2);
    int track = Length() - 2 * a;
    int range = std::abs(max_ - min_);
    int thumb = std::max(8, Thickness());
    // An empty rectangle means there is no thumb, either for lack of room or because Min equals
    // Max; the range test also guards the division below.
    if (track < thumb || range == 0) return {};
    // With length 200, thickness 16 and value 50 in 0..100, the thumb can travel 168 - 16 = 152
    // pixels and starts at 16 + 152 * 50 / 100 = 92. The product is taken in long long because
    // travel times a large value can exceed int.
    int pos = a + static_cast<int>(static_cast<long long>(track - thumb) * std::abs(value_ - min_) / range);
    return vertical_ ? Rect{0, pos, Thickness(), pos + thumb} : Rect{pos, 0, pos + thumb, Thickness()};
}

int ScrollBar::ValueAt(int pixel) const {
    int a = std::min(Thickness(), Length() / 2);
    int thumb = std::max(8, Thickness());
    int span = Length() - 2 * a - thumb;
    // Without travel no pixel stands for another value, so a drag leaves the value alone and the
    // division by span is never reached.
    if (span <= 0) return value_;
    int off = std::clamp(pixel - a, 0, span);
    long long range = max_ - min_;
    // Round to the nearest value along the track.
    long long v = min_ + (range * off * 2 + (range >= 0 ? span : -span)) / (2LL * span);
    return Clamp(static_cast<int>(v));
}

void ScrollBar::Step(int delta) {
    // Callers give deltas as seen from Min towards Max. With Min 100, Max 0 and value 40, Step(5)
    // sets 35.
    int dir = max_ >= min_ ? 1 : -1;
    SetValue(value_ + delta * dir);
}

void ScrollBar::Paint() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(hwnd_);
    if (pc.surface)
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            dc.FillRect(D(sys->ClientRect(hwnd_)), Brush::SysColor(sys_color::ScrollBar));
            for (Rect r : {FirstArrow(), SecondArrow(), ThumbRect()}) {
                // ThumbRect is empty when there is no thumb to draw.
                if (r.IsEmpty()) continue;
                draw::Rect e = D(r);
                dc.FillRect(e, Brush::SysColor(sys_color::BtnFace));
                dc.DrawEdge(e, edge::Raised, edge::Rect);
            }
            dc.SelectPen(Pen::Solid(GetSysColor(sys_color::BtnText)));
            dc.SelectBrush(Brush::SysColor(sys_color::BtnText));
            auto arrow = [&](Rect r, bool first) {
                // s is the arrow's half size, and s / 2 is 1: centred on (10, 10), the upper arrow
                // has its tip at (10, 7) and its base from (7, 11) to (13, 11).
                int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, s = 3;
                std::vector<draw::Point> p;
                if (vertical_) p = first ? std::vector<draw::Point>{{cx, cy - s}, {cx + s, cy + s / 2}, {cx - s, cy + s / 2}}
                                         : std::vector<draw::Point>{{cx, cy + s}, {cx + s, cy - s / 2}, {cx - s, cy - s / 2}};
                else p = first ? std::vector<draw::Point>{{cx - s, cy}, {cx + s / 2, cy - s}, {cx + s / 2, cy + s}}
                               : std::vector<draw::Point>{{cx + s, cy}, {cx - s / 2, cy - s}, {cx - s / 2, cy + s}};
                dc.Polygon(p);
            };
            arrow(FirstArrow(), true);
            arrow(SecondArrow(), false);
        });
    sys->EndPaint(hwnd_);
}

LResult ScrollBar::Proc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    Point pt{LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))};
    int along = vertical_ ? pt.y : pt.x;
    switch (m) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN: {
        // Capture keeps the moves and the release coming here after the pointer leaves the bar.
        sys->SetCapture(h);
        Rect t = ThumbRect();
        if (!t.IsEmpty() && t.Contains(pt)) {
            dragging_ = true;
            // Keeps the grabbed spot under the pointer: a thumb at 92 pressed at 97 gives 5, so
            // moving to 107 asks ValueAt for 102, not 107.
            dragOffset_ = along - (vertical_ ? t.top : t.left);
            return 0;
        }
        if (FirstArrow().Contains(pt)) repeat_ = -small_;
        else if (SecondArrow().Contains(pt)) repeat_ = small_;
        else if (!t.IsEmpty()) repeat_ = along < (vertical_ ? t.top : t.left) ? -large_ : large_;
        else repeat_ = 0;
        if (repeat_) {
            Step(repeat_);
            std::weak_ptr<bool> alive = alive_;
            if (!alive.expired() && sys->IsWindow(h)) sys->SetTimer(h, kRepeatTimer, kFirstDelay);
        }
        return 0;
    }
    case WM_TIMER:
        if (w == kRepeatTimer && repeat_) {
            // Sets the same timer id again, replacing the long first delay with the short repeat
            // delay.
            sys->SetTimer(h, kRepeatTimer, kRepeatDelay);
            Rect t = ThumbRect();
            // A timer message carries no mouse position, so pt is of no use here and the cursor is
            // asked for.
            Point c = sys->ScreenToClient(h, sys->CursorPos());
            int at = vertical_ ? c.y : c.x;
            // A held track click stops once the thumb reaches the pointer.
            bool trackHeld = std::abs(repeat_) == large_ && repeat_ != small_ && !FirstArrow().Contains(c) &&
                             !SecondArrow().Contains(c);
            // The timer is already set again at this point, so paging goes on if the pointer later
            // moves past the thumb.
            if (trackHeld && !t.IsEmpty() && ((repeat_ < 0) ? at >= (vertical_ ? t.top : t.left)
                                                            : at < (vertical_ ? t.bottom : t.right)))
                return 0;
            Step(repeat_);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) {
            int v = ValueAt(along - dragOffset_);
            if (v != value_) {
                value_ = v;
                sys->InvalidateRect(h);
                Scroll();
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        // Remembered and cleared before ReleaseCapture, which can bring WM_CAPTURECHANGED back
        // into this case; that inner call then finds no drag, and Change is raised once.
        bool wasDragging = dragging_;
        dragging_ = false;
        repeat_ = 0;
        sys->KillTimer(h, kRepeatTimer);
        if (m == WM_LBUTTONUP && sys->GetCapture() == h) sys->ReleaseCapture();
        if (wasDragging) Change();
        return 0;
    }
    case WM_SETFOCUS:
        GotFocus();
        return 0;
    case WM_KILLFOCUS:
        LostFocus();
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(w)) {
        case VK_LEFT:
        case VK_UP: Step(-small_); break;
        case VK_RIGHT:
        case VK_DOWN: Step(small_); break;
        case VK_PRIOR: Step(-large_); break;
        case VK_NEXT: Step(large_); break;
        // Home and End go to the ends themselves, so on a reversed bar Home gives the larger
        // number.
        case VK_HOME: SetValue(min_); break;
        case VK_END: SetValue(max_); break;
        default: break;
        }
        return 0;
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

}  // namespace vyx::platform::ui
