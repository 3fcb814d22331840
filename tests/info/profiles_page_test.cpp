// The profiles page: the group table and its order, the profiles of a group
// on a fixture list, the rows of a profile against fake encoder lists, and
// the page's releases, warnings and OK command on the recording window.
#include <filesystem>
#include <set>

#include "app/file_routines.h"
#include "app/product_variant.h"
#include "app/start_sequence.h"
#include "info_fixture.h"
#include "panels/info/page_commands.h"
#include "panels/info/profiles_page.h"
#include "panels/info/settings_page.h"
#include "panels/settings/format_defaults.h"
#include "platform/runtime/vb.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;
using KeyTexts = std::vector<std::pair<std::string, std::string>>;  // key, text

// The profile list as the start sequence keeps it: a header, the profiles
// and the empty piece after the last line break.
const std::vector<std::string> kLines = {
    "VYX 1",
    "0,MP4 通用,1500,25,128,44100,2,640x480,MP4",
    "15,安卓 A,,,,,,,MKV",
    "05,零五,,,,,,,MP4",
    " 5,空五,,,,,,,MP4",
    "short",
    "14,魅族 M8 视频,,,,,,,MP4",
    "15,安卓 B,,,,,,,MP4",
    "15,最后一行,,,,,,,MP4",
};

// A profile line with the given fields set and every other one of the 22 empty.
std::string Line(std::initializer_list<std::pair<int, std::string>> set) {
    // The fields are set by index, so each number must be from 0 to 21; a larger one would write
    // past the vector.
    std::vector<std::string> f(22);
    for (const auto& [i, v] : set) f[static_cast<std::size_t>(i)] = v;
    std::string s;
    // The comma goes in front of each field but the first, giving 21 commas even when the last
    // fields are empty, so Split finds 22 fields again.
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
    return s;
}

KeyTexts KeysAndTexts(const std::vector<modCore::SettingRow>& rows) {
    KeyTexts out;
    for (const auto& r : rows)
        if (!r.ListKey.empty()) out.emplace_back(r.ListKey, r.Text);
    return out;
}

TEST(ProfileGroups, ListOrderDiffersFromTheIndexes) {
    const auto& t = info::ProfileGroupTable();
    ASSERT_EQ(t.size(), 16u);
    std::vector<int> indexes;
    for (const auto& g : t) indexes.push_back(g.Index);
    // A group's index is not its position: 15 stands seventh and 14 ninth, so code that starts
    // from a row of the table must go through Index.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 15, 6, 14, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(t[6].Caption, "Android");
    EXPECT_EQ(t[8].Caption, "魅族 M8");
    EXPECT_EQ(t[15].Caption, "其他手机方案");
}

TEST(ProfileGroups, ProfilesOfAGroupOnAFixtureList) {
    using E = std::vector<info::ProfileEntry>;
    // An entry's number is its index in the list with the header at 0. Groups are matched as text,
    // so "15" is found at 2 and 7; the match at 8 drops out as the last line.
    EXPECT_EQ(info::ProfilesOfGroup(kLines, 15), (E{{2, "安卓 A"}, {7, "安卓 B"}})) << "the last line is never listed";
    EXPECT_EQ(info::ProfilesOfGroup(kLines, 14), (E{{6, "魅族 M8 视频"}}));
    EXPECT_TRUE(info::ProfilesOfGroup(kLines, 5).empty()) << "\"05\" and \" 5\" are no group";
    EXPECT_TRUE(info::ProfilesOfGroup(kLines, 13).empty());
    // A list without lines, or with the header alone, leaves nothing between the header and the
    // last piece.
    EXPECT_TRUE(info::ProfilesOfGroup({}, 0).empty());
    EXPECT_TRUE(info::ProfilesOfGroup({"VYX 1"}, 0).empty());
}

class ProfileRowsTest : public settings_test::SettingsTest {
protected:
    settings_test::CodecLists core = settings_test::SmallCore();
    // Copied while the fixture is constructed, before SetUp replaces the program state, so that
    // TearDown can put back what was there before.
    modMain::ProgramState saved = modMain::Program();
    void SetUp() override {
        SettingsTest::SetUp();
        core.video = "COPY|LIBX264|MPEG4";
        core.audio = "COPY|LIBFAAC|AAC";
        modMain::Program() = state_;
        modMain::InitParameterLists(core);
    }
    void TearDown() override {
        modMain::Program() = saved;
        SettingsTest::TearDown();
    }
    info::ProfileRows RowsOf(const std::string& line) {
        const auto fields = vyx::vb::Split(line, ",");
        // Field 8 is the format; a line too short to have it passes an empty name instead of
        // reading past the end.
        const auto d = modCore::GetFormatDefaults(fields.size() > 8 ? fields[8] : "", core, modMain::MainVariant);
        // core is read on each call while the parameter lists stay as SetUp built them, so
        // changing core in a test reaches the defaults and the encoder check but not the lists of
        // choices.
        return info::ProfileSettingsRows(line, d, core.video, core.audio, modMain::ParameterLists());
    }
};

