/*
 * Runs the command behind a page button. A click reads the button's command word, finds it in a
 * fixed table and calls the handler listed there; a word not in the table closes the panel.
 * Handlers work on the left and right lists, the text boxes and the stored settings, and several
 * use a button's caption as state: it can hold a target folder, a crop value, the mode being
 * edited or the sign that a copy is running. Long loops fetch the list again on each round and
 * stop when it is gone.
 */
#include "panels/info/page_commands.h"

#include "panels/info/finished_files_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "app/catalogue/ui_text.h"
#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/program_location.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/info_pages.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/settings_commands.h"
#include "panels/settings/settings_dialogs.h"
#include "panels/settings/settings_list.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/system/user_folders.h"
#include "platform/ui/desktop_services.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
namespace dialogs = modCore::dialogs;

constexpr std::int32_t kWarningIcon = 48;
constexpr std::int32_t kErrorIcon = 16;

void Close(InfoPanel& panel) { panel.ShowInfo(0); }
void Open(InfoPanel& panel, int page) { panel.ShowInfo(page); }

// An address that is not set arrives as an empty text, and the button then does nothing.
void OpenAddress(const std::string& address) {
    if (!address.empty()) platform::system::CurrentShellLauncher().Open(address);
}

std::int32_t WarningBox(const std::string& prompt, std::int32_t style) {
    return modMsgBoxEx::MsgBoxEx(prompt, style, UiText(UiTextId::Warning), -1, -1, 0);
}

// Puts the number in place of "{0}" in the catalogue text, so each translation can set it where
// its sentence needs it.
std::string WithCount(UiTextId id, int n) { return vb::Replace(UiText(id), "{0}", std::to_string(n)); }

// The folder a dialog starts in: the stored one, else the home folder.
std::string StartFolder(std::string_view key) {
    std::string folder = dialogs::Stored(key, "");
    return folder.empty() ? platform::system::HomeFolder() : folder;
}

// Uses lstat, so a symbolic link counts as a file entry itself, even when it points to a folder,
// and unlinking it removes the link and not its target. A path that cannot be examined is not a
// file entry.
bool IsFileEntry(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The left list may hold rows that are not results of a run, so rows alone are not enough: the
// run's output list must have entries too.
bool HasOutputs(MainWindowView& view) {
    controls::ctlListbox* left = view.Listbox(4);
    return left && left->ListCount() > 0 && !view.RunOutputList().empty();
}

// ---- the words

void OptionWord(InfoPanel& p, MainWindowView&, int) { Open(p, 6); }
void FormatsWord(InfoPanel& p, MainWindowView&, int) { Open(p, 7); }
void ProfilesWord(InfoPanel& p, MainWindowView&, int) { Open(p, 4); }
void HomeWord(InfoPanel&, MainWindowView&, int) { OpenAddress(AddressOf("home")); }
void UpdateLogWord(InfoPanel&, MainWindowView&, int) { OpenAddress(AddressOf("updatelog")); }

// An installer found for the word wins; otherwise the address stored under the same word is
// opened.
void InstallerWord(std::string_view word) {
    const std::string installer = InstallerOf(word);
    OpenAddress(installer.empty() ? AddressOf(word) : installer);
}
void CodecWord(InfoPanel&, MainWindowView&, int) { InstallerWord("codec"); }
void AviSynthWord(InfoPanel&, MainWindowView&, int) { InstallerWord("avs"); }

void DonationWord(InfoPanel&, MainWindowView&, int) {
    const std::string account = dialogs::Stored(kDonationAccountKey, "");
    const std::string page = AddressOf("donation");
    // Both the account and the page are needed, so nothing is asked when either is missing. The
    // clipboard is touched only after a yes.
    if (account.empty() || page.empty()) return;
    const std::string ask = UiText(UiTextId::DonationAccountIs) + account + "，\r\n\r\n" + UiText(UiTextId::DonationOpenPageAsk);
    if (dialogs::Box(ask, 4) != dialogs::kYes) return;
    platform::ui::Desktop().SetClipboardText(account);
    OpenAddress(page);
}

void JoinWord(InfoPanel& p, MainWindowView& v, int) {
    v.SetOutputFormatCaption(UiText(UiTextId::DirectJoin));
    Close(p);
}
void SplitWord(InfoPanel& p, MainWindowView& v, int) {
    v.SetOutputFormatCaption(UiText(UiTextId::DirectCut));
    Close(p);
}
// The setting holds the interface's own word for "no", not a number or flag, so code that reads it
// has to compare with the same text.
void DontShowWord(InfoPanel& p, MainWindowView&, int) {
    dialogs::Store("ShowTip", UiText(UiTextId::No));
    Close(p);
}
void ExitWord(InfoPanel&, MainWindowView& v, int) { v.ExitProgram(); }

// Declining only closes the page. After a yes the whole settings key is deleted and the program
// ends once the note has been shown, so the running program does not go on with settings that are
// gone.
void ResetWord(InfoPanel& p, MainWindowView& v, int) {
    if (!dialogs::AskYes(UiText(UiTextId::ResetSettingsAsk), true)) {
        Close(p);
        return;
    }
    modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath);
    dialogs::Inform(UiText(UiTextId::RestartToApplyNote));
    v.ExitProgram();
}

