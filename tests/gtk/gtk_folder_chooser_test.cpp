// The folder dialog on GTK: files listed greyed or not at all, the read-only
// path field that starts with the initial folder and follows the selection,
// the editable field whose typed folder is the answer, and a cancel. The
// list's rows are checked as GTK draws them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "tests/support/test_media.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

#include <X11/keysym.h>

namespace vyx::platform::gtk {
namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;

// Runs GTK's loop until `done`, at most ten seconds (only to end a hang).
bool PumpUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void FindTreeViews(GtkWidget* w, gpointer out) {
    if (GTK_IS_TREE_VIEW(w)) static_cast<std::vector<GtkTreeView*>*>(out)->push_back(GTK_TREE_VIEW(w));
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), FindTreeViews, out);
}

// The row of the chooser's file list whose first column is `name`.
struct Row {
    GtkTreeView* view = nullptr;
    GtkTreePath* path = nullptr;
    explicit operator bool() const { return path != nullptr; }
};
Row FindRow(GtkWidget* dialog, const std::string& name) {
    std::vector<GtkTreeView*> views;
    FindTreeViews(dialog, &views);
    for (GtkTreeView* v : views) {
        GtkTreeModel* m = gtk_tree_view_get_model(v);
        if (!m || gtk_tree_model_get_n_columns(m) < 1 || gtk_tree_model_get_column_type(m, 0) != G_TYPE_STRING)
            continue;
        GtkTreeIter it;
        for (bool ok = gtk_tree_model_get_iter_first(m, &it); ok; ok = gtk_tree_model_iter_next(m, &it)) {
            gchar* s = nullptr;
            gtk_tree_model_get(m, &it, 0, &s, -1);
            const bool hit = s && name == s;
            g_free(s);
            if (hit) return {v, gtk_tree_model_get_path(m, &it)};
        }
    }
    return {};
}

// The darkest grey of a row's name text (right of its icon) as the list
// draws it.
int DarkestInk(const Row& r) {
    GtkWidget* w = GTK_WIDGET(r.view);
    const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);  // what the list leaves undrawn reads white
    cairo_paint(cr);
    gtk_widget_draw(w, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(r.view, r.path, gtk_tree_view_get_column(r.view, 0), &cell);
    int x0 = 0, y0 = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(r.view, cell.x, cell.y, &x0, &y0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int darkest = 255;
    for (int y = std::max(y0 + 2, 0); y < std::min(y0 + cell.height - 2, height); ++y)
        for (int x = std::max(x0 + 28, 0); x < std::min(x0 + std::min(cell.width, 110), width); ++x) {
            const unsigned char* px = data + y * stride + x * 4;
            darkest = std::min(darkest, (px[0] + px[1] + px[2]) / 3);
        }
    cairo_surface_destroy(surface);
    return darkest;
}

class GtkFolderChooser : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.file("剪辑"));
        fs::create_directories(dir.file("other"));
        std::ofstream(dir.file("clip.mp4")) << "x";
    }
    GtkWidget* Open(const ui::FolderDialogRequest& r) {
        GtkWidget* d = MakeFolderChooser(host, r);
        gtk_window_set_default_size(GTK_WINDOW(d), 700, 500);
        gtk_widget_show(d);
        return d;
    }
    GtkEntry* Field(GtkWidget* d) {
        GtkWidget* w = gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(d));
        return w && GTK_IS_ENTRY(w) ? GTK_ENTRY(w) : nullptr;
    }
    testing::TempDir dir;
    GtkHost host;
};

