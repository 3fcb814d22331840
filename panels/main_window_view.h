// The main window as the settings pages and the information panel see it:
// the few controls, players and commands of frmMain that their handlers
// touch. frmMain implements it; tests record on a fake. A panel that needs
// more of the window adds to this one interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/parameter_value_lists.h"
#include "controls/list/list_item.h"
#include "panels/info/panel_player.h"
#include "panels/info/panel_records.h"
#include "panels/status_and_player_views.h"

namespace vyx::controls {
class ctlListbox;
}

namespace vyx::panels {

// The live settings of one preview player (ctlDSPlayer1 to 3). Getters give
// what the player accepted, so the other players copy the first one.
class PreviewPlayerSettings {
public:
    virtual ~PreviewPlayerSettings() = default;
#define VYX_PREVIEW_SETTING(type, name, none) \
    virtual type name() const = 0;            \
    virtual void Set##name(type v) = 0;
#include "panels/preview_player_settings.inc"
#undef VYX_PREVIEW_SETTING
    virtual std::string FontName() const = 0;
    virtual void SetFontName(const std::string& v) = 0;
    virtual void SetRefresh(bool v) = 0;
    // Lays the video out again (after a crop change).
    virtual void CorrectAspect() = 0;
};

// One item of the Profiles menu: its caption and the file it loads.
struct ProfileMenuEntry {
    std::string Caption;
    std::string Path;
    bool operator==(const ProfileMenuEntry&) const = default;
};

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // ---- the window
    virtual std::intptr_t WindowHandle() const = 0;
    virtual bool LoadOver() const = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual int WindowState() const = 0;
    // Hides the window as a minimising to the tray does.
    virtual void HideWindow() = 0;
    // Lets pending window messages run.
    virtual void Pump() = 0;

    // ---- fields and buttons
    // The output-format button (ctlButton5(4)); setting it stores OutputMode.
    virtual std::string OutputFormatCaption() const = 0;
    virtual void SetOutputFormatCaption(const std::string& v) = 0;
    // Titles of the cut-range time fields (ctlButton5(0) and (1)).
    virtual void SetCutFieldTitles(const std::string& start, const std::string& end) = 0;
    // The settings page's AviSynth switch (ctlButton10(0)).
    virtual void SetAviSynthButtonCaption(const std::string& v) = 0;
    // The status-bar button ctlButton6(0).
    virtual StatusBarView& StatusBar() = 0;

    // ---- lists: 1 run log, 2 task list, 3 side list, 4 and 5 the panel's
    // lists (5 the settings list); nullptr when the window has none.
    virtual controls::ctlListbox* Listbox(int number) = 0;
    // The hand pointer over the settings list.
    virtual void SetSettingsListHandCursor() = 0;

    // ---- players 1 to 3 (nullptr when absent) and the main one's pictures
    virtual PreviewPlayerSettings* Player(int number) = 0;
    virtual PlayerView& MainPlayer() = 0;

    // ---- the task engine
    // The core tool's codec lists (the format defaults choose by them).
    virtual const modMain::CoreCodecSource& EngineCodecs() const = 0;
    virtual void SetEngineLog(bool v) = 0;
    virtual void SetEngineStatusRefreshInterval(std::int32_t ms) = 0;