void ProfileSelectedWord(InfoPanel& p, MainWindowView& v, int) {
    const int selected = p.SelectedProfileIndex;
    const auto& lines = modMain::Program().BuiltInProfileLines;
    if (selected > 0 && static_cast<std::size_t>(selected) < lines.size()) {
        const auto fields = vb::Split(lines[static_cast<std::size_t>(selected)], ",");
        if (fields.size() > 8) v.SetOutputFormatCaption(vb::UCase(fields[8]));
    }
    // Each keyed row of the right list is stored under its own key; rows without a key are passed
    // over. The profile number is stored last, 0 included.
    for (std::int32_t i = 0;; ++i) {
        controls::ctlListbox* right = v.Listbox(5);
        if (!right || i >= right->ListCount()) break;
        const std::string key = right->ListKey(i);
        if (!key.empty()) dialogs::Store(key, right->ListFromKey(key));
    }
    dialogs::Store("Profile", std::to_string(selected));
    Close(p);
}

void AviSynthSwitchWord(InfoPanel& p, MainWindowView& v, int index) {
    if (!v.IsAviSynthInstalled()) return;
    // A setting that was never stored counts as "no", so the first press switches support on. The
    // new value is stored before the right list is built again below.
    const bool off = dialogs::Stored("AVSEnable", UiText(UiTextId::No)) == UiText(UiTextId::No);
    dialogs::Store("AVSEnable", UiText(off ? UiTextId::Yes : UiTextId::No));
    p.Button(index).Caption = UiText(off ? UiTextId::AvsSupportOff : UiTextId::AvsSupportOn);
    p.SyncButton(index);
    if (controls::ctlListbox* right = v.Listbox(5)) {
        modCore::ListboxRowSink sink(*right);
        modCore::BuildSettingsList(10, sink, modCore::ProgramSettingsContext());
    }
}

void CopyMediaInfoWord(InfoPanel&, MainWindowView& v, int) {
    platform::ui::Desktop().SetClipboardText(v.EngineFilename() + "\r\n\r\n" + v.EngineStreamInfo());
    dialogs::Inform(UiText(UiTextId::CopiedToClipboard));
}

// The page closes in every case, also when no drive is selected or the question is declined. A row
// such as "/dev/sr0 DISC" gives the path "/dev/sr0"; a row without a space is used whole.
void DvdChooseWord(InfoPanel& p, MainWindowView& v, int) {
    controls::ctlListbox* left = v.Listbox(4);
    if (left && left->ListIndex() >= 0) {
        const std::string text = left->List(left->ListIndex());
        const std::string drive = UiText(UiTextId::OpticalDrive);
        if (dialogs::AskYes(drive + " " + text + "\r\n" + UiText(UiTextId::AddDvdTaskAsk), false)) {
            controls::AddItemArgs task;
            task.Text = text;
            task.TextComment = drive;
            task.TextOther = "|||";
            // The row begins with the drive's device path.
            task.TextPath = text.substr(0, text.find(' '));
            task.ShowTextComment = true;
            task.Title = "DVD";
            v.AddToTaskList(task);
            if (controls::ctlListbox* tasks = v.Listbox(2)) tasks->SetListIndex(tasks->ListCount() - 1);
        }
    }
    Close(p);
}

// Copies the whole console text, not just the lines the log page lists, so the tool's other output
// goes along.
void CopyLogWord(InfoPanel&, MainWindowView& v, int) {
    const std::string console = v.ConsoleBuffer();
    if (!vb::Trim(console).empty()) {
        platform::ui::Desktop().SetClipboardText(console);
        dialogs::Inform(UiText(UiTextId::CopiedToClipboard));
    } else {
        dialogs::Box(UiText(UiTextId::NothingToCopy), kErrorIcon);
    }
}

// Shares the start button's own action, which matches the log page giving this button the start
// button's caption.
void CancelProcessWord(InfoPanel&, MainWindowView& v, int) { v.PressStartButton(); }

