/*
 * Shows the engine's current file and its streams as rows, and lets a right click act on them.
 * Each row gets a key when it is built, and the mouse handler later decides by that key alone what
 * the menu offers. The file row opens the file or its folder; a video or audio row writes a "-map"
 * choice into the tags of the selected row in the task list. Row keys and stream counts come from
 * the same line test, so the menu and the list agree on what a stream is.
 */
#include "panels/info/media_info_page.h"

#include "app/catalogue/ui_text.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/page_list.h"
#include "engine/text_cuts.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

// Empty pieces are dropped, so a CR LF at the end of the description or a blank line inside it
// adds no row.
std::vector<std::string> StreamLines(std::string_view info) {
    std::vector<std::string> out;
    if (info.find("\r\n") == std::string_view::npos) {
        if (!info.empty()) out.emplace_back(info);
        return out;
    }
    for (std::string& l : vb::Split(info, "\r\n"))
        if (!l.empty()) out.push_back(std::move(l));
    return out;
}

bool Has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

}  // namespace

// The order of the tests decides: a line holding both "Video:" and "Audio:" counts as video,
// wherever the words stand in it.
std::string StreamRowKey(std::string_view line) {
    if (Has(line, "Video:")) return "mediainfo1";
    if (Has(line, "Audio:")) return "mediainfo2";
    if (Has(line, "Subtitle:")) return "mediainfo3";
    return "mediainfo4";
}

