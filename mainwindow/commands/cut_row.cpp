// The cut and output row: the cut fields and the player's cut points follow
// each other (an equal value ends the exchange), the small buttons take the
// player's position or reset a time, the folder field picks, resets and
// opens its folder, the format field's menu sets the output format.
#include <cmath>
#include <string>

#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/time_routines.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "panels/info/folder_picker.h"
#include "panels/main_window_view.h"
#include "panels/settings/settings_commands.h"
#include "platform/runtime/vb.h"
#include "platform/ui/message_box.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::taskrun::RunSetting;
using vyx::mainwindow::Guarded;
using vyx::mainwindow::SaveValue;

constexpr const char* kSourceFolderNote =
    "请注意：保存目录被设置为来源文件目录，所有被转换输出的文件将保存在来源文件目录下。";
constexpr const char* kRightClickHint = "点击鼠标右键可以显示快捷菜单。";



// In this mode the end field holds the time cut off the tail, not a position, so both directions
// of the exchange subtract it from the duration. The setting is read on each call, so a change of
// mode counts at once.
bool TrimMode() { return RunSetting("SplitMode", "点到点") == "去头尾"; }

// Seconds become a time text through whole milliseconds.
std::string TimeText(double seconds) {
    // NaN and infinity become 0, since converting them to an integer is undefined. Other values
    // round to the nearest millisecond: 1.2346 gives 1235 and so "00:00:01,235".
    if (!std::isfinite(seconds)) seconds = 0;
    return modMain::FormatTimeString(static_cast<std::int32_t>(std::nearbyint(seconds * 1000)), true, ",");
}
double Seconds(const std::string& text) { return modMain::ParseTimeString(text, true, ","); }

}  // namespace

// The handlers of ValueChange and TagChange set off one another, so each catches its own
// exceptions and none travels back through the control that raised the event.
void frmMain::ConnectCutRow() {
    ctlButton5.On(&Button::Click, [this](int i) { ctlButton5_Click(i); });
    ctlButton5.On(&Button::ValueChange, [this](int i) {
        try {
            ctlButton5_ValueChange(i);
        } catch (...) {
        }
    });
    ctlButton5.On(&Button::InputError, [this](int i, std::int16_t key) { ctlButton5_InputError(i, key); });
    ctlButton5.On(&Button::MouseUp,
                  [this](int i, std::int16_t b, std::int16_t s, float x, float y) { ctlButton5_MouseUp(i, b, s, x, y); });
    // Only a player that exists by now is connected, so it must be created before this call.
    if (ctlDSPlayer1) ctlDSPlayer1->TagChange.Connect([this] {
            try {
                ctlDSPlayer1_TagChange();
            } catch (...) {
            }
        });
}

// Narrower than the test in Screenshot, which accepts any status other than 0.
bool frmMain::PlayerRuns() const {
    if (!ctlDSPlayer1) return false;
    const std::int32_t s = ctlDSPlayer1->Status();
    return s == 1 || s == 2;
}

// Buttons 0 and 2 take the player's position as start and end, buttons 1 and 3 set the start and
// end field back to zero. The first pair writes to the player only, and the fields follow through
// TagChange. The captions are saved at the end in every case, even when no file was open.
void frmMain::ctlButton2_Click(int Index) {
    if (Index < 0 || Index > 3) return;
    Pump();
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    Guarded([&] {
        if (Index == 0 || Index == 2) {
            if (!PlayerHasFile()) {
                AddInfo("问题 | 请先播放媒体文件", "", -1, "", true);
            } else if (Index == 0) {
                pl->SetSetTagStart(pl->Position());
            } else {
                pl->SetSetTagEnd(pl->Position());
            }
        } else if (Button* field = ctlButton5[Index == 1 ? 0 : 1]) {
            field->SetCaption(modMain::FormatTimeString(0, true, ","));
        }
    });
    auto caption = [this](int i) { return ctlButton5[i] ? ctlButton5[i]->Caption() : std::string(); };
    Guarded([&] { SaveValue("SplitTimeStart", caption(0)); });
    Guarded([&] { SaveValue("SplitTimeEnd", caption(1)); });
    Guarded([&] { SaveValue("SplitPart", caption(2)); });
}

