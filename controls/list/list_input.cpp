// The list's own mouse and key handlers: press, hover, drag (kinetic scroll
// and thumb drag), release (page clicks, selection, ClickIt, Click), double
// click (the next choice), keys, the public Scroll, and the focus flag.
// Hit tests read what the last redraw left: the strip width, the tip
// height, the thumb rectangle and its length.
//
// Every handler may run host code (events, pumps) that clears the rows or
// destroys the control: after each such call the control's life is checked
// and nothing read before it is trusted.
#include <cmath>

#include "controls/list/ctl_listbox.h"
#include "controls/common/mouse_arguments.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

int Rounded(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;  // NaN and below
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(std::nearbyint(v));
}

// Builds the modifier mask the handlers receive: Shift is 1, Ctrl 2 and Alt 4, so Ctrl with Alt
// gives 6. The 0x8000 bit means held down; the low bit of the key state is only a toggle.
int ShiftOf(const ui::WindowSystem& sys) {
    int s = 0;
    if (sys.GetKeyState(ui::VK_SHIFT) & 0x8000) s |= 1;
    if (sys.GetKeyState(ui::VK_CONTROL) & 0x8000) s |= 2;
    if (sys.GetKeyState(ui::VK_MENU) & 0x8000) s |= 4;
    return s;
}

// "a|b|" has three parts.
std::size_t PartCount(const std::string& s) {
    // Counting starts at one because n separators bound n + 1 parts. An empty string therefore
    // also has one part, and UserControl_DblClick asks for at least two before it moves to another
    // choice.
    std::size_t n = 1;
    for (char c : s)
        if (c == '|') ++n;
    return n;
}

}  // namespace

// ---- geometry of the hit tests (client pixels)
bool ctlListbox::InRowArea(float x, float y) const {
    // At least 9 pixels at the right are kept off the rows, even when no strip is drawn. With a
    // width of 200 and a strip of 0, x must lie between 1 and 190, both excluded.
    const int w = std::max(9, stripWidth_);
    return x > 1 && x < ScaleWidth() - w - 1 && y > 1 && y < ScaleHeight() - mTipHeight - 1;
}

bool ctlListbox::OnIndicatorStrip(float x, float y) const {
    const int w = std::max(9, stripWidth_);
    const int W = ScaleWidth();
    // In the same example the strip covers x between 190 and 199, both excluded. The point x = 190
    // belongs to neither area, so callers must not take "not on the strip" to mean "on a row".
    return x > W - w - 1 && x < W - 1 && y > 1 && y < ScaleHeight() - mTipHeight - 1;
}

bool ctlListbox::OutsideEdge(float x, float y) const {
    return x <= 0 || y <= 0 || x >= ScaleWidth() - 1 || y >= ScaleHeight() - 1;
}

std::int32_t ctlListbox::RowAtY(float y) const {
    if (mItemHeight <= 0) return -1;
    // The 1 takes off the pixel above the first row. With rows 20 high, an offset of 30 and y =
    // 15, the position is 44 and the row is 2. Division truncates toward zero, so a slightly
    // negative position would still give row 0; the callers here test InRowArea first.
    const std::int64_t at = Rounded(static_cast<double>(y) + mScrollOffset - 1);
    const std::int64_t r = at / mItemHeight;
    return r < 0 || r >= ListCount() ? -1 : static_cast<std::int32_t>(r);
}

