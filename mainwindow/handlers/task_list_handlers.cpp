// The task list's events: a chosen task previewed in the player (a picture
// shown, a subtitle's text, a medium opened with its cut points), the task
// handed to the engine, the right-click menu, and the buttons that follow
// the selection and the item count.
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/time_routines.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/album_art_rescue.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/message_box.h"

namespace {
namespace ui = vyx::platform::ui;
namespace mw = vyx::mainwindow;
using mw::Guarded;
using vyx::taskrun::RunSetting;

constexpr std::uint32_t kYesNo = ui::MB_YESNO | ui::MB_ICONQUESTION;
const char* const kCrLf = "\r\n";

bool Is(const std::string& path, std::string_view list) { return modMain::MatchesFileFilter(path, list); }

const std::string& NoCodecText() {
    // Built on the first call and kept, so the reference handed out stays valid for the callers.
    static const std::string text = std::string("没有可用的系统解码器来支持这个文件播放，内置的播放器依赖於系统解码器的支持，") +
                                    kCrLf + "请检查您的系统解码器是否支持该文件的解码。" + kCrLf + kCrLf +
                                    "也许这个问题不会影响到切割或转换，但至少会造成无法进行可视化时间定位选择。" + kCrLf +
                                    "建议立即安装推荐的系统解码器。" + kCrLf + kCrLf +
                                    "此外，启用播放容器修正功能可以解决因文件指定错误后缀名而导致的无法播放。" + kCrLf +
                                    "请进入设置窗口，找到并启用播放容器修正功能，尝试解决这个问题。";
    return text;
}

// Returns the n-th field, counted from 0, of a text divided by bars: for "5|20|3", n = 2 gives "3"
// and n = 3 gives an empty string. Callers parse the result as a number or time, so a missing
// field ends up like an unset one.
std::string Field(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const auto bar = text.find('|', start);
        if (bar == std::string::npos) return {};
        start = bar + 1;
    }
    // The last field has no bar after it and runs to the end of the text.
    const auto end = text.find('|', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The task file whose preview is opening, for the span of the open: a double
// click taken while it loads (the second press, after the first press's
// click opened it) leaves that open alone.
class PreviewOpening {
public:
    // The earlier path is kept and put back by the destructor, so an open started inside another
    // one restores the outer path when it ends, on each way out of the function.
    explicit PreviewOpening(const std::string& path) : before_(Path()) { Path() = path; }
    ~PreviewOpening() { Path() = before_; }
    // A copy would put the old path back a second time, possibly while an open is still going on,
    // so copying is ruled out.
    PreviewOpening(const PreviewOpening&) = delete;
    PreviewOpening& operator=(const PreviewOpening&) = delete;
    static std::string& Path() {
        static std::string path;
        return path;
    }

private:
    std::string before_;
};

}  // namespace

// True means the player is free for the next file: there is none, it was idle, or it was closed
// here. Callers must test the player again afterwards, since a missing player also gives true.
bool frmMain::ConfirmClosePlayer() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl || pl->Status() == 0) return true;
    if (mw::Ask("是否关闭已经播放的媒体文件以继续打开新的选择？", kYesNo) != ui::IDYES) return false;
    // The window may have gone while the question was on screen, so the player is looked up again
    // before it is used.
    if (!ctlDSPlayer1) return false;
    Guarded([&] { pl->CloseFile(); });
    // The status is asked for again: a player still open after the close counts as a refusal, and
    // the new file is not opened over it.
    return ctlDSPlayer1 && pl->Status() == 0;
}

// A missing source (a disc task excepted) is offered for removal; true when
// the task's file is there to work with.
static bool SourcePresent(frmMain& f) {
    // The caller must have checked that the list exists and that a row is selected; both callers
    // do so just before.
    frmMain::Listbox& tasks = *f.ctlListbox2;
    const std::int32_t i = tasks.ListIndex();
    const std::string path = tasks.PathFromIndex(i);
    // A row titled "DVD" passes without a look at the disk, as its source need not be an ordinary
    // file.
    if (tasks.TitleText(i) == "DVD" || modMain::FileExists(path)) return true;
    if (mw::Ask(std::string("请检查来源文件是否存在，并确保文件名不包含非法字符，是否将问题来源从列表移除？") + kCrLf + path,
                kYesNo) == ui::IDYES) {
        if (f.ctlListbox2) Guarded([&] { f.ctlListbox2->RemoveItem(f.ctlListbox2->ListIndex()); });
    }
    return false;
}