TEST_F(ProfileRowsTest, EmptyFieldsTakeTheFormatDefaults) {
    const auto rows = RowsOf(Line({{0, "0"}, {1, "高清"}, {8, "MKV"}}));
    ASSERT_EQ(rows.Rows.size(), 15u);
    const std::string passA = modCore::GetFormatDefaults("MKV", core, modMain::MainVariant).VideoOptions;
    // An empty default would make the two command rows equal by accident and hide a lost value.
    ASSERT_FALSE(passA.empty());
    EXPECT_EQ(KeysAndTexts(rows.Rows), (KeyTexts{{"VideoCodec", "LIBX264"},
                                             {"VideoSize", ""},
                                             {"VideoBitrate", "22vbr"},
                                             {"VideoFrame", "23.976"},
                                             {"VideoAspect", ""},
                                             {"AudioCodec", "LIBFAAC"},
                                             {"AudioBitrate", "128"},
                                             {"AudioSample", ""},
                                             {"AudioChannels", "2"},
                                             {"FileSuffix", ""},
                                             {"AdditionalScripts", passA},
                                             {"AdditionalPass1Scripts", passA}}));
    EXPECT_EQ(rows.Rows[0].ModeStyle, modCore::SettingEditorKind::Header);
    EXPECT_EQ(rows.Rows[0].Title, "视频设置");
    EXPECT_EQ(rows.Rows[1].ComboBoxItems, modMain::ParameterLists().VideoCodecList);
    EXPECT_EQ(rows.Rows[1].ModeStyle, modCore::SettingEditorKind::List);
    EXPECT_EQ(rows.Rows[13].ModeStyle, modCore::SettingEditorKind::Text);
    EXPECT_TRUE(rows.Rows[13].ComboBoxItems.empty());
    EXPECT_FALSE(rows.VideoCodecMissing || rows.AudioCodecMissing);
}

TEST_F(ProfileRowsTest, FieldsAsTheRowsShowThem) {
    // The fields set here are 7 size, 15 container, 16 video encoder, 20 main pass and 21 first
    // pass, with the format in 8. Of alternatives split by | the first counts, so "-bf 2|x" shows
    // as "-bf 2"; an empty 21 takes the text of 20.
    struct Case {
        const char* name;
        std::string line;
        std::string key, text;
    } const cases[] = {
        {"first alternative, upper case", Line({{0, "0"}, {1, "a"}, {8, "MP4"}, {16, "libx264|mpeg4"}}), "VideoCodec",
         "LIBX264"},
        {"size keeps its case", Line({{0, "0"}, {1, "a"}, {8, "MP4"}, {7, "320x240|176x144"}}), "VideoSize", "320x240"},
        {"container upper case", Line({{0, "0"}, {1, "a"}, {8, "MP4"}, {15, "mkv"}}), "FileSuffix", "MKV"},
        {"first pass from its own field", Line({{0, "0"}, {1, "a"}, {8, "MP4"}, {21, "-bf 2|x"}}),
         "AdditionalPass1Scripts", "-bf 2"},
        {"first pass follows the main pass", Line({{0, "0"}, {1, "a"}, {8, "MP4"}, {20, "-g 10"}}),
         "AdditionalPass1Scripts", "-g 10"},
        {"audio-only format, encoder from the line", Line({{0, "1"}, {1, "a"}, {8, "WAV"}, {16, "mpeg4"}}),
         "VideoCodec", "MPEG4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = KeysAndTexts(RowsOf(c.line).Rows);
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == c.key; });
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->second, c.text);
    }
}

