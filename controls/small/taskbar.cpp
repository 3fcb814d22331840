/*
 * Drives the taskbar button of a window (progress, overlay icon, thumbnail clip, tooltip and
 * buttons) and, apart from that, the visibility and opacity of windows. The taskbar requests do
 * nothing before Windows 7 and return 0 either way, so callers cannot tell a skipped request from
 * a sent one. Thumbnail buttons report clicks through the window's WM_COMMAND, so adding them
 * hooks that window, and the hook lasts until the object is destroyed. The opacity methods work in
 * percent, 100 being opaque, and convert to the system's 0 to 255 alpha.
 */
#include "controls/small/taskbar.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/window_opacity.h"
#include "platform/runtime/vb.h"
#include "platform/system/system_info.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/layered_attributes.h"
#include "platform/ui/taskbar_progress.h"

namespace vyx::controls {

namespace {

constexpr ui::MessageId kThumbnailClicked = 0x1800;  // THBN_CLICKED in the high word of WM_COMMAND

// Rounding matters because 2.55 is not exact in binary: 100 * 2.55 can fall just under 255, and
// truncation would give 254. The clamp comes before the cast, which would otherwise wrap.
std::uint8_t AlphaOf(double percentTimes255Over100) {
    return static_cast<std::uint8_t>(std::clamp(vb::CLng(percentTimes255Over100), 0, 255));
}

}  // namespace

clsTaskBar::clsTaskBar() {
    // "Windows 7 and later": the major and minor version read as one number above 6.
    auto v = platform::system::WindowsVersion();
    // Version 6.0 reads as 6 and fails, 6.1 and 10.0 pass.
    isWindows7_ = vb::Val(std::to_string(v.major) + "." + std::to_string(v.minor)) > 6;
}

clsTaskBar::~clsTaskBar() {
    *alive_ = false;
    // The hook's function holds a pointer to this object, so it is taken off the window here.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current(); sys && buttonsWindow_ && hook_)
        sys->RemoveHook(buttonsWindow_, hook_);
}

std::int32_t clsTaskBar::SetProgressState(ui::Hwnd hWnd, std::int32_t state) {
    if (!isWindows7_) return 0;
    ui::SetTaskbarProgressState(hWnd, state);
    return 0;
}

// A negative argument is read as a large unsigned one: -1 becomes 4294967295.
std::int32_t clsTaskBar::SetProgressValue(ui::Hwnd hWnd, std::int32_t completed, std::int32_t total) {
    if (!isWindows7_) return 0;
    // Each 32-bit value is the low half of a 64-bit unsigned one.
    ui::SetTaskbarProgressValue(hWnd, static_cast<std::uint32_t>(completed), static_cast<std::uint32_t>(total));
    return 0;
}

std::int32_t clsTaskBar::SetOverlayIcon(ui::Hwnd hWnd, std::int32_t hIcon, const std::string& description) {
    if (isWindows7_) ui::Desktop().TaskbarRequest(hWnd, "SetOverlayIcon", {hIcon}, description);
    return 0;
}

std::int32_t clsTaskBar::SetThumbnailClip(ui::Hwnd hWnd, std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom) {
    if (isWindows7_) ui::Desktop().TaskbarRequest(hWnd, "SetThumbnailClip", {left, top, right, bottom}, "");
    return 0;
}

std::int32_t clsTaskBar::SetThumbnailTooltip(ui::Hwnd hWnd, const std::string& tip) {
    if (isWindows7_) ui::Desktop().TaskbarRequest(hWnd, "SetThumbnailTooltip", {}, tip);
    return 0;
}

std::int32_t clsTaskBar::ThumbBarAddButtons(ui::Hwnd hWnd, std::int32_t count, const std::vector<std::int32_t>& icons) {
    // The shell takes at most seven buttons and lets them be added only once per window; a further
    // call on this object is ignored.
    if (count < 1 || count > 7 || buttonsWindow_ != 0) return 0;
    // Missing icons stay 0 and surplus ones are dropped: count 3 with the single icon 5 gives 5,
    // 0, 0.
    std::int32_t table[7] = {};
    for (std::size_t i = 0; i < icons.size() && i < 7; ++i) table[i] = icons[i];
    buttons_.clear();
    std::vector<std::int64_t> args;
    for (std::int32_t i = 0; i < count; ++i) {
        // The position doubles as the button's id, which comes back as the index in
        // ButtonsWindowProc.
        buttons_.emplace_back(i, table[i]);
        args.push_back(table[i]);
    }
    if (isWindows7_) ui::Desktop().TaskbarRequest(hWnd, "ThumbBarAddButtons", args, "");
    // Hooked whatever the answer.
    buttonsWindow_ = hWnd;
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
        std::weak_ptr<bool> alive = alive_;
        hook_ = sys->AddHook(hWnd, [this, alive](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l,
                                                 const ui::NextProc& next) -> ui::LResult {
            if (alive.expired()) return next(h, m, w, l);
            return ButtonsWindowProc(h, m, w, l);
        });
    }
    return 0;
}

