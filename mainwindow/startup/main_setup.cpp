// The load's set-up of the output-format lists, the lists, the zoom slider
// and the buttons from the settings.
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>

#include "app/file_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/system_routines.h"
#include "app/text_routines.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/startup/output_format_lists.h"
#include "platform/runtime/vb.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::taskrun::IsYes;
using vyx::taskrun::RunSetting;

// A twips length in whole pixels, halves to the even neighbour.
std::int32_t Px(double twips, double tpp) { return static_cast<std::int32_t>(std::nearbyint(twips / tpp)); }
// Without a current system it falls back to 15, the ratio at 96 dpi (1440 twips per inch / 96), so
// Px still has a usable divisor.
double Tppx() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelX() : 15;
}
double Tppy() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelY() : 15;
}

// Works on a copy of the control's own font, so attributes other than name and size carry over.
// The change takes hold only when the copy is handed back through SetFont.
template <typename C>
void SetFont(C& c) {
    const modMain::ProgramState& p = modMain::Program();
    auto f = c.Font();
    f.Name = p.UiFontName;
    f.Size = static_cast<float>(p.UiFontSize);
    c.SetFont(f);
}

}  // namespace

// Gathers what the engine and the installed tools offer, lets the free function of the same name
// build the lists, and stores both in the program state. InitButtons reads FormatList to decide
// whether the output-format field is shown, so this must run before it. Without an FFmpegX1 object
// the three core fields keep their defaults.
void frmMain::BuildOutputFormatLists() {
    modMain::ProgramState& p = modMain::Program();
    vyx::mainwindow::FormatListInputs in;
    in.variant = p.ProductVariant;
    if (FFmpegX1) {
        in.coreFormats = FFmpegX1->CoreFormats();
        in.coreVideoCodecs = FFmpegX1->CoreVideoCodec();
        in.coreAudioCodecs = FFmpegX1->CoreAudioCodec();
    }
    // Every direct row falls back to a tool that runs here: ffmpeg's stream
    // copy, MEncoder or mkvmerge.
    const auto& t = p.ToolPaths;
    // One flag stands for all three tools: if a single one is missing, it is false.
    in.directToolsPresent = modMain::FileExists(t.FFmpegPath) && modMain::FileExists(t.MEncoderPath) &&
                            modMain::FileExists(t.MkvMergePath);
    in.producerPresent = modMain::FileExists(t.ProducerPath);
    const vyx::mainwindow::FormatLists lists = vyx::mainwindow::BuildOutputFormatLists(in);
    p.FormatList = lists.formatList;
    p.MoreFormatList = lists.moreFormatList;
}

// Gives the lists their fonts, heights and scroll behaviour. Sizes are written in twips and turned
// into pixels by Px, which rounds halves to even: 990 twips at 12 per pixel is 82.5 and becomes
// 82.
void frmMain::InitLists() {
    const modMain::ProgramState& p = modMain::Program();
    const double ty = Tppy(), tx = Tppx();
    const bool systemBar = IsYes(RunSetting("ShowSystemScrollBar", "否"));
    if (Listbox* l = ctlListbox1.get()) {
        SetFont(*l);
        l->SetShowListTip(false);
        l->SetShowSystemScrollBar(systemBar);
        // The row grows with the font: two pixels per font unit plus a fixed 405 twips. With size
        // 9 and 15 twips per pixel that is 270 + 405 = 675 twips, or 45 pixels.
        l->SetItemHeight(Px(ty * 2 * p.UiFontSize + 405, ty));
        // The expanded row and the tip box take the height read back from the list, so the three
        // stay equal if the formula above changes.
        l->SetExpandItemHeight(l->ItemHeight());
        l->SetListTipBoxHeight(l->ItemHeight());
        l->SetTitleStyle(0);
        l->SetTitleWidth(Px(1080, tx));
        l->Setpadding(6);
        l->SetEditable(false);
    }
    if (Listbox* l = ctlListbox2.get()) {
        SetFont(*l);
        l->SetShowSegmentationLine(false);
        l->SetShowListTip(false);
        l->SetShowSystemScrollBar(systemBar);
        l->SetShowListIndexInTitle(true);
        l->SetShowScrollIndex(true);
        l->SetShowFocus(IsYes(RunSetting("ShowItemFocus", "否")));
        // At 15 twips per pixel the rows are 45 pixels high for a non-zero PlayerStyle and 65 for
        // style 0.
        l->SetItemHeight(Px(p.PlayerStyle != 0 ? 675 : 975, ty));
        l->SetExpandItemHeight(l->ItemHeight());
        l->SetListTipBoxHeight(l->ItemHeight());
        l->SetTitleStyle(2);
        l->SetTitleWidth(Px(1200, tx));
        l->Setpadding(6);
        l->SetEditable(false);
    }
    if (Listbox* l = ctlListbox3.get()) SetFont(*l);
}

