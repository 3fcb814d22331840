// The mouse over the face: status-bar clicks and drags (seek, volume, speed,
// the two cut points and the span between them), the right-click mode cycle,
// the hover target the overlay shows, picture panning, dragging the host form
// by the face, clicks, double-clicks and drops, and the control's resizing.
//
// W and H are the face's pixels; the bar is the bottom StatusBarHeight rows
// (the pointer is in it when Y > H - StatusBarHeight). A quotient by a zero
// face width or a zero duration fails and its step is skipped.
#include <cmath>
#include <optional>

#include "controls/player/ctl_ds_player.h"
#include "controls/common/mouse_arguments.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace ui = platform::ui;

namespace {

// Callers test the result and skip their step when it is empty. The isfinite tests also catch an
// operand that is not a number, which the comparison with 0 lets through.
std::optional<double> MouseQuotient(double a, double b) {
    if (b == 0 || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    return a / b;
}

}  // namespace

// ---- the control window's mouse messages, turned into the handlers below

ui::LResult ctlDSPlayer::WindowProc(Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    // MouseMessage dereferences Current() without a test of its own and relies on this return.
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return 0;
    switch (m) {
    // The focus cases break out, so the base procedure still sees the message after the handler.
    // The mouse cases return directly because MouseMessage calls the base procedure itself;
    // breaking there would run it twice.
    case ui::WM_SETFOCUS:
        UserControl_EnterFocus();
        break;
    case ui::WM_KILLFOCUS:
        UserControl_ExitFocus();
        break;
    case ui::WM_MOUSEMOVE:
    case ui::WM_LBUTTONDOWN: case ui::WM_RBUTTONDOWN: case ui::WM_MBUTTONDOWN:
    case ui::WM_LBUTTONUP: case ui::WM_RBUTTONUP: case ui::WM_MBUTTONUP:
    case ui::WM_LBUTTONDBLCLK: case ui::WM_RBUTTONDBLCLK: case ui::WM_MBUTTONDBLCLK:
    case ui::WM_DROPFILES:
        return MouseMessage(h, m, w, l);
    default:
        break;
    }
    return UserControl::WindowProc(h, m, w, l);
}

ui::LResult ctlDSPlayer::MouseMessage(Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem& sys = *ui::WindowSystem::Current();
    auto alive = alive_;
    // The base procedure gives the control the focus on a left press.
    const ui::LResult result = UserControl::WindowProc(h, m, w, l);
    // The base call can run handlers that destroy the control, so members are touched only after
    // this test on the local copy of the flag.
    if (!*alive) return result;
    const float X = static_cast<float>(ui::LoSigned(static_cast<std::uintptr_t>(l)));
    const float Y = static_cast<float>(ui::HiSigned(static_cast<std::uintptr_t>(l)));
    const std::int16_t shift = MouseShiftState(&sys, w);
    const std::int16_t button = MouseButtonOf(m);
    try {
        switch (m) {
        case ui::WM_MOUSEMOVE:
            // A move reports the set of buttons held, taken from w, while presses and releases
            // report the single button that changed.
            UserControl_MouseMove(HeldMouseButtons(w), shift, X, Y);
            break;
        case ui::WM_LBUTTONDOWN: case ui::WM_RBUTTONDOWN: case ui::WM_MBUTTONDOWN:
            // The press is remembered so that its release can be matched to it, and the capture
            // brings that release here even when the pointer has left the window.
            pressedButtons_ = static_cast<std::int16_t>(pressedButtons_ | button);
            if (button == 1) leftPressInside_ = true;
            sys.SetCapture(h);
            UserControl_MouseDown(button, shift, X, Y);
            break;
        case ui::WM_LBUTTONDBLCLK:
            // The second press of a double-click is the double-click alone; its
            // release is no click.
            pressedButtons_ = static_cast<std::int16_t>(pressedButtons_ | 1);
            leftPressInside_ = false;
            sys.SetCapture(h);
            UserControl_DblClick();
            break;
        case ui::WM_RBUTTONDBLCLK: case ui::WM_MBUTTONDBLCLK:
            pressedButtons_ = static_cast<std::int16_t>(pressedButtons_ | button);
            sys.SetCapture(h);
            UserControl_MouseDown(button, shift, X, Y);
            break;
        case ui::WM_LBUTTONUP: case ui::WM_RBUTTONUP: case ui::WM_MBUTTONUP: {
            if (!(pressedButtons_ & button)) {
                // A release without a press on the control still reports itself.
                UserControl_MouseUp(button, shift, X, Y);
                break;
            }
            pressedButtons_ = static_cast<std::int16_t>(pressedButtons_ & ~button);
            // A click needs a left press that began here, was not the second press of a
            // double-click and was not handed to a form drag, plus a release inside the client
            // area.
            const bool click = button == 1 && leftPressInside_ &&
                               sys.ClientRect(h).Contains({static_cast<int>(X), static_cast<int>(Y)});
            if (button == 1) leftPressInside_ = false;
            // With two buttons down, the first release keeps the capture so that the second one
            // still arrives. Releasing it sends a message synchronously, hence the test of alive
            // after it.
            if (pressedButtons_ == 0 && sys.GetCapture() == h) sys.ReleaseCapture();
            if (!*alive) break;
            UserControl_MouseUp(button, shift, X, Y);
            if (click && *alive) UserControl_Click();
            break;
        }
        case ui::WM_DROPFILES: {
            DataObject data;
            // The file names and the drop point are read before DragFinish, which frees the handle
            // in w.
            const std::uint32_t n = sys.DragQueryFileCount(w);
            data.Files.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) data.Files.push_back(sys.DragQueryFile(w, i));
            const ui::Point pt = sys.DragQueryPoint(w);
            sys.DragFinish(w);
            // Buttons are coded 1 left, 2 right, 4 middle, and keys 1 Shift, 2 Ctrl, 4 Alt, so
            // Shift with Ctrl gives 3. They are read from the key state because the drop message
            // carries neither.
            std::int16_t held = 0;
            if (sys.GetKeyState(ui::VK_LBUTTON) & 0x8000) held |= 1;
            if (sys.GetKeyState(ui::VK_RBUTTON) & 0x8000) held |= 2;
            if (sys.GetKeyState(ui::VK_MBUTTON) & 0x8000) held |= 4;
            std::int16_t keys = 0;
            if (sys.GetKeyState(ui::VK_SHIFT) & 0x8000) keys |= 1;
            if (sys.GetKeyState(ui::VK_CONTROL) & 0x8000) keys |= 2;
            if (sys.GetKeyState(ui::VK_MENU) & 0x8000) keys |= 4;
            std::int32_t effect = 1;  // copy
            // In any other mode the dropped files are still taken off the message and released,
            // but no event is raised.
            if (s_.OLEDropMode == 1)
                UserControl_OLEDragDrop(data, effect, held, keys, static_cast<float>(pt.x), static_cast<float>(pt.y));
            return 0;
        }
        default:
            break;
        }
    } catch (...) {
    }
    return result;
}

