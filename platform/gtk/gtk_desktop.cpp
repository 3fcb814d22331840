/*
 * Answers the program's requests for dialogs, clipboard, tray icon, balloons and taskbar progress
 * with GTK 3 widgets and session-bus messages. A dialog method builds its widget over the owner's
 * root window, blocks in gtk_dialog_run, reads the answer and then destroys the widget, so the
 * answer has to be copied out before that last step. The folder dialog is split into building and
 * answering, with signal handlers tying its path field to the chooser in between. Balloons and
 * progress share one bus connection, opened on first use, and do nothing when there is none.
 */
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_notify_icons.h"
#include "platform/runtime/vb.h"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cmath>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"

#include <algorithm>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // GtkStatusIcon is the tray icon GTK 3 has

namespace vyx::platform::gtk {

using namespace vyx::platform::ui;

namespace {

// The owner may be a child control, so the dialog is attached to its root window. A zero or dead
// handle gives null, and the dialog then opens without a parent.
GtkWindow* Parent(GtkHost& host, Hwnd owner) {
    WindowSystem* s = WindowSystem::Current();
    if (!owner || !s || !s->IsWindow(owner)) return nullptr;
    return host.NativeWindow(s->RootWindow(owner));
}

void AddFilters(GtkFileChooser* fc, const FileDialogRequest& r) {
    // filterIndex counts from 1, so index 2 selects the second filter; ChosenFilter counts the
    // same way on the way back.
    int index = 1;
    for (auto& f : r.filters) {
        GtkFileFilter* ff = MakeFileFilter(f);
        gtk_file_chooser_add_filter(fc, ff);
        if (index++ == r.filterIndex) gtk_file_chooser_set_filter(fc, ff);
    }
}

int ChosenFilter(GtkFileChooser* fc) {
    GtkFileFilter* cur = gtk_file_chooser_get_filter(fc);
    GSList* all = gtk_file_chooser_list_filters(fc);
    int i = 1, found = 1;
    for (GSList* l = all; l; l = l->next, ++i)
        if (l->data == cur) found = i;
    // GTK hands over the list but not the filters in it, so only the list cells are freed.
    g_slist_free(all);
    return found;
}

std::optional<FileDialogResult> RunChooser(GtkHost& host, const FileDialogRequest& r, GtkFileChooserAction action) {
    bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
    GtkWidget* d = gtk_file_chooser_dialog_new(r.title.empty() ? (save ? "保存" : "打开") : r.title.c_str(),
                                               Parent(host, r.owner), action, "取消", GTK_RESPONSE_CANCEL,
                                               save ? "保存" : "打开", GTK_RESPONSE_ACCEPT, nullptr);
    auto* fc = GTK_FILE_CHOOSER(d);
    // Return in the name field answers with 保存 (打开), as the button says.
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_select_multiple(fc, !save && r.multiSelect);
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(fc, r.overwritePrompt);
        // GTK takes a proposed name in save mode only; an open dialog ignores the request's
        // fileName.
        if (!r.fileName.empty()) gtk_file_chooser_set_current_name(fc, r.fileName.c_str());
    }
    if (!r.initialFolder.empty()) gtk_file_chooser_set_current_folder(fc, r.initialFolder.c_str());
    AddFilters(fc, r);
    std::optional<FileDialogResult> out;
    if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
        FileDialogResult res;
        // Both the list and its strings belong to the caller here: each path is copied, then
        // freed, and the list cells go last.
        GSList* files = gtk_file_chooser_get_filenames(fc);
        for (GSList* l = files; l; l = l->next) {
            res.files.emplace_back(static_cast<char*>(l->data));
            g_free(l->data);
        }
        g_slist_free(files);
        res.filterIndex = ChosenFilter(fc);
        // GTK leaves out choices that have no local path, so an accepted dialog can still yield an
        // empty list. That counts as cancelled, and a returned result therefore holds at least one
        // file.
        if (!res.files.empty()) out = std::move(res);
    }
    gtk_widget_destroy(d);
    return out;
}

