// Values and choices of the rows: defaults of an empty store, values shown
// exactly as stored, nothing written by building, the value lists as text.
#include <algorithm>
#include <filesystem>

#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "settings_fixture.h"

namespace {

using namespace modMain;
using settings_test::CodecLists;
using settings_test::SettingsTest;

// Listed one by one because the numbers have a gap between 13 and 99. Tests that build everything
// loop over this list, so a new group must be added here to be covered by them.
const std::vector<int> kAllGroups = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 99};

// Joins each value with its unit, so a row with Text "500" and AddString "ms" compares as "500ms".
// Header rows are left out, which means the result can be shorter than Rows() for the same group.
std::vector<std::string> Texts(const std::vector<modCore::SettingRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (r.ModeStyle != modCore::SettingEditorKind::Header) out.push_back(r.Text + r.AddString);
    return out;
}

// Compares the texts of a store that holds no setting of these rows, then checks that the store
// file has the same bytes as before. Reading a default must not save it.
TEST_F(SettingsTest, EmptyStoreShowsEveryDefaultAndBuildingWritesNothing) {
    // Each entry is a group number and its non-header texts in row order, so moving a row breaks
    // the comparison just as a changed default does. Group 10 has a single text because its other
    // rows appear only once AVSEnable is stored as "是".
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {0, {"", "", "Trebuchet MS, 20, False, False, 134, False, False, 400", "FFFFFF", "FF", "0", "1", "0", "2.6",
             "没有效果"}},
        {1, {"", "", "5vbr", "23", "", "", "否", "否", "恒定质量模式", "否"}},
        {2, {"", "128", "", "", "", "否"}},
        {3, {"禁用字幕", "", "", "-0.2s", "生成文件和字幕流", "Chinese", "否", "否", "UTF8"}},
        {4, {"", "85%"}},
        {5, {"0", "0", "0", "0", "全部置零", "0", "0", "0", "0", "全部置零", "0"}},
        {6, {"否", "3x5", "8", "320", "202020", "FFFFFF", "Copyright 2031 VYX Screenshot", "是", "气泡"}},
        {7, {"否", "否", "", "", "", "否", "否", "点到点"}},
        {8, {"否", "否", ""}},
        {9, {"", "", "VYX"}},
        {10, {"否"}},
        {11, {"是", "比例缩放", "否", "-0.2s", "1", "单次", "是", "是", "是", "渐变", "Trebuchet MS"}},
        {12, {"在桌面创建快捷方式", "增加快捷方式到发送到菜单"}},
        {13, {"否"}},
        {99, {"是", "否", "否", "否", "是", "否", "设置窗口", "500ms", "4", "否", "否", "是",
              "是 (谨慎修改，推荐默认值: 是)"}},
    };
    Store("Unrelated", "kept");  // the store file exists before building
    // Taken after the Store call above, so the only thing that could change the bytes from here on
    // is the building of rows.
    const std::string before = StoreFileBytes();
    for (const auto& [group, texts] : expected) EXPECT_EQ(Texts(Rows(group)), texts) << "group " << group;
    // Builds each group a second time, so the byte comparison also covers rebuilding. The cast
    // shows that the rows themselves are of no interest here.
    for (int group : kAllGroups) (void)Rows(group);
    EXPECT_EQ(StoreFileBytes(), before) << "building stores nothing";
}

TEST_F(SettingsTest, EmptyStoreWithoutAFileStaysWithoutOne) {
    for (int group : kAllGroups) (void)Rows(group);
    EXPECT_EQ(StoreFileBytes(), "<none>");
}