bool ctlDSPlayer::PictureShown() {
    return (!s_.DefaultImage.empty() && FileExists(s_.DefaultImage)) || s_.DefaultStdPicture != nullptr;
}

// ---- TimeJumpValue

void ctlDSPlayer::SetTimeJumpValue(float value) {
    // Only a directly given value is marked. At 25 frames per second -1 stores 0.04, and without a
    // known rate 0.03. Other negative values, and one that is not a number, change nothing.
    if (value >= 0) {
        s_.TimeJumpValue = value;
        Mark("TimeJumpValue");
    } else if (value == -1) {
        // One frame of the open media.
        s_.TimeJumpValue = s_.FramesPerSecond > 0 ? static_cast<float>(1.0 / s_.FramesPerSecond) : 0.03f;
    }
}

// ---- press, move, release

void ctlDSPlayer::UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (!s_.Enabled) return;
    const int H = UserControl::ScaleHeight();
    // Set for any button and before the event. The move handler needs it to drag the host form
    // while media is open, so a drag that began in the bar does not move the form.
    if (Y < H - s_.StatusBarHeight) s_.PressedOnFace = true;
    if (!Raise(MouseDown, Button, Shift, X, Y)) return;
    if (!PictureShown() || Button != 1) return;
    s_.ImageDragStartX = vb::CLng(X);
    s_.ImageDragStartY = vb::CLng(Y);
    // The finished drag becomes part of the stored offset.
    s_.DefaultImageOffsetX += static_cast<float>(s_.ImageDragOffsetX);
    s_.DefaultImageOffsetY += static_cast<float>(s_.ImageDragOffsetY);
    // Cleared together with the fold above, so the sum of both offsets stays the same: a stored 10
    // with a drag of 25 becomes 35 with 0, and the picture does not jump on the next press.
    s_.ImageDragOffsetX = 0;
    s_.ImageDragOffsetY = 0;
    if (Y > H - s_.StatusBarHeight) s_.MouseDragKind = 2;
}

