// The settings reader and the file, path and picture-size services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings/registry.h"
#include "platform/settings/settings_store.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
using vyx::testing::TempDir;

namespace {

// Checks the player's helper calls that need no open media: reading settings from the store or an
// ini file, splitting paths and measuring pictures. Each test gets its own temporary folder, which
// VYX_CONFIG_HOME points to and which also holds the files it makes. That variable and the
// wallpaper source belong to the whole process, so TearDown resets both before the next test.
class Services : public PlayerFixture {
protected:
    TempDir dir;
    void SetUp() override {
        // The override replaces the base version, so the player fixture's own preparation has to
        // be called here.
        PlayerFixture::SetUp();
        ::setenv("VYX_CONFIG_HOME", dir.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VYX_CONFIG_HOME");
        vyx::platform::settings::SetWallpaperSource({});
    }
};

TEST_F(Services, GetSettingReadsTextValuesAndIniKeys) {
    namespace st = vyx::platform::settings;
    auto p = Place();
    const auto hkcu = modRegistry::HKEY_CURRENT_USER;
    ASSERT_TRUE(st::WriteValue(st::Hive::CurrentUser, "Software\\A", "Text", {st::ValueType::String, "值"}));
    ASSERT_TRUE(st::WriteValue(st::Hive::CurrentUser, "Software\\A", "Number", {st::ValueType::Dword, "5"}));
    EXPECT_EQ(p->GetSetting(hkcu, "Software\\A", "Text", "d", ""), "值");
    // The value exists but is a number, and only text values are returned, so the default comes
    // back just as for a missing key.
    EXPECT_EQ(p->GetSetting(hkcu, "Software\\A", "Number", "d", ""), "d");
    EXPECT_EQ(p->GetSetting(hkcu, "Software\\Missing", "Text", "d", ""), "d");
    st::SetWallpaperSource([] { return std::optional<std::string>("/usr/share/wall.png"); });
    EXPECT_EQ(p->GetSetting(hkcu, "Control Panel\\Desktop", "Wallpaper", "", ""), "/usr/share/wall.png");

    const std::string ini = dir.file("player.ini");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // GetSetting opens it.
    std::ofstream(ini) << "[Section]\nLong=" << std::string(300, 'x') << "\nEmpty=\nName=\xD6\xD0\xCE\xC4\n";
    // A file name as last argument reads the ini file instead of the store. Values are cut at 254
    // characters, so 46 of the 300 are lost.
    EXPECT_EQ(p->GetSetting(0, "Section", "Long", "d", ini), std::string(254, 'x'));
    EXPECT_EQ(p->GetSetting(0, "Section", "Empty", "d", ini), "d");
    EXPECT_EQ(p->GetSetting(0, "Section", "Name", "d", ini), "中文");  // GBK by the ANSI rule
    EXPECT_EQ(p->GetSetting(0, "Section", "Missing", "d", ini), "d");
    EXPECT_EQ(p->GetSetting(0, "Section", "Long", "d", dir.file("none.ini")), "d");
}

TEST_F(Services, PathPartsExistenceAndFolderTexts) {
    auto p = Place();
    // Style 1 gives the text after the last delimiter, style 2 the text before it with the folder,
    // style 0 the bare name. With no delimiter in the name, style 1 returns the whole path. "C:"
    // gives "C" for each style tried, and style 3 gives an empty text.
    struct {
        const char* path;
        const char* delim;
        int style;
        const char* out;
    } cases[] = {
        {"/v/movie.srt", ".", 1, "srt"},
        {"/v/movie.avi", ".", 2, "/v/movie"},
        {"/v/movie.avi", ".", 0, "movie"},
        {"/v/movie.avi", "/", 1, "movie.avi"},
        // A "." in a folder name is no extension: the name has none.
        {"/a.b/movie", ".", 0, "movie"},
        {"/a.b/movie", ".", 2, "/a.b/movie"},
        {"/a.b/movie", ".", 1, "/a.b/movie"},
        {"C:", ".", 0, "C"},
        {"C:", ".", 1, "C"},
        {"C:", ".", 7, "C"},
        {"movie", ".", 0, "movie"},
        {"movie", ".", 2, "movie"},
        {"movie", ".", 3, ""},
        {"/v/影片.MKV", ".", 1, "MKV"},
    };
    for (auto& c : cases)
        EXPECT_EQ(p->GetFileString(c.path, c.delim, c.style), c.out) << c.path << " " << c.style;
    EXPECT_TRUE(p->FileExists(dir.path()));
    EXPECT_FALSE(p->FileExists(""));
    EXPECT_FALSE(p->FileExists(dir.file("nothing")));
    // The slash is added only where it is missing, so a file name can be appended to either
    // result.
    EXPECT_EQ(p->cPath("/v"), "/v/");
    EXPECT_EQ(p->cPath("/v/"), "/v/");
    EXPECT_EQ(p->cPath(""), "");  // never the root
}

TEST_F(Services, PictureSizeFromTheFileOrItsBytes) {
    auto p = Place();
    const std::string png = dir.file("pic.png");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "color=red:s=64x48", "-frames:v",
                                      "1", png}),
              0);
    EXPECT_EQ(p->GetImageFileDimensions(png), "64x48");
    // A picture whose name hides what it is still measures.
    const std::string hidden = dir.file("pic.dat");
    // The extension now says nothing, so the size has to come from the bytes.
    std::filesystem::copy_file(png, hidden);
    EXPECT_EQ(p->GetImageFileDimensions(hidden), "64x48");
    // Not a picture: the remembered size stays; reset it first and it reads 0x0.
    std::ofstream(dir.file("text.png")) << "no picture";
    // The size is kept in the player between calls: this 64x48 is left over from pic.dat. A caller
    // cannot tell from the returned text that the measuring failed.
    EXPECT_EQ(p->GetImageFileDimensions(dir.file("text.png")), "64x48");
}

}  // namespace