namespace {
// The position in this table is the stored meaning: TransitionEffectValue returns the index minus
// 2. Inserting or reordering words would change the effect chosen for the words after them.
const char* const kTransitionWords[] = {
    "随机平移", "随机", "无", "渐变", "向右切入", "向下切入", "向左切入", "向上切入", "向右渐变切入",
    "向下渐变切入", "向左渐变切入", "向上渐变切入", "向右渐变推入", "向下渐变推入", "向左渐变推入",
    "向上渐变推入", "向右下渐变推入", "向左下渐变推入", "向左上渐变推入", "向右上渐变推入", "向右平移",
    "向下平移", "向左平移", "向上平移", "渐变缩放", "渐变缩小", "渐变打开"};

// A stored "True"/"False" (any case); nothing for other texts.
std::optional<bool> BooleanText(const std::string& s) {
    // Numbers are accepted besides the two words: "-1" gives true and "0" gives false. Empty text
    // gives nothing, so the caller can leave the control as it is.
    const std::string l = vyx::vb::LCase(vyx::vb::Trim(s));
    if (l == "true") return true;
    if (l == "false") return false;
    if (!l.empty() && (std::isdigit(static_cast<unsigned char>(l[0])) || l[0] == '-')) return vyx::vb::Val(l) != 0;
    return std::nullopt;
}
}  // namespace

// Compares the whole word exactly. "无" at index 2 gives 0 and "渐变" at index 3 gives 1; an unknown
// word gives -2, the same value as the first entry.
std::int32_t frmMain::TransitionEffectValue(const std::string& word) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kTransitionWords)); ++i)
        if (word == kTransitionWords[i]) return i - 2;
    return -2;
}

