/*
 * Draws a strip of menu entries in a child window and runs their drop-downs. Layout turns the
 * shown items into rects_, which painting, hit tests and drop-down placement share by index, so it
 * has to run again when the shown items change. Mouse presses and access keys lead to OpenMenu,
 * which loops while the tracker names another entry to open and then posts the chosen id to the
 * parent. open_ is the entry whose drop-down is up, hot_ the one under the pointer; either one
 * lights its entry.
 */
#include "platform/ui/menu_bar.h"

#include "platform/draw/device_context.h"
#include "platform/ui/control_window.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

using namespace vyx::platform::draw;

namespace {
constexpr int kPad = 8;
constexpr char kBarClass[] = "VyxMenuBar";
}  // namespace

MenuBar::MenuBar() = default;

MenuBar::~MenuBar() {
    DestroyControlWindow(alive_, hwnd_);
}

bool MenuBar::Create(Hwnd parent, int x, int y, int width) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || hwnd_) return false;
    parent_ = parent;
    hwnd_ = CreateControlWindow(*sys, {kBarClass, SysPixel(sys_color::MenuBar), parent, x, y, width, kHeight}, alive_,
                                [this](Hwnd h, MessageId m, WParam w, LParam l) { return Proc(h, m, w, l); });
    if (!hwnd_) return false;
    // Alt with an access key, wherever the focus is in the window.
    std::weak_ptr<bool> alive = alive_;
    // The window system keeps this handler and may call it after the bar is gone, so it tests the
    // weak pointer before touching a member.
    sys->SetMenuAccessKeys(sys->RootWindow(parent), [this, alive](int ch) {
        return !alive.expired() && HandleAccessKey(ch);
    });
    return true;
}

void MenuBar::Layout() {
    rects_.clear();
    static DibPtr scratch = Dib::Create(1, -1);
    DeviceContext dc(scratch);
    int x = 2;
    for (auto& it : Shown()) {
        // Text widths of 30 and 40 pixels give entries from 2 to 48 and from 48 to 104.
        int w = dc.GetTextExtent(CaptionText(it->caption)).cx + 2 * kPad;
        rects_.push_back({x, 1, x + w, kHeight - 1});
        x += w;
    }
}

void MenuBar::Refresh() {
    Layout();
    if (auto* sys = WindowSystem::Current()) sys->InvalidateRect(hwnd_);
}

int MenuBar::ShownCount() const { return static_cast<int>(menus_->ShownItems().size()); }

Rect MenuBar::EntryRect(int index) const {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || index < 0 || index >= static_cast<int>(rects_.size())) return {};
    Point o = sys->ClientToScreen(hwnd_, {0, 0});
    return rects_[index].Offset(o.x, o.y);
}

int MenuBar::EntryAt(Point screen) const {
    for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
        if (EntryRect(i).Contains(screen)) return i;
    return -1;
}

int MenuBar::OpenMenu(int index) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !hwnd_) return 0;
    Layout();
    std::weak_ptr<bool> alive = alive_;
    int chosen = 0;
    // Each pass shows one drop-down; the limit of 64 bounds a run of moves between entries.
    for (int guard = 0; guard < 64 && index >= 0; ++guard) {
        auto shown = Shown();
        if (index >= static_cast<int>(shown.size())) break;
        MenuItemPtr entry = shown[index];
        if (!entry->enabled) break;
        if (!entry->submenu) {
            chosen = entry->id;
            entry->Click();
            break;
        }
        open_ = index;
        sys->InvalidateRect(hwnd_);
        Rect r = EntryRect(index);
        int next = -1;
        // Once the drop-down is gone the entry goes dark, also while the
        // chosen item's command runs (a modal window, say), and only the
        // entry under the pointer stays lit: no leave notice reached the bar
        // while the drop-down had the pointer.
        auto unlight = [this, alive, sys] {
            if (alive.expired() || !sys->IsWindow(hwnd_)) return;
            open_ = -1;
            hot_ = EntryAt(sys->CursorPos());
            if (hot_ >= 0) sys->TrackMouseLeave(hwnd_);
            sys->InvalidateRect(hwnd_);
            sys->UpdateWindow(hwnd_);
        };
        chosen = detail::TrackBarMenu(entry->submenu, r.left, r.bottom, parent_, index, static_cast<int>(shown.size()),
                                      [this](Point p) { return EntryAt(p); }, next, unlight);
        // A command run from the drop-down may have destroyed this bar, so no member may be
        // touched before this test.
        if (alive.expired()) return chosen;
        // Repeated here because tracking can return without calling it, as for a submenu with no
        // shown items.
        unlight();
        if (chosen || next < 0) break;
        index = next;
    }
    // The tracker is told only to return the id, so the command is posted here, once, for
    // drop-down items and plain bar entries alike.
    if (chosen && sys->IsWindow(parent_)) sys->PostMessage(parent_, WM_COMMAND, MakeWParam(chosen, 0), 0);
    return chosen;
}