TEST_F(GtkFolderChooser, FilesGreyedOrHiddenAndTheFieldMirrorsTheSelection) {
    VYX_NEED_DISPLAY();
    const std::string initial = dir.path() + "/";
    GtkWidget* d = Open({0, "选择", initial, true, ui::FolderPathField::Mirror});
    GtkEntry* field = Field(d);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(gtk_entry_get_text(field), initial);
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(field)));
    ASSERT_TRUE(PumpUntil([&] { return FindRow(d, "剪辑") && FindRow(d, "clip.mp4"); })) << "the folder's list";

    // The file's name is drawn greyed, the folder's in the text colour.
    Row folder = FindRow(d, "other"), file = FindRow(d, "clip.mp4");
    ASSERT_TRUE(folder && file);
    int folderInk = 255, fileInk = 0;
    PumpUntil([&] {
        GtkWidget* list = GTK_WIDGET(folder.view);
        if (!gtk_widget_get_mapped(list) || gtk_widget_get_allocated_height(list) < 40) return false;
        folderInk = DarkestInk(folder);
        fileInk = DarkestInk(file);
        return folderInk < 100;
    });
    EXPECT_LT(folderInk, 100);
    EXPECT_GT(fileInk, folderInk + 30) << "the file's name is lighter than the folder's";
    gtk_tree_path_free(folder.path);
    gtk_tree_path_free(file.path);

    const std::string chosen = dir.file("剪辑");
    ASSERT_TRUE(gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(d), chosen.c_str()));
    EXPECT_TRUE(PumpUntil([&] { return gtk_entry_get_text(field) == chosen; })) << gtk_entry_get_text(field);
    EXPECT_EQ(FolderChooserAnswer(d, GTK_RESPONSE_ACCEPT), chosen);
    EXPECT_EQ(FolderChooserAnswer(d, GTK_RESPONSE_CANCEL), std::nullopt);
    gtk_widget_destroy(d);

    // Files hidden: the folders alone.
    d = Open({0, "选择", initial, false, ui::FolderPathField::Mirror});
    ASSERT_TRUE(PumpUntil([&] { return bool(FindRow(d, "剪辑")); }));
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    Row hidden = FindRow(d, "clip.mp4");
    EXPECT_FALSE(hidden);
    if (hidden) gtk_tree_path_free(hidden.path);
    gtk_widget_destroy(d);
}

TEST_F(GtkFolderChooser, TheEditableFieldsFolderIsTheAnswer) {
    VYX_NEED_DISPLAY();
    GtkWidget* d = Open({0, "选择", "", false, ui::FolderPathField::Editable});
    GtkEntry* field = Field(d);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(gtk_editable_get_editable(GTK_EDITABLE(field)));
    EXPECT_STREQ(gtk_entry_get_text(field), "");
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(d), dir.path().c_str());
    ASSERT_TRUE(PumpUntil([&] { return bool(FindRow(d, "other")); }));
    gtk_entry_set_text(field, dir.file("other").c_str());
    EXPECT_EQ(FolderChooserAnswer(d, GTK_RESPONSE_ACCEPT), dir.file("other"));
    gtk_entry_set_text(field, "no such folder");
    const auto fallback = FolderChooserAnswer(d, GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(fallback.has_value()) << "a typed name that is no folder: the chooser's folder";
    EXPECT_EQ(*fallback, dir.path());
    gtk_widget_destroy(d);

    d = Open({0, "选择", dir.path(), false, ui::FolderPathField::None});
    EXPECT_EQ(Field(d), nullptr);
    gtk_widget_destroy(d);
}

// The picker the program opens without a folder, run as the user meets it,
// with real keys: it starts in the home folder with 打开 offered (also
// without a path field), and a path typed and ended with Return is the
// answer, also after Alt+R has shown the recent files and a click has put
// the focus on their list. GTK reports no critical on the way.
GtkWidget* ShownFolderDialog() {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) found = GTK_WIDGET(l->data);
    g_list_free(all);
    return found;
}

GtkWidget* MappedTreeView(GtkWidget* dialog) {
    std::vector<GtkTreeView*> views;
    FindTreeViews(dialog, &views);
    for (GtkTreeView* v : views)
        if (gtk_widget_get_mapped(GTK_WIDGET(v))) return GTK_WIDGET(v);
    return nullptr;
}