// Sets up the player from the settings and the variant's features, then the zoom slider. Either
// control may be absent and is then passed over.
void frmMain::InitPlayerAndSlider() {
    modMain::ProgramState& p = modMain::Program();
    const auto& features = p.VariantFeatures.PlayerFeatures;
    using namespace modMain;
    if (auto* pl = ctlDSPlayer1.get()) {
        // Each group of player settings runs in its own guard, so a setter that throws costs only
        // the rest of its group and the load goes on with the next one.
        auto step = [](auto&& fn) {
            try {
                fn();
            } catch (...) {
            }
        };
        step([&] { pl->SetRefresh(false); });
        step([&] { pl->SetCaption(p.DisplayName); });
        step([&] {
            auto f = pl->Font();
            f.Name = RunSetting("MediaPlayerFontName", "Trebuchet MS");
            f.Size = 20;
            pl->SetFont(f);
        });
        step([&] { pl->SetModeStyle(3); });
        step([&] { pl->SetMoveParent(!p.HasDwmAbove6); });
        step([&] { pl->SetDefaultImageBackStyle(1); });
        step([&] { pl->SetImageTransEffects(TransitionEffectValue(RunSetting("ImageTransEffects", "渐变"))); });
        step([&] { pl->SetEffectSpeed(1); });
        step([&] { pl->SetControlSystemVolume(IsYes(RunSetting("SystemVolume", "是"))); });
        step([&] { pl->SetSetTagEnabled(features[1]); });
        step([&] { pl->SetSubtitleTimeOffset(vyx::vb::Val(RunSetting("SubtitleTimeOffset", "-0.2"))); });
        step([&] {
            const std::string a = RunSetting("Aspect", "比例缩放");
            // Only two words are tested; "比例缩放" and any unknown text both end as 0.
            pl->SetAspect(a == "拉伸画面" ? 1 : a == "居中缩放" ? 2 : 0);
        });
        step([&] {
            const double tx = Tppx(), ty = Tppy();
            // The player is 420 twips lower in height when features[1] is on, and 270 higher when
            // features[0] is off. With both on it is 3075 twips, 205 pixels at 15 per pixel; with
            // both off it is 3765, or 251 pixels.
            const double h = (features[1] ? 3075.0 : 3495.0) + (features[0] ? 0.0 : 270.0);
            pl->Move(static_cast<float>(225 / tx), static_cast<float>(975 / ty), pl->Width(),
                     static_cast<float>(h / ty));
        });
        // Taken after the Move so that the members hold the size the player really has, even if
        // the Move threw and was swallowed.
        PlayerWidth = pl->Width();
        PlayerHeight = pl->Height();
        step([&] {
            pl->SetShowShadowValue(0.03f);
            pl->SetImageZoomStep(0.1f);
        });
        step([&] { pl->SetTimeJumpValue(static_cast<float>(vyx::vb::Val(RunSetting("TimeJumpValue", "1")))); });
        step([&] {
            // A stored text that BooleanText can't read leaves the player's present value
            // untouched instead of forcing false.
            if (auto v = BooleanText(RunSetting("ShowFFT", "False"))) pl->SetShowFFT(*v);
            if (auto v = BooleanText(RunSetting("ZoomText", "False"))) pl->SetZoomText(*v);
        });
        step([&] { pl->SetStatusBarSubtitleSupported(false); });
        step([&] { pl->SetAllowLoadSubtitle(IsYes(RunSetting("AllowLoadSubtitle", "是"))); });
        step([&] {
            pl->SetAllowChangeStatusBarMode(false);
            pl->SetUseGDIPlus(false);
        });
        step([&] {
            const std::int32_t v = p.ProductVariant;
            const bool opaqueBar = v == BackdropVariant || v == CaptionFormatsVariant ||
                                   v == CaptionTimingVariant || v == ThumbnailVariant;
            pl->SetTransparentStatusBar(!opaqueBar);
        });
        step([&] {
            // Reads the transparency back from the player, so it must follow the step that sets
            // it. The caption names the opposite of the present state. The size test guards index
            // 25 in a shorter menu.
            if (Menus.mnuPlayer.size() > 25 && Menus.mnuPlayer[25])
                Menus.mnuPlayer[25]->caption = pl->TransparentStatusBar() ? "播放进度栏 不透明" : "播放进度栏 透明";
        });
    }
    if (auto* s = ctlSlider1.get()) {
        s->SetMax(500);
        s->SetMin(20);
        s->SetValue(100);
        // The new range moves no thumb, and the value is the stored one, so the
        // thumb would stay where 100 stood between 10 and 1000: a layout pass
        // puts it at 100 of the new range, or a drag back would not restore it.
        s->SetPrecision(s->Precision());
        s->SetTransparentBack(true);
        s->SetVisible(false);
    }
}