void ctlDSPlayer::UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (!s_.Enabled) return;
    if (!Raise(MouseMove, Button, Shift, X, Y)) return;
    const int W = UserControl::ScaleWidth(), H = UserControl::ScaleHeight();
    // The event above got the raw position; from here X is held to 0 to W - 1. With the capture
    // held, a bar drag past either edge therefore stays at that end, and both end columns count as
    // outside the face.
    if (X < 0) X = 0;
    if (X > W - 1) X = static_cast<float>(W - 1);
    s_.PointerInFace = X > 0 && X < W - 1 && Y > 0 && Y < H - s_.StatusBarHeight - 1;
    if (!s_.Refresh) return;
    const bool inBar = Y > H - s_.StatusBarHeight;
    // While media is open or playing the face does not pan the picture; a left drag works the bar
    // or moves the host form, and a move without buttons picks the hot spot for the next press.
    if (s_.Status == StatusPlaying || s_.Status == StatusPaused || s_.Status == StatusOpened) {
        if (Button == 1 && s_.AllowChangePosition && inBar) {
            BarDragMove(Shift, X);
        } else if (Button == 1 && s_.PressedOnFace && s_.MoveParent) {
            DragHostForm();
        } else if (Button == 0) {
            s_.MouseDragKind = 1;
            HoverTest(X, Y);
        }
        return;
    }
    if (Button == 1 && s_.ImageMoveable && PictureShown()) {
        // Measured from the press point, not added up move by move: a press at 100 and a pointer
        // at 130 give 30 however many moves came between. The next press folds it into the stored
        // offset.
        s_.ImageDragOffsetX = vb::CLng(X - s_.ImageDragStartX);
        s_.ImageDragOffsetY = vb::CLng(Y - s_.ImageDragStartY);
        RedrawPlayer(false, 0, true, false, "UserControl_MouseMove");
    } else if (Button == 1 && s_.MoveParent) {
        DragHostForm();
    }
}

// The report is raised even when no media is loaded and no seek is made. Its handlers may destroy
// the control or open something else, so callers check alive before they go on.
void ctlDSPlayer::SeekAndReport(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (media_ && media_->Loaded()) media_->Seek(seconds);
    Raise(PlayStatus, GraphPosition(), GraphDuration(), s_.Status, s_.SetTagStart, s_.SetTagEnd);
}

// Shows the drag's effect while the button is down. In a bar 400 wide, X = 100 gives a share of
// 0.25: volume 25 in mode 2, speed 0.5 in mode 3, and in the time modes 50 seconds of a 200 second
// medium.
void ctlDSPlayer::BarDragMove(std::int16_t Shift, float X) {
    auto alive = alive_;
    const double W = UserControl::ScaleWidth();
    const auto share = MouseQuotient(X, W);  // the pointer's share of the bar
    switch (s_.StatusBarCurrentMode) {
    case 2:
        s_.StatusBarIdleMs = 0;
        if (share) SetAudioVolume(vb::CLng(*share * 100));
        if (*alive) DrawPlaybackOverlay(false);
        return;
    case 3:
        s_.StatusBarIdleMs = 0;
        if (share) SetSpeed(*share * 100 / 50);
        if (*alive) DrawPlaybackOverlay(false);
        return;
    case 4:
        s_.StatusBarIdleMs = 0;
        DrawPlaybackOverlay(false);
        return;
    default:
        break;
    }
    // Without a hot spot the switch below does nothing, so a drag in mode 1 neither seeks nor
    // moves a cut point.
    if (s_.StatusBarCurrentMode == 1) s_.StatusBarHotSpot = -1;
    s_.MouseDragKind = 2;
    const double D = GraphDuration();
    // The time under the pointer; whole seconds when Shift alone is held.
    std::optional<double> T;
    if (share && std::isfinite(D)) T = *share * D;
    auto at = [&](double t) { return Shift == 1 ? vb::Round(t) : t; };
    // A handler run by SeekAndReport may change the open media. The generation is compared after
    // the switch, and on a difference the timer and the overlay are left alone.
    const std::uint64_t gen = openGeneration_;
    switch (s_.StatusBarHotSpot) {
    case 1:
        if (T) s_.SetTagStart = at(*T);
        ClampTagPoints();
        // Ctrl alone (2) moves the cut point without seeking to it. The seek uses the value left
        // after the clamp, not the raw time under the pointer.
        if (Shift != 2) SeekAndReport(s_.SetTagStart);
        break;
    case 2:
        if (T) s_.SetTagEnd = at(*T);
        ClampTagPoints();
        if (Shift != 2) SeekAndReport(s_.SetTagEnd);
        break;
    case 3:
        if (T) {
            // Keeps the grabbed spot of the span under the pointer. With a span from 20 to 50
            // grabbed at 30, HoverTest stored an offset of 10 and a length of 30; at time 40 the
            // start becomes 30 and the end 60.
            s_.SetTagStart = at(*T - s_.TagRangeGrabOffset);
            if (s_.TagRangeLength > 0) s_.SetTagEnd = s_.SetTagStart + s_.TagRangeLength;
        }
        ClampTagPoints();
        if (Shift != 2) SeekAndReport(s_.SetTagStart);
        break;
    case 0:
        if (T) SeekAndReport(at(*T));
        break;
    default:
        break;
    }
    if (!*alive || gen != openGeneration_) return;
    // Stops the periodic tick during the drag; the mouse-up handler starts it again if the status
    // is playing.
    tmrPlayTimer.SetEnabled(false);
    DrawPlaybackOverlay(s_.StatusBarHotSpot == 0);
}

