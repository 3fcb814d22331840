/*
 * Shows a small text window once the pointer has rested on a tool window, and hides it again.
 * Create() makes the popup and hooks the tool's messages; Watch() sees pointer movement there and
 * calls StartRest(), whose timer leads to Popup(), which measures, places and shows the tip.
 * Hide() follows from a second timer, the pointer leaving, a button press, the tool's destruction
 * or HideTooltips(). Measure() and Paint() share LayOut(), so the window fits what is drawn. The
 * callbacks hold a weak `alive_` flag, as they can run after the object has gone.
 */
#include "platform/ui/tooltip_window.h"

#include <algorithm>
#include <set>

#include "platform/draw/device_context.h"
#include "platform/ui/font_object.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

namespace {

using draw::Brush;
using draw::DeviceContext;
using draw::Pen;
namespace sys_color = draw::sys_color;

constexpr int kTextInset = 4;
constexpr int kIconSize = 16;
constexpr std::uint32_t kNoWrapWidth = 100000;
// Icon colours by kind: information, warning, error.
constexpr draw::ColorRef kIconColours[] = {0xC07020, 0x00B0E0, 0x2020D0};

draw::ColorRef Sys(int index) { return draw::kSystemColorFlag | static_cast<draw::ColorRef>(index); }

// The text and title measured and drawn in the same fonts.
struct Layout {
    Rect title, text;
    Size size;
};

// Stacks the title row above the text, with kTextInset around and between them. With an icon, a
// title of 80 × 16 and a text of 120 × 14, the title starts at (24, 4), the text at (4, 24), and
// the size is 128 × 42: the wider of 20 + 80 and 120, plus 8, by 24 + 14 + 4.
Layout LayOut(DeviceContext& dc, const TooltipParams& p) {
    Layout l;
    const FontObject base = AmbientFont();
    FontObject bold = base;
    bold.SetBold(true);
    const unsigned flags = draw::dt::CalcRect | draw::dt::NoPrefix | draw::dt::ExpandTabs |
                           (p.maxWidth > 0 ? draw::dt::WordBreak : 0);
    const int wrap = p.maxWidth > 0 ? p.maxWidth : static_cast<int>(kNoWrapWidth);
    int y = kTextInset, width = 0;
    const bool hasTitle = !p.title.empty() || p.icon != 0;
    if (hasTitle) {
        draw::Font old = dc.SelectFont(bold.ToFont());
        draw::Rect r{0, 0, wrap, 0};
        // An icon without a title measures a blank, so the row still gets the height of a text
        // line.
        dc.DrawText(p.title.empty() ? " " : p.title, r, flags);
        dc.SelectFont(old);
        const int iconW = p.icon != 0 ? kIconSize + kTextInset : 0;
        const int h = std::max(r.Height(), p.icon != 0 ? kIconSize : 0);
        l.title = Rect::FromSize(kTextInset + iconW, y, r.Width(), h);
        width = iconW + r.Width();
        y += h + kTextInset;
    }
    draw::Font old = dc.SelectFont(base.ToFont());
    draw::Rect r{0, 0, wrap, 0};
    dc.DrawText(p.text, r, flags);
    dc.SelectFont(old);
    l.text = Rect::FromSize(kTextInset, y, r.Width(), r.Height());
    width = std::max(width, r.Width());
    l.size = {width + 2 * kTextInset, y + r.Height() + kTextInset};
    return l;
}

// The live tip windows (the window thread's only).
std::set<TooltipWindow*>& LiveTips() {
    static std::set<TooltipWindow*> tips;
    return tips;
}

}  // namespace

void HideTooltips() {
    const std::set<TooltipWindow*> tips = LiveTips();  // hiding may end one
    // The copy may hold pointers to tips that an earlier Hide() ended; looking them up in the live
    // set first keeps them from being dereferenced.
    for (TooltipWindow* tip : tips)
        if (LiveTips().count(tip)) tip->Hide();
}

TooltipWindow::~TooltipWindow() {
    LiveTips().erase(this);
    *alive_ = false;
    // The flag is already false here, so messages sent while the window is destroyed below go to
    // DefWindowProc instead of Proc().
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return;
    StopTimers();
    if (hook_ && sys->IsWindow(hooked_)) sys->RemoveHook(hooked_, hook_);
    if (hwnd_ && sys->IsWindow(hwnd_)) sys->DestroyWindow(hwnd_);
}

