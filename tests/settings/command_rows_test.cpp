// The command rows of the settings page: the two shortcuts made and removed
// in a private home, the box only for what really happened, a folder of the
// shortcut's name never removed, and the crop and pad resets.
#include <filesystem>
#include <fstream>

#include "app/file_routines.h"
#include "panels/settings/settings_edits.h"
#include "recording_view.h"

namespace {

namespace fs = std::filesystem;
using settings_test::ViewTest;

// Holds the two paths the desktop tests watch. SetUp does not make the folder, since some tests
// need it missing or blocked by a file.
class CommandRowsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        desktopFolder = home_.file("Desktop");
        desktopEntry = desktopFolder + "/" + modMain::Program().DisplayName + ".desktop";
    }
    // ADD_FAILURE does not stop the test and, unlike FAIL, may be used in a function that returns
    // a value; the caller goes on with -1.
    int RowOf(const std::string& key) {
        for (int i = 0; i < SettingsList().ListCount(); ++i)
            if (SettingsList().ListKey(i) == key) return i;
        ADD_FAILURE() << "no row " << key;
        return -1;
    }
    // A release on the selected row, right of the caption column.
    void Click(const std::string& key, float x = -1) {
        // The row is selected first because a release counts only on the selected row. A negative
        // x stands for 20 past the caption column, measured at the time of the call, so it follows
        // a changed title width.
        const int row = RowOf(key);
        SettingsList().SetListIndex(row);
        if (x < 0) x = static_cast<float>(SettingsList().TitleWidth() + 20);
        modCore::SettingsMouseUp(view, 1, 0, x, 5, row);
    }
    std::string DesktopCaption() { return SettingsList().ListFromKey("CreateShortcut1"); }
    std::string desktopFolder, desktopEntry;
};

TEST_F(CommandRowsTest, DesktopShortcutIsCreatedThenRemoved) {
    fs::create_directories(desktopFolder);
    ShowGroup(12);
    EXPECT_EQ(DesktopCaption(), "在桌面创建快捷方式");

    Click("CreateShortcut1");
    EXPECT_TRUE(fs::is_regular_file(desktopEntry));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"快捷方式已经创建。"});
    EXPECT_EQ(DesktopCaption(), "移除桌面快捷方式");
    EXPECT_EQ(Stored("CreateShortcut1"), "移除桌面快捷方式") << "the new caption passes through the save";

    Click("CreateShortcut1");
    EXPECT_FALSE(fs::exists(desktopEntry));
    // The boxes add up over the test, so the second click leaves both messages in order.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"快捷方式已经创建。", "快捷方式已经移除。"}));
    EXPECT_EQ(DesktopCaption(), "在桌面创建快捷方式");
}

TEST_F(CommandRowsTest, SendToShortcutLivesInTheApplicationsFolder) {
    fs::create_directories(home_.file(".local/share/applications"));
    ShowGroup(12);
    Click("CreateShortcut2");
    EXPECT_TRUE(fs::is_regular_file(home_.file(".local/share/applications/" + modMain::Program().DisplayName + ".desktop")));
    EXPECT_EQ(SettingsList().ListFromKey("CreateShortcut2"), "移除发送到菜单快捷方式");
}

TEST_F(CommandRowsTest, AFolderThatCannotBeMadeIsSaidAndShowsNoSuccess) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // page is shown. A regular file on that path keeps the folder from being made.
    std::ofstream(desktopFolder) << "a file where the desktop folder should be";
    ShowGroup(12);
    Click("CreateShortcut1");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"未能创建快捷方式：无法创建桌面文件夹\n" + desktopFolder});
    EXPECT_EQ(DesktopCaption(), "在桌面创建快捷方式");
}

// A fresh home: the folders the desktop names are made, and both entries
// take the files the program reads.
TEST_F(CommandRowsTest, MissingFoldersAreMadeAndTheEntriesTakeMediaFiles) {
    const std::string named = home_.file("桌面");
    fs::create_directories(home_.file(".config"));
    // The program has to read this file and put the private home in place of $HOME; the folder it
    // names does not exist yet and is made by the click.
    std::ofstream(home_.file(".config/user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n";
    ShowGroup(12);
    Click("CreateShortcut1");
    Click("CreateShortcut2");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"快捷方式已经创建。", "快捷方式已经创建。"}));
    for (const std::string& folder : {named, home_.file(".local/share/applications")}) {
        const std::string text = modMain::ReadTextFile(folder + "/" + modMain::Program().DisplayName + ".desktop");
        EXPECT_NE(text.find("Exec="), std::string::npos) << folder;
        // %F is the desktop entry code for a list of files; without a file code a launcher would
        // not pass on the files dropped on the entry.
        EXPECT_NE(text.find(" %F"), std::string::npos) << text;
        for (const char* type : {"video/x-matroska;", "audio/mpeg;", "image/png;", "application/x-subrip;"})
            EXPECT_NE(text.find(type), std::string::npos) << type << " in " << text;
    }
    EXPECT_FALSE(fs::exists(desktopFolder)) << "the named folder, not the English fallback";
    EXPECT_EQ(DesktopCaption(), "移除桌面快捷方式");
}

