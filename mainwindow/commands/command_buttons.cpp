// The ten command buttons of the main window: start or cancel the run,
// screenshot or thumbnail sheet, add, remove and clear tasks, the pages of
// the information panel and the player's segment as a task.
#include <string>

#include "app/diagnostics_log.h"
#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/time_routines.h"
#include "app/tone_synthesiser.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "panels/settings/settings_builder.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/message_box.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::taskrun::RunSetting;
using vyx::mainwindow::Guarded;
using vyx::mainwindow::SaveValue;
using vyx::mainwindow::Ask;

void Error(const std::string& text) { Ask(text, ui::MB_ICONERROR | ui::MB_OK); }



// A number written without a decimal part when it is whole.
std::string NumberText(double v) { return vyx::vb::CStr(v); }

}  // namespace

// The handlers of ctlButton5 and of the player's TagChange are not connected here but in
// ConnectCutRow.
void frmMain::ConnectCommands() {
    ctlButton1.On(&Button::Click, [this](int index) { ctlButton1_Click(index); });
    ctlButton2.On(&Button::Click, [this](int index) { ctlButton2_Click(index); });
    ctlButton3.On(&Button::Click, [this](int index) { ctlButton3_Click(index); });
    ConnectCutRow();
    ConnectSizing();
    InstallKeyPreview();
}

// One gate for all ten commands. busy means the engine is processing, intake means a file search
// has not ended. Commands that change the task list or work on its files need both to be false,
// while plain page switches run at any time. Both flags are read after Pump(), so they show the
// state it leaves behind. An exception ends the command and does not leave the handler.
void frmMain::ctlButton1_Click(int Index) {
    if (Index < 0 || Index > 9) return;
    Pump();
    modMain::ProgramState& p = modMain::Program();
    const bool busy = FFmpegX1 && FFmpegX1->Processing();
    const bool intake = !p.bSearchFileCanceled;
    try {
        switch (Index) {
            // No test of busy here, because the same button cancels a run and would otherwise be
            // dead just when it is needed.
            case 0: StartOrCancel(); break;
            case 1:
                if (!busy && !intake && p.VariantFeatures.AcceptVideoFiles) Screenshot();
                break;
            case 2:
                if (!busy && !intake) AddMenu();
                break;
            case 3:
                if (!busy && !intake) RemoveSelectedTask();
                break;
            case 4:
                if (!busy && !intake) ClearTaskList();
                break;
            case 5: Views.ShowInfo(6, -1, true, 1); break;
            case 6:
                if (!busy && !intake) OpenCropPage();
                break;
            case 7:
                if (!busy && p.LoadOver) Views.ShowInfo(4, -1, true, 1);
                break;
            case 8: Views.ShowInfo(1, -1, true, 1); break;
            case 9:
                if (!busy && !intake) SegmentAsTask();
                break;
        }
    } catch (...) {
    }
}

// The button's meaning depends on the state: a TaskLoopStop of 0 counts as running even while the
// engine is idle, for instance between two tasks. A second click therefore asks to cancel and
// cannot start a second run.
void frmMain::StartOrCancel() {
    if (!Run) return;
    const bool running = Run->TaskLoopStop == 0 || (FFmpegX1 && FFmpegX1->Processing());
    if (running) {
        if (Ask("是否取消正在转换的任务?", ui::MB_ICONQUESTION | ui::MB_YESNO) != ui::IDYES) return;
        // The stop is on record before the engine is told to cancel, so the task loop does not
        // depend on the engine call to learn of it.
        Run->TaskLoopStop = -1;
        Guarded([&] { FFmpegX1->CancelProcess(); });
        // File copies have flags of their own. The pause request is withdrawn as the cancel
        // request is raised, so the two do not stand together.
        modCopy::CopyPauseRequested = 0;
        modCopy::CopyCancelRequested = 1;
        return;
    }
    // The five captions are stored before the check and the run, so that the saved settings match
    // what the row shows. A missing button counts as an empty caption, and that empty text is
    // saved.
    auto caption = [this](int i) { return ctlButton5[i] ? ctlButton5[i]->Caption() : std::string(); };
    Guarded([&] { SaveValue("OutputFolder", caption(3)); });
    Guarded([&] { SaveValue("OutputMode", caption(4)); });
    Guarded([&] { SaveValue("SplitTimeStart", caption(0)); });
    Guarded([&] { SaveValue("SplitTimeEnd", caption(1)); });
    Guarded([&] { SaveValue("SplitPart", caption(2)); });
    Guarded([&] { ctlListbox1->Clear(); });
    // Starts as false, so a check that gives no answer counts as a refusal and nothing is run.
    bool ok = false;
    Guarded([&] { ok = Run->CheckTaskSettings(); });
    if (!ok) {
        // After a refusal a visible information panel is switched to page 0, and a hidden one
        // stays hidden.
        if (picInfo && picInfo->Visible()) Views.ShowInfo(0, -1, true, 1);
        return;
    }
    // The player lets go of its file and picture before the run, which may need the same file.
    Guarded([&] {
        if (ctlDSPlayer1) ctlDSPlayer1->CloseFile();
    });
    ClearPlayerPicture();
    Run->RunTaskList("");
    modMain::WriteDiagnosticsLog("任务列表运行结束", true);
}