bool TooltipWindow::Create(TooltipParams p) {
    WindowSystem* sys = WindowSystem::Current();
    // An object makes its window once: a second call fails and leaves the first tip's parameters
    // untouched.
    if (!sys || hwnd_ || !sys->IsWindow(p.tool)) return false;
    p_ = std::move(p);
    sys->RegisterClass({kTooltipClass, 0, {}, SysPixel(sys_color::InfoBk)});
    std::weak_ptr<bool> alive = alive_;
    CreateParams cp;
    cp.className = kTooltipClass;
    cp.style = WS_POPUP | p_.style;
    cp.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | p_.exStyle;
    cp.owner = sys->RootWindow(p_.tool);
    cp.proc = [this, alive](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        WindowSystem* s = WindowSystem::Current();
        if (alive.expired() || !*alive.lock()) return s ? s->DefWindowProc(h, m, w, l) : 0;
        return Proc(h, m, w, l);
    };
    hwnd_ = sys->CreateWindow(cp);
    if (!hwnd_) return false;
    LiveTips().insert(this);
    // Kept apart from `hwnd_` because the destructor must take the hook off the tool, and only if
    // that window still exists.
    hooked_ = p_.tool;
    hook_ = sys->AddHook(hooked_, [this, alive](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (alive.expired() || !*alive.lock()) return next(h, m, w, l);
        return Watch(h, m, w, l, next);
    });
    // Made while the pointer is on the tool: the rest counts from now.
    if (sys->WindowFromPoint(sys->CursorPos()) == p_.tool) StartRest();
    return true;
}

// The new title counts for the window's size from the next Popup(), which measures afresh.
void TooltipWindow::SetTitle(int icon, std::string title) {
    p_.icon = std::clamp(icon, 0, 3);
    p_.title = std::move(title);
}

void TooltipWindow::SetMaxTipWidth(int width) { p_.maxWidth = width; }

bool TooltipWindow::Shown() const {
    WindowSystem* sys = WindowSystem::Current();
    return sys && hwnd_ && sys->IsWindow(hwnd_) && sys->HasVisibleStyle(hwnd_);
}

// Calculating rectangles draws nothing, so a bitmap of one pixel is enough to carry the fonts.
Size TooltipWindow::Measure() const {
    auto dib = DeviceContext::CreateCompatibleBitmap(1, 1);
    DeviceContext dc(dib);
    return LayOut(dc, p_).size;
}

void TooltipWindow::Popup(Point screen) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !sys->IsWindow(hwnd_)) return;
    const Size s = Measure();
    Point at{screen.x, screen.y + 20};
    if (p_.toolFlags & TTF_CENTERTIP) {
        const Rect tool = sys->WindowRect(p_.tool);
        at = {tool.left + (tool.Width() - s.cx) / 2, tool.bottom};
    }
    const Rect wa = sys->WorkArea();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a tip wider than the work area starts at its left edge.
    at.x = std::clamp(at.x, wa.left, std::max(wa.left, wa.right - s.cx));
    // A tip that would cross the bottom goes above the pointer: with the bottom at 1080, the
    // pointer at y = 1060 and a height of 42, it moves from 1080 to 1016.
    if (at.y + s.cy > wa.bottom) at.y = std::max(wa.top, screen.y - s.cy - 2);
    sys->SetWindowPos(hwnd_, HWND_TOPMOST, at.x, at.y, s.cx, s.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    sys->InvalidateRect(hwnd_);
    // Ten double-click times: at 500 ms the tip stays for 5 seconds unless something hides it
    // sooner.
    const std::uint32_t pop = sys->DoubleClickTime() * 10;
    std::weak_ptr<bool> alive = alive_;
    popTimer_ = sys->SetTimer(0, 0, pop, [this, alive](Hwnd, MessageId, std::uintptr_t, std::uint32_t) {
        if (!alive.expired() && *alive.lock()) Hide();
    });
}

void TooltipWindow::Hide() {
    WindowSystem* sys = WindowSystem::Current();
    // Done even when no tip is visible, so that leaving or clicking the tool during the rest also
    // cancels the tip still to come.
    StopTimers();
    if (sys && sys->IsWindow(hwnd_) && sys->HasVisibleStyle(hwnd_)) sys->ShowWindow(hwnd_, SW_HIDE);
}

void TooltipWindow::StartRest() {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return;
    std::weak_ptr<bool> alive = alive_;
    lastPointer_ = sys->CursorPos();
    // Each new movement replaces the running wait, so the full rest time counts from the last one.
    if (restTimer_) sys->KillTimer(0, restTimer_);
    restTimer_ = sys->SetTimer(0, 0, sys->DoubleClickTime(), [this, alive](Hwnd, MessageId, std::uintptr_t, std::uint32_t) {
        if (alive.expired() || !*alive.lock()) return;
        WindowSystem* s = WindowSystem::Current();
        // A window timer repeats until killed; ending it before Popup() makes the rest fire once.
        if (restTimer_ && s) s->KillTimer(0, restTimer_);
        restTimer_ = 0;
        if (s) Popup(s->CursorPos());
    });
    // Asks for the WM_MOUSELEAVE on which Watch() hides the tip.
    sys->TrackMouseLeave(p_.tool);
}

void TooltipWindow::StopTimers() {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return;
    if (restTimer_) sys->KillTimer(0, restTimer_);
    if (popTimer_) sys->KillTimer(0, popTimer_);
    // Zero means no timer runs; Watch() relies on this to tell a wait in progress from none.
    restTimer_ = popTimer_ = 0;
}

