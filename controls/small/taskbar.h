// clsTaskBar: the progress on the program's taskbar button, the button's
// thumbnail toolbar with its click event, overlay icon, clip and tooltip,
// and utilities on the taskbar window and on window transparency. On Linux
// the progress goes to the desktop's launcher entry; the other button
// requests are handed to the desktop (recorded headless, not shown by
// docks). There is no shell taskbar window: its handles are 0, its parts
// read hidden and its rectangle 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;

class clsTaskBar {
public:
    clsTaskBar();
    ~clsTaskBar();
    clsTaskBar(const clsTaskBar&) = delete;
    clsTaskBar& operator=(const clsTaskBar&) = delete;

    Event<std::int16_t& /*Index*/> ButtonPressed;

    bool IsWindows7() const { return isWindows7_; }

    // ---- taskbar-button requests: 0 (the call's result), or 0 without a call
    std::int32_t SetProgressState(ui::Hwnd hWnd, std::int32_t state);
    std::int32_t SetProgressValue(ui::Hwnd hWnd, std::int32_t completed, std::int32_t total);
    std::int32_t SetOverlayIcon(ui::Hwnd hWnd, std::int32_t hIcon, const std::string& description);
    std::int32_t SetThumbnailClip(ui::Hwnd hWnd, std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom);
    std::int32_t SetThumbnailTooltip(ui::Hwnd hWnd, const std::string& tip);
    // 1 to 7 buttons, once per object; `icons` by index (missing ones: none).
    std::int32_t ThumbBarAddButtons(ui::Hwnd hWnd, std::int32_t count, const std::vector<std::int32_t>& icons);
    // The buttons window's messages: a thumbnail click raises ButtonPressed;
    // every message goes on to the window's previous procedure.
    ui::LResult ButtonsWindowProc(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam);
    ui::Hwnd ButtonsWindow() const { return buttonsWindow_; }
    // The button records of the accepted call: (id, icon) per button.
    const std::vector<std::pair<std::int32_t, std::int32_t>>& Buttons() const { return buttons_; }

    // ---- the taskbar window and its parts
    ui::Hwnd hWnd() const { return 0; }
    ui::Hwnd ProgramsHwnd() const { return 0; }
    ui::Hwnd StartButtonHwnd() const { return 0; }
    ui::Hwnd SystrayHwnd() const { return 0; }
    ui::Hwnd ClockHwnd() const { return 0; }
    bool Programs() const { return Visible(ProgramsHwnd()); }
    void SetPrograms(bool v) { ShowPart(ProgramsHwnd(), v); }
    bool StartButton() const { return Visible(StartButtonHwnd()); }
    void SetStartButton(bool v) { ShowPart(StartButtonHwnd(), v); }
    bool Systray() const { return Visible(SystrayHwnd()); }
    void SetSystray(bool v) { ShowPart(SystrayHwnd(), v); }
    bool Clock() const { return Visible(ClockHwnd()); }
    void SetClock(bool v) { ShowPart(ClockHwnd(), v); }
    bool TaskbarVisible() const { return Visible(hWnd()); }
    void SetTaskbarVisible(bool v) { ShowPart(hWnd(), v); }
    // The taskbar rectangle (no taskbar: 0); setting changes nothing.
    std::int32_t Left() const { return 0; }
    std::int32_t Top() const { return 0; }
    std::int32_t width() const { return 0; }
    std::int32_t height() const { return 0; }
    void SetLeft(std::int32_t) {}
    void SetTop(std::int32_t) {}
    void Setwidth(std::int32_t) {}
    void Setheight(std::int32_t) {}
    std::int16_t Transparency() const { return static_cast<std::int16_t>(HowTransparent(hWnd())); }
    void SetTransparency(std::int16_t percent) { MakeTransparent(hWnd(), percent, true); }

    // ---- transparency of any window, in percent (100 opaque)
    static bool IsTransparent(ui::Hwnd hWnd);
    static std::int32_t HowTransparent(ui::Hwnd hWnd);
    // 0, or 2 when a step failed.
    static std::int32_t MakeTransparent(ui::Hwnd hWnd, std::int16_t percent, bool fade);
    static std::int32_t MakeOpaque(ui::Hwnd hWnd);

private:
    static bool Visible(ui::Hwnd h);
    static void ShowPart(ui::Hwnd h, bool show);

    bool isWindows7_ = false;
    ui::Hwnd buttonsWindow_ = 0;
    ui::HookId hook_ = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> buttons_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