void frmMain::ctlListbox2_DblClick() {
    if (!ctlListbox2 || !ctlDSPlayer1) return;
    if ((FFmpegX1 && FFmpegX1->Processing()) || !ctlListbox2->Refresh()) return;
    const modMain::ProgramState& p = modMain::Program();
    // With no task selected, a double click serves as a shortcut to adding files.
    if (ctlListbox2->ListIndex() < 0) {
        if (Run) Guarded([&] { Run->AddFilesDialog(); });
        return;
    }
    if (!SourcePresent(*this)) return;
    const std::int32_t i = ctlListbox2->ListIndex();
    const std::string path = ctlListbox2->PathFromIndex(i);
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // Pictures and subtitles have no playback to start, so the double click is passed to the
    // player's own handler.
    if (Is(path, modMain::ImageFileTypes) || Is(path, modMain::SubtitleFileTypes)) {
        ctlDSPlayer1_DblClick();
        return;
    }
    if (!Is(path, modMain::VideoFileTypes) && !Is(path, modMain::AudioFileTypes)) return;
    if (!pl->Visible() || PreviewOpening::Path() == path) return;
    // The file is already open, so it is not started again; the tailored mode is excepted and may
    // reopen it.
    if (pl->Status() != 0 && pl->Filename() == path && !p.VariantFeatures.TailoredBuildMode) return;
    // Taken before the question below, during which other handlers may change the list and make
    // the row number point elsewhere.
    const std::string split = ctlListbox2->ListOther(i);
    if (!ConfirmClosePlayer()) return;
    if (!ctlDSPlayer1 || !FFmpegX1) return;
    Guarded([&] {
        const std::string suffix = FFmpegX1->SourceSuffix(), format = FFmpegX1->SourceFormat();
        // The pair is given when the file's suffix differs from its real format and the setting is
        // on, for example "avi|mp4". Otherwise an empty string replaces whatever the previous file
        // left there.
        pl->SetSuffixChange(suffix != format && RunSetting("SuffixChange", "否") == "是" ? suffix + "|" + format
                                                                                             : std::string());
    });
    Guarded([&] {
        const double parts = vyx::vb::Val(Field(split, 2));
        if (parts > 0 && ctlButton5[2]) ctlButton5[2]->SetCaption(vyx::vb::CStr(parts));
    });
    Guarded([&] {
        // A cut point stored with the task wins; without one, the time now in the start field is
        // used.
        const double start = modMain::ParseTimeString(Field(split, 0), true, ",");
        const double fieldStart = ctlButton5[0] ? modMain::ParseTimeString(ctlButton5[0]->Caption(), true, ",") : 0;
        pl->SetSetTagStart(start > 0 ? start : fieldStart);
    });
    Guarded([&] {
        double e = modMain::ParseTimeString(Field(split, 1), true, ",");
        if (!(e > 0)) e = ctlButton5[1] ? modMain::ParseTimeString(ctlButton5[1]->Caption(), true, ",") : 0;
        // In the mode "去头尾" (trim head and tail) the end value is a length to drop from the tail,
        // so it is turned into a position: with a duration of 100 s and a value of 10, the mark
        // lies at 90. In other modes the value already is a position.
        pl->SetSetTagEnd(RunSetting("SplitMode", "点到点") == "去头尾" ? FFmpegX1->Duration() - e : e);
    });
    Guarded([&] { pl->SetPause(true); });
    TaskPreviewOpen(path);
}

