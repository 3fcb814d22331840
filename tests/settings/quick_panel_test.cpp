// The side list's record: quick rows or the wizard by setting, output mode
// and variant, with the list's sizes at two screen factors; then the record
// applied to a real list with one redraw.
#include "panels/settings/quick_panel.h"
#include "recording_view.h"

namespace {

using modCore::ComputeQuickPanel;
using modCore::QuickPanelInputs;
using settings_test::SettingsTest;
using settings_test::ViewTest;

// Rows without a key are group headers; they appear as their title in brackets, so one list shows
// both the order of keys and where each group begins.
std::vector<std::string> Keys(const modCore::QuickPanelRecord& r) {
    std::vector<std::string> k;
    for (const auto& row : r.Rows) k.push_back(row.ListKey.empty() ? "[" + row.Title + "]" : row.ListKey);
    return k;
}
std::vector<std::string> Texts(const modCore::QuickPanelRecord& r) {
    std::vector<std::string> t;
    for (const auto& row : r.Rows) t.push_back(row.Text);
    return t;
}

class QuickPanelTest : public SettingsTest {
protected:
    // Both axes get the same factor. With 1440 twips to the inch, 15 twips per pixel is 96 dpi and
    // 12 is 120 dpi.
    modCore::QuickPanelRecord Compute(const std::string& caption = "MP4", float tpp = 15) {
        QuickPanelInputs in;
        in.OutputFormatCaption = caption;
        in.TwipsPerPixelX = in.TwipsPerPixelY = tpp;
        return ComputeQuickPanel(context_, in);
    }
};

TEST_F(QuickPanelTest, WizardStepsPerVariant) {
    // An empty tip means that the record leaves the list's tip setting undecided, which differs
    // from false. The first text is empty because row 0 is the header, with a title and a comment
    // instead. Steps are numbered after the variant's own steps are chosen: without the output
    // format step, the trim variant's 更多详细设置 is 5 where the main variant has 6.
    struct Case {
        std::int32_t variant;
        std::vector<std::string> texts;
        std::optional<bool> tip;
    } cases[] = {
        {modMain::MainVariant,
         {"", "1、添加文件", "2、预览播放", "3、设置开始点、结束点或分段数", "4、设置保存目录", "5、选择输出格式",
          "6、更多详细设置", "7、开始执行操作", "8、浏览保存目录"},
         false},
        {modMain::TrimVariant,
         {"", "1、添加文件", "2、预览播放", "3、设置开始点、结束点或分段数", "4、设置保存目录", "5、更多详细设置",
          "6、开始执行操作", "7、浏览保存目录"},
         true},
        {modMain::TailoredVariant,
         {"", "1、打开文件", "2、设置开始点、结束点或分段数", "3、设置保存目录", "4、选择输出格式", "5、更多详细设置",
          "6、添加任务", "7、编辑画面", "8、开始执行操作", "9、浏览保存目录"},
         true},
        {modMain::ThumbnailVariant,
         {"", "1、添加文件", "2、设置保存目录", "3、选择输出格式", "4、尺寸设置", "5、开始执行操作", "6、浏览保存目录"},
         true},
        {modMain::CaptionFormatsVariant,
         {"", "1、添加文件", "2、设置保存目录", "3、选择输出格式", "4、开始执行操作", "5、浏览保存目录"},
         true},
        {modMain::CaptionTimingVariant, {""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The variant has to be set before Compute, which reads it from the context.
        UseVariant(c.variant);
        const auto r = Compute();
        EXPECT_TRUE(r.Wizard);
        EXPECT_EQ(Texts(r), c.texts);
        EXPECT_EQ(r.ShowListTip, c.tip);
        EXPECT_EQ(r.Rows[0].Title, "快速使用向导");
        EXPECT_EQ(r.Rows[0].TextComment, "按顺序点击向导项目可以快速开始");
        EXPECT_EQ(r.Rows[0].ModeStyle, 100);
    }
    // Row indexes equal step numbers because the header takes row 0. Here step 1 has key tip1 and
    // a comment of its own for this variant.
    UseVariant(modMain::TailoredVariant);
    EXPECT_EQ(Compute().Rows[1].TextComment, "添加文件到备选列表");
    EXPECT_EQ(Compute().Rows[1].ListKey, "tip1");
    UseVariant(modMain::ThumbnailVariant);
    EXPECT_EQ(Compute().Rows[3].TextComment, "选择一个输出格式");
    EXPECT_EQ(Compute().Rows[4].TextComment, "进入设置窗口修改保存画面尺寸");
}

TEST_F(QuickPanelTest, ModeBySettingAndOutputMode) {
    // Quick rows need both the stored value 主界面 and an output mode other than direct cut or direct
    // join. Any other stored text, or none, gives the wizard.
    struct Case {
        const char* show;  // nullptr: nothing stored
        const char* caption;
        bool wizard;
    } cases[] = {
        {nullptr, "MP4", true},       {"设置窗口", "MP4", true},  {"主界面", "MP4", false},
        {"主界面", "直接剪切", true}, {"主界面", "直接合并", true}, {"其他", "MP4", true},
    };
    // The order of the cases matters: values stay stored from one to the next, so the case with
    // nothing stored has to come first.
    for (const Case& c : cases) {
        if (c.show) Store("ShowSetting", c.show);
        EXPECT_EQ(Compute(c.caption).Wizard, c.wizard) << (c.show ? c.show : "-") << " " << c.caption;
    }
}

TEST_F(QuickPanelTest, SizesAtTwoScreenFactors) {
    // In titleWidth and padding, -1 stands for a value the record does not set: quick mode sets
    // only the title width, the wizard only the padding. Both grow by 15/12 at the finer factor,
    // 96 to 120 and 6 to 7.5.
    struct Case {
        bool quick;
        float tpp;
        int item, tipBox, titleWidth, padding;
    } cases[] = {
        {true, 15, 28, 28, 96, -1},
        {true, 12, 30, 30, 120, -1},  // 30.5 rounds to the even 30
        {false, 15, 24, 25, -1, 6},
        {false, 12, 26, 31, -1, 8},   // 25.5 and 7.5 round to the even 26 and 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quick) + " at " + std::to_string(c.tpp));
        // Both modes are stored explicitly, since the value of the case before is still in the
        // store.
        if (c.quick) Store("ShowSetting", "主界面");
        else Store("ShowSetting", "设置窗口");
        const auto r = Compute("MP4", c.tpp);
        EXPECT_EQ(r.ItemHeight, c.item);
        EXPECT_EQ(r.ExpandItemHeight, c.item);
        EXPECT_EQ(r.ListTipBoxHeight, c.tipBox);
        EXPECT_EQ(r.TitleWidth.value_or(-1), c.titleWidth);
        EXPECT_EQ(r.Padding.value_or(-1), c.padding);
        // Title style, editing and highlight depend on the mode alone and stay the same at both
        // factors.
        EXPECT_EQ(r.TitleStyle, c.quick ? 2 : 0);
        EXPECT_EQ(r.Editable, c.quick);
        EXPECT_EQ(r.ShowHighlight, !c.quick);
    }
}

TEST_F(QuickPanelTest, QuickRowsPerVariant) {
    Store("ShowSetting", "主界面");
    // A value outside the combo list, to show that the row keeps it instead of replacing it with a
    // list entry.
    Store("VideoBitrate", "不在列表里");
    auto r = Compute();
    EXPECT_EQ(Keys(r), (std::vector<std::string>{"[视频设置]", "VideoCodec", "VideoSize", "VideoBitrate", "VideoFrame",
                                                 "VideoAspect", "VideoPadBorder", "Deinterlace", "[音频设置]",
                                                 "AudioCodec", "AudioBitrate", "AudioSample", "AudioChannels",
                                                 "AudioVolume", "[图象设置]", "ImageSize", "ImageQuality"}));
    // Indexes count the headers too: row 3 is VideoBitrate, row 15 ImageSize and row 16
    // ImageQuality.
    EXPECT_EQ(r.Rows[3].Text, "不在列表里") << "shown as stored";
    EXPECT_EQ(r.Rows[1].ComboBoxItems, lists_.VideoCodecList);
    EXPECT_EQ(r.Rows[15].ComboBoxItems, lists_.VideoSizeList) << "nothing added to the size list";
    EXPECT_EQ(r.Rows[16].AddString, "") << "no unit";
    EXPECT_EQ(r.DefaultNullListText, "不指定");
    EXPECT_EQ(r.ShowListTip, false);

    UseVariant(modMain::HandsetVariant);  // each variant has its own settings key
    Store("ShowSetting", "主界面");
    const auto handsetKeys = Keys(Compute());

    // Counts instead of a full key list: only the absence of the two codec rows and the single
    // size row matter here.
    EXPECT_EQ(std::count(handsetKeys.begin(), handsetKeys.end(), "VideoCodec"), 0);
    EXPECT_EQ(std::count(handsetKeys.begin(), handsetKeys.end(), "AudioCodec"), 0);
    EXPECT_EQ(std::count(handsetKeys.begin(), handsetKeys.end(), "VideoSize"), 1);

    UseVariant(modMain::KaraokeVariant);
    Store("ShowSetting", "主界面");
    r = Compute();
    // Stops the test before the fixed indexes below, up to row 10, could reach past the end.
    ASSERT_GE(r.Rows.size(), 12u);
    EXPECT_EQ(r.Rows[0].Title, "音乐视频设置");
    EXPECT_EQ(r.Rows[1].ListKey, "KTVMusicFileName");
    EXPECT_TRUE(r.Rows[1].SelectFileClear);
    EXPECT_EQ(r.Rows[10].ListKey, "KTVSubtitleStyle");

    // With all three feature groups off no group is left. An empty result also proves quick mode,
    // because the wizard would still give its header row. The variant is assigned directly here,
    // after the flags are cleared.
    state_.VariantFeatures.VideoFeatures = state_.VariantFeatures.AudioFeatures =
        state_.VariantFeatures.ImageFeatures = false;
    state_.ProductVariant = modMain::MainVariant;
    EXPECT_TRUE(Compute().Rows.empty()) << "no group: not even a header";
}

// Uses the full view, because applying the record needs a real list that counts its redraws.
class QuickPanelListTest : public ViewTest {};

TEST_F(QuickPanelListTest, AppliedToTheSideListWithOneRedraw) {
    auto& side = *view.lists[2];
    // A leftover row, a selection and an unusual title width make it visible what the rebuild
    // clears and what it keeps.
    side.AddItem("old", "old");
    side.SetListIndex(0);
    side.SetTitleWidth(77);
    // Only the difference counts, as the setup above may already have drawn the list.
    const int before = side.LastRedraw().count;
    modCore::BuildQuickPanel(view);
    EXPECT_EQ(side.LastRedraw().count - before, 1);
    EXPECT_EQ(side.ListIndex(), -1);
    // The header and the main variant's eight steps; the old row is gone.
    ASSERT_EQ(side.ListCount(), 9);
    EXPECT_EQ(side.List(8), "8、浏览保存目录");
    EXPECT_EQ(side.ListComment(8), "用系统默认方式浏览保存目录");
    EXPECT_EQ(side.TitleWidth(), 77) << "the wizard leaves the title width alone";
    EXPECT_EQ(side.ListTipText(), "按顺序点击向导项目可以快速开始");

    // While loadOver is false the rebuild must not draw. Refresh returning false shows that
    // redrawing is still suspended after BuildQuickPanel has returned.
    view.loadOver = false;
    const int during = side.LastRedraw().count;
    modCore::BuildQuickPanel(view);
    EXPECT_FALSE(side.Refresh()) << "during the load the list stays suspended";
    EXPECT_EQ(side.LastRedraw().count, during);
}

}  // namespace
