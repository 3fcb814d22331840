/*
 * Draws and runs a combo box as a control window plus a popup list made anew each time it opens,
 * with an edit field as child window when the box is editable. Input reaches Proc or PopupProc;
 * keys go through OnKey, and a choice runs through Choose to SetListIndex, which updates the text
 * and raises Click. The selection, the highlighted row and the first visible row are indexes into
 * one item list, so they depend on its length. Event handlers may destroy the box, so a weak copy
 * of alive_ is checked before members are used again.
 */
#include "platform/ui/combo_box.h"

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/ui/control_window.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

using namespace vyx::platform::draw;

namespace {

constexpr char kComboClass[] = "VyxComboBox";
constexpr char kPopupClass[] = "VyxComboPopup";
constexpr int kButtonWidth = 17;
constexpr int kStrip = 12;  // the popup's scroll strip

DeviceContext& ComboMeasurer() {
    static DibPtr scratch = Dib::Create(1, -1);
    static DeviceContext dc(scratch);
    return dc;
}

}  // namespace

ComboBox::ComboBox() = default;

// The popup is closed while the members its procedure uses still exist, and the edit field goes
// before the window it sits in.
ComboBox::~ComboBox() {
    *alive_ = false;
    ShowDropDown(false);
    edit_.reset();
    DestroyControlWindow(alive_, hwnd_);
}

bool ComboBox::Create(Hwnd parent, int x, int y, int width, int height, bool editable) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || hwnd_) return false;
    editable_ = editable;
    MeasureItems();
    hwnd_ = CreateControlWindow(*sys, {kComboClass, SysPixel(sys_color::Window), parent, x, y, width, height},
                                alive_, [this](Hwnd h, MessageId m, WParam w, LParam l) { return Proc(h, m, w, l); });
    if (!hwnd_) return false;
    if (editable_) {
        edit_ = std::make_unique<EditBox>();
        edit_->Create(hwnd_, 1, 1, std::max(1, width - kButtonWidth - 2), std::max(1, height - 2));
        edit_->SetFlatBorder(true);
        edit_->SetFont(font_);
        // The edit field draws no border of its own inside the box's frame.
        edit_->KeyDown.Connect([this](int& code, int) {
            // The box sees keys first, so F4, Alt+arrows and the open list's keys work while the
            // edit field has the focus.
            if (OnKey(code)) code = 0;
        });
        std::weak_ptr<bool> alive = alive_;
        edit_->KeyPress.Connect([this, alive](int& ka) {
            if (!alive.expired()) KeyPress(ka);
        });
        edit_->Change.Connect([this, alive] {
            if (!alive.expired()) Change();
        });
        edit_->LostFocus.Connect([this, alive] {
            if (!alive.expired() && popup_) ShowDropDown(false);
        });
    }
    return true;
}

void ComboBox::MeasureItems() {
    DeviceContext& dc = ComboMeasurer();
    draw::Font old = dc.SelectFont(font_.ToFont());
    itemHeight_ = std::max(1, dc.GetTextMetrics().height + 2);
    // The measuring context is shared by all combo boxes, so the font selected before is put back.
    dc.SelectFont(old);
}

void ComboBox::Invalidate() {
    if (WindowSystem* sys = WindowSystem::Current()) {
        if (hwnd_) sys->InvalidateRect(hwnd_);
        if (popup_) sys->InvalidateRect(popup_);
    }
}

// An index outside 0 to ListCount() appends. A selection at or after the new entry moves on by
// one: inserting at 1 with entry 3 selected makes it 4, without a Click.
void ComboBox::AddItem(std::string_view text, int index) {
    if (index < 0 || index > ListCount()) index = ListCount();
    items_.insert(items_.begin() + index, std::string(text));
    if (listIndex_ >= index) ++listIndex_;
    Invalidate();
}

// Removing the selected entry leaves nothing selected and raises no Click; a later selection moves
// back by one with its entry.
void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    // An emptied list gives -1 here, and ScrollTo pulls the first row back if the shorter list no
    // longer reaches it.
    hot_ = std::min(hot_, ListCount() - 1);
    ScrollTo(top_);
    Invalidate();
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    hot_ = -1;
    top_ = 0;
    if (!editable_) text_.clear();
    else if (edit_) edit_->SetText("");
    Invalidate();
}

