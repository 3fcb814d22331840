// A task run on a headless host: a form with the info list and the task
// list, a recording main window, the fake engine (or a real one), settings in
// a private folder, a fixed clock and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/msgbox_ex.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "controls/list/ctl_listbox.h"
#include "engine/fake_engine.h"
#include "engine/ffmpegx.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"
#include "tests/support/calendar_time.h"
#include "tests/support/kept_status_bar.h"

namespace taskruntest {

namespace ui = vyx::platform::ui;
using vyx::taskrun::TaskRun;

// Models a bar that does not draw while refresh is off. Turning refresh off, setting "a" and then
// "b", and turning it on again puts just "b" into `shown`.
struct RecordingStatusBar : vyx::testing::KeptStatusBar {
    bool refresh = true;
    std::vector<std::string> shown;  // the caption at every draw (Refresh back on)
    void SetCaption(const std::string& v) override {
        caption = v;
        if (refresh) shown.push_back(v);
    }
    void SetRefresh(bool v) override {
        refresh = v;
        // Turning refresh on draws the present caption even if it was on already, so a repeated
        // call adds a second entry.
        if (v) shown.push_back(caption);
    }
};

// The log keeps tag and visibility changes in one sequence so that their order can be checked.
// Caption changes are not logged; just the last one is kept.
struct RecordingStopButton : vyx::taskrun::StopButtonView {
    std::string caption, tag;
    bool visible = false;
    std::vector<std::string> log;
    void SetCaption(const std::string& v) override { caption = v; }
    std::string Tag() const override { return tag; }
    void SetTag(const std::string& v) override {
        tag = v;
        log.push_back("tag=" + v);
    }
    void SetVisible(bool v) override {
        visible = v;
        log.push_back(v ? "shown" : "hidden");
    }
};

// Plays nothing: it writes the calls that act on it to `calls` in order and answers with values a
// test can set beforehand. The plain getters leave no entry.
struct RecordingPlayer : vyx::taskrun::PlayerView {
    std::vector<std::string> calls;
    // Set to false, it makes OpenFile report failure; the attempt is logged either way.
    bool openSucceeds = true;
    std::string defaultImage = "face.png", text = "header";
    vyx::platform::draw::PicturePtr frame, thumb;
    bool OpenFile(const std::string& p) override {
        calls.push_back("OpenFile " + p);
        return openSucceeds;
    }
    void CloseFile() override { calls.push_back("CloseFile"); }
    void Play() override { calls.push_back("Play"); }
    void SetPause(bool v) override { calls.push_back(std::string("Pause ") + (v ? "1" : "0")); }
    void SetSuffixChange(const std::string& v) override { calls.push_back("SuffixChange " + v); }
    std::string DefaultImage() const override { return defaultImage; }
    void SetDefaultImage(const std::string& v) override {
        defaultImage = v;
        calls.push_back("DefaultImage " + v);
    }
    std::string Text() const override { return text; }
    void SetText(const std::string& v) override {
        text = v;
        calls.push_back("Text " + v);
    }
    void SetMediaInfoString(const std::string& v) override { calls.push_back("MediaInfo " + v); }
    void SetTagStart(double s) override { calls.push_back("TagStart " + std::to_string(s)); }
    void SetTagEnd(double s) override { calls.push_back("TagEnd " + std::to_string(s)); }
    vyx::platform::draw::PicturePtr GetVideoFrame(const std::string& p, double s) override {
        // The position is cut to whole seconds in the log, so 12.9 reads "12". The tag positions
        // above go through std::to_string and keep six decimals, so 1.5 reads "1.500000".
        calls.push_back("GetVideoFrame " + p + " " + std::to_string(static_cast<int>(s)));
        return frame;
    }
    vyx::platform::draw::PicturePtr ThumbnailOfFile(const std::string& p, int w, int h) override {
        calls.push_back("ThumbFile " + p + " " + std::to_string(w) + "x" + std::to_string(h));
        return thumb;
    }
    vyx::platform::draw::PicturePtr ThumbnailOfPicture(const vyx::platform::draw::PicturePtr&, int w,
                                                       int h) override {
        // The log holds the wanted size but not which picture was passed in.
        calls.push_back("ThumbPicture " + std::to_string(w) + "x" + std::to_string(h));
        return thumb;
    }
};

// Stands in for the main window. Its calls go to separate logs: `settingsSide` for presets and
// profiles, `panel` for theme and info, and `shows` for what appears during a run. Order can be
// checked within one log but not between two.
struct RecordingWindow : vyx::taskrun::TaskRunWindow {
    RecordingStatusBar status;
    RecordingStopButton stop;
    RecordingPlayer player;
    // Index 3 holds the output folder and index 4 the output mode; tests write these entries
    // directly to play the user's input.
    std::string fields[5] = {"00:00:00,000", "00:00:00,000", "1", "", "MP4"};
    std::vector<std::string> settingsSide;
    int state = 0;
    vyx::taskrun::WindowRect bounds{100, 100, 800, 600};
    bool shown = false;
    std::intptr_t handle = 0;

