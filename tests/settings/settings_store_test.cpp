/*
 * Saves, reads and deletes settings through the registry-style calls and checks the file that
 * stands behind them. Most tests write with SaveSetting and read back with GetSetting; where the
 * form on disk matters, they also parse the file's bytes anew. Others put bytes into the file
 * themselves, to act as a second writer or as damage, and then look at what the calls make of it.
 * The user's values, the machine's values, the desktop wallpaper and a separate settings file are
 * different sources behind the same calls.
 */
#include <filesystem>

#include "app/settings/registry.h"
#include "platform/settings/settings_store.h"
#include "platform/text/codec.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace modRegistry;
namespace store = vyx::platform::settings;
using startup_test::TempFolderTest;

const std::string kKey = BuildSettingsKeyPath("VYX");

// Adds to the temp folder fixture the path of the user's settings file and a reader that goes past
// the registry-style calls.
class SettingsStoreTest : public TempFolderTest {
protected:
    std::string UserFile() const { return store::HiveFilePath(store::Hive::CurrentUser); }
    // What the next start of the program reads: the file parsed anew.
    static std::optional<store::StoredValue> ReadFresh(const std::string& file, std::string_view name) {
        // Looks in the section of kKey alone, so a value that ended up under another section on
        // disk counts as missing.
        return store::SettingsDocument::Parse(ReadFile(file)).Find(kKey, name);
    }
};

TEST(SettingsKeyPath, BlanksBecomeUnderscores) {
    EXPECT_EQ(BuildSettingsKeyPath("VYX"), "Software\\Tellarin\\VYX\\Settings");
    EXPECT_EQ(BuildSettingsKeyPath("VYX Subtitle Timer"), "Software\\Tellarin\\VYX_Subtitle_Timer\\Settings");
}

TEST_F(SettingsStoreTest, MissingAndEmptyValues) {
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "26"), "26");
    SaveSetting(HKEY_CURRENT_USER, kKey, "Empty", "");
    // A stored empty text is a value, so the default must not take its place.
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Empty", "default"), "");
    SaveSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "10");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "themestyle", "26"), "10") << "names ignore case";
    // The same name under another key is a different setting.
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, "Software\\Tellarin\\Other\\Settings", "ThemeStyle", "26"), "26");
}

TEST_F(SettingsStoreTest, TextsRoundTripUnchanged) {
    // Characters outside GBK and texts the file form must escape.
    for (std::string text : {"是", "Ω ≈ 𝄞 ™ é", "a=b\\c", "line1\r\nline2\tend", " padded ", "[x]", "; not a comment"}) {
        SaveSetting(HKEY_CURRENT_USER, kKey, "Value", text);
        EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Value", "?"), text);
    }
    SaveSetting(HKEY_CURRENT_USER, kKey, "odd=name\n", "v");
    // A name needs escaping as much as a value does: an unescaped "=" would end it early, and a
    // line break would split the entry.
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "odd=name\n", "?"), "v");
}

TEST_F(SettingsStoreTest, TextIsCutAtNulAndOtherTypesReadAsDefault) {
    // The explicit length of 7 keeps the NUL and the "def" after it in the argument; without it
    // the string would end at "abc" before SaveSetting saw it.
    SaveSetting(HKEY_CURRENT_USER, kKey, "Nul", std::string("abc\0def", 7));
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Nul", "?"), "abc");
    // Written through the store itself, because the type has to be given and SaveSetting takes
    // just a text.
    ASSERT_TRUE(store::WriteValue(store::Hive::CurrentUser, kKey, "Dword", {store::ValueType::Dword, "5"}));
    ASSERT_TRUE(store::WriteValue(store::Hive::CurrentUser, kKey, "Expand", {store::ValueType::ExpandString, "%X%"}));
    // A value of another type counts as missing for GetSetting, although its data "5" could be
    // read as text.
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Dword", "d"), "d");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Expand", "d"), "d");
    // The type survives a rewrite of the file.
    SaveSetting(HKEY_CURRENT_USER, kKey, "Other", "x");
    auto kept = store::ReadValue(store::Hive::CurrentUser, kKey, "Dword");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->type, store::ValueType::Dword);
}

