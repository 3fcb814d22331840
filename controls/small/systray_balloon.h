// ctlSysTrayBalloon: an invisible control that owns one icon in the
// notification area: adds and removes it, keeps its tooltip, shows balloon
// tips and closes them after its own time, blinks between two pictures,
// re-adds the icon when the tray returns, and turns the desktop's
// notifications for the icon into events. Refusals and failures are
// reported through Error, never to the caller. The control hooks its own
// window: notifications (message 1025), its timers (997 blink, 998 balloon
// close) and "TaskbarCreated" reach CallBackProc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/picture.h"
#include "platform/runtime/event.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

namespace ui = platform::ui;

class ctlSysTrayBalloon : public ui::UserControl {
public:
    static constexpr std::uint32_t kIconId = 999;
    static constexpr ui::MessageId kNotifyMessage = 1025;
    static constexpr std::uintptr_t kBlinkTimer = 997, kBalloonTimer = 998;
    // UTF-16 widths of the text fields, their NUL included.
    static constexpr int kTipWidth = 128, kBalloonTextWidth = 256, kBalloonTitleWidth = 64;

    ctlSysTrayBalloon();
    ~ctlSysTrayBalloon() override;

    Event<> MouseMove;
    Event<> MouseEnter;
    Event<> Click;
    Event<std::int16_t& /*Button*/> DblClick;
    Event<std::int16_t& /*Button*/> MouseDown;
    Event<std::int16_t& /*Button*/> MouseUp;
    Event<> BalloonClosed;
    Event<> BalloonClicked;
    Event<> BalloonShow;
    Event<> BalloonTimeOut;
    Event<std::string& /*Source*/, std::int32_t& /*Code*/, std::string& /*Description*/> Error;

    // The control window's procedure while it is hooked; 0 when not hooked.
    ui::LResult CallBackProc(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam);

    // The icon shown now (it alternates while blinking); setting it sets the standard icon.
    const platform::draw::PicturePtr& IconHandle() const { return shownIcon_; }
    void SetIconHandle(platform::draw::PicturePtr icon);
    const platform::draw::PicturePtr& BlinkIconHandle() const { return blinkIcon_; }
    void SetBlinkIconHandle(platform::draw::PicturePtr icon) { blinkIcon_ = std::move(icon); }
    const std::string& Tooltip() const { return record_.tip; }
    void SetTooltip(const std::string& Message128);
    bool BlinkIsRunning() const { return blinkRunning_; }

    bool SysTrayAddIcon();
    bool SysTrayRemoveIcon();
    bool BalloonTipShow(const std::string& Message256Unicode, const std::string& Title64Unicode, std::int32_t Style,
                        std::int32_t Timeout_mSec);
    void BalloonTipClose();
    void BlinkStart(std::int32_t CycleMilliSeconds);
    void BlinkStop();

    bool Added() const { return added_; }
    bool Hooked() const { return hook_ != 0; }
    bool BalloonTimerRunning() const { return balloonRunning_; }
    std::int32_t BlinkCycle() const { return blinkCycle_; }
    const ui::NotifyIconRequest& Record() const { return record_; }

    // At most `units` UTF-16 units of `text`, never half a surrogate pair.
    static std::string CutToUtf16Units(const std::string& text, int units);

protected:
    void Show() override;
    void Resize() override;
    void Terminate() override;

private:
    void RaiseError(const char* source, std::int32_t code, const char* description);
    bool Send(ui::NotifyIconOp op, std::uint32_t flags);
    bool InitNotifyIconData();
    void HookTrayWindow();
    void UnhookTrayWindow();
    bool SysTrayIconRefresh();
    void ReAddTrayIcon();
    void BalloonTimerStart();
    void BalloonTimerStop();
    void BlinkTimerStart();
    void BlinkTimerStop();
    void BlinkSwapIcons();
    static void TextFieldCopy(const std::string& text, std::string& field, int width);
    ui::LResult PassOn(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l);
    void DrawDesignLook();

    ui::NotifyIconRequest record_;
    platform::draw::PicturePtr standardIcon_, blinkIcon_, shownIcon_;
    ui::HookId hook_ = 0;
    ui::MessageId taskbarCreated_ = 0;
    std::int32_t balloonCloseTime_ = 0;
    bool balloonRunning_ = false;
    std::int32_t blinkCycle_ = 0;
    bool blinkRunning_ = false;
    bool added_ = false;
    bool firstMoveSeen_ = false;
    bool blinkPhase_ = false;
    bool resizing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