// ---- the window messages that reach the handlers
bool ctlListbox::InputMessage(ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return false;
    const Hwnd h = UserControl::hWnd();
    const auto lp = static_cast<std::uintptr_t>(l);
    // The halves are read as signed numbers because a captured pointer may be left of or above the
    // window: 0xFFFB is -5, not 65531. For key messages both values are meaningless and stay
    // unused.
    const float x = static_cast<float>(ui::LoSigned(lp)), y = static_cast<float>(ui::HiSigned(lp));
    std::weak_ptr<bool> alive = alive_;
    switch (m) {
    case ui::WM_LBUTTONDOWN: case ui::WM_RBUTTONDOWN: case ui::WM_MBUTTONDOWN: case ui::WM_LBUTTONDBLCLK:
    case ui::WM_RBUTTONDBLCLK: case ui::WM_MBUTTONDBLCLK: case ui::WM_LBUTTONUP: case ui::WM_RBUTTONUP:
    case ui::WM_MBUTTONUP: case ui::WM_MOUSEMOVE: case ui::WM_KEYDOWN: case ui::WM_KEYUP:
        break;
    default:
        return false;
    }
    // The base first (a left press takes the focus), then the handler.
    UserControl::WindowProc(h, m, w, l);
    if (alive.expired()) return true;
    switch (m) {
    // As UserControl_MouseDown is not run here, the release that follows finds mPressInRows
    // already cleared by the first release. It selects nothing, though it can still raise Click.
    case ui::WM_LBUTTONDBLCLK:
        // The second press of a double click is no press of its own.
        UserControl_DblClick();
        break;
    case ui::WM_LBUTTONDOWN: case ui::WM_RBUTTONDOWN: case ui::WM_MBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK: case ui::WM_MBUTTONDBLCLK:
        sys->SetCapture(h);  // a drag goes on outside the control
        UserControl_MouseDown(MouseButtonOf(m), ShiftOf(*sys), x, y);
        break;
    case ui::WM_LBUTTONUP: case ui::WM_RBUTTONUP: case ui::WM_MBUTTONUP:
        // The capture is given up only when no button is held any more, so letting go of one of
        // two buttons does not cut off a drag. Releasing it notifies the window at once, hence the
        // life check that follows.
        if (HeldMouseButtons(w) == 0 && sys->GetCapture() == h) sys->ReleaseCapture();
        if (alive.expired()) return true;
        UserControl_MouseUp(MouseButtonOf(m), ShiftOf(*sys), x, y);
        break;
    case ui::WM_MOUSEMOVE:
        UserControl_MouseMove(HeldMouseButtons(w), ShiftOf(*sys), x, y);
        break;
    case ui::WM_KEYDOWN:
        UserControl_KeyDown(static_cast<int>(w & 0xFFFF), ShiftOf(*sys));
        break;
    default:
        UserControl_KeyUp(static_cast<int>(w & 0xFFFF), ShiftOf(*sys));
        break;
    }
    return true;
}

// Records what the later moves and the release are judged by: the starting height, the area and
// row pressed, and whether a scroll was running.
void ctlListbox::UserControl_MouseDown(int /*Button: every button presses alike*/, int, float X, float Y) {
    if (!mEnabled) return;
    std::weak_ptr<bool> alive = alive_;
    try {
        scrollStart_ = Rounded(Y);
        const int W = ScaleWidth(), H = ScaleHeight();
        // Without a strip the whole width counts as rows for dragging. The row lookup below still
        // goes through InRowArea, so a press in the rightmost pixels can start a drag but gives
        // the row index -1.
        if (stripWidth_ < 1) {
            stripPressed_ = false;
            mPressInRows = X > 1 && X < W - 1 && Y > 1 && Y < H - mTipHeight - 1;
        } else {
            stripPressed_ = OnIndicatorStrip(X, Y);
            mPressInRows = !stripPressed_ && InRowArea(X, Y);
        }
        SetVisible(false);
        if (alive.expired()) return;
        // Must be read before the timer is stopped on the next line. UserControl_MouseUp uses it
        // to tell a press that merely halted a running scroll from one that chooses a row.
        mScrollingAtPress = tmrTimer.Enabled();
        tmrTimer.SetEnabled(false);
        mPressIndex = InRowArea(X, Y) ? RowAtY(Y) : -1;
        if (mHoverZone == 1) {
            // Zone 1 is the thumb. The distance from its top is kept so that it does not jump
            // under the pointer: a press at 52 on a thumb starting at 40 keeps 12.
            mGrabOffset = Rounded(static_cast<double>(Y) - thumbRect_.top);
            return;
        }
        RedrawList(X > mTitleWidth && mTitleStyle > 0 ? 3.0f : 0.0f, mPressIndex, "UserControl_MouseDown", true);
        if (alive.expired()) return;
        mGrabOffset = 0;
    } catch (...) {
    }
}