std::string ComboBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[static_cast<std::size_t>(index)];
}

void ComboBox::SetList(int index, std::string_view text) {
    if (index < 0 || index >= ListCount()) return;
    items_[static_cast<std::size_t>(index)] = std::string(text);
    Invalidate();
}

// -1 clears the selection; other indexes outside the list are ignored. Click comes last and only
// on a change, since its handler may destroy the box.
void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return;
    const bool changed = index != listIndex_;
    listIndex_ = index;
    const std::string t = index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
    if (editable_) {
        // Setting -1 when nothing is selected keeps what the user typed.
        if (edit_ && (index >= 0 || changed)) {
            edit_->SetText(t);
            edit_->SelectAll();  // as the platform's box leaves a chosen entry
        }
    } else {
        text_ = t;
    }
    Invalidate();
    if (changed) Click();
}

std::string ComboBox::Text() const {
    if (editable_) return edit_ ? edit_->Text() : std::string();
    return text_;
}

// Selects without raising Click. An editable box takes any text and selects the first equal entry
// or none; the other kind ignores text that matches no entry.
void ComboBox::SetText(std::string_view text) {
    if (editable_) {
        if (edit_) edit_->SetText(text);
        auto it = std::find(items_.begin(), items_.end(), text);
        listIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
        return;
    }
    auto it = std::find(items_.begin(), items_.end(), text);
    if (it == items_.end()) return;
    listIndex_ = static_cast<int>(it - items_.begin());
    text_ = *it;
    Invalidate();
}

void ComboBox::SetFont(const FontObject& f) {
    font_ = f;
    MeasureItems();
    if (edit_) edit_->SetFont(f);
    Invalidate();
}

void ComboBox::SetBackColor(draw::ColorRef c) {
    backColor_ = c;
    if (edit_) edit_->SetBackColor(c);
    Invalidate();
}

void ComboBox::SetForeColor(draw::ColorRef c) {
    foreColor_ = c;
    if (edit_) edit_->SetForeColor(c);
    Invalidate();
}

void ComboBox::SetLocked(bool v) {
    locked_ = v;
    if (edit_) edit_->SetLocked(v);
}

int ComboBox::VisibleRows() const { return std::max(1, std::min(ListCount(), maxRows_)); }

int ComboBox::StripWidth() const { return ListCount() > VisibleRows() ? kStrip : 0; }

Rect ComboBox::ButtonRect() const {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !hwnd_) return {};
    Rect cr = sys->ClientRect(hwnd_);
    return {std::max(0, cr.right - kButtonWidth - 1), 1, cr.right - 1, cr.bottom - 1};
}

Rect ComboBox::EntryRect(int index) const {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !popup_ || index < top_ || index >= top_ + VisibleRows() || index >= ListCount()) return {};
    Rect cr = sys->ClientRect(popup_);
    const int y = 1 + (index - top_) * itemHeight_;
    return {1, y, cr.right - 1 - StripWidth(), y + itemHeight_};
}

void ComboBox::ShowDropDown(bool show) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return;
    if (!show) {
        if (!popup_) return;
        Hwnd p = popup_;
        // Cleared before the capture is released and the window destroyed, as both can send
        // messages that lead back here; the second call then returns at once.
        popup_ = 0;
        if (popupAlive_) *popupAlive_ = false;
        popupAlive_.reset();
        if (sys->GetCapture() == p) sys->ReleaseCapture();
        if (sys->IsWindow(p)) sys->DestroyWindow(p);
        Invalidate();
        return;
    }
    if (popup_ || !hwnd_ || !sys->IsWindow(hwnd_)) return;
    std::weak_ptr<bool> alive = alive_;
    DropDown();
    // The handler may fill the list, so the size is worked out after it; it may also destroy the
    // box or open the list itself.
    if (alive.expired() || popup_) return;
    sys->RegisterClass({kPopupClass, 0, {}, SysPixel(sys_color::Window)});
    const Rect box = sys->WindowRect(hwnd_);
    const int height = VisibleRows() * itemHeight_ + 2;
    const Rect wa = sys->WorkArea();
    int y = box.bottom;
    // Opens upward only when the list does not fit below but does above: a box from 680 to 700,
    // height 62 and a work area from 0 to 740 give y 618.
    if (y + height > wa.bottom && box.top - height >= wa.top) y = box.top - height;
    hot_ = listIndex_;
    top_ = 0;
    // Puts the selected entry in the last visible row: entry 9 with 8 rows gives top_ 2.
    if (listIndex_ >= VisibleRows()) top_ = listIndex_ - VisibleRows() + 1;
    popupAlive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> palive = popupAlive_;
    CreateParams cp;
    cp.className = kPopupClass;
    cp.style = WS_POPUP;
    cp.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    cp.x = box.left, cp.y = y, cp.width = std::max(box.Width(), 20), cp.height = height;
    cp.owner = sys->RootWindow(hwnd_);
    cp.proc = [this, palive](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        WindowSystem* s = WindowSystem::Current();
        // The popup has its own flag, apart from alive_, so messages that arrive after the list
        // was closed get default handling while the box lives on.
        if (palive.expired()) return s ? s->DefWindowProc(h, m, w, l) : 0;
        return PopupProc(h, m, w, l);
    };
    popup_ = sys->CreateWindow(cp);
    if (!popup_) return;
    sys->SetWindowPos(popup_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With the capture, presses outside the popup come to PopupProc too, which closes the list on
    // them.
    sys->SetCapture(popup_);
    Invalidate();
}