ui::LResult clsTaskBar::ButtonsWindowProc(ui::Hwnd hWnd, ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return 0;
    // The high word tells a thumbnail click from other commands, and the low word carries the
    // button's id. The message is passed on in either case.
    if (uMsg == ui::WM_COMMAND && ui::HiWord(wParam) == static_cast<int>(kThumbnailClicked)) {
        std::int16_t index = static_cast<std::int16_t>(ui::LoWord(wParam));
        ButtonPressed(index);
    }
    return hook_ ? sys->CallBelowHook(hWnd, hook_, uMsg, wParam, lParam) : sys->DefWindowProc(hWnd, uMsg, wParam, lParam);
}

bool clsTaskBar::Visible(ui::Hwnd h) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return h != 0 && sys && sys->IsVisible(h);
}

void clsTaskBar::ShowPart(ui::Hwnd h, bool show) {
    if (ui::WindowSystem* sys = ui::WindowSystem::Current(); sys && h != 0)
        sys->ShowWindow(h, show ? ui::SW_SHOWNORMAL : ui::SW_HIDE);
}

bool clsTaskBar::IsTransparent(ui::Hwnd hWnd) { return modMain::IsLayeredWindow(hWnd); }

std::int32_t clsTaskBar::HowTransparent(ui::Hwnd hWnd) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // A window that is not layered, or whose attributes cannot be read, counts as opaque.
    if (!sys || !IsTransparent(hWnd)) return 100;
    auto attributes = ui::GetLayeredAttributes(*sys, hWnd);
    if (!attributes) return 100;
    // Alpha 128 gives 50.2 and so 50 percent.
    return vb::CLng((attributes->alpha & 255) / 2.55);
}

std::int32_t clsTaskBar::MakeTransparent(ui::Hwnd hWnd, std::int16_t percent, bool fade) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (percent < 0 || percent > 100) percent = 100;
    const std::int32_t current = HowTransparent(hWnd);
    // Tested before the window itself, so asking for the present opacity succeeds without any
    // change.
    if (current == percent) return 0;
    if (!sys || !sys->IsWindow(hWnd)) return 2;
    bool ok = true;
    // Windows accepts layered attributes only on a window that already has this style.
    sys->SetWindowLong(hWnd, ui::GWL_EXSTYLE, sys->GetWindowLong(hWnd, ui::GWL_EXSTYLE) | ui::WS_EX_LAYERED);
    if (!fade) {
        ok = sys->SetLayeredAttributes(hWnd, 0, AlphaOf(percent * 2.55), ui::LWA_ALPHA);
    } else {
        const double d = percent > current ? 1.0 : -1.0;
        // The fade takes 51 steps from the current to the wanted value: from 100 to 40 the span is
        // 60, and step i = 50 gives 100 - 30 = 70. It blocks the calling thread for at least 51
        // milliseconds.
        const double span = std::abs(current - percent);
        for (int i = 0; i <= 100; i += 2) {
            // The call stands before && ok, so later steps still run after one has failed.
            ok = sys->SetLayeredAttributes(hWnd, 0, AlphaOf(2.55 * (current + d * span * i / 100)), ui::LWA_ALPHA) && ok;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Full opacity also goes through MakeOpaque, and a nonzero answer from it makes the whole call
    // return 2.
    if (percent == 100 && MakeOpaque(hWnd) != 0) ok = false;
    return ok ? 0 : 2;
}

std::int32_t clsTaskBar::MakeOpaque(ui::Hwnd hWnd) { return modMain::ClearWindowOpacity(hWnd); }

}  // namespace vyx::controls
