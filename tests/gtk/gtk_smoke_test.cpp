// Smoke tests of the GTK host under a real (virtual) X server. Without a
// display the test runs itself again under `xvfb-run -a` (tests/support), or skips.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/gtk/desktop_start.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"
#include "tests/support/filled_child.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

// Drives the GTK host and checks the outcome from outside: text held by controls, windows the
// window system lists, pixels read back from the screen and exit codes of forked children. SendKey
// and SendClick build GDK events by hand and give them straight to GTK's dispatcher; PumpFor then
// runs the loop so that timers and drawing take effect. Two tests fork, because what they check
// belongs to a separate process. Their children leave through _exit, so they do not return into
// the test runner.
extern char** environ;

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

using vyx::testing::PumpFor;

// Sends one half of a keystroke, so a typed letter takes two calls. The assertion leaves this
// helper alone: the calling test goes on after a failure here.
void SendKey(GtkWindow* w, guint keyval, bool press) {
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(w));
    ASSERT_NE(gw, nullptr);
    GdkEvent* e = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // gdk_event_free drops a reference on the event's window, so the event must hold one of its
    // own.
    e->key.window = GDK_WINDOW(g_object_ref(gw));
    e->key.send_event = TRUE;
    e->key.time = GDK_CURRENT_TIME;
    e->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint nkeys = 0;
    // A hand-made event has no hardware key code. The first key that can produce the keyval
    // supplies it; if there is none, the field stays 0 and the keyval alone describes the key.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &nkeys) &&
        nkeys > 0)
        e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    // gdk_event_new leaves the device unset, and GTK asks events for it while handling them.
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(e);
    gdk_event_free(e);
}

// Sends a left press and release to the form's child widget. The coordinates count from that
// widget's top left corner, not from the screen's.
void SendClick(GtkWindow* w, double x, double y) {
    GtkWidget* area = gtk_bin_get_child(GTK_BIN(w));
    GdkWindow* gw = gtk_widget_get_window(area);
    for (GdkEventType t : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* e = gdk_event_new(t);
        e->button.window = GDK_WINDOW(g_object_ref(gw));
        e->button.send_event = TRUE;
        e->button.x = x;
        e->button.y = y;
        e->button.button = 1;
        gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(e);
        gdk_event_free(e);
    }
}