TEST_F(SettingsStoreTest, DeleteRemovesTheKeyWithItsValuesOnly) {
    const std::string other = BuildSettingsKeyPath("Vistrel");
    SaveSetting(HKEY_CURRENT_USER, kKey, "Build", "345");
    SaveSetting(HKEY_CURRENT_USER, kKey, "ThemeColor", "123");
    // The same name under a second product's key, to show that the delete stops at the key it was
    // given.
    SaveSetting(HKEY_CURRENT_USER, other, "Build", "7");
    DeleteSetting(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Build", "0"), "0");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "ThemeColor", "-1"), "-1");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, other, "Build", "0"), "7");
    DeleteSetting(HKEY_CURRENT_USER, kKey);  // an absent key is no failure
    SaveSetting(HKEY_CURRENT_USER, kKey, "Build", "346");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Build", "0"), "346");
}

TEST_F(SettingsStoreTest, WritesReplaceTheFileAtomically) {
    SaveSetting(HKEY_CURRENT_USER, kKey, "A", "1");
    // Twenty more saves, so that a temporary file left behind by a save would show up in the count
    // below.
    for (int i = 0; i < 20; ++i) SaveSetting(HKEY_CURRENT_USER, kKey, "N" + std::to_string(i), std::to_string(i));
    // Nothing but the file and its lock remains in the folder.
    int others = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(UserFile()).parent_path())) {
        auto name = e.path().filename().string();
        if (name != "user.settings" && name != "user.settings.lock") ++others;
    }
    EXPECT_EQ(others, 0);
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "N19", "?"), "19");
}

TEST_F(SettingsStoreTest, ChangesByAnotherWriterAreSeen) {
    SaveSetting(HKEY_CURRENT_USER, kKey, "A", "1");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "A", "?"), "1");
    // Writes the file directly, without the store knowing. The next read must notice the new
    // content and not answer from what it saved before.
    WriteFile(UserFile(), "[" + kKey + "]\nsz A=2 from elsewhere\n");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "A", "?"), "2 from elsewhere");
}

struct DamagedFile {
    const char* what;
    std::string bytes;
};

// Puts each damaged file in place, reads from it, saves one new value and then checks that neither
// the good value nor the unreadable lines were lost.
TEST_F(SettingsStoreTest, DamagedFilesKeepWhatCanBeRead) {
    const std::string head = "[" + kKey + "]\n";
    const std::vector<DamagedFile> cases = {
        {"empty", ""},
        {"truncated mid-line", head + "sz Good=yes\nsz Cut=par"},
        {"truncated in an escape", head + "sz Good=yes\nsz Cut=ab\\"},
        {"not UTF-8", head + "sz Good=yes\nsz Bad=\xff\xfe\x80\n"},
        {"hand-edited lines", head + "hello world\nsz Good=yes\n!!\n= =\nzz Unknown=type\n"},
        {"no section", "sz Loose=1\n" + head + "sz Good=yes\r\n"},
        // Read as a line of its own (the CR before CR LF belongs to it); written
        // back without that CR it would start a section and take "New".
        {"section-like line with CR", head + "sz Good=yes\n[Other]\r\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(UserFile(), c.bytes);
        // Taken from the bytes, so a new case needs no expected value of its own. Of the cases
        // here just the empty file lacks the line and gives the default "no".
        const bool hasGood = c.bytes.find("Good=yes") != std::string::npos;
        EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Good", "no"), hasGood ? "yes" : "no");
        // A value that cannot be read gives the default, as does a name that the case does not
        // contain.
        EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Bad", "def"), "def");
        EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Unknown", "def"), "def");
        // A write keeps every line it could not read and every value it could.
        SaveSetting(HKEY_CURRENT_USER, kKey, "New", "1");
        EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Good", "no"), hasGood ? "yes" : "no");
        auto fresh = ReadFresh(UserFile(), "New");
        EXPECT_TRUE(fresh && fresh->data == "1") << "the written value is in its section for the next start";
        std::string after = ReadFile(UserFile());
        // The list covers the cases together; a text is looked for after the save if this case's
        // bytes held it before.
        for (const char* raw : {"hello world", "zz Unknown=type", "\xff\xfe\x80", "sz Loose=1"})
            if (c.bytes.find(raw) != std::string::npos) { EXPECT_NE(after.find(raw), std::string::npos) << raw; }
        // The next case starts without a file, so nothing saved here can help it pass.
        std::filesystem::remove(UserFile());
    }
}

TEST_F(SettingsStoreTest, EveryByteSurvivesAFreshStart) {
    // A Linux file name need not be UTF-8.
    const std::string name = "/home/u/\xFF\xFE.mkv";
    SaveSetting(HKEY_CURRENT_USER, kKey, "Good", "kept");
    SaveSetting(HKEY_CURRENT_USER, kKey, "LastFile", "/home/u/ok.mkv");
    SaveSetting(HKEY_CURRENT_USER, kKey, "LastFile", name);  // over a good value
    auto fresh = ReadFresh(UserFile(), "LastFile");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->data, name);
    // Odd bytes in one value must not cost the file its other values.
    ASSERT_TRUE(ReadFresh(UserFile(), "Good"));

    std::string every;
    // Byte b stands at index b, 0 to 255. The binary value takes the whole string, while the text
    // leaves out index 0 and keeps 255 bytes.
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    ASSERT_TRUE(store::WriteValue(store::Hive::CurrentUser, kKey, "Binary", {store::ValueType::Binary, every}));
    SaveSetting(HKEY_CURRENT_USER, kKey, "Text", every.substr(1));  // a text ends at NUL
    std::string broken = "\xC3(\xE2\x82\xF0\x9F\x98\xED\xA0\x80\xC0\xAF\xF5\x80\x80\x80 Ω";  // cut, surrogate, overlong
    SaveSetting(HKEY_CURRENT_USER, kKey, "Broken\xFF", broken);
    // Each byte stored as a value by itself, so a failure names the byte. From 128 up, a single
    // byte is not valid UTF-8 and needs an escape; 0 is left out because a text ends there.
    for (int b = 1; b < 256; ++b) SaveSetting(HKEY_CURRENT_USER, kKey, "B" + std::to_string(b), std::string(1, static_cast<char>(b)));

    const std::string file = ReadFile(UserFile());
    EXPECT_TRUE(vyx::platform::text::IsValidUtf8(file)) << "the file stays UTF-8";
    auto binary = ReadFresh(UserFile(), "Binary");
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->type, store::ValueType::Binary);
    EXPECT_EQ(binary->data, every);
    auto text = ReadFresh(UserFile(), "Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->data, every.substr(1));
    auto odd = ReadFresh(UserFile(), "Broken\xFF");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->data, broken);
    for (int b = 1; b < 256; ++b) {
        auto one = ReadFresh(UserFile(), "B" + std::to_string(b));
        ASSERT_TRUE(one) << b;
        EXPECT_EQ(one->data, std::string(1, static_cast<char>(b))) << b;
    }
    // Plain text is not escaped, so the file stays readable and can be edited by hand.
    EXPECT_NE(file.find("sz Good=kept"), std::string::npos);
    EXPECT_NE(file.find("Ω"), std::string::npos) << "well-formed characters are written as they are";
}

