// The main window as the task run sees it: the status bar, the stop button,
// the output fields and the window itself, on the window's real controls.
// The preview player has not got its control here yet, so its view answers
// neutrally: nothing opens, nothing is shown, no picture is made.
#pragma once

#include <vector>

#include "mainwindow/taskrun/task_run_window.h"
#include "platform/ui/menu.h"

class frmMain;

namespace vyx::mainwindow {

// The menu bar's menus and the items the handlers reach by name and index.
struct MainMenus {
    platform::ui::MenuPtr mnuFileBase, mnuPlayerBase, mnuImageViewBase, mnuScheduledTasksBase,
        mnuThreadPriorityBase, mnuThemeBase, mnuHelpBase, mnuPlayerStyle, mnuCustSetting;
    std::vector<platform::ui::MenuItem*> mnuTask, mnuPlayer, mnuImageView, mnuScheduledTasks, mnuThreadPriority,
        mnuTheme, mnuPlayerStyleItems;
    platform::ui::MenuItem *mnuLine11 = nullptr, *mnuOption = nullptr, *mnuPlayerStyleItem = nullptr,
                           *mnuLine12 = nullptr, *mnuCustSettingItem = nullptr, *mnuLine14 = nullptr,
                           *mnuSubtitleEdit = nullptr, *mnuVideoCompare = nullptr, *mnuOpenOutputFolder = nullptr,
                           *mnuExit = nullptr, *mnuReset = nullptr, *mnuCapture = nullptr, *mnuLine32 = nullptr,
                           *mnuAbout = nullptr;
    // The bar entries in bar order.
    std::vector<platform::ui::MenuItem*> bar;
};

class NeutralPlayerView : public taskrun::PlayerView {
public:
    bool OpenFile(const std::string&) override { return false; }
    void CloseFile() override {}
    void Play() override {}
    void SetPause(bool) override {}
    void SetSuffixChange(const std::string&) override {}
    std::string DefaultImage() const override { return image_; }
    void SetDefaultImage(const std::string& v) override { image_ = v; }
    std::string Text() const override { return text_; }
    void SetText(const std::string& v) override { text_ = v; }
    void SetMediaInfoString(const std::string&) override {}
    void SetTagStart(double) override {}
    void SetTagEnd(double) override {}
    platform::draw::PicturePtr GetVideoFrame(const std::string&, double) override { return nullptr; }
    platform::draw::PicturePtr ThumbnailOfFile(const std::string&, int, int) override { return nullptr; }
    platform::draw::PicturePtr ThumbnailOfPicture(const platform::draw::PicturePtr&, int, int) override {
        return nullptr;
    }

private:
    std::string image_, text_;
};

class StatusBarAdapter : public taskrun::StatusBarView {
public:
    explicit StatusBarAdapter(frmMain& f) : form_(f) {}
    std::string Caption() const override;
    void SetCaption(const std::string& value) override;
    void SetRefresh(bool value) override;
    double Max() const override;
    void SetMax(double value) override;
    double Value() const override;
    void SetValue(double value) override;

private:
    frmMain& form_;
};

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

class MainWindowViews : public taskrun::TaskRunWindow {
public:
    explicit MainWindowViews(frmMain& form) : form_(form), status_(form), stop_(form) {}

    taskrun::StatusBarView& StatusBar() override { return status_; }
    taskrun::StopButtonView& StopButton() override { return stop_; }
    taskrun::PlayerView& Player() override { return player_; }
    std::string FieldCaption(int index) const override;
    // The settings side comes with the settings pages; until then no-ops.
    void ImportPresetFile(const std::string&) override {}
    void LoadUserProfile(const std::string&) override {}
    // The theme's full pass and the panel come with their own pieces: until
    // then the theme pass does nothing more and the panel shows no page.
    void ApplyTheme(bool, bool, bool) override {}
    void ShowInfo(int, int, bool, int) override {}
    std::intptr_t WindowHandle() const override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    taskrun::WindowRect WindowBounds() const override;
    void MoveWindowTo(int left, int top) override;
    void ShowWindow() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

private:
    frmMain& form_;
    StatusBarAdapter status_;
    StopButtonAdapter stop_;
    NeutralPlayerView player_;
};

}  // namespace vyx::mainwindow