// GTK fills the fields that MakeFileFilter asked for with its flags. The display name comes first
// because it is the bare name, while filename carries the whole path; with neither, the file is
// not shown.
gboolean FilterAccepts(const GtkFileFilterInfo* info, gpointer data) {
    const auto* f = static_cast<const FileFilter*>(data);
    const char* name = info->display_name ? info->display_name : info->filename;
    return name && FilterMatches(*f, name);
}

// Colours keep red in the lowest byte, the reverse of the usual RRGGBB. 0xFF8000 is therefore red
// 0, green 128/255 and blue 1.0.
GdkRGBA ToRgba(std::uint32_t c) {
    return GdkRGBA{(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, 1.0};
}
std::uint32_t FromRgba(const GdkRGBA& c) {
    // Rounding rather than cutting off makes the way back exact: 128/255 times 255 gives 128 again
    // even if the product falls just short of it.
    auto ch = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return ch(c.red) | (ch(c.green) << 8) | (ch(c.blue) << 16);
}

}  // namespace

// The filter owns a copy of `f`, deleted by the destroy callback, so it does not depend on how
// long the request lives.
GtkFileFilter* MakeFileFilter(const FileFilter& f) {
    GtkFileFilter* ff = gtk_file_filter_new();
    gtk_file_filter_set_name(ff, f.description.c_str());
    // GTK's own patterns are case-sensitive and take "*.*" literally.
    gtk_file_filter_add_custom(ff, static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME),
                               FilterAccepts, new FileFilter(f),
                               [](gpointer p) { delete static_cast<FileFilter*>(p); });
    return ff;
}

