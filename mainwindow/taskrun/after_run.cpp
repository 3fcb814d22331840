// The after-run step: the stored word's action, after every run (also a
// cancelled one).
#include "mainwindow/taskrun/after_run.h"

#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/msgbox_ex.h"
#include "app/system_routines.h"
#include "app/tone_synthesiser.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

struct WordRow {
    const char* word;
    AfterRunAction action;
};
// The words are stored setting values as well as keys, so changing one makes settings saved with
// the old word fall back to NoAction. The row order has no effect on the lookup.
constexpr WordRow kWords[] = {
    {"无", AfterRunAction::NoAction},
    {"关机", AfterRunAction::ShutDown},
    {"重起", AfterRunAction::Restart},
    {"注销", AfterRunAction::LogOff},
    {"退出", AfterRunAction::ExitProgram},
    {"提示", AfterRunAction::ShowMessage},
    {"声音", AfterRunAction::PlaySound},
    {"气泡", AfterRunAction::ShowBalloon},
    {"列表", AfterRunAction::ShowOutputList},
    {"打开", AfterRunAction::OpenOutputFolder},
};

}  // namespace

// Compares the whole text exactly; a stray space is enough to make a word unknown.
AfterRunAction AfterRunActionOf(const std::string& word) {
    for (const WordRow& r : kWords)
        if (word == r.word) return r.action;
    return AfterRunAction::NoAction;
}

// Reads the setting when the run ends, so a choice made during the run still counts. With nothing
// stored the default 提示 leads to the message box.
void TaskRun::AfterRunStep() {
    switch (AfterRunActionOf(RunSetting("ConvertFinished", "提示"))) {
        case AfterRunAction::NoAction: break;
        case AfterRunAction::ShutDown:
            // Set before the call, so whatever the shutdown triggers already finds the program
            // marked as leaving. The other leaving cases keep the same order.
            Program().ExitNow = true;
            // The argument selects the kind: 0 shuts down, 1 restarts and 2 logs off, as the three
            // cases show.
            modMain::ShutdownSystem(0);
            break;
        case AfterRunAction::Restart:
            Program().ExitNow = true;
            modMain::ShutdownSystem(1);
            break;
        case AfterRunAction::LogOff:
            Program().ExitNow = true;
            modMain::ShutdownSystem(2);
            break;
        case AfterRunAction::ExitProgram:
            Program().ExitNow = true;
            // Closes the window without touching the system session, unlike the three cases above.
            window_.Unload();
            break;
        case AfterRunAction::ShowMessage:
            Pump();
            modMsgBoxEx::MsgBoxEx(kAllTasksDoneText, 0, Program().DisplayName, -1, -1, 0);
            break;
        case AfterRunAction::PlaySound:
            for (int i = 0; i < 2; ++i)
                modSoundPlay::PlayTone(440, 32767, 440, 32767, 0.05f, modSoundPlay::WaveSine, true, "", true, false);
            break;
        case AfterRunAction::ShowBalloon:
            window_.BalloonTipShow(kAllTasksDoneText, kAllTasksDoneTitle, 1, 10000);
            break;
        case AfterRunAction::ShowOutputList:
            // Page 12 is the output list, next to the console page 11 that the pipe handler checks
            // for.
            window_.ShowInfo(12, -1, true, 1);
            break;
        case AfterRunAction::OpenOutputFolder: {
            // Field 3 holds the output folder. An empty or vanished folder is passed over without
            // a message.
            const std::string folder = window_.FieldCaption(3);
            // The run is over while the opener decides; a failing one is said.
            if (!folder.empty() && modMain::FolderExists(folder)) mainwindow::OpenFolder(folder);
            break;
        }
    }
}

}  // namespace vyx::taskrun
