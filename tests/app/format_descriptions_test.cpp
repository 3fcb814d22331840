/*
 * Checks that GetFormatDescription returns the description of a format, a tab, and the encoder
 * note when the key carries the "/me" mark.
 */
#include "app/format_descriptions.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDescriptions, KeysMarksAndUnknowns) {
    const std::string mp4 = "MP4 格式使用 MPEG4 视频编码标准，AAC 音频编码标准。";
    const std::string me = "基于 MEncoder 编码核心的";
    // The tab is present even when both parts are empty, so callers can split on it. Removing
    // "/me" from "m/mep4" leaves "mp4", which then finds its text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mp4", mp4 + "\t"},
        {"MP4", mp4 + "\t"},
        {"MP4/me", mp4 + "\t" + me},
        {"m/mep4", mp4 + "\t" + me},  // every mark is removed, wherever it stands
        {"amv", "\t"},
        {"nothing", "\t"},
        {"nothing/ME", "\t" + me},
        {"", "\t"},
        {"JPEG", "JPEG 图像格式。\t"},
        {"dks", "字幕/歌词格式。\t"},
        {"film-dv", "视频格式\t"},
        {"jpeg+thm", "创建带有 THM 附属预览图片的 JPEG 图片。\t"},
        {"直接合并", "将队列里的所有任务进行直接合并处理，必须确保所有文件的编码格式、参数一直。\t"},
        {"直接剪切", "将任务按剪切、分段设置进行直接剪切处理。\t"},
        {"不指定", "自定义设置并且不需要指定输出格式时使用。\t"},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(modMain::GetFormatDescription(key), text) << key;
}

}  // namespace