// Stored texts reach the row without trimming, splitting, or matching against the choices. Command
// rows are the exception: their text is fixed, even when a value is stored under their key.
TEST_F(SettingsTest, ValuesAreShownExactlyAsStored) {
    const std::string longText(10000, 'x');
    const std::pair<const char*, std::string> stored[] = {
        {"VideoBitrate", "777|888"},          // a "|" inside a value is no list
        {"SubtitleLang", "中文 字幕"},
        {"AdditionalScripts", longText},
        {"Deinterlace", "是 "},               // a yes/no word with a trailing blank
        {"VideoFrame", ""},                   // an empty text is a value
        {"AVSLogoTextAlign", "12"},           // outside the list
        {"StatusRefreshInterval", "750"},
        {"ImageTransEffects", "旋转"},
        {"MaxThreads", "16"},
        {"CreateShortcut1", "stored text"},   // command rows never read the store
        {"ResetCrop", "x"},
    };
    for (const auto& [k, v] : stored) Store(k, v);
    // The snapshot has to follow the loop that stores the values, or those writes would count as
    // changes made by building.
    const std::string before = StoreFileBytes();
    EXPECT_EQ(Row(1, "VideoBitrate").Text, "777|888");
    EXPECT_EQ(Row(3, "SubtitleLang").Text, "中文 字幕");
    EXPECT_EQ(Row(8, "AdditionalScripts").Text, longText);
    EXPECT_EQ(Row(1, "Deinterlace").Text, "是 ");
    // The stored text "是 " is not one of these two choices, yet it was shown with its blank. The
    // list only offers values and does not correct the one in the store.
    EXPECT_EQ(Row(1, "Deinterlace").ComboBoxItems, "否|是");
    EXPECT_EQ(Row(1, "VideoFrame").Text, "");
    EXPECT_EQ(Row(99, "StatusRefreshInterval").Text, "750");
    // The unit travels in its own field, so the stored "750" stays a bare number and is never
    // saved or compared with "ms" attached.
    EXPECT_EQ(Row(99, "StatusRefreshInterval").AddString, "ms");
    EXPECT_EQ(Row(11, "ImageTransEffects").Text, "旋转");
    EXPECT_EQ(Row(99, "MaxThreads").Text, "16");
    EXPECT_EQ(Row(12, "CreateShortcut1").Text, "在桌面创建快捷方式");
    EXPECT_EQ(Row(5, "ResetCrop").Text, "全部置零");
    // This check must come before AVSEnable is stored below, since that write changes the file.
    EXPECT_EQ(StoreFileBytes(), before) << "building stores nothing";
    // The row for AVSLogoTextAlign exists only while AVSEnable is "是", so its value cannot be
    // checked without this.
    Store("AVSEnable", "是");
    EXPECT_EQ(Row(10, "AVSLogoTextAlign").Text, "12");
}

// The type of a stored value decides, not its content. Both payloads here would be usable as text,
// but a Dword and a Binary value are treated as if nothing were stored.
TEST_F(SettingsTest, ANonTextValueReadsAsTheDefault) {
    namespace store = vyx::platform::settings;
    // An assertion, because a failed write would also show the default and the test would pass
    // without having tested anything.
    ASSERT_TRUE(store::WriteValue(store::Hive::CurrentUser, state_.SettingsKeyPath, "VideoBitrate",
                                  store::StoredValue{store::ValueType::Dword, "12"}));
    ASSERT_TRUE(store::WriteValue(store::Hive::CurrentUser, state_.SettingsKeyPath, "AVSEnable",
                                  store::StoredValue{store::ValueType::Binary, "是"}));
    EXPECT_EQ(Row(1, "VideoBitrate").Text, "5vbr");
    // The two rows are the header and AVSEnable itself. Had the binary value been accepted as "是",
    // the dependent rows of the group would follow them.
    EXPECT_EQ(Rows(10).size(), 2u) << "a binary yes is no yes";
}

TEST_F(SettingsTest, AnUnreadableStoreGivesEveryDefault) {
    // A value that differs from the default "5vbr", so that the checks below can tell a fallback
    // from the earlier value still being shown.
    Store("VideoBitrate", "999");
    const std::string file =
        vyx::platform::settings::HiveFilePath(vyx::platform::settings::Hive::CurrentUser);
    // The length is passed because the first byte is a NUL: built from the pointer alone, the
    // string would be empty. The 16 bytes are the 15 written out plus the closing NUL of the
    // literal.
    ASSERT_TRUE(vyx::platform::files::WriteFileBytes(file, std::string("\x00\xff[[[garbage\n=\n", 16)));
    EXPECT_EQ(Row(1, "VideoBitrate").Text, "5vbr");
    EXPECT_EQ(Texts(Rows(4)), (std::vector<std::string>{"", "85%"}));
    // A folder where the file should be cannot be read at all.
    std::filesystem::remove(file);
    // The garbage file has to be removed first, as a directory cannot be created at a path that a
    // regular file occupies.
    std::filesystem::create_directories(file);
    EXPECT_EQ(Row(1, "VideoBitrate").Text, "5vbr");
    // One header and the 13 texts expected for group 99 at the top, so an unreadable store drops
    // no rows.
    EXPECT_EQ(Rows(99).size(), 14u);
}

