// The editor end to end on the real GTK host: a clip plays, two lines are
// marked while it plays, saved as SRT, read back and reopened; the screen
// shows the video in the player area and the line rows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "app/theme_colors.h"
#include "app/settings/registry.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/media/media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/line_edits.h"
#include "subtitlecreation/subtitle_handover.h"
#include "mainwindow/frm_main.h"
#include "tests/support/main_window_load.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/window_manager.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/silent_player.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"
#include "tests/support/ink_columns.h"

#include <X11/keysym.h>

namespace {

namespace ui = vyx::platform::ui;
namespace se = vyx::subtitleedit;

// GTK's own warnings and failed assertions while it lives; Check() fails the
// test with each of them.
class GtkWarnings {
public:
    GtkWarnings() {
        const GLogLevelFlags levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
        auto record = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer out) {
            static_cast<std::vector<std::string>*>(out)->push_back(std::string(domain ? domain : "") + ": " + message);
        };
        for (const char* domain : kDomains) handlers_.push_back(g_log_set_handler(domain, levels, record, &seen_));
    }
    ~GtkWarnings() {
        for (std::size_t i = 0; i < handlers_.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    GtkWarnings(const GtkWarnings&) = delete;
    GtkWarnings& operator=(const GtkWarnings&) = delete;
    void Check() const {
        for (const std::string& w : seen_) ADD_FAILURE() << w;
    }

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject", "GLib"};
    std::vector<std::string> seen_;
    std::vector<guint> handlers_;
};

// The main window on the GTK host with the editor's menu item, loaded in
// `folder`; OpenEditor() runs the editor from the menu until it is closed,
// answering the close's question with yes.
struct MainWindowOnGtk {
    explicit MainWindowOnGtk(const vyx::testing::TempDir& dir, const char* settingsName)
        : program(dir.file("config"), settingsName), sys(host), scopedDesktop(desktop) {
        auto& p = program.State();
        vyx::testing::UseMainWindowVariant(p);
        p.HasDwmAbove6 = true;
        p.VariantFeatures.SubtitleCreationMenu = true;
        program.Store("ShowTip", "否");
        modMsgBoxEx::UseWindowLayerMessageBox();
        main = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    }
    ~MainWindowOnGtk() {
        frmCreateSubtitle::Release();
        vyx::testing::ReleaseMainWindow();
        modMsgBoxEx::SetPlatformMessageBox({});
    }
    MainWindowOnGtk(const MainWindowOnGtk&) = delete;
    MainWindowOnGtk& operator=(const MainWindowOnGtk&) = delete;
    void OpenEditor() {
        desktop.AnswerMessageBox(ui::IDYES);
        main->Menus.mnuSubtitleEdit->Click();
    }

    vyx::testing::ProgramStateScope program;
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys;
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop;
    frmMain* main = nullptr;
};

// GTK's own warnings and failed assertions while the editor opens from the
// main window's menu, shows and settles, until it is closed: the host hands
// GTK only objects it has.
TEST(GtkEditor, OpensFromTheMainWindowWithoutGtkWarnings) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    MainWindowOnGtk app(dir, "VYX_SubtitleEditor_Gtk_Warnings");
    GtkWarnings warnings;

    // Inside the editor's modal loop: once its list shows, a second of its
    // life, then the close box.
    struct Watch {
        ui::WindowSystem* sys;
        int shownTicks = 0;
        bool sawEditor = false;
    } watch{&app.sys};
    const guint timer = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            frmCreateSubtitle* e = frmCreateSubtitle::Current();
            if (!e || !e->ctlListbox1 || !w->sys->IsVisible(e->ctlListbox1->hWnd())) return G_SOURCE_CONTINUE;
            w->sawEditor = true;
            if (++w->shownTicks == 20) w->sys->PostMessage(e->hWnd(), ui::WM_CLOSE);
            return G_SOURCE_CONTINUE;
        },
        &watch);
    app.OpenEditor();
    g_source_remove(timer);
    EXPECT_TRUE(watch.sawEditor);
    warnings.Check();
}

