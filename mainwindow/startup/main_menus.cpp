// The menu bar at load: captions, the indexed item groups, visibility by the
// product variant and its switches, and the first check marks.
#include <filesystem>

#include "app/product_variant.h"
#include "app/program_state.h"
#include "controls/player/ctl_ds_player.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/taskrun/priority_choice.h"
#include "platform/runtime/vb.h"
#include "subtitlecreation/frm_create_subtitle.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::taskrun::RunSetting;

// The index is the position in the caption list, separators included: "暂停/恢复", "停止", "-", "至开始"
// get 0, 1, 2 and 3. The items belong to the menu; the pointers returned are good only while it
// keeps them.
std::vector<ui::MenuItem*> Group(ui::Menu& menu, std::initializer_list<const char*> captions) {
    std::vector<ui::MenuItem*> out;
    int i = 0;
    for (const char* c : captions) {
        ui::MenuItem& item = menu.Append(c);
        item.index = i++;
        out.push_back(&item);
    }
    return out;
}

// Both ends are included, and the range is cut off at the end of the list. Separators don't count,
// so a group holding nothing but a separator is treated as empty.
bool AnyShown(const std::vector<ui::MenuItem*>& items, int from, int to) {
    for (int i = from; i <= to && i < static_cast<int>(items.size()); ++i)
        if (items[i]->visible && !items[i]->IsSeparator()) return true;
    return false;
}

}  // namespace

