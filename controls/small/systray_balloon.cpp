/*
 * Runs the life of one tray icon through a single request record: a change edits the record or the
 * shown picture, and Send passes the whole to the desktop with flags naming the parts that count.
 * SysTrayAddIcon must come first and needs a standard icon; until then balloons and blinking are
 * refused. Adding also hooks the control's window, and from there notifications, timer ticks and
 * the taskbar's return meet in CallBackProc, which raises the events and drives the timers. An
 * event handler may destroy the control, so callbacks hold a weak pointer to alive_ and test it
 * before touching members again.
 */
#include "controls/small/systray_balloon.h"

#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace {

// Adding and refreshing send message, icon and tip together; balloons travel separately under the
// Info flag.
constexpr std::uint32_t kFlagsIcon = ui::notify_flags::Message | ui::notify_flags::Icon | ui::notify_flags::Tip;
// CallBackProc compares the whole lParam with the notify codes, which suits version 3; version 4
// packs the icon id into its high word.
constexpr std::uint32_t kVersion = 3;
constexpr const char* kNotLoaded = "SysTray non charg?";
constexpr const char* kNotStarted = "SysTray non d閙arr?";
constexpr const char* kNoStandardIcon = "Ic鬾e standard non d閒inie";
constexpr const char* kAlreadyLoaded = "SysTray already loaded";

// Length in bytes of the UTF-8 sequence that starts with `c` (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up count as single, so malformed text
    // still moves forward.
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

ctlSysTrayBalloon::ctlSysTrayBalloon() : UserControl("VyxSysTrayBalloon") {
    SetAutoRedraw(true);
    UserControl::SetBackColor(ui::PixelFromColorRef(platform::draw::TranslateColor(0x80000005u)));
    record_.id = kIconId;
    record_.callbackMessage = kNotifyMessage;
}

// Release has to run in this destructor: once the base class's has begun, a virtual call no longer
// reaches this class's Terminate. alive_ turns false only afterwards.
ctlSysTrayBalloon::~ctlSysTrayBalloon() {
    Release();  // Terminate while the window still stands
    *alive_ = false;
}

// Walks whole UTF-8 sequences while counting UTF-16 units, so the cut never splits a character of
// well-formed text. With 2 units, "a" followed by a four-byte character yields just "a", since 1 +
// 2 exceeds 2.
std::string ctlSysTrayBalloon::CutToUtf16Units(const std::string& text, int units) {
    std::size_t i = 0;
    int used = 0;
    while (i < text.size()) {
        // A sequence cut off at the end of the text is limited to the bytes that are left.
        std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        // Four UTF-8 bytes encode a character above U+FFFF, which takes a surrogate pair in
        // UTF-16.
        int need = n == 4 ? 2 : 1;
        if (used + need > units) break;
        used += need;
        i += n;
    }
    return text.substr(0, i);
}

void ctlSysTrayBalloon::TextFieldCopy(const std::string& text, std::string& field, int width) {
    if (text.empty()) return;  // an empty text leaves the field as it was
    // One unit is kept for the NUL, so a tip of width 128 holds at most 127.
    field = CutToUtf16Units(text, width - 1);
}

// The event takes its arguments by non-const reference, so they are copied into locals; what a
// handler writes to them is dropped.
void ctlSysTrayBalloon::RaiseError(const char* source, std::int32_t code, const char* description) {
    std::string s = source, d = description;
    std::int32_t c = code;
    Error(s, c, d);
}

// Window and picture are copied into the record on each call, so callers only need to change
// shownIcon_ beforehand. The flags stay in the record, and later Delete and SetVersion requests
// reuse them. An exception counts as a refusal.
bool ctlSysTrayBalloon::Send(ui::NotifyIconOp op, std::uint32_t flags) {
    record_.flags = flags;
    record_.window = hWnd();
    record_.icon = shownIcon_;
    try {
        return ui::Desktop().NotifyIcon(op, record_);
    } catch (...) {
        return false;
    }
}

void ctlSysTrayBalloon::SetIconHandle(platform::draw::PicturePtr icon) {
    // The copy must come before the move below, which empties icon.
    standardIcon_ = icon;
    shownIcon_ = std::move(icon);
    if (added_) SysTrayIconRefresh();
}