TEST_F(SettingsTest, FooterYearAndDisplayNamesAreComputedEachBuild) {
    int year = 2031;
    // The lambda captures the variable by reference, so assigning to year is enough to change what
    // the next build sees.
    context_.CurrentYear = [&] { return year; };
    EXPECT_EQ(Row(6, "VistrelCommentString").Text, "Copyright 2031 VYX Screenshot");
    year = 2032;
    EXPECT_EQ(Row(6, "VistrelCommentString").Text, "Copyright 2032 VYX Screenshot");
    year = 987;
    // The year is padded to four digits: 987 becomes "0987". The length check for the local date
    // further down relies on the same fixed width.
    EXPECT_EQ(Row(6, "VistrelCommentString").Text, "Copyright 0987 VYX Screenshot");
    Store("VistrelCommentString", "2020 mine");
    // A stored text replaces the whole default, including the words around the year.
    EXPECT_EQ(Row(6, "VistrelCommentString").Text, "2020 mine");
    context_.CurrentYear = nullptr;  // the local date
    // Removes "2020 mine" again. While it is stored, the computed default would not be shown.
    vyx::platform::settings::DeleteKey(vyx::platform::settings::Hive::CurrentUser, state_.SettingsKeyPath);
    const std::string local = Row(6, "VistrelCommentString").Text;
    const std::string words = "Copyright ";
    ASSERT_EQ(local.size(), words.size() + 4 + std::string(" VYX Screenshot").size());
    // The year now comes from the real clock, so only a lower bound can be tested.
    EXPECT_GE(std::stoi(local.substr(words.size(), 4)), 2024);

    UseVariant(KaraokeVariant);
    Store("AVSEnable", "是");
    // The expected name is read from the variant table, so renaming a variant there needs no
    // change here.
    const std::string name(modMain::FindVariantRow(KaraokeVariant)->DisplayName);
    EXPECT_EQ(Row(9, "InfoCopyright").Text, name);
    EXPECT_EQ(Row(10, "AVSLogoTextString").Text, name);
    EXPECT_EQ(Row(9, "InfoAuthor").Text, "") << "no contact address is shipped";
    state_.ProcessorCount = 12;
    // The default thread count follows the processor count even beyond the offered choices, which
    // stop at 8.
    EXPECT_EQ(Row(99, "MaxThreads").Text, "12");
    EXPECT_EQ(Row(99, "MaxThreads").ComboBoxItems, "1|2|3|4|5|6|7|8");
    state_.ProcessorCount = 0;
    // A processor count of 0 must still give a usable number of threads, so the default does not
    // go below 1.
    EXPECT_EQ(Row(99, "MaxThreads").Text, "1");
}