namespace {

gboolean NoFiles(const GtkFileFilterInfo*, gpointer) { return FALSE; }

// The read-only path field follows the chooser's folder.
void MirrorSelection(GtkFileChooser* fc, gpointer entry) {
    // With nothing selected GTK returns null, and the field keeps the last path it showed.
    if (gchar* path = gtk_file_chooser_get_filename(fc)) {
        gtk_entry_set_text(GTK_ENTRY(entry), path);
        g_free(path);
    }
}

// stat follows symbolic links, so a link to a folder counts as a folder. An empty path, a plain
// file or a failed stat gives false.
bool IsFolderPath(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The chooser's folder; "" in the views that have none (recent files,
// search results, other locations).
std::string CurrentFolder(GtkFileChooser* fc) {
    std::string out;
    if (gchar* f = gtk_file_chooser_get_current_folder(fc)) {
        out = f;
        g_free(f);
    }
    return out;
}

// The editable path field of a folder chooser, or null.
GtkEntry* EditableField(GtkFileChooser* fc) {
    GtkWidget* field = gtk_file_chooser_get_extra_widget(fc);
    // The Mirror field is an entry too, but a read-only one. Turning it away here keeps its text
    // from being taken for something the user typed.
    if (!field || !GTK_IS_ENTRY(field) || !gtk_editable_get_editable(GTK_EDITABLE(field))) return nullptr;
    return GTK_ENTRY(field);
}

// A typed folder that exists: in a view without a folder the chooser goes
// there, so that its 打开 is offered and answers with it.
void FollowTypedFolder(GtkEditable* entry, gpointer chooser) {
    auto* fc = GTK_FILE_CHOOSER(chooser);
    // Where the chooser already shows a folder, typing does not move it; the text is looked at
    // when the dialog is answered.
    if (!CurrentFolder(fc).empty()) return;
    const std::string typed = TypedFolderPath(gtk_entry_get_text(GTK_ENTRY(entry)), "");
    if (IsFolderPath(typed)) gtk_file_chooser_set_current_folder(fc, typed.c_str());
}

// Return in the path field answers with the typed folder, like 打开.
void AcceptTypedFolder(GtkEntry* entry, gpointer dialog) {
    auto* fc = GTK_FILE_CHOOSER(dialog);
    if (IsFolderPath(TypedFolderPath(gtk_entry_get_text(entry), CurrentFolder(fc))))
        gtk_dialog_response(GTK_DIALOG(dialog), kTypedFolderResponse);
}

// GTK hands a key typed in a view without a folder to a location field it
// has not realised yet: the key is lost with a Gtk-CRITICAL. There a typed
// character goes to the path field, or, without one, the chooser first
// shows the home folder.
gboolean TypedInFolderlessView(GtkWidget* dialog, GdkEventKey* key, gpointer) {
    auto* fc = GTK_FILE_CHOOSER(dialog);
    const gunichar c = gdk_keyval_to_unicode(key->keyval);
    // Keys that make no character, control characters and Ctrl or Alt combinations go on to GTK,
    // so shortcuts, Escape and the arrows keep working.
    if (c == 0 || g_unichar_iscntrl(c) || (key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if ((focus && GTK_IS_EDITABLE(focus)) || !CurrentFolder(fc).empty()) return FALSE;
    if (GtkEntry* field = EditableField(fc)) {
        gtk_widget_grab_focus(GTK_WIDGET(field));
        // Taking the focus may select the whole text, and the key would then replace it. Position
        // -1 puts the cursor at the end and drops the selection, so the key is appended.
        gtk_editable_set_position(GTK_EDITABLE(field), -1);
        return gtk_widget_event(GTK_WIDGET(field), reinterpret_cast<GdkEvent*>(key));
    }
    // The key is used up by this: it only brings up the home folder, and typing works as usual
    // from the next key on.
    gtk_file_chooser_set_current_folder(fc, g_get_home_dir());
    return TRUE;
}

}  // namespace

// Returns the dialog neither run nor shown; the caller runs it, passes the response to
// FolderChooserAnswer and destroys it.
GtkWidget* MakeFolderChooser(GtkHost& host, const FolderDialogRequest& r) {
    GtkWidget* d = gtk_file_chooser_dialog_new(r.prompt.empty() ? "选择文件夹" : r.prompt.c_str(), Parent(host, r.owner),
                                               GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "取消", GTK_RESPONSE_CANCEL, "打开",
                                               GTK_RESPONSE_ACCEPT, nullptr);
    auto* fc = GTK_FILE_CHOOSER(d);
    // Without a folder to start in GTK opens on its recent files, where a
    // folder chooser offers nothing to open: the home folder is the start.
    gtk_file_chooser_set_current_folder(fc, IsFolderPath(r.initialFolder) ? r.initialFolder.c_str() : g_get_home_dir());
    g_signal_connect(d, "key-press-event", G_CALLBACK(TypedInFolderlessView), nullptr);
    // The folder chooser lists files greyed; a filter that takes none hides
    // them and leaves the folders.
    if (!r.showFiles) {
        GtkFileFilter* none = gtk_file_filter_new();
        gtk_file_filter_add_custom(none, GTK_FILE_FILTER_FILENAME, NoFiles, nullptr, nullptr);
        gtk_file_chooser_set_filter(fc, none);
    }
    if (r.pathField == FolderPathField::None) return d;
    GtkWidget* field = gtk_entry_new();
    gtk_widget_set_hexpand(field, TRUE);
    if (r.pathField == FolderPathField::Mirror) {
        gtk_entry_set_text(GTK_ENTRY(field), r.initialFolder.c_str());
        gtk_editable_set_editable(GTK_EDITABLE(field), FALSE);
        gtk_widget_set_can_focus(field, FALSE);
        g_signal_connect(fc, "selection-changed", G_CALLBACK(MirrorSelection), field);
    }
    if (r.pathField == FolderPathField::Editable) {
        // These handlers get the dialog as their data. The field becomes a child of that dialog
        // below, so it does not outlive the pointer.
        g_signal_connect(field, "changed", G_CALLBACK(FollowTypedFolder), d);
        g_signal_connect(field, "activate", G_CALLBACK(AcceptTypedFolder), d);
    }
    gtk_widget_show(field);
    gtk_file_chooser_set_extra_widget(fc, field);
    return d;
}

// A typed path wins if it names an existing folder; otherwise the chooser's selection is the
// answer. A mistyped path thus falls back to the selected folder. Other responses, or an accept
// with nothing selected, give nullopt. The chooser must still exist, as its widgets are read here.
std::optional<std::string> FolderChooserAnswer(GtkWidget* chooser, int response) {
    if (response != GTK_RESPONSE_ACCEPT && response != kTypedFolderResponse) return std::nullopt;
    auto* fc = GTK_FILE_CHOOSER(chooser);
    std::string selected;
    if (gchar* path = gtk_file_chooser_get_filename(fc)) {
        selected = path;
        g_free(path);
    }
    if (GtkEntry* field = EditableField(fc)) {
        const std::string typed = TypedFolderPath(gtk_entry_get_text(field), selected);
        if (IsFolderPath(typed)) return typed;
    }
    if (selected.empty()) return std::nullopt;
    return selected;
}

GtkDesktop::GtkDesktop(GtkHost& host, std::string desktopFile) : host_(host), desktopFile_(std::move(desktopFile)) {}

// The tray icon's signal handlers hold a plain pointer to this object, so the icon goes before the
// members they use.
GtkDesktop::~GtkDesktop() {
    RemoveTrayIcon();
    notify_.reset();
    if (bus_) g_object_unref(bus_);
}

std::optional<FileDialogResult> GtkDesktop::OpenFile(const FileDialogRequest& r) {
    return RunChooser(host_, r, GTK_FILE_CHOOSER_ACTION_OPEN);
}
std::optional<FileDialogResult> GtkDesktop::SaveFile(const FileDialogRequest& r) {
    return RunChooser(host_, r, GTK_FILE_CHOOSER_ACTION_SAVE);
}

std::optional<std::string> GtkDesktop::BrowseFolder(const FolderDialogRequest& r) {
    GtkWidget* d = MakeFolderChooser(host_, r);
    const int response = gtk_dialog_run(GTK_DIALOG(d));
    std::optional<std::string> out = FolderChooserAnswer(d, response);
    gtk_widget_destroy(d);
    return out;
}

std::optional<std::uint32_t> GtkDesktop::ChooseColor(const ColorDialogRequest& r, CustomColors& custom) {
    GtkWidget* d = gtk_color_chooser_dialog_new("颜色", Parent(host_, r.owner));
    auto* cc = GTK_COLOR_CHOOSER(d);
    gtk_color_chooser_set_use_alpha(cc, FALSE);
    GdkRGBA palette[16];
    // The request's colours fill the whole palette, shown as two rows of eight, so `custom` has to
    // hold 16 entries.
    for (int i = 0; i < 16; ++i) palette[i] = ToRgba(custom[i]);
    gtk_color_chooser_add_palette(cc, GTK_ORIENTATION_HORIZONTAL, 8, 16, palette);
    GdkRGBA init = ToRgba(r.initial);
    gtk_color_chooser_set_rgba(cc, &init);
    if (r.fullOpen) g_object_set(d, "show-editor", TRUE, nullptr);
    std::optional<std::uint32_t> out;
    if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_OK) {
        GdkRGBA c;
        gtk_color_chooser_get_rgba(cc, &c);
        out = FromRgba(c);
        // The chosen colour joins the custom colours, newest first.
        if (std::find(custom.begin(), custom.end(), *out) == custom.end()) {
            // Everything moves up one place and the oldest colour drops out: A, B … P with X
            // chosen becomes X, A, B … O. A colour already in the list leaves the order as it is,
            // and a cancelled dialog changes nothing.
            std::move_backward(custom.begin(), custom.end() - 1, custom.end());
            custom[0] = *out;
        }
    }
    gtk_widget_destroy(d);
    return out;
}

std::optional<FontDialogResult> GtkDesktop::ChooseFont(const FontDialogRequest& r) {
    GtkWidget* d = gtk_font_chooser_dialog_new("字体", Parent(host_, r.owner));
    auto* fc = GTK_FONT_CHOOSER(d);
    const FontChoice& f = r.initial;
    // GTK takes the starting font as one Pango string: family, styles, then size in points. A
    // weight of 700 or more opens as bold even without the bold flag, and a size of zero or less
    // opens as 9.
    std::string desc = f.name + (f.bold || f.weight >= 700 ? " Bold" : "") + (f.italic ? " Italic" : "") + " " +
                       vb::CStr(f.size > 0 ? f.size : 9.0);
    gtk_font_chooser_set_font(fc, desc.c_str());
    std::optional<FontDialogResult> out;
    if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_OK) {
        if (PangoFontDescription* pd = gtk_font_chooser_get_font_desc(fc)) {
            FontDialogResult res;
            res.color = r.color;
            res.font = f;  // character set, underline and strikethrough are not offered: kept
            if (const char* fam = pango_font_description_get_family(pd)) res.font.name = fam;
            // Pango counts in 1/1024 point, which cannot hold every tenth: 9.3 points is stored as
            // 9523, or 9.2998. Rounding to tenths gives 93 and so 9.3 again.
            int size = pango_font_description_get_size(pd);
            // The dialog's tenths of a point.
            res.font.size = std::nearbyint(size * 10.0 / PANGO_SCALE) / 10.0;
            res.font.weight = static_cast<int>(pango_font_description_get_weight(pd));
            res.font.bold = res.font.weight == 700;
            // Oblique faces are reported as italic as well, since the result has no separate value
            // for them.
            res.font.italic = pango_font_description_get_style(pd) != PANGO_STYLE_NORMAL;
            pango_font_description_free(pd);
            out = res;
        }
    }
    gtk_widget_destroy(d);
    return out;
}

std::optional<std::string> GtkDesktop::ClipboardText() {
    GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // GTK runs the main loop while it waits for the clipboard's owner, so other events and timers
    // can be handled before this returns. Null means that no text could be had.
    gchar* t = gtk_clipboard_wait_for_text(cb);
    if (!t) return std::nullopt;
    std::string s(t);
    g_free(t);
    return s;
}

void GtkDesktop::SetClipboardText(std::string text) {
    GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(cb, text.c_str(), static_cast<gint>(text.size()));
    // The text otherwise lives in this process. Storing it asks a clipboard manager, if one runs,
    // to keep it after the program ends.
    gtk_clipboard_store(cb);
}

namespace {
void TrayActivate(GtkStatusIcon*, gpointer p) {
    auto* d = static_cast<GtkDesktop*>(p);
    if (d->trayClick) d->trayClick(TrayClick::Left);
}
void TrayPopup(GtkStatusIcon*, guint, guint, gpointer p) {
    auto* d = static_cast<GtkDesktop*>(p);
    if (d->trayClick) d->trayClick(TrayClick::Right);
}
}  // namespace

// A second call reuses the icon and replaces its handler and picture. A false result means that no
// tray has taken the icon within the wait; the icon stays alive and may still be embedded later,
// which TrayIconShown then reports.
bool GtkDesktop::AddTrayIcon(const TrayIconSpec& spec, std::function<void(TrayClick)> onClick) {
    if (!tray_) {
        tray_ = gtk_status_icon_new_from_icon_name(spec.iconName.c_str());
        g_signal_connect(tray_, "activate", G_CALLBACK(&TrayActivate), this);
        g_signal_connect(tray_, "popup-menu", G_CALLBACK(&TrayPopup), this);
    }
    // Set before the wait below, whose loop turns can already deliver a click.
    trayClick = std::move(onClick);
    ModifyTrayIcon(spec);
    gtk_status_icon_set_visible(tray_, TRUE);
    // A tray, where there is one, takes the icon within a moment.
    gint64 until = g_get_monotonic_time() + 300 * 1000;
    // The clock counts microseconds, so the limit is 300 ms. Embedding arrives as an event, hence
    // the loop turns; the 10 ms sleep when nothing is pending keeps the wait from using a whole
    // processor.
    while (!gtk_status_icon_is_embedded(tray_) && g_get_monotonic_time() < until) {
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10 * 1000);
    }
    return TrayIconShown();
}

