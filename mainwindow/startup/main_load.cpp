// The main window's load: one fixed, logged order of steps.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/colour_routines.h"
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/parameter_value_lists.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/splash_window.h"
#include "app/start_sequence.h"
#include "app/system_routines.h"
#include "app/time_routines.h"
#include "panels/info/info_pages.h"
#include "panels/settings/quick_panel.h"
#include "panels/settings/user_profiles.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "mainwindow/startup/program_icon.h"
#include "mainwindow/startup/quick_select.h"
#include "mainwindow/startup/window_placement.h"
#include "platform/audio/sound_library.h"
#include "platform/draw/update_lock.h"
#include "platform/media/media_libraries.h"
#include "platform/media/player_library.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"

namespace {
namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;
using vyx::mainwindow::TwipsRect;

using vyx::vb::CStr;

std::string Setting(std::string_view key, std::string_view def) { return vyx::taskrun::RunSetting(key, def); }

// The engine's codec lists for the parameter lists.
class EngineCodecs : public modMain::CoreCodecSource {
public:
    // Keeps a reference, so the engine has to outlive the adapter. BuildCoreLists makes one on the
    // stack for a single InitParameterLists call, and each rebuild reads the engine's lists
    // afresh.
    explicit EngineCodecs(vyx::engine::FFmpegX& e) : e_(e) {}
    std::string CoreVideoCodec() const override { return e_.CoreVideoCodec(); }
    std::string CoreAudioCodec() const override { return e_.CoreAudioCodec(); }
    std::string CoreSubtitleCodec() const override { return e_.CoreSubtitleCodec(); }
    std::string CoreFormats() const override { return e_.CoreFormats(); }

private:
    vyx::engine::FFmpegX& e_;
};

// The console logs the engine writes beside the tools, by their own names;
// the folder may hold the user's own logs, which stay.
const char* const kToolLogNames[] = {"ffmpeg.log", "ffmpeg2pass-0.log", "x264_2pass.log", "x264_2pass.log.mbtree",
                                     "divx2pass.log", "mencoder.log", "mkvmerge.log", "MP4Box.log"};

// Returns just the names that exist as regular files, so an empty result means there is nothing to
// delete. The error_code form makes a missing or unreadable folder count as "not there" instead of
// throwing.
std::vector<fs::path> ToolLogs(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const char* name : kToolLogNames) {
        fs::path p = fs::path(folder) / name;
        if (fs::is_regular_file(p, ec)) out.push_back(p);
    }
    return out;
}

}  // namespace