TEST_F(CommandRowsTest, AFolderOfTheShortcutsNameIsNeverRemoved) {
    fs::create_directories(desktopEntry);
    std::ofstream(desktopEntry + "/keep.txt") << "keep";
    ShowGroup(12);
    // The caption goes by the name being taken, whatever holds it, so a folder already offers
    // removal. The click then leaves folder and caption alone and raises no box.
    EXPECT_EQ(DesktopCaption(), "移除桌面快捷方式");
    Click("CreateShortcut1");
    EXPECT_TRUE(fs::exists(desktopEntry + "/keep.txt"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DesktopCaption(), "移除桌面快捷方式");
}

TEST_F(CommandRowsTest, ALinkOfTheShortcutsNameIsRemovedNotItsTarget) {
    fs::create_directories(desktopFolder);
    const std::string target = home_.file("target.desktop");
    std::ofstream(target) << "[Desktop Entry]\n";
    fs::create_symlink(target, desktopEntry);
    ShowGroup(12);
    Click("CreateShortcut1");
    // is_symlink looks at the link itself; exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(desktopEntry));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"快捷方式已经移除。"});
}

TEST_F(CommandRowsTest, ClicksOnTheCaptionOrAnotherRowOrAnotherPageDoNothing) {
    fs::create_directories(desktopFolder);
    ShowGroup(12);
    SettingsList().SetTitleStyle(2);
    SettingsList().SetTitleWidth(120);
    // Each click below breaks one condition: x = 60 lies inside the caption column of 120, the
    // next one names a row that is not selected, and the last, at x = 140, hits the right row on
    // another page.
    Click("CreateShortcut1", 60);
    const int row = RowOf("CreateShortcut1");
    SettingsList().SetListIndex(0);
    modCore::SettingsMouseUp(view, 1, 0, 300, 5, row);
    view.page = 4;
    Click("CreateShortcut1");
    EXPECT_FALSE(fs::exists(desktopEntry));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandRowsTest, HandPointerOnlyOverTheShortcutRows) {
    ShowGroup(12);
    const float x = static_cast<float>(SettingsList().TitleWidth() + 5);
    view.page = 3;  // the pointer does not test the page
    modCore::SettingsMouseMove(view, 0, 0, x, 5, RowOf("CreateShortcut2"));
    // Row 0 and the out-of-range row 999 must leave the pointer alone, so the count stays at the
    // one from CreateShortcut2.
    modCore::SettingsMouseMove(view, 0, 0, x, 5, 0);
    modCore::SettingsMouseMove(view, 0, 0, x, 5, 999);
    EXPECT_EQ(view.Count("HandCursor"), 1);
}

TEST_F(CommandRowsTest, CropResetSavesFourZerosAndLaysThePlayersOutFourTimes) {
    // All eight values start at 8, so a reset that touched the wrong group would show.
    for (const char* k : {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight", "VideoPadTop",
                          "VideoPadBottom", "VideoPadLeft", "VideoPadRight"})
        Store(k, "8");
    ShowGroup(5);
    Click("ResetCrop");
    for (const char* k : {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight"}) {
        EXPECT_EQ(Stored(k), "0") << k;
        EXPECT_EQ(SettingsList().ListFromKey(k), "0") << k;
    }
    // Each of the four saved crop values lays every player out again. The counter is not cleared,
    // so the check after the pad reset expects the same 4.
    for (const auto& p : view.players) EXPECT_EQ(p.correctAspects, 4);
    EXPECT_EQ(Stored("VideoPadTop"), "8");

    Click("ResetPad");
    for (const char* k : {"VideoPadTop", "VideoPadBottom", "VideoPadLeft", "VideoPadRight"}) EXPECT_EQ(Stored(k), "0");
    for (const auto& p : view.players) EXPECT_EQ(p.correctAspects, 4) << "pad values have no live effect";
}

}  // namespace