void GtkDesktop::ModifyTrayIcon(const TrayIconSpec& spec) {
    if (!tray_) return;
    gtk_status_icon_set_from_icon_name(tray_, spec.iconName.c_str());
    gtk_status_icon_set_tooltip_text(tray_, spec.tip.c_str());
}

void GtkDesktop::RemoveTrayIcon() {
    if (!tray_) return;
    gtk_status_icon_set_visible(tray_, FALSE);
    g_object_unref(tray_);
    tray_ = nullptr;
    // Dropping the handler also releases whatever it captured.
    trayClick = {};
}

bool GtkDesktop::TrayIconShown() { return (tray_ && gtk_status_icon_is_embedded(tray_)) || NotifyIconEmbedded(); }

GDBusConnection* GtkDesktop::Bus() {
    if (busTried_) return bus_;
    // Set before the attempt, so a failure is remembered too: without a bus at the first call,
    // later calls return null at once and do not try again.
    busTried_ = true;
    // Only a running session bus: never start one (autolaunch) from here.
    const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Declared outside the block because `addr` may point into it until the connection is made.
    std::string fallback;
    if (!addr || !*addr) {
        const char* rt = std::getenv("XDG_RUNTIME_DIR");
        struct stat st {};
        // The socket has to exist before its address is used. With XDG_RUNTIME_DIR at
        // /run/user/1000 the file looked for is /run/user/1000/bus.
        if (!rt || ::stat((std::string(rt) + "/bus").c_str(), &st) != 0) return nullptr;
        fallback = "unix:path=" + std::string(rt) + "/bus";
        addr = fallback.c_str();
    }
    // Blocks until the bus has answered. The connection is this object's own, not the shared one
    // of g_bus_get, and the destructor releases it. Errors are not reported, they just leave bus_
    // null.
    bus_ = g_dbus_connection_new_for_address_sync(
        addr, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    return bus_;
}

void GtkDesktop::ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon, int timeoutMs) {
    GDBusConnection* bus = Bus();
    if (!bus) return;
    const char* iconName = icon == BalloonIcon::Error     ? "dialog-error"
                           : icon == BalloonIcon::Warning ? "dialog-warning"
                           : icon == BalloonIcon::Info    ? "dialog-information"
                                                          : "";
    // Both stay empty, but the Notify signature demands them. g_variant_new consumes the builders,
    // so they need no clearing.
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Sent without waiting, and with no callback a failure goes unnoticed. The 0u replaces no
    // earlier balloon, so each call makes a new one. timeoutMs is how long the balloon shows, with
    // -1 leaving that to the desktop; the 5000 limits the call itself.
    g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify",
                           g_variant_new("(susssasa{sv}i)", "VYX", 0u, iconName, title.c_str(), text.c_str(), &actions,
                                         &hints, timeoutMs > 0 ? timeoutMs : -1),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
}

// The launcher entry belongs to the program, not to a window, so the handle is unused and the
// latest call counts for all windows.
void GtkDesktop::SetTaskbarProgress(Hwnd, double value, bool visible) {
    GDBusConnection* bus = Bus();
    if (!bus) return;
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    // Progress is a fraction from 0 to 1; a value of 1.7 is sent as 1.0.
    g_variant_builder_add(&props, "{sv}", "progress", g_variant_new_double(std::clamp(value, 0.0, 1.0)));
    g_variant_builder_add(&props, "{sv}", "progress-visible", g_variant_new_boolean(visible));
    std::string app = "application://" + desktopFile_;
    // A signal without a destination is broadcast, so it goes out whether or not a launcher
    // listens, and nothing comes back.
    g_dbus_connection_emit_signal(bus, nullptr, "/com/canonical/unity/launcherentry/1",
                                  "com.canonical.Unity.LauncherEntry", "Update",
                                  g_variant_new("(sa{sv})", app.c_str(), &props), nullptr);
}

}  // namespace vyx::platform::gtk