// The same on a fresh home folder (no GTK settings, no recent files), through
// the editor's real GTK file choosers as a user goes: the media chooser
// cancelled, a subtitle file chosen and read, the save-as chooser cancelled.
TEST(GtkEditor, ItsFileChoosersOnAFreshHomeRaiseNoGtkWarnings) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    std::filesystem::create_directories(dir.file("home"));
    vyx::testing::ScopedEnv home("HOME", dir.file("home"));
    vyx::testing::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt), data("XDG_DATA_HOME", std::nullopt),
        cache("XDG_CACHE_HOME", std::nullopt);
    const std::string srt = dir.file("home/lines.srt");
    std::ofstream(srt) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n\r\n";
    MainWindowOnGtk app(dir, "VYX_SubtitleEditor_Gtk_Choosers");
    vyx::platform::gtk::GtkDesktop choosers(app.host);
    GtkWarnings warnings;

    // Answers the open file chooser: cancels it, or picks `file` once the
    // chooser has it selected.
    struct Answer {
        std::string file;  // empty: cancel
        int choosers = 0;
    } answer;
    const guint answering = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto* a = static_cast<Answer*>(data);
            GList* tops = gtk_window_list_toplevels();
            for (GList* l = tops; l; l = l->next) {
                auto* w = GTK_WIDGET(l->data);
                if (!GTK_IS_FILE_CHOOSER_DIALOG(w) || !gtk_widget_get_mapped(w)) continue;
                auto* fc = GTK_FILE_CHOOSER(w);
                if (a->file.empty()) {
                    gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
                } else {
                    gchar* chosen = gtk_file_chooser_get_filename(fc);
                    const bool ready = chosen && a->file == chosen;
                    g_free(chosen);
                    if (ready) gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_ACCEPT);
                    else gtk_file_chooser_select_filename(fc, a->file.c_str());
                    if (!ready) continue;
                }
                ++a->choosers;
            }
            g_list_free(tops);
            return G_SOURCE_CONTINUE;
        },
        &answer);
    // Inside the editor's modal loop: the three choosers, then the close box.
    struct Walk {
        ui::WindowSystem* sys;
        vyx::platform::gtk::GtkDesktop* choosers;
        Answer* answer;
        std::string srt;
        bool done = false;
        int lines = -1;
    } walk{&app.sys, &choosers, &answer, srt};
    const guint walking = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Walk*>(data);
            frmCreateSubtitle* e = frmCreateSubtitle::Current();
            if (w->done || !e || !e->ctlListbox1 || !w->sys->IsVisible(e->ctlListbox1->hWnd())) return G_SOURCE_CONTINUE;
            w->done = true;
            {
                ui::ScopedDesktop real(*w->choosers);
                w->answer->file.clear();
                e->ToolbarClick(1);  // media file
                w->answer->file = w->srt;
                e->ToolbarClick(2);  // subtitle file
                w->answer->file.clear();
                e->ToolbarClick(6);  // save as
            }
            w->lines = e->ctlListbox1->ListCount();
            w->sys->PostMessage(e->hWnd(), ui::WM_CLOSE);
            return G_SOURCE_REMOVE;
        },
        &walk);
    app.OpenEditor();
    if (!walk.done) g_source_remove(walking);
    g_source_remove(answering);
    EXPECT_TRUE(walk.done);
    EXPECT_EQ(answer.choosers, 3) << "each chooser opened and was answered";
    EXPECT_EQ(walk.lines, 2) << "the chosen subtitle file's lines";
    warnings.Check();
}