    vyx::taskrun::StatusBarView& StatusBar() override { return status; }
    vyx::taskrun::StopButtonView& StopButton() override { return stop; }
    vyx::taskrun::PlayerView& Player() override { return player; }
    // An index outside 0 to 4 gives an empty string instead of reading past the array.
    std::string FieldCaption(int i) const override { return i >= 0 && i < 5 ? fields[i] : ""; }
    void ImportPresetFile(const std::string& p) override { settingsSide.push_back("preset " + p); }
    void LoadUserProfile(const std::string& p) override { settingsSide.push_back("profile " + p); }
    std::vector<std::string> panel;
    void ApplyTheme(bool a, bool b, bool c) override {
        // The three flags are written as digits in parameter order, so false, false, true is
        // logged as "ApplyTheme 001".
        panel.push_back(std::string("ApplyTheme ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0"));
    }
    void ShowInfo(int s, int l, bool a, int e) override {
        panel.push_back("ShowInfo " + std::to_string(s) + " " + std::to_string(l) + " " + (a ? "1" : "0") + " " +
                        std::to_string(e));
    }
    std::intptr_t WindowHandle() const override { return handle; }
    int WindowState() const override { return state; }
    void SetWindowState(int s) override { state = s; }
    vyx::taskrun::WindowRect WindowBounds() const override { return bounds; }
    // Changes the position alone; width and height keep their values.
    void MoveWindowTo(int l, int t) override {
        bounds.left = l;
        bounds.top = t;
    }
    void ShowWindow() override { shown = true; }
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }

    // What the run shows while it runs, in order.
    std::vector<std::string> shows;
    // Holds the face before any call, in the same "c|i|t" form that SetStartButtonFace writes, so
    // the two can be compared directly.
    std::string startFace = "开始|4|开始";
    // Keeps the last state for each name and index; a control that was never touched has no entry,
    // which differs from one set to false.
    std::map<std::string, bool> enabled;  // "name/element"
    std::string caption;
    int infoPage = 0;
    // Not owned. It stays null until a test supplies a list, and ConsoleList passes that null on.
    vyx::controls::ctlListbox* consoleList = nullptr;
    // -1 means that no priority entry has been checked yet.
    int priorityChecked = -1;
    void SetStartButtonFace(const std::string& c, const std::string& i, const std::string& t) override {
        startFace = c + "|" + i + "|" + t;
    }
    void SetStartButtonEnabled(bool e) override { shows.push_back(std::string("StartEnabled ") + (e ? "1" : "0")); }
    void SetControlEnabled(const std::string& name, int index, bool e) override {
        enabled[name + "/" + std::to_string(index)] = e;
    }
    void FreezeDrawing(bool f) override { shows.push_back(f ? "freeze" : "unfreeze"); }
    // The text after the first NUL is hidden here but kept in the member, so a test can look at
    // the whole string. Without a NUL, find gives npos and substr returns everything.
    std::string Caption() const override { return caption.substr(0, caption.find('\0')); }
    void SetCaption(const std::string& v) override { caption = v; }
    void SetTaskbarProgressState(int st) override { shows.push_back("taskbar state " + std::to_string(st)); }
    void SetTaskbarProgressValue(double c, double t) override {
        shows.push_back("taskbar " + vyx::vb::CStr(c) + "/" + vyx::vb::CStr(t));
    }
    void SetTrayTooltip(const std::string& v) override { shows.push_back("tray " + v); }
    void BalloonTipShow(const std::string& m, const std::string& t, int st, int ms) override {
        shows.push_back("balloon " + t + " | " + m + " | " + std::to_string(st) + " " + std::to_string(ms));
    }
    int InfoPage() const override { return infoPage; }
    vyx::controls::ctlListbox* ConsoleList() override { return consoleList; }
    void CheckPriorityMenu(int i) override { priorityChecked = i; }
    void Unload() override { shows.push_back("unload"); }
};

// Builds the program state, the form, the two lists and then the run, which holds references to
// the window, lists and engine. Derived fixtures call this SetUp first and then change settings,
// or swap the engine through RealEngine.
class TaskRunTest : public vyx::testing::HeadlessDesktopTest {
protected:
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    std::unique_ptr<vyx::controls::ctlListbox> infoList, taskList;
    RecordingWindow window;
    vyx::engine::FakeEngine fake;
    std::unique_ptr<TaskRun> run;
    std::vector<std::string> boxes;
    std::vector<int> boxAnswers;  // taken in order; none left answers Yes
    std::optional<vyx::testing::ProgramStateScope> program;

