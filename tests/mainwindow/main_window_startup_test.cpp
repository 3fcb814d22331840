// The main window's load as the diagnostics log tells it, the quick-select
// decision, the stacking order of the working controls, the tray icon's
// picture, the list heights at several screen densities and the AviSynth
// start-up line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

#include "app/diagnostics_log.h"
#include "app/parameter_value_lists.h"
#include "app/program_location.h"
#include "app/tool_locator.h"
#include "mainwindow/startup/quick_select.h"
#include "platform/draw/dib.h"
#include "platform/draw/update_lock.h"
#include "platform/media/fake_media_player.h"
#include <filesystem>
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/calendar_time.h"

namespace {

namespace ui = vyx::platform::ui;

// Adds a fixed clock, a readable log and an explicit load to the base fixture. A test that wants
// the log calls LogOn first, then loads the window, then takes the lines through LogLines and
// strips each to its text with TextOf.
class MainWindowStartup : public vyx::testing::MainWindowFixture {
protected:
    // The base runs first, since the lines after it build on its folder and its settings. ShowTip
    // 否 keeps the quick-select window away unless a test stores 是. With FFmpegPath empty and a
    // tools folder that is named but not created here, the load finds no engine core, hence the
    // False in the expected log lines.
    void SetUp() override {
        MainWindowFixture::SetUp();
        Store("ShowTip", "否");
        modMain::Program().ToolPaths.FFmpegPath.clear();
        modMain::Program().ToolsFolder = dir.file("tools");
    }
    // Clock and program location are set through free functions and would outlive the test, so
    // both are emptied before the base takes its own state down.
    void TearDown() override {
        modMain::SetDiagnosticsClock({});
        modMain::SetProgramLocation({}, {});
        MainWindowFixture::TearDown();
    }
    // Switches the log on with a clock standing at 10:00:00 and tick 5000.
    void LogOn() {
        ::mkdir(dir.file("prog").c_str(), 0755);
        // The location comes before the first use of DiagnosticsLogPath, so that the log lies in
        // this test's own prog folder, which has to exist before a file can be opened in it.
        modMain::SetProgramLocation(dir.file("prog") + "/", "vyx");
        modMain::SetDiagnosticsClock({[] { return vyx::testing::CalendarTime(2026, 12, 15, 10); },
                                      [] { return std::int32_t{5000}; }});
        // The tick stands at 5000, so the load appears to have begun 250 ms earlier: 5000 - 4750 =
        // 250. That number returns in the log's milliseconds column and in StartUpTime.
        modMain::Program().LoadTime = 4750;
        // Opening for output creates the file or cuts an existing one to nothing. A test that
        // calls LogOn again in a loop therefore reads the lines of its latest pass alone.
        std::ofstream(modMain::DiagnosticsLogPath()).flush();
    }
    // Reads the file as bytes and takes off the carriage return that getline leaves at the end of
    // a line, so that the texts compare equal to plain literals. A log that can't be opened gives
    // an empty vector.
    std::vector<std::string> LogLines() {
        std::ifstream in(modMain::DiagnosticsLogPath(), std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // Searches from the right because a line holds two such gaps: "2026/12/15
    // 10:00:00\t\t250ms\t\t----- Form Load -----" yields "----- Form Load -----". The 2 skips both
    // tabs. A line without a double tab comes back whole.
    static std::string TextOf(const std::string& line) {
        const auto tab = line.rfind("\t\t");
        return tab == std::string::npos ? line : line.substr(tab + 2);
    }
    // The hooks have to be in place before LoadMain, which runs the whole start. The fixed tick
    // keeps the times exact, the socket folder belongs to this test alone, and the empty pause
    // function keeps a close from waiting. Player services are handed over when a test has filled
    // players.
    frmMain* LoadWithTick() {
        frmMain* f = frmMain::Make();
        f->Tick = [] { return std::int32_t{5000}; };
        f->PrevInstanceFolder = dir.file("sock");
        f->PauseAfterBye = [](std::uint32_t) {};
        if (players) f->PlayerServices = *players;
        f->LoadMain();
        return f;
    }
};

TEST_F(MainWindowStartup, TheLoadLogsItsStepsInOrder) {
    LogOn();
    // Overrides the 否 from SetUp, because the quick-select step is part of the expected list.
    Store("ShowTip", "是");
    LoadWithTick();
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> texts;
    for (const std::string& l : lines) texts.push_back(TextOf(l));
    const std::vector<std::string> expected = {
        "----- Form Load -----",
        "锁定窗体",
        "禁止刷新控件",
        "初始化 PrevInstance",
        "主界面位置",
        "FFmpegX1 引擎初始化，核心是否存在？False",
        "输出格式 初始化",
        "默认设置 初始化",
        "文件拖放 初始化",
        "子类及菜单 初始化",
        "删除工具目录下的日志文件，是否存在？False",
        "任务栏功能 初始化",
        "芯片占用监测 初始化",
        "菜单 初始化",
        "载入用户设置文件",
        "播放器控件 初始化",
        "Slider控件 初始化",
        "按钮控件 初始化",
        "列表控件 初始化",
        "主界面设置栏初始化",
        "显示初始化信息",
        "系统栏图标 初始化",
        "控件前端顺序设置",
        "界面主题 初始化",
        "卸载启动窗体，是否需要？False",
        "控件位置及大小调整",
        "----- Me Show -----",
        "界面主题 初始化 - 再次刷新",
        "LoadOver, Reset LoadTime, Set StartUpTime",
        "PrevInstance Ready",
        "显示 快速选择 窗口",
        "程序载入全部结束",
    };
    // Lines of the controls' own (the intake's counts and the like) may come
    // between the steps; the steps stand in this order.
    std::vector<std::string> steps;
    // Keeps the known texts in the order they were logged, repeats included. A step that is
    // missing, logged twice or out of place therefore makes the comparison fail, while foreign
    // lines drop out. The message prints the unfiltered texts.
    for (const std::string& t : texts)
        if (std::find(expected.begin(), expected.end(), t) != expected.end()) steps.push_back(t);
    EXPECT_EQ(steps, expected) << ::testing::PrintToString(texts);
    // Date, time and the milliseconds since LoadTime from the injected clock.
    EXPECT_EQ(lines.front(), "2026/12/15 10:00:00\t\t250ms\t\t----- Form Load -----");
    // LoadTime held 4750 before the load and takes the current tick at the end, while StartUpTime
    // keeps the difference of 250.
    EXPECT_EQ(modMain::Program().LoadTime, 5000) << "LoadTime starts again at the end";
    EXPECT_EQ(modMain::Program().StartUpTime, 250);
}

TEST_F(MainWindowStartup, QuickSelectTruthTable) {
    using vyx::mainwindow::QuickSelectWanted;
    // The rows vary one condition at a time. A command line rules the window out even with 是 and
    // reset. The compact and thumbnail variants refuse it whatever else holds. For the other
    // variants here, 是 or a reset is enough, and an empty ShowTip counts like 否.
    struct Case {
        const char* command;
        int variant;
        const char* showTip;
        bool reset;
        bool wanted;
    } const cases[] = {
        {"", modMain::MainVariant, "是", false, true},
        {"", modMain::MainVariant, "否", false, false},
        {"", modMain::MainVariant, "否", true, true},
        {"", modMain::MainVariant, "", false, false},
        {"/tmp/a.avi", modMain::MainVariant, "是", true, false},
        {"", modMain::SegmentVariant, "是", false, true},
        {"", modMain::TailoredVariant, "否", true, true},
        {"", modMain::CompactVariant, "是", true, false},
        {"", modMain::ThumbnailVariant, "是", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickSelectWanted(c.command, c.variant, c.showTip, c.reset), c.wanted)
            << "'" << c.command << "' " << c.variant << " " << c.showTip << " " << c.reset;

    // The same decision seen through a whole load: SetUp stored 否 and nothing asks for a reset, so
    // the step must be absent from the log.
    LogOn();
    LoadWithTick();
    std::vector<std::string> texts;
    for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "显示 快速选择 窗口"), 0) << "ShowTip 否, no reset";
}

TEST_F(MainWindowStartup, StackingOrderPutsThePlayerOverTheBars) {
    frmMain* f = Load();
    const std::vector<ui::Hwnd> order = sys.Children(f->PicBack->hWnd());  // front first
    // Gives the position among the siblings, where a smaller number is nearer the front. "a over
    // b" is thus written as at(a) < at(b).
    auto at = [&](ui::UserControl* c) {
        return std::find(order.begin(), order.end(), c->hWnd()) - order.begin();
    };
    EXPECT_LT(at(f->ctlCustomFrame1.get()), at(f->ctlDSPlayer1.get())) << "the crop frame over the player";
    EXPECT_LT(at(f->ctlDSPlayer1.get()), at(f->ctlButton6[0])) << "the enlarged player covers the bars";
    EXPECT_LT(at(f->ctlDSPlayer1.get()), at(f->ctlButton6[1]));
    EXPECT_LT(at(f->ctlButton6[1]), at(f->ctlListbox2.get())) << "the bars over the lists";
    // The last index is size() - 1. A control that is no child of PicBack would get size() and
    // fail here.
    EXPECT_EQ(at(f->ctlButton7.get()), static_cast<std::ptrdiff_t>(order.size()) - 1) << "the spare button last";
    const std::vector<ui::Hwnd> bar = sys.Children(f->ctlButton6[0]->hWnd());
    // Stops the test before bar[6] is read from a shorter vector.
    ASSERT_GE(bar.size(), 7u);
    EXPECT_EQ(bar[0], f->ctlButton8->hWnd());
    // The button array is stacked backwards: index 5 stands at position 1, right behind
    // ctlButton8, and index 0 at position 6.
    EXPECT_EQ(bar[1], f->ctlButton4[5]->hWnd());
    EXPECT_EQ(bar[6], f->ctlButton4[0]->hWnd());
}

TEST_F(MainWindowStartup, TrayIconIsTheProgramIconAndGoesAtTheClose) {
    frmMain* f = Load();
    ASSERT_TRUE(f->TrayIconLoaded);
    ASSERT_EQ(desktop.notifyIcons.size(), 1u);
    // Refers into the desktop's own container, so it may be used up to the Unload below, which
    // empties that container.
    const ui::NotifyIconRequest& icon = desktop.notifyIcons.begin()->second;
    ASSERT_TRUE(icon.icon);
    EXPECT_EQ(icon.icon->Type(), vyx::platform::draw::PictureType::Icon);
    EXPECT_EQ(icon.icon->WidthPixels(), 16);
    EXPECT_EQ(icon.icon->HeightPixels(), 16);
    // A set mask bit means transparent. Two opposite corners, (0, 0) and (15, 15), are see-through
    // and the middle at (8, 8) is covered, which tells a real picture from a blank or fully filled
    // square.
    EXPECT_TRUE(icon.icon->MaskBit(0, 0)) << "corners transparent";
    EXPECT_TRUE(icon.icon->MaskBit(15, 15));
    EXPECT_FALSE(icon.icon->MaskBit(8, 8));
    // Compared as a C string, so the comparison ends at the first NUL and whatever the tip holds
    // behind it doesn't count.
    EXPECT_STREQ(icon.tip.c_str(), "VYX") << "shown up to the caption's NUL";
    modMain::Program().ExitNow = true;
    f->Unload(ui::UnloadMode::FormCode);
    EXPECT_TRUE(desktop.notifyIcons.empty()) << "the icon leaves the tray";
}

TEST_F(MainWindowStartup, ListHeightsFollowTheScreenDensity) {
    // 1440 twips make an inch, so 15, 12 and 10 twips per pixel are 96, 120 and 144 dpi. The title
    // widths follow that ratio: 72 * 15 / 12 = 90 and 72 * 15 / 10 = 108. The row heights don't
    // (45 gives 52, not 56), so they need values of their own. The player style changes the task
    // rows but not the info rows.
    struct Case {
        float tpp;
        int style;
        int infoRow, taskRow, infoTitle, taskTitle;
    } const cases[] = {
        {15, 2, 45, 45, 72, 80},  {15, 0, 45, 65, 72, 80},  {12, 1, 52, 56, 90, 100},
        {12, 0, 52, 81, 90, 100}, {10, 2, 58, 68, 108, 120}, {10, 0, 58, 98, 108, 120},
    };
    for (const Case& c : cases) {
        // Density and style are set before Load, because the heights are read right after it with
        // no further call to refresh them.
        host.SetTwipsPerPixel(c.tpp, c.tpp);
        modMain::Program().PlayerStyle = c.style;
        frmMain* f = Load();
        EXPECT_EQ(f->ctlListbox1->ItemHeight(), c.infoRow) << c.tpp << " style " << c.style;
        EXPECT_EQ(f->ctlListbox1->ListTipBoxHeight(), c.infoRow);
        EXPECT_EQ(f->ctlListbox2->ItemHeight(), c.taskRow) << c.tpp << " style " << c.style;
        EXPECT_EQ(f->ctlListbox2->ExpandItemHeight(), c.taskRow);
        EXPECT_EQ(f->ctlListbox1->TitleWidth(), c.infoTitle);
        EXPECT_EQ(f->ctlListbox2->TitleWidth(), c.taskTitle);
        // ExitNow is raised for the release and lowered again afterwards. Together with LoadOver
        // it would otherwise carry the state of a finished window into the next pass.
        modMain::Program().ExitNow = true;
        frmMain::Release();
        modMain::Program().ExitNow = false;
        modMain::Program().LoadOver = false;
    }
}

TEST_F(MainWindowStartup, AviSynthLineWithoutTheScriptLibrary) {
    frmMain* f = Load();
    const int n = f->ctlListbox1->ListCount();
    // The AviSynth line is looked for at the end of the list, so the count must be known before n
    // - 1 is used as an index.
    ASSERT_GE(n, 2);
    // This desktop has no avisynth.dll in its system folder.
    EXPECT_EQ(f->ctlListbox1->ListKey(n - 1), "AVSNotInstalled");
    EXPECT_EQ(f->ctlListbox1->List(n - 1), "AviSynth");
    EXPECT_EQ(f->ctlListbox1->ListComment(n - 1), "可选，如启用 AVS 支持请安装 AviSynth。");
    // SetUp emptied FFmpegPath. A core that isn't there must not be reported as one that failed,
    // so no row may carry that key.
    for (int i = 0; i < n; ++i) EXPECT_NE(f->ctlListbox1->ListKey(i), "FFmpegFailed") << "no core: no engine line";
}

}  // namespace

namespace {

class MainWindowStartupFiles : public MainWindowStartup {};

// Only the engine's own console logs go; the tools folder may hold the
// user's logs too.
TEST_F(MainWindowStartupFiles, ToolLogsOfTheEngineAreDeletedOthersStay) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("tools"));
    // Two names the engine's tools write and one of the user's. They must lie in the folder before
    // the load, since the deletion is one of its steps.
    for (const char* n : {"ffmpeg2pass-0.log", "mencoder.log", "my notes.log"})
        std::ofstream(dir.file("tools/") + n) << "x";
    modMain::Program().ToolsFolder = dir.file("tools");
    LogOn();
    LoadWithTick();
    EXPECT_FALSE(fs::exists(dir.file("tools/ffmpeg2pass-0.log")));
    EXPECT_FALSE(fs::exists(dir.file("tools/mencoder.log")));
    EXPECT_TRUE(fs::exists(dir.file("tools/my notes.log"))) << "the user's own log stays";
    std::vector<std::string> texts;
    for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
    // The end of this line reports whether there were logs to delete. It reads True here and False
    // in the test of the step order, where the folder is empty.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "删除工具目录下的日志文件，是否存在？True"), texts.end());
}

