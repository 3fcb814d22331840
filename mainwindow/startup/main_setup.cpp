// The load's set-up of the output-format lists, the lists, the zoom slider
// and the buttons from the settings.
#include <cmath>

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
double Tppx() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelX() : 15;
}
double Tppy() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelY() : 15;
}

template <typename C>
void SetFont(C& c) {
    const modMain::ProgramState& p = modMain::Program();
    auto f = c.Font();
    f.Name = p.UiFontName;
    f.Size = static_cast<float>(p.UiFontSize);
    c.SetFont(f);
}

}  // namespace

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
    in.directToolsPresent = modMain::FileExists(t.FFmpegPath) && modMain::FileExists(t.MEncoderPath) &&
                            modMain::FileExists(t.MkvMergePath);
    in.producerPresent = modMain::FileExists(t.ProducerPath);
    const vyx::mainwindow::FormatLists lists = vyx::mainwindow::BuildOutputFormatLists(in);
    p.FormatList = lists.formatList;
    p.MoreFormatList = lists.moreFormatList;
}

void frmMain::InitLists() {
    const modMain::ProgramState& p = modMain::Program();
    const double ty = Tppy(), tx = Tppx();
    const bool systemBar = IsYes(RunSetting("ShowSystemScrollBar", "否"));
    if (Listbox* l = ctlListbox1.get()) {
        SetFont(*l);
        l->SetShowListTip(false);
        l->SetShowSystemScrollBar(systemBar);
        l->SetItemHeight(Px(ty * 2 * p.UiFontSize + 405, ty));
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

// The preview player's own set-up waits for its control; the zoom slider
// takes its load values.
void frmMain::InitPlayerAndSlider() {
    if (auto* s = ctlSlider1.get()) {
        s->SetMin(20);
        s->SetMax(500);
        s->SetValue(100);
        s->SetTransparentBack(true);
    }
}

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
        b->SetMax(100);
        b->SetValue(0);
        b->SetAlignment(0);
        b->SetCaption("  欢迎使用，界面右上角的快速使用向导可以帮助您了解操作步骤。");
        b->SetWindowSizeMinWidth(Px(p.HasDwmAbove6 || p.DwmVista ? 11490 : 11370, tx));
        b->SetWindowSizeMinHeight(Px(8325, ty));
        if (auto* sys = ui::CurrentSystem()) {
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
        b->SetEnabled(!p.BuiltInProfileLines.empty());
        b->SetVisible(f.ProfileListEnabled);
    }
    for (int i = 0; i < 4; ++i) {
        if (Button* b = ctlButton2[i]) {
            b->SetIconText(i % 2 == 0 ? "a" : "r");
            b->SetIconSize(i % 2 == 0 ? 16 : 12);
        }
    }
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
    const bool cutBar = p.VariantFeatures.PlayerFeatures[1];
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
        // No videos folder: outputs go beside their sources ("").
        const std::string videos = modMain::GetSpecialFolder(static_cast<std::intptr_t>(hWnd()), 14);
        b->SetCaption(RunSetting("OutputFolder", videos.empty() ? std::string() : cPath(videos)));
        b->SetCaptionNullText("输出到来源目录");
    }
    if (Button* b = ctlButton5[4]) {
        SetFont(*b);
        b->SetMode(0);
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
        b->SetVisible(false);
    }
}
