// A private session bus (its own dbus-daemon, named in
// DBUS_SESSION_BUS_ADDRESS for the scope) and an org.freedesktop.FileManager1
// of the test's own on it, on its own thread and main context. The manager
// records the URIs it was asked to show; a held one keeps each call waiting
// until the test lets it reply, with success or an error.
#pragma once

#include <gio/gio.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/child_process.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

// Lets a test see which files a program asks the desktop to show, away from the real session: one
// class runs the bus and points the environment at it, the other connects to that address and
// serves ShowItems. The bus has to be up first, since the manager connects once and does not try
// again. A call arrives on the manager's thread, which notes its URIs and either answers at once
// or parks the call for Release; the test's thread reads the outcome under the same mutex.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const TempDir& dir) : address_("unix:path=" + dir.file("bus")) {
        platform::process::SpawnOptions opt;
        opt.stdinPipe = false;
        opt.outputPipe = false;
        // With --nofork the daemon stays the very process started here, so the destructor's Kill
        // and Wait reach it.
        started_ = daemon_.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_}, opt);
        struct stat st {};
        const std::string socket = dir.file("bus");
        // The daemon makes its socket some time after it starts, so this polls for the file, up to
        // 1000 × 10 ms, about 10 seconds; a failed start skips the wait.
        for (int i = 0; started_ && i < 1000 && ::stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (started_) env_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
    }
    ~PrivateSessionBus() {
        // The variable gets its earlier value back before the daemon ends, so nothing started
        // later is pointed at a dead bus.
        env_.reset();
        if (!started_) return;
        daemon_.Kill();
        daemon_.Wait(std::chrono::milliseconds(5000));
    }
    bool Started() const { return started_; }
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    platform::process::ChildProcess daemon_;
    bool started_ = false;
    std::optional<ScopedEnv> env_;
};

class FakeFileManager {
public:
    FakeFileManager(std::string address, bool hold = false) : address_(std::move(address)), hold_(hold) {
        // Started in the body, not the initializer list, because Run uses members declared after
        // thread_, which must be constructed by then.
        thread_ = std::thread([this] { Run(); });
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return started_; });
    }
    ~FakeFileManager() {
        // Held calls get their answer while the loop and the connection still exist, so no caller
        // is left waiting for a reply.
        Release(true);
        // Queued on its context: a quit before the loop runs would be lost.
        g_main_context_invoke(ctx_, &Quit, loop_);
        thread_.join();
    }
    // True only when the bus was reached and granted the name; the constructor returns in either
    // case, so a test checks this first.
    bool Ready() {
        std::lock_guard<std::mutex> lock(m_);
        return ready_;
    }
    std::vector<std::string> Uris() {
        std::lock_guard<std::mutex> lock(m_);
        return uris_;
    }
    // Lets the held calls reply: success, or an error as a manager that
    // cannot show the file gives.
    void Release(bool ok) {
        // Taking the whole list under the lock answers each call once and keeps the lock free
        // while replying. hold_ stays as it was, so calls arriving later are held until the next
        // Release.
        std::vector<GDBusMethodInvocation*> calls;
        {
            std::lock_guard<std::mutex> lock(m_);
            calls.swap(held_);
        }
        for (GDBusMethodInvocation* call : calls) Reply(call, ok);
    }

private:
    static gboolean Quit(gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }
    static void Reply(GDBusMethodInvocation* call, bool ok) {
        // ShowItems declares no out arguments, so a null value sends an empty reply. Either branch
        // gives up the invocation, which must not be used again.
        if (ok) g_dbus_method_invocation_return_value(call, nullptr);
        else g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.Failed", "cannot show");
    }
    void Run() {
        ctx_ = g_main_context_new();
        // GDBus delivers method calls on the context that is the thread default when the object is
        // registered, so this has to come before the registration.
        g_main_context_push_thread_default(ctx_);
        loop_ = g_main_loop_new(ctx_, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = nullptr;
        if (bus) {
            static const char* xml =
                "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
                "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup' direction='in'/>"
                "</method></interface></node>";
            info = g_dbus_node_info_new_for_xml(xml, nullptr);
            static const GDBusInterfaceVTable vtable = {
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                   GDBusMethodInvocation* call, gpointer self) {
                    auto* me = static_cast<FakeFileManager*>(self);
                    GVariantIter* it = nullptr;
                    const gchar* startup = nullptr;
                    // The iterator is allocated and freed below; the strings are borrowed from
                    // params, so each URI is copied into uris_.
                    g_variant_get(params, "(as&s)", &it, &startup);
                    const gchar* uri = nullptr;
                    bool hold = false;
                    {
                        std::lock_guard<std::mutex> lock(me->m_);
                        while (g_variant_iter_next(it, "&s", &uri)) me->uris_.push_back(uri);
                        hold = me->hold_;
                        if (hold) me->held_.push_back(call);
                    }
                    g_variant_iter_free(it);
                    if (!hold) Reply(call, true);
                },
                nullptr, nullptr, {}};
            g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            // Replacing an earlier manager whose end the bus has not seen yet.
            GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.FileManager1", 3u),
                                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
                                                      nullptr);
            guint32 owner = 0;
            if (r) {
                g_variant_get(r, "(u)", &owner);
                g_variant_unref(r);
            }
            std::lock_guard<std::mutex> lock(m_);
            ready_ = owner == 1;  // the primary owner
        }
        {
            // Set even when the connection failed, or the constructor would wait forever. The lock
            // also makes ctx_ and loop_ visible to the thread that later quits the loop.
            std::lock_guard<std::mutex> lock(m_);
            started_ = true;
        }
        cv_.notify_all();
        g_main_loop_run(loop_);
        if (info) g_dbus_node_info_unref(info);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        // Popped on the thread that pushed it, and before the last references to the loop and
        // context go.
        g_main_context_pop_thread_default(ctx_);
        g_main_loop_unref(loop_);
        g_main_context_unref(ctx_);
    }

    std::string address_;
    bool hold_;
    std::thread thread_;
    GMainContext* ctx_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::mutex m_;
    std::condition_variable cv_;
    bool started_ = false, ready_ = false;
    std::vector<std::string> uris_;
    std::vector<GDBusMethodInvocation*> held_;
};

}  // namespace vyx::testing