void ctlListbox::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
    if (!mEnabled) return;
    std::weak_ptr<bool> alive = alive_;
    auto gone = [&] { return alive.expired(); };
    try {
        // Pumping messages here can run other handlers, so both the control's life and mEnabled
        // are tested again before going on.
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
        if (gone() || !mEnabled) return;
        if (Button == 1) {
            // A drag: the kinetic scroll of the rows, or the thumb.
            if (std::abs(static_cast<double>(Y) - scrollStart_) <= 3) return;
            // Movement of up to 3 pixels from the press is not yet a drag. After a press at 100, y
            // = 103 changes nothing, while y = 104 ends up here and sets both step counters to 4.
            scrollEnd_ = Rounded(Y);
            scrollSteps_ = scrollStepsLeft_ = Rounded(std::abs(static_cast<double>(Y) - scrollStart_));
            if (mPressInRows && mScrollEffect) {
                // Dragging the rows only starts the timer; the offset is not changed in this
                // branch.
                tmrTimer.SetEnabled(true);
            } else if (stripPressed_ && mHoverZone == 1) {
                // The room is the distance the thumb can travel. With a height of 300, a tip of 20
                // and a thumb of 80 it is 200; y = 112 with a grab offset of 12 is halfway, so a
                // limit of 1000 gives an offset of 500. A thumb that fills the track leaves no
                // room, and the division is skipped.
                const double room = static_cast<double>(ScaleHeight()) - mTipHeight - thumbLength_;
                if (room != 0) {
                    const double p = (static_cast<double>(Y) - mGrabOffset) / room * mScrollLimit;
                    // The captured pointer may be far above or below the track, so the result is
                    // held between 0 and the limit.
                    mScrollOffset = p < 0 ? 0 : p > mScrollLimit ? mScrollLimit : Rounded(p);
                }
                SyncScrollBar();
                if (gone()) return;
                RedrawList(0, -1, "UserControl_MouseMove", false);
            }
            // A drag never gets to the hover code below, so mHoverZone keeps its value from the
            // press. The thumb drag relies on this: it goes on when the pointer slips off the
            // strip sideways.
            return;
        }
        if (Button != 0) return;
        // Where the pointer is: outside, rows, thumb or strip.
        const bool outside = OutsideEdge(X, Y);
        if (stripWidth_ < 1) {
            const int zone = outside ? -1 : 0;
            if (mHoverZone != zone) {
                mHoverZone = zone;
                RedrawList(0, -1, "UserControl_MouseMove", false);
                if (gone()) return;
            }
        } else if (outside) {
            if (mHoverZone != -1) {
                mHoverZone = -1;
                RedrawList(0, -1, "UserControl_MouseMove", true);
                if (gone()) return;
            }
        } else if (OnIndicatorStrip(X, Y)) {
            // Zone 1 is the thumb and zone 2 the strip beside it. Exactly on the thumb's top or
            // bottom edge neither test holds, and the former zone stays.
            int zone = mHoverZone;
            if (Y > thumbRect_.top && Y < thumbRect_.bottom) zone = 1;
            else if (Y < thumbRect_.top || Y > thumbRect_.bottom) zone = 2;
            if (zone != mHoverZone) {
                mHoverZone = zone;
                RedrawList(0, -1, "UserControl_MouseMove", true);
                if (gone()) return;
            }
        } else if (InRowArea(X, Y) && mHoverZone != 0) {
            mHoverZone = 0;
            RedrawList(0, -1, "UserControl_MouseMove", true);
            if (gone()) return;
        }
        if (!InRowArea(X, Y)) return;
        std::int32_t r = RowAtY(Y);
        // The event and the highlight follow a change of row, not each move. Empty space below the
        // last row counts as -1 and is reported once in the same way.
        if (r == mHoverIndex) return;
        mHoverIndex = r;
        MouseMove(Button, Shift, X, Y, r);
        // While the timer runs, the rows are moving under the pointer, so hovering neither selects
        // nor highlights.
        if (gone() || tmrTimer.Enabled()) return;
        if (mAutoSelectable) {
            // The handler may have emptied the list: never select past its end.
            if (r > ListCount() - 1) r = -1;
            mListIndex = r;
            IndexChange();
            if (gone()) return;
        }
        if (mShowItemHoverShadow && mShowHighlight) {
            if (mTitleStyle == 0 || (X > mTitleWidth && mTitleStyle > 0))
                RedrawList(2, r, "UserControl_MouseMove", true);
            else
                RedrawList(0, -1, "UserControl_MouseMove", true);
        }
    } catch (...) {
    }
}