void ctlSysTrayBalloon::SetTooltip(const std::string& Message128) {
    TextFieldCopy(Message128, record_.tip, kTipWidth);
    if (added_) SysTrayIconRefresh();
}

bool ctlSysTrayBalloon::InitNotifyIconData() {
    if (!standardIcon_) {
        RaiseError("Initialize", 0, "");
        return false;
    }
    record_.window = hWnd();
    record_.id = kIconId;
    record_.callbackMessage = kNotifyMessage;
    // Starts from the standard picture even if blinking had left the other one shown.
    shownIcon_ = standardIcon_;
    record_.timeoutOrVersion = kVersion;
    return true;
}

bool ctlSysTrayBalloon::SysTrayAddIcon() {
    if (added_) {
        RaiseError("SysTrayAddIcon", 0, kAlreadyLoaded);
        return false;
    }
    if (!InitNotifyIconData()) return false;
    if (Send(ui::NotifyIconOp::Add, kFlagsIcon)) {
        // This field also carries the balloon timeout, so the version is written again before each
        // SetVersion. That request applies to an existing icon and therefore follows a successful
        // add.
        record_.timeoutOrVersion = kVersion;
        Send(ui::NotifyIconOp::SetVersion, record_.flags);
    }
    HookTrayWindow();
    added_ = true;  // also after a refused add: the next TaskbarCreated adds it
    return true;
}

void ctlSysTrayBalloon::HookTrayWindow() {
    if (!Ambient().UserMode) return;
    // Dropping an earlier hook first keeps the window from being hooked twice; it also stops both
    // timers.
    UnhookTrayWindow();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !hWnd()) return;
    // The shell broadcasts this registered message when the taskbar is created anew, and the icons
    // it held are then gone.
    taskbarCreated_ = sys->RegisterWindowMessage("TaskbarCreated");
    std::weak_ptr<bool> alive = alive_;
    hook_ = sys->AddHook(hWnd(), [this, alive](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l,
                                               const ui::NextProc& next) -> ui::LResult {
        if (alive.expired() || !*alive.lock()) return next(h, m, w, l);
        return CallBackProc(h, m, w, l);
    });
}

void ctlSysTrayBalloon::UnhookTrayWindow() {
    BalloonTimerStop();
    BlinkTimerStop();
    if (!hook_) return;
    // If the window is already gone there is nothing to remove, and only the id is forgotten.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current(); sys && hWnd()) sys->RemoveHook(hWnd(), hook_);
    hook_ = 0;
}

bool ctlSysTrayBalloon::SysTrayRemoveIcon() {
    if (!added_) {
        RaiseError("SysTrayRemoveIcon", 0, kNotLoaded);
        return false;
    }
    BalloonTimerStop();
    BlinkTimerStop();
    Send(ui::NotifyIconOp::Delete, record_.flags);
    added_ = false;
    UnhookTrayWindow();
    return true;
}

// Reports true whatever the desktop answers.
bool ctlSysTrayBalloon::SysTrayIconRefresh() {
    Send(ui::NotifyIconOp::Modify, kFlagsIcon);
    return true;
}

// Serves both the taskbar's return and the closing of a balloon, since deleting the icon takes its
// balloon away too. The hook stays in place, and the picture shown at the moment is kept.
void ctlSysTrayBalloon::ReAddTrayIcon() {
    // Read before the stop below clears the flag.
    const bool blinking = blinkRunning_;
    BalloonTimerStop();
    BlinkTimerStop();
    Send(ui::NotifyIconOp::Delete, record_.flags);
    added_ = false;
    if (Send(ui::NotifyIconOp::Add, kFlagsIcon)) {
        record_.timeoutOrVersion = kVersion;
        Send(ui::NotifyIconOp::SetVersion, record_.flags);
    }
    added_ = true;
    // Must follow added_ = true, because BlinkStart refuses without it.
    if (blinking) BlinkStart(blinkCycle_);
}