TEST(GtkEditor, MarkTwoLinesWhilePlayingSaveAndReopen) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_SubtitleEditor_Gtk");
    program.State().DisplayName = "VYX";
    program.State().ProductVariant = 10;  // the caption-timing product
    modMain::BuildThemeColors(0xD7C5C6, 0.1f);
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeColourClip(clip, {{"0x30B040"}, 5}));
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop(desktop);
    modMsgBoxEx::UseWindowLayerMessageBox();

    frmCreateSubtitle* f = frmCreateSubtitle::Make(vyx::testing::SilentMpvPlayerServices());
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    desktop.AnswerOpen(std::vector<std::string>{clip});
    f->ToolbarClick(1);
    ASSERT_EQ(f->EditorMediaFile(), clip);
    auto waitFor = [&](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (f->ctlDSPlayer1->Position() < seconds && std::chrono::steady_clock::now() < end) sys.RunFor(20);
        return f->ctlDSPlayer1->Position() >= seconds;
    };
    const std::pair<double, double> marks[] = {{0.6, 1.4}, {2.0, 2.8}};
    const char* texts[] = {"第一句", "second"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitFor(marks[i].first));
        f->EditClick(0);
        ASSERT_TRUE(waitFor(marks[i].second));
        f->EditClick(1);
        f->ctlButton3[2]->SetCaption(texts[i]);
        f->ctlListbox1->SetListIndex(-1);  // following may have selected the first line
        f->EditClick(11);
    }
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    f->ctlDSPlayer1->SetPause(true);

    const std::string out = dir.file("out.srt");
    desktop.AnswerSave(out);
    f->ToolbarClick(6);
    auto back = se::LoadSubtitleLines(*f->FFmpegX1, out);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    double previousStart = -1;
    for (const se::SubtitleLine& l : *back) {
        const double start = se::PieceSeconds(se::StartPiece(l.TitleText));
        const double end = se::PieceSeconds(se::EndPiece(l.TitleText));
        EXPECT_LT(start, end) << l.TitleText;
        EXPECT_GT(start, previousStart) << l.TitleText;
        previousStart = start;
    }
    EXPECT_EQ((*back)[0].Text, "第一句");

    desktop.AnswerOpen(std::vector<std::string>{out});
    f->ToolbarClick(2);
    EXPECT_EQ(f->ctlListbox1->ListCount(), 2);
    for (int i = 0; i < 30; ++i) sys.RunFor(20);

    const ui::Rect face = sys.WindowRect(f->ctlDSPlayer1->hWnd());
    const ui::Rect list = sys.WindowRect(f->ctlListbox1->hWnd());
    const vyx::testing::ScreenPixels shot(sys.WindowRect(f->hWnd()));
    ASSERT_TRUE(shot.Ok());
    const auto v = f->ctlDSPlayer1->State().VideoRect;
    EXPECT_TRUE(vyx::testing::ColourNear(shot.RgbIn(face, v.left + v.width / 2, v.top + v.height / 2), 0x30B040, 13))
        << "the video's centre";
    // Each row carries drawn text: some pixels in it differ from its own background
    // (by more than 90 over the three channels together).
    const int row = f->ctlListbox1->ItemHeight();
    const ui::Rect rows = shot.FromScreen(list);
    for (int r = 0; r < 2; ++r) {
        const int y0 = rows.top + r * row, y1 = y0 + row;
        const auto bg = shot.Channels(rows.left + 2, y0 + row / 2);
        auto ink = [&](const std::array<int, 3>& p) {
            const int d = std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]);
            return d > 90;
        };
        const int differing = shot.Count({rows.left + 4, y0 + 2, std::min(rows.left + 300, rows.right), y1 - 2}, ink);
        EXPECT_GT(differing, 20) << "row " << r;
    }
    shot.SaveIfFailed("editor");
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

// Under a window manager the editor keeps its size: the X window's hints pin
// it, the manager offers no sizing, maximise or minimise, and a double click
// on the title bar leaves it as it was.
TEST(GtkEditor, TheWindowManagerKeepsItsSize) {
    VYX_NEED_DISPLAY();
    vyx::testing::WindowManagerScope wm;
    if (!wm.Running()) GTEST_SKIP() << "no window manager (openbox) on the display";
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_SubtitleEditor_Gtk_Frame");
    program.State().DisplayName = "VYX";
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop(desktop);
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmCreateSubtitle* f = frmCreateSubtitle::Make(vyx::testing::FakePlayerServices());
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    const ui::Rect r = sys.WindowRect(f->hWnd());
    auto xid = [&] { return vyx::testing::XidOf(host.NativeWindow(f->hWnd())); };
    vyx::testing::XFrame x;
    // The manager has taken the window once it names the actions it allows.
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        x = vyx::testing::ReadXFrame(xid());
        return x.ok && x.managed && x.hasMax && x.maxWidth == r.Width();
    })) << "hints " << x.minWidth << "x" << x.minHeight << " to " << x.maxWidth << "x" << x.maxHeight;
    EXPECT_TRUE(x.hasMin);
    EXPECT_EQ(x.minWidth, r.Width());
    EXPECT_EQ(x.minHeight, r.Height());
    EXPECT_EQ(x.maxHeight, r.Height());
    EXPECT_FALSE(x.canResize);
    EXPECT_FALSE(x.canMaximize);
    EXPECT_FALSE(x.asksResize);
    EXPECT_FALSE(x.asksMaximize);
    EXPECT_FALSE(x.asksMinimize);
    EXPECT_FALSE(x.asksClose) << "no system menu: the toolbar, the menu and Esc close it";

    // A double click on the title bar: the window stays as it is (given the
    // time a maximise takes to show, should one come).
    vyx::testing::DoubleClickAt(x.x + x.width / 2, x.y - 8);
    vyx::testing::PumpUntil(
        sys, [&] { return vyx::testing::ReadXFrame(xid()).maximized || !(sys.WindowRect(f->hWnd()) == r); }, 1500);
    const vyx::testing::XFrame after = vyx::testing::ReadXFrame(xid());
    EXPECT_FALSE(after.maximized);
    EXPECT_EQ(after.width, r.Width());
    EXPECT_EQ(after.height, r.Height());
    EXPECT_EQ(sys.State(f->hWnd()), ui::WindowState::Normal);
    EXPECT_EQ(sys.WindowRect(f->hWnd()).Width(), r.Width());
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