// Does nothing when no picture is set, so callers may call it twice in a row, as ClearTaskList
// does. Pump() runs only after a real change.
void frmMain::ClearPlayerPicture() {
    if (ctlDSPlayer1 && !ctlDSPlayer1->DefaultImage().empty()) {
        Guarded([&] { ctlDSPlayer1->SetDefaultImage(""); });
        Pump();
    }
}

// With a file in the player this takes a single picture. Otherwise it makes a thumbnail sheet of
// the selected task. The work sits in a lambda, so each early return leaves only the lambda and
// still reaches the reset of the bar and the button below.
void frmMain::Screenshot() {
    Button* self = ctlButton1[1];
    // Flips the state here and once more at the end, so both lines must run or the button stays
    // switched over.
    if (self) self->SetEnabled(!self->Enabled());
    auto status = [this](const std::string& text) {
        if (ctlButton6[0]) ctlButton6[0]->SetCaption(text);
    };
    Guarded([&] {
        vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
        // The player's file goes before the list's selection, and with neither the source stays
        // empty and is reported as a failure.
        const bool playerHasFile = pl && pl->Status() != 0;
        std::string source;
        if (playerHasFile) source = pl->Filename();
        else if (ctlListbox2->ListIndex() >= 0) source = ctlListbox2->PathFromIndex(ctlListbox2->ListIndex());
        if (source.empty()) {
            status("  截图保存失败");
            Error("截图保存失败");
            return;
        }
        if (!modMain::MatchesFileFilter(source, modMain::VideoFileTypes)) {
            status("  仅支持对视频文件截图。");
            Error("仅支持对视频文件截图。");
            return;
        }
        // An empty or vanished folder makes the path come from the source alone, so a picture can
        // be written without an output folder.
        const std::string folder = ctlButton5[3] ? ctlButton5[3]->Caption() : std::string();
        // Joined through cPath: a stored folder without its trailing
        // separator must not put the picture into the parent folder.
        std::string out = !folder.empty() && modMain::FolderExists(folder)
                              ? modMain::cPath(folder) + modMain::GetPathPart(source, ".", 0) + ".jpg"
                              : modMain::GetPathPart(source, ".", 2) + ".jpg";
        // One by one is the single picture. For a sheet "3x5" gives 3 columns and 5 rows, so n is
        // 15. Text without an "x", such as "4", gives 4 columns and 0 rows, so n is 0.
        std::int32_t cols = 1, rows = 1;
        if (!playerHasFile) {
            const std::string matrix = RunSetting("VistrelThumbMatrix", "3x5");
            const auto x = matrix.find('x');
            cols = vyx::vb::CLng(vyx::vb::Val(matrix.substr(0, x)));
            rows = x == std::string::npos ? 0 : vyx::vb::CLng(vyx::vb::Val(matrix.substr(x + 1)));
        }
        const std::int32_t n = cols * rows;
        vyx::controls::player::ctlDSPlayer::ScreenshotOptions o;
        o.src_FileName = source;
        o.cur_Position = -1;
        o.out_Format = "jpg";
        o.lngQuality = vyx::vb::CLng(vyx::vb::Val(RunSetting("ImageQuality", "85")));
        o.ThumbX = cols;
        o.ThumbY = rows;
        // Spacing, width limit and time labels belong to a sheet only. With n at 1 or below,
        // spacing and width are passed as 0 and the labels are off.
        o.ImageSpacing = n > 1 ? vyx::vb::CLng(vyx::vb::Val(RunSetting("VistrelThumbSpacing", "8"))) : 0;
        o.ImageMaxWidth = n > 1 ? vyx::vb::CLng(vyx::vb::Val(RunSetting("VistrelMaxWidth", "320"))) : 0;
        // Colours are stored as bare hex digits, and the prefix makes Val read them as such:
        // "202020" becomes 2105376. Without it Val would give the decimal 202020, and 0 for
        // "FFFFFF".
        o.ForeColor = vyx::vb::CLng(vyx::vb::Val("&H" + RunSetting("VistrelForeColor", "202020")));
        o.BackColor = vyx::vb::CLng(vyx::vb::Val("&H" + RunSetting("VistrelBackColor", "FFFFFF")));
        o.BottomString = RunSetting("VistrelCommentString", modCore::ScreenshotFooterText());
        o.ShowTimeString = vyx::taskrun::IsYes(RunSetting("VistrelShowTimeString", "是")) && n > 1;
        o.PreviewImage = true;
        o.ShowTitle = true;
        // The range comes from the saved settings, not from the captions. The cut row's handlers
        // keep these settings in step with its fields.
        o.TimeStartPoint = modMain::ParseTimeString(RunSetting("SplitTimeStart", "00:00:00,000"), true, ",");
        o.TimeEndPoint = modMain::ParseTimeString(RunSetting("SplitTimeEnd", "00:00:00,000"), true, ",");
        // The player control does the work for a sheet too, so without it even a task selected in
        // the list ends as a failure.
        const bool written = pl && pl->Screenshot(out, o);
        if (!written) {
            status("  截图保存失败");
            Error("截图保存失败");
            return;
        }
        // A true result is not enough to name the file: the path goes into the list entry only
        // when the file exists and is not empty.
        const bool exists = modMain::FileExists(out) && modMain::GetFileSize64(out) > 0;
        AddInfo(exists ? "完成 | " + out : "完成", "", -1, "", true);
        status("  截图已经保存 " + out);
        // The stored word chooses one reaction, a balloon by default. A word that matches none of
        // the four leaves the picture without further notice.
        const std::string finished = RunSetting("VistrelFinished", "气泡");
        auto& shell = vyx::platform::system::CurrentShellLauncher();
        if (finished == "提示") {
            if (Ask("是否使用系统默认方式打开文件?\n" + out, ui::MB_ICONQUESTION | ui::MB_YESNO | ui::MB_DEFBUTTON2) ==
                ui::IDYES)
                shell.Open(out);
        } else if (finished == "声音") {
            for (int i = 0; i < 2; ++i) modSoundPlay::PlayTone(440, 32767, 440, 32767, 0.05f, 0, true, "", true, false);
        } else if (finished == "气泡") {
            if (ctlSysTrayBalloon1) ctlSysTrayBalloon1->BalloonTipShow(out, "截图已经保存", 1, 5000);
        } else if (finished == "打开") {
            shell.Open(out);
        }
    });
    if (Button* bar = ctlButton6[0]) {
        // Refresh stays off until maximum and value are both set, so the bar is not drawn with a
        // new maximum and an old value.
        bar->SetRefresh(false);
        bar->SetMax(100);
        bar->SetValue(0);
        bar->SetRefresh(true);
    }
    if (self) self->SetEnabled(!self->Enabled());
}

