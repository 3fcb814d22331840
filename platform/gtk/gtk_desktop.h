// The desktop services on GTK: native file, folder, colour and font
// dialogs, the clipboard, a status icon with desktop notifications as
// balloons, and taskbar progress through the launcher-entry signal
// (skipped quietly without a session bus).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/desktop_services.h"

typedef struct _GtkStatusIcon GtkStatusIcon;
typedef struct _GtkFileFilter GtkFileFilter;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GtkWidget GtkWidget;

namespace vyx::platform::gtk {

class GtkHost;

// A file-dialog filter that matches as the program's filters do: "*.*"
// shows every file, dots or not, and patterns ignore case. Floating
// reference, as gtk_file_filter_new gives it.
GtkFileFilter* MakeFileFilter(const ui::FileFilter& f);

// The folder dialog's response to Return in its editable path field: GTK's
// own accept is refused in a view without a folder, this one never is.
constexpr int kTypedFolderResponse = 1;

// The folder dialog of a request, built but not run (its path field is the
// chooser's extra widget), and its answer for a dialog response.
GtkWidget* MakeFolderChooser(GtkHost& host, const ui::FolderDialogRequest& r);
std::optional<std::string> FolderChooserAnswer(GtkWidget* chooser, int response);

class GtkDesktop : public ui::DesktopServices {
public:
    // `desktopFile` names the program's .desktop entry for the launcher signal.
    explicit GtkDesktop(GtkHost& host, std::string desktopFile = "vyx.desktop");
    ~GtkDesktop() override;

    std::optional<ui::FileDialogResult> OpenFile(const ui::FileDialogRequest& r) override;
    std::optional<ui::FileDialogResult> SaveFile(const ui::FileDialogRequest& r) override;
    std::optional<std::string> BrowseFolder(const ui::FolderDialogRequest& r) override;
    std::optional<std::uint32_t> ChooseColor(const ui::ColorDialogRequest& r, ui::CustomColors& custom) override;
    std::optional<ui::FontDialogResult> ChooseFont(const ui::FontDialogRequest& r) override;
    std::optional<std::string> ClipboardText() override;
    void SetClipboardText(std::string text) override;
    bool AddTrayIcon(const ui::TrayIconSpec& spec, std::function<void(ui::TrayClick)> onClick) override;
    void ModifyTrayIcon(const ui::TrayIconSpec& spec) override;
    void RemoveTrayIcon() override;
    bool TrayIconShown() override;
    void ShowBalloon(const std::string& title, const std::string& text, ui::BalloonIcon icon, int timeoutMs) override;
    void SetTaskbarProgress(ui::Hwnd h, double value, bool visible) override;
    // Status icons per (window, id), their clicks and the tray's return
    // posted to the window; balloons as desktop notifications.
    bool NotifyIcon(ui::NotifyIconOp op, const ui::NotifyIconRequest& r) override;

    std::function<void(ui::TrayClick)> trayClick;

    struct NotifyIcons;  // gtk_notify_icons.cpp

private:
    GDBusConnection* Bus();
    bool NotifyIconEmbedded() const;
    std::unique_ptr<NotifyIcons> notify_;
    GtkHost& host_;
    std::string desktopFile_;
    GtkStatusIcon* tray_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    bool busTried_ = false;
};

}  // namespace vyx::platform::gtk