// 另存为 through the real GTK chooser as a user goes: a click on the button,
// a name typed into the chooser's name field and Return; the chooser's
// default is 保存, so Return saves the lines under that name.
void FindEditableEntry(GtkWidget* w, gpointer out) {
    auto** found = static_cast<GtkWidget**>(out);
    if (*found) return;
    if (GTK_IS_ENTRY(w) && gtk_widget_get_mapped(w) && gtk_editable_get_editable(GTK_EDITABLE(w))) {
        *found = w;
        return;
    }
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), FindEditableEntry, out);
}

// The user's steps in the chooser, each taken once the chooser shows that the
// one before has landed: it is mapped (a click into its name field), it holds
// the focus in that field (the name typed), the field shows the whole name
// and 保存, which the chooser greys while the name is empty, is enabled
// (Return). No step waits on a clock; a loaded machine only takes longer.
struct TypedSaveName {
    enum class Step { Chooser, Focus, Text, Response };
    std::string typed;
    GtkWidget* dialog = nullptr;  // weak: null once destroyed
    GtkWidget* entry = nullptr;   // weak
    GtkWidget* accept = nullptr;  // weak: 保存
    Step step = Step::Chooser;
    bool acceptIsDefault = false;
    std::string typedSeen;
    int response = 0;
    guint mapHook = 0;
    guint guard = 0;
};

void NextSaveStep(TypedSaveName* r) {
    if (!r->dialog || !r->entry || !r->accept) return;
    if (r->step == TypedSaveName::Step::Chooser) {
        r->acceptIsDefault = gtk_widget_has_default(r->accept);
        // Without a window manager the keys go to the window under the pointer.
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(r->entry), &x, &y);
        GtkAllocation a;
        gtk_widget_get_allocation(r->entry, &a);
        if (!gtk_widget_get_has_window(r->entry)) x += a.x, y += a.y;
        r->step = TypedSaveName::Step::Focus;
        vyx::controls::testing::FakePointerMove(x + a.width / 2, y + a.height / 2);
        vyx::controls::testing::FakePointerButton(1, true);
        vyx::controls::testing::FakePointerButton(1, false);
    }
    if (r->step == TypedSaveName::Step::Focus) {
        if (!gtk_window_is_active(GTK_WINDOW(r->dialog)) || !gtk_widget_has_focus(r->entry)) return;
        r->step = TypedSaveName::Step::Text;
        vyx::controls::testing::FakeTypeText(r->typed);
    }
    if (r->step == TypedSaveName::Step::Text) {
        const std::string shown = gtk_entry_get_text(GTK_ENTRY(r->entry));
        if (shown != r->typed || !gtk_widget_is_sensitive(r->accept)) return;
        r->typedSeen = shown;
        r->step = TypedSaveName::Step::Response;
        vyx::controls::testing::FakeKeyPress(XK_Return);
    }
}

