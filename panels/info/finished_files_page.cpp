/*
 * Builds the page that lists what a run produced and keeps its copy button in step with the space
 * in the transfer folder. FinishedFilesPage fills list 4 with file rows or, when there were no
 * outputs, with help rows, then sets up five buttons and ends with a space check.
 * CheckTransferSpace adds up the ticked rows, reads the folder from the caption of button 4 and
 * recolours button 3, so both the rows and that caption have to be in place first. The check runs
 * again when the list's items change, and the folder is kept in the settings under
 * kTransferFolderKey.
 */
#include "panels/info/finished_files_page.h"

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/file_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/page_list.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/files/disk_space.h"
#include "platform/files/drives.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

// The folder test matters because a folder path must not be counted as an output, whatever
// FileExists answers for it.
bool IsFile(const std::string& p) { return !p.empty() && modMain::FileExists(p) && !modMain::FolderExists(p); }

// Packs a colour with red in the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(0, 255, 0) is 65280.
std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace

std::vector<controls::AddItemArgs> FinishedFileRows(const std::vector<std::string>& outputs) {
    std::vector<controls::AddItemArgs> rows;
    for (const std::string& path : outputs) {
        if (!IsFile(path)) continue;
        controls::AddItemArgs r;
        // Splits at the last slash: "out/a/clip.mp4" shows "clip.mp4" with the comment "out/a". A
        // path without a slash is shown whole with an empty comment.
        const std::size_t slash = path.rfind('/');
        r.Text = slash == std::string::npos ? path : path.substr(slash + 1);
        r.TextComment = slash == std::string::npos ? std::string() : path.substr(0, slash);
        r.ShowTextComment = true;
        // The full path travels with the row, since the space check needs it to find the file's
        // size again.
        r.TextPath = path;
        // Rows start ticked, so the page's first space check counts all the listed files.
        r.ItemChecked = true;
        r.Title = modMain::FormatFileSize(path);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<controls::AddItemArgs> NoOutputRows(std::int32_t variant, bool avsEnabled, const std::string& outputMode) {
    std::vector<controls::AddItemArgs> rows;
    auto add = [&](UiTextId title, UiTextId text, UiTextId comment) {
        controls::AddItemArgs r;
        r.Title = UiText(title);
        r.Text = UiText(text);
        r.TextComment = UiText(comment);
        r.ShowTextComment = true;
        rows.push_back(std::move(r));
    };
    // The problem row comes first and does not depend on the arguments. With AviSynth on, the mode
    // "MoveTo" and a variant outside the three below, 1 + 6 + 1 = 8 rows result; with AviSynth off
    // and the mode "MP4" there are 6.
    add(UiTextId::Question, UiTextId::NoFilesCreated, UiTextId::CheckWhyNoFilesNote);
    const bool advice = variant != modMain::BackdropVariant && variant != modMain::CaptionFormatsVariant &&
                        variant != modMain::CaptionTimingVariant;
    if (advice) {
        add(UiTextId::Suggestion, UiTextId::TroubleCodecTitle, UiTextId::TroubleCodecText);
        if (avsEnabled) add(UiTextId::Suggestion, UiTextId::TroubleAvsTitle, UiTextId::AviSynthRequiredNote);
        add(UiTextId::Suggestion, UiTextId::TroubleFormatTitle, UiTextId::TroubleFormatText);
        add(UiTextId::Suggestion, UiTextId::TroubleDamageTitle, UiTextId::TroubleDamageText);
        add(UiTextId::Suggestion, UiTextId::TroubleOutputModeTitle, UiTextId::TroubleOutputModeText);
        add(UiTextId::Suggestion, UiTextId::TroubleHelpTitle, UiTextId::TroubleHelpText);
    }
    // Lower-casing lets "CopyTo" and "copyto" match alike. This hint stands outside the advice
    // test, so the three excluded variants get it too.
    const std::string mode = vb::LCase(outputMode);
    if (mode == "copyto" || mode == "moveto")
        add(UiTextId::Suggestion, UiTextId::TroubleCopyTitle, UiTextId::TroubleCopyText);
    return rows;
}

// Green stands for a fit and red for none. In both cases the back colour is adjusted more strongly
// than the theme colour.
CopyButtonColours CopyButtonColoursFor(bool fits) {
    if (fits) return {modMain::AdjustBrightness(Rgb(0, 255, 0), -0.5f), modMain::AdjustBrightness(Rgb(0, 255, 0), -0.35f)};
    return {modMain::AdjustBrightness(Rgb(255, 0, 0), -0.3f), modMain::AdjustBrightness(Rgb(255, 0, 0), -0.2f)};
}

bool TransferFits(std::uint64_t total, const std::string& folder) {
    // Free space starts at 0, so an empty or missing folder and a failed disk query all end as
    // "does not fit".
    std::uint64_t free = 0;
    // Never the space of another file system: no folder, no room.
    if (!folder.empty() && modMain::FolderExists(folder))
        if (auto space = platform::files::GetDiskSpace(folder)) free = space->free;
    // With nothing ticked the total is 0 and the answer is false, which paints the button red. A
    // total equal to the free space is also refused.
    return total > 0 && total < free;
}

bool CheckTransferSpace(InfoPanel& panel, MainWindowView& view) {
    try {
        std::uint64_t total = 0;
        if (controls::ctlListbox* list = view.Listbox(4))
            for (std::int32_t i = 0; i < list->ListCount(); ++i) {
                const std::string path = list->PathFromIndex(i);
                // The file is tested again here because it may have gone since the row was added;
                // such a row adds nothing.
                if (list->ListIndexChecked(i) && IsFile(path)) total += modMain::GetFileSize64(path);
            }
        const bool fits = TransferFits(total, panel.Button(4).Caption);
        const CopyButtonColours c = CopyButtonColoursFor(fits);
        PageButtonModel& b = panel.Button(3);
        // Refresh stays off while the colours change and is switched on before SyncButton hands
        // the finished model to the window.
        b.Refresh = false;
        b.Style = modMain::Program().ThemeStyle;
        b.ForeColor = modMain::Program().ThemeColors.ThemeTextColor;
        b.BackColor = c.Back;
        b.ThemeColor = c.Theme;
        b.Refresh = true;
        panel.SyncButton(3);
        return fits;
    } catch (...) {
        // A failure counts as "does not fit", so callers get an answer and no exception.
        return false;
    }
}

void FinishedFilesPage(InfoPanel& panel, MainWindowView& view) {
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int left = 30, top = 30, width = w - 60, height = h - 162;
    const float tx = platform::ui::TwipsPerPixelX();
    const std::vector<std::string> outputs = view.RunOutputList();
    if (controls::ctlListbox* list = view.Listbox(4)) {
        PlacePageList(*list, view, 450, 2400, 162);
        // Ticking and selecting make sense for file rows alone; the help rows get neither.
        const bool made = !outputs.empty();
        list->SetShowCheckBox(made);
        list->SetSelectable(made);
        const auto rows = made ? FinishedFileRows(outputs)
                               : NoOutputRows(modMain::Program().ProductVariant, view.EngineAVSEnabled(),
                                              modCore::dialogs::Stored("OutputMode", "MP4"));
        for (const controls::AddItemArgs& r : rows) list->AddItem(r);
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    panel.SetButton(0, UiText(UiTextId::DeleteAll), "deletelist");
    panel.SetButton(1, UiText(UiTextId::SaveList), "savelist");
    panel.SetButton(2, UiText(UiTextId::Close), "cancel");
    // The count covers the three footer buttons and leaves out buttons 3 and 4. The panel's
    // closing stage lifts just the counted ones, so the footer starts below the panel while the
    // copy row is placed at its final height.
    panel.SetButtonCount(3);

    const int rowTop = top + height + 7;
    PageButtonModel& copy = panel.Button(3);
    copy.Tag = "copynow";
    copy.Visible = true;
    copy.Mode = 0;
    copy.Title.clear();
    // Converts twips to pixels: at 15 twips per pixel, 960 gives 64.
    copy.TitleWidth = vb::CLng(960 / tx);
    copy.ShowDropArrow = false;
    copy.Caption = UiText(UiTextId::CopyNow);
    copy.EmptyCaptionText.clear();
    copy.Value = 0;
    copy.Max = 100;
    copy.Refresh = true;
    // For a client width of 800 the button spans 620 to 770, and the folder button, 156 narrower
    // than the list, spans 30 to 614. That leaves a gap of 6.
    panel.MoveButton(3, left + width - 150, rowTop, 150, 25);

    PageButtonModel& folder = panel.Button(4);
    folder.Tag = "folder";
    folder.Visible = true;
    folder.Mode = 6;
    folder.Title = UiText(UiTextId::CopyToDevice);
    folder.TitleWidth = vb::CLng(3000 / tx);
    folder.ShowDropArrow = true;
    folder.EmptyCaptionText = UiText(UiTextId::OutputToSourceFolder);
    folder.Value = 0;
    folder.Max = 100;
    folder.Refresh = true;
    // A stored folder wins over the transfer drive, though the drive search runs either way
    // because it is an argument.
    folder.Caption = modCore::dialogs::Stored(kTransferFolderKey, platform::files::FindTransferDrive());
    // Called by hand so that a folder found by default is stored at once. It needs the "folder"
    // tag set above.
    PageButtonValueChange(panel, 4);
    panel.MoveButton(4, left, rowTop, width - 156, 25);

    // Places three buttons of 150 with gaps of 6, flush right: for a width of 800 they start at
    // 308, 464 and 620. The page's rise of 8 over 15 steps lifts them from h + 25 to h - 95, just
    // under the copy row, which ends at h - 100.
    for (int i = 0; i < 3; ++i) panel.MoveButton(i, left + width - (3 - i) * 150 - (2 - i) * 6, h + 25, 150, 25);
    // Comes last because it reads the rows and the folder caption, and it also sends button 3 to
    // the window again with its colours.
    CheckTransferSpace(panel, view);
}

void FinishedListItemChange(InfoPanel& panel, MainWindowView& view) {
    // List 4 is shared with other pages, so the tag decides whether its change concerns the
    // transfer at all.
    if (PageNumberOf(view.PanelTag()) == 12) CheckTransferSpace(panel, view);
}

void PageButtonValueChange(InfoPanel& panel, int index) {
    try {
        // The range is tested before Button is called with the index.
        if (index < 0 || index >= kPageButtons) return;
        if (vb::LCase(panel.Button(index).Tag) == "folder")
            modCore::dialogs::Store(kTransferFolderKey, panel.Button(4).Caption);
    } catch (...) {
    }
}

}  // namespace vyx::panels::info