LResult TooltipWindow::Watch(Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
    WindowSystem* sys = WindowSystem::Current();
    std::weak_ptr<bool> alive = alive_;
    // The tool handles its message first. That may destroy this tip, so the flag is tested again
    // before any member is used, and the tool's result is returned unchanged.
    const LResult r = next(h, m, w, l);
    if (alive.expired() || !*alive.lock() || !sys) return r;
    switch (m) {
    case WM_MOUSEMOVE: {
        const Point p = sys->CursorPos();
        // A move message at an unchanged position must not restart a running wait, or repeated
        // ones could hold the tip off. A tip already shown stays where it is.
        if (Shown() || (p.x == lastPointer_.x && p.y == lastPointer_.y && restTimer_)) break;
        StartRest();
        break;
    }
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_DESTROY:
        Hide();
        break;
    default:
        break;
    }
    return r;
}

LResult TooltipWindow::Proc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    switch (m) {
    case WM_PAINT:
        Paint();
        return 0;
    // A press on the tip must not take activation away from the window the user works in.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return -1;  // HTTRANSPARENT: the pointer passes through
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

void TooltipWindow::Paint() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(hwnd_);
    // Without a surface there is nothing to draw on, but EndPaint() below still has to match
    // BeginPaint().
    if (pc.surface) {
        const Rect cr = sys->ClientRect(hwnd_);
        const bool balloon = (p_.style & TTS_BALLOON) != 0;
        const bool rtl = (p_.exStyle & WS_EX_LAYOUTRTL) != 0;
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            // Laid out anew from the current parameters and font rather than kept from Measure(),
            // so the rectangles belong to this very text.
            Layout l = LayOut(dc, p_);
            if (balloon) {
                // The corners outside the rounded box show the desktop's dark.
                dc.FillRect(draw::Rect{cr.left, cr.top, cr.right, cr.bottom}, Brush::Solid(0x404040));
                Pen oldPen = dc.SelectPen(Pen::Solid(Sys(sys_color::InfoText)));
                Brush oldBrush = dc.SelectBrush(Brush::SysColor(sys_color::InfoBk));
                dc.RoundRect(cr.left, cr.top, cr.right, cr.bottom, 10, 10);
                dc.SelectPen(oldPen);
                dc.SelectBrush(oldBrush);
            } else {
                dc.FillRect(draw::Rect{cr.left, cr.top, cr.right, cr.bottom}, Brush::SysColor(sys_color::InfoBk));
                dc.FrameRect(draw::Rect{cr.left, cr.top, cr.right, cr.bottom}, Brush::SysColor(sys_color::InfoText));
            }
            dc.SetBkMode(draw::bk_mode::Transparent);
            dc.SetTextColor(Sys(sys_color::InfoText));
            // Right-to-left tips swap sides within the client area: in a width of 128, an icon at
            // 4 to 20 lands at 108 to 124.
            auto mirror = [&](Rect r) {
                return rtl ? Rect{cr.right - r.right, r.top, cr.right - r.left, r.bottom} : r;
            };
            // Wrapping, tabs and prefix handling must match the flags in LayOut(), or lines would
            // break elsewhere than measured.
            const unsigned align = draw::dt::NoPrefix | draw::dt::ExpandTabs |
                                   (p_.maxWidth > 0 ? draw::dt::WordBreak : 0) | (rtl ? draw::dt::Right : 0);
            if (!p_.title.empty() || p_.icon != 0) {
                // Create() takes the icon as given, without the clamp in SetTitle(), so the range
                // is tested before it indexes the colours.
                if (p_.icon >= 1 && p_.icon <= 3) {
                    const Rect ic = mirror(Rect::FromSize(kTextInset, l.title.top, kIconSize, kIconSize));
                    // Kinds count from 1 and the table from 0: kind 3 takes entry 2, 0x2020D0, a
                    // red, since a colour reference keeps red in its lowest byte.
                    Brush old = dc.SelectBrush(Brush::Solid(kIconColours[p_.icon - 1]));
                    Pen oldPen = dc.SelectPen(Pen::Null());
                    dc.Ellipse(ic.left, ic.top, ic.right + 1, ic.bottom + 1);
                    dc.SelectPen(oldPen);
                    dc.SelectBrush(old);
                }
                FontObject bold = AmbientFont();
                bold.SetBold(true);
                draw::Font old = dc.SelectFont(bold.ToFont());
                draw::Rect r = mirror(l.title);
                dc.DrawText(p_.title, r, align);
                dc.SelectFont(old);
            }
            draw::Font old = dc.SelectFont(AmbientFont().ToFont());
            draw::Rect r = mirror(l.text);
            dc.DrawText(p_.text, r, align);
            dc.SelectFont(old);
        });
    }
    sys->EndPaint(hwnd_);
}

}  // namespace vyx::platform::ui