// Most steps sit in their own try block and are logged beforehand, so a failing step leaves the
// rest of the load running and the last log line shows how far it came. The order matters:
// controls before anything that fills them, the instance check before anything that touches shared
// files, menus before the profiles, and theme and layout before the window shows.
void frmMain::LoadMain() {
    auto* sys = ui::CurrentSystem();
    // A second call does nothing. Without a system object loaded_ stays false, so a later call can
    // still do the load.
    if (!sys || loaded_) return;
    loaded_ = true;
    modMain::ProgramState& p = modMain::Program();
    const bool variantMain = p.ProductVariant == modMain::MainVariant;
    (void)variantMain;
    // The window exists hidden before the load's first step, as a form does.
    Create(p.WindowTitle, 0, 0, 766, 561,
           ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME | ui::WS_MINIMIZEBOX | ui::WS_MAXIMIZEBOX |
               ui::WS_CLIPCHILDREN,
           0);
    try { CreateControls(); } catch (...) {}
    const std::string ffmpeg = p.ToolPaths.FFmpegPath;
    const bool haveCore = !ffmpeg.empty() && modMain::FileExists(ffmpeg);

    Log("----- Form Load -----");
    Log("锁定窗体");
    // Held across the whole build so that half-made controls are not painted. If the load ends
    // before the theme pass, OnUnload lifts the lock.
    try { vyx::platform::draw::LockWindowUpdate(hWnd()); } catch (...) {}
    Log("禁止刷新控件");
    try {
        for (auto* a : {&ctlButton1, &ctlButton2, &ctlButton3, &ctlButton4, &ctlButton5, &ctlButton6, &ctlButton10})
            for (int i : a->Indices()) (*a)[i]->SetRefresh(false);
        for (Button* b : {ctlButton7.get(), ctlButton8.get()}) b->SetRefresh(false);
        for (Listbox* l : {ctlListbox1.get(), ctlListbox2.get(), ctlListbox3.get(), ctlListbox4.get(), ctlListbox5.get()})
            l->SetRefresh(false);
    } catch (...) {}

    Log("初始化 PrevInstance");
    ui::Hwnd running = 0;
    try {
        cPrevInstance = std::make_unique<vyx::controls::clsPrevInstance>(p.CommandText, PrevInstanceFolder);
        // Connected before PrevInstanceCheck so that the handler is in place from the start. It
        // runs later, when another start passes on its command line, and swallows exceptions so
        // that none reaches the sender of the event.
        cPrevInstance->PrevInstance.Connect([this](std::string& command, bool& ready,
                                                   vyx::controls::clsPrevInstance::List& files,
                                                   vyx::controls::clsPrevInstance::List& folders,
                                                   vyx::controls::clsPrevInstance::List& params) {
            try {
                if (Run) Run->cPrevInstance_PrevInstance(command, ready, files, folders, params);
                if (ctlListbox2) Log("传入命令行后任务数: " + std::to_string(ctlListbox2->ListCount()));
            } catch (...) {}
        });
        // If the check throws, running stays 0 and this start carries on as the first instance.
        running = cPrevInstance->PrevInstanceCheck();
    } catch (...) {}
    if (running != 0) {
        try {
            // The user who started this learns where the files went.
            const bool received = cPrevInstance->HandOverReceived();
            const std::string line = vyx::controls::HandOverNotice(
                p.DisplayName, cPrevInstance->Display(), vyx::controls::CommandTextItems(p.CommandText), received);
            // A confirmed hand-over is reported on stdout, an unconfirmed one on stderr. The flush
            // puts the line out before the program ends.
            std::fprintf(received ? stdout : stderr, "%s\n", line.c_str());
            std::fflush(received ? stdout : stderr);
            p.HandOverUnconfirmed = !received;
        } catch (...) {}
        if (p.SplashShown) modMain::frmStartUp::CloseSplash();
        // Must be set before Unload: OnQueryUnload would otherwise cancel the close to show the
        // exit page, and this second instance would stay alive.
        p.ExitNow = true;
        Unload(ui::UnloadMode::FormCode);
        return;
    }

    Log("主界面位置");
    try {
        // The title is followed by a zero character and a random number. Code that reads it as a C
        // string stops at the zero and sees the plain title, while the full string carries the
        // number too.
        SetCaption(p.WindowTitle + std::string(1, '\0') + vyx::vb::CStr(vyx::vb::Rnd()));
        const double tx = sys->TwipsPerPixelX(), ty = sys->TwipsPerPixelY();
        // 0 means a normal window placed from the stored values; any other state maximises it and
        // leaves the stored size and position unread.
        const int state = vyx::mainwindow::StoredWindowState(Setting("WindowState", "0"));
        if (state == 0) {
            const bool dwm = p.HasDwmAbove6 || p.DwmVista;
            TwipsRect r;
            // Sizes are kept in twips. At 15 twips per pixel the defaults 11490 by 8415 give 766
            // by 561 pixels, the size passed to Create above.
            r.width = vyx::mainwindow::PlacementValue(Setting("WindowWidth", dwm ? "11490" : "11370"));
            r.height = vyx::mainwindow::PlacementValue(Setting("WindowHeight", p.HasDwmAbove6 ? "8415" : "8325"));
            const ui::Size screen = sys->ScreenSize();
            // The default centres the window. On a screen 1920 pixels wide at 15 twips per pixel,
            // (28800 - 11490) / 2 gives 8655 twips, or 577 pixels from the left. The cast drops
            // any half twip: 1080 pixels of height give 3892.5, stored as 3892.
            r.left = vyx::mainwindow::PlacementValue(
                Setting("WindowPosX", vyx::vb::CStr(static_cast<std::int32_t>((screen.cx * tx - r.width) / 2))));
            r.top = vyx::mainwindow::PlacementValue(
                Setting("WindowPosY", vyx::vb::CStr(static_cast<std::int32_t>((screen.cy * ty - r.height) / 2))));
            // The stored position may come from a monitor that is no longer attached, so the
            // rectangle is fitted to the present work areas before the window moves.
            std::vector<ui::Rect> areas;
            for (const ui::Monitor& m : sys->Monitors()) areas.push_back(m.workArea);
            r = vyx::mainwindow::ClampIntoWorkAreas(r, areas, tx, ty);
            Move(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width),
                 static_cast<float>(r.height));
        } else {
            SetWindowState(ui::WindowState::Maximized);
        }
    } catch (...) {}

    Log("FFmpegX1 引擎初始化，核心是否存在？" + CStr(haveCore));
    // The kept answers of an unchanged tool are taken now. A new tool is run
    // once the window shows (its runs would take the load's processor time),
    // and the lists are built again when it has answered.
    bool coreLater = false;
    try {
        // Three outcomes: kept answers are taken at once, a tool without kept answers sets
        // coreLater for FinishCoreRecognition, and a missing tool leaves coreLater false so that
        // nothing waits for it.
        if (haveCore && FFmpegX1->CoreAnswersKept(ffmpeg)) RecogniseCoreTool(ffmpeg);
        else coreLater = haveCore;
    } catch (...) {}

    try { if (PanelView) vyx::panels::info::LogToolVersions(*PanelView); } catch (...) {}

    // Runs even without the tool's answers, so the lists exist for the steps below;
    // FinishCoreRecognition builds them again.
    BuildCoreLists();
    StopFlag = true;
    Log("文件拖放 初始化");
    try { sys->DragAcceptFiles(hWnd(), true); } catch (...) {}
    Log("子类及菜单 初始化");
    try { HookMainWindow(true, p.VariantFeatures.AboutMenuItem); } catch (...) {}

    try {
        // Comes after the instance check on purpose: a second start has returned by now and cannot
        // delete logs that the first one is still using. A log that cannot be removed is passed
        // over.
        const std::vector<fs::path> logs = ToolLogs(p.ToolsFolder);
        Log("删除工具目录下的日志文件，是否存在？" + CStr(!logs.empty()));
        std::error_code ec;
        for (const fs::path& f : logs) fs::remove(f, ec);
    } catch (...) {}

    Log("任务栏功能 初始化");
    try { cTaskBar = std::make_unique<vyx::controls::clsTaskBar>(); } catch (...) {}
    Log("芯片占用监测 初始化");
    CPUUsageCreated = true;
    Log("菜单 初始化");
    try { InitMenus(); } catch (...) {}
    Log("载入用户设置文件");
    // Has to follow InitMenus, which resets Menus and makes new menu objects; entries added
    // earlier would be lost.
    try { if (PanelView) modCore::LoadProfileMenu(*PanelView); } catch (...) {}
    Log("播放器控件 初始化");
    try { InitPlayerAndSlider(); } catch (...) {}
    Log("Slider控件 初始化");
    Log("按钮控件 初始化");
    try { InitButtons(); } catch (...) {}
    Log("列表控件 初始化");
    try { InitLists(); } catch (...) {}
    Log("主界面设置栏初始化");
    try { if (PanelView) modCore::BuildQuickPanel(*PanelView); } catch (...) {}
    Log("显示初始化信息");
    try { ShowStartupInfo(); } catch (...) {}
    Log("系统栏图标 初始化");
    try {
        TrayIcon = vyx::mainwindow::ProgramIcon();
        ctlSysTrayBalloon1->SetIconHandle(TrayIcon);
        ctlSysTrayBalloon1->SetTooltip(Caption());
        // The result is kept because OnUnload removes the icon only if adding it worked.
        TrayIconLoaded = ctlSysTrayBalloon1->SysTrayAddIcon();
        // Tag -1 on a hidden panel is the state for "no page open", the same one OnQueryUnload
        // restores when it shuts the panel without a view.
        picInfo->SetTag("-1");
        picInfo->SetVisible(false);
    } catch (...) {}
    Log("控件前端顺序设置");
    try { SetControlOrder(); } catch (...) {}

    // The theme pass dresses every control and releases the load's drawing lock.
    Log("界面主题 初始化");
    auto themeFrame = [&] {
        try { Views.ApplyTheme(true, true, true); } catch (...) {}
    };
    // The first pass runs while the window is still hidden; the second follows Show and Pump, when
    // the window has had its first messages.
    themeFrame();
    Log(std::string("卸载启动窗体，是否需要？") + CStr(p.SplashShown));
    // A reset's notice on the splash stays up for the start's pause; the
    // window was built meanwhile. Without a splash it shows at once.
    try {
        if (p.SplashShown) {
            modMain::TakeResetPause();
            modMain::frmStartUp::CloseSplash();
        }
    } catch (...) {}
    Log("控件位置及大小调整");
    // Done before Show so that the window first appears with its controls already in place.
    try { ArrangeControls(false); } catch (...) {}
    Log("----- Me Show -----");
    try {
        PicBack->SetVisible(true);
        Show();
    } catch (...) {}
    Pump();
    Log("界面主题 初始化 - 再次刷新");
    themeFrame();
    // May take as long as a new tool needs to answer. Messages are handled meanwhile, but LoadOver
    // stays false, and the wait counts towards StartUpTime.
    if (coreLater) FinishCoreRecognition(ffmpeg);
    Log("LoadOver, Reset LoadTime, Set StartUpTime");
    // Taken before LoadTime is overwritten at the end of the load; from then on LoadTime marks
    // when the load finished, not when it began.
    p.StartUpTime = Now() - p.LoadTime;
    p.LoadOver = true;
    // The size limits the window procedure held back during the load reach
    // the desktop now.
    try {
        // The zeros are ignored, since the flags keep position, size and stacking order.
        // SWP_FRAMECHANGED alone does the work, making Windows calculate the frame again.
        sys->SetWindowPos(hWnd(), 0, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE |
                              ui::SWP_FRAMECHANGED);
    } catch (...) {}
    Log("PrevInstance Ready");
    // Left until the lists, menus and window stand, because a hand-over from a later start works
    // on them.
    try { cPrevInstance->SetReady(true); } catch (...) {}
    if (vyx::mainwindow::QuickSelectWanted(p.CommandText, p.ProductVariant, Setting("ShowTip", "是"),
                                           p.SettingsWereReset)) {
        Log("显示 快速选择 窗口");
        try { Views.ShowInfo(2, -1, true, 1); } catch (...) {}
    }
    Pump();
    // Cleared only after QuickSelectWanted has read it, so that a reset influences this one
    // decision.
    p.SettingsWereReset = false;
    Log("程序载入全部结束");
    p.LoadTime = Now();
}

