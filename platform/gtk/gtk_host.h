// The real desktop host: GTK 3. One GtkWindow per top-level window showing
// its composed surface (undecorated unless the window has a caption),
// pointer, keys and input-method text turned into input, configure events
// of the window manager turned into the move and size loop messages,
// g_timeout waits, nested pumps through g_main_context_iteration, file
// drops, per-window alpha and shape.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/host.h"
#include "platform/ui/types.h"

namespace vyx::platform::gtk {

// Whether a display can be opened (initialises GTK on success).
bool DisplayAvailable(int* argc = nullptr, char*** argv = nullptr);

class GtkHost : public ui::Host {
public:
    GtkHost();
    ~GtkHost() override;
    GtkHost(const GtkHost&) = delete;
    GtkHost& operator=(const GtkHost&) = delete;

    std::uint32_t TickCount() override;
    ui::Size ScreenSize() override;
    ui::Rect WorkArea() override;
    std::vector<ui::Monitor> Monitors() override;
    float TwipsPerPixelX() override { return 15.0f; }
    float TwipsPerPixelY() override { return 15.0f; }

    std::optional<ui::InputEvent> NextInput() override;
    void WaitUntil(std::uint32_t tick) override;
    void SleepUntil(std::uint32_t tick) override;
    bool WaitForInput(std::uint32_t timeoutMs) override;
    bool WaitUntilOrReady(int fd, short events, std::uint32_t tick) override;
    // A new title is answered by the X server (the window's name properties,
    // four of them) and by the window manager (the names it shows, two more)
    // a moment later, each answer a wake-up of its own: a wait on a
    // descriptor (a tool's, between its reports) that begins within this
    // long of the present lets them gather and takes them in one turn. Input
    // waits that long at most.
    static constexpr std::int64_t kAnswersGatherUs = 15000;
    void WatchDescriptor(int fd, short events) override;
    void UnwatchDescriptor(int fd) override;
    void OnPump() override;
    bool WatchedSeenIdle(int fd, short events) override;
    void Wake() override;

    bool WantsPresentation() override { return true; }
    void Present(ui::Hwnd h, const std::vector<ui::PresentedPart>& parts, const ui::Rect& screenRect,
                 std::uint8_t alpha) override;
    void FrameChanged(ui::Hwnd h, const ui::DesktopFrame& f) override;
    void WindowHidden(ui::Hwnd h) override;
    void WindowDestroyed(ui::Hwnd h) override;
    void CursorChanged(int cursorId) override;
    bool BeginDesktopDrag(ui::Hwnd h, bool sizing) override;
    bool DesktopDragRunning(ui::Hwnd h) override;

    // The GTK window showing a top-level window (nullptr when none).
    GtkWindow* NativeWindow(ui::Hwnd h) const;
    // Saves what the X server shows inside `screenRect` as a PNG.
    static bool SaveScreenPng(const ui::Rect& screenRect, const std::string& path);
    // Milliseconds of quiet after a window-manager move or resize that end the loop.
    static constexpr unsigned kSizeMoveQuietMs = 300;
    // How often the button of the window manager's drag is looked at.
    static constexpr unsigned kDragWatchMs = 30;

    struct Native;

private:
    friend struct Callbacks;
    void Queue(ui::InputEvent e) { input_.push_back(std::move(e)); }
    void Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }
    bool Pending() const { return !input_.empty() || !later_.empty(); }
    // One turn of GLib's loop, as g_main_context_iteration takes it, that
    // waits up to `waitMs` (or GLib's next timeout) for a descriptor; a turn
    // that finds nothing to run notes when GLib looks next and what it looks
    // at. Whether something ran.
    bool Step(int waitMs = 0);
    // Nothing can be due in GLib's loop: its last turn a moment ago found
    // nothing, none of its timeouts has come due, nothing of ours has touched
    // GTK since, and none of the descriptors it looks at is ready.
    bool NothingDue();
    // GTK has been asked for something since the loop's last quiet turn.
    void Touched() { quiet_ = polledAll_ = false; }
    // WaitUntil that also ends once `*stop` turns true (set by a source), and
    // with `orWatched` once a watched descriptor is ready.
    void WaitUntilOr(std::uint32_t tick, const bool& stop, bool orWatched = true);
    ui::Point ScreenPoint(ui::Hwnd h, double x, double y) const;

    std::map<ui::Hwnd, Native*> natives_;
    // Frames of windows not on the desktop yet.
    std::map<ui::Hwnd, ui::DesktopFrame> pendingFrames_;
    std::deque<ui::InputEvent> input_;
    std::deque<std::function<void()>> later_;
    int cursor_ = 0;
    std::atomic<bool> wakeRequested_{false};
    // Watched descriptors: a source each until it reports, then none until
    // the pump watches on.
    struct Watched {
        GtkHost* host = nullptr;
        short events = 0;
        guint source = 0;
    };
    std::map<int, std::unique_ptr<Watched>> watched_;
    bool watchedReady_ = false;
    bool ownsLoop_ = false;  // the main thread holds GLib's loop
    // This pump left out GLib's turn: its look found no watched descriptor ready.
    bool turnLeftOut_ = false;
    // This pump's turns ended with one that found nothing: it polled every
    // descriptor GLib watches.
    bool polledAll_ = false;
    // What the last quiet turn of GLib's loop found (see NothingDue).
    bool quiet_ = false;
    std::int64_t quietAt_ = 0;  // g_get_monotonic_time() microseconds
    std::int64_t glibDue_ = 0;  // when GLib's next timeout comes due
    std::vector<GPollFD> pollFds_;
    // Until when (g_get_monotonic_time() microseconds) the answers to a new
    // title gather; while xHeld_, a waiting turn does not look at the X
    // connection.
    std::int64_t answersDue_ = 0;
    bool xHeld_ = false;
    // A quiet turn counts this long: code of the program's that calls GTK
    // itself (a dialog, the tray icon) may have added work to the loop.
    static constexpr std::int64_t kQuietUs = 8000;
    // The descriptor a wait last watched, kept between waits on it: adding
    // a descriptor to GLib's loop or taking it away wakes the loop.
    struct WaitWatch {
        int fd = -1;
        short events = 0;
        guint source = 0;
        bool ready = false;
    };
    WaitWatch waitWatch_;
    // The work area, asked of the X server (a round trip) at most once per
    // kWorkAreaMs: every present of a window reads it for the size limits.
    static constexpr std::int64_t kWorkAreaMs = 1000;
    std::optional<ui::Rect> workArea_;
    std::int64_t workAreaAt_ = 0;
};

}  // namespace vyx::platform::gtk
