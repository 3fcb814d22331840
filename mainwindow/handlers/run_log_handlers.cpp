// The run log's double click and tooltip: a finished output opened or, when
// it is gone, offered for removal; the start-up lines explained.
#include "app/file_routines.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/message_box.h"

namespace {
namespace ui = vyx::platform::ui;
namespace mw = vyx::mainwindow;

// The mark of a finished output at the start of a line. FinishedPath compares and skips it by its
// length, so whatever writes the log must use the same text, spaces included.
constexpr std::string_view kDone = "完成 | ";

// The output path of a "完成 | <path>" line; nothing for other lines.
std::optional<std::string> FinishedPath(const std::string& text) {
    // The mark must stand at the very start. A line shorter than the mark, even an empty one,
    // simply compares unequal.
    if (text.compare(0, kDone.size(), kDone) != 0) return std::nullopt;
    std::string rest = text.substr(kDone.size());
    // Anything after the next bar is cut off: "完成 | D:\a.mp4 | 12 MB" gives "D:\a.mp4". Without a
    // second bar the whole rest is the path, which may then be empty.
    const auto next = rest.find(" | ");
    if (next != std::string::npos) rest.resize(next);
    return rest;
}

}  // namespace

void frmMain::ctlListbox1_DblClick() {
    if (!ctlListbox1) return;
    const std::int32_t i = ctlListbox1->ListIndex();
    if (i < 0) return;
    const std::string text = ctlListbox1->List(i);
    if (const auto path = FinishedPath(text)) {
        // An empty path is treated like a missing file, so such a line is offered for removal too.
        if (!path->empty() && modMain::FileExists(*path)) {
            if (mw::Ask("是否使用系统默认方式打开文件?\r\n" + *path, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
                vyx::platform::system::CurrentShellLauncher().Open(*path);
        } else if (mw::Ask("文件不存在\r\n" + *path + "\r\n\r\n是否从列表里删除这个项目？",
                           ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
            // The line is looked up again: the question let other handlers run.
            if (ctlListbox1 && i < ctlListbox1->ListCount() && ctlListbox1->List(i) == text)
                mw::Guarded([&] { ctlListbox1->RemoveItem(i); });
        }
        return;
    }
    // Lines that are not finished outputs are told apart by their key, not by their text; a key
    // not listed here does nothing on a double click.
    const std::string key = ctlListbox1->ListKey(i);
    const std::uint32_t info = ui::MB_OK | ui::MB_ICONINFORMATION;
    if (key == "FFmpegFailed") {
        mw::Ask("FFmpeg 无法成功初始化，将导致无法正确启动转换功过或导致程序发生意外错误。\r\n"
                "建议恢复到默认版本，或直接到软件主页重新下载新的版本。",
                info);
    } else if (key == "AVSFailed") {
        mw::Ask("AviSynth 已经安装，但是程序侦测到 DirectShowSource.dll 默认安装目录已经改变。\r\n"
                "这可能是由于某些会修改系统设置的程序被不正确删除造成的，请重新安装 AviSynth 以修复这个问题。",
                info);
    } else if (key == "AVSNotInstalled") {
        mw::Ask("请在您的系统里正确安装 AviSynth 以便启用相关功能。", info);
    }
}

void frmMain::ctlListbox1_MouseMove(int Index) {
    if (!ctlListbox1) return;
    // RunLogTooltip uses the list without testing it, so the check above is its precondition.
    RunLogTooltip(Index);
    if (ListTips && ctlListbox1) mw::Guarded([&] { ListTips->Sync(*ctlListbox1); });
}

void frmMain::RunLogTooltip(int Index) {
    // Cleared first, so that leaving the rows, or pointing at an output that is gone, does not
    // keep the previous row's tip.
    ctlListbox1->SetToolTipText("");
    if (Index < 0 || Index >= ctlListbox1->ListCount()) return;
    const std::string text = ctlListbox1->List(Index);
    const std::string comment = ctlListbox1->ListComment(Index);
    if (const auto path = FinishedPath(text)) {
        if (!path->empty() && modMain::FileExists(*path)) ctlListbox1->SetToolTipText(*path + ", " + comment);
        return;
    }
    ctlListbox1->SetToolTipText(text + ", " + comment);
}
