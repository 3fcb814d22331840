// The main window's menu commands: the pages they open, the after-run word,
// the engine's priority, the theme style and colour with the palette
// squares and their flash, the player style and the window capture.
#include <chrono>
#include <ctime>

#include "app/build_values.h"
#include "app/file_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/path_routines.h"
#include "app/system_routines.h"
#include "app/theme_colors.h"
#include "app/window_capture.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/menu_rows.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"
#include "theme/theme_model.h"

namespace vyx::mainwindow {

// The word itself is what gets stored as the setting, so the table has to keep the order of the
// menu: item 4 gives "退出", while -1 and 10 both give "无".
std::string AfterRunWord(int index) {
    static constexpr const char* kWords[] = {"无", "关机", "重起", "注销", "退出", "提示", "声音", "气泡", "列表", "打开"};
    return index >= 0 && index < 10 ? kWords[index] : "无";
}

// These are the Win32 priority class flags, whose numbers do not rise with the priority; the
// ranking lies in the table's order alone.
std::int32_t PriorityClassOfItem(int index) {
    static constexpr std::int32_t kClasses[] = {0x40, 0x4000, 0x20, 0x8000, 0x80, 0x100};
    return index >= 0 && index < 6 ? kClasses[index] : 0x40;
}

std::string CaptureFileName(const std::string& displayName, const std::tm& t) {
    char when[32];
    // Hyphens stand in for colons because the text becomes part of a file name. Its 20 characters
    // and the terminator fit the buffer.
    std::strftime(when, sizeof when, "%Y-%m-%d, %H-%M-%S", &t);
    return displayName + "." + std::to_string(modMain::kVersionMajor) + "." + std::to_string(modMain::kVersionMinor) +
           ".Build." + std::to_string(modMain::kRevision) + "." + ", " + "UI, " + when + ".png";
}

}  // namespace vyx::mainwindow

namespace {
namespace ui = vyx::platform::ui;
namespace mw = vyx::mainwindow;
using mw::Guarded;

// A missing engine counts as idle.
bool Busy(const frmMain& f) { return f.FFmpegX1 && f.FFmpegX1->Processing(); }

// Radio-button behaviour: an index outside the list leaves every item unchecked.
void CheckOnly(std::vector<ui::MenuItem*>& items, int index) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->checked = static_cast<int>(i) == index;
}

}  // namespace

void frmMain::ShowPanelPage(int page) {
    Guarded([&] { Views.ShowInfo(page, -1, true, 1); });
    // Guarded separately, so the callback hears of the page even when ShowInfo failed.
    if (PanelPageShown) Guarded([&] { PanelPageShown(page); });
}

void frmMain::mnuOption_Click() { ShowPanelPage(6); }
void frmMain::mnuAbout_Click() { ShowPanelPage(1); }
void frmMain::mnuReset_Click() {
    if (!Busy(*this)) ShowPanelPage(3);
}
void frmMain::mnuVideoCompare_Click() {
    if (Busy(*this)) return;
    // The preview lets go of its file before the compare page comes up; a failure to close does
    // not keep the page away.
    Guarded([&] {
        if (ctlDSPlayer1) ctlDSPlayer1->CloseFile();
    });
    ShowPanelPage(15);
}
void frmMain::mnuOpenOutputFolder_Click() {
    // The output folder is read from the caption of this button; an empty caption or a folder that
    // does not exist ends the command silently.
    const std::string folder = ctlButton5[3] ? ctlButton5[3]->Caption() : std::string();
    if (folder.empty() || !modMain::FolderExists(folder)) return;
    mw::OpenFolder(folder);
}

void frmMain::mnuScheduledTasks_Click(int Index) {
    CheckOnly(Menus.mnuScheduledTasks, Index);
    Guarded([&] { mw::SaveValue("ConvertFinished", mw::AfterRunWord(Index)); });
    Guarded([&] { MenuBar.Refresh(); });
}

void frmMain::mnuThreadPriority_Click(int Index) {
    CheckOnly(Menus.mnuThreadPriority, Index);
    // Stores the item's index, not the priority class, so a reader of the setting has to map it
    // through PriorityClassOfItem.
    Guarded([&] { mw::SaveValue("ThreadPriority", std::to_string(Index)); });
    Guarded([&] {
        if (FFmpegX1) FFmpegX1->SetPriority(mw::PriorityClassOfItem(Index));
    });
    Guarded([&] { MenuBar.Refresh(); });
}

