// The modal loop of a popup menu: one window per open level, hot item by
// mouse and keys, access keys, submenus, and the menu bar's moves between
// its drop-downs.
#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tooltip_window.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

namespace {

constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kBorder = 2;
constexpr int kCheckWidth = 24;
constexpr int kArrowWidth = 20;
constexpr int kMinWidth = 80;
constexpr char kMenuClass[] = "#32768";

using namespace vyx::platform::draw;

// Measuring and painting both take the font from here, so a bold default item gets a row wide
// enough for its text.
Font ItemFont(const MenuItem& it) {
    Font f = Font::DefaultGui();
    if (!it.isDefault) return f;
    LogFont lf = f.Log();
    lf.weight = font_weight::Bold;
    return Font(lf);
}

Size MeasureCaption(const MenuItem& it) {
    // Kept across calls and not drawn on: it only gives the device context something to measure
    // with.
    static DibPtr scratch = Dib::Create(1, -1);
    DeviceContext dc(scratch);
    dc.SelectFont(ItemFont(it));
    auto e = dc.GetTextExtent(CaptionText(it.caption));
    return {e.cx, e.cy};
}

// One open menu window. items is a snapshot taken at opening and rects runs parallel to it, so
// later edits of the menu's list do not shift the indices; hot is -1 while no item is lit.
struct Level {
    MenuPtr menu;
    std::vector<MenuItemPtr> items;
    std::vector<Rect> rects;  // client pixels
    Hwnd hwnd = 0;
    int hot = -1;
    Size size;
};

// Runs one popup from its first window to its last. Run opens level 0, takes keys through a hook
// and the mouse through capture, and blocks in the modal loop until done_ is set, by Activate with
// a chosen item or by Dismiss without one. levels_ is a stack whose back is the deepest open
// submenu. The window procedures hold a pointer to the tracker, so it must outlive its windows;
// CloseFrom(0) destroys them before Run returns.
class Tracker {
public:
    Tracker(WindowSystem& sys, Hwnd owner, std::uint32_t flags) : sys_(sys), owner_(owner), flags_(flags) {
        sys_.RegisterClass({kMenuClass, 0, {}, SysPixel(sys_color::Menu)});
    }

    int Run(const MenuPtr& menu, Point at) {
        // Fails for a menu with nothing to show or a window that could not be created, before
        // there is a hook or capture to undo.
        if (!Open(menu, at, -1)) return 0;
        // The menu windows are shown without activation, so keys keep going to the window that has
        // the focus, and the hook must sit there. Without a focused or active window, the owner's
        // root is activated to get one.
        Hwnd keys = sys_.GetFocus();
        if (!keys) keys = sys_.GetActiveWindow();
        if (!keys && owner_ && sys_.IsWindow(owner_)) {
            sys_.SetActiveWindow(sys_.RootWindow(owner_));
            keys = sys_.GetFocus() ? sys_.GetFocus() : sys_.GetActiveWindow();
        }
        HookId hook = 0;
        if (keys)
            hook = sys_.AddHook(keys, [this](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) -> LResult {
                if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
                    Key(static_cast<int>(w));
                    return 0;
                }
                if (m == WM_CHAR) {
                    Char(static_cast<int>(w));
                    return 0;
                }
                // Swallowed so that the focused window sees no release for a press it did not get.
                if (m == WM_KEYUP || m == WM_SYSKEYUP) return 0;
                return next(h, m, w, l);
            });
        if (owner_) sys_.SendMessage(owner_, WM_ENTERMENULOOP, 1, 0);
        // The first level's window receives the mouse input for all levels, which is why Mouse
        // works in screen coordinates.
        sys_.SetCapture(levels_[0].hwnd);
        RunModalLoop(sys_, [this] { return done_ || levels_.empty() || !sys_.IsWindow(levels_[0].hwnd); });
        // Must come before the release: WM_CAPTURECHANGED would otherwise call Dismiss and wipe
        // the chosen item.
        closing_ = true;
        if (!levels_.empty() && sys_.GetCapture() == levels_[0].hwnd) sys_.ReleaseCapture();
        CloseFrom(0);
        // Handlers run during the loop may have destroyed this window or the owner, so both are
        // tested before use.
        if (hook && sys_.IsWindow(keys)) sys_.RemoveHook(keys, hook);
        if (owner_ && sys_.IsWindow(owner_)) sys_.SendMessage(owner_, WM_EXITMENULOOP, 1, 0);
        return done_ && chosen_ ? chosen_->id : 0;
    }