TEST_F(ProfileRowsTest, MissingEncoderAndShortLinesLeaveRowsOut) {
    core.video = "COPY|MPEG4|LIBX264RGB";  // no LIBX264, only a longer name holding it
    auto rows = RowsOf(Line({{0, "0"}, {1, "a"}, {8, "MKV"}}));
    // Names are compared whole: LIBX264RGB does not stand for LIBX264, so the MKV default is
    // missing and 15 rows become 14.
    EXPECT_TRUE(rows.VideoCodecMissing);
    EXPECT_FALSE(rows.AudioCodecMissing);
    EXPECT_EQ(rows.Rows.size(), 14u);
    for (const auto& r : rows.Rows) EXPECT_NE(r.ListKey, "VideoCodec");

    core.audio = "COPY";
    rows = RowsOf(Line({{0, "0"}, {1, "a"}, {8, "MKV"}}));
    EXPECT_TRUE(rows.AudioCodecMissing);
    EXPECT_EQ(rows.Rows.size(), 13u);

    // A line of nine fields: only the rows its fields reach, and the headers.
    core = settings_test::SmallCore();
    rows = RowsOf("0,a,900,25,96,22050,1,320x240,MP4");
    EXPECT_EQ(KeysAndTexts(rows.Rows), (KeyTexts{{"VideoSize", "320x240"},
                                             {"VideoBitrate", "900"},
                                             {"VideoFrame", "25"},
                                             {"AudioBitrate", "96"},
                                             {"AudioSample", "22050"},
                                             {"AudioChannels", "1"}}));
    // Six rows with a key and three headers. The encoders and the container lie beyond field 8, so
    // their rows are left out rather than shown with defaults.
    EXPECT_EQ(rows.Rows.size(), 9u);
    // Empty, too short and too long lines must come through without a read past the fields.
    for (const std::string bad : {"", ",", "0", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"}) EXPECT_NO_THROW(RowsOf(bad)) << bad;
}

class ProfilesPageTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        Store("ShowSystemEffect", "否");
        view.page = 4;  // what the settings list's value-change handler asks
        auto& p = modMain::Program();
        p.BuiltInProfileLines = kLines;
        p.BuiltInProfileLines.emplace_back();
        p.BuiltInProfileLines[2] = Line({{0, "15"}, {1, "安卓 A"}, {8, "MKV"}, {2, "800"}});
        p.ProfileNames = "用户自定义设置方案|MP4 通用|安卓 A";
    }
    vyx::controls::ctlListbox& Left() { return *view.lists[3]; }
    vyx::controls::ctlListbox& Right() { return *view.lists[4]; }
    // Gives the first row with the key, or -1, which Release passes on as a release on no row.
    int Row(const std::string& key) {
        for (int i = 0; i < Left().ListCount(); ++i)
            if (Left().ListKey(i) == key) return i;
        return -1;
    }
    // A release of `button` on the row of `key`, selected first unless not.
    void Release(const std::string& key, int button = 1, bool select = true) {
        const int i = Row(key);
        if (select) Left().SetListIndex(i);
        // A left release acts on the row that is selected, hence the selection first; with select
        // false a test shows that another row is ignored.
        info::InfoListMouseUp(view, button, i, {});
    }
    std::vector<std::string> LeftKeys() {
        std::vector<std::string> k;
        for (int i = 0; i < Left().ListCount(); ++i) k.push_back(Left().ListKey(i));
        return k;
    }
};

TEST_F(ProfilesPageTest, OpensWithTheGroupsAndTheCurrentSettings) {
    Store("VideoCodec", "MPEG4");
    panel->ShowInfo(4);
    ASSERT_EQ(view.panelTag, "4");
    ASSERT_EQ(Left().ListCount(), 16);
    EXPECT_EQ(Left().ListKey(0), "通用视频方案");
    EXPECT_EQ(Left().List(0), " >  通用视频方案");
    EXPECT_TRUE(Left().AutoSelectable());
    ASSERT_EQ(Right().ListCount(), 15);
    EXPECT_EQ(Right().ListFromKey("VideoCodec"), "MPEG4");
    EXPECT_EQ(Right().ListFromKey("VideoBitrate"), "5vbr");
    EXPECT_EQ(Right().ListFromKey("VideoFrame"), "23");
    EXPECT_EQ(Right().ListFromKey("AudioBitrate"), "128");
    EXPECT_EQ(Right().TitleTextFromKey("AdditionalPass1Scripts"), "Pass 1 命令扩展");
    EXPECT_TRUE(Left().Visible() && Right().Visible());
    EXPECT_EQ(panel->ButtonCount(), 2);
    EXPECT_EQ(view.buttons[0].Tag, "profileselected");
    EXPECT_EQ(view.buttons[1].Tag, "cancel");
}