TEST_F(MainWindowStartupFiles, ASecondStartHandsOverAndReleasesInOrder) {
    // Plays the program that is already running. It claims the socket folder first, and its check
    // returns 0 because nobody was there before it. It has to stay alive until the load below has
    // met it.
    vyx::controls::clsPrevInstance first("", dir.file("sock"));
    ASSERT_EQ(first.PrevInstanceCheck(), 0u);
    first.SetReady(true);
    LogOn();
    std::vector<std::uint32_t> pauses;
    frmMain* f = frmMain::Make();
    f->Tick = [] { return std::int32_t{5000}; };
    f->PrevInstanceFolder = dir.file("sock");
    // The load is written out here instead of using LoadWithTick, whose pause function throws the
    // length away; this one records it.
    f->PauseAfterBye = [&](std::uint32_t ms) { pauses.push_back(ms); };
    f->LoadMain();
    std::vector<std::string> texts;
    for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
    ASSERT_GE(texts.size(), 4u);
    // The start gets as far as the instance check, its fourth step. The size was asserted above so
    // that begin() + 4 stays inside the vector.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"----- Form Load -----", "锁定窗体", "禁止刷新控件", "初始化 PrevInstance"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "主界面位置"), 0) << "no later step runs";
    const auto unload = std::find(texts.begin(), texts.end(), "----- Form Unload -----");
    ASSERT_NE(unload, texts.end());
    // Compares everything from the unload line to the end of the log, so an extra, missing or
    // swapped release step fails.
    EXPECT_EQ(std::vector<std::string>(unload, texts.end()),
              (std::vector<std::string>{"----- Form Unload -----", "释放资源: Profiles", "释放资源: BackPicture",
                                        "释放资源: TrayIcon", "释放资源: CPUUsage", "释放资源: PrevInstance",
                                        "释放资源: TaskBar", "释放资源: SysTrayIcon", "释放资源: 子类及菜单",
                                        "枚举窗体并关闭", "再见"}));
    EXPECT_EQ(pauses, std::vector<std::uint32_t>{1000});
    EXPECT_TRUE(modMain::Program().ExitNow);
    // The window was locked in the second step, before the instance check. The early way out has
    // to undo that as well, although the rest of the load didn't run.
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u) << "no window left locked";
}

}  // namespace