// Serves both paths: kept answers during the load, and a new tool after the wait. The time-out is
// checked even if SetCore throws, so a silent tool still gets its log line.
void frmMain::RecogniseCoreTool(const std::string& ffmpeg) {
    if (!FFmpegX1) return;
    try { FFmpegX1->SetCore(ffmpeg); } catch (...) {}
    if (FFmpegX1->CoreTimedOut()) Log(vyx::engine::CoreNoAnswerText(ffmpeg, FFmpegX1->ToolAnswerLimit()));
}

// Called once during the load and again when a new tool has answered, so both builders must
// replace their lists rather than add to them.
void frmMain::BuildCoreLists() {
    Log("输出格式 初始化");
    try { BuildOutputFormatLists(); } catch (...) {}
    Log("默认设置 初始化");
    try {
        if (FFmpegX1) {
            EngineCodecs codecs(*FFmpegX1);
            modMain::InitParameterLists(codecs);
        }
    } catch (...) {}
}

void frmMain::FinishCoreRecognition(const std::string& ffmpeg) {
    Log("等待 FFmpeg 应答");
    try { if (FFmpegX1) FFmpegX1->BeginCore(ffmpeg); } catch (...) {}
    auto* sys = ui::CurrentSystem();
    // Window messages run meanwhile; a run started from them may have
    // recognised the tool already.
    while (sys && FFmpegX1 && !modMain::Program().ExitNow && !FFmpegX1->CoreAnswersReady()) sys->RunFor(20);
    // The loop also ends when the user exits or the engine is gone; nothing may be rebuilt for a
    // window that is closing.
    if (!FFmpegX1 || modMain::Program().ExitNow) return;
    // Skipped only if a run started from the messages has already set this same tool with a
    // non-zero status; a different path or status 0 means the answers still have to be taken.
    if (FFmpegX1->Core() != ffmpeg || FFmpegX1->CoreStatus() == 0) RecogniseCoreTool(ffmpeg);
    BuildCoreLists();
    // The quick panel and the start lines were first made without the new tool's answers, so both
    // are made again from the rebuilt lists.
    try { if (PanelView) modCore::BuildQuickPanel(*PanelView); } catch (...) {}
    try { ShowStartupInfo(); } catch (...) {}
}