TEST(GtkSmoke, WindowMenuEditAndScreenshot) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    GtkDesktop desktop(host);
    ScopedDesktop scoped(desktop);
    WindowSystem sys(host);
    sys.RegisterClass({"SmokeForm", 0, {}, 0xFFF0F0F0u});
    CreateParams fp;
    fp.className = "SmokeForm";
    fp.text = "VYX 冒烟测试";
    fp.style = WS_POPUP;
    fp.x = 100, fp.y = 100, fp.width = 400, fp.height = 300;
    Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    // A drawn surface: a child painting itself red.
    static constexpr std::uint32_t kRed = 0xFFFF0000u;
    // The fill covers x 200 to 299 and y 150 to 229 of the form, which the pixel checks below rely
    // on. The colour is passed by address, and being static it outlives any use of that address.
    Hwnd red = vyx::testing::CreateFilledChild(sys, form, "SmokeForm", 200, 150, 100, 80, &kRed);
    MenuBar bar;
    ASSERT_TRUE(bar.Create(form, 0, 0, 400));
    auto file = Menu::Create();
    file->Append("打开(&O)", 1);
    bar.Menus().AppendSubmenu("文件(&F)", file);
    bar.Refresh();
    EditBox edit;
    ASSERT_TRUE(edit.Create(form, 10, 40, 200, 24));
    sys.ShowWindow(form, SW_SHOW);
    // The keys sent below go to the form's native window, so the edit box must hold the focus to
    // receive them.
    edit.SetFocus();
    // Gives the loop time to show and draw the form before its native window is used.
    PumpFor(sys, 500);
    GtkWindow* native = host.NativeWindow(form);
    ASSERT_NE(native, nullptr);
    EXPECT_FALSE(gtk_window_get_decorated(native)) << "the program draws its own caption";

    for (guint k : {GDK_KEY_v, GDK_KEY_y, GDK_KEY_x}) {
        SendKey(native, k, true);
        SendKey(native, k, false);
    }
    PumpFor(sys, 200);
    EXPECT_EQ(edit.Text(), "vyx");

    // Open the File menu with a click and close it with Esc.
    bool menuWasShown = false;
    // The timeout callback is a plain C function pointer and cannot capture, so its data travels
    // through this struct. It lives on the test's stack, and the 800 ms pump below outlasts the
    // 400 ms timeout.
    struct Ctx {
        WindowSystem* sys;
        GtkHost* host;
        GtkWindow* form;
        bool* shown;
    } ctx{&sys, &host, native, &menuWasShown};
    // Scheduled before the click, so that the look at the menu and the Esc come even if the click
    // stays inside a loop of the menu's own.
    g_timeout_add(400, [](gpointer p) -> gboolean {
        auto* c = static_cast<Ctx*>(p);
        // "#32768" is the Win32 class name of a menu window. Asking for a native window as well
        // proves that the menu reached GTK and is not just an entry in the window system.
        for (Hwnd h : c->sys->TopLevelWindows())
            if (c->sys->ClassName(h) == "#32768" && c->host->NativeWindow(h)) *c->shown = true;
        SendKey(c->form, GDK_KEY_Escape, true);
        return G_SOURCE_REMOVE;
    }, &ctx);
    Rect entry = bar.EntryRect(0);
    Rect formRect = sys.WindowRect(form);
    // The entry's rectangle is in screen coordinates, so the form's origin is taken off; 5 more
    // pixels land inside the entry rather than on its edge.
    SendClick(native, entry.left - formRect.left + 5, entry.top - formRect.top + 5);
    PumpFor(sys, 800);
    EXPECT_TRUE(menuWasShown);
    for (Hwnd h : sys.TopLevelWindows()) EXPECT_NE(sys.ClassName(h), "#32768") << "the menu closed";

    const vyx::testing::ScreenPixels shot(formRect);
    ASSERT_TRUE(shot.Ok());
    // Screenshot points count from the form's corner: (250, 190) is the middle of the red child.
    EXPECT_EQ(shot.Rgb(250, 190), 0xFF0000u) << "the drawn surface";
    // Near the bottom right corner, clear of the child and the edit box, the class's background
    // shows without its alpha byte.
    EXPECT_EQ(shot.Rgb(390, 290), 0xF0F0F0u) << "the form's background";
    // The box spans x 10 to 209 and y 40 to 63, so x 180 is inside it and well to the right of
    // three letters.
    EXPECT_EQ(shot.Rgb(180, 52), 0xFFFFFFu) << "the edit box beyond its text";
    // Background and box are both far lighter than 100, so dark pixels here can come from the
    // glyphs. A count is used because their exact shape depends on the font.
    EXPECT_GT(shot.Count({13, 44, 60, 60}, [](const std::array<int, 3>& c) { return c[0] < 100; }), 5)
        << "the typed text is visible";
    shot.SaveIfFailed("gtk-smoke");
    sys.DestroyWindow(red);
    sys.DestroyWindow(form);
    // Runs the loop once more while the host still exists, so that work left by the destroyed
    // windows is done before it goes.
    PumpFor(sys, 50);
}

