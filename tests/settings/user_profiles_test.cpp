// User profiles: the file as written byte for byte, values that survive a
// save and a load, files that write nothing, the Profiles folder and menu.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "panels/settings/user_profiles.h"
#include "platform/files/whole_file.h"
#include "recording_view.h"
#include "tests/support/calendar_time.h"

namespace {

namespace fs = std::filesystem;
using settings_test::ViewTest;

// Checks that settings saved to a profile XML file come back unchanged, and that a refused,
// declined or failed operation leaves the store or the menu alone. A test fills the store or
// writes a profile by hand, calls the save, load or menu routine, and then compares the store, the
// message boxes, the dialog requests and the menu in the view. Dialog answers are set before the
// call that opens the dialog. Boxes pile up during a test, so a step that looks at its own boxes
// clears the list first.
std::string ReadAll(const std::string& path) {
    // The marker keeps an unreadable file apart from an empty one, and shows up in the failure
    // text.
    return vyx::platform::files::ReadFileBytes(path).value_or("<missing>");
}

class UserProfilesTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // One-digit month, day, minute and second make the zero padding visible: 3 becomes 03 and
        // 9 becomes 09 in the suggested file name.
        modCore::SetProfileClock([] { return vyx::testing::CalendarTime(2010, 3, 5, 14, 7, 9); });
    }
    void TearDown() override {
        // The clock is set through a free function and not in the fixture, so it would outlive the
        // test if it were not taken out here.
        modCore::SetProfileClock({});
        ViewTest::TearDown();
    }
    std::string Profiles() const { return programFolder_ + "/Profiles/"; }
    // A profile of the running variant with these items.
    static std::string ProfileXml(const std::string& items, const std::string& generator = "VYX") {
        // The generator has to name the running variant. Tests pass another name, or an empty one,
        // to get a file that is refused.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><setting><generator>" + generator +
               "</generator> " + items + "</setting></rss>";
    }
    // Key and value go in without escaping, so a test can place raw markup or broken bytes in the
    // file.
    static std::string Item(const std::string& key, const std::string& value) {
        return "<item><title>" + key + "</title><parameters>" + value + "</parameters></item>";
    }
    void WriteProfile(const std::string& path, const std::string& bytes) {
        // An ofstream does not create folders and would fail without a word, so the parents are
        // made first.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(UserProfilesTest, SavedFileMatchesTheGoldenFile) {
    // The characters &, < and > bring the escaping of the writer into the byte comparison below.
    Store("FileNameAddStringBefore", "a&b <c>");
    Store("Twopass", "是");
    desktop.AnswerSave(Profiles() + "mine.xml");
    modCore::mnuCustSetting_Click(view, 0);
    // ASSERT stops the test here, because saveRequests[0] must not be read from an empty list.
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    const auto& r = desktop.saveRequests[0];
    EXPECT_EQ(r.fileName, "UserProfile, 2010-03-05, 14-07-09.xml");
    EXPECT_EQ(r.initialFolder, Profiles());
    EXPECT_EQ(r.defaultExtension, "xml");
    EXPECT_FALSE(r.overwritePrompt);
    EXPECT_TRUE(fs::is_directory(Profiles())) << "the folder is made before the dialog";
    EXPECT_EQ(ReadAll(Profiles() + "mine.xml"), ReadAll(std::string(VYX_TEST_DATA) + "/profile_golden.xml"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"用户设置已保存。\r\n" + Profiles() + "mine.xml"});
    ASSERT_EQ(view.profileMenu.size(), 1u) << "the menu is rebuilt after a save";
    EXPECT_EQ(view.profileMenu[0].Caption, "mine");
}

