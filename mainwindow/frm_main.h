// The main window: the working surface PicBack with the tool bar, preview
// player, lists, fields and status bar; the information panel picInfo over
// it; the menu bar; both engines; the tray icon. Its load builds it in one
// logged order, its window procedure stores the placement, snaps it and takes
// dropped files, and its close asks first and releases in order.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "controls/button/ctl_button.h"
#include "controls/list/ctl_listbox.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/small/custom_frame.h"
#include "controls/small/prev_instance.h"
#include "controls/small/slider.h"
#include "controls/small/systray_balloon.h"
#include "controls/small/taskbar.h"
#include "engine/ffmpegx.h"
#include "mainwindow/layout/main_layout.h"
#include "mainwindow/startup/main_window_views.h"
#include "mainwindow/taskrun/task_run.h"
#include "panels/settings/listbox_row_sink.h"
#include "platform/draw/picture.h"
#include "platform/ui/control_array.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/form.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/timer_control.h"
#include "platform/ui/user_control.h"

namespace vyx::mainwindow {
class ListTooltips;
class MainWindowPanelView;
}

class frmMain : public vyx::platform::ui::Form, public vyx::platform::ui::DefaultInstance<frmMain> {
public:
    using Button = vyx::controls::ctlButton;
    using Listbox = vyx::controls::ctlListbox;

    frmMain();
    ~frmMain() override;

    // ---- seams (empty: the real ones)
    std::function<std::int32_t()> Tick;               // tick count in ms
    std::function<void(std::uint32_t)> PauseAfterBye;  // the pause after "再见"
    std::string PrevInstanceFolder;                    // the hand-over socket's folder
    // The preview player's backend (empty makeMediaPlayer: the real one).
    vyx::controls::player::PlayerServices PlayerServices = vyx::controls::player::DefaultPlayerServices();

    // The load (runs the steps once; ends early on a second start).
    void LoadMain();
    static void Open();

    // Start-up lines of the info list.
    void ShowStartupInfo();
    // "/" appended unless the path ends with one; "" stays "" (beside the sources).
    static std::string cPath(const std::string& path);

    // ---- set-up steps of the load
    // Recognises the ffmpeg of the tools (its runs begun earlier) and logs a
    // tool that did not answer in time.
    void RecogniseCoreTool(const std::string& ffmpeg);
    // The output-format and parameter value lists from the engine's lists.
    void BuildCoreLists();
    // After the window shows: starts the tool's runs, waits for their answers
    // with window messages running, then builds what needs its lists.
    void FinishCoreRecognition(const std::string& ffmpeg);
    void BuildOutputFormatLists();
    void InitMenus();
    void InitLists();
    void InitPlayerAndSlider();
    // The player's transition value of a stored effect word (-2 for others).
    static std::int32_t TransitionEffectValue(const std::string& word);
    void InitButtons();
    void SetControlOrder();

    // ---- the window procedure (installed by the load)
    void HookMainWindow(bool install, bool addAboutItem);
    bool MainWindowHooked() const { return mainHook_ != 0; }
    // Messages as the procedure sees them, for the keyboard of a test.
    vyx::platform::ui::LResult MainWindowProc(vyx::platform::ui::Hwnd h, vyx::platform::ui::MessageId m,
                                              vyx::platform::ui::WParam w, vyx::platform::ui::LParam l,
                                              const vyx::platform::ui::NextProc& next);

    // ---- intake and info lines (forwarded to the task run)
    void DropFile(vyx::platform::ui::WParam hDrop, const std::string& inFile);
    void AddInfo(const std::string& StatusText, const std::string& SubText = "", std::int32_t ForeColor = -1,
                 const std::string& ListKey = "", bool ShowInStatusBar = false);

    // ---- layout (mainwindow/layout/)
    void ArrangeControls(bool animate);
    vyx::mainwindow::LayoutInputs LayoutInputsNow() const;

    // ---- commands (mainwindow/commands/)
    // The ten command buttons; also the entry of keys, menus and the panel.
    void ctlButton1_Click(int Index);
    // Transport buttons (0 to the cut start … 6 to the cut end, 7 stop).
    void ctlButton3_Click(int Index);
    // Cut points: 0/2 take the player's position as start/end, 1/3 reset it.
    void ctlButton2_Click(int Index);
    // A double click on the preview player: enlarged or back in place.
    void ctlDSPlayer1_DblClick();
    // Keys on release (1 Shift, 2 Ctrl, 4 Alt, compared exactly where a key names one).
    void Form_KeyUp(int KeyCode, int Shift);
    bool PlayerHasFile() const;
    bool PlayerEnlarged() const;
    // Playing or paused.
    bool PlayerRuns() const;