// The real pointer over a point of `w`, clicking there when asked.
void PointAt(GtkWidget* w, int dx, int dy, bool click) {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
    if (!gtk_widget_get_has_window(w)) {
        GtkAllocation a;
        gtk_widget_get_allocation(w, &a);
        x += a.x;
        y += a.y;
    }
    controls::testing::FakePointerMove(x + dx, y + dy);
    if (click) {
        controls::testing::FakePointerButton(1, true);
        controls::testing::FakePointerButton(1, false);
    }
}

// The user's steps, one per tick of a timer, once the dialog is up; a
// dialog still open after 15 s is cancelled.
struct TypedPathRun {
    bool recentView = false;
    std::string typed;
    GtkWidget* dialog = nullptr;
    int step = 0;
    std::string startFolder;
    bool acceptOffered = false;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

gboolean NextUserStep(gpointer data) {
    auto* r = static_cast<TypedPathRun*>(data);
    if (!r->dialog) r->dialog = ShownFolderDialog();
    if (!r->dialog) return G_SOURCE_CONTINUE;
    if (std::chrono::steady_clock::now() - r->since > std::chrono::seconds(15)) {
        gtk_dialog_response(GTK_DIALOG(r->dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_CONTINUE;
    }
    GtkWidget* list = MappedTreeView(r->dialog);
    switch (r->step) {
        case 0: {
            gchar* f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(r->dialog));
            r->startFolder = f ? f : "";
            g_free(f);
            // The chooser names its folder once it has loaded it.
            if (r->startFolder.empty()) return G_SOURCE_CONTINUE;
            GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(r->dialog), GTK_RESPONSE_ACCEPT);
            r->acceptOffered = accept && gtk_widget_is_sensitive(accept);
            // Without a window manager the keys go to the window under the pointer.
            if (!list || gtk_widget_get_allocated_height(list) < 100) return G_SOURCE_CONTINUE;
            PointAt(list, 60, 40, false);
            if (r->recentView) controls::testing::FakeKeyPress(XK_r, XK_Alt_L);
            break;
        }
        case 1:
            if (r->recentView && list) PointAt(list, 60, 40, true);
            break;
        case 2:
            // The pointer again over the list, wherever the dialog now stands.
            if (list) PointAt(list, 60, 40, false);
            controls::testing::FakeTypeText(r->typed);
            break;
        case 3: controls::testing::FakeKeyPress(XK_Return); break;
        default: break;
    }
    ++r->step;
    return G_SOURCE_CONTINUE;
}

int criticals = 0;
void CountCritical(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
    ++criticals;
    std::fprintf(stderr, "%s\n", message);
}

TEST_F(GtkFolderChooser, APathTypedInThePickerWithoutAFolderIsTheAnswerOnReturn) {
    VYX_NEED_DISPLAY();
    const guint handler = g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, CountCritical, nullptr);
    struct Case {
        bool recentView;
        ui::FolderPathField field;
    } const cases[] = {{false, ui::FolderPathField::Editable},
                       {true, ui::FolderPathField::Editable},
                       {false, ui::FolderPathField::None}};
    for (const Case& c : cases) {
        const bool recentView = c.recentView;
        SCOPED_TRACE(recentView ? "after Alt+R and a click on the list" : "as it opens");
        SCOPED_TRACE(static_cast<int>(c.field));
        criticals = 0;
        GtkDesktop desktop(host, "");
        TypedPathRun run;
        run.recentView = recentView;
        run.typed = dir.file("other");
        const guint timer = g_timeout_add(200, NextUserStep, &run);
        const std::optional<std::string> answer = desktop.BrowseFolder({0, "选择", "", false, c.field});
        g_source_remove(timer);
        if (!recentView) {
            EXPECT_EQ(run.startFolder, g_get_home_dir()) << "not the recent files, with or without a path field";
            EXPECT_TRUE(run.acceptOffered) << "打开 is offered at once";
        }
        EXPECT_EQ(answer, run.typed);
        EXPECT_EQ(criticals, 0);
    }
    g_log_remove_handler("Gtk", handler);
}

}  // namespace
}  // namespace vyx::platform::gtk
