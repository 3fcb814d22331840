// The GTK host's pump and waits: one turn of GLib's loop after another until
// one finds nothing to run, left out when nothing can be due; then the
// window-manager events queued for the layer. A wait is turns of the loop
// that poll until the tick, a pause a sleep that runs nothing.
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <gdk/gdkx.h>
// Xlib's output buffer, to flush it only when it holds something (an empty
// flush still reads the X connection). Last: its min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace vyx::platform::gtk {

namespace {
gboolean WakeTimeout(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}
}  // namespace

bool GtkHost::Step(int waitMs) {
    GMainContext* c = g_main_context_default();
    if (!g_main_context_acquire(c)) {
        quiet_ = false;
        if (waitMs <= 0) return g_main_context_iteration(c, FALSE);
        // Another thread's loop: GLib's own wait, ended by a timeout.
        bool woke = false;
        const guint id = g_timeout_add(static_cast<guint>(waitMs), &WakeTimeout, &woke);
        const bool ran = g_main_context_iteration(c, TRUE);
        if (!woke) g_source_remove(id);
        return ran;
    }
    const std::int64_t at = g_get_monotonic_time();
    gint priority = 0;
    g_main_context_prepare(c, &priority);
    gint timeout = 0;
    if (pollFds_.empty()) pollFds_.resize(8);
    gint n = 0;
    while ((n = g_main_context_query(c, priority, &timeout, pollFds_.data(), static_cast<gint>(pollFds_.size()))) >
           static_cast<gint>(pollFds_.size()))
        pollFds_.resize(static_cast<std::size_t>(n));
    // The wait is the caller's, cut short by GLib's next timeout; a timeout
    // of GLib's own for the caller's wait would be one more source to add,
    // run and take away at every wait.
    const gint wait = waitMs <= 0 ? 0 : timeout < 0 ? waitMs : std::min(timeout, waitMs);
    bool seen = false;  // a descriptor reported something
    if (n > 0 || wait > 0) {
        for (gint i = 0; i < n; ++i) pollFds_[static_cast<std::size_t>(i)].revents = 0;
        // Answers to a new title gather on the X connection meanwhile.
        GPollFD* held = nullptr;
        gushort heldEvents = 0;
        if (xHeld_ && wait > 0)
            if (GdkDisplay* d = gdk_display_get_default(); d && GDK_IS_X11_DISPLAY(d)) {
                const int x = ConnectionNumber(GDK_DISPLAY_XDISPLAY(d));
                for (gint i = 0; i < n && !held; ++i)
                    if (pollFds_[static_cast<std::size_t>(i)].fd == x) held = &pollFds_[static_cast<std::size_t>(i)];
                if (held) heldEvents = std::exchange(held->events, gushort{0});
            }
        g_main_context_get_poll_func(c)(pollFds_.data(), static_cast<guint>(n), wait);
        if (held) held->events = heldEvents;
        for (gint i = 0; i < n && !seen; ++i) seen = pollFds_[static_cast<std::size_t>(i)].revents != 0;
    }
    const std::int64_t looked = wait > 0 ? g_get_monotonic_time() : at;
    const bool ready = g_main_context_check(c, priority, pollFds_.data(), n);
    if (ready) g_main_context_dispatch(c);
    g_main_context_release(c);
    // A descriptor that woke the turn without making a source ready (another
    // thread's wake-up) may stand for a source added meanwhile.
    quiet_ = !ready && timeout != 0 && !(wait > 0 && seen);
    if (quiet_) {
        pollFds_.resize(static_cast<std::size_t>(n));
        quietAt_ = looked;
        // GLib rounds its timeout up to the millisecond.
        glibDue_ = timeout < 0 ? INT64_MAX : at + (std::int64_t{timeout} - 1) * 1000;
    }
    return ready;
}

void GtkHost::WaitUntil(std::uint32_t tick) {
    const bool never = false;
    WaitUntilOr(tick, never);
}

