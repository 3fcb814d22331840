// The main window as the settings pages and the information panel see it:
// the few controls, players and commands of frmMain that their handlers
// touch. frmMain implements it; tests record on a fake. A panel that needs
// more of the window adds to this one interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/parameter_value_lists.h"
#include "mainwindow/taskrun/task_run_window.h"

namespace vyx::controls {
class ctlListbox;
}

namespace vyx::panels {

// The live settings of one preview player (ctlDSPlayer1 to 3). Getters give
// what the player accepted, so the other players copy the first one.
class PreviewPlayerSettings {
public:
    virtual ~PreviewPlayerSettings() = default;
    virtual float TimeJumpValue() const = 0;
    virtual void SetTimeJumpValue(float v) = 0;
    virtual double SubtitleTimeOffset() const = 0;
    virtual void SetSubtitleTimeOffset(double v) = 0;
    virtual std::int32_t ImageTransEffects() const = 0;
    virtual void SetImageTransEffects(std::int32_t v) = 0;
    virtual bool Repeat() const = 0;
    virtual void SetRepeat(bool v) = 0;
    virtual bool ControlSystemVolume() const = 0;
    virtual void SetControlSystemVolume(bool v) = 0;
    virtual std::int32_t Aspect() const = 0;
    virtual void SetAspect(std::int32_t v) = 0;
    virtual bool AllowLoadSubtitle() const = 0;
    virtual void SetAllowLoadSubtitle(bool v) = 0;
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
    virtual taskrun::StatusBarView& StatusBar() = 0;

    // ---- lists: 1 run log, 2 task list, 3 side list, 4 and 5 the panel's
    // lists (5 the settings list); nullptr when the window has none.
    virtual controls::ctlListbox* Listbox(int number) = 0;
    // The hand pointer over the settings list.
    virtual void SetSettingsListHandCursor() = 0;

    // ---- players 1 to 3 (nullptr when absent) and the main one's pictures
    virtual PreviewPlayerSettings* Player(int number) = 0;
    virtual taskrun::PlayerView& MainPlayer() = 0;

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
};

}  // namespace vyx::panels