    MenuItemPtr Chosen() const { return chosen_; }

    // Menu bar support.
    int barIndex = -1;
    int barCount = 0;
    std::function<int(Point)> barHit;
    // The bar entry to open next, set just before Dismiss: a move along the bar ends the menu with
    // no choice but with a target.
    int switchTo = -1;

private:
    bool Open(const MenuPtr& menu, Point at, int parentLevel) {
        Level lv;
        lv.menu = menu;
        lv.items = menu->ShownItems();
        if (lv.items.empty()) return false;
        // The message carries the nesting depth: 0 for the popup itself, 1 for a submenu of it.
        if (owner_ && !(flags_ & TPM_NONOTIFY))
            sys_.SendMessage(owner_, WM_INITMENUPOPUP, 0, static_cast<LParam>(levels_.size()));
        int width = kMinWidth, y = kBorder;
        for (auto& it : lv.items) {
            int h = it->IsSeparator() ? kSeparatorHeight : kItemHeight;
            // A caption of 50 pixels needs 50 + 24 + 20 + 8 = 102; the widest item sets the width
            // of all rows.
            if (!it->IsSeparator()) width = std::max(width, MeasureCaption(*it).cx + kCheckWidth + kArrowWidth + 8);
            // The right edge stays 0 until every item is measured, then the loop below fills it
            // in.
            lv.rects.push_back({kBorder, y, 0, y + h});
            y += h;
        }
        for (auto& r : lv.rects) r.right = kBorder + width;
        lv.size = {width + 2 * kBorder, y + kBorder};
        Rect wa = sys_.WorkArea();
        Point p = at;
        // A submenu that would cross the right edge flips to its parent's left with the same 3
        // pixel overlap. With a parent from 800 to 1000, a width of 150 and the edge at 1100, 997
        // + 150 is too far, so x becomes 800 - 150 + 3 = 653. A first level is only shifted left.
        if (p.x + lv.size.cx > wa.right) {
            if (parentLevel >= 0) p.x = sys_.WindowRect(levels_[parentLevel].hwnd).left - lv.size.cx + 3;
            else p.x = wa.right - lv.size.cx;
        }
        if (p.y + lv.size.cy > wa.bottom) p.y = std::max(wa.top, wa.bottom - lv.size.cy);
        // Applied last, so a menu larger than the work area keeps its top left corner in view and
        // is cut at the far side.
        p.x = std::max(p.x, wa.left);
        p.y = std::max(p.y, wa.top);

        CreateParams cp;
        cp.className = kMenuClass;
        cp.style = WS_POPUP;
        cp.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        cp.x = p.x, cp.y = p.y, cp.width = lv.size.cx, cp.height = lv.size.cy;
        cp.owner = owner_ ? sys_.RootWindow(owner_) : 0;
        // The level is pushed only once its window exists, so messages sent during creation find
        // no level at this index.
        std::size_t index = levels_.size();
        cp.proc = [this, index](Hwnd h, MessageId m, WParam w, LParam l) { return Proc(index, h, m, w, l); };
        lv.hwnd = sys_.CreateWindow(cp);
        if (!lv.hwnd) return false;
        levels_.push_back(std::move(lv));
        sys_.SetWindowPos(levels_.back().hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return true;
    }

    void CloseFrom(std::size_t level) {
        while (levels_.size() > level) {
            Hwnd h = levels_.back().hwnd;
            // Popped before the window is destroyed, so messages sent by the destruction no longer
            // find this level.
            levels_.pop_back();
            if (sys_.IsWindow(h)) sys_.DestroyWindow(h);
        }
        // While the menu runs, the capture has to return to the first window, or clicks outside
        // the menu would go unnoticed.
        if (!levels_.empty() && !closing_) {
            Hwnd first = levels_[0].hwnd;
            if (sys_.IsWindow(first) && sys_.GetCapture() != first) sys_.SetCapture(first);
        }
    }

    LResult Proc(std::size_t index, Hwnd h, MessageId m, WParam w, LParam l) {
        try {
            switch (m) {
            case WM_PAINT:
                // An index is reused when one submenu closes and another opens, so the handle must
                // match too.
                if (index < levels_.size() && levels_[index].hwnd == h) Paint(levels_[index]);
                else sys_.ValidateRect(h);
                return 0;
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            case WM_MOUSEMOVE:
                Mouse(h, l, 0);
                return 0;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                Mouse(h, l, 1);
                return 0;
            case WM_LBUTTONUP:
                Mouse(h, l, 2);
                return 0;
            case WM_RBUTTONUP:
                // A right-button release chooses only if the caller asked for it, though a right
                // press outside still closes the menu.
                if (flags_ & TPM_RIGHTBUTTON) Mouse(h, l, 2);
                return 0;
            case WM_CAPTURECHANGED:
                // Another window took the mouse: the menu goes, as the platform's does.
                if (!levels_.empty() && h == levels_[0].hwnd && static_cast<Hwnd>(l) != h && !closing_) Dismiss();
                return 0;
            default:
                return sys_.DefWindowProc(h, m, w, l);
            }
        } catch (...) {
            return 0;
        }
    }

    void Paint(Level& lv) {
        PaintContext pc = sys_.BeginPaint(lv.hwnd);
        if (pc.surface) {
            PaintSurface(*pc.surface, [&](DeviceContext& dc) {
                Rect all{0, 0, lv.size.cx, lv.size.cy};
                dc.FillRect(D(all), Brush::SysColor(sys_color::Menu));
                draw::Rect edge = D(all);
                dc.DrawEdge(edge, edge::Raised, edge::Rect);
                dc.SetBkMode(bk_mode::Transparent);
                for (std::size_t i = 0; i < lv.items.size(); ++i) {
                    const MenuItem& it = *lv.items[i];
                    Rect r = lv.rects[i];
                    if (it.IsSeparator()) {
                        // Centres a line two pixels high: a separator row from 24 to 32 gives 27.
                        int my = (r.top + r.bottom) / 2 - 1;
                        draw::Rect sep{r.left + 2, my, r.right - 2, my + 2};
                        dc.DrawEdge(sep, edge::Etched, edge::Top);
                        continue;
                    }
                    bool hot = static_cast<int>(i) == lv.hot;
                    if (hot) dc.FillRect(D(r), Brush::SysColor(sys_color::Highlight));
                    // Disabled wins over hot: the row is highlighted but its text stays grey.
                    ColorRef text = !it.enabled ? GetSysColor(sys_color::GrayText)
                                    : hot       ? GetSysColor(sys_color::HighlightText)
                                                : GetSysColor(sys_color::MenuText);
                    dc.SetTextColor(text);
                    dc.SelectFont(ItemFont(it));
                    draw::Rect tr{r.left + kCheckWidth, r.top, r.right - kArrowWidth, r.bottom};
                    dc.DrawText(it.caption, tr, dt::SingleLine | dt::VCenter | dt::Left);
                    // The check mark and the arrow share the caption's colour in each state.
                    dc.SelectPen(Pen::Solid(text));
                    dc.SelectBrush(Brush::Solid(text));
                    int cy = (r.top + r.bottom) / 2;
                    if (it.checked) {
                        int cx = r.left + 7;
                        // The second pass, one pixel lower, thickens the stroke.
                        for (int d = 0; d < 2; ++d) {
                            dc.MoveTo(cx, cy + d - 1);
                            dc.LineTo(cx + 3, cy + d + 2);
                            dc.LineTo(cx + 9, cy + d - 4);
                        }
                    }
                    if (it.submenu) {
                        int ax = r.right - 12;
                        draw::Point tri[3] = {{ax, cy - 4}, {ax + 4, cy}, {ax, cy + 4}};
                        dc.Polygon(tri);
                    }
                }
            });
        }
        sys_.EndPaint(lv.hwnd);
    }

    // Which level and item lie under a screen point.
    bool HitTest(Point screen, int& level, int& item) const {
        // Deepest level first, because a submenu overlaps its parent by a few pixels.
        for (int l = static_cast<int>(levels_.size()) - 1; l >= 0; --l) {
            Rect wr = sys_.WindowRect(levels_[l].hwnd);
            if (!wr.Contains(screen)) continue;
            level = l;
            // A point on the border is still a hit, with item -1, so a press there does not close
            // the menu.
            item = -1;
            Point c{screen.x - wr.left, screen.y - wr.top};
            for (std::size_t i = 0; i < levels_[l].rects.size(); ++i)
                if (levels_[l].rects[i].Contains(c)) item = static_cast<int>(i);
            return true;
        }
        return false;
    }

    void SetHot(int level, int item) {
        Level& lv = levels_[level];
        // Moves within one item stop here, which spares the owner repeated WM_MENUSELECT messages.
        if (lv.hot == item) return;
        lv.hot = item;
        sys_.InvalidateRect(lv.hwnd);
        if (owner_ && item >= 0 && !(flags_ & TPM_NONOTIFY))
            sys_.SendMessage(owner_, WM_MENUSELECT, MakeWParam(lv.items[item]->id, 0), 0);
    }

    void OpenSubmenu(int level) {
        Level& lv = levels_[level];
        if (lv.hot < 0) return;
        // The item and both rectangles are copied because Open appends to levels_, which may move
        // its elements; lv must not be used after that call.
        MenuItemPtr it = lv.items[lv.hot];
        if (!it->submenu || !it->enabled) return;
        Rect wr = sys_.WindowRect(lv.hwnd);
        Rect r = lv.rects[lv.hot];
        // Subtracting the border lines the submenu's first item up with the parent row: window top
        // 100 and row top 24 give 122, and the item starts 2 lower at 124.
        Open(it->submenu, {wr.right - 3, wr.top + r.top - kBorder}, level);
    }

    // kind is 0 for a move, 1 for a press and 2 for a release.
    void Mouse(Hwnd h, LParam l, int kind) {
        Point screen = sys_.ClientToScreen(h, {LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))});
        int level = -1, item = -1;
        if (!HitTest(screen, level, item)) {
            int bar = barHit ? barHit(screen) : -1;
            // Hovering over another bar entry is enough to switch to it. A press on the entry
            // already open falls through to the next branch and closes the menu.
            if (bar >= 0 && bar != barIndex && (kind == 0 || kind == 1)) {
                switchTo = bar;
                Dismiss();
            } else if (kind == 1) {
                Dismiss();
            }
            return;
        }
        // A release chooses only after a press in the menu or a move over an item. Otherwise,
        // letting go of the button that opened the popup could choose whatever appeared under the
        // pointer.
        if (kind == 1) armed_ = true;
        if (item < 0) return;
        if (kind == 0) {
            armed_ = true;
            bool changed = levels_[level].hot != item;
            SetHot(level, item);
            // A new item closes the levels below and opens its own submenu. On the same item only
            // the deepest level tries again, so a submenu closed with the left arrow reopens on
            // the next move, while an open one is left alone.
            if (changed || static_cast<int>(levels_.size()) == level + 1) {
                if (static_cast<int>(levels_.size()) > level + 1 && changed) CloseFrom(level + 1);
                if (static_cast<int>(levels_.size()) == level + 1) OpenSubmenu(level);
            }
            return;
        }
        if (kind == 2 && armed_) {
            SetHot(level, item);
            Activate(level);
        }
    }

    void Activate(int level) {
        Level& lv = levels_[level];
        if (lv.hot < 0) return;
        MenuItemPtr it = lv.items[lv.hot];
        // The mouse can make a separator hot, and mouse and keys a disabled item; activating
        // either leaves the menu open.
        if (it->IsSeparator() || !it->enabled) return;
        if (it->submenu) {
            if (static_cast<int>(levels_.size()) == level + 1) OpenSubmenu(level);
            // The submenu may have failed to open, as when its items are all hidden, so the depth
            // is tested again before its first item is lit.
            if (static_cast<int>(levels_.size()) > level + 1) MoveHot(level + 1, +1, true);
            return;
        }
        chosen_ = it;
        // Only marks the result: the windows close after the modal loop sees the flag, and Finish
        // raises Click after that.
        done_ = true;
    }

    void Dismiss() {
        chosen_.reset();
        done_ = true;
    }

    void MoveHot(int level, int dir, bool fromStart = false) {
        Level& lv = levels_[level];
        int n = static_cast<int>(lv.items.size());
        // Starts just outside the list so that the first step lands on an end: with 4 items, down
        // goes from -1 to 0 and up from 4 to 3.
        int i = fromStart || lv.hot < 0 ? (dir > 0 ? -1 : n) : lv.hot;
        for (int step = 0; step < n; ++step) {
            // Adding n corrects the negative remainder: going up from 0 of 4, -1 % 4 is -1, and
            // (-1 + 4) % 4 is 3.
            i = ((i + dir) % n + n) % n;
            // Disabled items can be lit as well; only separators are passed over.
            if (!lv.items[i]->IsSeparator()) {
                SetHot(level, i);
                return;
            }
        }
    }

    void Key(int vk) {
        if (levels_.empty()) return;
        int top = static_cast<int>(levels_.size()) - 1;
        switch (vk) {
        case VK_ESCAPE:
            // Escape closes one level at a time and ends the menu only from the first.
            if (top == 0) Dismiss();
            else CloseFrom(static_cast<std::size_t>(top));
            return;
        case VK_MENU:
            Dismiss();
            return;
        case VK_UP:
            MoveHot(top, -1);
            return;
        case VK_DOWN:
            MoveHot(top, +1);
            return;
        case VK_RIGHT: {
            Level& lv = levels_[top];
            if (lv.hot >= 0 && lv.items[lv.hot]->submenu && lv.items[lv.hot]->enabled) {
                OpenSubmenu(top);
                if (static_cast<int>(levels_.size()) > top + 1) MoveHot(top + 1, +1, true);
            } else if (barIndex >= 0 && barCount > 1) {
                // Reached from any depth when the hot item has no usable submenu. With 3 entries,
                // right from 2 wraps to 0, and left from 0 gives (0 + 3 - 1) % 3 = 2.
                switchTo = (barIndex + 1) % barCount;
                Dismiss();
            }
            return;
        }
        case VK_LEFT:
            if (top > 0) CloseFrom(static_cast<std::size_t>(top));
            else if (barIndex >= 0 && barCount > 1) {
                switchTo = (barIndex + barCount - 1) % barCount;
                Dismiss();
            }
            return;
        case VK_RETURN:
            Activate(top);
            return;
        default:
            return;
        }
    }

    void Char(int code) {
        // Control codes such as Enter and Escape are ignored here, since Key acts on their
        // key-down message.
        if (levels_.empty() || code < 32) return;
        int top = static_cast<int>(levels_.size()) - 1;
        int key = code < 128 ? std::tolower(code) : code;
        Level& lv = levels_[top];
        std::vector<int> matches;
        for (std::size_t i = 0; i < lv.items.size(); ++i)
            if (!lv.items[i]->IsSeparator() && AccessKey(lv.items[i]->caption) == key)
                matches.push_back(static_cast<int>(i));
        if (matches.empty()) return;
        // A single match is activated at once; if it is disabled, it is only lit.
        if (matches.size() == 1) {
            SetHot(top, matches[0]);
            Activate(top);
            return;
        }
        // Several items share the key: each press moves to the next of them.
        auto it = std::upper_bound(matches.begin(), matches.end(), lv.hot);
        // matches was collected in ascending order, as the search needs. For matches 1 and 4, hot
        // 1 moves to 4, hot 4 wraps to 1, and no hot item gives 1.
        SetHot(top, it == matches.end() ? matches[0] : *it);
    }

    WindowSystem& sys_;
    Hwnd owner_;
    std::uint32_t flags_;
    std::vector<Level> levels_;
    bool done_ = false;
    bool armed_ = false;
    bool closing_ = false;
    MenuItemPtr chosen_;
};