void DeleteListWord(InfoPanel&, MainWindowView& v, int) {
    if (!HasOutputs(v)) return;
    if (WarningBox(UiText(UiTextId::DeleteAllFilesAsk), 4 + kWarningIcon) != dialogs::kYes) return;
    if (controls::ctlListbox* left = v.Listbox(4)) left->SetScrollEffect(false);
    int failed = 0;
    // A path that no longer exists is skipped and not counted. A folder, or a file that unlink
    // refuses, adds to the failures. The list is cleared afterwards even when some files remain,
    // so the closing message is the only sign of them.
    for (std::int32_t i = 0;; ++i) {
        controls::ctlListbox* left = v.Listbox(4);
        if (!left || i >= left->ListCount()) break;
        left->SetListIndex(i);
        const std::string path = left->PathFromIndex(i);
        if (!modMain::FileExists(path)) continue;
        // Only files go; a folder of that name is never removed.
        if (!IsFileEntry(path) || ::unlink(path.c_str()) != 0) ++failed;
    }
    if (controls::ctlListbox* left = v.Listbox(4)) {
        left->Clear();
        left->SetScrollEffect(true);
    }
    dialogs::Inform(failed == 0 ? UiText(UiTextId::AllFilesDeleted) : WithCount(UiTextId::FilesNotDeleted, failed));
}

void SaveListWord(InfoPanel&, MainWindowView& v, int) {
    if (!HasOutputs(v)) return;
    platform::ui::FileDialogRequest r;
    r.owner = static_cast<platform::ui::Hwnd>(v.WindowHandle());
    r.filters = {{"*.txt", {"*.txt"}}};
    r.defaultExtension = "txt";
    r.fileName = modMain::ProgramBaseName() + "_TaskList.txt";
    r.initialFolder = StartFolder("LastSaveFileFolder");
    r.overwritePrompt = false;  // the paths are appended to the file
    const auto answer = platform::ui::ShowSaveDialog(r);
    // A dismissed dialog or an empty name ends the command before anything is written.
    if (!answer || answer->files.empty() || answer->files.front().empty()) return;
    const std::string path = answer->files.front();
    for (std::int32_t i = 0;; ++i) {
        controls::ctlListbox* left = v.Listbox(4);
        if (!left || i >= left->ListCount()) break;
        // Problem and advice rows have no file to name.
        if (!left->PathFromIndex(i).empty()) modMain::WriteTextFile(left->PathFromIndex(i), path, true);
    }
}

// Room on the target for the ticked files, and at least one such file with data.
bool TransferSpace(MainWindowView& v, const std::string& folder) {
    controls::ctlListbox* left = v.Listbox(4);
    if (!left) return false;
    // Adds up the rows that pass the same two tests as the copy loop, ticked and a file entry, so
    // the total matches what would be copied: ticked files of 700 and 300 bytes need 1000, and an
    // unticked one adds nothing.
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < left->ListCount(); ++i)
        if (left->ListIndexChecked(i) && IsFileEntry(left->PathFromIndex(i)))
            total += modMain::GetFileSize64(left->PathFromIndex(i));
    return TransferFits(total, folder);
}