// Pins each list as the exact text with "|" between the choices, so both wording and order count.
// A leading "|" is an empty first choice, which lets the user go back to no value.
TEST_F(SettingsTest, ValueListsAsText) {
    std::string speed;
    // The steps from 0.1 to 5.0 are spelled out, so the expected text does not depend on how
    // floating-point numbers are rounded or printed. The separator goes before every entry but the
    // first, giving "0.1|0.2|0.3".
    for (const char* s : {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.1", "1.2", "1.3",
                          "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6",
                          "2.7", "2.8", "2.9", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9",
                          "4.0", "4.1", "4.2", "4.3", "4.4", "4.5", "4.6", "4.7", "4.8", "4.9", "5.0"})
        speed += (speed.empty() ? "" : "|") + std::string(s);
    EXPECT_EQ(Row(0, "KTVSubtitleSpeed").ComboBoxItems, speed);
    EXPECT_EQ(Row(4, "ImageSize").ComboBoxItems,
              "|128x96|160x96|176x0|176x128|176x144|240x320|240x400|320x0|320x240|320x480|352x240|352x288|368x208|"
              "480x0|480x272|480x320|480x640|480x720|480x800|480x854|640x0|640x352|640x480|720x0|720x480|800x0|"
              "800x480|800x600|854x480|1280x720|1440x1080|1920x1080|25%|50%|75%|60max|80max|100max|120max|160max|"
              "200max|240max|320max|360max|480max|640max|720max");
    EXPECT_EQ(Row(4, "ImageQuality").ComboBoxItems, "5|10|15|20|25|30|35|40|45|50|55|60|65|70|75|80|85|90|95|100");
    EXPECT_EQ(Row(6, "VistrelFinished").ComboBoxItems, "无|提示|声音|气泡|打开");
    EXPECT_EQ(Row(6, "VistrelMaxWidth").ComboBoxItems, "|120|160|200|240|320|400|640");
    EXPECT_EQ(Row(7, "SplitMode").ComboBoxItems, "点到点|去头尾");
    EXPECT_EQ(Row(7, "FileSuffix").ComboBoxItems, "|AVI|MP4|MKV");
    EXPECT_EQ(Row(5, "VideoPadRight").ComboBoxItems, "0|2|4|6|8|10|12|14|16|18|20|22|24|26|28|30|32");
    EXPECT_EQ(Row(2, "AudioChannels").ComboBoxItems, "|1|2|6");
    EXPECT_EQ(Row(11, "Aspect").ComboBoxItems, "比例缩放|拉伸画面|居中缩放");
    EXPECT_EQ(Row(11, "ImageTransEffects").ComboBoxItems,
              "随机平移|随机|无|渐变|向右切入|向下切入|向左切入|向上切入|向右渐变切入|向下渐变切入|向左渐变切入|"
              "向上渐变切入|向右渐变推入|向下渐变推入|向左渐变推入|向上渐变推入|向右下渐变推入|向左下渐变推入|"
              "向左上渐变推入|向右上渐变推入|向右平移|向下平移|向左平移|向上平移|渐变缩放|渐变缩小|渐变打开");
    EXPECT_EQ(Row(99, "ShowSetting").ComboBoxItems, "主界面|设置窗口");
    Store("AVSEnable", "是");
    EXPECT_EQ(Row(10, "AVSAudioReplaceVolume").ComboBoxItems,
              "10%|20%|30%|40%|50%|55%|60%|65%|70%|75%|80%|85%|90%|95%|100%");
    // Here the unit is part of the value and of each choice, unlike StatusRefreshInterval, where
    // "ms" sits in AddString.
    EXPECT_EQ(Row(10, "AVSInsertImageTime").Text, "5s");
    EXPECT_EQ(Row(10, "AVSInsertImageTime").ComboBoxItems, "0s|3s|5s|10s|15s|20s|30s|45s|50s|60s");
}

TEST_F(SettingsTest, CodecListsFollowTheEngineAndTheOutputFormat) {
    // A nullptr list means that the case does not check it, while "" demands an empty list. The
    // video list has no such way out and is compared in each case.
    struct Case {
        const char* what;
        std::int32_t variant;
        CodecLists core;
        const char* outputMode;  // nullptr: not stored
        const char *video, *audio, *subtitle, *suffix;
    };
    // Only the output mode RMVB swaps the video list for "RV8|RV10". The near misses "rm",
    // "rmvb/me" and a text that merely contains rmvb keep the engine's codecs. The real media
    // variant replaces the audio, subtitle and suffix lists as well.
    const Case cases[] = {
        {"engine codecs", MainVariant, settings_test::SmallCore(), nullptr, "|禁用视频|COPY|LIBX264|MPEG4",
         "|禁用音频|COPY|AAC|LIBMP3LAME", "|禁用字幕|COPY|SRT", "|AVI|MP4|MKV"},
        {"no codecs reported", MainVariant, CodecLists{}, nullptr, "|禁用视频", "|禁用音频", "|禁用字幕", ""},
        {"rmvb output", MainVariant, settings_test::SmallCore(), "RMVB", "RV8|RV10", "|禁用音频|COPY|AAC|LIBMP3LAME",
         "|禁用字幕|COPY|SRT", "|AVI|MP4|MKV"},
        {"rm output", MainVariant, settings_test::SmallCore(), "rm", "|禁用视频|COPY|LIBX264|MPEG4", nullptr, nullptr,
         nullptr},
        {"rmvb/me output", MainVariant, settings_test::SmallCore(), "rmvb/me", "|禁用视频|COPY|LIBX264|MPEG4",
         nullptr, nullptr, nullptr},
        {"odd output text", MainVariant, settings_test::SmallCore(), " rmvb|\xE4", "|禁用视频|COPY|LIBX264|MPEG4",
         nullptr, nullptr, nullptr},
        {"real media", RealMediaVariant, settings_test::SmallCore(), nullptr, "RV8|RV10", "COOK|RAAC|SIPR", "",
         "RMVB"},
    };
    for (const Case& c : cases) {
        // All cases fail on the same source lines, so the trace is what tells them apart.
        SCOPED_TRACE(c.what);
        UseVariant(c.variant, c.core);
        if (c.outputMode) Store("OutputMode", c.outputMode);
        EXPECT_EQ(Row(1, "VideoCodec").ComboBoxItems, c.video);
        if (c.audio) {
            EXPECT_EQ(Row(2, "AudioCodec").ComboBoxItems, c.audio);
        }
        if (c.subtitle) {
            EXPECT_EQ(Row(3, "SubtitleCodec").ComboBoxItems, c.subtitle);
        }
        if (c.suffix) {
            EXPECT_EQ(Row(7, "FileSuffix").ComboBoxItems, c.suffix);
        }
        // The suffix stays empty in each case, even where "RMVB" is the only choice: a list with
        // one entry does not preselect it.
        EXPECT_EQ(Row(7, "FileSuffix").Text, "");
    }
}