void frmMain::mnuTheme_Click(int Index) {
    modMain::ProgramState& p = modMain::Program();
    CheckOnly(Menus.mnuTheme, Index);
    // An index without a style keeps the current one; the rest still runs and reapplies the
    // present base colour.
    if (auto style = modTheme::ThemeMenuStyle(Index)) p.ThemeStyle = *style;
    Guarded([&] { modTheme::WriteThemeStyle(p.ThemeStyle); });
    Guarded([&] { MenuBar.Refresh(); });
    ApplyThemeColor(p.ThemeColors.ThemeBaseColor);
}

// Shows page 10 while the layout and colours change and page 0 at the end. Each step is guarded on
// its own, so a failing one does not leave the window on page 10.
void frmMain::ApplyThemeColor(std::int32_t Color) {
    modMain::ProgramState& p = modMain::Program();
    ShowPanelPage(10);
    Guarded([&] { ArrangeControls(false); });
    Guarded([&] { tmrTimer.SetEnabled(false); });
    // Only the phase is reset, after the timer has stopped; PaletteFlashIndex is kept, so an
    // interrupted flash counts upward again from the square it had reached.
    PaletteFlashPhase = 0;
    Guarded([&] {
        Button* first = ctlButton1[0];
        if (!first) return;
        // Styles 25 to 27 need the button row at 180 or lower down, the others at 120 or higher
        // up. A top of 120 becomes 180 on entering them and goes back to 120 on leaving; a row
        // already on the right side is not moved. The returns leave only this guarded step.
        const bool metro = p.ThemeStyle >= 25 && p.ThemeStyle <= 27;
        float top = first->Top();
        if (metro && top < 180) top = 180;
        else if (!metro && top > 120) top = 120;
        else return;
        auto place = [top](Button* b) {
            if (b) b->Move(b->Left(), top, b->Width(), b->Height());
        };
        for (int i : {0, 5, 7, 8}) place(ctlButton1[i]);
        place(ctlButton5[4]);
    });
    // ApplyTheme is handed no colour, so the new set is built in the program state before the
    // views are themed.
    Guarded([&] { modMain::BuildThemeColors(Color, p.ThemeColors.ThemeBrightness); });
    Guarded([&] { modTheme::WriteThemeColor(Color); });
    Guarded([&] { Views.ApplyTheme(true, true, true); });
    Guarded([&] {
        // The short first interval starts the flash almost at once; the timer handler then sets
        // its own pace.
        tmrTimer.SetInterval(1);
        tmrTimer.SetEnabled(true);
    });
    ShowPanelPage(0);
}

// Returns the colour and whether the dialog was cancelled. The custom colours are filled on first
// use and kept in the form, so they last from one dialog to the next. A dialog that throws leaves
// chosen empty and reads as cancelled.
std::pair<std::int32_t, bool> frmMain::ShowColorDialog(ui::Hwnd OwnerHwnd, std::int32_t InitialColor) {
    if (!ColorDialogCustomColors) {
        ColorDialogCustomColors.emplace();
        ColorDialogCustomColors->fill(0xFEFEFE);
    }
    ui::ColorDialogRequest r;
    r.owner = OwnerHwnd;
    r.initial = static_cast<std::uint32_t>(InitialColor);
    r.fullOpen = true;
    std::optional<std::uint32_t> chosen;
    Guarded([&] { chosen = ui::ShowColorDialog(r, *ColorDialogCustomColors); });
    if (!chosen) return {0, true};
    return {static_cast<std::int32_t>(*chosen & 0xFFFFFF), false};
}

// Button 2 first lets the user choose a new colour for the square and stores it; both ways end by
// applying the square's hover colour as the theme colour.
void frmMain::ctlButton4_MouseUp(int Index, int Button) {
    if (modMain::Program().ProductVariant != modMain::MainVariant) return;
    Pump();
    // Looked up after Pump, since the events handled there may change the array; the entry is
    // tested again after the dialog for the same reason.
    auto* square = ctlButton4[Index];
    if (!square) return;
    if (Button == 2) {
        const auto [colour, cancelled] = ShowColorDialog(hWnd(), static_cast<std::int32_t>(square->BackColorHover()));
        if (cancelled || !ctlButton4[Index]) return;
        Guarded([&] { square->SetBackColorHover(static_cast<std::uint32_t>(colour)); });
        Guarded([&] { modTheme::WritePaletteColor(Index, colour); });
    }
    ApplyThemeColor(static_cast<std::int32_t>(square->BackColorHover()));
}

