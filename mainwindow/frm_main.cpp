/*
 * Builds the main window's control tree, ties the form's events to its handlers and takes it all
 * down again. The constructor only subscribes; the controls stay null until CreateControls runs,
 * which is why the small forwarding methods test their pointers first. CreateControls works from
 * the outside in: surfaces, bars, the controls on them, engines, then the task run that refers to
 * the lists and engines, and last the handlers. The destructor closes a window that is still
 * loaded while its members are all alive.
 */
#include "mainwindow/frm_main.h"

#include "mainwindow/panel/main_window_panel_view.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/diagnostics_log.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/control_placing.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace {
namespace ui = vyx::platform::ui;
using Button = frmMain::Button;

using vyx::mainwindow::Geometry;
using vyx::mainwindow::PlaceControl;
using vyx::mainwindow::PlaceMadeControl;

// Adds to the array instead of replacing it, so one array can be spread over several containers:
// ctlButton1 gets 0, 5, 8 and 7 on the tool bar and the rest on PicBack in a later call. The
// geometry's index is both the array slot and the index the control is created with, so the order
// of the items is free.
void PlaceArray(ui::ControlArray<Button>& array, ui::Hwnd container, ui::Form* form, const std::string& name,
                std::initializer_list<Geometry> items, bool visible = true) {
    for (const Geometry& g : items)
        array.Load(g.index, PlaceControl<Button>(container, form, name, g, g.index, visible));
}

}  // namespace

frmMain::frmMain() : Form("VyxMainWindow"), Views(*this) {
    QueryUnload.Connect([this](int& cancel, int) {
        try {
            OnQueryUnload(cancel);
        } catch (...) {
        }
    });
    // PicBack is null until CreateControls makes it, so earlier resizes are ignored.
    Resize.Connect([this] {
        try {
            if (PicBack) Form_Resize();
        } catch (...) {
        }
    });
    // The quit message is posted outside the try block, so the message loop ends even when
    // OnUnload throws.
    UnloadEvent.Connect([this](int&) {
        try {
            OnUnload();
        } catch (...) {
        }
        // The last window closing ends the message loop.
        if (auto* sys = ui::CurrentSystem()) sys->PostQuitMessage(0);
    });
}

frmMain::~frmMain() {
    // The sink is registered as a raw pointer and dies with this window. It is withdrawn only if
    // it is still the registered one, so a sink set by someone else stays.
    if (settingsSink_ && modCore::SettingsListSink() == settingsSink_.get()) modCore::SetSettingsListSink(nullptr);
    try {
        if (Loaded()) {
            vyx::taskrun::TaskRun* keep = Run.get();
            (void)keep;
            // Set ahead of Unload, so that code run by the close already finds it true.
            modMain::Program().ExitNow = true;
            Unload(ui::UnloadMode::FormCode);
        }
    } catch (...) {
    }
    // Switched off only after Unload, so the close itself still runs with live handlers.
    handlersLive_ = false;
    // ListTips is declared before the list boxes, so without this reset it would be destroyed
    // after them.
    ListTips.reset();
}

std::string frmMain::cPath(const std::string& path) { return modMain::cPath(path); }

// Gives 0 both before the panel exists and for the "0" tag it is created with.
int frmMain::InfoPage() const { return picInfo ? static_cast<int>(vyx::vb::Val(picInfo->Tag())) : 0; }

std::int32_t frmMain::Now() { return Tick ? Tick() : modMain::TickCount(); }

void frmMain::Log(const std::string& text) { modMain::WriteDiagnosticsLog(text, true); }

// Handlers can run inside this call and change or release controls. Callers must check again what
// they use afterwards, as ctlDSPlayer1_DblClick does with the player.
void frmMain::Pump() {
    if (auto* sys = ui::CurrentSystem()) sys->DoEvents();
}

// Before the task run exists a drop is ignored. The count is logged after the hand-over, so it
// includes what the drop added by then.
void frmMain::DropFile(ui::WParam hDrop, const std::string& inFile) {
    if (!Run) return;
    Run->DropFile(hDrop, inFile);
    if (ctlListbox2) Log("拖放文件后任务数: " + std::to_string(ctlListbox2->ListCount()));
}

// Lines sent before CreateControls has made Run are dropped, not queued.
void frmMain::AddInfo(const std::string& StatusText, const std::string& SubText, std::int32_t ForeColor,
                      const std::string& ListKey, bool ShowInStatusBar) {
    if (Run) Run->AddInfo(StatusText, SubText, ForeColor, ListKey, ShowInStatusBar);
}