// Gives the button arrays their captions, modes and visibility. Each button is tested before use,
// so an absent one is skipped without stopping the rest. The program state must already hold the
// variant, its features and the format list.
void frmMain::InitButtons() {
    modMain::ProgramState& p = modMain::Program();
    const auto& f = p.VariantFeatures;
    const std::int32_t v = p.ProductVariant;
    const double tx = Tppx(), ty = Tppy();
    auto is = [v](std::initializer_list<std::int32_t> set) {
        for (std::int32_t x : set)
            if (x == v) return true;
        return false;
    };
    using namespace modMain;
    if (Button* b = ctlButton6[0]) {
        SetFont(*b);
        // This button doubles as the progress display: StatusBarAdapter later changes the maximum,
        // value and caption set here.
        b->SetMax(100);
        b->SetValue(0);
        b->SetAlignment(0);
        b->SetCaption("  欢迎使用，界面右上角的快速使用向导可以帮助您了解操作步骤。");
        // At 15 twips per pixel the minimum width is 766 pixels with either DWM flag set and 758
        // without; the minimum height is 555.
        b->SetWindowSizeMinWidth(Px(p.HasDwmAbove6 || p.DwmVista ? 11490 : 11370, tx));
        b->SetWindowSizeMinHeight(Px(8325, ty));
        if (auto* sys = ui::CurrentSystem()) {
            // The screen size is already in pixels, so it does not go through Px as the minimums
            // do.
            b->SetWindowSizeMaxWidth(sys->ScreenSize().cx);
            b->SetWindowSizeMaxHeight(sys->ScreenSize().cy);
        }
        b->SetWindowSizeLimit(true);
    }
    if (Button* b = ctlButton6[1]) {
        SetFont(*b);
        b->SetShowEffect(false);
    }
    struct Command {
        int index;
        const char* caption;
        const char* icon;
    };
    // Button 0 gets only its first face here; SetStartButtonFace replaces the caption and icon
    // later.
    for (const Command& c : {Command{0, "开始", "4"}, Command{5, "设置", "@"}, Command{8, "关于", "i"}}) {
        Button* b = ctlButton1[c.index];
        if (!b) continue;
        SetFont(*b);
        b->SetAlignment(2);
        b->SetCaption(c.caption);
        b->SetIconText(c.icon);
        b->SetIconSize(22);
    }
    if (Button* b = ctlButton1[8]) b->SetVisible(f.AboutMenuItem);
    // Returns the button for further settings, or null when the slot is empty, so a caller can
    // configure it inside an if or ignore the result.
    auto command = [&](int index, const std::string& caption) -> Button* {
        Button* b = ctlButton1[index];
        if (!b) return nullptr;
        SetFont(*b);
        b->SetCaption(caption);
        return b;
    };
    if (Button* b = command(1, "视频截图")) {
        b->SetEnabled(false);
        b->SetVisible(is({SegmentVariant, MainVariant, TailoredVariant, CompactVariant}) && f.VideoFeatures &&
                      f.AcceptVideoFiles);
    }
    if (Button* b = command(6, "画面裁剪")) {
        b->SetEnabled(false);
        b->SetVisible(is({MainVariant, TailoredVariant, CompactVariant}) && f.VideoFeatures);
    }
    if (Button* b = command(9, "添加任务")) {
        b->SetEnabled(false);
        b->SetVisible(f.TailoredBuildMode);
    }
    command(2, f.TailoredBuildMode ? "打开" : "添加");
    command(3, "删除");
    command(4, "清除");
    if (Button* b = command(7, "方案")) {
        // Enabled and visible are decided apart: the button can be shown yet disabled when there
        // are no built-in profile lines.
        b->SetEnabled(!p.BuiltInProfileLines.empty());
        b->SetVisible(f.ProfileListEnabled);
    }
    for (int i = 0; i < 4; ++i) {
        if (Button* b = ctlButton2[i]) {
            b->SetIconText(i % 2 == 0 ? "a" : "r");
            b->SetIconSize(i % 2 == 0 ? 16 : 12);
        }
    }
    // The order must match the indices of ctlButton3, since each caption is assigned by position.
    static const char* const kTransport[] = {"至开始", "秒退", "帧退", "暂停/恢复", "帧进", "秒进", "至结束", "停止"};
    for (int i = 0; i < 8; ++i) {
        if (Button* b = ctlButton3[i]) {
            SetFont(*b);
            b->SetCaption(kTransport[i]);
        }
    }
    for (int i = 0; i < 6; ++i) {
        if (Button* b = ctlButton4[i]) {
            SetFont(*b);
            b->SetCaption("");
            b->SetVisible(f.ThemeColorSetting);
        }
    }
    // The same feature flag switches the player's tags in InitPlayerAndSlider. When it is off, the
    // stored start, end and part count are ignored in favour of neutral values.
    const bool cutBar = p.VariantFeatures.PlayerFeatures[1];
    // The split mode changes only the titles of the two time fields, not the times they show.
    const bool headTail = RunSetting("SplitMode", "点到点") == "去头尾";
    for (int i = 0; i < 2; ++i) {
        Button* b = ctlButton5[i];
        if (!b) continue;
        SetFont(*b);
        b->SetAlignment(0);
        b->SetMode(3);
        b->SetTitle(i == 0 ? (headTail ? "去开始" : "开始点") : (headTail ? "去结束" : "结束点"));
        b->SetTitleWidth(Px(825, tx));
        b->SetTextFormat(1);
        b->SetCaption(cutBar ? RunSetting(i == 0 ? "SplitTimeStart" : "SplitTimeEnd", "00:00:00,000")
                             : std::string("00:00:00,000"));
    }
    if (Button* b = ctlButton5[2]) {
        SetFont(*b);
        b->SetAlignment(2);
        b->SetMode(4);
        b->SetTitle("分段数");
        b->SetTitleWidth(Px(825, tx));
        b->SetComboBoxItems(modMain::JoinNumberRange(1, 150, "|"));
        b->SetShowDropDownSymbol(3);
        b->SetCaption(cutBar ? RunSetting("SplitPart", "1") : std::string("1"));
    }
    if (Button* b = ctlButton5[3]) {
        SetFont(*b);
        b->SetShowEffect(false);
        b->SetAlignment(2);
        b->SetMode(0);
        b->SetTitle("保存目录");
        b->SetTitleWidth(Px(960, tx));
        b->SetShowDropDownSymbol(1);
        b->SetCancelClear(false);
        // No videos folder on this desktop (many have none until a user makes
        // it): outputs go beside their sources ("") rather than into a folder
        // the engine would refuse as missing.
        std::string videos = modMain::GetSpecialFolder(static_cast<std::intptr_t>(hWnd()), 14);
        if (!videos.empty() && !modMain::FolderExists(videos)) videos.clear();
        // The videos folder is only the default; a stored OutputFolder takes precedence.
        b->SetCaption(RunSetting("OutputFolder", videos.empty() ? std::string() : cPath(videos)));
        b->SetCaptionNullText("输出到来源目录");
    }
    if (Button* b = ctlButton5[4]) {
        SetFont(*b);
        b->SetMode(0);
        // The first matching variant decides, and the rest get MP4. The result counts only while
        // no OutputMode is stored.
        const char* def = is({SegmentVariant, TrimVariant})            ? "直接剪切"
                          : v == HandsetVariant                       ? "DIVX"
                          : is({BackdropVariant, ThumbnailVariant})   ? "JPG"
                          : v == AudioOnlyVariant                     ? "MP3"
                          : v == RealMediaVariant                     ? "RMVB"
                          : v == CaptionFormatsVariant                ? "SRT"
                                                                      : "MP4";
        b->SetCaption(RunSetting("OutputMode", def));
        b->SetCaptionNullText("不指定");
        b->SetTitle("输出格式");
        b->SetTitleWidth(Px(990, tx));
        b->SetShowDropDownSymbol(3);
        b->SetEnabled(true);
        // The field is of use only with a choice to make: a FormatList without a '|' hides it.
        b->SetVisible(p.FormatList.find('|') != std::string::npos);
    }
    if (Button* b = ctlButton7.get()) {
        SetFont(*b);
        b->SetShowEffect(p.ShowSystemEffect);
        b->SetAlignment(2);
        b->SetMode(5);
        b->SetCaption("");
        b->SetVisible(false);
    }
    if (Button* b = ctlButton8.get()) {
        SetFont(*b);
        // Stays hidden until StopButtonAdapter::SetVisible shows it.
        b->SetVisible(false);
    }
}
