/*
 * Supplies the content of the simpler panel pages and the table that ties page numbers to content
 * functions. A content function runs after the panel has styled its lists and buttons: it draws
 * into the view, fills buttons with SetButton, gives their number with SetButtonCount and places
 * them with MoveButton. Button rows are placed at or below the panel's bottom edge, since the
 * panel lifts them by the page's rise afterwards. The thanks page is built in two parts, its
 * header at once and its tool rows later through AddThanksRows.
 */
#include "panels/info/info_pages.h"

#include "panels/info/choice_pages.h"
#include "panels/info/finished_files_page.h"
#include "panels/info/log_page.h"
#include "panels/info/media_info_page.h"
#include "panels/info/presets_page.h"
#include "panels/info/profiles_page.h"
#include "panels/info/compare_page.h"
#include "panels/info/crop_page.h"
#include "panels/info/settings_page.h"

#include "app/catalogue/ui_text.h"
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/file_version.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

int Round(double v) { return vb::CLng(v); }

// Three buttons a row, 45 pixels from both sides and 6 apart.
int GridWidth(int w) { return Round((w - 90 - 12) / 3.0); }
// The column is i % 3, so button 3 starts the second row under button 0. For a width of 800 the
// buttons are 233 wide and start at 45, 284 and 523.
int GridLeft(int w, int i) { return (GridWidth(w) + 6) * (i % 3) + 45; }

// These theme styles draw their cards with a corner radius of 0; the others use 3.
bool SquareCorners(int ts) { return ts == 10 || ts == 25 || ts == 26 || ts == 27; }

}  // namespace

// A plate 120 high, centred at 40 percent of the height: for 800 by 600 it runs from 160, 180 to
// 640, 300.
PanelRect AboutPlate(int w, int h) {
    return {Round(w * 0.2), Round(h * 0.4 - 60), Round(w * 0.8), Round(h * 0.4 + 60)};
}
// The same size as the about plate but centred at half the height: for 800 by 600 it runs from
// 160, 240 to 640, 360.
PanelRect ThemeCard(int w, int h) {
    return {Round(w * 0.2), Round(h * 0.5 - 60), Round(w * 0.8), Round(h * 0.5 + 60)};
}
PanelRect TextBoxOf(const PanelRect& r) { return {r.Left + 10, r.Top + 10, r.Right - 10, r.Bottom - 5}; }

std::string InstallerOf(std::string_view word) {
    const auto& t = modMain::Program().ToolPaths;
    // A word other than these two leaves the path empty, and the result is then "" without a look
    // at the disk.
    const std::string& path = word == "codec" ? t.KlmCodecPath : word == "avs" ? t.AviSynthSetupPath : std::string();
    return !path.empty() && modMain::FileExists(path) && !modMain::FolderExists(path) ? path : std::string();
}

std::string AddressOf(std::string_view word) {
    std::string_view key = word == "home"        ? kHomePageKey
                           : word == "updatelog" ? kUpdateLogKey
                           : word == "codec"     ? kCodecDownloadKey
                           : word == "avs"       ? kAviSynthDownloadKey
                           : word == "donation"  ? kDonationPageKey
                                                 : std::string_view();
    // An unknown word gives an empty key and returns before the settings are asked.
    return key.empty() ? std::string() : modCore::dialogs::Stored(key, "");
}

