// The editor's toolbar and keys: open media and subtitle files, play and
// pause, close the media, save and save as; and the subtitle hand-over.
#include <filesystem>

#include "app/catalogue/ui_text.h"
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/subtitle_handover.h"

namespace {
namespace ui = vyx::platform::ui;
namespace se = vyx::subtitleedit;
using Id = modLanguage::UiTextId;

// The key handler compares its shift value for equality with this, so a shortcut pressed with a
// further modifier bit set is not taken.
constexpr int kCtrl = 2;

// "*.a; *.b" as the dialog's pattern list.
std::vector<std::string> Patterns(std::string_view list) {
    // For "*.srt; *.ass" the separator is found at 5, which gives "*.srt"; the next piece starts
    // at 6 and loses its leading space. Pieces that are empty after trimming are dropped, so a
    // trailing semicolon adds no entry.
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string_view::npos) end = list.size();
        std::string_view p = list.substr(pos, end - pos);
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
        if (!p.empty()) out.emplace_back(p);
        pos = end + 1;
    }
    return out;
}

// The folder of a chosen path; the home folder stands for the default "C:\".
std::string StartFolder(const std::string& stored) {
    if (!stored.empty() && stored != "C:\\") return stored;
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, and a string can't be built from null, so the
    // folder is then empty.
    return home ? home : "";
}

bool Exists(const std::string& path) { return !path.empty() && modMain::FileExists(path); }

}  // namespace

// The clicks of ctlButton1, the form's keys and StartMediaWhenIdle all come through here, so a
// command behaves alike from each. Index 0 unloads the form, which raises the exit question in
// OnQueryUnload.
void frmCreateSubtitle::ToolbarClick(int index) {
    try {
        switch (index) {
            case 0: Unload(ui::UnloadMode::FormCode); break;
            case 1: OpenFileCommand(true); break;
            case 2: OpenFileCommand(false); break;
            case 3: PlayPauseCommand(); break;
            case 4: ctlDSPlayer1->CloseFile(); break;
            case 5: SaveCommand(); break;
            case 6: SaveAsCommand(); break;
            default: break;
        }
    } catch (...) {
    }
}

// Returns true for a key it acted on and false for the others, including a letter pressed without
// Ctrl, which must stay available for typing into the bars.
bool frmCreateSubtitle::FormKeyDown(int keyCode, int shift) {
    try {
        switch (keyCode) {
            case ui::VK_ESCAPE:
                // Esc works in two stages: while media is open it closes the media, and with none
                // open it asks to close the editor.
                if (ctlDSPlayer1->Status() != 0) {
                    ctlDSPlayer1->CloseFile();
                } else {
                    ToolbarClick(0);
                }
                return true;
            case ui::VK_SPACE: ToolbarClick(3); return true;
            case 'O':
                if (shift != kCtrl) return false;
                ToolbarClick(1);
                return true;
            case 'S':
                if (shift != kCtrl) return false;
                ToolbarClick(5);
                return true;
            case 'A':
                if (shift != kCtrl) return false;
                ToolbarClick(6);
                return true;
            default: return false;
        }
    } catch (...) {
        return false;
    }
}

void frmCreateSubtitle::DecoderMissing() { Ask(T(Id::NoCodecForPlayback), kErrorIcon); }

// `mediaFirst` chooses just the first filter and the default extension. What happens with the
// chosen file depends on its own type, so a subtitle picked through the media button still loads
// as a subtitle.
void frmCreateSubtitle::OpenFileCommand(bool mediaFirst) {
    Player& player = *ctlDSPlayer1;
    player.SetEnabled(false);
    // Playing media is paused before the dialog opens and stays paused when the dialog is
    // cancelled.
    if (player.Status() == 1) player.SetPause(true);
    ui::FileDialogRequest r;
    r.owner = hWnd();
    r.initialFolder = StartFolder(Setting("LastOpenFileFolder", "C:\\"));
    std::string first = mediaFirst ? std::string(modMain::VideoFileTypes) + "; " + std::string(modMain::AudioFileTypes)
                                   : std::string(modMain::SubtitleFileTypes);
    r.filters = {{T(Id::AllSupportedFormats), Patterns(first)}, {"*.*", {"*.*"}}};
    r.filterIndex = 1;
    r.defaultExtension = mediaFirst ? "avi" : "srt";
    std::optional<ui::FileDialogResult> chosen;
    // A dialog that throws leaves `chosen` empty and counts as cancelled, so the code goes on to
    // enable the player again.
    try {
        chosen = ui::ShowOpenDialog(r);
    } catch (...) {
    }
    if (chosen && !chosen->files.empty() && !chosen->files.front().empty()) {
        const std::string path = chosen->files.front();
        try {
            if (modMain::MatchesFileFilter(path, modMain::VideoFileTypes) ||
                modMain::MatchesFileFilter(path, modMain::AudioFileTypes)) {
                // The old media is closed before the new is opened. Play comes after the subtitle
                // search below, so the lines are in the list when playback begins.
                player.CloseFile();
                player.SetPause(true);
                if (!player.OpenFile(path)) {
                    DecoderMissing();
                } else {
                    static const char* const kOrder[] = {".ssa", ".srt", ".ass", ".lrc", ".ksc", ".krc",
                                                         ".smi", ".sami", ".snc", ".qly", ".utf", ".stl",
                                                         ".vsf", ".dks", ".txt", ".stxt"};
                    // The extensions in kOrder carry their own dot, so the stem has to end before
                    // it.
                    const std::string stem = modMain::GetPathPart(path, ".", 2);
                    // The order of the table is the priority, and the first file found ends the
                    // search: for film.avi with both film.ass and film.srt beside it, film.srt is
                    // loaded.
                    for (const char* ext : kOrder) {
                        if (Exists(stem + ext)) {
                            LoadSubtitleFile(stem + ext);
                            break;
                        }
                    }
                    player.Play();
                    FocusPlayer();
                    // Remembered only once the file has opened, so the play button and line
                    // stepping reopen media that has worked before.
                    editorMediaFile_ = path;
                }
            } else if (modMain::MatchesFileFilter(path, modMain::SubtitleFileTypes)) {
                LoadSubtitleFile(path);
            }
        } catch (...) {
        }
        // The folder is kept for any chosen path, even one that failed to open or matched no known
        // type, so that the next dialog starts there.
        StoreSetting("LastOpenFileFolder", modMain::GetPathPart(path, "/", 0));
    }
    player.SetEnabled(true);
}

