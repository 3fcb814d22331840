// The tray control and the taskbar progress on the real GTK desktop under a
// private session bus and a virtual X server: a small notifications service
// in the test takes the balloon and closes it; the launcher-entry progress
// signal is seen on the bus.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "controls/small/systray_balloon.h"
#include "controls/small/taskbar.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

// Drives the tray balloon and the taskbar progress against a notifications service that lives in
// the test's own process. Without a session bus the test starts itself again under
// dbus-run-session and judges that run by its exit code. Otherwise it registers the service,
// creates the controls, and runs the window system's loop after each step until the expected
// answer has arrived. The bus handlers store what they receive in one FakeNotifications object,
// which the checks then read. The service has to be in place before the first balloon is shown.
extern char** environ;

namespace vyx::controls {
namespace {

namespace gtk = platform::gtk;

// Runs the test again under its own session bus; -1 when dbus-run-session is missing.
int RerunUnderSessionBus(const std::string& name) {
    // -1 is kept for a run that could not be started and leads to a skip. A run that did start
    // gives 0 or more.
    if (!vyx::testing::HaveTool("dbus-run-session")) return -1;
    char self[4096];
    // readlink adds no terminating zero, so one byte is held back for it.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = 0;
    // The filter limits the second run to this one test. The string has to live until the spawn,
    // since argv points into it.
    std::string f = "--gtest_filter=" + name;
    std::vector<char*> argv = {const_cast<char*>("dbus-run-session"), const_cast<char*>("--"), self, f.data(),
                               nullptr};
    pid_t pid;
    // Handing on environ gives the second run the same environment, to which dbus-run-session adds
    // the bus address.
    if (posix_spawnp(&pid, "dbus-run-session", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run ended by a signal counts as 1, so a crash is a failure and not a skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// GDBus checks incoming calls against this description, so its argument types have to agree with
// the format strings in OnMethod.
const char* kNotificationsXml =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "</interface></node>";

struct FakeNotifications {
    GDBusConnection* bus = nullptr;
    std::string summary, body, icon;
    int expire = 0;
    int notified = 0, closedByCall = 0;
    // -1 lies outside the range of a progress value, so it shows that no value has arrived yet.
    double progress = -1;
    bool progressVisible = false;
};

// The interface declares two methods, so a call that is not Notify is CloseNotification.
void OnMethod(GDBusConnection* c, const gchar*, const gchar* path, const gchar* iface, const gchar* method,
              GVariant* params, GDBusMethodInvocation* inv, gpointer p) {
    auto* f = static_cast<FakeNotifications*>(p);
    if (g_strcmp0(method, "Notify") == 0) {
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        GVariant *actions, *hints;
        gint32 expire;
        // The & formats lend strings that belong to params, so they are copied before the handler
        // returns. The @ formats hand over references, which are released below.
        g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &expire);
        f->summary = summary, f->body = body, f->icon = icon, f->expire = expire;
        g_variant_unref(actions);
        g_variant_unref(hints);
        ++f->notified;
        // Each balloon gets the id 7, the number that the NotificationClosed signals in this test
        // carry too.
        g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", 7u));
    } else {
        ++f->closedByCall;
        // Reason 3 means closed by a call, while the test later sends reason 1 for a balloon that
        // expired. The tray turns the two into different events.
        g_dbus_connection_emit_signal(c, nullptr, path, iface, "NotificationClosed", g_variant_new("(uu)", 7u, 3u),
                                      nullptr);
        g_dbus_method_invocation_return_value(inv, nullptr);
    }
}

void OnLauncher(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                gpointer p) {
    auto* f = static_cast<FakeNotifications*>(p);
    // Child 1 is the dictionary of properties. A signal without "progress" leaves the earlier
    // number in place, while one without "progress-visible" counts as hidden.
    GVariant* props = g_variant_get_child_value(params, 1);
    g_variant_lookup(props, "progress", "d", &f->progress);
    // A gboolean is as wide as an int, so it is read into a local; writing it straight into the
    // bool would run over its neighbours.
    gboolean visible = FALSE;
    g_variant_lookup(props, "progress-visible", "b", &visible);
    f->progressVisible = visible;
    g_variant_unref(props);
}

// Runs the loop in slices of 20 ms and asks before each one, so a condition that already holds
// costs no wait. The last question after the loop still counts what arrived in the final slice.
bool PumpUntil(ui::WindowSystem& sys, const std::function<bool()>& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) sys.RunFor(20);
    return done();
}

TEST(DesktopBus, BalloonThroughTheNotificationsServiceAndLauncherProgress) {
    // dbus-run-session sets this variable, so the second run goes past this branch and does not
    // start a third.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        const int rc = RerunUnderSessionBus(vyx::testing::CurrentTestName());
        if (rc < 0) GTEST_SKIP() << "no session bus and no dbus-run-session";
        EXPECT_EQ(rc, 0) << "the run under dbus-run-session failed";
        return;
    }
    VYX_NEED_DISPLAY();

    FakeNotifications fake;
    fake.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(fake.bus, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kNotificationsXml, nullptr);
    // The interface has no properties, so just the method handler is filled in.
    GDBusInterfaceVTable vtable{&OnMethod, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a call sent to the name finds it.
    guint reg = g_dbus_connection_register_object(fake.bus, "/org/freedesktop/Notifications", info->interfaces[0],
                                                  &vtable, &fake, nullptr, nullptr);
    // Flag 4 means do not queue: the bus answers at once instead of putting the request in line
    // behind another owner.
    GVariant* owned = g_dbus_connection_call_sync(
        fake.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);
    // Sender and object path are left open, so the signal is seen whatever path the taskbar code
    // sends it from.
    guint launcher = g_dbus_connection_signal_subscribe(fake.bus, nullptr, "com.canonical.Unity.LauncherEntry",
                                                        "Update", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                        &OnLauncher, &fake, nullptr);
    {
        // The block ends the controls, the form and the window system, in reverse order of
        // creation, before the service they talk to is taken down.
        gtk::GtkHost host;
        gtk::GtkDesktop desktop(host);
        ui::ScopedDesktop scoped(desktop);
        ui::WindowSystem sys(host);
        ui::Form form;
        ASSERT_TRUE(form.Create("主窗口", 100, 100, 300, 200));
        ctlSysTrayBalloon tray;
        ASSERT_TRUE(tray.Create(form.hWnd(), &form, "ctlSysTrayBalloon1", 1170, 2490, 480, 480));
        tray.LoadNew();
        std::vector<std::string> events;
        // The handlers are connected before the icon is added, so the list holds the events from
        // the first balloon on.
        tray.BalloonShow.Connect([&] { events.push_back("BalloonShow"); });
        tray.BalloonClosed.Connect([&] { events.push_back("BalloonClosed"); });
        tray.BalloonTimeOut.Connect([&] { events.push_back("BalloonTimeOut"); });
        tray.SetIconHandle(platform::draw::Picture::FromDib(platform::draw::DeviceContext::CreateCompatibleBitmap(16, 16)));
        tray.SetTooltip("主窗口");
        ASSERT_TRUE(tray.SysTrayAddIcon());
        form.Show();

        ASSERT_TRUE(tray.BalloonTipShow("全部任务已完成。", "全部任务已完成", 1, 5000));
        // The Notify call is answered by this same process while the loop runs, so the event
        // cannot be expected right after BalloonTipShow.
        ASSERT_TRUE(PumpUntil(sys, [&] { return !events.empty(); }, 5000)) << "Notify answered";
        // BalloonTipShow takes the text first and the title second. The title becomes the summary,
        // and the two strings differ just in the final full stop.
        EXPECT_EQ(fake.summary, "全部任务已完成");
        EXPECT_EQ(fake.body, "全部任务已完成。");
        EXPECT_EQ(fake.icon, "dialog-information");
        EXPECT_EQ(fake.expire, 5000);
        EXPECT_EQ(events, std::vector<std::string>{"BalloonShow"});
        EXPECT_TRUE(tray.BalloonTimerRunning());

        // The service lets the balloon expire.
        g_dbus_connection_emit_signal(fake.bus, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "NotificationClosed",
                                      g_variant_new("(uu)", 7u, 1u), nullptr);
        ASSERT_TRUE(PumpUntil(sys, [&] { return events.size() >= 2; }, 5000));
        EXPECT_EQ(events[1], "BalloonClosed") << "closed as expired: 1028";
        EXPECT_FALSE(tray.BalloonTimerRunning());

        // Closing by the program: the re-add closes the open notification.
        tray.BalloonTipShow("x", "y", 3, 5000);
        // The second balloon has to be reported as shown before it is closed, or the close would
        // race with the Notify answer.
        ASSERT_TRUE(PumpUntil(sys, [&] { return events.size() >= 3; }, 5000));
        tray.BalloonTipClose();
        // Both halves are awaited: the call that reaches the service, and the signal that comes
        // back to the tray as the fourth event.
        ASSERT_TRUE(PumpUntil(sys, [&] { return fake.closedByCall > 0 && events.size() >= 4; }, 5000));
        EXPECT_EQ(events[3], "BalloonTimeOut") << "closed by the program: 1027";

        clsTaskBar taskbar;
        taskbar.SetProgressState(form.hWnd(), 2);
        taskbar.SetProgressValue(form.hWnd(), 30, 100);
        // 30 of 100 is 0.3. The limit of 0.29 waits past a signal with a lower value, such as one
        // sent for the state alone.
        ASSERT_TRUE(PumpUntil(sys, [&] { return fake.progress > 0.29; }, 5000)) << "launcher-entry signal";
        EXPECT_NEAR(fake.progress, 0.3, 1e-9);
        EXPECT_TRUE(fake.progressVisible);
        taskbar.SetProgressState(form.hWnd(), 0);
        ASSERT_TRUE(PumpUntil(sys, [&] { return !fake.progressVisible; }, 5000));
        tray.SysTrayRemoveIcon();
        form.Unload();
    }
    // Subscription and registration both hold the address of fake, so they end before it goes out
    // of scope.
    g_dbus_connection_signal_unsubscribe(fake.bus, launcher);
    g_dbus_connection_unregister_object(fake.bus, reg);
    g_dbus_node_info_unref(info);
    g_object_unref(fake.bus);
}

}  // namespace
}  // namespace vyx::controls