namespace {

class CloseWithPlayer : public MainWindowStartup {};

TEST_F(CloseWithPlayer, APlayingPreviewIsClosedAPausedOneIsNotTouched) {
    const std::string clip = dir.file("clip.avi");
    std::ofstream(clip) << "x";
    vyx::controls::player::PlayerServices s;
    // Builds a new fake player on each call, scripted for this clip so that OpenFile can succeed
    // on a file holding one byte. The path is captured by value, so the function doesn't depend on
    // the local string.
    s.makeMediaPlayer = [clip] {
        auto m = std::make_unique<vyx::platform::media::FakeMediaPlayer>();
        m->Script(clip, vyx::platform::media::FakeMedia{});
        return std::unique_ptr<vyx::platform::media::MediaPlayer>(std::move(m));
    };
    players = s;
    for (bool paused : {false, true}) {
        LogOn();
        frmMain* f = LoadWithTick();
        ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
        if (paused) f->ctlDSPlayer1->SetPause(true);
        // Taken before QueryUnload, since closing the file may change it and the log line below
        // quotes the number from before.
        const std::int32_t status = f->ctlDSPlayer1->Status();
        int closed = 0;
        f->ctlDSPlayer1->Closed.Connect([&] { ++closed; });
        modMain::Program().ExitNow = true;
        int cancel = 0;
        // Called directly, so that just the closing question runs and the window is still there to
        // be examined. A cancel of 0 means the close isn't refused.
        f->QueryUnload(cancel, 0);
        EXPECT_EQ(cancel, 0);
        EXPECT_EQ(closed, paused ? 0 : 1) << "paused " << paused;
        std::vector<std::string> texts;
        for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
        // The first line states the condition with the status found and is expected in both
        // passes. The line starting with "->" is logged when the condition holds, which means
        // status 1: once for the playing clip, not at all for the paused one.
        const std::string line = "条件 'ctlDSPlayer1.Status = Playing': " + std::to_string(status) +
                                 "，执行 ctlDSPlayer1.Closefile";
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "-> 条件 'ctlDSPlayer1.Status = Playing': 1，满足。执行 ctlDSPlayer1.Closefile"),
                  paused ? 0 : 1);
        frmMain::Release();
        modMain::Program().ExitNow = false;
        modMain::Program().LoadOver = false;
    }
}

}  // namespace

