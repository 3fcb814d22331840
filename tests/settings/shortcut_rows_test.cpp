// The two shortcut rows read the desktop entries on disk: absent, present as
// a file, present as a folder, and a folder that cannot be determined.
#include <filesystem>
#include <fstream>

#include "app/shortcut_routines.h"
#include "panels/settings/shortcut_files.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;
namespace fs = std::filesystem;

std::pair<std::string, std::string> ShortcutTexts(const std::vector<modCore::SettingRow>& rows) {
    EXPECT_EQ(rows.size(), 3u);
    if (rows.size() != 3) return {};
    return {rows[1].Text, rows[2].Text};
}

TEST_F(SettingsTest, ShortcutFilesAreDesktopEntriesInTheUsersFolders) {
    EXPECT_EQ(modCore::ShortcutFilePath(modCore::DesktopFolderId, "VYX"), home_.path() + "/Desktop/VYX.desktop");
    EXPECT_EQ(modCore::ShortcutFilePath(modCore::SendToFolderId, "VYX"),
              home_.path() + "/.local/share/applications/VYX.desktop");
    ::setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
    EXPECT_EQ(modCore::ShortcutFilePath(modCore::SendToFolderId, "VYX"), home_.path() + "/data/applications/VYX.desktop");
    // Other folders, and names that would leave the folder, are no shortcut.
    EXPECT_EQ(modCore::ShortcutFilePath(5, "VYX"), "");
    for (const char* bad : {"", ".", "..", "../VYX", "a/b"})
        EXPECT_EQ(modCore::ShortcutFilePath(modCore::DesktopFolderId, bad), "") << bad;
    // An unknown folder is never the root.
    EXPECT_EQ(modCore::ShortcutFilePathIn("", "VYX"), "");
    EXPECT_EQ(modCore::ShortcutFilePathIn("/d/", "VYX"), "/d/VYX.desktop");
}

TEST_F(SettingsTest, ShortcutRowsFollowTheFilesOnDisk) {
    const std::string desktop = home_.file("Desktop"), sendTo = home_.file(".local/share/applications");
    EXPECT_EQ(ShortcutTexts(Rows(12)), std::make_pair(std::string("在桌面创建快捷方式"),
                                                      std::string("增加快捷方式到发送到菜单")))
        << "no folders at all";

    fs::create_directories(desktop);
    fs::create_directories(sendTo);
    // The entry the shortcut routine writes for the ".lnk" name.
    ASSERT_TRUE(modMain::CreateShortcutFile(desktop + "/VYX.lnk", "/usr/bin/vyx", "/usr/bin", "", "VYX", 1, "", 0));
    EXPECT_TRUE(fs::exists(desktop + "/VYX.desktop"));
    EXPECT_EQ(ShortcutTexts(Rows(12)), std::make_pair(std::string("移除桌面快捷方式"),
                                                      std::string("增加快捷方式到发送到菜单")));

    fs::create_directories(sendTo + "/VYX.desktop");  // a folder of that name counts
    EXPECT_EQ(ShortcutTexts(Rows(12)), std::make_pair(std::string("移除桌面快捷方式"),
                                                      std::string("移除发送到菜单快捷方式")));

    // Another name, or the ".lnk" name itself, is not the shortcut.
    fs::remove(desktop + "/VYX.desktop");
    std::ofstream(desktop + "/VYX.lnk") << "x";
    std::ofstream(desktop + "/Other.desktop") << "x";
    EXPECT_EQ(ShortcutTexts(Rows(12)).first, "在桌面创建快捷方式");

    // Each variant looks for its own display name.
    UseVariant(modMain::KaraokeVariant);
    EXPECT_EQ(ShortcutTexts(Rows(12)).second, "增加快捷方式到发送到菜单");
}

TEST_F(SettingsTest, ShortcutProbeOfTheContextDecides) {
    std::vector<int> asked;
    context_.ShortcutPresent = [&](int folder) {
        asked.push_back(folder);
        return folder == modCore::SendToFolderId;
    };
    EXPECT_EQ(ShortcutTexts(Rows(12)), std::make_pair(std::string("在桌面创建快捷方式"),
                                                      std::string("移除发送到菜单快捷方式")));
    EXPECT_EQ(asked, (std::vector<int>{16, 9})) << "desktop first, then SendTo";
}

}  // namespace