TEST(GtkSmoke, SecondProcessHandsItsCommandLineToTheFirst) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    WindowSystem sys(host);
    vyx::testing::TempDir dir;
    // The child uses the same name and folder, which is how the two processes find each other.
    SingleInstance first("vyxsmoke10", dir.path());
    ASSERT_EQ(first.Claim(""), SingleInstance::Role::First);
    Hwnd hidden = sys.CreateWindow({"STATIC", "", 0, 0, 0, 0, 0, 0, 0, 0, {}});
    ASSERT_TRUE(first.Attach(sys, hidden));
    // No timer looks at the socket: the main loop's wait ends for the hand-over.
    EXPECT_FALSE(sys.NextTimerDue().has_value());
    std::string got;
    MessageId msg = sys.RegisterWindowMessage("PREV_INSTANCE");
    // The rest of the chain runs first and the text is read afterwards. A non-empty text is also
    // what ends RunUntil below.
    sys.AddHook(hidden, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        LResult r = next(h, m, w, l);
        if (m == msg) got = sys.GetWindowText(h);
        return r;
    });
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // fork.
    std::ofstream(dir.file("clip.mp4")) << "x";
    pid_t child = ::fork();
    if (child == 0) {
        // The child works from the folder of the clip, as a program started there with a relative
        // name would. Exit code 9 keeps a failed chdir apart from the expected role.
        if (::chdir(dir.path().c_str()) != 0) ::_exit(9);
        SingleInstance second("vyxsmoke10", dir.path());
        auto role = second.Claim(CommandTextFromArgs({"clip.mp4", "-x"}, dir.path()));
        ::_exit(static_cast<int>(role));
    }
    const std::uint32_t end = host.TickCount() + 60000;
    EXPECT_TRUE(sys.RunUntil([&] { return !got.empty(); }, 60000));
    // The signed difference stays right when the 32-bit tick count wraps: with end at 5 and the
    // clock at 0xFFFFFFFB it gives 10 ms left.
    EXPECT_GT(static_cast<std::int32_t>(end - host.TickCount()), 0) << "the wait ended for the hand-over";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(SingleInstance::Role::Second));
    // The relative name arrives as a full path, since the first process may have another working
    // folder, while "-x" passes unchanged. Both come quoted.
    EXPECT_EQ(got, "\"" + dir.file("clip.mp4") + "\" \"-x\"");
}

// The host draws with cairo: GDK's GL is switched off for the start, and the
// switch is not left in the environment the program's tools inherit.
TEST(GtkSmoke, GlIsOffAndTheSwitchIsNotHandedOn) {
    if (std::getenv("GDK_GL")) GTEST_SKIP() << "GDK_GL is set by the caller";
    VYX_NEED_DISPLAY();
    EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
    // An 8 by 8 window that is not shown is enough to ask for a context. The mask 0 passed with it
    // says that no optional attribute is filled in.
    GdkWindowAttr attr{};
    attr.width = attr.height = 8;
    attr.wclass = GDK_INPUT_OUTPUT;
    attr.window_type = GDK_WINDOW_TOPLEVEL;
    GdkWindow* w = gdk_window_new(nullptr, &attr, 0);
    ASSERT_NE(w, nullptr);
    GError* error = nullptr;
    // GDK returns either a context or an error, and whichever came is released below.
    GdkGLContext* gl = gdk_window_create_gl_context(w, &error);
    EXPECT_EQ(gl, nullptr) << "GDK's GL was probed";
    if (gl) g_object_unref(gl);
    if (error) g_error_free(error);
    gdk_window_destroy(w);
}

// The display variables are removed in the child, so the parent keeps its own for other tests.
TEST(DesktopStart, WithoutADisplayTheProgramSaysSoAndFails) {
    pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        int argc = 1;
        char name[] = "vyx";
        char* args[] = {name, nullptr};
        char** argv = args;
        // Exit code 50 reports that the callback was reached, which a plain return code could not
        // tell apart from a refusal to start.
        bool ran = false;
        int rc = RunOnDesktop(argc, argv, [&](WindowSystem&) {
            ran = true;
            return 0;
        });
        ::_exit(ran ? 50 : rc);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), kNoDisplayExitCode);
    EXPECT_NE(std::string(kNoDisplayNotice).find("图形桌面"), std::string::npos);
    EXPECT_NE(std::string(kNoDisplayNotice).find("graphical desktop"), std::string::npos);
}

}  // namespace
}  // namespace vyx::platform::gtk