    // ---- the cut and output row (mainwindow/commands/cut_row.cpp)
    void ctlButton5_Click(int Index);
    void ctlButton5_ValueChange(int Index);
    void ctlButton5_InputError(int Index, int KeyAscii);
    void ctlButton5_MouseUp(int Index, int Button_, int Shift, float X, float Y);
    void ctlDSPlayer1_TagChange();
    // The format-dependent settings back to the chosen format's defaults.
    void ResetSetting(bool ShowMSG);
    std::function<void(bool)> ResetSettingOverride;  // empty: the settings pages' reset

    // ---- sizing (mainwindow/layout/sizing.cpp)
    void Form_Resize();
    void ctlButton6_Resize(int Index);
    void ctlButton1_ExitSized(int Index);
    void ctlDSPlayer1_Resize();
    bool MinimizeTipShown = false;

    // ---- F10's tool rows on the thanks page
    void AddToolRows();

    // ---- handlers (mainwindow/handlers/)
    // The preview player's events, its menus and the zoom slider.
    void UpdatePlayerButtons();
    void ctlDSPlayer1_Opened();
    void ctlDSPlayer1_Closed();
    void ctlDSPlayer1_PlayStatus(double Position, double Duration, std::int32_t Status);
    void ctlDSPlayer1_SizeWindows(float X, float Y, float W, float H, float PerW, float PerH);
    void ctlDSPlayer1_ProgressChange(std::int32_t Status, std::int32_t Value, std::int32_t Max);
    void ctlDSPlayer1_DefaultImageChanged(const std::string& Filename);
    void ctlDSPlayer1_ImageZoomChange();
    void ctlDSPlayer1_MouseUp(int Button, int Shift, float X, float Y);
    void ctlSlider1_ValueChanged();
    void mnuPlayer_Click(int Index);
    void mnuImageView_Click(int Index);
    // The task list, the run log and the side list.
    bool ConfirmClosePlayer();
    void ctlListbox2_DblClick();
    void ctlListbox2_MouseUp(int Button, int Shift, float X, float Y, int Index);
    void ctlListbox2_IndexChange();
    void ctlListbox2_ItemChange(int Index, int Count);
    void ctlListbox2_MouseMove(int Index);
    void ctlListbox1_DblClick();
    void ctlListbox1_MouseMove(int Index);
    void ctlListbox3_MouseMove(int Index);
    void ctlListbox3_MouseUp(int Button, int Index);
    void ctlListbox3_ValueChange(int Index);
    // Menus, palette squares, tray icon and status bar.
    void mnuPlayerStyle_Click(int Index);
    void mnuOption_Click();
    void mnuAbout_Click();
    void mnuReset_Click();
    void mnuVideoCompare_Click();
    void mnuOpenOutputFolder_Click();
    void mnuCapture_Click();
    void mnuScheduledTasks_Click(int Index);
    void mnuThreadPriority_Click(int Index);
    void mnuTheme_Click(int Index);
    void ApplyThemeColor(std::int32_t Color);
    // (colour, cancelled); the window's own 16 custom colours go along.
    std::pair<std::int32_t, bool> ShowColorDialog(vyx::platform::ui::Hwnd OwnerHwnd, std::int32_t InitialColor);
    void ctlButton4_MouseUp(int Index, int Button);
    void tmrTimer_Timer();
    void ctlSysTrayBalloon1_Click();
    void ctlSysTrayBalloon1_MouseUp(int Button);
    void ctlButton8_Click();
    void ctlButton6_ValueChange(int Index);
    // A page of the information panel, animated with effect 1.
    void ShowPanelPage(int page);
    std::function<void(int page)> PanelPageShown;  // seen by tests
    bool bZoomSliderSync = false;
    int PaletteFlashIndex = 0, PaletteFlashPhase = 0;
    std::optional<vyx::platform::ui::CustomColors> ColorDialogCustomColors;
    vyx::platform::ui::TimerControl tmrTimer;  // the palette flash
    // The lists' tooltips (made with the handlers).
    std::unique_ptr<vyx::mainwindow::ListTooltips> ListTips;