// Chooses what a later press will act on: 2 the end marker, 1 the start marker, 3 the span between
// them, 0 the position, -1 nothing. BarDragMove and the mouse-up handler read the stored choice
// and do not test again.
void ctlDSPlayer::HoverTest(float X, float Y) {
    const double D = GraphDuration();
    const int W = UserControl::ScaleWidth(), H = UserControl::ScaleHeight();
    const int b = s_.ShowBorder ? 1 : 0;
    const int m = s_.StatusBarHeight <= 17 ? s_.StatusBarHeight : 17;
    const bool inBar = Y > H - s_.StatusBarHeight;
    if (s_.ModeStyle == 3 && s_.SetTagEnabled) {
        // A failed quotient leaves a marker at 0, as an unset position.
        double A = 0, B = 0;
        // With W = 400, D = 200, a start of 50 and a border, A is 100 + 1 = 101, and the marker is
        // hit for X between 97 and 105, both excluded.
        if (auto q = MouseQuotient(s_.SetTagStart, D)) A = vb::CLng(*q * W) + b;
        // An end not past the start counts as the full duration, so an unset end of 0 puts its
        // marker at the right edge of the bar.
        const double E = s_.SetTagEnd <= s_.SetTagStart ? D : s_.SetTagEnd;
        if (auto q = MouseQuotient(W * E, D)) B = vb::CLng(*q) - b;
        // The end marker is tested first, so it wins where the two hit areas overlap.
        if (B - 4 < X && X < B + 4 && Y > H - m) {
            s_.StatusBarHotSpot = 2;
            return;
        }
        if (A - 4 < X && X < A + 4 && Y > H - m) {
            s_.StatusBarHotSpot = 1;
            return;
        }
        // The span is hit only in the middle three fifths of the band: for m = 17, between 13.6
        // and 3.4 pixels above the bottom. Above and below that the bar still seeks.
        if (A + 4 < X && X < B - 4 && H - m + m / 5.0 < Y && Y < H - m / 5.0 &&
            (s_.SetTagStart > 0 || s_.SetTagEnd > 0)) {
            s_.StatusBarHotSpot = 3;
            if (auto q = MouseQuotient(X, W)) s_.TagRangeGrabOffset = *q * D - s_.SetTagStart;
            // An end of 0 stands for the duration here too: a start of 50 in 200 seconds gives a
            // length of 150.
            s_.TagRangeLength = (s_.SetTagEnd != 0 ? s_.SetTagEnd : D) - s_.SetTagStart;
            return;
        }
    }
    s_.StatusBarHotSpot = inBar ? 0 : -1;
}

void ctlDSPlayer::DragHostForm() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    // The move loop takes the release: no click and no pressed button after it.
    leftPressInside_ = false;
    pressedButtons_ = static_cast<std::int16_t>(pressedButtons_ & ~1);
    // The press captured the mouse for this control; the capture must be given up before the
    // form's own move loop can take it.
    sys->ReleaseCapture();
    const Hwnd host = HostFormHwnd();
    // A press on the caption, sent to the host form, makes the system move it as if by its title
    // bar. The call returns when that move has ended.
    if (host && host != UserControl::hWnd()) sys->SendMessage(host, ui::WM_NCLBUTTONDOWN, ui::HTCAPTION, 0);
}