void ComboBox::ScrollTo(int top) {
    // 20 entries with 8 rows allow 0 to 12; a list that fits allows 0 only.
    const int maxTop = std::max(0, ListCount() - VisibleRows());
    top_ = std::clamp(top, 0, maxTop);
    Invalidate();
}

void ComboBox::MoveHot(int delta) {
    if (ListCount() == 0) return;
    // Without a highlight, down starts before the first entry and up after the last, so one step
    // lands on entry 0 or the last one; a page past either end stops there.
    hot_ = std::clamp((hot_ < 0 ? (delta > 0 ? -1 : ListCount()) : hot_) + delta, 0, ListCount() - 1);
    if (hot_ < top_) ScrollTo(hot_);
    else if (hot_ >= top_ + VisibleRows()) ScrollTo(hot_ - VisibleRows() + 1);
    Invalidate();
}

// Closes the list first, so Click handlers find it closed; an index of -1, as Enter gives without
// a highlight, does nothing more.
void ComboBox::Choose(int index) {
    std::weak_ptr<bool> alive = alive_;
    ShowDropDown(false);
    if (index < 0 || index >= ListCount()) return;
    const bool same = index == listIndex_;
    SetListIndex(index);
    if (alive.expired()) return;
    if (same) Click();  // choosing the entry again is a choice too
}

// Returns true for a key the box has used, which the edit field's handler then turns into 0. A
// locked box still swallows the opening keys.
bool ComboBox::OnKey(int& vk) {
    WindowSystem* sys = WindowSystem::Current();
    const bool alt = sys && sys->GetKeyState(VK_MENU) < 0;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (!locked_) ShowDropDown(!popup_);
        return true;
    }
    if (popup_) {
        switch (vk) {
        case VK_UP: MoveHot(-1); return true;
        case VK_DOWN: MoveHot(1); return true;
        case VK_PRIOR: MoveHot(-VisibleRows()); return true;
        case VK_NEXT: MoveHot(VisibleRows()); return true;
        case VK_RETURN: Choose(hot_); return true;
        case VK_ESCAPE: ShowDropDown(false); return true;
        default: return false;
        }
    }
    if (editable_ || locked_ || ListCount() == 0) return false;
    // A box without edit field steps through its entries.
    if (vk == VK_UP || vk == VK_DOWN) {
        // From no selection either arrow lands on entry 0: -2 is clamped up, and -1 + 1 is 0. At
        // the ends nothing changes, so no Click is raised.
        const int next = std::clamp(listIndex_ + (vk == VK_UP ? -1 : 1), 0, ListCount() - 1);
        if (next != listIndex_) SetListIndex(next);
        return true;
    }
    return false;
}

