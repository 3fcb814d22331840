// What the program asks of the desktop beyond windows and input: the common
// dialogs, the clipboard, the notification-area icon with its balloons and
// the taskbar button's progress. The GTK host serves them natively; tests
// install a HeadlessDesktop that answers from a script and records the rest.
// Menus and message boxes are drawn by the window layer itself; a desktop may
// answer them from a script instead (headless tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <memory>

#include "platform/draw/font_setting.h"
#include "platform/draw/picture.h"
#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace vyx::platform::ui {

// ---- file dialogs
struct FileFilter {
    std::string description;            // what the dialog shows
    std::vector<std::string> patterns;  // "*.avi", "*.mp4"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};
// "description|pattern|description|pattern…", patterns of one entry joined
// by ";". A description without a pattern (or with a blank one) is dropped.
std::vector<FileFilter> ParseFileFilters(std::string_view text);
// Whether a file name matches one of the filter's patterns (case-insensitive).
bool FilterMatches(const FileFilter& filter, std::string_view fileName);

struct FileDialogRequest {
    Hwnd owner = 0;
    std::string title;            // empty: the desktop's default title
    std::string initialFolder;    // empty: the desktop's default
    std::string fileName;         // proposed name (save) or initial selection
    std::string defaultExtension; // "mp4", added to a saved name without one
    std::vector<FileFilter> filters;
    int filterIndex = 1;          // 1-based, as the platform counts
    bool multiSelect = false;     // open only
    bool overwritePrompt = true;  // save only
};
struct FileDialogResult {
    std::vector<std::string> files;  // full paths
    int filterIndex = 1;
};

// The folder dialog's path field under its folders: none; editable, a
// folder typed there (absolute, or below the selected folder) being the
// answer; or read-only, starting with the initial folder and showing each
// selected folder's path.
enum class FolderPathField { None, Editable, Mirror };

struct FolderDialogRequest {
    Hwnd owner = 0;
    std::string prompt;
    std::string initialFolder;
    bool showFiles = false;  // a folder's files listed, greyed, beside its folders
    FolderPathField pathField = FolderPathField::None;
};

// The folder the editable path field names: `typed` as it stands when
// absolute, else below `selected`; "" when the field is empty or a relative
// name has no selected folder.
std::string TypedFolderPath(const std::string& typed, const std::string& selected);

// Colour references are 0x00BBGGRR.
using CustomColors = std::array<std::uint32_t, 16>;
struct ColorDialogRequest {
    Hwnd owner = 0;
    std::uint32_t initial = 0;
    bool fullOpen = true;
};

// A font as the font dialog gives it and as `FontSettingText` stores it.
using FontChoice = draw::FontSetting;
using draw::FontSettingFields;
using draw::FontSettingText;
using draw::ParseFontSettingText;

struct FontDialogRequest {
    Hwnd owner = 0;
    FontChoice initial;
    std::uint32_t color = 0;
};
struct FontDialogResult {
    FontChoice font;
    std::uint32_t color = 0;
};

// ---- notification area and taskbar
struct TrayIconSpec {
    std::string tip;
    std::string iconName = "video-x-generic";  // a themed icon name
};
enum class TrayClick { Left, Right, LeftDouble };
enum class BalloonIcon { None = 0, Info = 1, Warning = 2, Error = 3 };

using MenuEntries = std::vector<std::pair<int, std::string>>;

// The notification-area icon in the platform's own shape: requests carry the
// window that takes the icon's notifications, the icon id and the message
// number they come as. Each notification is posted to that window as the
// message with wParam = the icon id and lParam = the code: 512 move, 513/514/
// 515 left down/up/double click, 516/517/518 right, 519/520/521 middle, 1026
// balloon shown, 1027 balloon hidden (closed by the program), 1028 balloon
// timed out or dismissed, 1029 balloon clicked. When the tray comes (back)
// after having been away, the registered message "TaskbarCreated" is posted
// to every window that holds an icon.
enum class NotifyIconOp { Add = 0, Modify = 1, Delete = 2, SetVersion = 4 };
namespace notify_flags {
constexpr std::uint32_t Message = 1, Icon = 2, Tip = 4, Info = 16;
}
namespace notify_code {
constexpr std::uint32_t MouseMove = 512, LeftDown = 513, LeftUp = 514, LeftDouble = 515, RightDown = 516,
                        RightUp = 517, RightDouble = 518, MiddleDown = 519, MiddleUp = 520, MiddleDouble = 521,
                        BalloonShow = 1026, BalloonHide = 1027, BalloonTimeout = 1028, BalloonUserClick = 1029;
}
struct NotifyIconRequest {
    Hwnd window = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;           // notify_flags
    MessageId callbackMessage = 0;
    std::shared_ptr<const draw::Picture> icon;  // none: no icon in its place
    std::string tip;
    std::string balloonText, balloonTitle;
    std::uint32_t timeoutOrVersion = 0;  // balloon time-out in ms, or the version
    std::uint32_t balloonStyle = 0;      // 0 none, 1 information, 2 warning, 3 error
};

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Common dialogs: no value when the user cancelled.
    virtual std::optional<FileDialogResult> OpenFile(const FileDialogRequest& r) = 0;
    virtual std::optional<FileDialogResult> SaveFile(const FileDialogRequest& r) = 0;
    virtual std::optional<std::string> BrowseFolder(const FolderDialogRequest& r) = 0;
    // `custom` is the program's 16 custom colours, updated as the dialog leaves them.
    virtual std::optional<std::uint32_t> ChooseColor(const ColorDialogRequest& r, CustomColors& custom) = 0;
    virtual std::optional<FontDialogResult> ChooseFont(const FontDialogRequest& r) = 0;