// Player to fields. A caption is written only when its text differs, which ends the exchange: a
// new caption raises ValueChange, that may set the tag, and the tag leads back here.
void frmMain::ctlDSPlayer1_TagChange() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl || !PlayerRuns()) return;
    if (Button* start = ctlButton5[0]) {
        const std::string text = TimeText(pl->SetTagStart());
        if (start->Caption() != text) start->SetCaption(text);
    }
    // Tested again because the new start caption may have run other handlers in between.
    if (!ctlDSPlayer1) return;
    if (Button* end = ctlButton5[1]) {
        // With a duration of 100 s and an end tag at 90 s the field shows 10 s in trim mode and 90
        // s otherwise.
        const double v = TrimMode() ? pl->Duration() - pl->SetTagEnd() : pl->SetTagEnd();
        const std::string text = TimeText(v);
        if (end->Caption() != text) end->SetCaption(text);
    }
}

// Fields to player, and the place where each field is saved. The player is touched only while it
// runs, but the setting is stored in any case.
void frmMain::ctlButton5_ValueChange(int Index) {
    if (Index < 0 || Index > 4) return;
    Button* field = ctlButton5[Index];
    if (!field) return;
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    switch (Index) {
        case 0:
            Guarded([&] {
                if (PlayerRuns()) {
                    const double v = Seconds(field->Caption());
                    // A tag finer than a millisecond differs from its own caption: 1.2346 shows as
                    // 1,235, so the tag is set once more to 1.235. The text then stays the same
                    // and the exchange ends.
                    if (pl->SetTagStart() != v) pl->SetSetTagStart(v);
                }
            });
            Guarded([&] { SaveValue("SplitTimeStart", field->Caption()); });
            break;
        case 1:
            Guarded([&] {
                if (PlayerRuns()) {
                    const double s = Seconds(field->Caption());
                    // The reverse of the sum in ctlDSPlayer1_TagChange: 10 s typed in trim mode
                    // for a file of 100 s puts the end tag at 90 s.
                    const double v = TrimMode() ? pl->Duration() - s : s;
                    if (pl->SetTagEnd() != v) pl->SetSetTagEnd(v);
                }
            });
            Guarded([&] { SaveValue("SplitTimeEnd", field->Caption()); });
            break;
        case 2: Guarded([&] { SaveValue("SplitPart", field->Caption()); }); break;
        case 3: {
            // An empty caption is a valid value and means output beside the source file, so the
            // tooltip then carries the warning about it.
            const std::string folder = field->Caption();
            Guarded([&] {
                field->SetTooltipTitle(field->Title());
                field->SetTooltip(folder.empty() ? std::string("输出到来源目录") + "\n\n" + kSourceFolderNote + "\n" +
                                                       kRightClickHint
                                                 : folder + "\n\n" + kRightClickHint);
            });
            if (Menus.mnuOpenOutputFolder) Menus.mnuOpenOutputFolder->enabled = modMain::FolderExists(folder);
            Guarded([&] { SaveValue("OutputFolder", folder); });
            break;
        }
        case 4: Guarded([&] { SaveValue("OutputMode", field->Caption()); }); break;
    }
    // Only start, end and parts belong to a task's range, so the folder and the format leave the
    // selected task alone.
    if (Index <= 2) Guarded([&] { RewriteSelectedTaskSplit(); });
}

// In the tailored build the selected task, when it is the one in the
// player, takes the row's cut range as its own.
void frmMain::RewriteSelectedTaskSplit() {
    if (!modMain::Program().VariantFeatures.TailoredBuildMode) return;
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl || !PlayerHasFile() || !ctlListbox2) return;
    const std::int32_t i = ctlListbox2->ListIndex();
    // The selected task must be the file in the player, or the range of one file would be written
    // to another.
    if (i < 0 || pl->Filename() != ctlListbox2->PathFromIndex(i)) return;
    auto title = [this](int k) { return ctlButton5[k] ? ctlButton5[k]->Title() : std::string(); };
    auto caption = [this](int k) { return ctlButton5[k] ? ctlButton5[k]->Caption() : std::string(); };
    const std::string parts = vyx::vb::CStr(vyx::vb::Val(caption(2)));
    ctlListbox2->SetListComment(i, "[ " + title(0) + " " + caption(0) + " ] - [ " + title(1) + " " + caption(1) +
                                       " ] / " + title(2) + " [ " + parts + " ]");
    // The same layout as in SegmentAsTask, with its closing bar, and the two have to stay alike.
    ctlListbox2->SetListOther(i, caption(0) + "|" + caption(1) + "|" + parts + "|");
}

