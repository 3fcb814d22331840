// The file manager's ShowItems over the session bus
// (org.freedesktop.FileManager1), waited for or answered on the caller's loop.
#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/system/shell_launcher.h"
#include "platform/system/timer_descriptor.h"

namespace vyx::platform::system {

namespace {

constexpr auto kBusFlags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

// The session bus's address; none when it is not set (a bus of our own is
// never spawned).
const char* SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && *address ? address : nullptr;
}

// The file:// URI of `path` (a relative one taken from the current folder).
std::optional<std::string> FileUri(const std::string& path) {
    std::string absolute = path;
    if (absolute.front() != '/') {
        char* cwd = g_get_current_dir();
        absolute = std::string(cwd) + "/" + path;
        g_free(cwd);
    }
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return std::nullopt;
    std::string out = uri;
    g_free(uri);
    return out;
}

constexpr const char* kManager = "org.freedesktop.FileManager1";
constexpr const char* kManagerPath = "/org/freedesktop/FileManager1";

// ShowItems's arguments: the one URI and no start-up id.
GVariant* ShowItemsArgs(const std::string& uri) {
    const gchar* uris[] = {uri.c_str(), nullptr};
    return g_variant_new("(^ass)", uris, "");
}

// A call whose reply the caller's loop waits for. The bus connection and the
// call run on a main context of their own (created for polling from another
// loop: GLib signals its wake-up descriptor whenever the bus thread hands a
// result back); the loop iterates it when that descriptor is ready. A timer
// descriptor ends the wait: the answer is then no, and the call is
// cancelled. Kept by `self` while GLib holds a callback of it.
struct PendingShow {
    GMainContext* ctx = g_main_context_new_with_flags(G_MAIN_CONTEXT_FLAGS_OWNERLESS_POLLING);
    GCancellable* cancel = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    std::string uri;
    int timerFd = -1;
    std::function<void(bool)> answered;  // empty once called
    std::function<void()> stopWake, stopTimer;
    std::shared_ptr<PendingShow> self;

    PendingShow() = default;
    PendingShow(const PendingShow&) = delete;
    PendingShow& operator=(const PendingShow&) = delete;
    ~PendingShow() {
        if (bus) g_object_unref(bus);
        g_object_unref(cancel);
        g_main_context_unref(ctx);
        if (timerFd >= 0) ::close(timerFd);
    }
    // The wake-up descriptor of `ctx` (the first it polls).
    int WakeDescriptor() {
        if (!g_main_context_acquire(ctx)) return -1;
        gint priority = 0, timeout = 0;
        GPollFD fds[4];
        g_main_context_prepare(ctx, &priority);
        const gint n = g_main_context_query(ctx, G_MAXINT, &timeout, fds, 4);
        for (GPollFD& f : fds) f.revents = 0;
        g_main_context_check(ctx, priority, fds, n < 4 ? n : 4);
        g_main_context_release(ctx);
        return n >= 1 ? fds[0].fd : -1;
    }
    // Runs `start` with `ctx` as the thread's default, so its result comes there.
    template <typename Start>
    void OnOwnContext(Start start) {
        g_main_context_push_thread_default(ctx);
        start();
        g_main_context_pop_thread_default(ctx);
    }
    // Runs `f` once: it is emptied first, as what it runs may come back here.
    template <typename... A>
    static void Once(std::function<void(A...)>& f, A... a) {
        if (!f) return;
        auto run = std::move(f);
        f = nullptr;
        run(a...);
    }
    void Answer(bool ok) {
        Once(stopTimer);
        Once(answered, ok);
    }
    // GLib's last callback has run: the loop stops watching.
    void Finish(bool ok) {
        Once(stopWake);
        auto keep = std::move(self);
        Answer(ok);
    }

    static void Replied(GObject* source, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<PendingShow*>(data);
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (reply) g_variant_unref(reply);
        p->Finish(reply != nullptr);
    }
    static void Connected(GObject*, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<PendingShow*>(data);
        p->bus = g_dbus_connection_new_for_address_finish(result, nullptr);
        if (!p->bus || g_cancellable_is_cancelled(p->cancel)) return p->Finish(false);
        // No timeout of the bus's own: the loop's timer ends the wait.
        p->OnOwnContext([p] {
            g_dbus_connection_call(p->bus, kManager, kManagerPath, kManager, "ShowItems", ShowItemsArgs(p->uri),
                                   nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, G_MAXINT, p->cancel, &Replied, p);
        });
    }
};

}  // namespace

bool ShowItemsOverSessionBus(const std::string& path, int timeoutMs) {
    if (path.empty()) return false;
    const char* address = SessionBusAddress();
    if (!address) return false;
    const auto uri = FileUri(path);
    if (!uri) return false;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address, kBusFlags, nullptr, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(bus, kManager, kManagerPath, kManager, "ShowItems",
                                                  ShowItemsArgs(*uri), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  timeoutMs, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return reply != nullptr;
}

void ShowItemsOverSessionBusThenAnswer(const std::string& path, const DescriptorWatcher& watch,
                                       std::function<void(bool)> answered, int timeoutMs) {
    const char* address = path.empty() ? nullptr : SessionBusAddress();
    const auto uri = address ? FileUri(path) : std::nullopt;
    if (!uri) return answered(false);
    auto p = std::make_shared<PendingShow>();
    p->uri = *uri;
    const int wakeFd = watch && timeoutMs > 0 ? p->WakeDescriptor() : -1;
    p->timerFd = wakeFd >= 0 ? TimerDescriptor(std::chrono::milliseconds(timeoutMs)) : -1;
    // Each wake-up runs what is ready on the call's context; the wait's end
    // answers no and cancels what is still under way.
    if (p->timerFd >= 0) p->stopTimer = watch(p->timerFd, [p] {
        g_cancellable_cancel(p->cancel);
        p->Answer(false);
    });
    if (p->stopTimer) p->stopWake = watch(wakeFd, [p] { while (g_main_context_iteration(p->ctx, FALSE)) {} });
    if (!p->stopWake) {  // the loop watches nothing: wait here
        if (p->stopTimer) p->stopTimer();
        return answered(ShowItemsOverSessionBus(path, timeoutMs));
    }
    p->answered = std::move(answered);
    p->self = p;
    p->OnOwnContext([&] {
        g_dbus_connection_new_for_address(address, kBusFlags, nullptr, p->cancel, &PendingShow::Connected, p.get());
    });
}

}  // namespace vyx::platform::system