// Draws the plate before the texts that lie on it, then offers the buttons. The list colours it
// asks the panel for are set by StyleControls, which runs before a page's content.
void AboutPage(InfoPanel& panel, MainWindowView& view) {
    const modMain::ProgramState& p = modMain::Program();
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int ts = p.ThemeStyle;
    const PanelRect plate = AboutPlate(w, h);
    RectangleDrawing r;
    r.Box = plate;
    r.BrushType = 3;
    r.GradientMode = 1;
    // Start and end share one colour, so the gradient shows in the alpha alone: from 230 to 150 in
    // style 15, and flat at 150 in the others.
    r.StartColor = r.EndColor = r.BorderColor = panel.ListBackColor();
    r.BorderColor3D = 0;
    r.Radii.fill(SquareCorners(ts) ? 0 : 3);
    r.PenWidth = 1;
    r.PenType = 1;
    r.AlphaStart = ts == 15 ? 230 : 150;
    r.AlphaEnd = 150;
    r.AlphaBorder = r.AlphaBorder3D = (ts == 15 || ts == 10) ? 230 : 90;
    view.DrawRectangle(r);
    // Both texts use the same box and are kept apart by their alignment, 3 for the version and 5
    // for the name.
    auto text = [&](const std::string& s, double size, int alpha, int alignment) {
        TextDrawing t;
        t.Text = s;
        t.Box = TextBoxOf(plate);
        t.FontName = p.UiFontName;
        t.FontSize = size;
        t.GradientMode = 1;
        t.Color1 = t.Color2 = panel.ListForeColor();
        t.OutlineColor = panel.ListBackColor();
        t.ShadowColor = 2;
        t.Alpha1 = t.Alpha2 = alpha;
        t.OutlineAlpha = t.ShadowAlpha = 90;
        t.Outline = 1;
        t.ShowShadow = false;
        t.Alignment = alignment;
        view.DrawText(t);
    };
    text(p.VersionText, p.UiFontSize * 1.25, 210, 3);
    text(p.DisplayName, p.UiFontSize * 2.0, 255, 5);

    // The offered flag says whether the product variant has a use for the button. Whether it can
    // open something at the moment is tested separately in the loop.
    const auto& f = p.VariantFeatures;
    struct B {
        UiTextId caption;
        const char* word;
        bool offered;
    } const buttons[] = {
        {UiTextId::VisitDownloadPage, "home", true},
        {UiTextId::UpdateLogAndDownload, "updatelog", true},
        {UiTextId::SponsorProgram, "donation", true},
        {UiTextId::InstallCodecPack, "codec", f.PlayerFeatures[0] || f.AcceptVideoFiles || f.AcceptAudioFiles},
        {UiTextId::InstallAviSynth, "avs", f.PlayerFeatures[0] || f.AcceptVideoFiles},
        {UiTextId::Close, "cancel", true},
    };
    for (int i = 0; i < 6; ++i) {
        const B& b = buttons[i];
        const std::string_view word = b.word;
        // A button that would open nothing is not offered; its place stays empty.
        bool opens = true;
        if (word == "home" || word == "updatelog") opens = !AddressOf(word).empty();
        // The donation button needs an account as well as an address; one without the other keeps
        // it hidden.
        if (word == "donation")
            opens = !AddressOf(word).empty() && !modCore::dialogs::Stored(kDonationAccountKey, "").empty();
        // Either an installer on disk or a stored download address is enough.
        if (word == "codec" || word == "avs") opens = !InstallerOf(word).empty() || !AddressOf(word).empty();
        // A hidden button still gets its caption, tag and grid place, so the other buttons do not
        // shift.
        panel.SetButton(i, UiText(b.caption), b.word, b.offered && opens);
    }
    panel.SetButtonCount(6);
    const int bw = GridWidth(w);
    // Two rows of 32 with a gap of 6, placed below the panel. The rise of 17 over 15 steps lifts
    // them by 255, so they end at h - 223 and h - 185.
    for (int i = 0; i < 6; ++i) panel.MoveButton(i, GridLeft(w, i), i < 3 ? h + 32 : h + 70, bw, 32);
}

void StartChooserPage(InfoPanel& panel, MainWindowView& view) {
    // The fourth button depends on the variant: it leads to the profiles where the variant has a
    // profile list, and to the settings otherwise. Caption and tag must switch together.
    const bool profiles = modMain::Program().VariantFeatures.ProfileListEnabled;
    panel.SetButton(0, UiText(UiTextId::QuickDirectJoin), "join");
    panel.SetButton(1, UiText(UiTextId::QuickDirectCut), "split");
    panel.SetButton(2, UiText(UiTextId::QuickConvert), "formats");
    panel.SetButton(3, UiText(profiles ? UiTextId::QuickPresetProfile : UiTextId::Settings),
                    profiles ? "profiles" : "option");
    panel.SetButton(4, UiText(UiTextId::DontShowAgain), "dontshow");
    panel.SetButton(5, UiText(UiTextId::QuickNotNow), "cancel");
    panel.SetButtonCount(6);
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int bw = GridWidth(w);
    // The second row starts at h + 78, which leaves 6 below the first. A rise of 23 lifts both
    // rows by 345.
    for (int i = 0; i < 6; ++i) panel.MoveButton(i, GridLeft(w, i), i < 3 ? h + 36 : h + 36 * 2 + 6, bw, 36);
}