TEST_F(SettingsTest, FileRowsCarryFiltersFromTheExtensionLists) {
    Store("AVSEnable", "是");
    const std::string video(modMain::VideoFileTypes), audio(modMain::AudioFileTypes);
    const std::string subs(modMain::SubtitleFileTypes), pics(modMain::ImageFileTypes);
    struct Case {
        int group;
        const char* key;
        std::string filter;
        bool clear;
    };
    // Most filters carry each extension list twice, joined by "|", and the music row holds such a
    // pair for video and another for audio. AVSInsertVideoFileName has its list once. The last
    // field tells whether the row offers to clear the file; a row without a file dialog has an
    // empty filter and no clearing.
    const Case cases[] = {
        {0, "KTVMusicFileName", video + "|" + video + "|" + audio + "|" + audio, true},
        {0, "KTVSubtitleFileName", subs + "|" + subs, true},
        {10, "AVSOverallSubtitle", subs + "|" + subs, true},
        {10, "AVSLogoImageFileName", pics + "|" + pics, true},
        {10, "AVSInsertImageFileName", pics + "|" + pics, true},
        {10, "AVSInsertVideoFileName", video, true},
        {10, "AVSAudioReplaceFileName", audio + "|" + audio, false},
        {1, "VideoBitrate", "", false},
    };
    for (const Case& c : cases) {
        const auto row = Row(c.group, c.key);
        EXPECT_EQ(row.SelectFileFilter, c.filter) << c.key;
        EXPECT_EQ(row.SelectFileClear, c.clear) << c.key;
    }
    EXPECT_EQ(video.substr(0, 14), "*.rmvb; *.rm; ");
    // Each pattern has one "*", so the count is the number of extensions. Adding one to a list
    // means raising its number here.
    EXPECT_EQ(std::count(pics.begin(), pics.end(), '*'), 9);
    EXPECT_EQ(std::count(video.begin(), video.end(), '*'), 48);
    EXPECT_EQ(std::count(audio.begin(), audio.end(), '*'), 21);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), '*'), 16);
    // Matching ignores the case of the extension and copes with a path in front of the name.
    EXPECT_TRUE(modMain::MatchesFileFilter("/a/b.M2TS", video));
    EXPECT_TRUE(modMain::MatchesFileFilter("x.stxt", subs));
    EXPECT_FALSE(modMain::MatchesFileFilter("x.mp3", video));
}

TEST_F(SettingsTest, HeadersAndCommandRows) {
    for (int group : kAllGroups) {
        for (const auto& r : Rows(group)) {
            // The remaining checks are for headers only: they have a title but no key, value or
            // choices, so nothing can be stored through them.
            if (r.ModeStyle != modCore::SettingEditorKind::Header) continue;
            EXPECT_EQ(r.ListKey, "");
            EXPECT_EQ(r.Text, "");
            EXPECT_EQ(r.ComboBoxItems, "");
            EXPECT_FALSE(r.Title.empty());
        }
    }
    const auto crop = Row(5, "ResetCrop");
    // This command row has no title and shows its caption as Text, while the shortcut command
    // below does carry a title.
    EXPECT_EQ(crop.Title, "");
    EXPECT_EQ(crop.ModeStyle, modCore::SettingEditorKind::Command);
    EXPECT_EQ(Row(12, "CreateShortcut2").Title, "创建快捷方式");
}

}  // namespace