    // ---- commands of the window and its panel
    virtual void AddInfo(const std::string& text) = 0;
    // The information panel's page (picInfo's Tag as a number; -1 none).
    virtual int InfoPage() const = 0;
    virtual void ShowInfo(int showStyle, int listStyle, bool animate, int effect) = 0;
    virtual void FillInfoGroupList(int page) = 0;
    virtual void ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) = 0;
    // The Profiles menu's run-time items, in this order (none: the menu
    // shows neither items nor its separator).
    virtual void SetProfileMenu(const std::vector<ProfileMenuEntry>& entries) = 0;

    // ---- the information panel picInfo over the main view
    virtual bool PanelVisible() const = 0;
    virtual void SetPanelVisible(bool v) = 0;
    virtual std::string PanelTag() const = 0;
    virtual void SetPanelTag(const std::string& v) = 0;
    // The panel moved over the whole client area and brought to the front.
    virtual void PlacePanel() = 0;
    // Sizes in pixels: the client area and the whole window.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SetWindowState(int state) = 0;
    // The window-size limits kept by the status-bar button (limit on).
    virtual void SetWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
    virtual std::uint32_t WindowStyle() const = 0;
    virtual void SetWindowStyle(std::uint32_t style) = 0;
    virtual void SetMainMenusVisible(bool file, bool player, bool scheduled, bool priority, bool theme) = 0;
    virtual void StopScrollTimer() = 0;
    // The window-update lock on the main window (false: released). False
    // when another window holds it.
    virtual bool LockWindowUpdate(bool lock) = 0;

    // ---- the panel background: the off-screen picture a page is composed in
    virtual void NewPanelBackground() = 0;
    virtual void ReleasePanelBackground() = 0;
    virtual void PrintMainViewIntoBackground() = 0;
    virtual void PrintPanelIntoBackground() = 0;
    virtual bool MainPlayerShowsVideo() const = 0;
    // The snapshot: the background as a picture, or a copy of the screen
    // pixels of the main view (which hold the video frame).
    virtual void TakeSnapshot(bool screenCopy) = 0;
    virtual void ReleaseSnapshot() = 0;
    virtual void ShowSnapshotOnPanel() = 0;
    virtual void DressBackground(const info::BackgroundDressing& how) = 0;
    virtual void DrawRectangle(const info::RectangleDrawing& what) = 0;
    virtual void DrawText(const info::TextDrawing& what) = 0;
    // One blend of the background onto the panel at a constant alpha, then
    // the panel's refresh.
    virtual void BlendBackgroundOntoPanel(int alpha) = 0;
    // What the panel now shows becomes its persistent picture.
    virtual void KeepPanelImage() = 0;

    // ---- the page controls besides the two lists
    virtual void ApplyPageButton(int index, const info::PageButtonModel& model) = 0;
    virtual void FocusList(int number) = 0;
    // The compare players 2 and 3.
    virtual bool PanelPlayerVisible(int number) const = 0;
    virtual void SetPanelPlayerTransparent(int number, int value) = 0;
    virtual void SetPanelPlayerEnabled(int number, bool value) = 0;
    // Drawing off, its file closed, disabled and hidden.
    virtual void ResetPanelPlayer(int number) = 0;
    // The crop frame and the two text boxes hidden.
    virtual void HidePanelExtras() = 0;
    // The crop page's player takes the main player's position and plays.
    virtual void StartCropPlayer() = 0;
    virtual std::string TextBox(int number) const = 0;
    virtual void SetTextBox(int number, const std::string& text) = 0;
    // Places, styles and shows or hides a text box.
    virtual void ApplyTextBox(int number, const info::TextBoxModel& model) = 0;
    // The panel players 2 and 3 and the crop frame of the compare and crop
    // pages (nullptr when the window has none).
    virtual info::PanelPlayer* PanelPlayerControl(int number) = 0;
    virtual info::PanelFrame* CropFrame() = 0;
    // The task engine's probed picture size (0 when the source has none).
    virtual int EngineVideoWidth() const = 0;
    virtual int EngineVideoHeight() const = 0;

    // ---- what the page commands reach
    virtual void Log(const std::string& text) = 0;
    virtual std::int64_t TickCount() = 0;
    virtual void Sleep(int milliseconds) = 0;
    // ExitNow set, the main window unloaded.
    virtual void ExitProgram() = 0;
    // The start/cancel button pressed (ctlButton1_Click(0)).
    virtual void PressStartButton() = 0;
    virtual void AddToTaskList(const controls::AddItemArgs& task) = 0;
    // The last run's output files (without the empty slot 0).
    virtual std::vector<std::string> RunOutputList() const = 0;
    virtual std::string ConsoleBuffer() const = 0;
    virtual bool IsAviSynthInstalled() const = 0;
    // The task engine's source and its stream description.
    virtual std::string EngineFilename() const = 0;
    virtual std::string EngineStreamInfo() const = 0;
    // True while the task engine converts.
    virtual bool EngineProcessing() const = 0;
    // Whether the task engine was told to read its sources through AviSynth.
    virtual bool EngineAVSEnabled() const = 0;
    // Whether the main preview player (ctlDSPlayer1) is visible now.
    virtual bool MainPlayerVisible() const = 0;
    // What the start/cancel button (ctlButton1(0)) shows now.
    virtual std::string StartButtonCaption() const = 0;
    // A tool's version as the second engine reads its banner ("" unknown).
    virtual std::string ToolVersion(const std::string& path) = 0;
    // The main player resumed after the crop page.
    virtual void PlayMainPlayer() = 0;
};

}  // namespace vyx::panels
