// Showing a file in the file manager: over a private session bus with a
// file manager of the test's own, and the folder opened where none answers.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/files/whole_file.h"
#include "platform/process/child_process.h"
#include "platform/system/shell_launcher.h"
#include "tests/support/test_media.h"

namespace {

using namespace vyx::platform;

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_.empty()) ::unsetenv(name_);
        else ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

// org.freedesktop.FileManager1 on its own thread and main context.
class FakeFileManager {
public:
    explicit FakeFileManager(std::string address) : address_(std::move(address)) {
        thread_ = std::thread([this] { Run(); });
        for (int i = 0; i < 300 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FakeFileManager() {
        if (loop_) g_main_loop_quit(loop_);
        thread_.join();
    }
    bool Ready() const { return ready_; }
    std::vector<std::string> Uris() {
        std::lock_guard<std::mutex> lock(m_);
        return uris_;
    }

private:
    void Run() {
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        loop_ = g_main_loop_new(ctx, FALSE);
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (bus) {
            static const char* xml =
                "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
                "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup' direction='in'/>"
                "</method></interface></node>";
            GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
            static const GDBusInterfaceVTable vtable = {
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                   GDBusMethodInvocation* call, gpointer self) {
                    auto* me = static_cast<FakeFileManager*>(self);
                    GVariantIter* it = nullptr;
                    const gchar* startup = nullptr;
                    g_variant_get(params, "(as&s)", &it, &startup);
                    const gchar* uri = nullptr;
                    {
                        std::lock_guard<std::mutex> lock(me->m_);
                        while (g_variant_iter_next(it, "&s", &uri)) me->uris_.push_back(uri);
                    }
                    g_variant_iter_free(it);
                    g_dbus_method_invocation_return_value(call, nullptr);
                },
                nullptr, nullptr, {}};
            g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
            if (r) {
                g_variant_unref(r);
                ready_ = true;
            }
            g_main_loop_run(loop_);
            g_dbus_node_info_unref(info);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (error) g_error_free(error);
        g_main_context_pop_thread_default(ctx);
        g_main_loop_unref(loop_);
        g_main_context_unref(ctx);
    }
    std::string address_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::atomic<bool> ready_{false};
    std::mutex m_;
    std::vector<std::string> uris_;
};

TEST(ShellShowItems, FileManagerOnTheSessionBusShowsTheFile) {
    vyx::testing::TempDir dir;
    const std::string socket = dir.file("bus");
    process::ChildProcess daemon;
    process::SpawnOptions opt;
    opt.stdinPipe = false;
    opt.outputPipe = false;
    if (!daemon.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket}, opt))
        GTEST_SKIP() << "dbus-daemon missing";
    struct stat st {};
    for (int i = 0; i < 300 && ::stat(socket.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string address = "unix:path=" + socket;
    {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
        FakeFileManager manager(address);
        ASSERT_TRUE(manager.Ready());
        const std::string file = dir.file("a b#c.mp4");
        EXPECT_TRUE(system::ShowItemsOverSessionBus(file));
        ASSERT_EQ(manager.Uris().size(), 1u);
        EXPECT_EQ(manager.Uris()[0], "file://" + dir.path() + "/a%20b%23c.mp4");
    }
    daemon.Kill();
    daemon.Wait(std::chrono::milliseconds(2000));
}

TEST(ShellShowItems, WithoutAFileManagerTheFolderOpens) {
    vyx::testing::TempDir dir;
    const std::string marker = dir.file("opened");
    const std::string script = dir.file("fake-open");
    files::WriteFileBytes(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    ::chmod(script.c_str(), 0755);
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    system::XdgOpenLauncher launcher(script);
    EXPECT_TRUE(launcher.ShowItems(dir.file("clip.mp4")));
    for (int i = 0; i < 200 && files::ReadFileBytes(marker) != dir.path(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(files::ReadFileBytes(marker), dir.path());
    EXPECT_FALSE(launcher.ShowItems(""));
    EXPECT_EQ(system::ContainingFolder("/a/b.txt"), "/a");
    EXPECT_EQ(system::ContainingFolder("/b.txt"), "/");
    EXPECT_EQ(system::ContainingFolder("b.txt"), ".");
}

}  // namespace