// Each tick flashes one square and sets up the next. Phase 0 climbs from 0 to 5, waits 600 ms and
// flashes 5 again; phase 1 then descends to 0, where index and phase are reset and the timer
// stops. A full run from 0 takes twelve ticks.
void frmMain::tmrTimer_Timer() {
    // While the engine works the flash stops where it is, with index and phase untouched.
    if (Busy(*this)) {
        tmrTimer.SetEnabled(false);
        return;
    }
    if (auto* square = ctlButton4[PaletteFlashIndex]) Guarded([&] { square->FlashButton(2, 200); });
    if (PaletteFlashPhase == 0) {
        if (PaletteFlashIndex > 4) {
            tmrTimer.SetInterval(600);
            PaletteFlashPhase = 1;
        } else {
            tmrTimer.SetInterval(50);
            ++PaletteFlashIndex;
        }
    } else if (PaletteFlashIndex < 1) {
        PaletteFlashPhase = PaletteFlashIndex = 0;
        tmrTimer.SetEnabled(false);
    } else {
        tmrTimer.SetInterval(50);
        --PaletteFlashIndex;
    }
}

void frmMain::mnuPlayerStyle_Click(int Index) {
    modMain::ProgramState& p = modMain::Program();
    if (Index == p.PlayerStyle) return;
    ShowPanelPage(10);
    namespace draw = vyx::platform::draw;
    const bool locked = draw::LockWindowUpdate(hWnd());
    p.PlayerStyle = Index;
    Guarded([&] { mw::SaveValue("PlayerStyle", std::to_string(Index)); });
    Guarded([&] {
        auto* sys = ui::CurrentSystem();
        const double ty = sys ? sys->TwipsPerPixelY() : 15;
        // The heights are in twips: at 15 twips per pixel 675 gives 45 pixels and 975 gives 65.
        if (ctlListbox2) ctlListbox2->SetItemHeight(vyx::vb::CLng((Index == 1 || Index == 2 ? 675 : 975) / ty));
    });
    UpdatePlayerButtons();
    Guarded([&] { ArrangeControls(false); });
    // Style 0 closes the medium and clears the default image; the pointer is tested again because
    // closing can raise events.
    if (Index == 0 && ctlDSPlayer1) {
        Guarded([&] { ctlDSPlayer1->CloseFile(); });
        if (ctlDSPlayer1 && !ctlDSPlayer1->DefaultImage().empty()) {
            Guarded([&] { ctlDSPlayer1->SetDefaultImage(""); });
            Pump();
        }
    }
    // Releases the lock only if this call obtained it and it still belongs to this window, so a
    // lock taken meanwhile for another window survives.
    if (locked && draw::LockedWindow() == static_cast<draw::WindowId>(hWnd())) draw::LockWindowUpdate(0);
    ShowPanelPage(0);
}

void frmMain::mnuCapture_Click() {
    Pump();
    vyx::platform::draw::PicturePtr picture;
    // Taken before the save dialog opens, so the dialog cannot appear in the picture.
    Guarded([&] { picture = modCapture::CaptureForm(*this); });
    if (!picture) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    ui::FileDialogRequest r;
    r.owner = hWnd();
    r.fileName = mw::CaptureFileName(modMain::Program().DisplayName, local);
    r.defaultExtension = "png";
    r.filters = {ui::FileFilter{"*.png", {"*.png"}}};
    r.overwritePrompt = false;
    Guarded([&] { r.initialFolder = modMain::cPath(modMain::GetSpecialFolder(static_cast<std::intptr_t>(hWnd()), 0x10)); });
    std::optional<ui::FileDialogResult> chosen;
    Guarded([&] { chosen = ui::ShowSaveDialog(r); });
    if (!chosen || chosen->files.empty() || chosen->files[0].empty()) return;
    // Keeps the path up to the first zero character; without one, find gives npos and the whole
    // string stays.
    const std::string path = chosen->files[0].substr(0, chosen->files[0].find('\0'));
    // The player does the writing, so without a player no file is made.
    Guarded([&] {
        if (!ctlDSPlayer1) return;
        vyx::controls::player::ShowImageOptions o;
        o.src_StdPicture = picture;
        o.out_FileName = path;
        o.out_Format = "png";
        ctlDSPlayer1->ShowImage(-1, "", o);
    });
}
