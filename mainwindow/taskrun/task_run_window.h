// What the task run needs of the main window beyond its two lists: the status
// bar, the stop button, the output fields, the settings side, the preview
// player and the window itself. The main window implements it; tests record.
#pragma once

#include <cstdint>
#include <string>

#include "panels/status_and_player_views.h"

namespace vyx::controls {
class ctlListbox;
}

namespace vyx::taskrun {

// The status bar and the preview player are the panels' views of them.
using panels::StatusBarView;
using panels::PlayerView;

// The status bar's stop/pause button.
class StopButtonView {
public:
    virtual ~StopButtonView() = default;
    virtual void SetCaption(const std::string& value) = 0;
    virtual std::string Tag() const = 0;
    virtual void SetTag(const std::string& value) = 0;
    virtual void SetVisible(bool value) = 0;
};

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
};

class TaskRunWindow {
public:
    virtual ~TaskRunWindow() = default;

    virtual StatusBarView& StatusBar() = 0;
    virtual StopButtonView& StopButton() = 0;
    virtual PlayerView& Player() = 0;

    // Captions of the five output fields: 0 split start, 1 split end,
    // 2 number of parts, 3 output folder, 4 output format.
    virtual std::string FieldCaption(int index) const = 0;

    // The settings side.
    virtual void ImportPresetFile(const std::string& path) = 0;
    virtual void LoadUserProfile(const std::string& path) = 0;

    // The theme applied again (the run's start calls it with False, False, True).
    virtual void ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) = 0;
    // The information panel: page `showStyle`, or hidden with 0.
    virtual void ShowInfo(int showStyle, int listStyle, bool animate, int effect) = 0;

    // The main window's handle (owner of dialogs and boxes).
    virtual std::intptr_t WindowHandle() const = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual int WindowState() const = 0;
    virtual void SetWindowState(int state) = 0;
    virtual WindowRect WindowBounds() const = 0;
    virtual void MoveWindowTo(int left, int top) = 0;
    virtual void ShowWindow() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // ---- what the run shows while it runs.

    // The Start button's face: ("开始", "4", "开始") idle, ("取消", "r",
    // "取消所有处理") while a job runs; drawn once.
    virtual void SetStartButtonFace(const std::string& caption, const std::string& iconText,
                                    const std::string& tooltip) = 0;
    virtual void SetStartButtonEnabled(bool enabled) = 0;
    // One control of the window by name and element (-1: not an array).
    virtual void SetControlEnabled(const std::string& name, int index, bool enabled) = 0;
    // Drawing of the whole window held (true) and released (false).
    virtual void FreezeDrawing(bool frozen) = 0;
    // The window's caption (the text up to a NUL is shown).
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& value) = 0;
    // Taskbar-button progress: 0 none, 1 indeterminate, 2 normal.
    virtual void SetTaskbarProgressState(int state) = 0;
    virtual void SetTaskbarProgressValue(double completed, double total) = 0;
    // The tray icon.
    virtual void SetTrayTooltip(const std::string& value) = 0;
    // style 1 information, 3 error.
    virtual void BalloonTipShow(const std::string& message, const std::string& title, int style, int timeoutMs) = 0;
    // The number of the information panel's page shown (0 none, 11 the log).
    virtual int InfoPage() const = 0;
    // The list of the log page's console lines; none: lines are only buffered.
    virtual controls::ctlListbox* ConsoleList() = 0;
    // The priority menu: only element `index` (0 to 5) checked.
    virtual void CheckPriorityMenu(int index) = 0;
    // Unloads the main window (the program then ends in order); a refused
    // close leaves the window as it was.
    virtual void Unload() = 0;
};

}  // namespace vyx::taskrun