void ctlListbox::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
    if (!mEnabled) return;
    std::weak_ptr<bool> alive = alive_;
    auto gone = [&] { return alive.expired(); };
    try {
        // A click beside the thumb asks for a fifth of the row height in ticks: rows 24 high give
        // 4.8, rounded to 5. Scroll divides its distance by the same 5.
        const int pageTicks = Rounded(mItemHeight / 5.0);
        if (OnIndicatorStrip(X, Y)) {
            if (stripPressed_) {
                // Page clicks beside the thumb, with or without ScrollEffect.
                if (Y < thumbRect_.top) {
                    if (mScrollOffset > 0) StartAnimatedScroll(false, pageTicks);
                } else if (Y > thumbRect_.bottom) {
                    if (mScrollOffset < mScrollLimit) StartAnimatedScroll(true, pageTicks);
                } else {
                    // Cleared before the redraw and not just at the end, so the redraw already
                    // finds the strip released.
                    stripPressed_ = false;
                    RedrawList(0, -1, "UserControl_MouseUp", true);
                    if (gone()) return;
                }
            }
        } else if (InRowArea(X, Y) && mPressInRows && mSelectable && !tmrTimer.Enabled() && !mScrollingAtPress) {
            const std::int32_t r = RowAtY(Y);
            // Comparing for equality works because mouse positions are whole pixels. One pixel of
            // vertical movement is enough to withhold MouseUp and ClickIt, while the row is still
            // selected if it is the one pressed. Sideways movement does not count.
            const bool samePlace = static_cast<double>(Y) == scrollStart_;  // no vertical move since the press
            const bool sameRow = r == mPressIndex;
            if (sameRow) {
                // Pressing and releasing on the empty space below the last row gives -1 both
                // times, which clears the selection.
                mListIndex = r;
                IndexChange();
                if (gone()) return;
            }
            RedrawList(2, r, "UserControl_MouseUp", true);
            if (gone()) return;
            MouseMove(Button, Shift, X, Y, mListIndex);
            if (gone()) return;
            if (samePlace) {
                MouseUp(Button, Shift, X, Y, mListIndex);
                if (gone()) return;
                if (sameRow) ClickIt(r, Button, Shift, X, Y);
                if (gone()) return;
            }
        }
    } catch (...) {
    }
    if (gone()) return;
    // These resets stand outside the try block so that they also happen after a handler has
    // thrown; otherwise the next release would be judged by a stale press.
    stripPressed_ = false;
    mPressInRows = false;
    mScrollingAtPress = false;
    try {
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
        if (gone()) return;
        // Click depends on the button and the hover zone alone, not on the branches above. It
        // therefore also follows a drag that began over the rows, since dragging leaves the zone
        // as it was.
        if (Button == 1 && mHoverZone == 0) Click();
    } catch (...) {
    }
}

void ctlListbox::UserControl_DblClick() {
    if (!mEnabled || mHoverZone != 0) return;
    std::weak_ptr<bool> alive = alive_;
    try {
        const ListItem* row = Row(mListIndex);
        if (mEditable && row && !row->ComboBoxItems.empty() && row->ItemEnabled &&
            PartCount(row->ComboBoxItems) >= 2) {
            const std::string key = row->Key;  // the row itself may go in the calls below
            const std::int32_t i = ComboListIndexFromKey(key);
            const std::int32_t n = ComboListCountFromKey(key);
            if (alive.expired()) return;
            // Moves on by one and wraps at the end: of three choices, index 2 goes to 0 and index
            // 0 to 1. With no choice made yet, -1 goes to 0.
            SetComboListIndexFromKey(key, i >= n - 1 ? 0 : i + 1);
            if (alive.expired()) return;
        }
        DblClick();
    } catch (...) {
    }
}