// The tailored build has no menu and goes straight to the file dialog.
void frmMain::AddMenu() {
    modMain::ProgramState& p = modMain::Program();
    if (p.VariantFeatures.TailoredBuildMode) {
        Run->AddFilesDialog();
        return;
    }
    Button* b = ctlButton1[2];
    if (!b) return;
    std::string items = "添加文件|添加目录";
    if (p.VariantFeatures.DvdTaskEnabled) items += "|-|添加 DVD 抓取任务";
    // The separator takes an index too, so the DVD entry is 3 and not 2. New entries must go
    // behind it or the cases have to be renumbered.
    switch (b->PopupMenu(items)) {
        case 0: Run->AddFilesDialog(); break;
        case 1: {
            const std::string folder = b->SelectForFolder(hWnd(), "选择需要添加的目录");
            // A chosen folder goes the same way as one dropped on the window.
            if (!folder.empty() && modMain::FolderExists(folder)) DropFile(0, folder);
            break;
        }
        case 3:
            if (p.VariantFeatures.DvdTaskEnabled) {
                Guarded([&] { ctlDSPlayer1->CloseFile(); });
                Views.ShowInfo(8, -1, true, 1);
            }
            break;
        default: break;
    }
}

// The path is read before the item is removed, because afterwards the same index stands for
// another task or none. The player is closed only if it holds this very file, while its text is
// cleared in either case.
void frmMain::RemoveSelectedTask() {
    const std::int32_t i = ctlListbox2->ListIndex();
    if (i < 0) return;
    const std::string path = ctlListbox2->PathFromIndex(i);
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (pl) {
        Guarded([&] {
            if (pl->Filename() == path) pl->CloseFile();
        });
        if (!pl->DefaultImage().empty() && pl->DefaultImage() == path) ClearPlayerPicture();
        if (!pl->Text().empty()) pl->SetText("");
    }
    ctlListbox2->RemoveItem(i);
    // With the last task gone the player is closed whatever file it holds.
    if (ctlListbox2->ListCount() == 0 && pl) {
        Guarded([&] { pl->CloseFile(); });
        ClearPlayerPicture();
        if (!pl->Text().empty()) pl->SetText("");
    }
    if (ctlButton6[0]) ctlButton6[0]->SetCaption("");
}

