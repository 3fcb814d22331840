// A main window for the task run that shows nothing: the run's reports go
// nowhere and cost nothing, so a benchmark measures the run alone.
#pragma once

#include <cstdint>
#include <string>

#include "mainwindow/taskrun/task_run.h"
#include "tests/support/kept_status_bar.h"

namespace vyx::bench {

using QuietBar = testing::KeptStatusBar;

// Gives a task run a window, stop button and player whose commands are empty bodies and whose
// queries give fixed or empty answers, so no drawing or playback happens. QuietWindow holds the
// bar, button and player by value and hands out references to them, which stay valid only while
// the window lives. A benchmark may preset its plain members, and the button's tag is the one
// value that a setter here stores.
struct QuietStop : taskrun::StopButtonView {
    std::string tag;
    void SetCaption(const std::string&) override {}
    std::string Tag() const override { return tag; }
    void SetTag(const std::string& v) override { tag = v; }
    void SetVisible(bool) override {}
};

struct QuietPlayer : taskrun::PlayerView {
    // Reports success for every path without touching the disk, so a caller goes on as if the clip
    // had opened and then gets empty text and default-made pictures from the getters below.
    bool OpenFile(const std::string&) override { return true; }
    void CloseFile() override {}
    void Play() override {}
    void SetPause(bool) override {}
    void SetSuffixChange(const std::string&) override {}
    std::string DefaultImage() const override { return {}; }
    void SetDefaultImage(const std::string&) override {}
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    void SetMediaInfoString(const std::string&) override {}
    void SetTagStart(double) override {}
    void SetTagEnd(double) override {}
    platform::draw::PicturePtr GetVideoFrame(const std::string&, double) override { return {}; }
    platform::draw::PicturePtr ThumbnailOfFile(const std::string&, int, int) override { return {}; }
    platform::draw::PicturePtr ThumbnailOfPicture(const platform::draw::PicturePtr&, int, int) override { return {}; }
};

struct QuietWindow : taskrun::TaskRunWindow {
    QuietBar bar;
    QuietStop stop;
    QuietPlayer player;
    // The cut and output row: start, end, parts, output folder, format.
    std::string fields[5];
    taskrun::WindowRect bounds{};
    // Stays 0 unless a benchmark sets it, since no real window stands behind it.
    std::intptr_t handle = 0;
    taskrun::StatusBarView& StatusBar() override { return bar; }
    taskrun::StopButtonView& StopButton() override { return stop; }
    taskrun::PlayerView& Player() override { return player; }
    // The index is checked at both ends, so -1 or 5 gives an empty string instead of a read
    // outside the array. A field left unset is empty too.
    std::string FieldCaption(int i) const override { return i >= 0 && i < 5 ? fields[i] : ""; }
    void ImportPresetFile(const std::string&) override {}
    void LoadUserProfile(const std::string&) override {}
    void ApplyTheme(bool, bool, bool) override {}
    void ShowInfo(int, int, bool, int) override {}
    std::intptr_t WindowHandle() const override { return handle; }
    int WindowState() const override { return 0; }
    void SetWindowState(int) override {}
    taskrun::WindowRect WindowBounds() const override { return bounds; }
    void MoveWindowTo(int, int) override {}
    void ShowWindow() override {}
    // A fixed screen size keeps placement sums the same on every machine.
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    void SetStartButtonFace(const std::string&, const std::string&, const std::string&) override {}
    void SetStartButtonEnabled(bool) override {}
    void SetControlEnabled(const std::string&, int, bool) override {}
    void FreezeDrawing(bool) override {}
    std::string Caption() const override { return {}; }
    void SetCaption(const std::string&) override {}
    void SetTaskbarProgressState(int) override {}
    void SetTaskbarProgressValue(double, double) override {}
    void SetTrayTooltip(const std::string&) override {}
    void BalloonTipShow(const std::string&, const std::string&, int, int) override {}
    int InfoPage() const override { return 0; }
    // There is no console list here, so a caller has to test the pointer before using it.
    controls::ctlListbox* ConsoleList() override { return nullptr; }
    void CheckPriorityMenu(int) override {}
    void Unload() override {}
};

}  // namespace vyx::bench
