// frmMain as the information panel and the settings pages see it: the panel
// picInfo with its page buttons, lists, text boxes, players and crop frame,
// the main view PicBack below it, the menus, both engines and the window.
// It owns the panel object whose ShowInfo every opener of the window reaches,
// and connects the panel controls' events to the pages' handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panels/info/ds_panel_player.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_surface.h"
#include "panels/main_window_view.h"

class frmMain;

namespace vyx::controls::player {
class ctlDSPlayer;
}

namespace vyx::mainwindow {

// The live settings of one of the window's preview players; without the
// player every call answers neutrally.
class PlayerSettingsAdapter : public panels::PreviewPlayerSettings {
public:
    explicit PlayerSettingsAdapter(controls::player::ctlDSPlayer* player = nullptr) : p_(player) {}
#define VYX_PREVIEW_SETTING(type, name, none) \
    type name() const override;               \
    void Set##name(type v) override;
#include "panels/preview_player_settings.inc"
#undef VYX_PREVIEW_SETTING
    std::string FontName() const override;
    void SetFontName(const std::string& v) override;
    void SetRefresh(bool v) override;
    void CorrectAspect() override;

private:
    controls::player::ctlDSPlayer* p_;
};

class MainWindowPanelView final : public panels::MainWindowView {
public:
    // The form's panel controls must exist (picInfo, ctlButton10(0..5), the
    // two lists, text boxes, players and the crop frame).
    explicit MainWindowPanelView(frmMain& form);
    ~MainWindowPanelView() override;
    MainWindowPanelView(const MainWindowPanelView&) = delete;
    MainWindowPanelView& operator=(const MainWindowPanelView&) = delete;

    panels::info::InfoPanel& Panel() { return *panel_; }
    panels::info::PanelSurface& Surface() { return surface_; }

    // ---- the window
    std::intptr_t WindowHandle() const override;
    bool LoadOver() const override;
    int WindowState() const override;
    void HideWindow() override;
    void Pump() override;

    // ---- fields and buttons
    std::string OutputFormatCaption() const override;
    void SetOutputFormatCaption(const std::string& v) override;
    void SetCutFieldTitles(const std::string& start, const std::string& end) override;
    void SetAviSynthButtonCaption(const std::string& v) override;
    panels::StatusBarView& StatusBar() override;

    // ---- lists and players
    controls::ctlListbox* Listbox(int number) override;
    void SetSettingsListHandCursor() override;
    panels::PreviewPlayerSettings* Player(int number) override;
    panels::PlayerView& MainPlayer() override;

    // ---- the task engine
    const modMain::CoreCodecSource& EngineCodecs() const override;
    void SetEngineLog(bool v) override;
    void SetEngineStatusRefreshInterval(std::int32_t ms) override;

    // ---- commands of the window and its panel
    void AddInfo(const std::string& text) override;
    int InfoPage() const override;
    void ShowInfo(int showStyle, int listStyle, bool animate, int effect) override;
    void FillInfoGroupList(int page) override;
    void ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) override;
    void SetProfileMenu(const std::vector<panels::ProfileMenuEntry>& entries) override;

    // ---- the panel over the main view
    bool PanelVisible() const override;
    void SetPanelVisible(bool v) override;
    std::string PanelTag() const override;
    void SetPanelTag(const std::string& v) override;
    void PlacePanel() override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SetWindowState(int state) override;
    void SetWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    std::uint32_t WindowStyle() const override;
    void SetWindowStyle(std::uint32_t style) override;
    void SetMainMenusVisible(bool file, bool player, bool scheduled, bool priority, bool theme) override;
    void StopScrollTimer() override;
    bool LockWindowUpdate(bool lock) override;

    // ---- the panel background
    void NewPanelBackground() override;
    void ReleasePanelBackground() override;
    void PrintMainViewIntoBackground() override;
    void PrintPanelIntoBackground() override;
    bool MainPlayerShowsVideo() const override;
    void TakeSnapshot(bool screenCopy) override;
    void ReleaseSnapshot() override;
    void ShowSnapshotOnPanel() override;
    void DressBackground(const panels::info::BackgroundDressing& how) override;
    void DrawRectangle(const panels::info::RectangleDrawing& what) override;
    void DrawText(const panels::info::TextDrawing& what) override;
    void BlendBackgroundOntoPanel(int alpha) override;
    void KeepPanelImage() override;

    // ---- the page controls
    void ApplyPageButton(int index, const panels::info::PageButtonModel& model) override;
    void FocusList(int number) override;
    bool PanelPlayerVisible(int number) const override;
    void SetPanelPlayerTransparent(int number, int value) override;
    void SetPanelPlayerEnabled(int number, bool value) override;
    void ResetPanelPlayer(int number) override;
    void HidePanelExtras() override;
    void StartCropPlayer() override;
    std::string TextBox(int number) const override;
    void SetTextBox(int number, const std::string& text) override;
    void ApplyTextBox(int number, const panels::info::TextBoxModel& model) override;
    panels::info::PanelPlayer* PanelPlayerControl(int number) override;
    panels::info::PanelFrame* CropFrame() override;
    int EngineVideoWidth() const override;
    int EngineVideoHeight() const override;

    // ---- what the page commands reach
    void Log(const std::string& text) override;
    std::int64_t TickCount() override;
    void Sleep(int milliseconds) override;
    void ExitProgram() override;
    void PressStartButton() override;
    void AddToTaskList(const controls::AddItemArgs& task) override;
    std::vector<std::string> RunOutputList() const override;
    std::string ConsoleBuffer() const override;
    bool IsAviSynthInstalled() const override;
    std::string EngineFilename() const override;
    std::string EngineStreamInfo() const override;
    bool EngineProcessing() const override;
    bool EngineAVSEnabled() const override;
    bool MainPlayerVisible() const override;
    std::string StartButtonCaption() const override;
    std::string ToolVersion(const std::string& path) override;
    void PlayMainPlayer() override;

private:
    class Codecs;
    class StatusBarProgress;
    void ConnectEvents();
    controls::player::ctlDSPlayer* PanelPlayer(int number) const;

    frmMain& f_;
    panels::info::PanelSurface surface_;
    std::unique_ptr<Codecs> codecs_;
    std::unique_ptr<StatusBarProgress> statusProgress_;
    std::unique_ptr<panels::info::PanelCopyProgress> copyProgress_;
    PlayerSettingsAdapter players_[3];
    // The compare and crop pages' players 2 and 3 and the crop frame.
    std::unique_ptr<panels::info::DsPanelPlayer> panelPlayers_[2];
    std::unique_ptr<panels::info::CustomFramePanelFrame> cropFrame_;
    std::unique_ptr<panels::info::InfoPanel> panel_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace vyx::mainwindow