// Opens the medium; an MP3 file the player cannot open is offered the
// removal of its embedded pictures one by one, each saved beside it first.
void frmMain::TaskPreviewOpen(const std::string& path) {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // Lives until the function returns, so the question boxes and retries below are covered as
    // well, not just the call to OpenFile.
    const PreviewOpening opening(path);
    // Each round tries to open the file once; a failed try can remove one picture and go round
    // again.
    for (int round = 0;; ++round) {
        if (!ctlDSPlayer1) return;
        bool opened = false;
        Guarded([&] { opened = pl->OpenFile(path); });
        if (opened) break;
        // A medium open now was opened by a handler run inside this open;
        // the box is for a file that does not play.
        if (!ctlDSPlayer1 || pl->Status() != 0) return;
        const auto noCodec = [] { mw::Ask(NoCodecText(), ui::MB_OK | ui::MB_ICONERROR); };
        if (!modMain::MatchesFileFilter(path, "*.mp3")) return noCodec();
        std::int32_t n = 0;
        Guarded([&] { n = pl->GetAlbumArtCount(path); });
        // No picture to remove, or more than 65 rounds gone by, ends the attempts with the plain
        // message about decoders.
        if (n <= 0 || round > 64) return noCodec();
        const std::string question =
            std::string("这个 MP3 文件可能存在无法识别专辑封面图片数据帧，是否需要尝试逐帧清除以实现正常预览？") + kCrLf +
            kCrLf + "请注意，该操作不可逆转！程序在执行清除前会尝试先提取图像到同名图像文件。" + kCrLf + kCrLf +
            "被检索存在的专辑封面图片数据帧：" + std::to_string(n) + kCrLf + kCrLf + path;
        if (mw::Ask(question, kYesNo) != ui::IDYES) return noCodec();
        if (!ctlDSPlayer1) return;
        // Picture 1 is removed each time, since the next one moves up to the front afterwards. The
        // removal is handed over as a function, so that the rescue can run it together with the
        // saving.
        const mw::AlbumArtRescue r = mw::RescueFirstAlbumArt(path, [&] {
            bool removed = false;
            Guarded([&] { removed = pl->DeleteAlbumArt(path, 1); });
            return removed;
        });
        // Without both a saved picture and a removal there is no further try, and no message
        // either.
        if (!r.saved || !r.removed) return;
        // Starts at the old count, so a count that cannot be read looks like no progress and ends
        // the loop.
        std::int32_t left = n;
        Guarded([&] { left = pl->GetAlbumArtCount(path); });
        if (left >= n) return;  // the tag did not shrink: no endless round
    }
    // The medium is open by now, so a picture or text left from an earlier selection is taken off
    // the player before playing starts.
    if (!pl->DefaultImage().empty()) {
        Guarded([&] { pl->SetDefaultImage(""); });
        Pump();
    }
    if (!ctlDSPlayer1) return;
    if (!pl->Text().empty()) Guarded([&] { pl->SetText(""); });
    Pump();
    if (!ctlDSPlayer1 || !FFmpegX1) return;
    Guarded([&] {
        std::string s = FFmpegX1->StreamInfo();
        // Strips the 8 characters of each "Stream #" and searches on from the same spot, where the
        // following text has moved up: "Stream #0:1: Video" becomes "0:1: Video".
        for (auto at = s.find("Stream #"); at != std::string::npos; at = s.find("Stream #", at)) s.erase(at, 8);
        pl->SetMediaInfoString(s);
    });
    Guarded([&] { pl->Play(); });
}