    void SetUp() override {
        // This comes first because the settings and program fields written below, and later by
        // Put, belong to the state that this scope holds until TearDown.
        program.emplace(dir.file("config"), "VYX_TaskRun_Test");
        auto& p = program->State();
        UseVariant(modMain::MainVariant);
        p.DisplayName = "VYX";
        p.bSearchFileCanceled = true;
        p.ProcessorCount = 4;
        p.ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
        // Job files and tool logs go to the tools folder.
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("tools")});
        p.ToolsFolder = dir.file("tools") + "/";
        p.TaskListCap = 3000;
        // The hook is shared by the whole process and captures this fixture, so TearDown has to
        // take it out before the object goes away.
        modMsgBoxEx::SetPlatformMessageBox([this](const std::string& prompt, std::uint32_t, const std::string&) {
            boxes.push_back(prompt);
            if (boxAnswers.empty()) return 6;
            // Answers are used up from the front: with {7}, the first box gets 7 and later ones
            // get 6, which is Yes.
            const int a = boxAnswers.front();
            boxAnswers.erase(boxAnswers.begin());
            return a;
        });
        // A failure here leaves SetUp at once, and googletest then skips the test body, so no test
        // meets the null lists or run.
        ASSERT_TRUE(form->Create("主窗口", 0, 0, 800, 600));
        form->SetScaleMode(ui::ScaleMode::Pixels);
        form->Show();
        // The window handle exists once the form has been created, so it cannot be taken earlier.
        window.handle = form->hWnd();
        infoList = MakeList("ctlListbox1", 10);
        taskList = MakeList("ctlListbox2", 300);
        // Has to be last, since MakeRun dereferences both lists.
        MakeRun(fake);
    }
    void TearDown() override {
        // The run goes before the engine it refers to. Left to the destructors, the order would be
        // the reverse, because `real` is declared after `run`.
        run.reset();
        real.reset();
        modMsgBoxEx::SetPlatformMessageBox({});
        program.reset();
    }
    std::unique_ptr<vyx::controls::ctlListbox> MakeList(const char* name, int x) {
        auto l = std::make_unique<vyx::controls::ctlListbox>();
        l->Ambient().UserMode = true;
        // The lists share a row: one starts at 10 and the other at 300, and with a width of 250
        // the first ends at 260, so they do not overlap.
        EXPECT_TRUE(l->Create(form->hWnd(), form.get(), name, static_cast<float>(x), 10, 250, 400));
        l->Load({});
        return l;
    }
    // A real engine owned by the fixture, so it outlives the run.
    std::unique_ptr<vyx::engine::FFmpegX> real;
    // The old run is dropped first because it refers to the engine in use, which a second call
    // would destroy on assignment. Hooks and values set on that run are lost, so set them after
    // this call.
    vyx::engine::FFmpegX& RealEngine() {
        run.reset();
        real = std::make_unique<vyx::engine::FFmpegX>();
        MakeRun(*real);
        return *real;
    }
    // The real engine with its statuses kept in `statuses`, converting from
    // dir/in into dir/out with nothing to do after the run.
    vyx::engine::FFmpegX& RealEngineIntoOut(std::vector<std::string>& statuses) {
        Put("ConvertFinished", "无");
        vyx::engine::FFmpegX& e = RealEngine();
        e.StatusChange.Connect(
            [&statuses, &e](int s, const std::string& t) { statuses.push_back(e.GetStatusString(s) + ":" + t); });
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("in"), dir.file("out")});
        window.fields[3] = dir.file("out") + "/";
        Put("OutputFolder", dir.file("out") + "/");
        return e;
    }
    // Random text, processor load and clock are fixed here for every run made, so the results do
    // not depend on the machine or the time of day.
    void MakeRun(vyx::engine::IEngine& engine) {
        run = std::make_unique<TaskRun>(window, *infoList, *taskList, engine);
        run->CaptionRandom = [] { return std::string("0.5"); };
        run->CpuLoad = [] { return -1; };
        // Day 0 of January, as a zeroed std::tm has it.
        run->LocalTime = [] { return vyx::testing::CalendarTime(2026, 1, 0, 9, 5, 7); };
    }
    // The variant code and its feature set must change together, or the program would mix two
    // variants. The code needs a row in the variant table, because the lookup result is
    // dereferenced unchecked.
    static void UseVariant(std::int32_t code) {
        auto& p = modMain::Program();
        p.ProductVariant = code;
        p.VariantFeatures = modMain::FindVariantRow(code)->Features;
    }
    // Writes below the current program's settings key, so it has to be called after SetUp has put
    // the private program state in place.
    static void Put(const std::string& name, const std::string& value) {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, name, value);
    }
    static std::string Get(const std::string& name, const std::string& def = "<none>") {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, name,
                                       def);
    }
    // A file of `size` bytes (content 'x').
    std::string MakeFile(const std::string& relative, std::size_t size = 10) const {
        const std::string path = dir.file(relative);
        const auto slash = path.rfind('/');
        vyx::testing::RunQuiet({"mkdir", "-p", path.substr(0, slash)});
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            const std::string bytes(size, 'x');
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // Copies the line texts as they are now; comments attached to the lines are not included, and
    // later changes to the list do not show in the copy.
    std::vector<std::string> InfoTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < infoList->ListCount(); ++i) out.push_back(infoList->List(i));
        return out;
    }
    // Reads the stored paths, not the visible texts, in list order, so it shows what a run would
    // work on.
    std::vector<std::string> TaskPaths() const {
        std::vector<std::string> out;
        for (int i = 0; i < taskList->ListCount(); ++i) out.push_back(taskList->PathFromIndex(i));
        return out;
    }
};

}  // namespace taskruntest
