// The close decision (asks first, refuses during a conversion or while a
// theme is applied) and the ordered release.
#include <chrono>
#include <thread>

#include "app/diagnostics_log.h"
#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::vb::CStr;
constexpr std::int32_t kErrorIconOk = 0x10;  // the error icon with an OK button
}  // namespace

// A chain of gates: the first one that objects sets cancel to 1 and returns, and a close that
// passes them all leaves cancel as it came. ExitNow skips the text box, the open panel and the
// exit question, but not page 10 or a running conversion, which hold back even a forced exit.
void frmMain::OnQueryUnload(int& cancel) {
    modMain::ProgramState& p = modMain::Program();
    const std::string exitNow = " / ExitNow:" + CStr(p.ExitNow);
    const int page = InfoPage();
    Log("----- Form QueryUnload -----");
    Log("条件 'picInfo.Tag = 10': " + CStr(page == 10) + exitNow + "，检测是否正在进行主题应用");
    if (page == 10) {
        Log("-> 条件 'picInfo.Tag = 10': True" + exitNow + "，满足。取消程序退出。");
        cancel = 1;
        return;
    }
    Log("条件 'ctlText1.Visible': " + CStr(ctlText1Visible) + exitNow + "，检测是否正在显示 ctlText1 信息");
    if (page == 1 && !p.ExitNow && ctlText1Visible) {
        Log("-> 条件 'ctlText1.Visible': True / ExitNow:False，满足。取消程序退出。");
        cancel = 1;
        // Cleared here so that the next close gets past this gate; if the panel is still visible,
        // that close then shuts the panel at the gate below.
        ctlText1Visible = false;
        return;
    }
    const bool panelShown = picInfo && picInfo->Visible();
    Log("条件 'picInfo.Visible': " + CStr(panelShown) + exitNow + "，检测是否正在显示其他 picInfo 信息窗口");
    if (!p.ExitNow && panelShown) {
        Log("-> 条件 'picInfo.Visible': True / ExitNow:False，满足。取消程序退出。");
        cancel = 1;
        // Closing the panel is the panel's own step back.
        if (PanelView) {
            Views.ShowInfo(0, -1, true, 1);
        } else {
            picInfo->SetTag("-1");
            picInfo->SetVisible(false);
        }
        return;
    }
    const bool busy = FFmpegX1 && FFmpegX1->Processing();
    Log("条件 'FFmpegX1.Processing': " + CStr(busy) + "，如真提示信息并取消退出");
    if (busy) {
        Log("-> 条件 'FFmpegX1.Processing': True，满足。提示信息并取消退出");
        modMsgBoxEx::MsgBoxEx("请先取消正在进行的任务后再退出程序！", kErrorIconOk, p.DisplayName, -1, -1, 0);
        cancel = 1;
        return;
    }
    Log("条件 'ExitNow = False': " + CStr(p.ExitNow) + "，如假进入下一步信息提示发出是否退出程序提示");
    // An unforced close never goes through. With nothing open it brings up page 13 and is
    // cancelled; closing again finds the panel visible and shuts it. Only a close made with
    // ExitNow set reaches the steps after this block.
    if (!p.ExitNow) {
        Log("-> 条件 'ExitNow = False': False，满足。");
        Pump();
        Log("条件 'ExitNow = False And FFmpegX1.Processing': " + CStr(busy) + "，发出是否退出程序提示");
        cancel = 1;
        // The exit page asks; without a panel the next close is the step back.
        if (PanelView) {
            Views.ShowInfo(13, -1, true, 1);
        } else if (picInfo) {
            picInfo->SetTag("13");
            picInfo->SetVisible(true);
        }
        return;
    }
    Log("条件 'bSearchFileCanceled': " + CStr(p.bSearchFileCanceled) + "，执行 bSearchFileCanceled = True");
    if (!p.bSearchFileCanceled) {
        Log("-> 条件 'bSearchFileCanceled': False，满足。执行 bSearchFileCanceled = True");
        // Reached only once the close is going through, so a refused close leaves the flag alone.
        p.bSearchFileCanceled = true;
    }
    // A playing preview is closed; a paused or opened one stays as it is.
    const std::int32_t status = ctlDSPlayer1 ? ctlDSPlayer1->Status() : 0;
    Log("条件 'ctlDSPlayer1.Status = Playing': " + std::to_string(status) + "，执行 ctlDSPlayer1.Closefile");
    if (status == 1 && ctlDSPlayer1) {
        Log("-> 条件 'ctlDSPlayer1.Status = Playing': 1，满足。执行 ctlDSPlayer1.Closefile");
        try {
            ctlDSPlayer1->SetRefresh(false);
            ctlDSPlayer1->SetPause(true);
            ctlDSPlayer1->CloseFile();
            if (ctlDSPlayer1) ctlDSPlayer1->SetRefresh(true);
        } catch (...) {}
        Pump();
    }
}

// Also runs when LoadMain stops early because another instance took the files. The tray icon, the
// task bar object and the window hook have not been set up by then, so each step has to tolerate
// finding nothing to release. The separate try blocks keep one failure from skipping the later
// steps.
void frmMain::OnUnload() {
    modMain::ProgramState& p = modMain::Program();
    Log("----- Form Unload -----");
    Log("释放资源: Profiles");
    p.BuiltInProfileLines.clear();
    Log("释放资源: BackPicture");
    Log("释放资源: TrayIcon");
    TrayIcon.reset();
    Log("释放资源: CPUUsage");
    CPUUsageCreated = false;
    Log("释放资源: PrevInstance");
    try { cPrevInstance.reset(); } catch (...) {}
    Log("释放资源: TaskBar");
    try { cTaskBar.reset(); } catch (...) {}
    Log("释放资源: SysTrayIcon");
    try {
        // TrayIconLoaded holds the result of SysTrayAddIcon, so removal is tried only for an icon
        // that was really added.
        if (ctlSysTrayBalloon1 && TrayIconLoaded) ctlSysTrayBalloon1->SysTrayRemoveIcon();
        TrayIconLoaded = false;
    } catch (...) {}
    Log("释放资源: 子类及菜单");
    try { HookMainWindow(false, false); } catch (...) {}
    // A window never left locked, whatever the load reached.
    if (vyx::platform::draw::LockedWindow() == static_cast<vyx::platform::draw::WindowId>(hWnd())) vyx::platform::draw::LockWindowUpdate(0);
    Log("枚举窗体并关闭");
    Log("再见");
    // PauseAfterBye, when set, replaces the one-second sleep; the sleep blocks this thread, and no
    // messages are handled during it.
    if (PauseAfterBye) PauseAfterBye(1000);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}