// Only the folder and format fields react to a click, and neither does while the engine is
// processing.
void frmMain::ctlButton5_Click(int Index) {
    if (FFmpegX1 && FFmpegX1->Processing()) return;
    Pump();
    Button* field = ctlButton5[Index];
    if (!field || (Index != 3 && Index != 4)) return;
    if (Index == 3) {
        std::string chosen;
        Guarded([&] {
            chosen = modSelectFolder::BrowseForFolder(static_cast<std::intptr_t>(hWnd()), field->Title(),
                                                      modMain::cPath(field->Caption()), false, true);
        });
        // A cancelled dialog gives an empty text and keeps the old folder. A new caption is saved
        // through ValueChange, which also renews the tooltip.
        if (!chosen.empty()) field->SetCaption(modMain::cPath(chosen));
        return;
    }
    const std::int32_t chosen =
        field->PopupMenu(modMain::Program().FormatList, -1, "", "", "", -1, -1, static_cast<std::int64_t>(field->hWnd()));
    if (chosen < 0) return;
    // The menu's index counts the entries of this same list. The list is read again after the menu
    // closes, so the index is checked against its present length.
    const std::vector<std::string> entries = vyx::vb::Split(modMain::Program().FormatList, "|");
    if (static_cast<std::size_t>(chosen) >= entries.size()) return;
    const std::string entry = entries[static_cast<std::size_t>(chosen)];
    if (entry == "更多格式") {
        // This entry is a way to another page and not a format, so the caption stays and the old
        // format is saved again below.
        Views.ShowInfo(7, -1, true, 1);
    } else {
        field->SetCaption(entry);
        // The filters test file names, so the entry is made into one: "mp4" becomes "a.mp4". Only
        // an entry known as a video or audio type resets the settings, and a mode such as "直接剪切"
        // keeps them.
        const std::string probe = "a." + entry;
        if (vyx::vb::Len(entry) >= 2 && (modMain::MatchesFileFilter(probe, modMain::VideoFileTypes) ||
                                         modMain::MatchesFileFilter(probe, modMain::AudioFileTypes)))
            Guarded([&] { ResetSetting(true); });
    }
    Guarded([&] { SaveValue("OutputMode", field->Caption()); });
}

// An override takes over the whole job. With neither an override nor a panel view the call does
// nothing.
void frmMain::ResetSetting(bool ShowMSG) {
    if (ResetSettingOverride) {
        ResetSettingOverride(ShowMSG);
        return;
    }
    if (PanelView) modCore::ResetSetting(*PanelView, ShowMSG);
}

void frmMain::ctlButton5_InputError(int Index, int KeyAscii) {
    (void)Index;
    std::string key;
    // Codes below 128 are a single byte in UTF-8, higher ones need ChrW. Zero or a negative code
    // leaves the key out of the message.
    if (KeyAscii > 0 && KeyAscii < 128) key = std::string(1, static_cast<char>(KeyAscii));
    else if (KeyAscii > 0) key = vyx::vb::ChrW(KeyAscii);
    modMsgBoxEx::MsgBoxEx("错误的输入数值: " + key, static_cast<std::int32_t>(ui::MB_ICONERROR | ui::MB_OK),
                          modMain::Program().DisplayName, -1, -1, 0);
}

void frmMain::ctlButton5_MouseUp(int Index, int Button_, int Shift, float X, float Y) {
    (void)Shift;
    (void)X;
    (void)Y;
    if (Index != 3 || Button_ != 2) return;
    Button* field = ctlButton5[3];
    if (!field) return;
    const std::string folder = field->Caption();
    const bool exists = modMain::FolderExists(folder);
    if (Menus.mnuOpenOutputFolder) Menus.mnuOpenOutputFolder->enabled = exists;
    // One flag for each entry, separator included, where 1 switches it off. An empty folder
    // already means the source folder, so all are off. A folder that is gone cannot be opened but
    // can still be reset, hence "1|0|0".
    const std::string off = folder.empty() ? "1|1|1" : (exists ? "0|0|0" : "1|0|0");
    switch (field->PopupMenu("打开保存目录|-|输出到来源目录", -1, "", off, off)) {
        case 0:
            if (exists) vyx::mainwindow::OpenFolder(folder);
            break;
        // Clearing the caption is enough, as ValueChange stores the empty folder and renews the
        // tooltip.
        case 2: field->SetCaption(""); break;
        default: break;
    }
}
