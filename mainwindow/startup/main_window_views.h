// The main window as the task run sees it: the status bar, the stop button,
// the output fields and the window itself, on the window's real controls.
#pragma once

#include <vector>

#include "mainwindow/taskrun/task_run_window.h"
#include "platform/ui/menu.h"

// The forward declaration is enough because the classes below hold the form by reference and call
// nothing on it inline.
class frmMain;

namespace vyx::mainwindow {

// The menu bar's menus and the items the handlers reach by name and index.
struct MainMenus {
    // The menus are held through MenuPtr, while the item fields that follow are raw pointers.
    // Those keep nothing alive, so none may be used after its item is gone.
    platform::ui::MenuPtr mnuFileBase, mnuPlayerBase, mnuImageViewBase, mnuScheduledTasksBase,
        mnuThreadPriorityBase, mnuThemeBase, mnuHelpBase, mnuPlayerStyle, mnuCustSetting;
    // Handlers address these by position, so the order within a vector is part of its contract; an
    // index must be checked against the size, since a vector starts empty.
    std::vector<platform::ui::MenuItem*> mnuTask, mnuPlayer, mnuImageView, mnuScheduledTasks, mnuThreadPriority,
        mnuTheme, mnuPlayerStyleItems, mnuCustSettingItems;
    // These start as null, so code that runs before the menus are built can test for that instead
    // of reading garbage.
    platform::ui::MenuItem *mnuLine11 = nullptr, *mnuOption = nullptr, *mnuPlayerStyleItem = nullptr,
                           *mnuLine12 = nullptr, *mnuCustSettingItem = nullptr, *mnuLine14 = nullptr,
                           *mnuSubtitleEdit = nullptr, *mnuVideoCompare = nullptr, *mnuOpenOutputFolder = nullptr,
                           *mnuExit = nullptr, *mnuReset = nullptr, *mnuCapture = nullptr, *mnuLine32 = nullptr,
                           *mnuAbout = nullptr;
    // The bar entries in bar order.
    std::vector<platform::ui::MenuItem*> bar;
};

// The preview player ctlDSPlayer1 as the run sees it; with no player every
// call answers neutrally.
class DSPlayerView : public taskrun::PlayerView {
public:
    // Stores the reference and nothing else, so the form must outlive the view.
    explicit DSPlayerView(frmMain& f) : form_(f) {}
    bool OpenFile(const std::string& path) override;
    void CloseFile() override;
    void Play() override;
    void SetPause(bool value) override;
    void SetSuffixChange(const std::string& value) override;
    std::string DefaultImage() const override;
    void SetDefaultImage(const std::string& v) override;
    std::string Text() const override;
    void SetText(const std::string& v) override;
    void SetMediaInfoString(const std::string& v) override;
    void SetTagStart(double seconds) override;
    void SetTagEnd(double seconds) override;
    platform::draw::PicturePtr GetVideoFrame(const std::string& path, double seconds) override;
    platform::draw::PicturePtr ThumbnailOfFile(const std::string& path, int width, int height) override;
    platform::draw::PicturePtr ThumbnailOfPicture(const platform::draw::PicturePtr& picture, int width,
                                                  int height) override;

private:
    // A reference cannot be reseated, which ties the view to one form for life and rules out
    // assignment between views.
    frmMain& form_;
};

// The run groups changes between SetRefresh(false) and SetRefresh(true), and sets Max before Value
// so that the value is measured against the new maximum.
class StatusBarAdapter : public taskrun::StatusBarView {
public:
    explicit StatusBarAdapter(frmMain& f) : form_(f) {}
    std::string Caption() const override;
    void SetCaption(const std::string& value) override;
    void SetRefresh(bool value) override;
    // Read back when a job completes: the run sets Value to Max to fill the bar, whatever scale
    // the job used.
    double Max() const override;
    void SetMax(double value) override;
    double Value() const override;
    void SetValue(double value) override;

private:
    frmMain& form_;
};

// Lets the run change the button through StopButtonView without knowing the form's type.
class StopButtonAdapter : public taskrun::StopButtonView {
public:
    explicit StopButtonAdapter(frmMain& f) : form_(f) {}
    void SetCaption(const std::string& value) override;
    std::string Tag() const override;
    void SetTag(const std::string& value) override;
    void SetVisible(bool value) override;

private:
    frmMain& form_;
};

// The run knows just the TaskRunWindow interface, and this class answers it for one form. The
// three part views are members, so their lifetime is that of this object.
class MainWindowViews : public taskrun::TaskRunWindow {
public:
    // The four members take the same form, and their constructors call nothing on it, so this can
    // be built while the form itself is still under construction.
    explicit MainWindowViews(frmMain& form) : form_(form), status_(form), stop_(form), player_(form) {}

    // Returns a reference to a member; it must not be kept beyond this object's life. The same
    // holds for the two accessors below.
    taskrun::StatusBarView& StatusBar() override { return status_; }
    taskrun::StopButtonView& StopButton() override { return stop_; }
    taskrun::PlayerView& Player() override { return player_; }
    // The run reads index 3 as the output folder and index 4 as the output format's caption, so
    // renumbering the fields would break both uses.
    std::string FieldCaption(int index) const override;
    // A dropped preset or profile goes to the settings side.
    void ImportPresetFile(const std::string& path) override;
    void LoadUserProfile(const std::string& path) override;
    void ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) override;
    // The information panel's pages (mainwindow/panel/).
    void ShowInfo(int showStyle, int listStyle, bool animate, int effect) override;
    // The run compares this with 11 before it adds console lines, so lines arriving on another
    // page do not reach the list.
    int InfoPage() const override;
    // May be null, and the caller tests for that before use.
    controls::ctlListbox* ConsoleList() override;
    // Passed as a plain integer; the add-files dialog casts it back to a window handle for its
    // owner.
    std::intptr_t WindowHandle() const override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    taskrun::WindowRect WindowBounds() const override;
    void MoveWindowTo(int left, int top) override;
    void ShowWindow() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

    // What a run shows on the window while it runs.
    void SetStartButtonFace(const std::string& caption, const std::string& iconText,
                            const std::string& tooltip) override;
    void SetStartButtonEnabled(bool enabled) override;
    void SetControlEnabled(const std::string& name, int index, bool enabled) override;
    void FreezeDrawing(bool frozen) override;
    std::string Caption() const override;
    void SetCaption(const std::string& value) override;
    // The run passes 2 while it can compute a share of the work, and 1 when the maximum is zero or
    // already exceeded.
    void SetTaskbarProgressState(int state) override;
    void SetTaskbarProgressValue(double completed, double total) override;
    void SetTrayTooltip(const std::string& value) override;
    // The run uses style 1 for ten seconds when all tasks are done and style 3 for five seconds on
    // an error.
    void BalloonTipShow(const std::string& message, const std::string& title, int style, int timeoutMs) override;
    // Takes the menu index that PriorityChoiceOfClass returns, not the engine's priority class.
    void CheckPriorityMenu(int index) override;
    void Unload() override;

private:
    frmMain& form_;
    StatusBarAdapter status_;
    StopButtonAdapter stop_;
    DSPlayerView player_;
};

}  // namespace vyx::mainwindow
