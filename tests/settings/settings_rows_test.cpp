// The rows of every group in every product variant: keys, editors and units
// in order, against the group tables of the settings pages.
#include <map>
#include <set>
#include <sstream>

#include "settings_fixture.h"

namespace {

using namespace modMain;
using settings_test::SettingsTest;

// "Key editor [unit]" per row; a header is "[caption] 100".
const std::map<int, std::vector<const char*>> kGroups = {
    {0, {"[音乐视频设置] 100", "KTVMusicFileName 3", "KTVSubtitleFileName 3", "KTVSubtitleFont 5",
         "KTVSubtitleForeColor 2", "KTVSubtitleEffectColor 2", "KTVSubtitleShadowColor 2", "KTVSubtitleOutline 1",
         "KTVSubtitleAlpha 1", "KTVSubtitleSpeed 1", "KTVSubtitleStyle 1"}},
    {1, {"[视频设置] 100", "VideoCodec 1", "VideoSize 1", "VideoBitrate 1", "VideoFrame 1", "VideoAspect 1",
         "VideoPadBorder 1", "Deinterlace 1", "Twopass 1", "x264QualityMode 1", "MultiVideoTrackSupport 1"}},
    {2, {"[音频设置] 100", "AudioCodec 1", "AudioBitrate 1", "AudioSample 1", "AudioChannels 1", "AudioVolume 1",
         "MultiAudioTrackSupport 1"}},
    {3, {"[字幕设置] 100", "SubtitleCodec 1", "SubtitleLang 0", "SubtitleTag 0", "SubtitleOffset 1 s",
         "AutoAddSubtitleTrack 1", "AutoAddSubtitleTrackLang 1", "MultiSubtitleTrackSupport 1", "SubtitleBIG5ToGB 1",
         "SubtitleEncodeFormat 1"}},
    {4, {"[图象设置] 100", "ImageSize 1", "ImageQuality 1 %"}},
    {5, {"[视频画面设置] 100", "VideoCropTop 1", "VideoCropBottom 1", "VideoCropLeft 1", "VideoCropRight 1",
         "ResetCrop 7", "VideoPadTop 1", "VideoPadBottom 1", "VideoPadLeft 1", "VideoPadRight 1", "ResetPad 7",
         "VideoPadColor 2"}},
    {6, {"[视频截图设置] 100", "Vistrel 1", "VistrelThumbMatrix 1", "VistrelThumbSpacing 1", "VistrelMaxWidth 1",
         "VistrelForeColor 2", "VistrelBackColor 2", "VistrelCommentString 0", "VistrelShowTimeString 1",
         "VistrelFinished 1"}},
    {7, {"[输出设置] 100", "FileExistsOverwrite 1", "SourceFormat 1", "FileSuffix 1", "FileNameAddStringBefore 0",
         "FileNameAddStringAfter 0", "JoinAllTask 1", "JoinAllTaskAndClean 1", "SplitMode 1"}},
    {8, {"[高级设置] 100", "TimeStamp 1", "CopyTimeStamps 1", "AdditionalScripts 0", "AdditionalPass1Scripts 0"}},
    {9, {"[著作信息] 100", "InfoTitle 0", "InfoAuthor 0", "InfoCopyright 0"}},
    {10, {"[AVS 支持] 100", "AVSEnable 1", "AVSFileJoin 1",
          "[字幕文字设置] 100", "AVSSubtitle 1", "AVSSubtitleFormat 1", "AVSSubtitleFont 5", "AVSSubtitleColor 2",
          "AVSOverallSubtitle 3",
          "[标志文字设置] 100", "AVSLogoText 1", "AVSLogoTextString 0", "AVSLogoTextFont 5", "AVSLogoTextColor 2",
          "AVSLogoTextTimeStart 0", "AVSLogoTextTimeEnd 0", "AVSLogoTextAlign 1",
          "[滚动文字设置] 100", "AVSBanner 1", "AVSBannerString 0", "AVSBannerFont 5", "AVSBannerColor 2",
          "AVSBannerTimeStart 0", "AVSBannerTimeEnd 0",
          "[标志图片设置] 100", "AVSLogoImage 1", "AVSLogoImageFileName 3", "AVSLogoImagePosition 0",
          "[图片广告插入] 100", "AVSInsertImage 1", "AVSInsertImageFileName 3", "AVSInsertImagePosition 1",
          "AVSInsertImageTime 1",
          "[视频广告插入] 100", "AVSInsertVideo 1", "AVSInsertVideoFileName 3", "AVSInsertVideoPosition 1",
          "[存在内容覆盖] 100", "AVSLayOver 1", "AVSLayOverColor 2", "AVSLayOverValue 0",
          "[音频部分替换] 100", "AVSAudioReplace 1", "AVSAudioReplaceFileName 3", "AVSAudioReplaceVolume 1"}},
    {11, {"[播放器设置] 100", "MediaPlayNow 1", "Aspect 1", "SuffixChange 1", "SubtitleTimeOffset 1 s",
          "TimeJumpValue 1", "PlayerRepeat 1", "SystemVolume 1", "AlwaysShowStatusBarWhenMaximize 1",
          "AllowLoadSubtitle 1", "ImageTransEffects 1", "MediaPlayerFontName 8"}},
    {12, {"[创建快捷方式] 100", "CreateShortcut1 7", "CreateShortcut2 7"}},
    {13, {"[工具设置] 100", "CompareWindowVerticalLayout 1"}},
    {99, {"[程序设置] 100", "ShowTip 1", "CheckMediaInfo 1", "ShowSystemScrollBar 1", "ShowItemFocus 1",
          "ShowSystemEffect 1", "HideWindowWhenMinimized 1", "ShowSetting 1", "StatusRefreshInterval 1 ms",
          "MaxThreads 1", "Log 1", "ShowStatus 1", "DoNotIgnoreError 1",
          "InitialNewSetting 1  (谨慎修改，推荐默认值: 是)"}},
};

// Turns a row into the notation of kGroups, so that a mismatch prints as readable text. A header
// has no key and shows its title in brackets, as in "[工具设置] 100"; another row shows its key, the
// number of its editor kind and, if it has one, its unit, as in "SubtitleOffset 1 s".
std::string Describe(const modCore::SettingRow& r) {
    std::ostringstream s;
    if (r.ModeStyle == modCore::SettingEditorKind::Header) s << "[" << r.Title << "]";
    else s << r.ListKey;
    s << " " << static_cast<int>(r.ModeStyle);
    // The blank added here comes on top of one the unit may bring itself. That is why
    // InitialNewSetting stands in the table with two blanks before its bracket, while "ms" and "%"
    // have one.
    if (!r.AddString.empty()) s << " " << r.AddString;
    return s.str();
}

// Cuts a described row back to the name used in the absent sets, by dropping the editor number and
// the unit.
std::string KeyOf(const std::string& described) {
    // For a header the search for the blank starts at the closing bracket, because a caption may
    // hold a blank itself: "[AVS 支持] 100" gives "[AVS 支持]", where a search from the start would
    // give "[AVS". For "ImageQuality 1 %" the search starts at 0 and gives "ImageQuality".
    return described.substr(0, described.find(' ', described[0] == '[' ? described.find(']') : 0));
}

// Rows (keys, or "[caption]" for headers) left out per variant and group, with
// nothing stored but AVSEnable "是"; groups not named here show every row.
struct VariantCase {
    std::int32_t variant;
    // Keyed by group number. The names are matched as text against KeyOf, so a misspelt one leaves
    // its row among the expected rows.
    std::map<int, std::set<std::string>> absent;
};

// Shared by the backdrop, audio-only and thumbnail variants. The two caption variants leave out
// the first three of these rows but keep SubtitleEncodeFormat, so they spell their set out.
const std::set<std::string> kNoVideoFeatureSubtitleRows = {"AutoAddSubtitleTrack", "AutoAddSubtitleTrackLang",
                                                          "MultiSubtitleTrackSupport", "SubtitleEncodeFormat"};
// Nine rows. Group 11 has twelve with its header, so a variant that leaves out just these keeps
// three: the header, ImageTransEffects and MediaPlayerFontName.
const std::set<std::string> kPlayerRows = {"MediaPlayNow", "Aspect", "SuffixChange", "SubtitleTimeOffset",
                                           "TimeJumpValue", "PlayerRepeat", "SystemVolume",
                                           "AlwaysShowStatusBarWhenMaximize", "AllowLoadSubtitle"};
// Four rows of group 99. With ShowTip left out as well, its 14 rows come down to 9, the count
// kCounts gives for the backdrop and thumbnail variants.
const std::set<std::string> kProgressRows = {"StatusRefreshInterval", "MaxThreads", "Log", "ShowStatus"};

// Takes the first set by value, so it can be written as a brace list at the call and the shared
// set in b stays unchanged.
std::set<std::string> Join(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Copies the sets above while the globals are being set up, which happens in the order they are
// defined; those sets must therefore stay above this table. A header can be left out too, under
// its bracketed caption: the karaoke variant drops one header and three rows from group 10, so 45
// becomes 41.
const std::vector<VariantCase> kVariants = {
    {SegmentVariant, {{3, {"SubtitleEncodeFormat"}}, {7, {"SplitMode"}}, {8, {"AdditionalPass1Scripts"}},
                      {11, {"ImageTransEffects"}}}},
    {MainVariant, {{8, {"AdditionalPass1Scripts"}}}},
    {HandsetVariant, {{1, {"VideoCodec", "Twopass", "x264QualityMode", "MultiVideoTrackSupport"}},
                      {2, {"AudioCodec", "MultiAudioTrackSupport"}},
                      {3, {"MultiSubtitleTrackSupport", "SubtitleEncodeFormat"}},
                      {7, {"JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                      {8, {"AdditionalPass1Scripts"}},
                      {11, {"ImageTransEffects"}},
                      {99, {"ShowTip"}}}},
    {TailoredVariant, {{3, {"SubtitleEncodeFormat"}}, {8, {"AdditionalPass1Scripts"}}, {11, {"ImageTransEffects"}},
                       {99, {"CheckMediaInfo"}}}},
    {BackdropVariant, {{3, kNoVideoFeatureSubtitleRows},
                       {7, {"SourceFormat", "JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                       {8, {"AdditionalPass1Scripts"}},
                       {11, kPlayerRows},
                       {99, Join({"ShowTip"}, kProgressRows)}}},
    {AudioOnlyVariant, {{3, kNoVideoFeatureSubtitleRows}, {7, {"SplitMode"}}, {8, {"AdditionalPass1Scripts"}},
                        {11, {"ImageTransEffects"}}, {99, {"ShowTip", "CheckMediaInfo"}}}},
    {RealMediaVariant, {{3, {"SubtitleEncodeFormat"}}, {7, {"JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                        {8, {"AdditionalPass1Scripts"}}, {11, {"ImageTransEffects"}}, {99, {"ShowTip"}}}},
    {KaraokeVariant, {{3, {"SubtitleEncodeFormat"}}, {7, {"JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                      {8, {"AdditionalPass1Scripts"}},
                      {10, {"[视频广告插入]", "AVSInsertVideo", "AVSInsertVideoFileName", "AVSInsertVideoPosition"}},
                      {11, kPlayerRows}, {99, {"ShowTip"}}}},
    {CaptionFormatsVariant, {{3, {"AutoAddSubtitleTrack", "AutoAddSubtitleTrackLang", "MultiSubtitleTrackSupport"}},
                             {7, {"SourceFormat", "JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                             {8, {"AdditionalPass1Scripts"}},
                             {11, Join({"[播放器设置]", "ImageTransEffects"}, kPlayerRows)},
                             {99, Join({"ShowTip", "CheckMediaInfo", "ShowSetting"}, kProgressRows)}}},
    {CaptionTimingVariant, {{3, {"AutoAddSubtitleTrack", "AutoAddSubtitleTrackLang", "MultiSubtitleTrackSupport"}},
                            {7, {"SourceFormat", "JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                            {8, {"AdditionalPass1Scripts"}},
                            {11, Join({"[播放器设置]", "ImageTransEffects"}, kPlayerRows)},
                            {99, Join({"ShowTip", "CheckMediaInfo", "ShowSetting"}, kProgressRows)}}},
    {CompactVariant, {{3, {"SubtitleEncodeFormat"}}, {7, {"JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                      {8, {"AdditionalPass1Scripts"}}, {99, {"ShowTip"}}}},
    {ThumbnailVariant, {{3, kNoVideoFeatureSubtitleRows},
                        {7, {"SourceFormat", "JoinAllTask", "JoinAllTaskAndClean", "SplitMode"}},
                        {8, {"AdditionalPass1Scripts"}},
                        {11, {"ImageTransEffects"}},
                        {99, Join({"ShowTip"}, kProgressRows)}}},
    {TrimVariant, {{3, {"SubtitleEncodeFormat"}}, {7, {"SplitMode"}}, {8, {"AdditionalPass1Scripts"}},
                   {11, {"ImageTransEffects"}}, {99, {"ShowTip", "CheckMediaInfo"}}}},
};

// Row counts (header included) by variant for the groups whose count varies.
const std::map<std::int32_t, std::map<int, int>> kCounts = {
    {MainVariant, {{7, 9}, {11, 12}, {99, 14}, {10, 45}, {1, 11}, {2, 7}, {3, 10}, {0, 11}}},
    {CompactVariant, {{7, 6}, {11, 12}, {99, 13}}},
    {SegmentVariant, {{7, 8}, {11, 11}, {99, 14}}},
    {TailoredVariant, {{7, 9}, {11, 11}, {99, 13}}},
    {HandsetVariant, {{7, 6}, {11, 11}, {99, 13}, {1, 7}, {2, 5}}},
    {RealMediaVariant, {{7, 6}, {11, 11}, {99, 13}}},
    {AudioOnlyVariant, {{7, 8}, {11, 11}, {99, 12}}},
    {TrimVariant, {{7, 8}, {11, 11}, {99, 12}}},
    {ThumbnailVariant, {{7, 5}, {11, 11}, {99, 9}}},
    {KaraokeVariant, {{7, 6}, {11, 3}, {99, 13}, {10, 41}}},
    {BackdropVariant, {{7, 5}, {11, 3}, {99, 9}}},
    {CaptionFormatsVariant, {{7, 5}, {11, 1}, {99, 7}}},
};

// Compares the built rows with kGroups minus the variant's absent rows. The comparison is of whole
// lists, so a row in the wrong place fails just as a missing one does.
TEST_F(SettingsTest, RowsOfEveryGroupInEveryVariant) {
    for (const VariantCase& v : kVariants) {
        UseVariant(v.variant);
        // Has to follow UseVariant, since the path it writes to comes from the variant's own table
        // row. Without it group 10 would stop after the AVSEnable row and the long list in kGroups
        // could not match.
        Store("AVSEnable", "是");
        for (const auto& [group, rows] : kGroups) {
            SCOPED_TRACE(testing::Message() << "variant " << v.variant << ", group " << group);
            std::vector<std::string> expected;
            // A group the variant does not name gets an empty set, so its full list from kGroups
            // is expected.
            const auto absent = v.absent.count(group) ? v.absent.at(group) : std::set<std::string>{};
            for (const char* r : rows)
                if (!absent.count(KeyOf(r))) expected.push_back(r);
            std::vector<std::string> actual;
            for (const auto& row : Rows(group)) actual.push_back(Describe(row));
            EXPECT_EQ(actual, expected);
            // A second check with numbers written down separately, which catches a row wrongly
            // added to or dropped from both the tables and the builder. For the compact variant,
            // group 7 has 9 rows less 3 absent, which gives 6. Variants and groups without an
            // entry are checked by the row lists alone.
            auto counts = kCounts.find(v.variant);
            if (counts != kCounts.end() && counts->second.count(group)) {
                EXPECT_EQ(static_cast<int>(actual.size()), counts->second.at(group));
            }
        }
    }
}

// Two stored switches decide how long a group is: AVSEnable for group 10 and Twopass for group 8.
// They count as on for exactly "是"; a trailing blank, an English yes in either case, an empty text
// and a missing value all count as off.
TEST_F(SettingsTest, StoreDependentRowsFollowTheExactYesWord) {
    struct Case {
        const char* avsEnable;    // nullptr: not stored
        const char* twopass;
        // Both counts include the header. Group 10 shows 2 rows when off, the header and the
        // switch itself, and 45 when on. Group 8 goes from 4 to 5, the extra row being
        // AdditionalPass1Scripts.
        std::size_t avsRows, advancedRows;
    };
    const Case cases[] = {
        {nullptr, nullptr, 2, 4}, {"否", "否", 2, 4},   {"是", "是", 45, 5},
        {"是 ", "是 ", 2, 4},     {"yes", "YES", 2, 4}, {"", "", 2, 4},
    };
    for (const Case& c : cases) {
        UseVariant(MainVariant);
        // The cases share one key path, so the values of the case before are removed first.
        // Without this a nullptr case would read what was left over, wherever it stands in the
        // list.
        vyx::platform::settings::DeleteKey(vyx::platform::settings::Hive::CurrentUser, state_.SettingsKeyPath);
        // A nullptr stores nothing, while an empty text is stored as a value. The row's text below
        // tells them apart: "否" for the missing value, an empty text for the stored one.
        if (c.avsEnable) Store("AVSEnable", c.avsEnable);
        if (c.twopass) Store("Twopass", c.twopass);
        SCOPED_TRACE(c.avsEnable ? c.avsEnable : "(none)");
        const auto avs = Rows(10);
        EXPECT_EQ(avs.size(), c.avsRows);
        // Stops the test before avs[1] is read from a list that is too short.
        ASSERT_GE(avs.size(), 2u);
        // A stored text that is not among the choices, such as "yes", is still shown as it is and
        // not replaced by the default, even though it does not switch the rows on.
        EXPECT_EQ(avs[1].Text, c.avsEnable ? c.avsEnable : "否") << "shown as stored";
        EXPECT_EQ(avs[1].ComboBoxItems, "否|是");
        EXPECT_EQ(Rows(8).size(), c.advancedRows);
    }
}

TEST_F(SettingsTest, GroupsOutsideTheTableHaveNoRows) {
    // The numbers lie just outside the two valid ranges, 0 to 13 and 99 by itself, with a very
    // large one at the end to show that the number is not used as an unchecked index.
    for (int group : {-1, 14, 15, 98, 100, 1 << 30}) {
        EXPECT_TRUE(Rows(group).empty()) << group;
        EXPECT_FALSE(modCore::IsSettingsGroup(group)) << group;
        EXPECT_EQ(modCore::SettingsGroupCaption(group), "") << group;
    }
    // The caption is the title of the group's header row, without the brackets the tables here put
    // around it.
    EXPECT_EQ(modCore::SettingsGroupCaption(99), "程序设置");
    EXPECT_EQ(modCore::SettingsGroupCaption(11), "播放器设置");
    EXPECT_TRUE(modCore::IsSettingsGroup(0));
    EXPECT_TRUE(modCore::IsSettingsGroup(13));
}

TEST_F(SettingsTest, PlayerGroupWithoutMediaFilesHasOnlyTheFontRow) {
    UseVariant(MainVariant);
    // Switched off directly in the state after UseVariant; the context points to that state, so
    // the next Rows call sees it. Calling UseVariant again would undo the edit.
    state_.VariantFeatures.AcceptVideoFiles = state_.VariantFeatures.AcceptAudioFiles = false;
    state_.VariantFeatures.AcceptImageFiles = false;
    auto rows = Rows(11);
    // The header goes along with the player rows, so the font row stands alone at index 0.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ListKey, "MediaPlayerFontName");
    // Images alone bring back the header and ImageTransEffects, which makes 3 rows with the font
    // row. The nine rows for playing video and audio stay away, since those two flags are still
    // off.
    state_.VariantFeatures.AcceptImageFiles = true;
    rows = Rows(11);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].ListKey, "ImageTransEffects");
}

}  // namespace
