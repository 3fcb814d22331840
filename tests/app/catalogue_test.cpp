/*
 * Checks the text catalogue from three sides: sample ids against their exact wording, the whole id
 * range for empty or repeated texts, and the search from a wording back to its id. UiText turns an
 * id into a text, while FindUiText gives the id of a text or no value. Just the first test calls
 * LoadLanguage; the others read the catalogue without it.
 */
#include <set>

#include <gtest/gtest.h>

#include "app/catalogue/ui_text.h"
#include "app/product_variant.h"

namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

TEST(UiTextCatalogue, SpotChecksAgainstTheListedTexts) {
    modLanguage::LoadLanguage();
    struct Case {
        UiTextId id;
        const char* text;
    };
    const Case cases[] = {
        {UiTextId::Welcome, "欢迎"},
        {UiTextId::CoreToolsMissing, "遗失重要程序组件，请重新下载安装软件。"},
        {UiTextId::CodecAmrBitRatesOnly, "编码格式只支持 4.75, 5.15, 5.9, 6.7, 7.4, 7.95, 10.2, 12.2 等音频码率设置"},
        {UiTextId::SeekingStartPoint, "正在检索开始点位置，请稍等..."},
        {UiTextId::InvalidInputValue, "错误的输入数值: "},
        {UiTextId::BackOneLevel, "返回上一级 （鼠标右键）"},
        {UiTextId::Big5ToGbConversion, "BIG5 -> GB 转换"},
        {UiTextId::PleaseWait, "请稍等 ..."},
        {UiTextId::ShutDown, "关机"},
        {UiTextId::Notice, "提示"},
        {UiTextId::UnicodeBigEndian, "Unicode big endian"},
        {UiTextId::TipAddFiles, "添加文件到列表，按下 Ctrl - O 组合键快速添加文件。"},
        {UiTextId::ClearSubtitles, "清除字幕"},
        {UiTextId::NoCodecForPlayback,
         "没有可用的系统解码器来支持这个文件播放，内置的播放器依赖於系统解码器的支持，\r\n"
         "请检查您的系统解码器是否支持该文件的解码。\r\n\r\n"
         "也许这个问题不会影响到切割或转换，但至少会造成无法进行可视化时间定位选择。\r\n"
         "建议立即安装推荐的系统解码器。\r\n\r\n"
         "此外，启用播放容器修正功能可以解决因文件指定错误后缀名而导致的无法播放。\r\n"
         "请进入设置窗口，找到并启用播放容器修正功能，尝试解决这个问题。"},
        {UiTextId::CopyFailureReasons,
         "导致无法复制的原因：\r\n\r\n1、目标磁盘剩余空间不足以复制被选定的文件。\r\n"
         "2、没有在列表里选中任何可被复制的文件。\r\n3、所有被选中文件的文件大小为零。\r\n\r\n"
         "请重新选择需要复制的文件，或清理目标磁盘使之获得足够剩余空间。"},
    };
    // The comparison is exact, so punctuation, trailing blanks and CR LF breaks count as part of a
    // text.
    for (const auto& c : cases) EXPECT_EQ(UiText(c.id), c.text);
    EXPECT_EQ(modLanguage::YesWord(), "是");
    EXPECT_EQ(modLanguage::NoWord(), "否");
}

TEST(UiTextCatalogue, EveryEntryHasTextAndRepeatedWordingsStaySeparate) {
    std::set<std::string> distinct;
    const auto count = static_cast<int>(UiTextId::Count);
    // The ids run without gaps from 0 to Count - 1, which is what makes the cast valid.
    for (int i = 0; i < count; ++i) {
        const std::string& t = UiText(static_cast<UiTextId>(i));
        EXPECT_FALSE(t.empty()) << i;
        distinct.insert(t);
    }
    // 520 listed texts and the subtitle editor's title, 28 texts quoted by
    // other Parts and 4 of the program's own, each of those worded once.
    EXPECT_EQ(count, 521 + 28 + 4);
    // Seven fewer than the 521 above: those entries repeat a wording that another id already has.
    // A new text changes both totals, unless it repeats one, which changes only the first.
    EXPECT_EQ(distinct.size(), 514u + 28 + 4);
    EXPECT_EQ(UiText(UiTextId::Settings), UiText(UiTextId::SettingsWord));
    EXPECT_EQ(UiText(UiTextId::AboutMenu), "关于");
    EXPECT_EQ(UiText(UiTextId::About), "关于");
    // Count is the end mark and no entry; asking for it gives an empty text.
    EXPECT_EQ(UiText(UiTextId::Count), "");
}

TEST(UiTextCatalogue, FindsEntriesByWordingAndTitlesTheEditor) {
    EXPECT_EQ(modLanguage::FindUiText("直接剪切"), UiTextId::DirectCut);
    EXPECT_EQ(modLanguage::FindUiText("关机 "), std::nullopt) << "an added blank matches nothing";
    // The title is held in the catalogue and in the variant table, so a change to one needs the
    // same change in the other.
    EXPECT_EQ(UiText(UiTextId::SubtitleEditorTitle),
              modMain::FindVariantRow(modMain::CaptionTimingVariant)->DisplayName);
}

}  // namespace