    // ---- the controls
    std::unique_ptr<vyx::platform::ui::UserControl> PicBack;
    std::unique_ptr<vyx::platform::ui::UserControl> picInfo;
    vyx::platform::ui::ControlArray<Button> ctlButton1, ctlButton2, ctlButton3, ctlButton4, ctlButton5, ctlButton6,
        ctlButton10;
    std::unique_ptr<Button> ctlButton7, ctlButton8;
    std::unique_ptr<Listbox> ctlListbox1, ctlListbox2, ctlListbox3, ctlListbox4, ctlListbox5;
    std::unique_ptr<vyx::controls::player::ctlDSPlayer> ctlDSPlayer1;
    // The information panel's text boxes and compare / crop players.
    std::unique_ptr<vyx::platform::ui::EditBox> ctlText1, ctlText2;
    std::unique_ptr<vyx::controls::player::ctlDSPlayer> ctlDSPlayer2, ctlDSPlayer3;
    std::unique_ptr<vyx::controls::ctlSlider> ctlSlider1;
    std::unique_ptr<vyx::controls::ctlCustomFrame> ctlCustomFrame1, ctlCustomFrame2;
    std::unique_ptr<vyx::controls::ctlSysTrayBalloon> ctlSysTrayBalloon1;
    std::unique_ptr<vyx::engine::FFmpegX> FFmpegX1, FFmpegX2;
    vyx::platform::ui::MenuBar MenuBar;
    vyx::mainwindow::MainMenus Menus;

    // ---- state of the window
    std::unique_ptr<vyx::controls::clsPrevInstance> cPrevInstance;
    std::unique_ptr<vyx::controls::clsTaskBar> cTaskBar;
    bool StopFlag = false;
    bool TrayIconLoaded = false;
    vyx::platform::draw::PicturePtr TrayIcon;  // the program's icon, shown in the tray
    bool CPUUsageCreated = false;
    bool ctlText1Visible = false;  // the panel's long text box
    float PlayerWidth = 0, PlayerHeight = 0;  // the player's normal size, in pixels
    int InfoPage() const;         // picInfo's Tag as a number
    std::unique_ptr<vyx::taskrun::TaskRun> Run;
    vyx::mainwindow::MainWindowViews Views;
    // The window as the information panel and the settings pages see it;
    // it owns the panel whose pages every opener shows (mainwindow/panel/).
    std::unique_ptr<vyx::mainwindow::MainWindowPanelView> PanelView;

private:
    void CreateControls();
    void CreatePanelControls();
    void ConnectCommands();
    void ConnectHandlers();
    void ConnectMenuCommands();
    void TaskPreviewOpen(const std::string& path);
    void RunLogTooltip(int Index);
    void InstallKeyPreview();
    void ConnectCutRow();
    void ConnectSizing();
    void RewriteSelectedTaskSplit();
    void RestorePlayer();
    void SpaceKey();
    // Counts layout passes: a grow animation that finds a newer pass after
    // one of its pumps leaves the controls where that pass put them.
    unsigned arrangePasses_ = 0;
    // Keys whose press the key preview saw outside any menu or message box.
    std::bitset<256> keyPressedHere_;
    std::array<std::uint8_t, 256> keyShiftAtPress_{};  // the modifiers held when each key went down
    void TaskRowClick(int index);
    void StartOrCancel();
    void Screenshot();
    void AddMenu();
    void RemoveSelectedTask();
    void ClearTaskList();
    void OpenCropPage();
    void SegmentAsTask();
    void ClearPlayerPicture();
    void FillClientArea();
    void PlaceRows(const vyx::mainwindow::LayoutResult& r);
    void OnQueryUnload(int& cancel);
    void OnUnload();
    void Log(const std::string& text);
    void Pump();
    std::int32_t Now();
    vyx::platform::ui::HookId mainHook_ = 0;
    // The settings page's rows go to ctlListbox5 while this window lives.
    std::unique_ptr<modCore::ListboxRowSink> settingsSink_;
    bool loaded_ = false;
    bool playerResizing_ = false;
    // Off once the destructor is done with the close: the controls that go
    // with the members may still raise events, which no handler then sees.
    bool handlersLive_ = true;

public:
    bool HandlersLive() const { return handlersLive_; }
};