// An empty list returns without a question, and the question's default answer is No.
void frmMain::ClearTaskList() {
    if (ctlListbox2->ListCount() <= 0) return;
    if (Ask("是否清除所有项目？", ui::MB_ICONQUESTION | ui::MB_YESNO | ui::MB_DEFBUTTON2) != ui::IDYES) return;
    ClearPlayerPicture();
    ctlListbox2->Clear();
    if (auto* pl = ctlDSPlayer1.get()) {
        Guarded([&] { pl->CloseFile(); });
        ClearPlayerPicture();
        if (!pl->Text().empty()) pl->SetText("");
    }
    if (ctlButton6[0]) ctlButton6[0]->SetCaption("");
}

// The button is off while the page is prepared. As in Screenshot, the refusals return from the
// lambda only, so the last line always switches it on again.
void frmMain::OpenCropPage() {
    Button* self = ctlButton1[6];
    if (self) self->SetEnabled(false);
    Guarded([&] {
        const std::int32_t i = ctlListbox2->ListIndex();
        if (i < 0) {
            Error("请先在任务列表内选定文件");
            return;
        }
        const std::string mode = ctlButton5[4] ? ctlButton5[4]->Caption() : std::string();
        if (mode == "直接剪切" || mode == "直接合并") {
            Error("不支持在影音直接切割或合并模式下执行该操作");
            return;
        }
        const std::string path = ctlListbox2->PathFromIndex(i);
        if (!modMain::FileExists(path)) return;
        if (ctlDSPlayer1 && ctlDSPlayer1->Status() == 1) ctlDSPlayer1->SetPause(true);
        // The engine gets the file before page 17 is shown, so the page opens with the path
        // already set.
        FFmpegX1->SetFilename(path);
        Pump();
        Views.ShowInfo(17, -1, true, 1);
    });
    if (self) self->SetEnabled(true);
}

void frmMain::SegmentAsTask() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl || !modMain::FileExists(pl->Filename())) {
        Error("请先打开文件");
        return;
    }
    auto title = [this](int i) { return ctlButton5[i] ? ctlButton5[i]->Title() : std::string(); };
    auto caption = [this](int i) { return ctlButton5[i] ? ctlButton5[i]->Caption() : std::string(); };
    // Val and CStr bring the typed text into one form: "3" stays "3", and empty text becomes "0".
    const std::string parts = NumberText(vyx::vb::Val(caption(2)));
    const std::string source = pl->SourceFileName();
    const auto slash = source.find_last_of('/');
    const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    const std::string summary = "[ " + title(0) + " " + caption(0) + " ] - [ " + title(1) + " " + caption(1) +
                                " ] / " + title(2) + " [ " + parts + " ]";
    // The summary is for the eye, the range for the program: "00:00:05,000|00:00:10,000|2|" holds
    // start, end and parts. RewriteSelectedTaskSplit builds both texts in the same layout, so a
    // change here must be made there too.
    Run->AddToTaskList("", name, summary, caption(0) + "|" + caption(1) + "|" + parts + "|", source, true, "任务", "");
    // Selects the new task, which relies on it being the last in the list.
    ctlListbox2->SetListIndex(ctlListbox2->ListCount() - 1);
    Pump();
}