void frmMain::ctlListbox2_MouseUp(int Button, int, float, float, int Index) {
    if (!ctlListbox2 || !ctlDSPlayer1) return;
    if ((FFmpegX1 && FFmpegX1->Processing()) || !ctlListbox2->Refresh()) return;
    modMain::ProgramState& p = modMain::Program();
    const auto& f = p.VariantFeatures;
    if (Button == 2) {
        const bool selected = ctlListbox2->ListIndex() >= 0;
        const bool streams = selected && f.VideoFeatures;
        const bool streamVariant = p.ProductVariant == modMain::MainVariant ||
                                   p.ProductVariant == modMain::TailoredVariant ||
                                   p.ProductVariant == modMain::CompactVariant;
        // Captions and their usable marks are kept in pairs. Dividers are entries as well, so the
        // index that the popup returns fits this vector directly.
        std::vector<std::pair<std::string, bool>> entries = {{"添加文件", true}, {"添加目录", true}};
        if (f.DvdTaskEnabled) {
            entries.push_back({"-", true});
            entries.push_back({"添加 DVD 抓取任务", true});
        }
        entries.push_back({"-", true});
        entries.push_back({"删除", selected});
        entries.push_back({"清除", ctlListbox2->ListCount() > 0});
        entries.push_back({"-", true});
        entries.push_back({"系统方式打开文件", selected});
        entries.push_back({"打开文件所在文件夹", selected});
        if (streamVariant) {
            entries.push_back({"-", true});
            entries.push_back({"媒体信息 / 流设置", streams});
            entries.push_back({"清除流设置", streams});
        }
        // Two parallel strings with one part per entry, divided by bars: 0 for usable, 1 for not.
        // With nothing selected, "删除|清除" over a filled list gives "1|0".
        std::string text, flags;
        for (const auto& [caption, usable] : entries) {
            if (!text.empty()) {
                text += "|";
                flags += "|";
            }
            text += caption;
            flags += usable ? "0" : "1";
        }
        auto* b = ctlButton1[2];
        if (!b) return;
        std::int32_t chosen = -1;
        Guarded([&] { chosen = b->PopupMenu(text, -1, "", flags, flags); });
        // Stays at -1 when nothing was chosen. The list is tested again, since other handlers can
        // run while the menu is open.
        if (chosen < 0 || chosen >= static_cast<std::int32_t>(entries.size()) || !ctlListbox2) return;
        // Compared by caption, because the disc entry shifts the positions below it. A caption
        // changed in the list above must be changed in the matching branch too.
        const std::string command = entries[chosen].first;
        const std::string path = ctlListbox2->PathFromIndex(Index);
        vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
        auto& shell = vyx::platform::system::CurrentShellLauncher();
        if (command == "添加文件") {
            if (Run) Run->AddFilesDialog();
        } else if (command == "添加目录") {
            std::string folder;
            Guarded([&] { folder = b->SelectForFolder(hWnd(), "选择需要添加的目录"); });
            if (!folder.empty() && modMain::FolderExists(folder)) DropFile(0, folder);
        } else if (command == "添加 DVD 抓取任务") {
            Guarded([&] { pl->CloseFile(); });
            ShowPanelPage(8);
        } else if (command == "删除") {
            ctlButton1_Click(3);
        } else if (command == "清除") {
            ctlButton1_Click(4);
        } else if (command == "系统方式打开文件") {
            if (pl && pl->Status() == 1) Guarded([&] { pl->SetPause(true); });
            if (!path.empty()) shell.Open(path);
        } else if (command == "打开文件所在文件夹") {
            if (!path.empty()) mw::ShowInFolder(path);
        } else if (command == "媒体信息 / 流设置") {
            // The engine must hold the clicked file before its stream information is read, so
            // another file is replaced and the pump run first.
            if (FFmpegX1 && FFmpegX1->Filename() != path) {
                Guarded([&] { FFmpegX1->SetFilename(path); });
                Pump();
            }
            if (FFmpegX1 && !FFmpegX1->StreamInfo().empty()) ShowPanelPage(5);
            else mw::Ask("请在任务列表播放需要查看媒体信息的文件", ui::MB_OK | ui::MB_ICONINFORMATION);
        } else if (command == "清除流设置") {
            // Empties the row's three tags and sets their colours to -1. A video keeps the text
            // "音频: 自动" (audio: automatic) in the second tag; other files get none.
            Listbox& l = *ctlListbox2;
            l.SetTag1Text(Index, "");
            l.SetTag1Comment(Index, "");
            l.SetTag1Color(Index, -1);
            l.SetTag2Text(Index, Is(path, modMain::VideoFileTypes) ? "音频: 自动" : "");
            l.SetTag2Comment(Index, "");
            l.SetTag2Color(Index, -1);
            l.SetTag3Text(Index, "");
            l.SetTag3Comment(Index, "");
            l.SetTag3Color(Index, -1);
            mw::Ask("流设置已被还原到默认设置", ui::MB_OK | ui::MB_ICONINFORMATION);
        }
        return;
    }
    if (Button != 1) return;
    Pump();
    if (!ctlListbox2 || !ctlDSPlayer1) return;
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // This can pump and so let the player go, which is why clearText looks for the player again
    // before touching it.
    auto clearPicture = [&] {
        if (!pl->DefaultImage().empty()) {
            Guarded([&] { pl->SetDefaultImage(""); });
            Pump();
        }
    };
    auto clearText = [&] {
        if (ctlDSPlayer1 && !pl->Text().empty()) Guarded([&] { pl->SetText(""); });
    };
    // A click on the empty part of the list clears the preview instead of opening something.
    if (ctlListbox2->ListIndex() < 0) {
        clearPicture();
        clearText();
        return;
    }
    if (!SourcePresent(*this)) return;
    Pump();
    if (!ctlListbox2 || !ctlDSPlayer1) return;
    const std::int32_t i = ctlListbox2->ListIndex();
    const std::string path = ctlListbox2->PathFromIndex(i);
    if (Is(path, modMain::ImageFileTypes)) {
        if (ConfirmClosePlayer() && ctlDSPlayer1) {
            clearText();
            // The same picture clicked again is left alone, so its zoom and position are kept.
            if (pl->DefaultImage() != path) {
                Guarded([&] { pl->SetRefresh(false); });
                Guarded([&] {
                    // The slider's percentage and the zoom factor set below must agree: 95 here,
                    // 0.95 there.
                    if (ctlSlider1) ctlSlider1->SetValue(95);
                });
                Guarded([&] { pl->SetDefaultImageZoom(0.95f); });
                Guarded([&] { pl->SetDefaultImage(""); });
                Guarded([&] { pl->SetDefaultImage(path); });
                Guarded([&] { pl->SetRefresh(true); });
            }
        }
    } else if (Is(path, modMain::SubtitleFileTypes)) {
        if (ConfirmClosePlayer() && ctlDSPlayer1) {
            clearPicture();
            if (ctlDSPlayer1) {
                Guarded([&] { pl->SetRefresh(false); });
                Guarded([&] { pl->SetText(pl->UEFLoadTextFile(path)); });
                Guarded([&] { pl->SetRefresh(true); });
            }
        }
    } else if (Is(path, modMain::VideoFileTypes) || Is(path, modMain::AudioFileTypes)) {
        clearPicture();
        clearText();
        // A medium that is already open is neither restarted nor given the hint below.
        const bool same = ctlDSPlayer1 && pl->Status() != 0 && pl->Filename() == path;
        if (!same && ctlDSPlayer1) {
            // With the setting on, which is the default, one click goes through the double click
            // handler and so gets its checks and cut points. Otherwise the click just writes a
            // hint into the status bar.
            if (RunSetting("MediaPlayNow", "是") == "是") {
                ctlListbox2_DblClick();
            } else if (auto* bar = ctlButton6[0]) {
                const std::string name = ctlListbox2 ? ctlListbox2->List(i) : std::string();
                Guarded([&] { bar->SetCaption("  鼠标双击播放 " + name + ", " + "按下 F3 在网络搜索同名资源"); });
            }
        }
    }
    Pump();
    // Done last and for each kind of file, so that the engine follows the selection even when
    // nothing was opened; a file it already holds is not set again.
    if (FFmpegX1 && FFmpegX1->Filename() != path) Guarded([&] { FFmpegX1->SetFilename(path); });
}

