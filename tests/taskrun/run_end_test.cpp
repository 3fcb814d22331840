// The end of a run and the after-run actions: the idle state restored (twice
// after a cancel), the run's files removed, the core given back, and every
// word of the after-run menu acting through its stand-in.
#include <fstream>

#include "app/file_routines.h"
#include "app/system_routines.h"
#include "app/tone_synthesiser.h"
#include "mainwindow/taskrun/after_run.h"
#include "mainwindow/taskrun/run_end.h"
#include "platform/audio/sound_device.h"
#include "platform/system/power_actions.h"
#include "platform/system/shell_launcher.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using vyx::taskrun::AfterRunAction;
using vyx::taskrun::AfterRunActionOf;

// Starts each test with ffmpeg as the engine's core, so that a recorded SetCore call is one the
// end of the run made by itself.
class RunEnd : public TaskRunTest {
protected:
    void SetUp() override {
        TaskRunTest::SetUp();
        modMain::Program().WindowTitle = "VYX 2";
        fake.state.Core = "/usr/bin/ffmpeg";
    }
    // Counts the recorded calls that begin with "SetCore="; rfind with position 0 can match only
    // at the start of the string.
    int CoreWrites() const {
        return static_cast<int>(std::count_if(fake.calls.begin(), fake.calls.end(),
                                              [](const std::string& c) { return c.rfind("SetCore=", 0) == 0; }));
    }
};

// Switches the controls off and on again and reads the result from the window's record, which
// holds an entry only for controls that were touched.
TEST_F(RunEnd, TheControlsOfARunAreSwitchedAsOneTable) {
    run->SetControlsEnabled(false);
    std::vector<std::string> off;
    for (const auto& [k, v] : window.enabled) {
        EXPECT_FALSE(v);
        off.push_back(k);
    }
    // The groups add up to 26 controls. A control added to the program's table has to be added to
    // this sum.
    EXPECT_EQ(off.size(), 7u + 8u + 5u + 4u + 2u);
    // Start (as Cancel), options and about stay usable; so does the task list.
    for (const char* kept : {"ctlButton1/0", "ctlButton1/5", "ctlButton1/8", "ctlListbox2/-1", "ctlButton6/0"})
        EXPECT_EQ(window.enabled.count(kept), 0u) << kept;
    // One freeze and one unfreeze for the whole switch, not a pair for each control.
    EXPECT_EQ(window.shows, (std::vector<std::string>{"freeze", "unfreeze"}));
    run->SetControlsEnabled(true);
    for (const auto& [k, v] : window.enabled) EXPECT_TRUE(v) << k;
}