void ComboBox::Paint() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(hwnd_);
    if (pc.surface) {
        const Rect cr = sys->ClientRect(hwnd_);
        const bool enabled = sys->IsEnabled(hwnd_);
        const bool focused = sys->GetFocus() == hwnd_;
        const Rect btn = ButtonRect();
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            dc.FillRect(D(cr), enabled ? Brush::Solid(TranslateColor(backColor_)) : Brush::SysColor(sys_color::BtnFace));
            dc.FrameRect(D(cr), Brush::SysColor(sys_color::WindowFrame));
            dc.FillRect(D(btn), Brush::SysColor(sys_color::BtnFace));
            // The arrow: a small triangle pointing down.
            const int cx = (btn.left + btn.right) / 2, cy = (btn.top + btn.bottom) / 2;
            // Rows of 7, 5, 3 and 1 pixels around cx.
            for (int i = 0; i < 4; ++i)
                dc.FillRect({cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}, Brush::SysColor(sys_color::BtnText));
            if (!editable_) {
                draw::Font old = dc.SelectFont(font_.ToFont());
                dc.SetBkMode(bk_mode::Transparent);
                draw::Rect tr{3, 1, btn.left - 1, cr.bottom - 1};
                if (focused) {
                    dc.FillRect({2, 2, btn.left - 1, cr.bottom - 2}, Brush::SysColor(sys_color::Highlight));
                    dc.SetTextColor(GetSysColor(sys_color::HighlightText));
                } else {
                    dc.SetTextColor(enabled ? TranslateColor(foreColor_) : GetSysColor(sys_color::GrayText));
                }
                const int th = dc.GetTextMetrics().height;
                dc.TextOut(tr.left, std::max(1, (cr.Height() - th) / 2), text_);
                dc.SelectFont(old);
            }
        });
    }
    sys->EndPaint(hwnd_);
}

void ComboBox::PaintPopup() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(popup_);
    if (pc.surface) {
        const Rect cr = sys->ClientRect(popup_);
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            dc.FillRect(D(cr), Brush::Solid(TranslateColor(backColor_)));
            dc.FrameRect(D(cr), Brush::SysColor(sys_color::WindowFrame));
            draw::Font old = dc.SelectFont(font_.ToFont());
            dc.SetBkMode(bk_mode::Transparent);
            const int last = std::min(ListCount(), top_ + VisibleRows());
            for (int i = top_; i < last; ++i) {
                const Rect r = EntryRect(i);
                if (i == hot_) {
                    dc.FillRect(D(r), Brush::SysColor(sys_color::Highlight));
                    dc.SetTextColor(GetSysColor(sys_color::HighlightText));
                } else {
                    dc.SetTextColor(TranslateColor(foreColor_));
                }
                dc.TextOut(r.left + 2, r.top + 1, items_[static_cast<std::size_t>(i)]);
            }
            dc.SelectFont(old);
            if (StripWidth() > 0) {
                const Rect strip{cr.right - 1 - kStrip, 1, cr.right - 1, cr.bottom - 1};
                dc.FillRect(D(strip), Brush::SysColor(sys_color::ScrollBar));
                const int track = strip.Height();
                // The thumb shows the visible share, at least 8 pixels: a track of 120 with 8 of
                // 20 rows gives 48, and at top_ 6 of 12 it starts at 1 + 72 * 6 / 12 = 37.
                const int thumbH = std::max(8, track * VisibleRows() / std::max(1, ListCount()));
                const int range = std::max(1, ListCount() - VisibleRows());
                const int thumbY = strip.top + (track - thumbH) * top_ / range;
                dc.FillRect({strip.left + 1, thumbY, strip.right - 1, thumbY + thumbH},
                            Brush::SysColor(sys_color::BtnShadow));
            }
        });
    }
    sys->EndPaint(popup_);
}

