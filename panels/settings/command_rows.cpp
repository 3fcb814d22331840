// The command rows of the settings page: the two shortcuts and the resets of
// the four crop and the four pad values.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/catalogue/ui_text.h"
#include "app/path_routines.h"
#include "app/program_location.h"
#include "app/program_state.h"
#include "app/shortcut_routines.h"
#include "app/system_routines.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/settings_dialogs.h"
#include "panels/settings/settings_edits.h"
#include "panels/settings/settings_list.h"
#include "panels/settings/shortcut_files.h"

namespace modCore {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
using vyx::panels::MainWindowView;

// Outside the caption column (the column exists when TitleStyle is above 0).
bool OutsideCaption(const vyx::controls::ctlListbox& list, float x) {
    // With a 120 pixel caption column, x = 119.5 is still caption and x = 120 is already outside.
    // With TitleStyle 0 there is no column, so each x counts as outside.
    return !(list.TitleStyle() > 0 && x < static_cast<float>(list.TitleWidth()));
}

// Writes the keys in the order given. For the crop keys each write goes through
// SettingsValueChange to CropEffect, while the pad keys have no row in kLiveKeys and are only
// stored.
void ZeroKeys(MainWindowView& view, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // Each set raises the list's ValueChange, which saves it: look the list up again each time.
        vyx::controls::ctlListbox* list = view.Listbox(5);
        // The list can be gone after an earlier key's change; the keys not yet reached then keep
        // their values.
        if (!list) return;
        list->SetListFromKey(key, "0");
    }
}

// Folder also stands for whatever is neither a regular file nor a link, such as a socket or a
// device, so that ToggleShortcut never unlinks one.
enum class Entry { Missing, Removable, Folder };

Entry EntryAt(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, not at its target: a link whose target is gone is still
    // Removable. With stat it would read as Missing and could not be toggled off. A path that
    // cannot be examined also counts as Missing.
    if (::lstat(path.c_str(), &st) != 0) return Entry::Missing;
    if (S_ISDIR(st.st_mode)) return Entry::Folder;
    return (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ? Entry::Removable : Entry::Folder;
}

}  // namespace

// What is on disk now decides the direction, not what the row shows: a file or link is removed, an
// empty place gets a shortcut. Success is reported only after a second look at the path confirms
// it.
void ToggleShortcut(MainWindowView& view, std::int32_t folderId) {
    const modMain::ProgramState& p = modMain::Program();
    const std::string path = ShortcutFilePath(folderId, p.DisplayName);
    const std::string where = folderId == DesktopFolderId ? "桌面文件夹" : "发送到菜单的文件夹";
    try {
        if (path.empty()) {
            dialogs::Fail("未能创建快捷方式：找不到" + where + "。");
        } else {
            switch (EntryAt(path)) {
                case Entry::Removable:
                    if (::unlink(path.c_str()) == 0 && EntryAt(path) == Entry::Missing)
                        dialogs::Inform(UiText(UiTextId::ShortcutRemoved));
                    else
                        dialogs::Fail("未能移除快捷方式：\n" + path);
                    break;
                case Entry::Folder:
                    break;  // never removed; the row keeps saying it is there
                case Entry::Missing: {
                    // A home without the folder yet (a fresh account): it is made, as
                    // the desktop would on its first start.
                    const std::string folder = path.substr(0, path.rfind('/'));
                    std::error_code ec;
                    // With an error code the call does not throw. The test below asks whether the
                    // folder is there now, so one that already existed passes as well.
                    std::filesystem::create_directories(folder, ec);
                    if (!std::filesystem::is_directory(folder, ec)) {
                        dialogs::Fail("未能创建快捷方式：无法创建" + where + "\n" + folder);
                        break;
                    }
                    const std::string program = modMain::GetProgramFileName();
                    if (modMain::CreateProgramShortcut(path, program, modMain::ProgramFolder(), p.DisplayName) &&
                        EntryAt(path) == Entry::Removable)
                        dialogs::Inform(UiText(UiTextId::ShortcutCreated));
                    else
                        dialogs::Fail("未能创建快捷方式：无法写入\n" + path);
                    break;
                }
            }
        }
    } catch (...) {
    }
    // A try block of its own: the rows are brought up to date even when the toggle above failed or
    // threw.
    try {
        if (vyx::controls::ctlListbox* list = view.Listbox(5)) {
            ListboxRowSink sink(*list);
            RefreshShortcutItems(sink, ProgramSettingsContext());
        }
    } catch (...) {
    }
}

// Runs a command row when the mouse is released on it. The release must fall on the selected row
// and outside its caption; other rows match no key here and nothing happens.
void SettingsMouseUp(MainWindowView& view, int, int, float x, float, std::int32_t index) {
    try {
        if (view.InfoPage() != kSettingsPage) return;
        vyx::controls::ctlListbox* list = view.Listbox(5);
        if (!list || index != list->ListIndex() || !OutsideCaption(*list, x)) return;
        const std::string key = list->ListKey(index);
        if (key == ShortcutRowKey(DesktopFolderId)) {
            ToggleShortcut(view, DesktopFolderId);
        } else if (key == ShortcutRowKey(SendToFolderId)) {
            ToggleShortcut(view, SendToFolderId);
        } else if (key == "ResetCrop") {
            ZeroKeys(view, {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight"});
        } else if (key == "ResetPad") {
            ZeroKeys(view, {"VideoPadTop", "VideoPadBottom", "VideoPadLeft", "VideoPadRight"});
        }
    } catch (...) {
    }
}

void SettingsMouseMove(MainWindowView& view, int, int, float x, float, std::int32_t index) {
    try {
        vyx::controls::ctlListbox* list = view.Listbox(5);
        // The index is checked against the list's bounds before it is used for a key, since the
        // pointer can be over no row at all.
        if (!list || index < 0 || index >= list->ListCount() || !OutsideCaption(*list, x)) return;
        const std::string key = list->ListKey(index);
        if (key == ShortcutRowKey(DesktopFolderId) || key == ShortcutRowKey(SendToFolderId))
            view.SetSettingsListHandCursor();
    } catch (...) {
    }
}

}  // namespace modCore