    // Clipboard text (UTF-8); no value when it holds no text.
    virtual std::optional<std::string> ClipboardText() = 0;
    virtual void SetClipboardText(std::string text) = 0;

    // Notification-area icon. AddTrayIcon returns false when the desktop
    // shows no such icon: the caller must then keep its window reachable.
    virtual bool AddTrayIcon(const TrayIconSpec& spec, std::function<void(TrayClick)> onClick) = 0;
    virtual void ModifyTrayIcon(const TrayIconSpec& spec) = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual bool TrayIconShown() = 0;
    virtual void ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                             int timeoutMs) = 0;

    // Shell_NotifyIcon-style requests; true where the platform answers 1.
    // Without a tray on the desktop an add still answers true (the icon
    // counts as added and shows when a tray comes); TrayIconShown tells.
    virtual bool NotifyIcon(NotifyIconOp op, const NotifyIconRequest& r) {
        (void)op;
        (void)r;
        return false;
    }

    // Taskbar-button progress of a top-level window; value in 0..1, hidden when !visible.
    virtual void SetTaskbarProgress(Hwnd h, double value, bool visible) = 0;
    // The taskbar button's other requests (overlay icon, thumbnail clip,
    // tooltip and buttons), which Linux desktops do not show: recorded by
    // the headless desktop, ignored elsewhere.
    virtual void TaskbarRequest(Hwnd /*h*/, const std::string& /*call*/, const std::vector<std::int64_t>& /*args*/,
                                const std::string& /*text*/) {}

    // Scripted answers for the layer's own modal menus and message boxes; no
    // value means "show it and let the user answer".
    // A menu answer is the chosen command id (0: dismissed); `items` are the
    // menu's commands (id, caption without "&"), submenus included.
    virtual std::optional<int> TakeMenuAnswer(const MenuEntries& /*items*/) { return std::nullopt; }
    virtual std::optional<int> TakeMessageBoxAnswer(const std::string& /*text*/, std::uint32_t /*style*/) {
        return std::nullopt;
    }
};

// The desktop the program runs on: the one installed last, else a process-wide
// HeadlessDesktop with no script.
DesktopServices& Desktop();
// Installs `d` (nullptr: back to the default); returns the previous one.
DesktopServices* SetDesktop(DesktopServices* d);

// Installs a desktop for one scope.
class ScopedDesktop {
public:
    explicit ScopedDesktop(DesktopServices& d) : previous_(SetDesktop(&d)) {}
    ~ScopedDesktop() { SetDesktop(previous_); }
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    DesktopServices* previous_;
};

// The common dialogs as the program calls them: the desktop's answer,
// checked. An open answer naming a file that does not exist, a save answer
// in a folder that does not exist, or a folder answer that is no folder
// counts as cancelled. A saved name without extension gets the default one.
std::optional<FileDialogResult> ShowOpenDialog(const FileDialogRequest& r);
std::optional<FileDialogResult> ShowSaveDialog(const FileDialogRequest& r);
std::optional<std::string> ShowFolderDialog(const FolderDialogRequest& r);
std::optional<std::uint32_t> ShowColorDialog(const ColorDialogRequest& r, CustomColors& custom);
// The font dialog's answer; an empty face name counts as cancelled.
std::optional<FontDialogResult> ShowFontDialog(const FontDialogRequest& r);

}  // namespace vyx::platform::ui