void ctlListbox::UserControl_KeyDown(int KeyCode, int Shift) {
    if (!mEnabled) return;
    std::weak_ptr<bool> alive = alive_;
    try {
        // The open drop-down list takes the keys that move, choose and close
        // in it: the focus stays on the list while it is open.
        if (cmbCombo.DroppedDown()) {
            // A key handed to the drop-down ends here, with no list movement, no redraw and no
            // KeyDown event. Other keys go on to the list as usual.
            switch (KeyCode) {
            case ui::VK_ESCAPE: case ui::VK_RETURN: case ui::VK_UP: case ui::VK_DOWN: case ui::VK_PRIOR:
            case ui::VK_NEXT: case ui::VK_F4:
                if (ui::WindowSystem* sys = ui::WindowSystem::Current())
                    sys->SendMessage(cmbCombo.hWnd(), ui::WM_KEYDOWN, static_cast<ui::WParam>(KeyCode), 1);
                return;
            default:
                break;
            }
        }
        switch (KeyCode) {
        case 36:  // Home
            // While an editor is open, Home and End do not move the selection; the redraw and the
            // KeyDown event below still take place.
            if (!EditorOpen()) SetListIndex(0);
            break;
        case 35:  // End
            // On an empty list this asks for index -1.
            if (!EditorOpen()) SetListIndex(ListCount() - 1);
            break;
        case 13:
            Click();
            break;
        default:
            break;
        }
        if (alive.expired()) return;
        RedrawList(0, -1, "UserControl_KeyDown", false);
        if (alive.expired()) return;
        int code = KeyCode;
        KeyDown(code, Shift);
    } catch (...) {
    }
}

void ctlListbox::UserControl_KeyUp(int KeyCode, int Shift) {
    try {
        // The modifier mask shrinks to a yes or no here: Ctrl alone, which is 2, is passed as
        // true. KeyDown gets the full mask.
        int code = KeyCode;
        KeyUp(code, Shift != 0);
    } catch (...) {
    }
}

void ctlListbox::Scroll(std::int32_t value) {
    if (value == 0) return;
    try {
        // Converting to double first keeps the absolute value of the smallest integer from
        // overflowing. A value of -60 becomes 12 ticks upward.
        const int ticks = Rounded(std::abs(static_cast<double>(value)) / 5.0);
        if (mScrollEffect) {
            if (value < 0 && mScrollOffset > 0) StartAnimatedScroll(false, ticks);
            else if (value > 0 && mScrollOffset < mScrollLimit) StartAnimatedScroll(true, ticks);
        } else if (value < 0 && mListIndex > 0) {
            // Without ScrollEffect only the sign counts: each call moves the selection by one row,
            // however large the value, and stops at either end.
            SetListIndex(mListIndex - 1);
        } else if (value > 0 && mListIndex < ListCount() - 1) {
            SetListIndex(mListIndex + 1);
        }
    } catch (...) {
    }
}

// ---- the focus flag, from the control and its constituents
void ctlListbox::FocusNotice() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    const Hwnd own = UserControl::hWnd(), focus = sys->GetFocus();
    // The flag is worked out from where the focus really is, not from which event came in. Focus
    // inside a child window, such as the editor, therefore still counts as the list's own.
    hasFocus_ = focus && (focus == own || sys->IsChild(own, focus));
}

void ctlListbox::ConnectInputConstituents() {
    std::weak_ptr<bool> alive = alive_;
    // The handlers capture this, so they also hold the weak life flag and test it before they
    // touch a member.
    auto notice = [this, alive] {
        if (!alive.expired()) FocusNotice();
    };
    txtText.GotFocus.Connect(notice);
    txtText.LostFocus.Connect(notice);
    if (ui::EditBox* e = cmbCombo.Edit()) {
        e->GotFocus.Connect(notice);
        e->LostFocus.Connect(notice);
    }
    ctlScrollbar1.GotFocus.Connect([this, alive] {
        if (alive.expired()) return;
        FocusNotice();
        // When the scroll bar takes the focus, a scroll still driven by the timer is stopped.
        tmrTimer.SetEnabled(false);
        FinishFade();
    });
    ctlScrollbar1.LostFocus.Connect([this, alive] {
        if (alive.expired()) return;
        FocusNotice();
        if (!alive.expired()) RedrawList(0, -1, "ctlScrollbar1_LostFocus", false);
    });
}

}  // namespace vyx::controls