TEST_F(SettingsStoreTest, MachineValuesAreReadOnly) {
    // The file is written directly, since saving through the calls is what must have no effect
    // here.
    WriteFile(store::HiveFilePath(store::Hive::LocalMachine), "[SOFTWARE\\AviSynth]\nsz plugindir2_5=/opt/avs/plugins\n");
    EXPECT_EQ(GetSetting(HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth", "plugindir2_5", ""), "/opt/avs/plugins");
    SaveSetting(HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth", "plugindir2_5", "/elsewhere");
    DeleteSetting(HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth");
    EXPECT_EQ(GetSetting(HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth", "plugindir2_5", ""), "/opt/avs/plugins");
    // The same path under the user's hive is a separate place and has no such value.
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, "SOFTWARE\\AviSynth", "plugindir2_5", "none"), "none");
    // A hive number that is not known gives the default and does not fail.
    EXPECT_EQ(GetSetting(12345, kKey, "A", "unknown hive"), "unknown hive");
}

TEST_F(SettingsStoreTest, WallpaperComesFromTheDesktop) {
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", "none"), "none");
    // This one value comes from the function set here and not from the settings file. A source
    // that returns nothing, as further down, leads back to the default.
    store::SetWallpaperSource([] { return std::optional<std::string>("/usr/share/backgrounds/sky.png"); });
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", "none"),
              "/usr/share/backgrounds/sky.png");
    store::SetWallpaperSource([] { return std::optional<std::string>(); });
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", "none"), "none");
    // The source is set for the whole program, so it is taken out again before other tests run.
    store::SetWallpaperSource(nullptr);
}

}  // namespace

namespace {

TEST_F(SettingsStoreTest, SettingsFileTakesThePlaceOfTheStore) {
    const std::string file = Path("portable.ini");
    // With a file named as the last argument, save, read and delete work on that file and leave
    // the user's store alone.
    SaveSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "10", file);
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "26", file), "10");
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "26"), "26") << "the store is untouched";
    // A value of 600 characters has to come back whole, not cut at some buffer size.
    const std::string longText(600, 'x');
    SaveSetting(HKEY_CURRENT_USER, kKey, "Long", longText, file);
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "Long", "", file), longText);
    DeleteSetting(HKEY_CURRENT_USER, kKey, file);
    EXPECT_EQ(GetSetting(HKEY_CURRENT_USER, kKey, "ThemeStyle", "26", file), "26");
}

}  // namespace