bool MenuBar::HandleAccessKey(int ch) {
    if (open_ >= 0) return false;  // a drop-down of the bar is open: the keys are its own
    // AccessKey lower-cases ASCII only, so the typed character is folded the same way; other code
    // points must match exactly.
    int key = ch < 128 ? std::tolower(ch) : ch;
    auto shown = Shown();
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        if (shown[i]->enabled && AccessKey(shown[i]->caption) == key) {
            OpenMenu(i);
            return true;
        }
    return false;
}

void MenuBar::Paint() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(hwnd_);
    if (pc.surface) {
        auto shown = Shown();
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            Rect all = sys->ClientRect(hwnd_);
            dc.FillRect(D(all), Brush::SysColor(sys_color::MenuBar));
            dc.SetBkMode(bk_mode::Transparent);
            // The items are read afresh while rects_ dates from the last Layout, so both lengths
            // bound the loop.
            for (std::size_t i = 0; i < shown.size() && i < rects_.size(); ++i) {
                draw::Rect r = D(rects_[i]);
                bool lit = static_cast<int>(i) == open_ || static_cast<int>(i) == hot_;
                if (lit) dc.FillRect(r, Brush::SysColor(sys_color::Highlight));
                dc.SetTextColor(!shown[i]->enabled ? GetSysColor(sys_color::GrayText)
                                : lit               ? GetSysColor(sys_color::HighlightText)
                                                    : GetSysColor(sys_color::MenuText));
                dc.DrawText(shown[i]->caption, r, dt::SingleLine | dt::VCenter | dt::Center);
            }
        });
    }
    sys->EndPaint(hwnd_);
}

LResult MenuBar::Proc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    try {
        switch (m) {
        case WM_PAINT:
            // Compares counts only: a changed caption needs Refresh to get a new width.
            if (rects_.size() != Shown().size()) Layout();
            Paint();
            return 0;
        case WM_MOUSEMOVE: {
            // The two halves of l are signed client coordinates; EntryAt compares screen
            // rectangles.
            Point p = sys->ClientToScreen(h, {LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))});
            int at = EntryAt(p);
            // Repaints only when the pointer changes entry, not on each move.
            if (at != hot_) {
                hot_ = at;
                sys->InvalidateRect(h);
                sys->TrackMouseLeave(h);
            }
            return 0;
        }
        case WM_MOUSELEAVE:
            hot_ = -1;
            sys->InvalidateRect(h);
            return 0;
        case WM_LBUTTONDOWN: {
            Point p = sys->ClientToScreen(h, {LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))});
            int at = EntryAt(p);
            if (at >= 0) OpenMenu(at);
            return 0;
        }
        default:
            return sys->DefWindowProc(h, m, w, l);
        }
    } catch (...) {
        // Exceptions from painting or a command handler end here instead of passing into the
        // message dispatch.
        return 0;
    }
}

}  // namespace vyx::platform::ui