namespace {

// The installed tools, found from an empty tools folder.
class StartupLines : public MainWindowStartup {
protected:
    void SetUp() override {
        MainWindowStartup::SetUp();
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests below
        // may rely on a found ffmpeg. The base left FFmpegPath empty, which means a path present
        // after LoadToolPaths was found by that call.
        if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
        std::filesystem::create_directories(modMain::Program().ToolsFolder);
        modMain::LoadToolPaths();
        ASSERT_FALSE(modMain::Program().ToolPaths.FFmpegPath.empty());
    }
};

TEST_F(StartupLines, TheEngineLineWithTheInstalledCore) {
    auto& p = modMain::Program();
    p.VersionText = "1.2.3";
    frmMain* f = Load();
    ASSERT_GE(f->ctlListbox1->ListCount(), 3);
    EXPECT_EQ(f->ctlListbox1->List(0), "VYX");
    // rfind with position 0 tests for a prefix. The elapsed time behind "init " differs from run
    // to run and is left out.
    EXPECT_EQ(f->ctlListbox1->ListComment(0).rfind("1.2.3, init ", 0), 0u) << f->ctlListbox1->ListComment(0);
    EXPECT_EQ(f->ctlListbox1->List(1), f->FFmpegX1->CoreName());
    EXPECT_EQ(f->ctlListbox1->ListComment(1), f->FFmpegX1->CoreVersion() + " Initialized");
    EXPECT_EQ(f->ctlListbox1->ListKey(1), "");

    // Without the about item the first line is the elapsed time alone.
    modMain::Program().ExitNow = true;
    frmMain::Release();
    p.ExitNow = p.LoadOver = false;
    p.VariantFeatures.AboutMenuItem = false;
    f = Load();
    EXPECT_EQ(f->ctlListbox1->ListComment(0).rfind("init ", 0), 0u);
}

// With the log switched on the load names every installed tool with the
// version the tool itself reports, after the engine line and before the
// output formats.
TEST_F(StartupLines, TheLogNamesTheInstalledToolsWithTheirVersions) {
    auto& p = modMain::Program();
    LogOn();
    frmMain* f = LoadWithTick();
    std::vector<std::string> texts;
    for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
    // Index of the first text that starts with the prefix, or texts.size() when there is none. The
    // blank in "FFmpeg " matters: without it the line "FFmpegX1 引擎初始化" would match first.
    const auto at = [&](const std::string& prefix) {
        return std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }) -
               texts.begin();
    };
    const auto ffmpeg = static_cast<std::size_t>(at("FFmpeg "));
    ASSERT_LT(ffmpeg, texts.size()) << ::testing::PrintToString(texts);
    const std::string version = f->FFmpegX1->CoreVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(texts[ffmpeg], "FFmpeg " + version + " by https://ffmpeg.org/");
    EXPECT_LT(at("FFmpegX1 引擎初始化"), at("FFmpeg ")) << ::testing::PrintToString(texts);
    EXPECT_LT(at("FFmpeg "), at("输出格式 初始化"));
    // The other tools stand there exactly when they are installed.
    struct Tool {
        const std::string* path;
        const char* label;
    } const tools[] = {{&p.ToolPaths.MEncoderPath, "MEncoder "}, {&p.ToolPaths.MkvMergePath, "Mkvmerge "},
                       {&p.ToolPaths.MP4BoxPath, "MP4Box "}};
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.label);
        const bool there = !t.path->empty() && std::filesystem::exists(*t.path);
        const auto line = static_cast<std::size_t>(at(t.label));
        // Checks both directions: an installed tool must have its line, and a tool that isn't
        // there must have none.
        EXPECT_EQ(line < texts.size(), there);
        // The expectation above doesn't stop the test, so the index is checked again before
        // texts[line] is read.
        if (there && line < texts.size()) {
            EXPECT_NE(texts[line].find(" by https://"), std::string::npos) << texts[line];
            EXPECT_GT(line, ffmpeg) << "in the table's order";
        }
    }
}

}  // namespace