// Acts on the player's status: 1 is paused, 2 is resumed, and 0, with nothing open, opens the
// remembered file again. Without such a file on disk the command does nothing.
void frmCreateSubtitle::PlayPauseCommand() {
    Player& player = *ctlDSPlayer1;
    switch (player.Status()) {
        case 1: player.SetPause(true); break;
        case 2: player.Play(); break;
        case 0:
            if (!Exists(editorMediaFile_)) break;
            player.SetPause(true);
            if (!player.OpenFile(editorMediaFile_)) {
                DecoderMissing();
            } else {
                player.Play();
                FocusPlayer();
            }
            break;
        default: break;
    }
}

// Writes back to the loaded subtitle file after a question, and goes to SaveAsCommand when there
// is no such file on disk. Answering no ends the command; it does not lead on to the save dialog.
void frmCreateSubtitle::SaveCommand() {
    if (ctlListbox1->ListCount() == 0) return;
    if (Exists(editorSubtitleFile_)) {
        if (Ask(T(Id::OverwriteExistingAsk) + "\r\n" + editorSubtitleFile_, kYesNoDefaultNo) != kAnswerYes) return;
        SaveSubtitleFile(editorSubtitleFile_, true);
        return;
    }
    SaveAsCommand();
}

void frmCreateSubtitle::SaveAsCommand() {
    if (ctlListbox1->ListCount() == 0) return;
    ui::FileDialogRequest r;
    r.owner = hWnd();
    r.initialFolder = StartFolder(Setting("LastSaveFileFolder", "C:\\"));
    // Each pattern becomes a filter of its own, unlike the open dialog's combined one, so the user
    // picks a single subtitle format.
    for (const std::string& p : Patterns(modMain::SubtitleFileTypes)) r.filters.push_back({p, {p}});
    r.filterIndex = 1;
    r.overwritePrompt = false;  // the converter writes a numbered name instead
    std::optional<ui::FileDialogResult> chosen;
    try {
        chosen = ui::ShowSaveDialog(r);
    } catch (...) {
    }
    if (!chosen || chosen->files.empty() || chosen->files.front().empty()) return;
    const std::string name = chosen->files.front();
    // A name whose extension is not a subtitle type is not written, yet its folder is still
    // remembered below.
    if (modMain::MatchesFileFilter(name, modMain::SubtitleFileTypes)) SaveSubtitleFile(name, false);
    StoreSetting("LastSaveFileFolder", modMain::GetPathPart(name, "/", 0));
}

// Takes a copy of all rows in list order, which is what a save works from. A list not created yet
// gives no lines.
std::vector<se::SubtitleLine> frmCreateSubtitle::Lines() const {
    std::vector<se::SubtitleLine> out;
    if (!ctlListbox1) return out;
    const std::int32_t n = ctlListbox1->ListCount();
    // A negative count cast to size_t would become a huge number and make reserve throw.
    out.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (std::int32_t i = 0; i < n; ++i) out.push_back({ctlListbox1->TitleText(i), ctlListbox1->List(i)});
    return out;
}

void frmCreateSubtitle::LoadSubtitleFile(const std::string& path) {
    try {
        editorSubtitleFile_ = path;
        auto lines = se::LoadSubtitleLines(*FFmpegX1, path);
        // Without a result the rows already in the list stay, because the list is cleared further
        // down, after the load has succeeded.
        if (!lines) return;
        Listbox& list = *ctlListbox1;
        list.SetRefresh(false);
        // Every AddItem reports the item set; the save buttons follow once,
        // from the report of the final Refresh.
        fillingLines_ = true;
        list.Clear();
        for (se::SubtitleLine& l : *lines) {
            vyx::controls::AddItemArgs a;
            a.ListKey = std::string(se::kLineKey);
            a.Text = std::move(l.Text);
            a.Title = std::move(l.TitleText);
            list.AddItem(a);
        }
        // Has to be reset before the refresh below, since that refresh raises the one report the
        // save buttons are meant to follow.
        fillingLines_ = false;
        list.SetRefresh(true);
        // The bars showed a line of the lines just replaced: no line is
        // selected now, so they start empty.
        const std::string zero(se::kZeroTime);
        // No row is selected after the Clear, so the write-back that each bar raises finds no line
        // and changes nothing.
        FillBarsFromLine({se::JoinRange(zero, zero), std::string()});
    } catch (...) {
        // An exception in the middle of the filling would otherwise leave the flag set, and later
        // changes of the list would be taken for part of a load.
        fillingLines_ = false;
    }
}

// `overwrite` is true just for SaveCommand, after the user has agreed to replace the file.
// SaveAsCommand passes false and leaves it to the converter to find a free name.
void frmCreateSubtitle::SaveSubtitleFile(const std::string& target, bool overwrite) {
    try {
        se::SaveSubtitleLines(*FFmpegX1, Lines(), target, overwrite, editorSubtitleFile_);
    } catch (...) {
    }
}