bool ctlSysTrayBalloon::BalloonTipShow(const std::string& Message256Unicode, const std::string& Title64Unicode,
                                       std::int32_t Style, std::int32_t Timeout_mSec) {
    if (!added_) {
        RaiseError("BalloonTipShow", 0, kNotLoaded);
        return false;
    }
    // Only remembered here: the timer starts when the desktop reports the balloon as shown. Zero
    // or less means the control does not close it by itself.
    balloonCloseTime_ = Timeout_mSec;
    TextFieldCopy(Message256Unicode, record_.balloonText, kBalloonTextWidth);
    TextFieldCopy(Title64Unicode, record_.balloonTitle, kBalloonTitleWidth);
    record_.timeoutOrVersion = static_cast<std::uint32_t>(Timeout_mSec);
    record_.balloonStyle = static_cast<std::uint32_t>(Style);
    Send(ui::NotifyIconOp::Modify, ui::notify_flags::Info);
    return true;
}

void ctlSysTrayBalloon::BalloonTipClose() {
    if (added_) ReAddTrayIcon();
}

void ctlSysTrayBalloon::BalloonTimerStart() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!Ambient().UserMode || balloonRunning_ || balloonCloseTime_ <= 0 || !sys) return;
    std::weak_ptr<bool> alive = alive_;
    auto tick = [this, alive](ui::Hwnd h, ui::MessageId, std::uintptr_t id, std::uint32_t) {
        if (!alive.expired() && *alive.lock()) CallBackProc(h, ui::WM_TIMER, id, 0);
    };
    // The timer counts as running only if the system returns the id that was asked for.
    balloonRunning_ = sys->SetTimer(hWnd(), kBalloonTimer, static_cast<std::uint32_t>(balloonCloseTime_), tick) ==
                      kBalloonTimer;
}

void ctlSysTrayBalloon::BalloonTimerStop() {
    if (!balloonRunning_) return;
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->KillTimer(hWnd(), kBalloonTimer);
    balloonRunning_ = false;
}

void ctlSysTrayBalloon::BlinkTimerStart() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!Ambient().UserMode || blinkRunning_ || blinkCycle_ <= 0 || !sys) return;
    std::weak_ptr<bool> alive = alive_;
    auto tick = [this, alive](ui::Hwnd h, ui::MessageId, std::uintptr_t id, std::uint32_t) {
        if (!alive.expired() && *alive.lock()) CallBackProc(h, ui::WM_TIMER, id, 0);
    };
    blinkRunning_ = sys->SetTimer(hWnd(), kBlinkTimer, static_cast<std::uint32_t>(blinkCycle_), tick) == kBlinkTimer;
}

void ctlSysTrayBalloon::BlinkTimerStop() {
    if (!blinkRunning_) return;
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->KillTimer(hWnd(), kBlinkTimer);
    blinkRunning_ = false;
}

void ctlSysTrayBalloon::BlinkStart(std::int32_t CycleMilliSeconds) {
    // Shorter periods are raised to 200, so 50 becomes 200. Each tick swaps the picture once, so a
    // full blink lasts two periods.
    blinkCycle_ = CycleMilliSeconds >= 200 ? CycleMilliSeconds : 200;
    if (!added_) {
        RaiseError("BlinkStart", 0, kNotStarted);
        return;
    }
    // BlinkTimerStart does nothing while a timer runs, so a new period takes effect only after a
    // stop.
    if (blinkRunning_) BlinkTimerStop();
    BlinkTimerStart();
}

void ctlSysTrayBalloon::BlinkSwapIcons() {
    platform::draw::PicturePtr take;
    if (blinkPhase_) {
        if (!standardIcon_) {
            BlinkTimerStop();
            RaiseError("BlinkSwapIcons", 0, kNoStandardIcon);
            return;
        }
        blinkPhase_ = false;
        take = standardIcon_;
    } else {
        blinkPhase_ = true;
        take = blinkIcon_;  // may be none: the place stays empty for a half-cycle
    }
    shownIcon_ = take;
    if (added_) SysTrayIconRefresh();
}

void ctlSysTrayBalloon::BlinkStop() {
    BlinkTimerStop();
    // The last tick may have left the blink picture, or none, in place.
    shownIcon_ = standardIcon_;
    if (added_) SysTrayIconRefresh();
}

