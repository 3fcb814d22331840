// A tooltip drawn by the layer: a top-level window of the class
// "tooltips_class32" that is never activated, standard or balloon, with a
// title and an icon, centred below its tool window or at the pointer,
// right-to-left on request, its text wrapped at the maximum width and broken
// at its line breaks. It watches the tool window through a hook: it shows
// when the pointer rests there for the double-click time and hides when the
// pointer leaves, a button is pressed, or ten times that time has passed.
// The parameters stay readable for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

constexpr std::uint32_t TTS_ALWAYSTIP = 0x01, TTS_NOPREFIX = 0x02, TTS_BALLOON = 0x40;
constexpr std::uint32_t TTF_IDISHWND = 0x01, TTF_CENTERTIP = 0x02, TTF_SUBCLASS = 0x10;
constexpr std::uint32_t WS_EX_LAYOUTRTL = 0x00400000u;
constexpr const char* kTooltipClass = "tooltips_class32";

struct TooltipParams {
    Hwnd tool = 0;                 // the watched window, also the owner
    Rect toolRect;                 // its client rectangle
    std::uint32_t style = TTS_ALWAYSTIP | TTS_NOPREFIX;
    std::uint32_t exStyle = 0;
    std::uint32_t toolFlags = TTF_IDISHWND | TTF_SUBCLASS;
    std::string text;
    std::string title;
    int icon = 0;                  // 0 none, 1 information, 2 warning, 3 error
    int maxWidth = -1;             // pixels; -1: one line per line break
};

class TooltipWindow {
public:
    TooltipWindow() = default;
    ~TooltipWindow();
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;

    // Creates the hidden window and starts watching the tool.
    bool Create(TooltipParams p);
    void SetTitle(int icon, std::string title);
    void SetMaxTipWidth(int width);
    Hwnd hWnd() const { return hwnd_; }
    const TooltipParams& Params() const { return p_; }
    bool Shown() const;
    // Shows the tip for a pointer at `screen` (or centred below the tool).
    void Popup(Point screen);
    void Hide();
    // The tip's size for its text, title and width.
    Size Measure() const;

private:
    LResult Proc(Hwnd h, MessageId m, WParam w, LParam l);
    LResult Watch(Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next);
    void Paint();
    void StartRest();
    void StopTimers();

    TooltipParams p_;
    Hwnd hwnd_ = 0;
    HookId hook_ = 0;
    Hwnd hooked_ = 0;
    std::uintptr_t restTimer_ = 0;
    std::uintptr_t popTimer_ = 0;
    Point lastPointer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Hides every tip and stops the rests that would show one: a menu or a page
// that opens is not drawn under a tip of what it covers.
void HideTooltips();

}  // namespace vyx::platform::ui