// Each signal that may let the next step go: the chooser's focus, its name
// field's focus and text, 保存 enabled.
void OnSaveChooserChange(GtkWidget*, gpointer, gpointer run) { NextSaveStep(static_cast<TypedSaveName*>(run)); }
void OnSaveNameChanged(GtkEditable*, gpointer run) { NextSaveStep(static_cast<TypedSaveName*>(run)); }

// Called for every widget the X server has mapped: the file chooser, once it
// shows with its name field, is taken and the steps start.
gboolean OnWidgetMapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data) {
    auto* r = static_cast<TypedSaveName*>(data);
    GtkWidget* w = GTK_WIDGET(g_value_get_object(&params[0]));
    if (!GTK_IS_FILE_CHOOSER_DIALOG(w)) return TRUE;
    GtkWidget* entry = nullptr;
    FindEditableEntry(w, &entry);
    GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(w), GTK_RESPONSE_ACCEPT);
    if (!entry || !accept) return TRUE;
    r->dialog = w;
    r->entry = entry;
    r->accept = accept;
    for (GtkWidget** weak : {&r->dialog, &r->entry, &r->accept})
        g_object_add_weak_pointer(G_OBJECT(*weak), reinterpret_cast<gpointer*>(weak));
    g_signal_connect(w, "response",
                     G_CALLBACK(+[](GtkDialog*, gint id, gpointer run) { static_cast<TypedSaveName*>(run)->response = id; }),
                     r);
    g_signal_connect(w, "notify::is-active", G_CALLBACK(OnSaveChooserChange), r);
    g_signal_connect(entry, "notify::has-focus", G_CALLBACK(OnSaveChooserChange), r);
    g_signal_connect(entry, "changed", G_CALLBACK(OnSaveNameChanged), r);
    g_signal_connect(accept, "notify::sensitive", G_CALLBACK(OnSaveChooserChange), r);
    NextSaveStep(r);
    r->mapHook = 0;
    return FALSE;  // the hook is removed
}