void GtkHost::WaitUntilOr(std::uint32_t tick, const bool& stop, bool orWatched) {
    auto left = static_cast<std::int32_t>(tick - TickCount());
    if (left <= 0 || Pending()) {
        Step();
        return;
    }
    // Turns of GLib's loop that wait, each until the tick at most: the last
    // one that found nothing lets the pump after the wait leave out its own.
    // A source that posted a message (code of the program's own in a GLib
    // callback) ends the wait as input does.
    const auto posted = [] {
        const ui::WindowSystem* sys = ui::WindowSystem::Current();
        return sys && sys->MessagesPosted();
    };
    while (!stop && !(orWatched && watchedReady_) && !Pending() && !posted() && !wakeRequested_.exchange(false)) {
        left = static_cast<std::int32_t>(tick - TickCount());
        if (left <= 0) break;
        Step(left);
    }
}

void GtkHost::SleepUntil(std::uint32_t tick) {
    const std::int64_t from = g_get_monotonic_time();
    // The tick count is the monotonic clock in milliseconds.
    for (int i = 0; i < 8; ++i) {
        const auto left = static_cast<std::int32_t>(tick - TickCount());
        if (left <= 0) break;
        g_usleep(static_cast<gulong>(left) * 1000);
    }
    // This thread ran nothing meanwhile, so a quiet turn of the loop just
    // before stays as good as it was: what came meanwhile is on the
    // descriptors the next pump's look polls. The pump after an animation's
    // pause then leaves out its turn as the one before it did.
    if (quiet_) quietAt_ += g_get_monotonic_time() - from;
}

bool GtkHost::NothingDue() {
    if (!quiet_) return false;
    const std::int64_t now = g_get_monotonic_time();
    if (now - quietAt_ >= kQuietUs || now >= glibDue_) return false;
    // What Xlib or GDK has read from the X server already is no longer on
    // the socket; looking at their queues costs no system call.
    GdkDisplay* d = gdk_display_get_default();
    if (!d) return false;
    if (GdkEvent* e = gdk_display_peek_event(d)) {
        gdk_event_free(e);
        return false;
    }
    if (GDK_IS_X11_DISPLAY(d) && XEventsQueued(GDK_DISPLAY_XDISPLAY(d), QueuedAlready) > 0) return false;
    // Another thread's source or wake-up writes GLib's wake-up descriptor,
    // which is among these: the main thread holds the loop.
    for (GPollFD& f : pollFds_) f.revents = 0;
    return g_poll(pollFds_.data(), static_cast<guint>(pollFds_.size()), 0) == 0;
}

void GtkHost::OnPump() {
    // A pump with nothing due in GLib's loop leaves out its turn: the turn's
    // look at every source and at the X server costs more than all the pump
    // does otherwise. What is written to the X server still goes now.
    turnLeftOut_ = NothingDue();
    if (turnLeftOut_) {
        if (GdkDisplay* d = gdk_display_get_default(); d && GDK_IS_X11_DISPLAY(d)) {
            Display* x = GDK_DISPLAY_XDISPLAY(d);
            if (x->bufptr != x->buffer) XFlush(x);
        }
    } else {
        bool ran = true;
        for (int i = 0; i < 200 && (ran = Step()); ++i) {
        }
        // A last turn that found nothing ready polled every descriptor.
        polledAll_ = !ran && ownsLoop_;
    }
    // This pump looks at the watched descriptors after this.
    watchedReady_ = false;
    // Window-manager events become the layer's calls here, inside the pump.
    std::deque<std::function<void()>> run;
    run.swap(later_);
    for (auto& fn : run) {
        try {
            fn();
        } catch (...) {
        }
    }
}

bool GtkHost::WatchedSeenIdle(int fd, short events) {
    // The look that left out the pump's turn polled every descriptor of
    // GLib's, and so did a last turn of the pump's that found nothing ready.
    if (turnLeftOut_ ? !quiet_ : !polledAll_) return false;
    // Looked at only while its source is there (it goes once it has
    // reported), for all the events asked.
    auto it = watched_.find(fd);
    return it != watched_.end() && it->second->source && (it->second->events | events) == it->second->events;
}

}  // namespace vyx::platform::gtk