TEST_F(UserProfilesTest, ValuesRoundTripExactly) {
    // Values that a careless writer or reader would change: markup characters, blanks at both
    // ends, a CR LF pair, text that already looks like an entity, a single blank and an empty
    // value.
    const std::pair<const char*, const char*> values[] = {
        {"FileNameAddStringBefore", "a&b<c>d"}, {"FileNameAddStringAfter", "  blanks  "},
        {"AdditionalScripts", "-vf \"scale=1:2\" &amp; x\r\ny"}, {"SubtitleLang", " "},
        {"VideoCodec", "LIBX264"}, {"ImageQuality", ""},
    };
    for (const auto& [k, v] : values) Store(k, v);
    // MKV is not put into the store here. It goes in through the caption and is expected back both
    // as the stored OutputMode and as the caption.
    view.outputCaption = "MKV";
    ASSERT_TRUE(modCore::SaveUserProfile(view, home_.file("p.xml")));
    ::unsetenv("VYX_CONFIG_HOME");
    ::setenv("VYX_CONFIG_HOME", home_.file("other-config").c_str(), 1);
    // With the config folder switched and the caption emptied, the values checked below have to
    // come from the file.
    view.outputCaption.clear();
    boxes.clear();
    modCore::LoadUserProfile(view, home_.file("p.xml"));
    for (const auto& [k, v] : values) EXPECT_EQ(Stored(k), v) << k;
    EXPECT_EQ(Stored("OutputMode"), "MKV");
    EXPECT_EQ(view.outputCaption, "MKV");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "是否载入用户设置？\r\n" + home_.file("p.xml"));
    // 4 is the Yes/No pair and 32 the question mark. No default-button flag is added, so the first
    // button, Yes, is preselected.
    EXPECT_EQ(boxes[0].second, 4u + 32) << "Yes/No, Yes by default";
    EXPECT_EQ(boxes[1].first, "用户设置已载入。\r\n" + home_.file("p.xml"));
}

TEST_F(UserProfilesTest, BadFilesWriteNothing) {
    Store("VideoCodec", "MPEG4");
    // The whole store file is compared, so a write to some other key would show as well.
    const std::string before = StoreFileBytes();
    // This item differs from the stored MPEG4, so a file that is taken even in part changes the
    // store.
    const std::string good = Item("VideoCodec", "LIBX264");
    // In order: an empty file, no XML, a file cut at 120 bytes inside the first closing title tag,
    // a wrong, an empty and a missing generator, an item without parameters, one without a title,
    // bytes that are not UTF-8, and a comment that alone fills the size limit. Where a good item
    // stands before the faulty one, a reader that stored items as it went would be caught.
    const std::string cases[] = {
        "",
        "not xml at all",
        ProfileXml(good).substr(0, 120),
        ProfileXml(good, "VYX Other"),
        ProfileXml(good, ""),
        "<rss><setting>" + good + "</setting></rss>",
        ProfileXml(good + "<item><title>AudioCodec</title></item>" + Item("AudioCodec", "AAC")),
        ProfileXml(good + "<item><parameters>AAC</parameters></item>"),
        ProfileXml(Item("VideoCodec", "LIB\xFF\xFEX264")),
        ProfileXml(good + "<!--" + std::string(modCore::kMaxProfileBytes, 'x') + "-->"),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 80));
        boxes.clear();
        WriteProfile(home_.file("bad.xml"), bytes);
        modCore::LoadUserProfile(view, home_.file("bad.xml"));
        // The refusal is the only box, so the file is checked before the user is asked whether to
        // load it.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"用户设置无法载入。"});
        EXPECT_EQ(StoreFileBytes(), before);
    }
    boxes.clear();
    modCore::LoadUserProfile(view, home_.file("missing.xml"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"用户设置无法载入。"});
}

TEST_F(UserProfilesTest, OnlyProfileKeysAreTakenAndTheLastOfARepeatedKeyWins) {
    // The file starts with a UTF-8 byte order mark, which must not stop the load.
    WriteProfile(home_.file("p.xml"), "\xEF\xBB\xBF" + ProfileXml(Item("VideoCodec", "A") + Item("Secret", "x") +
                                                                  Item("VideoCodec", "B") + Item("AudioCodec", "")));
    modCore::LoadUserProfile(view, home_.file("p.xml"));
    EXPECT_EQ(Stored("VideoCodec"), "B");
    EXPECT_EQ(Stored("AudioCodec"), "");
    EXPECT_EQ(Stored("Secret"), "<none>");
    EXPECT_EQ(Stored("VideoSize"), "<none>") << "keys the file lacks stay as they were";
}