TEST(GtkEditor, SaveAsTakesATypedNameOnReturn) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_SubtitleEditor_Gtk_SaveAs");
    program.State().DisplayName = "VYX";
    // An empty folder: the chooser has no name to complete the typed one with.
    std::filesystem::create_directories(dir.file("out"));
    program.Store("LastSaveFileFolder", dir.file("out").c_str());
    const std::string srt = dir.file("lines.srt");
    std::ofstream(srt) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n";
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop(desktop);
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmCreateSubtitle* f = frmCreateSubtitle::Make(vyx::testing::FakePlayerServices());
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    desktop.AnswerOpen(std::vector<std::string>{srt});
    f->ToolbarClick(2);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 1);

    vyx::platform::gtk::GtkDesktop choosers(host);
    std::optional<ui::ScopedDesktop> real(std::in_place, choosers);
    TypedSaveName run;
    run.typed = "typed.srt";
    run.mapHook = g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnWidgetMapped, &run,
                                             nullptr);
    // Ends a hang only: a chooser still open then is cancelled.
    run.guard = g_timeout_add_seconds(
        90,
        [](gpointer data) -> gboolean {
            auto* r = static_cast<TypedSaveName*>(data);
            if (r->dialog) gtk_dialog_response(GTK_DIALOG(r->dialog), GTK_RESPONSE_CANCEL);
            r->guard = 0;
            return G_SOURCE_REMOVE;
        },
        &run);
    const ui::Hwnd button = f->ctlButton1[6]->hWnd();
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return sys.IsVisible(button); }));
    const ui::Rect r = sys.WindowRect(button);
    vyx::controls::testing::FakePointerMove(r.left + r.Width() / 2, r.top + r.Height() / 2);
    vyx::controls::testing::FakePointerButton(1, true);
    vyx::controls::testing::FakePointerButton(1, false);
    const std::string typed = dir.file("out/typed.srt");
    const bool saved = vyx::testing::PumpUntil(sys, [&] { return std::filesystem::exists(typed); }, 120000);
    if (run.mapHook) g_signal_remove_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), run.mapHook);
    if (run.guard) g_source_remove(run.guard);
    for (GtkWidget** weak : {&run.dialog, &run.entry, &run.accept})
        if (*weak) g_object_remove_weak_pointer(G_OBJECT(*weak), reinterpret_cast<gpointer*>(weak));
    real.reset();  // the close question goes to the scripted desktop again
    EXPECT_TRUE(run.acceptIsDefault) << "保存 is the chooser's default";
    EXPECT_EQ(run.typedSeen, "typed.srt");
    EXPECT_EQ(run.response, GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(saved) << "Return in the name field saved the lines";
    std::ifstream in(typed, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Hello"), std::string::npos);
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

}  // namespace
namespace {

// On the real host the line list and the bars draw what the lines hold: a
// "&" shows (the row of "Tom&Jerry" is wider than that of "TomJerry"), the
// time column shows the whole range and each bar's time ends before the
// buttons on it.
TEST(GtkEditor, LinesAndTimesAreDrawnAsTheyAre) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_SubtitleEditor_Gtk_Drawn");
    program.State().DisplayName = "VYX";
    modMain::BuildThemeColors(0xD7C5C6, 0.1f);
    const std::string srt = dir.file("lines.srt");
    std::ofstream(srt) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nTom&Jerry\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,000\r\nTomJerry\r\n\r\n";
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop(desktop);
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmCreateSubtitle* f = frmCreateSubtitle::Make(vyx::testing::FakePlayerServices());
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    desktop.AnswerOpen(std::vector<std::string>{srt});
    f->ToolbarClick(2);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    auto& list = *f->ctlListbox1;
    const int row = list.ItemHeight();
    const ui::Rect lr = sys.WindowRect(list.hWnd());
    auto rowInk = [&](const vyx::testing::ScreenPixels& shot, int r, int left, int right) {
        return vyx::testing::InkColumns([&](int x, int y) { return shot.Rgb(x, y); },
                                        ui::Rect{lr.left - shot.Origin().x + left, lr.top - shot.Origin().y + r * row + 4,
                                                 lr.left - shot.Origin().x + right, lr.top - shot.Origin().y + (r + 1) * row - 4});
    };
    // The window is drawn once the rows carry ink.
    std::optional<vyx::testing::ScreenPixels> shot;
    const bool drawn = vyx::testing::PumpUntil(sys, [&] {
        shot.emplace(sys.WindowRect(f->hWnd()));
        return shot->Ok() && rowInk(*shot, 1, list.TitleWidth() + 2, lr.Width() - 20).Width() > 20 &&
               rowInk(*shot, 1, 1, list.TitleWidth() - 1).Width() > 20;
    });
    ASSERT_TRUE(drawn);
    const int amp = rowInk(*shot, 0, list.TitleWidth() + 2, lr.Width() - 20).Width();
    const int plain = rowInk(*shot, 1, list.TitleWidth() + 2, lr.Width() - 20).Width();
    EXPECT_GE(amp - plain, 4) << "the row's \"&\"";
    EXPECT_LE(amp - plain, 14);
    // The range in the time column is as wide as the same range in the text column.
    const int column = rowInk(*shot, 0, 1, list.TitleWidth() - 1).Width();
    list.SetList(1, "00:00:03,000->00:00:04,000");
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        shot.emplace(sys.WindowRect(f->hWnd()));
        return shot->Ok() && rowInk(*shot, 1, list.TitleWidth() + 2, lr.Width() - 20).Width() > 100;
    }));
    EXPECT_NEAR(column, rowInk(*shot, 1, list.TitleWidth() + 2, lr.Width() - 20).Width(), 2);
    for (const int bar : {0, 1}) {
        const ui::Rect br = shot->FromScreen(sys.WindowRect(f->ctlButton3[bar]->hWnd()));
        const ui::Rect button = shot->FromScreen(sys.WindowRect(f->ctlButton2[bar]->hWnd()));
        // The bar's own part left of the button: the time ends before it.
        const auto ink = vyx::testing::InkColumns([&](int x, int y) { return shot->Rgb(x, y); },
                                                  ui::Rect{br.left + f->ctlButton3[bar]->TitleWidth(), br.top + 3,
                                                           button.left, br.bottom - 3});
        EXPECT_GT(ink.Width(), 40) << bar;
        EXPECT_LE(ink.last, button.left - 3) << "bar " << bar << ": the time runs under the button";
    }
    shot->SaveIfFailed("editor-drawn");
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

}  // namespace