std::vector<controls::AddItemArgs> MediaInfoRows(std::string_view filename, std::string_view streamInfo) {
    std::vector<controls::AddItemArgs> rows;
    controls::AddItemArgs file;
    // "/films/a.mkv" gives the text "a.mkv" and the comment "/films"; a name without a slash gets
    // an empty comment. The whole name goes into TextPath, which the right-click menu reads back.
    const std::size_t slash = filename.rfind('/');
    file.ListKey = "filepath";
    file.Text = std::string(slash == std::string_view::npos ? filename : filename.substr(slash + 1));
    file.TextComment = std::string(slash == std::string_view::npos ? std::string_view() : filename.substr(0, slash));
    file.ShowTextComment = true;
    file.Title = UiText(UiTextId::FileName);
    file.TextPath = std::string(filename);
    rows.push_back(std::move(file));
    for (std::string& line : StreamLines(streamInfo)) {
        controls::AddItemArgs r;
        r.ListKey = StreamRowKey(line);
        const bool known = r.ListKey != "mediainfo4";
        r.TextComment = r.ListKey == "mediainfo1"   ? UiText(UiTextId::VideoStream)
                        : r.ListKey == "mediainfo2" ? UiText(UiTextId::AudioStream)
                        : r.ListKey == "mediainfo3" ? UiText(UiTextId::SubtitleStream)
                                                    : std::string();
        r.ShowTextComment = true;
        r.Title = known ? UiText(UiTextId::Stream) : std::string();
        // The line is moved away here, so its key has to be worked out before this step.
        r.Text = std::move(line);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Counts by row key, not by searching for the word again. A kind word other than the two named
// here gives 0, "Subtitle:" included.
int StreamCountOf(std::string_view streamInfo, std::string_view kindWord) {
    int n = 0;
    for (const std::string& l : StreamLines(streamInfo)) {
        const std::string key = StreamRowKey(l);
        n += (kindWord == "Video:" && key == "mediainfo1") || (kindWord == "Audio:" && key == "mediainfo2") ? 1 : 0;
    }
    return n;
}

// Longer numbers such as "0.10" or "0.1[eng]" fail the size test, and the caller then offers no
// menu for that row.
bool IsSimpleStreamNumber(std::string_view n) {
    return n.size() == 3 && n[0] >= '0' && n[0] <= '9' && n[1] == '.' && n[2] >= '0' && n[2] <= '9';
}

// Video stream "0.1" gives the comment "-map 0.1:0.0", and audio stream "0.2" gives "-map
// 0.2:0.1". The comment is written for every source, the visible text only when the source path
// matches the video types.
StreamChoiceTags StreamChoiceFor(int kind, std::string_view number, std::string_view sourcePath) {
    StreamChoiceTags t;
    const bool video = modMain::MatchesFileFilter(sourcePath, modMain::VideoFileTypes);
    if (video) t.Text = UiText(kind == 1 ? UiTextId::VideoStream : UiTextId::AudioStream) + ": " + std::string(number);
    t.Comment = "-map " + std::string(number) + (kind == 1 ? ":0.0" : ":0.1");
    return t;
}

void ApplyStreamChoice(controls::ctlListbox& tasks, int kind, std::string_view number, std::int32_t color) {
    const std::int32_t i = tasks.ListIndex();
    if (i < 0 || i >= tasks.ListCount()) return;
    // Refresh is held back while the three tag values change and turned on again afterwards, so
    // the row is not drawn half changed.
    tasks.SetRefresh(false);
    const StreamChoiceTags t = StreamChoiceFor(kind, number, tasks.PathFromIndex(i));
    if (kind == 1) {
        tasks.SetTag1Text(i, t.Text);
        tasks.SetTag1Comment(i, t.Comment);
        tasks.SetTag1Color(i, color);
    } else {
        tasks.SetTag2Text(i, t.Text);
        tasks.SetTag2Comment(i, t.Comment);
        tasks.SetTag2Color(i, color);
    }
    tasks.SetRefresh(true);
}

void MediaInfoPage(InfoPanel& panel, MainWindowView& view) {
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int listLeft = 30, listWidth = w - 60;
    if (controls::ctlListbox* list = view.Listbox(4)) {
        PlacePageList(*list, view, 450, 1800);
        for (const controls::AddItemArgs& r : MediaInfoRows(view.EngineFilename(), view.EngineStreamInfo()))
            list->AddItem(r);
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    panel.SetButton(0, UiText(UiTextId::Copy), "copymediainfo");
    panel.SetButton(1, UiText(UiTextId::Ok), "cancel");
    panel.SetButtonCount(2);
    for (int i = 0; i < 2; ++i)
        panel.MoveButton(i, listLeft + listWidth - (2 - i) * 180 - (1 - i) * 6, h + 25, 180, 25);
}

// The checks run before any menu opens, so another button, another page, a missing chooser or an
// index outside the list does nothing. Path and stream number are copied out of the row first, and
// nothing is read from that list once the menu has closed.
void MediaInfoListMouseUp(MainWindowView& view, int button, int index, const PopupChooser& choose) {
    try {
        if (button != 2 || PageNumberOf(view.PanelTag()) != 5 || !choose) return;
        controls::ctlListbox* list = view.Listbox(4);
        if (!list || index < 0 || index >= list->ListCount()) return;
        const std::string key = list->ListKey(index);
        if (key == "filepath") {
            const std::string path = list->PathFromIndex(index);
            const int c = choose({UiText(UiTextId::OpenWithSystem), UiText(UiTextId::OpenContainingFolder)},
                                 {false, false});
            auto& shell = platform::system::CurrentShellLauncher();
            if (c == 0) shell.Open(path);
            if (c == 1) {
                // "/films/a.mkv" opens "/films", "/a.mkv" opens "/" because the part before its
                // slash is empty, and a bare name opens ".".
                const std::size_t slash = path.rfind('/');
                shell.Open(slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                        : path.substr(0, slash));
            }
            return;
        }
        const int kind = key == "mediainfo1" ? 1 : key == "mediainfo2" ? 2 : 0;
        if (kind == 0) return;
        const std::string n = engine::GetStreamNumber(list->List(index));
        if (!IsSimpleStreamNumber(n)) return;
        // With one stream of the kind there is nothing to choose, so the item is shown disabled.
        // The flag is tested again after the menu, so a chooser that still gives 0 changes
        // nothing.
        const bool single = StreamCountOf(view.EngineStreamInfo(), kind == 1 ? "Video:" : "Audio:") <= 1;
        const int c =
            choose({UiText(kind == 1 ? UiTextId::SetDefaultVideoStream : UiTextId::SetDefaultAudioStream)}, {single});
        if (c != 0 || single) return;
        if (controls::ctlListbox* tasks = view.Listbox(2))
            ApplyStreamChoice(*tasks, kind, n, modMain::Program().ThemeColors.ThemeTagColor);
    } catch (...) {
    }
}

}  // namespace vyx::panels::info