// Sets up the look of a run at 40 percent, ends it, and checks each part of the idle state. The
// end is then called again, as happens after a cancel.
TEST_F(RunEnd, TheIdleStateComesBackAndASecondCallChangesNothing) {
    window.startFace = "取消|r|取消所有处理";
    window.status.value = 40;
    window.status.caption = "  状态: 40.00%";
    window.infoPage = 11;
    window.state = 1;
    // 0 is the value while the task loop runs; the end of the run has to bring it back to -1.
    run->TaskLoopStop = 0;
    const std::string temp = modMain::GetTempFolder();
    // With an empty folder name the files below would be created in the working directory, so the
    // test stops here.
    ASSERT_FALSE(temp.empty());
    // Two names that the clean-up must match, in lower and upper case, and one that it must leave.
    // The last is removed by the test itself.
    for (const char* name : {"vyx1.avs", "VYXTMP2.tmp", "other.tmp"}) std::ofstream(temp + name) << "x";
    const std::string rpad = MakeFile("tools/producer.rpad");

    run->FinishAndRestoreState();
    EXPECT_EQ(run->TaskLoopStop, -1);
    EXPECT_EQ(window.startFace, "开始|4|开始");
    EXPECT_EQ(window.status.value, 0);
    EXPECT_EQ(window.status.caption, "  完成");
    // ShowInfo is expected because page 11 was open; with page 5 below, only the theme is applied.
    EXPECT_EQ(window.panel, (std::vector<std::string>{"ApplyTheme 011", "ShowInfo 0 -1 1 1"}));
    EXPECT_EQ(window.state, 0);
    EXPECT_TRUE(window.shown);
    EXPECT_FALSE(modMain::FileExists(temp + "vyx1.avs"));
    EXPECT_FALSE(modMain::FileExists(temp + "VYXTMP2.tmp"));
    EXPECT_TRUE(modMain::FileExists(temp + "other.tmp"));
    std::remove((temp + "other.tmp").c_str());
    EXPECT_FALSE(modMain::FileExists(rpad));
    EXPECT_EQ(CoreWrites(), 0);  // ffmpeg jobs leave the core alone
    // The caption holds a NUL between title and version. It is added as a one-character string
    // because a literal with a NUL inside would be cut off there.
    EXPECT_EQ(window.caption, "VYX 2" + std::string(1, '\0') + "0.5");
    EXPECT_EQ(window.shows.back(), "tray VYX 2");
    EXPECT_NE(std::find(window.shows.begin(), window.shows.end(), "taskbar state 0"), window.shows.end());

    // Another page the user opened stays; the second call sets the same state.
    window.infoPage = 5;
    // Cleared so that the comparison sees only what the second call records.
    window.panel.clear();
    run->FinishAndRestoreState();
    EXPECT_EQ(window.panel, (std::vector<std::string>{"ApplyTheme 011"}));
    EXPECT_EQ(window.startFace, "开始|4|开始");
    EXPECT_EQ(window.status.caption, "  完成");
}

// The first call finds mencoder and writes the core once. The second finds ffmpeg already in place
// and must not write again, so the count stays at 1.
TEST_F(RunEnd, TheCoreGoesBackToFFmpegOnlyAfterMEncoder) {
    fake.state.Core = "/usr/bin/mencoder";
    run->FinishAndRestoreState();
    EXPECT_EQ(CoreWrites(), 1);
    EXPECT_EQ(fake.state.Core, "/usr/bin/ffmpeg");
    run->FinishAndRestoreState();
    EXPECT_EQ(CoreWrites(), 1);
}

// The words are matched exactly: "重起" restarts, while the similar "重启", an empty word and "关机"
// with a trailing space all give NoAction.
TEST(AfterRun, WordsOfTheMenu) {
    const struct {
        const char* word;
        AfterRunAction action;
    } table[] = {
        {"无", AfterRunAction::NoAction},          {"关机", AfterRunAction::ShutDown},
        {"重起", AfterRunAction::Restart},         {"注销", AfterRunAction::LogOff},
        {"退出", AfterRunAction::ExitProgram},     {"提示", AfterRunAction::ShowMessage},
        {"声音", AfterRunAction::PlaySound},       {"气泡", AfterRunAction::ShowBalloon},
        {"列表", AfterRunAction::ShowOutputList},  {"打开", AfterRunAction::OpenOutputFolder},
        {"重启", AfterRunAction::NoAction},        {"", AfterRunAction::NoAction},
        {"关机 ", AfterRunAction::NoAction},
    };
    for (const auto& row : table) EXPECT_EQ(AfterRunActionOf(row.word), row.action) << row.word;
}

// Replaces power control, shell and sound device with recorders, so that shutting down or opening
// a folder leaves only an entry to compare.
class AfterRunStep : public TaskRunTest {
protected:
    std::shared_ptr<vyx::platform::system::RecordingPowerController> power =
        std::make_shared<vyx::platform::system::RecordingPowerController>();
    std::shared_ptr<vyx::platform::system::RecordingShellLauncher> shell =
        std::make_shared<vyx::platform::system::RecordingShellLauncher>();
    vyx::platform::audio::RecordingSoundDevice sound;
    void SetUp() override {
        TaskRunTest::SetUp();
        vyx::platform::system::SetPowerController(power);
        vyx::platform::system::SetShellLauncher(shell);
        modSoundPlay::SetSoundDevice(&sound);
    }
    // The sound device is handed over as a plain pointer to a member, so it must be taken out
    // before this object is destroyed. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        vyx::platform::system::SetPowerController(nullptr);
        vyx::platform::system::SetShellLauncher(nullptr);
        modSoundPlay::SetSoundDevice(nullptr);
        TaskRunTest::TearDown();
    }
    // Stores the word as the menu choice and runs the step, which reads it back from the settings.
    void Do(const char* word) {
        Put("ConvertFinished", word);
        run->AfterRunStep();
    }
};