// The inventory: every control with its container and design values. The
// menu bar sits above the client area the controls use.
void frmMain::CreateControls() {
    auto* sys = ui::CurrentSystem();
    const ui::Hwnd form = hWnd();
    SetScaleMode(ui::ScaleMode::Pixels);
    MenuBar.Create(form, 0, 0, ScaleWidth());
    const int top = ui::MenuBar::kHeight;

    // Both surfaces fill the same area below the menu bar and start hidden.
    PicBack = std::make_unique<ui::UserControl>("VyxPictureBox");
    PicBack->Create(form, this, "PicBack", 0, static_cast<float>(top), static_cast<float>(ScaleWidth()),
                    static_cast<float>(ScaleHeight() - top));
    PicBack->SetAutoRedraw(true);
    // The byte order is turned round from blue-green-red to alpha-red-green-blue: D7 C5 C6 becomes
    // FF, C6, C5, D7.
    PicBack->SetBackColor(0xFFC6C5D7u);  // &HD7C5C6
    PicBack->SetVisible(false);
    picInfo = std::make_unique<ui::UserControl>("VyxPictureBox");
    picInfo->Create(form, this, "picInfo", 0, static_cast<float>(top), static_cast<float>(ScaleWidth()),
                    static_cast<float>(ScaleHeight() - top));
    picInfo->SetAutoRedraw(true);
    picInfo->SetBackColor(0xFFFFFFFFu);
    picInfo->SetTag("0");
    picInfo->SetVisible(false);
    // Must come before anything is placed on the surfaces, because ContainerUnits reads this
    // property. With it, a left of 240 twips at 15 per pixel becomes 16; without it, 240 would be
    // passed on unchanged.
    if (sys) {
        for (ui::UserControl* surface : {PicBack.get(), picInfo.get()})
            sys->SetProp(surface->hWnd(), ui::kScaleModeProp, static_cast<std::intptr_t>(ui::ScaleMode::Pixels));
    }

    const ui::Hwnd back = PicBack->hWnd();
    // The bars come first because their window handles are the containers of later buttons. Index
    // 1 is the tool bar, index 0 the status bar.
    PlaceArray(ctlButton6, back, this, "ctlButton6", {{1, 0, 0, 11244, 870}, {0, 0, 7188, 11244, 360}});
    const ui::Hwnd toolBar = ctlButton6[1]->hWnd();
    const ui::Hwnd statusBar = ctlButton6[0]->hWnd();
    PlaceArray(ctlButton1, toolBar, this, "ctlButton1",
               {{0, 225, 120, 1200, 630}, {5, 1470, 120, 1200, 630}, {8, 2715, 120, 1200, 630},
                {7, 10290, 120, 720, 630}});
    PlaceArray(ctlButton5, toolBar, this, "ctlButton5", {{4, 7890, 120, 2355, 630}});
    PlaceArray(ctlButton3, back, this, "ctlButton3",
               {{0, 240, 4050, 900, 270}, {1, 1140, 4050, 900, 270}, {2, 2040, 4050, 900, 270},
                {7, 2940, 4050, 600, 270}, {3, 3540, 4050, 1260, 270}, {4, 4800, 4050, 900, 270},
                {5, 5700, 4050, 900, 270}, {6, 6600, 4050, 900, 270}});
    PlaceArray(ctlButton5, back, this, "ctlButton5",
               {{0, 225, 4365, 2640, 360}, {1, 2910, 4365, 2640, 360}, {2, 5595, 4365, 1890, 360},
                {3, 7545, 4365, 3480, 360}});
    // These sit inside the ctlButton5 fields, which must therefore exist already: 0 and 1 in the
    // start field, 2 and 3 in the end field.
    PlaceArray(ctlButton2, ctlButton5[0]->hWnd(), this, "ctlButton2", {{0, 1965, 15, 330, 330}, {1, 2292, 12, 330, 330}});
    PlaceArray(ctlButton2, ctlButton5[1]->hWnd(), this, "ctlButton2", {{2, 1968, 12, 330, 330}, {3, 2292, 12, 330, 330}});
    for (int i = 0; i < 4; ++i) ctlButton2[i]->SetShowCorner(false);
    // The last argument, -1, is the index used for a control outside any array; the 0 that opens
    // the geometry is not read here.
    ctlListbox3 = PlaceControl<Listbox>(back, this, "ctlListbox3", {0, 7545, 975, 3480, 3345}, -1);
    ctlListbox2 = PlaceControl<Listbox>(back, this, "ctlListbox2", {0, 225, 4770, 7260, 2025}, -1);
    ctlListbox1 = PlaceControl<Listbox>(back, this, "ctlListbox1", {0, 7545, 4770, 3480, 2025}, -1);
    PlaceArray(ctlButton1, back, this, "ctlButton1",
               {{2, 225, 6825, 1080, 270}, {3, 1335, 6825, 1080, 270}, {4, 2460, 6825, 1080, 270},
                {9, 4020, 6825, 1140, 270}, {6, 5175, 6825, 1140, 270}, {1, 6345, 6825, 1140, 270}});
    ctlButton7 = PlaceControl<Button>(back, this, "ctlButton7", {0, 7545, 6825, 3480, 270}, -1);
    PlaceArray(ctlButton4, statusBar, this, "ctlButton4",
               {{0, 120, 90, 180, 180}, {1, 360, 90, 180, 180}, {2, 600, 90, 180, 180}, {3, 840, 90, 180, 180},
                {4, 1080, 90, 180, 180}, {5, 1320, 90, 180, 180}});
    ctlButton8 = PlaceControl<Button>(statusBar, this, "ctlButton8", {0, 1560, 90, 1200, 180}, -1);
    // Made by hand because PlaceControl can only default-construct. PlayerServices is read at this
    // point, so a replacement must be set before the load.
    ctlDSPlayer1 = PlaceMadeControl(std::make_unique<vyx::controls::player::ctlDSPlayer>(PlayerServices), back, this,
                             "ctlDSPlayer1", {0, 240, 975, 7260, 3075}, -1, ui::PropertyBag::Designed({{"Style", 10}}));
    // Vertical, rail and thumb drawn flat; the load narrows the range.
    ctlSlider1 = PlaceControl<vyx::controls::ctlSlider>(
        back, this, "ctlSlider1", {0, 60, 990, 120, 1200}, -1, false,
        ui::PropertyBag::Designed({{"Orientation", 1}, {"RailStyle", 98}, {"SliderStyle", 98}, {"Min", 10},
                                   {"Max", 1000}, {"Value", 100.0}}));
    ctlCustomFrame1 = PlaceControl<vyx::controls::ctlCustomFrame>(back, this, "ctlCustomFrame1",
                                                                  {0, 360, 1110, 855, 765}, -1, false);
    ctlButton6[1]->SetMode(5);
    ctlButton6[1]->SetShowBorder(9);
    ctlButton6[1]->SetShowCorner(false);
    ctlButton6[0]->SetMode(5);
    ctlButton6[0]->SetShowBorder(8);
    ctlButton6[0]->SetShowCorner(false);
    ctlButton1[0]->SetIconSize(36);

    // The information panel's own controls, hidden until a page shows them.
    const ui::Hwnd info = picInfo->hWnd();
    // Rows are 360 twips apart and 300 high. At 15 twips per pixel that is a 20-pixel button every
    // 24 pixels, the first at 10 and the last at 130.
    for (int i = 0; i < 6; ++i) {
        ctlButton10.Load(
            i, PlaceControl<Button>(info, this, "ctlButton10", {i, 150, 150 + 360 * i, 1350, 300}, i, false));
    }
    ctlListbox4 = PlaceControl<Listbox>(info, this, "ctlListbox4", {0, 1590, 1230, 645, 1035}, -1, false);
    ctlListbox5 = PlaceControl<Listbox>(info, this, "ctlListbox5", {0, 2280, 1230, 645, 1035}, -1, false);
    for (Listbox* l : {ctlListbox4.get(), ctlListbox5.get()}) {
        l->SetShowSystemScrollBar(false);
        l->SetTitleStyle(0);
    }
    CreatePanelControls();

    ctlSysTrayBalloon1 = PlaceControl<vyx::controls::ctlSysTrayBalloon>(form, this, "ctlSysTrayBalloon1",
                                                                        {0, 0, 0, 30, 30}, -1, false);
    FFmpegX1 = std::make_unique<vyx::engine::FFmpegX>();
    FFmpegX1->Create(form, this, "FFmpegX1");
    FFmpegX1->Load({});
    FFmpegX1->UseDesktopDialogs();
    FFmpegX2 = std::make_unique<vyx::engine::FFmpegX>();
    FFmpegX2->Create(form, this, "FFmpegX2");
    FFmpegX2->Load({});
    FFmpegX2->UseDesktopDialogs();

    // Takes references to the lists and the first engine, so these must exist by now and outlive
    // it. Run is declared after them in the class and is therefore destroyed before them.
    Run = std::make_unique<vyx::taskrun::TaskRun>(Views, *ctlListbox1, *ctlListbox2, *FFmpegX1);
    Run->SideEngine = FFmpegX2.get();
    // Connected once the controls, engines and Run exist, so events raised while they are built do
    // not reach these handlers half-way.
    ConnectCommands();
    ConnectHandlers();
    settingsSink_ = std::make_unique<modCore::ListboxRowSink>(*ctlListbox5);
    modCore::SetSettingsListSink(settingsSink_.get());
}

// An exception from the load ends here, so the caller gets no sign of a failed start.
void frmMain::Open() {
    try {
        Make()->LoadMain();
    } catch (...) {
    }
}