void CopyNowWord(InfoPanel& p, MainWindowView& v, int) {
    if (!HasOutputs(v)) return;
    // The caption of button 3 tells whether a copy is running. Any text but the "copy now" one
    // means it is, so this press asks whether to cancel, sets the request and leaves; the running
    // loop reads it.
    if (p.Button(3).Caption != UiText(UiTextId::CopyNow)) {
        if (dialogs::AskYes(UiText(UiTextId::CancelCopyAsk), false)) {
            modCopy::CopyPauseRequested = 0;
            modCopy::CopyCancelRequested = -1;
        }
        return;
    }
    // Button 4 shows the chosen target folder as its caption, and that caption is where the path
    // is kept.
    const std::string folder = p.Button(4).Caption;
    if (!modMain::FolderExists(folder)) {
        dialogs::Inform(UiText(UiTextId::ChooseDeviceFolder));
        return;
    }
    if (!TransferSpace(v, folder)) {
        WarningBox(UiText(UiTextId::CopyFailureReasons), kErrorIcon);
        return;
    }
    if (WarningBox(UiText(UiTextId::CopyAllFilesAsk), dialogs::kYesNoQuestion) != dialogs::kYes) return;
    p.Button(3).Caption = UiText(UiTextId::Cancel);
    p.SyncButton(3);
    if (controls::ctlListbox* left = v.Listbox(4)) left->SetScrollEffect(false);
    // Both requests are cleared before the loop. A cancel left over from an earlier copy would
    // otherwise make every row be skipped.
    modCopy::CopyCancelRequested = 0;
    modCopy::CopyPauseRequested = 0;
    int failed = 0;
    for (std::int32_t i = 0;; ++i) {
        controls::ctlListbox* left = v.Listbox(4);
        if (!left || i >= left->ListCount()) break;
        if (modCopy::CopyCancelRequested == 0) left->SetListIndex(i);
        const std::string source = left->PathFromIndex(i);
        if (!IsFileEntry(source) || !left->ListIndexChecked(i)) continue;
        // After a cancel the remaining rows are still walked through but not copied, and the
        // selection stays where it was.
        if (modCopy::CopyCancelRequested != 0) continue;
        const std::string target =
            modMain::RenameExists(modMain::cPath(folder) + modMain::GetPathPart(source, "/", 1), false);
        // An empty target name counts as a failure like a copy that went wrong. A file broken off
        // by a cancel is not counted, and the closing message is left out after a cancel.
        if (target.empty() || !modCopy::CopyFileWithProgress(source, target, true))
            if (modCopy::CopyCancelRequested == 0) ++failed;
    }
    if (controls::ctlListbox* left = v.Listbox(4)) left->SetScrollEffect(true);
    // The caption goes back with Refresh off and is pushed once by SyncButton. It must return to
    // the "copy now" text, or the next press would be taken as a wish to cancel.
    p.Button(3).Refresh = false;
    p.Button(3).Caption = UiText(UiTextId::CopyNow);
    p.Button(3).Refresh = true;
    p.SyncButton(3);
    v.Pump();
    if (modCopy::CopyCancelRequested != 0) return;
    dialogs::Inform(failed == 0 ? UiText(UiTextId::AllFilesCopied) : WithCount(UiTextId::FilesNotCopied, failed));
}

void ChooseFormatWord(InfoPanel& p, MainWindowView& v, int) {
    controls::ctlListbox* left = v.Listbox(4);
    if (!left || left->ListIndex() < 0) return;
    const std::string format = left->TitleTextFromKey(left->ListKey(left->ListIndex()));
    v.SetOutputFormatCaption(format);
    // The file filters judge names, so a made-up one carries the format: "MP4" becomes "a.MP4".
    // Image and subtitle formats leave the settings alone; the others have them reset.
    const std::string asFile = "a." + format;
    if (!modMain::MatchesFileFilter(asFile, modMain::ImageFileTypes) &&
        !modMain::MatchesFileFilter(asFile, modMain::SubtitleFileTypes))
        modCore::ResetSetting(v, true);
    Close(p);
}

// Button 4's caption names the command being edited, and the replace, add and clean words all pick
// their setting through it, so they act on the command the user sees.
std::string EditedKey(InfoPanel& p) {
    return p.Button(4).Caption == UiText(UiTextId::EditPass1) ? "AdditionalPass1Scripts" : "AdditionalScripts";
}
void PresetReplaceWord(InfoPanel& p, MainWindowView& v, int) {
    dialogs::Store(EditedKey(p), v.TextBox(2));
    Close(p);
}
// Joins the text of box 1 and the new text of box 2 with a space: "-b 1M" and "-g 25" are stored
// as "-b 1M -g 25".
void PresetAdditionalWord(InfoPanel& p, MainWindowView& v, int) {
    dialogs::Store(EditedKey(p), v.TextBox(1) + " " + v.TextBox(2));
    Close(p);
}
void PresetCleanWord(InfoPanel& p, MainWindowView&, int) {
    dialogs::Store(EditedKey(p), "");
    Close(p);
}
void PresetFileWord(InfoPanel&, MainWindowView& v, int) {
    platform::ui::FileDialogRequest r;
    r.owner = static_cast<platform::ui::Hwnd>(v.WindowHandle());
    r.filters = {{"*.ffpreset", {"*.ffpreset"}}};
    r.defaultExtension = "ffpreset";
    r.initialFolder = StartFolder("LastOpenFileFolder");
    const auto answer = platform::ui::ShowOpenDialog(r);
    if (answer && !answer->files.empty() && !answer->files.front().empty()) {
        const std::string path = answer->files.front();
        dialogs::Store("LastOpenFileFolder", modMain::GetPathPart(path, "/", 0));
        modMain::Program().PendingPresetText = modCore::FFPresetToOptions(path);
    }
    // Runs after a dismissed dialog as well, so preset text left pending from before still reaches
    // box 2. Clearing it keeps the same text from being put there again.
    std::string& pending = modMain::Program().PendingPresetText;
    if (!pending.empty()) {
        v.SetTextBox(2, pending);
        pending.clear();
    }
}
// Switches between the two commands and loads the stored text of the new one into box 1. What was
// typed there is replaced without being stored; box 2 keeps its text.
void PresetPass1Word(InfoPanel& p, MainWindowView& v, int) {
    PageButtonModel& mode = p.Button(4);
    if (mode.Caption == UiText(UiTextId::EditMainCommand)) {
        mode.Caption = UiText(UiTextId::EditPass1);
        v.SetTextBox(1, dialogs::Stored("AdditionalPass1Scripts", ""));
    } else {
        mode.Caption = UiText(UiTextId::EditMainCommand);
        v.SetTextBox(1, dialogs::Stored("AdditionalScripts", ""));
    }
    p.SyncButton(4);
}