ui::LResult ctlSysTrayBalloon::PassOn(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys && hook_ ? sys->CallBelowHook(h, hook_, m, w, l) : 0;
}

ui::LResult ctlSysTrayBalloon::CallBackProc(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam) {
    // A timer tick can arrive after unhooking; it is dropped here.
    if (!hook_) return 0;
    // The zero test keeps message 0 from matching when registration gave no id.
    if (uMsg == taskbarCreated_ && taskbarCreated_ != 0) {
        ReAddTrayIcon();
        return PassOn(hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == ui::WM_TIMER) {
        if (wParam == kBalloonTimer) {
            // Stopping first makes this timer fire once per balloon.
            BalloonTimerStop();
            BalloonTipClose();
        } else if (wParam == kBlinkTimer) {
            BlinkSwapIcons();
        }
        return 0;  // never passed on
    }
    if (uMsg != kNotifyMessage) return PassOn(hWnd, uMsg, wParam, lParam);

    // A popup menu opened from a handler closes on a click elsewhere only if its owner is in the
    // foreground.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->SetForegroundWindow(this->hWnd());
    std::weak_ptr<bool> alive = alive_;
    // The button is passed by value into the lambda, so a handler's change to it goes no further:
    // 1 is left, 2 right, 4 middle.
    auto button = [&](Event<std::int16_t&>& e, std::int16_t b) { e(b); };
    switch (static_cast<std::uint32_t>(lParam)) {
    case ui::notify_code::MouseMove:
        MouseMove();
        if (!alive.expired() && !firstMoveSeen_) {
            firstMoveSeen_ = true;
            MouseEnter();
        }
        break;
    case ui::notify_code::LeftDown: button(MouseDown, 1); break;
    case ui::notify_code::LeftUp:
        Click();
        // MouseUp is itself a member, so it may be raised only if the Click handler left the
        // control alive.
        if (!alive.expired()) button(MouseUp, 1);
        break;
    case ui::notify_code::LeftDouble: button(DblClick, 1); break;
    case ui::notify_code::RightDown: button(MouseDown, 2); break;
    case ui::notify_code::RightUp: button(MouseUp, 2); break;
    case ui::notify_code::RightDouble: button(DblClick, 2); break;
    case ui::notify_code::MiddleDown: button(MouseDown, 4); break;
    case ui::notify_code::MiddleUp: button(MouseUp, 4); break;
    case ui::notify_code::MiddleDouble: button(DblClick, 4); break;
    case ui::notify_code::BalloonShow:
        BalloonShow();
        if (!alive.expired()) BalloonTimerStart();
        break;
    case ui::notify_code::BalloonHide:
        BalloonTimeOut();
        if (!alive.expired()) BalloonTimerStop();
        break;
    case ui::notify_code::BalloonTimeout:
        BalloonClosed();
        if (!alive.expired()) BalloonTimerStop();
        break;
    case ui::notify_code::BalloonUserClick: BalloonClicked(); break;
    default: break;
    }
    // PassOn reads hook_, which is gone if a handler destroyed the control.
    if (alive.expired()) return 0;
    return PassOn(hWnd, uMsg, wParam, lParam);
}

void ctlSysTrayBalloon::Show() {
    if (Visible()) SetVisible(false);  // never visible in a running program
    DrawDesignLook();
}

void ctlSysTrayBalloon::Resize() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // MovePixels can lead back into Resize; the flag ends that recursion.
    if (resizing_ || !sys || !hWnd()) return;
    resizing_ = true;
    // 480 twips are a third of an inch, 32 pixels at 96 dpi.
    const int w = ui::UnitsToPixelsX(480, ui::ScaleMode::Twips), h = ui::UnitsToPixelsY(480, ui::ScaleMode::Twips);
    ui::Rect r = sys->RectInParent(hWnd());
    if (r.Width() != w || r.Height() != h) MovePixels(r.left, r.top, w, h);
    resizing_ = false;
}

void ctlSysTrayBalloon::Terminate() {
    // The test avoids the error that SysTrayRemoveIcon raises when no icon was added.
    if (added_) SysTrayRemoveIcon();
    UnhookTrayWindow();
}

}  // namespace vyx::controls