namespace {

// Puts a shell script in the place of ffmpeg and counts how often it is started, so that the tests
// can tell fresh answers from kept ones.
class StartupToolAnswers : public MainWindowStartup {
protected:
    std::string count = dir.file("runs");
    // A stand-in ffmpeg in the tools folder that notes each of its runs.
    std::string PutTool(const std::string& bannerDelay = "0") {
        auto& p = modMain::Program();
        std::filesystem::create_directories(p.ToolsFolder);
        const std::string tool = p.ToolsFolder + "/ffmpeg";
        // Each run appends one line to the count file, then answers by its first argument.
        // Anything other than -formats and -codecs gets the version line after the delay. The
        // stream is a temporary and closes at the end of the statement, so the script is complete
        // before it is made executable and looked up.
        std::ofstream(tool) << "#!/bin/sh\necho \"${1:-banner}\" >> '" << count << "'\n"
                            << "case \"$1\" in\n"
                            << "-formats) printf 'File formats:\\n DE avi   AVI\\n  E mp4   MP4\\n';;\n"
                            << "-codecs) printf 'Codecs:\\n DEVSDT libx264   H.264\\n DEA    aac    AAC\\n';;\n"
                            << "*) sleep " << bannerDelay << "; echo 'FFmpeg version 0.8, Copyright';;\nesac\n";
        ::chmod(tool.c_str(), 0755);
        modMain::LoadToolPaths();
        return tool;
    }
    // One line stands for one run. Before the first run there is no file and the result is 0.
    int Runs() {
        std::ifstream in(count);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    }
    // Closes the window and clears the flags; the caller loads the next one itself. The count file
    // stays, so Runs goes on counting across both starts.
    void Reload() {
        auto& p = modMain::Program();
        modMain::Program().ExitNow = true;
        frmMain::Release();
        p.ExitNow = p.LoadOver = false;
    }
};

TEST_F(StartupToolAnswers, ASecondStartWithTheSameToolRunsItNotAgain) {
    const std::string tool = PutTool();
    frmMain* f = Load();
    EXPECT_EQ(Runs(), 3);
    EXPECT_EQ(f->FFmpegX1->CoreStatus(), 1);
    EXPECT_EQ(f->ctlListbox1->List(1), "FFmpeg");
    EXPECT_EQ(f->ctlListbox1->ListComment(1), "0.8 Initialized");
    // A copy, because the lists are shared by the whole program and the second load may fill them
    // again.
    const std::string videoList = modMain::ParameterLists().VideoCodecList;

    Reload();
    f = Load();
    // Still 3, so the second start added no run, and yet the formats, codecs and version below are
    // all there.
    EXPECT_EQ(Runs(), 3) << "the kept answers stand for the unchanged tool";
    EXPECT_EQ(f->FFmpegX1->CoreFormats(), "AVI|MP4");
    EXPECT_EQ(modMain::ParameterLists().VideoCodecList, videoList);
    EXPECT_EQ(f->ctlListbox1->ListComment(1), "0.8 Initialized");
}

// The window is shown before a slow tool answers; the lists come after it.
TEST_F(StartupToolAnswers, TheWindowDoesNotWaitForTheTool) {
    // Delays the version answer by one second, which is long enough for the window to be shown
    // first.
    PutTool("1");
    LogOn();
    frmMain* f = Load();
    std::vector<std::string> texts;
    for (const std::string& l : LogLines()) texts.push_back(TextOf(l));
    const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("----- Me Show -----"), at("等待 FFmpeg 应答")) << ::testing::PrintToString(texts);
    // The script's " DE avi" and "  E mp4" lines arrive as upper-case names joined by a bar. They
    // are there as soon as Load returns, so the load has collected the answers by then.
    EXPECT_EQ(f->FFmpegX1->CoreFormats(), "AVI|MP4");
    EXPECT_NE(modMain::ParameterLists().VideoCodecList.find("LIBX264"), std::string::npos) << modMain::ParameterLists().VideoCodecList;
    EXPECT_EQ(f->ctlListbox1->ListComment(1), "0.8 Initialized");
}

TEST_F(StartupToolAnswers, AToolThatDidNotAnswerIsNamedInTheInfoList) {
    const std::string tool = PutTool();
    frmMain* f = Load();
    // The first load had a quick tool. Now the script at the same path is replaced by one that
    // needs 30 seconds, far beyond the limit of 500 ms. The limit is set before SetCore so that it
    // already applies to the new core, and ShowStartupInfo then fills the list again.
    PutTool("30");
    f->FFmpegX1->SetToolAnswerLimit(std::chrono::milliseconds(500));
    f->FFmpegX1->SetCore(tool);
    f->ShowStartupInfo();
    ASSERT_GE(f->ctlListbox1->ListCount(), 2);
    EXPECT_EQ(f->ctlListbox1->List(1), "FFmpeg");
    EXPECT_EQ(f->ctlListbox1->ListComment(1),
              vyx::engine::CoreNoAnswerText(tool, std::chrono::milliseconds(500)));
    EXPECT_EQ(f->ctlListbox1->ListKey(1), "FFmpegNoAnswer");
}

}  // namespace