// Serves two pages; the page number, set by the panel before the content runs, decides whether OK
// means reset or exit.
void ConfirmPage(InfoPanel& panel, MainWindowView& view) {
    panel.SetButton(0, UiText(UiTextId::Ok), panel.Page() == 3 ? "reset" : "exit");
    panel.SetButton(1, UiText(UiTextId::Cancel), "cancel");
    panel.SetButtonCount(2);
    const int w = view.ClientWidth(), h = view.ClientHeight();
    // Two stacked buttons, 420 wide and centred: for a width of 800 they start at 190. The step of
    // 44 leaves 12 between them.
    for (int i = 0; i < 2; ++i) panel.MoveButton(i, Round((w - 420) / 2.0), h + 44 * i, 420, 32);
}

// Takes its colours from the program's theme and not from the list look. The panel draws no
// dressed background and no title for this page, so the card is all it adds.
void ThemeCardPage(InfoPanel& panel, MainWindowView& view) {
    const modMain::ProgramState& p = modMain::Program();
    const auto& c = p.ThemeColors;
    const PanelRect card = ThemeCard(view.ClientWidth(), view.ClientHeight());
    RectangleDrawing r;
    r.Box = card;
    r.BrushType = 3;
    r.GradientMode = 1;
    r.StartColor = r.EndColor = r.BorderColor = c.ThemeBaseColor;
    r.PenWidth = 1;
    r.PenType = 1;
    r.BorderColor3D = 0;
    r.Radii.fill(SquareCorners(p.ThemeStyle) ? 0 : 3);
    r.AlphaStart = r.AlphaEnd = r.AlphaBorder = r.AlphaBorder3D = 210;
    view.DrawRectangle(r);
    TextDrawing t;
    t.Text = UiText(UiTextId::PleaseWait);
    t.Box = TextBoxOf(card);
    t.FontName = p.UiFontName;
    t.FontSize = p.UiFontSize * 2.0;
    t.Color1 = t.Color2 = c.ThemeTextColor;
    t.Alpha1 = t.Alpha2 = 255;
    t.OutlineColor = c.ThemeBaseColor;
    t.OutlineAlpha = 90;
    t.Outline = 1;
    t.ShadowColor = 2;
    t.ShadowAlpha = 90;
    t.Alignment = 5;
    view.DrawText(t);
    // With no buttons counted, the closing stage has none to lift.
    panel.SetButtonCount(0);
}

