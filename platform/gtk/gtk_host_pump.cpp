// The GTK host's pump: one turn of GLib's loop after another until one
// finds nothing to run, left out when nothing can be due; then the window-
// manager events queued for the layer.
#include "platform/gtk/gtk_host.h"

#include <cstdint>

#include <gdk/gdkx.h>
// Xlib's output buffer, to flush it only when it holds something (an empty
// flush still reads the X connection). Last: its min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace vyx::platform::gtk {

bool GtkHost::Step() {
    GMainContext* c = g_main_context_default();
    if (!g_main_context_acquire(c)) {
        quiet_ = false;
        return g_main_context_iteration(c, FALSE);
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
    if (n > 0) g_main_context_get_poll_func(c)(pollFds_.data(), static_cast<guint>(n), 0);
    const bool ready = g_main_context_check(c, priority, pollFds_.data(), n);
    if (ready) g_main_context_dispatch(c);
    g_main_context_release(c);
    quiet_ = !ready && timeout != 0;
    if (quiet_) {
        pollFds_.resize(static_cast<std::size_t>(n));
        quietAt_ = at;
        // GLib rounds its timeout up to the millisecond.
        glibDue_ = timeout < 0 ? INT64_MAX : at + (std::int64_t{timeout} - 1) * 1000;
    }
    return ready;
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
        for (int i = 0; i < 200 && Step(); ++i) {
        }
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
    if (!turnLeftOut_ || !quiet_) return false;
    // Looked at in that turn only while its source is there (it goes once it
    // has reported), for all the events asked.
    auto it = watched_.find(fd);
    return it != watched_.end() && it->second->source && (it->second->events | events) == it->second->events;
}

}  // namespace vyx::platform::gtk