// The words run one after another on the same recorders, so later expectations build on earlier
// ones; the box count of 1 at the end is the one from "提示".
TEST_F(AfterRunStep, EachWordActsThroughItsStandIn) {
    using vyx::platform::system::PowerAction;
    Do("关机");
    Do("重起");
    Do("注销");
    EXPECT_EQ(power->requests, (std::vector<PowerAction>{PowerAction::Shutdown, PowerAction::Restart,
                                                          PowerAction::LogOff}));
    EXPECT_TRUE(modMain::Program().ExitNow);
    // Already set by the power actions above. Without the reset the check after "退出" would pass
    // even if that word did nothing.
    modMain::Program().ExitNow = false;
    Do("退出");
    EXPECT_TRUE(modMain::Program().ExitNow);
    EXPECT_EQ(window.shows.back(), "unload");

    Do("提示");
    EXPECT_EQ(boxes, (std::vector<std::string>{vyx::taskrun::kAllTasksDoneText}));
    Do("声音");
    int tones = 0;
    for (const auto& r : sound.Requests()) {
        // Stop requests are recorded too, but only the tones themselves are counted.
        if (r.stop) continue;
        ++tones;
        EXPECT_FALSE(r.async);  // each tone plays to its end
    }
    EXPECT_EQ(tones, 2);
    Do("气泡");
    EXPECT_EQ(window.shows.back(),
              std::string("balloon 全部任务已完成 | ") + vyx::taskrun::kAllTasksDoneText + " | 1 10000");
    Do("列表");
    EXPECT_EQ(window.panel.back(), "ShowInfo 12 -1 1 1");

    // "打开": an empty caption or a missing folder does nothing.
    Do("打开");
    // A path below the test folder that was never created, so the step must not hand it to the
    // shell.
    window.fields[3] = dir.file("gone/");
    Do("打开");
    EXPECT_TRUE(shell->opened.empty());
    window.fields[3] = dir.path() + "/";
    Do("打开");
    EXPECT_EQ(shell->opened, (std::vector<std::string>{dir.path() + "/"}));

    // Unknown words and "无" do nothing more.
    const auto shows = window.shows.size();
    Do("无");
    Do("whatever");
    EXPECT_EQ(window.shows.size(), shows);
    EXPECT_EQ(boxes.size(), 1u);
}

// Cancels during the first of three tasks: one process is started, the log holds only "已取消", and
// the stored shutdown is still requested once.
TEST_F(AfterRunStep, ACancelledRunStillEndsWithItsAction) {
    Put("ConvertFinished", "关机");
    for (const char* p : {"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"})
        taskList->AddItem({.ListKey = "", .Text = p, .TextOther = "", .TextPath = p});
    fake.onStart = [this](vyx::engine::FakeEngine& e) {
        e.Report(vyx::engine::Starting, e.state.Filename);
        // Set between the two reports, while the job counts as running, so the loop finds it when
        // the job returns and starts no further task.
        run->TaskLoopStop = -1;
        e.Report(vyx::engine::Canceled, e.state.Filename);
    };
    run->RunTaskList("mp4");
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "StartProcess"), 1);
    EXPECT_EQ(power->requests.size(), 1u);
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"已取消"}));
    EXPECT_EQ(window.startFace, "开始|4|开始");
}

}  // namespace
}  // namespace taskruntest