LResult ComboBox::PopupProc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    // Signed, since captured mouse messages carry points left of or above the popup.
    const Point pt{LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))};
    const Rect cr = sys->ClientRect(h);
    auto entryAt = [&](Point p) {
        if (!cr.Contains(p) || p.x >= cr.right - 1 - StripWidth()) return -1;
        // Skips the 1 pixel frame: y 40 with 15 pixel rows and top_ 2 gives 39 / 15 = 2, so entry
        // 4. The row limit in the next line keeps the bottom frame from counting as a further
        // entry.
        const int i = top_ + (p.y - 1) / std::max(1, itemHeight_);
        return i >= 0 && i < ListCount() && i < top_ + VisibleRows() ? i : -1;
    };
    switch (m) {
    case WM_PAINT:
        PaintPopup();
        return 0;
    case WM_MOUSEACTIVATE:
        // Keeps the focus where it is, as losing it closes the list.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        const int i = entryAt(pt);
        if (i >= 0 && i != hot_) {
            hot_ = i;
            sys->InvalidateRect(h);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!cr.Contains(pt)) {
            ShowDropDown(false);  // a press outside closes the list
            return 0;
        }
        if (StripWidth() > 0 && pt.x >= cr.right - 1 - StripWidth()) {
            // The strip pages toward the press.
            const int thumbMid = cr.Height() * (top_ + VisibleRows() / 2) / std::max(1, ListCount());
            // Height 122, 20 entries, 8 rows and top_ 6 put the middle at 61; a press at 50 pages
            // up, and ScrollTo stops at 0.
            ScrollTo(top_ + (pt.y < thumbMid ? -VisibleRows() : VisibleRows()));
        }
        return 0;
    // Choosing on release lets a press be dragged over the list; the release of the press that
    // opened it falls outside and leaves it open.
    case WM_LBUTTONUP: {
        const int i = entryAt(pt);
        if (i >= 0) Choose(i);
        return 0;
    }
    case WM_RBUTTONDOWN:
        if (!cr.Contains(pt)) ShowDropDown(false);
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = HiSigned(w);
        // Three rows a notch of 120; the division comes first, so a smaller turn scrolls nothing.
        ScrollTo(top_ - delta / WHEEL_DELTA * 3);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so outside presses would no longer arrive here.
        if (static_cast<Hwnd>(l) != h) ShowDropDown(false);
        return 0;
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

LResult ComboBox::Proc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    const Point pt{LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))};
    switch (m) {
    case WM_PAINT:
        Paint();
        return 0;
    case CB_GETDROPPEDSTATE:
        return popup_ ? 1 : 0;
    case CB_SHOWDROPDOWN:
        // A locked box can be closed this way but not opened.
        if (!locked_ || w == 0) ShowDropDown(w != 0);
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        std::weak_ptr<bool> alive = alive_;
        if (edit_) edit_->SetFocus();
        else if (sys->GetFocus() != h) sys->SetFocus(h);
        if (alive.expired()) return 0;
        if (!locked_ && (ButtonRect().Contains(pt) || !editable_)) ShowDropDown(!popup_);
        return 0;
    }
    case WM_SETFOCUS:
        if (edit_) edit_->SetFocus();
        sys->InvalidateRect(h);
        return 0;
    case WM_KILLFOCUS: {
        // An editable box loses the focus to its own edit field, so there the field's LostFocus
        // closes the list instead.
        if (popup_ && !editable_) ShowDropDown(false);
        sys->InvalidateRect(h);
        LostFocus();
        return 0;
    }
    case WM_KEYDOWN: {
        int vk = static_cast<int>(w);
        OnKey(vk);
        return 0;
    }
    case WM_CHAR: {
        int ka = static_cast<int>(w);
        std::weak_ptr<bool> alive = alive_;
        // The handler gets the key by reference: 0 swallows it, another value replaces it in the
        // search.
        KeyPress(ka);
        if (alive.expired() || ka == 0 || editable_) return 0;
        // A box without edit field jumps to the next entry starting with the key.
        if (ka > 32 && ka < 127 && ListCount() > 0) {
            auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
            for (int k = 1; k <= ListCount(); ++k) {
                // Starts after the selection and wraps, reaching the selected entry last, so
                // repeated keys cycle: with Arial, Bold, Bright, Cap and entry 1 selected, b goes
                // to 2 and then back to 1.
                const int i = (std::max(listIndex_, 0) + k) % ListCount();
                const std::string& e = items_[static_cast<std::size_t>(i)];
                if (!e.empty() && lower(static_cast<unsigned char>(e[0])) == lower(ka)) {
                    SetListIndex(i);
                    break;
                }
            }
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (popup_) return sys->SendMessage(popup_, m, w, l);
        return 0;
    case WM_SIZE:
        if (edit_ && sys->IsWindow(edit_->hWnd())) {
            const Rect cr = sys->ClientRect(h);
            sys->MoveWindow(edit_->hWnd(), 1, 1, std::max(1, cr.Width() - kButtonWidth - 2), std::max(1, cr.Height() - 2));
        }
        return sys->DefWindowProc(h, m, w, l);
    case WM_DESTROY:
        // The popup is owned by the root window, so it would outlive this one.
        ShowDropDown(false);
        return sys->DefWindowProc(h, m, w, l);
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

}  // namespace vyx::platform::ui