TEST_F(ProfilesPageTest, ButtonsAndListsAtTwoWindowSizes) {
    for (auto [w, h] : {std::pair{700, 540}, std::pair{1000, 700}}) {
        SCOPED_TRACE(w);
        view.clientWidth = w;
        view.clientHeight = h;
        panel->ShowInfo(0);
        panel->ShowInfo(4);
        // Right-aligned with the right list, which ends 30 from the edge;
        // the frame lifted them by 8 × 15.
        EXPECT_EQ(view.buttons[1].Left, w - 30 - 180);
        // Two buttons of 180 with a gap of 6 take 366: in the 700-wide window they start at 304
        // and 490 and end at 670.
        EXPECT_EQ(view.buttons[0].Left, w - 30 - 366);
        EXPECT_EQ(view.buttons[0].Top, h + 25 - 120);
        EXPECT_EQ(view.buttons[1].Width, 180);
        EXPECT_EQ(Left().Left(), 30);
        EXPECT_EQ(Left().Width(), 270);
        EXPECT_EQ(Right().Left(), 306);
        EXPECT_EQ(Right().Width(), w - 336);
        EXPECT_EQ(Right().Height(), h - 132);
    }
}

TEST_F(ProfilesPageTest, ReleasesWalkGroupsAndProfiles) {
    panel->ShowInfo(4);
    Release("Android", 1, false);
    EXPECT_EQ(Left().ListCount(), 16) << "a row that is not the selected one does nothing";
    Release("Android");
    // The line after the last profile is the empty piece after the file's
    // last line break, so the file's last profile is listed.
    EXPECT_EQ(LeftKeys(), (std::vector<std::string>{"返回上一级 （鼠标右键）", "2", "7", "8"}));
    EXPECT_EQ(Left().List(0), " < 返回类别选择");
    EXPECT_EQ(Left().List(1), " >  安卓 A");
    EXPECT_TRUE(Left().Refresh());

    Release("2");
    EXPECT_EQ(panel->SelectedProfileIndex, 2);
    EXPECT_EQ(Right().ListFromKey("VideoBitrate"), "800");
    EXPECT_EQ(Right().ListFromKey("VideoCodec"), "LIBX264") << "the MKV default";
    EXPECT_EQ(Left().ListCount(), 4) << "the profile rows stay";
    EXPECT_TRUE(boxes.empty());

    Release("2", 2);
    EXPECT_EQ(Left().ListCount(), 16) << "a right click goes back to the groups";
    EXPECT_EQ(Right().ListFromKey("VideoBitrate"), "800") << "the right list is not touched";
    // Row -1 stands for no row, and at the group level there is nothing to go back to, so the list
    // stays as it is.
    info::InfoListMouseUp(view, 2, -1, {});
    EXPECT_EQ(Left().ListCount(), 16);

    Release("Android");
    Release("返回上一级 （鼠标右键）");
    EXPECT_EQ(Left().ListCount(), 16);
    Release("Apple");
    EXPECT_EQ(LeftKeys(), (std::vector<std::string>{"返回上一级 （鼠标右键）"})) << "no profile of group 5";

    // Keys that name no profile line change nothing.
    for (const std::string key : {"99", "0", "-2", "1e3", "2x"}) {
        // 99 lies past the list, 0 is the header line, -2 is negative, and "1e3" and "2x" are not
        // written as plain digits. The index and the bitrate of profile 2 must survive the release
        // of each.
        SCOPED_TRACE(key);
        Left().AddItem(key, " >  ?");
        Release(key);
        EXPECT_EQ(panel->SelectedProfileIndex, 2);
        EXPECT_EQ(Right().ListFromKey("VideoBitrate"), "800");
    }
}

TEST_F(ProfilesPageTest, GroupListByPage) {
    // The extra row is a marker: it survives the call for page 5 and is gone once page 4 fills the
    // list.
    Left().AddItem("x", "x");
    info::FillInfoGroupList(view, 5);
    EXPECT_EQ(LeftKeys(), (std::vector<std::string>{"x"})) << "other pages change nothing";
    info::FillInfoGroupList(view, 4);
    EXPECT_EQ(Left().ListCount(), 16);
    EXPECT_EQ(Left().ListKey(6), "Android");
    // Page 6 shares the left list and fills it with groups of its own.
    info::FillInfoGroupList(view, 6);
    EXPECT_EQ(Left().ListKey(Left().ListCount() - 1), "创建快捷方式");
}

TEST_F(ProfilesPageTest, AMissingEncoderWarnsAndLeavesItsRowOut) {
    // Changed before the page opens, since the encoders are read from the view. The MKV profile
    // names no encoder of its own, so it falls back on LIBX264, which this list lacks.
    view.codecs.video = "COPY|MPEG4";
    panel->ShowInfo(4);
    Release("Android");
    Release("2");
    // The comparison takes in the whole list of boxes: opening the page gave none and the profile
    // exactly one.
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"当前编码引擎不支持该方案的视频编码格式，请手工修改视频编码格式。"}));
    EXPECT_EQ(Right().ListCount(), 14);
    for (int i = 0; i < Right().ListCount(); ++i) EXPECT_NE(Right().ListKey(i), "VideoCodec");
}