// "12.7" gives 12 and a text without a number gives 0. The not-a-number test and the limits come
// before the cast, because casting a double that does not fit the integer type is undefined.
std::int64_t WholePart(const std::string& text) {
    const double n = std::floor(vb::Val(text));
    if (!(n == n)) return 0;
    return static_cast<std::int64_t>(std::clamp(n, -1e15, 1e15));
}

// The aspect is corrected before playing starts. Without player settings that step is skipped and
// playing is still requested.
void ResumeMainPlayer(MainWindowView& v) {
    if (PreviewPlayerSettings* player = v.Player(1)) player->CorrectAspect();
    v.PlayMainPlayer();
}

// The first four captions are the crop edges in the order of the keys. An odd value is raised to
// the next even one, so "13" is shown and stored as 14; "12.5" is stored as 12 with its caption
// unchanged. The values are stored before the page closes.
void ScreenApplyWord(InfoPanel& p, MainWindowView& v, int) {
    static const char* const keys[] = {"VideoCropLeft", "VideoCropTop", "VideoCropRight", "VideoCropBottom"};
    for (int i = 0; i < 4; ++i) {
        const std::int64_t n = WholePart(p.Button(i).Caption);
        if (n % 2 == 1) {
            p.Button(i).Caption = std::to_string(n + 1);
            p.SyncButton(i);
        }
    }
    for (int i = 0; i < 4; ++i) dialogs::Store(keys[i], std::to_string(WholePart(p.Button(i).Caption)));
    Close(p);
    ResumeMainPlayer(v);
}
// Nothing is stored, so the crop settings stay as they were before the page was opened.
void ScreenCancelWord(InfoPanel& p, MainWindowView& v, int) {
    Close(p);
    ResumeMainPlayer(v);
}

// Words must be in lower case here, since the click lowers the button's word before comparing and
// an entry with a capital would never match.
const PageCommand kCommands[] = {
    {"option", OptionWord},
    {"home", HomeWord},
    {"codec", CodecWord},
    {"avs", AviSynthWord},
    {"updatelog", UpdateLogWord},
    {"donation", DonationWord},
    {"join", JoinWord},
    {"split", SplitWord},
    {"formats", FormatsWord},
    {"profiles", ProfilesWord},
    {"dontshow", DontShowWord},
    {"exit", ExitWord},
    {"reset", ResetWord},
    {"profileselected", ProfileSelectedWord},
    {"avsenable", AviSynthSwitchWord},
    {"copymediainfo", CopyMediaInfoWord},
    {"dvdchoose", DvdChooseWord},
    {"copylog", CopyLogWord},
    {"cancelprocess", CancelProcessWord},
    {"deletelist", DeleteListWord},
    {"savelist", SaveListWord},
    {"copynow", CopyNowWord},
    {"chooseformat", ChooseFormatWord},
    {"presetreplace", PresetReplaceWord},
    {"presetadditional", PresetAdditionalWord},
    {"presetclean", PresetCleanWord},
    {"presetfile", PresetFileWord},
    {"presetpass1", PresetPass1Word},
    {"screenapply", ScreenApplyWord},
    {"screencancel", ScreenCancelWord},
};

}  // namespace

// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const PageCommand> PageCommands() { return kCommands; }

void PageButtonClick(InfoPanel& panel, int Index) {
    try {
        MainWindowView& view = panel.View();
        if (PageNumberOf(view.PanelTag()) == -1 || Index < 0 || Index >= kPageButtons) return;
        // The word is copied before the handler runs, because a handler may change the buttons or
        // the page.
        const std::string word = vb::LCase(panel.Button(Index).Tag);
        for (const PageCommand& c : kCommands)
            if (c.Word == word) {
                c.Run(panel, view, Index);
                return;
            }
        // Closing is what the "cancel" word of the page buttons relies on: it has no entry in the
        // table. A button with an empty or misspelt word closes the panel too.
        Close(panel);
    } catch (...) {
    }
}

}  // namespace vyx::panels::info