// Items a variant lacks are made and then hidden rather than left out, so the pointers in Menus
// and the fixed indexes hold for every variant. Commands are connected near the end, when all the
// items exist.
void frmMain::InitMenus() {
    using namespace modMain;
    ProgramState& p = Program();
    const auto& f = p.VariantFeatures;
    const std::int32_t v = p.ProductVariant;
    auto is = [v](std::initializer_list<std::int32_t> set) {
        for (std::int32_t x : set)
            if (x == v) return true;
        return false;
    };
    vyx::mainwindow::MainMenus& m = Menus;
    ui::Menu& bar = MenuBar.Menus();
    // The bar is emptied and Menus reset together, because the old item pointers must not outlive
    // the menus they point into.
    bar.Clear();
    m = {};

    m.mnuFileBase = ui::Menu::Create();
    ui::Menu& file = *m.mnuFileBase;
    // Save carries L and load S here, the other way round from the profile items.
    m.mnuTask = Group(file, {"保存任务列表(&L)", "载入任务列表(&S)"});
    m.mnuLine11 = &file.AppendSeparator();
    for (auto* it : m.mnuTask) it->visible = f.TailoredBuildMode;
    m.mnuLine11->visible = f.TailoredBuildMode;
    m.mnuOption = &file.Append("设置(&O)");
    m.mnuPlayerStyle = ui::Menu::Create();
    m.mnuPlayerStyleItems = Group(*m.mnuPlayerStyle, {"列表", "精简", "完整"});
    m.mnuPlayerStyleItem = &file.AppendSubmenu("界面布局(&P)", m.mnuPlayerStyle);
    m.mnuPlayerStyleItem->visible = is({MainVariant, TailoredVariant, CompactVariant});
    // Needs both one of these three variants and the video switch; it governs the user settings,
    // their line and the compare entry.
    const bool custom = is({MainVariant, TailoredVariant, CompactVariant}) && f.VideoFeatures;
    m.mnuLine12 = &file.AppendSeparator();
    m.mnuLine12->visible = custom;
    m.mnuCustSetting = ui::Menu::Create();
    m.mnuCustSettingItems = Group(*m.mnuCustSetting, {"保存(&S)", "载入(&L)"});
    m.mnuCustSetting->AppendSeparator();
    m.mnuCustSettingItem = &file.AppendSubmenu("用户设置(&U)", m.mnuCustSetting);
    m.mnuCustSettingItem->visible = custom;
    m.mnuLine14 = &file.AppendSeparator();
    m.mnuSubtitleEdit = &file.Append("字幕编辑(&E)");
    m.mnuSubtitleEdit->visible = f.SubtitleCreationMenu;
    // The editor opens modally; never while a conversion runs. It plays its own
    // media, so the preview player lets go of its file first.
    m.mnuSubtitleEdit->Click.Connect([this] {
        if (FFmpegX1 && FFmpegX1->Processing()) return;
        if (ctlDSPlayer1) ctlDSPlayer1->CloseFile();
        frmCreateSubtitle::ShowModal(hWnd());
    });
    m.mnuVideoCompare = &file.Append("画面对比(&V)");
    m.mnuVideoCompare->visible = custom;
    // Worked out after both neighbours are decided, so the line does not stand alone when neither
    // is shown.
    m.mnuLine14->visible = m.mnuSubtitleEdit->visible || m.mnuVideoCompare->visible;
    file.AppendSeparator();
    m.mnuOpenOutputFolder = &file.Append("打开保存目录(&F)");
    file.AppendSeparator();
    m.mnuExit = &file.Append("退出(&X)");
    // Goes through Unload, so OnQueryUnload can still refuse the exit or ask first.
    m.mnuExit->Click.Connect([this] { Unload(ui::UnloadMode::FormCode); });
    m.bar.push_back(&bar.AppendSubmenu("文件(&F)", m.mnuFileBase));

    // False for these four variants; it hides the playback, schedule and priority menus together.
    const bool playerMenus = !is({BackdropVariant, CaptionFormatsVariant, CaptionTimingVariant, ThumbnailVariant});
    m.mnuPlayerBase = ui::Menu::Create();
    m.mnuPlayer = Group(*m.mnuPlayerBase,
                        {"暂停/恢复", "停止", "-", "至开始", "秒退", "帧退", "帧进", "秒进", "至结束", "-",
                         "设置时间开始点", "设置时间结束点", "清除时间点设置", "-", "清除画面设置", "-", "调整播放音量",
                         "调整播放速度", "-", "播放进度栏 切换", "播放控制栏 切换", "切割控制栏 切换", "-",
                         "全播放区域 切换", "-", "播放进度栏 透明", "-", "关于"});
    // These numbers are positions in the caption list above. A caption inserted or removed shifts
    // every later one, here and in the separator rules below.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 19, 24, 25}) m.mnuPlayer[i]->visible = false;
    const bool fullToggles = p.PlayerStyle == 2 && (f.AcceptVideoFiles || f.AcceptAudioFiles);
    for (int i : {20, 21, 23}) m.mnuPlayer[i]->visible = fullToggles;
    m.mnuPlayer[27]->visible = true;
    // The separators are decided last, from what is visible around them. With the toggles 20, 21
    // and 23 on, 26 shows above the last item, while 9 and 18 stay hidden because nothing before
    // them is visible. With the toggles off, 26 is hidden too and item 27 stands alone.
    m.mnuPlayer[9]->visible = AnyShown(m.mnuPlayer, 0, 8) && AnyShown(m.mnuPlayer, 10, 12);
    m.mnuPlayer[18]->visible = AnyShown(m.mnuPlayer, 0, 17) && AnyShown(m.mnuPlayer, 19, 21);
    m.mnuPlayer[22]->visible = m.mnuPlayer[23]->visible;
    m.mnuPlayer[26]->visible = AnyShown(m.mnuPlayer, 0, 25);
    ui::MenuItem& playerEntry = bar.AppendSubmenu("播放(&R)", m.mnuPlayerBase);
    playerEntry.visible = playerMenus;
    m.bar.push_back(&playerEntry);

    // Made here but not appended to the bar, unlike its neighbours.
    m.mnuImageViewBase = ui::Menu::Create();
    m.mnuImageView = Group(*m.mnuImageViewBase, {"缩小", "放大", "-", "上移", "下移", "-", "重新载入"});

    m.mnuScheduledTasksBase = ui::Menu::Create();
    m.mnuScheduledTasks = Group(*m.mnuScheduledTasksBase, {"无(&0)", "关机(&1)", "重起(&2)", "注销(&3)", "退出(&4)",
                                                           "提示(&5)", "声音(&6)", "气泡(&7)", "列表(&8)", "打开(&9)"});
    // The words as they are stored in the settings, without access keys, in the same order as the
    // menu items; the two lists must stay in step.
    static const char* const kWords[] = {"无", "关机", "重起", "注销", "退出", "提示", "声音", "气泡", "列表", "打开"};
    const std::string finished = RunSetting("ConvertFinished", "提示");
    int checked = 0;
    // Starts at 1 because 0 is the fallback: "关机" checks item 1, the default "提示" item 5, and an
    // unknown word leaves item 0 checked.
    for (int i = 1; i <= 9; ++i)
        if (finished == kWords[i]) {
            checked = i;
            break;
        }
    m.mnuScheduledTasks[checked]->checked = true;
    ui::MenuItem& sched = bar.AppendSubmenu("计划(&S)", m.mnuScheduledTasksBase);
    sched.visible = playerMenus;
    m.bar.push_back(&sched);

    m.mnuThreadPriorityBase = ui::Menu::Create();
    m.mnuThreadPriority = Group(*m.mnuThreadPriorityBase,
                                {"低(&I)", "低于标准(&B)", "标准(&N)", "高于标准(&A)", "高(&H)", "实时(&R)"});
    // The choice is used directly as an index, so it must lie between 0 and 5.
    m.mnuThreadPriority[vyx::taskrun::PriorityChoice(RunSetting("ThreadPriority", "0"))]->checked = true;
    ui::MenuItem& prioEntry = bar.AppendSubmenu("优先级(&P)", m.mnuThreadPriorityBase);
    prioEntry.visible = playerMenus;
    m.bar.push_back(&prioEntry);

    m.mnuThemeBase = ui::Menu::Create();
    m.mnuTheme = Group(*m.mnuThemeBase, {"Classic(&1)", "Modern(&2)", "Flat(&3)", "Metro(&4)"});
    // Style numbers in menu order: a ThemeStyle of 10 checks the third item, and a number not
    // listed checks none.
    const int styles[] = {15, 26, 10, 27};
    for (int i = 0; i < 4; ++i) m.mnuTheme[i]->checked = p.ThemeStyle == styles[i];
    ui::MenuItem& themeEntry = bar.AppendSubmenu("主题(&T)", m.mnuThemeBase);
    themeEntry.visible = f.ThemeColorSetting;
    m.bar.push_back(&themeEntry);

    m.mnuHelpBase = ui::Menu::Create();
    ui::Menu& help = *m.mnuHelpBase;
    m.mnuReset = &help.Append("初始化设置(&I)");
    help.AppendSeparator();
    m.mnuCapture = &help.Append("界面截图(&C)");
    m.mnuLine32 = &help.AppendSeparator();
    m.mnuAbout = &help.Append("关于(&A)");
    m.mnuLine32->visible = m.mnuAbout->visible = f.AboutMenuItem;
    m.bar.push_back(&bar.AppendSubmenu("帮助(&H)", m.mnuHelpBase));

    std::error_code ec;
    // Without a stored folder the caption of ctlButton5[3] is used, so the controls must have been
    // made before this runs.
    const std::string folder = RunSetting("OutputFolder", ctlButton5[3] ? ctlButton5[3]->Caption() : std::string());
    // The error_code form makes an unusable path count as no folder, which greys the entry instead
    // of throwing.
    m.mnuOpenOutputFolder->enabled = !folder.empty() && std::filesystem::is_directory(folder, ec);
    ConnectMenuCommands();
    MenuBar.Refresh();
}