void ThanksPage(InfoPanel& panel, MainWindowView& view) {
    const int w = view.ClientWidth(), h = view.ClientHeight();
    if (controls::ctlListbox* list = view.Listbox(4)) {
        list->MovePixels(30, 30, w - 60, h - 132);
        const float ty = platform::ui::TwipsPerPixelY(), tx = platform::ui::TwipsPerPixelX();
        // Room for two text lines plus 420 twips: at 15 twips per pixel and a font size of 9 this
        // is (270 + 420) / 15 = 46 pixels.
        const int item = Round((ty * 2 * modMain::Program().UiFontSize + 420) / ty);
        list->SetItemHeight(item);
        list->SetExpandItemHeight(item);
        list->SetTitleStyle(2);
        list->SetTitleWidth(Round(1800 / tx));
        list->SetEditable(false);
        list->SetShowItemHoverShadow(false);
        list->SetLocked(true);
        list->SetDefaultNullListText("");
        // Just the heading is added here. The tool rows need version texts, which are read by
        // running the tools, so they follow once the page is on screen.
        controls::AddItemArgs header;
        header.ModeStyle = 100;
        header.Title = UiText(UiTextId::ThanksNote);
        header.Enable = true;
        header.PBMax = 100;
        list->AddItem(header);
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    panel.SetButton(0, UiText(UiTextId::Ok), "cancel");
    panel.SetButtonCount(1);
    // The right edge falls at w - 30, level with the list's. A rise of 8 brings the top to h - 95,
    // 7 below the list.
    panel.MoveButton(0, w - 210, h + 25, 180, 25);
}

// Built anew on each call, so it follows the tool paths as they are at that moment. The log and
// the thanks page share it.
std::vector<ThankedTool> ThankedTools() {
    const auto& t = modMain::Program().ToolPaths;
    const std::string realMedia = "https://www.realnetworks.com/";
    // Labels that a version follows end in a space, because the version is appended directly. The
    // library's name is joined to the tools folder without a separator, so that folder must end in
    // one; an empty folder gives an empty path, which ToolThere turns down.
    return {
        {"FFmpeg ", t.FFmpegPath, "https://ffmpeg.org/"},
        {"MEncoder ", t.MEncoderPath, "https://www.mplayerhq.hu/"},
        {"MP4Box ", t.MP4BoxPath, "https://gpac.io/"},
        {"Mkvmerge ", t.MkvMergePath, "https://mkvtoolnix.download/"},
        {"RealProducer ", t.ProducerPath, realMedia},
        {"RealMedia Editor", t.RmEditorPath, realMedia, true},
        {"AsfBin ", t.AsfBinPath, ""},
        {"FAAC ", modMain::Program().ToolsFolder.empty() ? std::string() : modMain::Program().ToolsFolder + "libfaac.dll",
         "https://sourceforge.net/projects/faac/", false, true},
    };
}

namespace {

// Tested before a version is asked for, so a tool that is not installed is never run.
bool ToolThere(const ThankedTool& tool) { return !tool.Path.empty() && modMain::FileExists(tool.Path); }

// The tool's label followed by its version (a library's file version; none
// for a tool that has no version to read).
std::string LabelWithVersion(const ThankedTool& tool, MainWindowView& view) {
    if (tool.FileVersion) return tool.Label + modMain::GetFileVersionText(tool.Path, 0);
    if (tool.NoVersion) return tool.Label;
    return tool.Label + view.ToolVersion(tool.Path);
}

}  // namespace

void LogToolVersions(MainWindowView& view) {
    try {
        // Each version runs the tool: without the log nothing is run.
        if (!modMain::FileExists(modMain::DiagnosticsLogPath())) return;
        for (const ThankedTool& tool : ThankedTools()) {
            // Reading versions one after another takes time; pumping between the tools keeps the
            // window answering.
            view.Pump();
            if (ToolThere(tool)) view.Log(LabelWithVersion(tool, view) + " by " + tool.Address);
        }
    } catch (...) {
    }
}

void AddThanksRows(MainWindowView& view) {
    try {
        for (const ThankedTool& tool : ThankedTools()) {
            view.Pump();
            // Tested after the pump because the messages may have closed or changed the page. List
            // 4 is shared, so a late row would land in another page's list.
            if (PageNumberOf(view.PanelTag()) != 14) return;
            if (!ToolThere(tool)) continue;
            controls::AddItemArgs row;
            // This key is what marks the row as a link for ThanksListMouseUp, which reads the
            // address back from the row's comment.
            row.ListKey = "link";
            row.Text = LabelWithVersion(tool, view);
            row.TextComment = tool.Address;
            row.ShowTextComment = true;
            row.Title = UiText(UiTextId::Thanks);
            row.PBMax = 100;
            if (controls::ctlListbox* list = view.Listbox(4)) list->AddItem(row);
        }
    } catch (...) {
    }
}

// Acts on rows keyed "link", so a release on the thanks header, outside the rows or on another
// page does nothing. The user must agree before the address is opened.
void ThanksListMouseUp(MainWindowView& view, int index) {
    try {
        const int page = PageNumberOf(view.PanelTag());
        if (page != 1 && page != 14) return;
        controls::ctlListbox* list = view.Listbox(4);
        if (!list || index < 0 || index >= list->ListCount() || list->ListKey(index) != "link") return;
        const std::string address = list->ListComment(index);
        // A tool without a known project page still has a row, but there is nothing to open.
        if (address.empty()) return;
        if (!modCore::dialogs::AskYes(UiText(UiTextId::VisitLinkAsk) + "\r\n" + address, true)) return;
        platform::system::CurrentShellLauncher().Open(address);
    } catch (...) {
    }
}

// Must run before a page is shown: a number without content gets its background and title and
// nothing else. The numbers have to agree with the titles in FactsOf; 9 is in neither table.
void RegisterBuiltInPages() {
    RegisterPage(1, AboutPage);
    RegisterPage(2, StartChooserPage);
    RegisterPage(3, ConfirmPage);
    RegisterPage(4, ProfilesPage);
    RegisterPage(5, MediaInfoPage);
    RegisterPage(6, SettingsPage);
    RegisterPage(7, MoreFormatsPage);
    RegisterPage(8, DiscPage);
    RegisterPage(10, ThemeCardPage);
    RegisterPage(11, LogPage);
    RegisterPage(12, FinishedFilesPage);
    RegisterPage(13, ConfirmPage);
    RegisterPage(14, ThanksPage);
    RegisterPage(15, ComparePage);
    RegisterPage(16, PresetsPage);
    RegisterPage(17, CropPage);
}

}  // namespace vyx::panels::info