// Holding the item by value keeps it alive if its handler edits the menu. The command is queued
// before Click runs, so it is posted even when the handler throws, and the id is returned in that
// case too.
int Finish(const MenuPtr& menu, MenuItemPtr chosen, std::uint32_t flags, Hwnd owner) {
    if (!chosen) return 0;
    int id = chosen->id;
    WindowSystem* sys = WindowSystem::Current();
    if (!(flags & TPM_RETURNCMD) && owner && sys && sys->IsWindow(owner))
        sys->PostMessage(owner, WM_COMMAND, MakeWParam(id, 0), 0);
    try {
        chosen->Click();
    } catch (...) {
    }
    return id;
}

// The item a scripted answer names, when it may be chosen.
MenuItemPtr Scripted(const MenuPtr& menu, int id) {
    for (auto& it : menu->ShownItems()) {
        if (it->IsSeparator() || !it->enabled) continue;
        // A disabled submenu was skipped above, so nothing beneath it can be chosen either.
        if (it->submenu) {
            if (auto f = Scripted(it->submenu, id)) return f;
        } else if (it->id == id) {
            return it;
        }
    }
    return nullptr;
}

int Track(const MenuPtr& menu, std::uint32_t flags, Point at, Hwnd owner, Tracker* setup,
          const std::function<void(Tracker&)>& configure, int* switchTo,
          const std::function<void()>& closed = {}) {
    // Called before Finish, so the menu bar has gone dark by the time a command starts. Its
    // exceptions are dropped so that the choice still goes through.
    auto afterClose = [&] {
        try {
            if (closed) closed();
        } catch (...) {
        }
    };
    try {
        if (!menu || menu->ShownItems().empty()) return 0;
        HideTooltips();
        // A scripted answer replaces the window and the modal loop. An answer of 0 dismisses, and
        // an id that is absent or disabled ends the same way.
        if (auto answer = Desktop().TakeMenuAnswer(menu->Entries())) {
            afterClose();
            return Finish(menu, *answer ? Scripted(menu, *answer) : nullptr, flags, owner);
        }
        WindowSystem* sys = WindowSystem::Current();
        if (!sys) return 0;
        Tracker t(*sys, owner, flags);
        if (configure) configure(t);
        int id = t.Run(menu, at);
        if (switchTo) *switchTo = t.switchTo;
        afterClose();
        return id ? Finish(menu, t.Chosen(), flags, owner) : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

int TrackPopupMenu(const MenuPtr& menu, std::uint32_t flags, int x, int y, Hwnd owner) {
    return Track(menu, flags, {x, y}, owner, nullptr, {}, nullptr);
}

namespace detail {
int TrackBarMenu(const MenuPtr& menu, int x, int y, Hwnd owner, int barIndex, int barCount,
                 const std::function<int(Point)>& barHit, int& switchTo, const std::function<void()>& closed) {
    // Set first because Track writes it only after a real modal run, not for an empty menu, a
    // scripted answer or an exception.
    switchTo = -1;
    // The flag keeps Finish from posting WM_COMMAND, which the menu bar does itself.
    return Track(menu, TPM_RETURNCMD, {x, y}, owner, nullptr,
                 [&](Tracker& t) {
                     t.barIndex = barIndex;
                     t.barCount = barCount;
                     t.barHit = barHit;
                 },
                 &switchTo, closed);
}
}  // namespace detail

}  // namespace vyx::platform::ui