TEST_F(ProfilesPageTest, WithoutAProfileListGroupsOpenNothing) {
    // ProfileNames holds the user's own entry first and the built-in names after it; with the
    // first entry alone there are no profiles to open.
    modMain::Program().ProfileNames = "用户自定义设置方案";
    panel->ShowInfo(4);
    Release("Android");
    EXPECT_EQ(Left().ListCount(), 16);
    EXPECT_TRUE(Left().Refresh());
}

TEST_F(ProfilesPageTest, OkStoresTheShownRowsCancelDropsTheEdits) {
    panel->ShowInfo(4);
    Release("Android");
    Release("2");
    // One edited row beside untouched ones: OK has to store what the right list shows, 192 from
    // the edit and 800 from the profile.
    Right().SetListFromKey("AudioBitrate", "192");
    panel->Button(0).Tag = "profileselected";
    info::PageButtonClick(*panel, 0);
    EXPECT_EQ(Stored("AudioBitrate"), "192");
    EXPECT_EQ(Stored("VideoBitrate"), "800");
    EXPECT_EQ(Stored("Profile"), "2");
    EXPECT_EQ(view.outputCaption, "MKV");

    panel->ShowInfo(4);
    Right().SetListFromKey("AudioBitrate", "32");
    EXPECT_EQ(Stored("AudioBitrate"), "192") << "edits on this page are not stored as they are made";
    info::PageButtonClick(*panel, 1);  // cancel
    // The right list is filled again from the stored settings on opening, so the dropped 32 gives
    // way to 192.
    panel->ShowInfo(4);
    EXPECT_EQ(Right().ListFromKey("AudioBitrate"), "192");
    EXPECT_EQ(panel->SelectedProfileIndex, 2) << "kept while the page is closed";
}

}  // namespace

namespace {

// The profile list the program ships: read as the start sequence reads it,
// every profile complete, in a known group, and using only encoders the
// installed converter offers (so the page never warns about one of them).
TEST(ShippedProfileList, ReadsAndUsesOfferedEncoders) {
    const std::string path =
        (std::filesystem::path(VYX_TEST_DATA) / "../../../app/vyx.pfs").lexically_normal().string();
    const modMain::BuiltInProfiles list = modMain::ParseBuiltInProfiles(modMain::ReadTextFile(path));
    // More than three pieces: the header, the closing empty piece and at least two lines between
    // them.
    ASSERT_GT(list.lines.size(), 3u);
    EXPECT_NE(list.names.find('|'), std::string::npos);
    settings_test::CodecLists core;
    core.video = "COPY|LIBX264|MPEG4|LIBVPX";
    core.audio = "COPY|AAC|LIBMP3LAME|LIBVORBIS|VORBIS|PCM_S16LE";
    std::set<int> groups;
    int profiles = 0;
    for (const auto& g : info::ProfileGroupTable()) {
        for (const auto& p : info::ProfilesOfGroup(list.lines, g.Index)) {
            SCOPED_TRACE(p.Name);
            ++profiles;
            groups.insert(g.Index);
            const std::string& line = list.lines[static_cast<std::size_t>(p.Line)];
            const auto fields = vyx::vb::Split(line, ",");
            // Must stop here on a wrong count, because fields 8, 16 and 17 are read by index
            // below.
            ASSERT_EQ(fields.size(), 22u);
            ASSERT_FALSE(fields[8].empty()) << "every profile names its format";
            for (int f : {16, 17})
                if (!fields[static_cast<std::size_t>(f)].empty()) {
                    // Both sides are wrapped in | so that a whole name is matched; without that, a
                    // search for VORBIS would also be met by LIBVORBIS. The list is in upper case,
                    // hence UCase on the field.
                    EXPECT_NE(("|" + core.video + "|" + core.audio + "|").find("|" + vyx::vb::UCase(fields[f]) + "|"),
                              std::string::npos);
                }
            const auto d = modCore::GetFormatDefaults(fields[8], core, modMain::MainVariant);
            const auto rows = info::ProfileSettingsRows(line, d, core.video, core.audio, modMain::ParameterLists());
            EXPECT_FALSE(rows.VideoCodecMissing || rows.AudioCodecMissing);
        }
    }
    EXPECT_GE(profiles, 10);
    // groups is a set, so several profiles of one group count once.
    EXPECT_GE(groups.size(), 4u) << "profiles in several groups";
}

}  // namespace