// Clears ctlListbox1 and writes it anew, so it can be called twice. It leaves the list alone
// during a conversion, whose lines would otherwise be wiped.
void frmMain::ShowStartupInfo() {
    modMain::ProgramState& p = modMain::Program();
    if (FFmpegX1 && FFmpegX1->Processing()) return;
    if (!ctlListbox1) return;
    ctlListbox1->Clear();
    std::string sub = p.VariantFeatures.AboutMenuItem ? p.VersionText + ", " : std::string();
    // On the second call LoadTime still holds the start of the load, so the time shown then
    // includes the wait for the tool.
    AddInfo(p.DisplayName, sub + "init " + modMain::FormatElapsedTime(Now() - p.LoadTime), -1, "", false);
    const bool engineVariant = p.ProductVariant == modMain::MainVariant || p.ProductVariant == modMain::TailoredVariant ||
                               p.ProductVariant == modMain::CompactVariant;
    // The time-out is tested first so that a silent tool gets its own message. Otherwise a tool
    // with a name and version is reported as initialised only if its formats, video codecs and
    // audio codecs are all filled; one empty list gives the failure line. A missing file or an
    // empty name or version adds no line here.
    if (engineVariant && FFmpegX1->CoreTimedOut()) {
        AddInfo("FFmpeg", vyx::engine::CoreNoAnswerText(FFmpegX1->Core(), FFmpegX1->ToolAnswerLimit()),
                modMain::AdjustBrightness(0xFF, -0.25f), "FFmpegNoAnswer", false);
    } else if (engineVariant && modMain::FileExists(p.ToolPaths.FFmpegPath) && !FFmpegX1->CoreName().empty() &&
        !FFmpegX1->CoreVersion().empty()) {
        if (!FFmpegX1->CoreFormats().empty() && !FFmpegX1->CoreVideoCodec().empty() &&
            !FFmpegX1->CoreAudioCodec().empty()) {
            AddInfo(FFmpegX1->CoreName(), FFmpegX1->CoreVersion() + " Initialized", -1, "", false);
        } else {
            AddInfo(FFmpegX1->CoreName(), FFmpegX1->CoreVersion() + " 初始化失败，双击了解详情。",
                    modMain::AdjustBrightness(0xFF, -0.25f), "FFmpegFailed", false);
        }
    }
    // The player's library loads at the first preview, the media libraries at
    // the first reading of media, the sound libraries at the first sound;
    // what is not there says so now.
    struct LateLibraryLine {
        const char* name;
        const char* text;
        std::string (*problem)();
        const char* key;
    };
    static const LateLibraryLine kLateLibraries[] = {
        {"播放器", "找不到播放器库，无法预览：", vyx::platform::media::PlayerLibraryProblem, "PlayerMissing"},
        {"媒体库", "找不到媒体库，无法读取媒体文件：", vyx::platform::media::MediaLibraryProblem, "MediaLibraryMissing"},
        {"声音", "找不到声音库，无法播放声音：", vyx::platform::audio::SoundLibraryProblem, "SoundLibraryMissing"},
    };
    // Each problem function returns an empty text when its library is found; anything else is
    // appended to the message as the reason.
    for (const LateLibraryLine& line : kLateLibraries)
        if (const std::string why = line.problem(); !why.empty())
            AddInfo(line.name, line.text + why, modMain::AdjustBrightness(0xFF, -0.25f), line.key, false);
    if (!modMain::FileExists(modMain::GetSystemFolder() + "avisynth.dll")) {
        AddInfo("AviSynth", "可选，如启用 AVS 支持请安装 AviSynth。", -1, "AVSNotInstalled", false);
        // Without the library the plug-in check below would only add a second, misleading line.
        return;
    }
    // The plug-in's file name is appended directly, so the path from cPath has to end in a
    // separator.
    const std::string plugins =
        cPath(modRegistry::GetSetting(modRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth", "plugindir2_5", ""));
    if (!modMain::FileExists(plugins + "DirectShowSource.dll"))
        AddInfo("AviSynth", "初始化失败，双击了解详情。", modMain::AdjustBrightness(0xFF, -0.25f), "AVSFailed", false);
}

// Bars in front, the spare button behind, the player over the bars, the
// crop frame over the player, the palette squares and ctlButton8 in front
// inside the status bar.
void frmMain::SetControlOrder() {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    // Each call puts its window above the earlier ones, so the order of calls is the stacking
    // order: swapping the player and ctlCustomFrame1 would hide the frame. Null entries are
    // skipped.
    auto front = [&](ui::UserControl* c) {
        if (c) sys->BringWindowToTop(c->hWnd());
    };
    front(ctlButton6[0]);
    front(ctlButton6[1]);
    if (ctlButton7)
        sys->SetWindowPos(ctlButton7->hWnd(), static_cast<ui::Hwnd>(ui::HWND_BOTTOM), 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
    front(ctlDSPlayer1.get());
    front(ctlCustomFrame1.get());
    for (int i = 0; i < 6; ++i) front(ctlButton4[i]);
    front(ctlButton8.get());
}