TEST_F(UserProfilesTest, AnsweringNoChangesNothing) {
    WriteProfile(home_.file("p.xml"), ProfileXml(Item("VideoCodec", "A")));
    // 7 is the result of the No button.
    answers = {7};
    modCore::LoadUserProfile(view, home_.file("p.xml"));
    EXPECT_EQ(boxes.size(), 1u);
    // Nothing was stored earlier in this test, so the store file must not even exist.
    EXPECT_EQ(StoreFileBytes(), "<none>");
    EXPECT_EQ(view.Count("OutputFormat "), 0);
}

TEST_F(UserProfilesTest, AnUnwritableProgramFolderKeepsProfilesInTheDataFolder) {
    // A program folder below a file cannot be written, whoever runs the test.
    std::ofstream(home_.file("blocker")) << "x";
    modMain::SetProgramLocation(home_.file("blocker/program"), "vyx");
    EXPECT_EQ(modCore::ProfilesFolder(), home_.file(".local/share/vyx/Profiles/"));
    ::setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
    // The same call gives another folder once XDG_DATA_HOME is set, so the result must not be kept
    // from the first call.
    EXPECT_EQ(modCore::ProfilesFolder(), home_.file("data/vyx/Profiles/"));
    desktop.AnswerSave(home_.file("data/vyx/Profiles/a.xml"));
    modCore::mnuCustSetting_Click(view, 0);
    // No step of the test makes this folder, so the click has to create it before the file is
    // written.
    EXPECT_TRUE(fs::is_regular_file(home_.file("data/vyx/Profiles/a.xml")));
}

TEST_F(UserProfilesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string path = home_.file("missing-folder/p.xml");
    // SaveUserProfile does not make the missing parent folder; it returns false and reports the
    // failure.
    EXPECT_FALSE(modCore::SaveUserProfile(view, path));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"用户设置无法保存。"});
    EXPECT_TRUE(view.profileMenu.empty());
    EXPECT_EQ(view.Count("ProfileMenu 0") + view.Count("ProfileMenu 1"), 0) << "the menu is not rebuilt";
}

TEST_F(UserProfilesTest, MenuListsSubFoldersAndLoadsTheItemsOwnFile) {
    modCore::LoadProfileMenu(view);
    EXPECT_TRUE(view.profileMenu.empty()) << "no folder: no items";
    // Just the last extension is dropped for the caption, so a.b.xml is listed as a.b.
    WriteProfile(Profiles() + "a.b.xml", ProfileXml(Item("VideoCodec", "AB")));
    WriteProfile(Profiles() + "sub/deep.xml", ProfileXml(Item("VideoCodec", "DEEP")));
    WriteProfile(Profiles() + "notes.txt", "x");
    modCore::LoadProfileMenu(view);
    ASSERT_EQ(view.profileMenu.size(), 2u);
    EXPECT_EQ(view.profileMenu[0], (vyx::panels::ProfileMenuEntry{"a.b", Profiles() + "a.b.xml"}));
    EXPECT_EQ(view.profileMenu[1], (vyx::panels::ProfileMenuEntry{"deep", Profiles() + "sub/deep.xml"}));
    // Menu indices start at 1: index 2 is profileMenu[1], the file in the sub folder.
    modCore::mnuConfiguration_Click(view, 2);
    EXPECT_EQ(Stored("VideoCodec"), "DEEP");
    modCore::mnuConfiguration_Click(view, 1);
    EXPECT_EQ(Stored("VideoCodec"), "AB");
    fs::remove(Profiles() + "a.b.xml");
    boxes.clear();
    // The menu still holds the entry of the removed file. Index 0 lies before the first entry and
    // 3 after the last, and these clicks must stay silent too.
    modCore::mnuConfiguration_Click(view, 1);
    modCore::mnuConfiguration_Click(view, 0);
    modCore::mnuConfiguration_Click(view, 3);
    EXPECT_TRUE(boxes.empty()) << "a vanished file does nothing";
}

TEST_F(UserProfilesTest, LoadDialogCancelledDoesNothing) {
    desktop.AnswerOpen(std::nullopt);
    modCore::mnuCustSetting_Click(view, 1);
    modCore::mnuCustSetting_Click(view, 2);
    // Two clicks gave one request: index 1 opens the load dialog and index 2 opens none.
    EXPECT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