void ctlDSPlayer::UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (!s_.Enabled) return;
    auto alive = alive_;
    s_.PressedOnFace = false;
    if (!Raise(MouseUp, Button, Shift, X, Y)) return;
    if (s_.Status == StatusPlaying) tmrPlayTimer.SetEnabled(true);
    const int H = UserControl::ScaleHeight();
    const double W = UserControl::ScaleWidth();
    const auto share = MouseQuotient(X, W);
    // Without playback or pause there is nothing to seek or switch, so a shown picture is just
    // redrawn.
    if (!s_.Refresh || (s_.Status != StatusPlaying && s_.Status != StatusPaused)) {
        if (PictureShown()) RedrawPlayer(false, 0, false, false, "UserControl_MouseUp");
    } else if (Y > H - s_.StatusBarHeight) {
        if (Button == 1 && s_.AllowChangePosition) {
            switch (s_.StatusBarCurrentMode) {
            case 2:
                s_.StatusBarIdleMs = 0;
                if (share) SetAudioVolume(vb::CLng(*share * 100));
                break;
            case 3:
                s_.StatusBarIdleMs = 0;
                if (share) SetSpeed(*share * 100 / 50);
                break;
            case 4:
                s_.StatusBarIdleMs = 0;
                break;
            default:
                switch (s_.StatusBarHotSpot) {
                case 1: case 2: case 3:
                    // BarDragMove has already stored the new cut points, so the release only
                    // announces them.
                    Raise(TagChange);
                    break;
                case 0: {
                    const double D = GraphDuration();
                    // This also serves a plain click in the bar, where no move with the button
                    // down came before to do the seek.
                    if (share && std::isfinite(D)) SeekAndReport(Shift == 1 ? vb::Round(*share * D) : *share * D);
                    break;
                }
                default:
                    break;
                }
                break;
            }
            if (!*alive) return;
            if (s_.Status != StatusClosed) DrawPlaybackOverlay(false);
        } else if (Button == 2 && s_.AllowChangeStatusBarMode) {
            // Written directly: the idle counter runs on and nothing is marked.
            std::int32_t& mode = s_.StatusBarCurrentMode;
            // The right button steps 0, 1, 2, 3 and back to 0. Mode 1 is passed over unless a
            // subtitle is loaded and supported, and mode 4 also returns to 0.
            switch (mode) {
            case 0: mode = s_.SubtitleLoaded && s_.StatusBarSubtitleSupported ? 1 : 2; break;
            case 1: mode = 2; break;
            case 2: mode = 3; break;
            default: mode = 0; break;
            }
            if (s_.Status != StatusClosed) {
                RedrawPlayer(true, 1, false, false, "MouseUp Button = 2");
                if (!*alive) return;
                DrawPlaybackOverlay(false);
            }
        }
    }
    if (!*alive) return;
    // The drag state is cleared last because the switch above still needs the hot spot chosen
    // before the release.
    s_.MouseDragKind = 0;
    s_.StatusBarHotSpot = -1;
}

// ---- clicks, drops, resizing

void ctlDSPlayer::UserControl_Click() {
    // PointerInFace comes from the last mouse move, so clicks in the status bar or on the
    // outermost pixels raise nothing.
    if (s_.Enabled && s_.PointerInFace) Raise(Click);
}

void ctlDSPlayer::UserControl_DblClick() {
    if (s_.Enabled && s_.PointerInFace) Raise(DblClick);
}

void ctlDSPlayer::UserControl_OLEDragDrop(DataObject& data, std::int32_t& Effect, std::int16_t Button,
                                          std::int16_t Shift, float X, float Y) {
    Raise(OLEDragDrop, data, Effect, Button, Shift, X, Y);
}

void ctlDSPlayer::Resize() {
    auto alive = alive_;
    // A quarter of the width less one pixel: 400 gives 99.
    s_.InfoBoxWidth = vb::CLng(UserControl::ScaleWidth() / 4.0 - 1);
    // DrawPlaybackOverlay returns without drawing while this timer runs.
    if (tmrTimer.Enabled()) tmrTimer.SetEnabled(false);
    if (!Raise(ResizeEvent)) return;
    for (const char* name : {"DefaultImage", "mDefaultImageZoom", "mDefaultImageOffsetX", "mDefaultImageOffsetY"})
        Mark(name);
    RedrawPlayer(false, 1, false, false, "UserControl_Resize");
    if (!*alive) return;
    if (s_.Status != StatusClosed) {
        CorrectAspect();
        if (!*alive) return;
        DrawPlaybackOverlay(false);
    }
}

}  // namespace vyx::controls::player