void frmMain::ctlListbox2_IndexChange() {
    // Ignored while TaskLoopStop is 0 or there is no run object, so the buttons keep their state
    // through selection changes made then.
    if (!Run || Run->TaskLoopStop == 0 || !ctlListbox2) return;
    const modMain::ProgramState& p = modMain::Program();
    const std::int32_t i = ctlListbox2->ListIndex();
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    const bool open = pl && pl->Status() != 0;
    const bool video = (i >= 0 && Is(ctlListbox2->PathFromIndex(i), modMain::VideoFileTypes)) ||
                       (open && Is(pl->Filename(), modMain::VideoFileTypes));
    // The same rule as for the crop button in UpdatePlayerButtons: a video must be selected or
    // open, and outside the tailored mode a row must be selected.
    const bool enabled = (p.VariantFeatures.TailoredBuildMode || i >= 0) && video;
    // Only a change is given: every added or loaded task comes through here.
    Guarded([&] {
        if (ctlButton1[1] && ctlButton1[1]->Enabled() != enabled) ctlButton1[1]->SetEnabled(enabled);
    });
    Guarded([&] {
        // Button 6 copies what button 1 really shows, not the computed value, so the two stay
        // alike.
        if (ctlButton1[6] && ctlButton1[1] && ctlButton1[6]->Enabled() != ctlButton1[1]->Enabled())
            ctlButton1[6]->SetEnabled(ctlButton1[1]->Enabled());
    });
}

void frmMain::ctlListbox2_ItemChange(int, int Count) {
    for (int b : {3, 4})
        Guarded([&] {
            // Buttons 3 and 4 also serve the menu's delete and clear entries; they are on while
            // the list has at least one item, and are touched just when that changes.
            if (ctlButton1[b] && ctlButton1[b]->Enabled() != (Count > 0)) ctlButton1[b]->SetEnabled(Count > 0);
        });
}

void frmMain::ctlListbox2_MouseMove(int Index) {
    if (!ctlListbox2 || !ctlListbox2->Refresh()) return;
    if (Index < 0) {
        ctlListbox2->SetToolTipText("");
    } else {
        const std::string text = ctlListbox2->List(Index);
        // The pointer sends many moves over one row, so the tip is set when its text differs and
        // left alone otherwise.
        if (ctlListbox2->ToolTipText() != text) ctlListbox2->SetToolTipText(text);
    }
    if (ListTips) Guarded([&] { ListTips->Sync(*ctlListbox2); });
}
