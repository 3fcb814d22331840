/*
 * Runs the program's start from end to end and checks the outcome, the global state, the stored
 * settings, the log and the files left behind. A test first places a core tool or a package,
 * stores settings and adjusts hooks or build values, then calls Start once per case. The cases
 * cover the reset for a new build and its pause, the splash, the tool package, the variants and
 * the profile list. Settings and files last from one case of a loop to the next, so loops that
 * need a fresh start clear them by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/whole_file.h"
#include "platform/runtime/vb.h"
#include "app/build_values.h"
#include "app/file_routines.h"
#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "app/tool_package.h"
#include "tests/app/start_fixture.h"

namespace startseq {
namespace {

using modMain::Program;

std::string Get(const std::string& name, const std::string& def = "<none>") {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, name, def);
}
// Takes the key path as an argument because values are stored before Start, when the fresh state
// does not have one yet.
void Put(const std::string& keyPath, const std::string& name, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, keyPath, name, value);
}
std::string MainKey() { return modRegistry::BuildSettingsKeyPath("VYX"); }

class StartSequence : public StartFixture {};

TEST_F(StartSequence, FirstStartIsANewBuildThatResetsAndWritesBuild) {
    PlaceCoreTool();
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_TRUE(Program().SettingsWereReset);
    // No time passes during this start, so the whole 500 ms is left to pause.
    EXPECT_EQ(pauses_, std::vector<std::uint32_t>{500});
    EXPECT_EQ(Get("Build"), std::to_string(modMain::kRevision));
    EXPECT_EQ(Program().PlayerStyle, 2);
    EXPECT_EQ(Program().ThemeStyle, 26);
    EXPECT_EQ(Program().ToolsFolder, ProgramFolder() + "Tools/");
    EXPECT_EQ(Program().ToolPaths.FFmpegPath, ProgramFolder() + "Tools/ffmpeg");
    EXPECT_TRUE(Program().CoreToolsPresent);
    EXPECT_EQ(mainOpened_, 1);
    EXPECT_EQ(editorOpened_, 0);
    EXPECT_TRUE(boxes_.empty());

    // Every step is logged, in the order of the sequence.
    const std::vector<std::string> expected = {"----- Main Load -----", "当前时区：+8", "初始化通用控件", "载入语言",
                                               "全局变量 初始化", "版本信息 初始化，取得版本代码", "指定设置源",
                                               "载入版本信息", "指定特殊界面绘制", "设置默认工具目录", "载入工具路径",
                                               "初次核实基础核心工具是否存在", "获得工具安装包", "甄别版本更新: True",
                                               "加载版本", "加载方案", "开始加载界面"};
    std::vector<std::string> log = LogTexts();
    // Walks the log once and moves on only when the next expected line turns up. Other lines may
    // stand in between, but a missing or misplaced one stops the count short, and that line is
    // named in the failure.
    std::size_t at = 0;
    for (const auto& line : log) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing or out of order: " << (at < expected.size() ? expected[at] : "");
}

// The reset's pause runs while the first window is built: the window opens
// with the settings reset and Build written, and only what is left of the
// 500 ms is paused, by the window's load before it closes a splash, or by the
// start once the window is open.
TEST_F(StartSequence, TheResetPauseRunsWhileTheFirstWindowIsBuilt) {
    struct Case {
        const char* what;
        bool splash;
        std::uint32_t loadMs;
        // Pauses expected while the window loads, and those expected after it has opened. A load
        // of 200 ms leaves 500 - 200 = 300, and one of 700 ms leaves nothing.
        std::vector<std::uint32_t> inLoad, after;
    };
    const Case cases[] = {
        {"no splash, a quick load", false, 200, {}, {300}},
        {"no splash, a slow load", false, 700, {}, {}},
        {"splash, a quick load", true, 200, {300}, {}},
        {"splash, a slow load", true, 700, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case stored the current Build, which would make this start an ordinary one
        // without a reset.
        modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, MainKey());
        Program() = modMain::ProgramState{};
        pauses_.clear();
        PlaceCoreTool();
        // A leftover value whose absence at the opening of the window proves that the key was
        // deleted before that.
        Put(MainKey(), "Stale", "1");
        hooks_.timeZone = [this, &c] {
            // This time passes before the reset, so it does not shorten the 500 ms.
            if (c.splash) host_.Advance(200);  // a slow start shows the splash
            return modMain::TimeZoneAnswer{0, -480};
        };
        std::vector<std::uint32_t> inLoad;
        bool resetWhenOpened = false;
        std::string buildWhenOpened, staleWhenOpened;
        // Runs inside Start and stands for the window's load: it notes what is already settled,
        // lets the load time pass and, with a splash open, takes the pause before closing it.
        hooks_.openMainWindow = [&] {
            resetWhenOpened = Program().SettingsWereReset;
            buildWhenOpened = Get("Build");
            staleWhenOpened = Get("Stale");
            EXPECT_TRUE(pauses_.empty()) << "paused before the window was built";
            host_.Advance(c.loadMs);
            if (Program().SplashShown) {
                modMain::TakeResetPause();
                // The first call uses the pause up. If it did not, the splash cases would record a
                // second entry.
                modMain::TakeResetPause();  // a second call pauses no more
                inLoad = pauses_;
                hooks_.closeSplash();
            }
        };
        Start();
        EXPECT_TRUE(resetWhenOpened);
        EXPECT_EQ(buildWhenOpened, std::to_string(modMain::kRevision));
        EXPECT_EQ(staleWhenOpened, "<none>");
        EXPECT_EQ(inLoad, c.inLoad);
        // The list holds all pauses in order, so whatever lies behind those noted during the load
        // was made afterwards by the start.
        std::vector<std::uint32_t> after(pauses_.begin() + static_cast<std::ptrdiff_t>(inLoad.size()), pauses_.end());
        EXPECT_EQ(after, c.after);
    }
}

// The stored build 50 is older than this one. Both styles return to their defaults, and the stored
// texts are gone rather than overwritten.
TEST_F(StartSequence, NewBuildDeletesTheWholeKey) {
    PlaceCoreTool();
    Put(MainKey(), "Build", "50");
    Put(MainKey(), "PlayerStyle", "5");
    Put(MainKey(), "ThemeStyle", "3");
    Start();
    EXPECT_EQ(Program().PlayerStyle, 2);
    EXPECT_EQ(Program().ThemeStyle, 26);
    EXPECT_EQ(Get("PlayerStyle"), "<none>");
    EXPECT_TRUE(Logged("甄别版本更新: True"));
}

// The same old build 50 as above, but with the reset switched off by the user's setting. The
// stored styles, colour and folder then reach the program state, and only Build is brought up to
// date.
TEST_F(StartSequence, InitialNewSettingOffKeepsStoredValues) {
    ::mkdir(Path("mytools").c_str(), 0755);
    // The tool lies only in the stored folder, so the start can succeed only if that folder is
    // really used.
    WriteFile(Path("mytools/ffmpeg"), "x");
    Put(MainKey(), "Build", "50");
    // The setting holds a word of the interface language, so it is taken from the language module
    // instead of being spelled out.
    Put(MainKey(), "InitialNewSetting", modLanguage::NoWord());
    Put(MainKey(), "PlayerStyle", "3");
    Put(MainKey(), "ThemeStyle", "7");
    Put(MainKey(), "ThemeTransparent", "1");
    Put(MainKey(), "ThemeColor", "255");
    Put(MainKey(), "ToolsFolder", Path("mytools"));  // no trailing separator
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_FALSE(Program().SettingsWereReset);
    EXPECT_TRUE(pauses_.empty());
    EXPECT_EQ(Program().PlayerStyle, 3);
    EXPECT_EQ(Program().ThemeStyle, 7);
    EXPECT_EQ(Program().ThemeTransparent, 1);
    EXPECT_EQ(Program().ThemeColors.ThemeBaseColor, 255);
    // The separator is added on loading, since tool names are appended directly to the folder.
    EXPECT_EQ(Program().ToolsFolder, Path("mytools") + "/");
    EXPECT_EQ(Get("Build"), std::to_string(modMain::kRevision));  // rewritten at every start
    EXPECT_EQ(Get("PlayerStyle"), "3");
    EXPECT_TRUE(Logged("甄别版本更新: False"));
}

// Only a stored number below the current revision asks for a reset. An equal or higher one does
// not, so going back to an older program keeps the settings, while a text that is no number counts
// as old.
TEST_F(StartSequence, StoredBuildDecidesNewBuild) {
    struct Case {
        const char* stored;
        bool newBuild;
    };
    const std::string revision = std::to_string(modMain::kRevision);
    const std::string below = std::to_string(modMain::kRevision - 1);
    const std::string above = std::to_string(modMain::kRevision + 150);
    // The pointers refer to the strings above, which have to live as long as this table.
    const Case cases[] = {{"0", true}, {below.c_str(), true}, {revision.c_str(), false}, {above.c_str(), false},
                          {"abc", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, MainKey());
        Program() = modMain::ProgramState{};
        PlaceCoreTool();
        Put(MainKey(), "Build", c.stored);
        Start();
        EXPECT_EQ(Program().SettingsWereReset, c.newBuild);
    }
}

// The check comes before the settings are touched: Build stays missing and the variant is not
// loaded. The splash that was open is closed on this way out too.
TEST_F(StartSequence, MissingCoreToolShowsTheWarningAndWritesNothing) {
    host_.Advance(0);
    hooks_.timeZone = [this] {
        host_.Advance(200);  // a slow start: the splash is shown
        return modMain::TimeZoneAnswer{0, -480};
    };
    EXPECT_EQ(Start(), modMain::StartOutcome::CoreToolMissing);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].prompt, "遗失重要程序组件，请重新下载安装软件。\r\nCode: 00x0834");
    EXPECT_EQ(boxes_[0].style, 48u);
    EXPECT_EQ(boxes_[0].title, "VYX");
    EXPECT_EQ(splashShown_, 1);
    EXPECT_EQ(splashClosed_, 1);
    EXPECT_FALSE(Program().SplashShown);
    EXPECT_EQ(mainOpened_, 0);
    EXPECT_EQ(Get("Build"), "<none>");
    EXPECT_FALSE(Logged("加载版本"));
}

// 200 ms is slow enough for a splash and exactly 150 is not. An argument suppresses it even for a
// slow start.
TEST_F(StartSequence, SplashOnlyForASlowStartWithoutArguments) {
    struct Case {
        std::uint32_t spent;
        std::vector<std::string> args;
        int shown;
    };
    // The slow case stands first, while the settings are still empty, so there is a reset whose
    // progress the splash can show.
    const Case cases[] = {{200, {}, 1}, {150, {}, 0}, {200, {"/tmp/a.avi"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spent);
        Program() = modMain::ProgramState{};
        splashShown_ = 0;
        splashTexts_.clear();
        PlaceCoreTool();
        hooks_.timeZone = [this, spent = c.spent] {
            host_.Advance(spent);
            return modMain::TimeZoneAnswer{1, 0};
        };
        Start(c.args);
        EXPECT_EQ(splashShown_, c.shown);
        // Without the splash every progress call is skipped.
        EXPECT_EQ(splashTexts_.empty(), c.shown == 0);
    }
}

TEST_F(StartSequence, SplashReportsTheResetOfANewBuild) {
    PlaceCoreTool();
    hooks_.timeZone = [this] {
        host_.Advance(300);
        return modMain::TimeZoneAnswer{0, 0};
    };
    Start();
    // Exactly two reports: the opening text in the theme's own colour, chosen by -1, and the
    // notice of the reset in a lightened red.
    ASSERT_EQ(splashTexts_.size(), 2u);
    EXPECT_EQ(splashTexts_[0], "正在初始化");
    EXPECT_EQ(splashColours_[0], -1);
    EXPECT_EQ(splashTexts_[1], "新版本设置已经初始化。");
    EXPECT_EQ(splashColours_[1], modMain::AdjustBrightness(0x0000FF, 0.25f));
}

// Tests for the package that lies beside the program. They place no core tool, so the start
// succeeds only if unpacking delivers one.
class ToolPackage : public StartFixture {
protected:
    // A package of the given entries; returns its size.
    std::uint64_t MakePackage(const std::vector<std::pair<std::string, std::string>>& entries) {
        clsFilePKZ pkz;
        pkz.SetFilename(ProgramFolder() + build_.ToolPackageName);
        EXPECT_TRUE(pkz.CreateAchive());
        for (const auto& [name, bytes] : entries) {
            EXPECT_TRUE(pkz.AddByteFile(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
        }
        // The header is brought up to date after the last entry, and the size is read once the
        // file is closed and has its final length. The start compares that size with
        // ToolPackageSize.
        EXPECT_TRUE(pkz.UpDateHeader());
        pkz.CloseAchive();
        struct stat st{};
        ::stat((ProgramFolder() + build_.ToolPackageName).c_str(), &st);
        return static_cast<std::uint64_t>(st.st_size);
    }
    std::string Package() const { return ProgramFolder() + build_.ToolPackageName; }
    // Progress texts reach the hook only while a splash is shown, so a test that reads them needs
    // a start of more than 150 ms.
    void SlowStart() {
        hooks_.timeZone = [this] {
            host_.Advance(200);
            return modMain::TimeZoneAnswer{0, 0};
        };
    }
};

TEST_F(ToolPackage, AGoodPackageIsUnpackedWithProgressAndDeleted) {
    build_.ToolPackageSize = MakePackage({{"ffmpeg.exe", "tool"}, {"readme.txt", "r"}, {"presets/a.txt", "a"}});
    SlowStart();
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_TRUE(Exists(ProgramFolder() + "Tools/ffmpeg.exe"));
    EXPECT_TRUE(Exists(ProgramFolder() + "Tools/presets/a.txt"));
    EXPECT_FALSE(Exists(Package()));
    // There may be more than three, as the reset of a new build reports after the unpacking.
    ASSERT_GE(splashTexts_.size(), 3u);
    // 1/3 and 2/3 of 100 round to the nearest whole number.
    EXPECT_EQ(splashTexts_[0], "正在初始化工具 33%");
    EXPECT_EQ(splashTexts_[1], "正在初始化工具 67%");
    EXPECT_EQ(splashTexts_[2], "正在初始化工具 100%");
    EXPECT_EQ(splashColours_[0], modMain::AdjustBrightness(0x00FF00, 0.25f));
    EXPECT_TRUE(boxes_.empty());
}

// One byte off is enough for the package to be left alone, and the start then fails for want of
// the tool.
TEST_F(ToolPackage, AWrongSizeIsNeitherUnpackedNorDeleted) {
    build_.ToolPackageSize = MakePackage({{"ffmpeg.exe", "tool"}}) + 1;
    EXPECT_EQ(Start(), modMain::StartOutcome::CoreToolMissing);
    EXPECT_TRUE(Exists(Package()));
    EXPECT_FALSE(Exists(ProgramFolder() + "Tools/ffmpeg.exe"));
    EXPECT_EQ(boxes_.size(), 1u);
}

// The size agrees on purpose, so the signature alone decides. Unlike a package of the wrong size,
// this one is removed.
TEST_F(ToolPackage, AWrongSignatureIsDeletedUnread) {
    const std::string bytes = "ZIP-not-a-package-at-all";
    WriteFile(Package(), bytes);
    build_.ToolPackageSize = bytes.size();
    EXPECT_EQ(Start(), modMain::StartOutcome::CoreToolMissing);
    EXPECT_FALSE(Exists(Package()));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ToolPackage, ACountBeyondTheDataEndsAtTheLastEntry) {
    MakePackage({{"ffmpeg.exe", "tool"}});
    std::string bytes = vyx::platform::files::ReadFileBytes(Package()).value_or("");
    // The entry count is stored low byte first at offset 4, so FF FF FF 7F reads as the largest
    // positive 32-bit number. The length of the file does not change.
    bytes[4] = bytes[5] = bytes[6] = '\xFF';
    bytes[7] = '\x7F';  // claims 0x7FFFFFFF entries
    WriteFile(Package(), bytes);
    build_.ToolPackageSize = bytes.size();
    // The one real entry was unpacked before the data ran out, so the damage is logged and the
    // start goes on with the tool it has.
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_TRUE(Exists(ProgramFolder() + "Tools/ffmpeg.exe"));
    EXPECT_FALSE(Exists(Package()));
    EXPECT_TRUE(Logged("工具安装包已损坏: " + Package()));
    EXPECT_LE(splashTexts_.size(), 3u);
}

// Unpacking succeeds and the package is removed, yet the core tool is looked for again afterwards
// and its absence still ends the start.
TEST_F(ToolPackage, APackageWithoutTheCoreToolStillEndsTheStart) {
    build_.ToolPackageSize = MakePackage({{"mencoder.exe", "m"}});
    EXPECT_EQ(Start(), modMain::StartOutcome::CoreToolMissing);
    EXPECT_TRUE(Exists(ProgramFolder() + "Tools/mencoder.exe"));
    EXPECT_FALSE(Exists(Package()));
}

// The bin folder is the only entry of PATH here. The tool is made executable, and its path is
// taken from there because the tools folder has none.
TEST_F(StartSequence, CoreToolFoundOnPath) {
    WriteFile(Path("bin/ffmpeg"), "#!/bin/sh\n");
    ::chmod(Path("bin/ffmpeg").c_str(), 0755);
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_EQ(Program().ToolPaths.FFmpegPath, Path("bin/ffmpeg"));
}

// Failing to store is logged and not fatal: the first window opens with the default styles.
TEST_F(StartSequence, UnwritableSettingsGoOnWithDefaults) {
    // A settings home that is a file: nothing can be stored below it.
    WriteFile(Path("blocked"), "file");
    ::setenv("VYX_CONFIG_HOME", Path("blocked").c_str(), 1);
    PlaceCoreTool();
    EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
    EXPECT_EQ(Program().ThemeStyle, 26);
    EXPECT_TRUE(Logged("设置无法保存: Build"));
    EXPECT_EQ(mainOpened_, 1);
}

// The caption variant opens the editor instead of the main window, the trimming variant has a
// title without the version, and the unknown code 99 is treated like the main variant.
TEST_F(StartSequence, WindowTitleAndFirstWindowByVariant) {
    struct Case {
        std::int32_t variant;
        std::string title;
        int main;
        int editor;
    };
    const std::string version = "1.0 Build " + std::to_string(modMain::kRevision);
    const Case cases[] = {{modMain::MainVariant, "VYX " + version, 1, 0},
                          {modMain::TrimVariant, "VYX Trimmer", 1, 0},
                          {modMain::CaptionTimingVariant, "VYX Subtitle Timer " + version, 0, 1},
                          {99, "VYX " + version, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        Program() = modMain::ProgramState{};
        mainOpened_ = editorOpened_ = 0;
        PlaceCoreTool();
        build_.ProductVariant = c.variant;
        EXPECT_EQ(Start(), modMain::StartOutcome::FirstWindowOpened);
        EXPECT_EQ(Program().WindowTitle, c.title);
        EXPECT_EQ(Program().VersionText, version);
        EXPECT_EQ(Program().TaskListCap, 3000);
        EXPECT_EQ(mainOpened_, c.main);
        EXPECT_EQ(editorOpened_, c.editor);
    }
}

// Minutes divided by 60 with the sign reversed, so -330 gives 5.5. The plus is fixed text, which
// is why 300 comes out as "+-5".
TEST_F(StartSequence, TimeZoneLine) {
    EXPECT_EQ(modMain::TimeZoneLogLine(-480), "当前时区：+8");
    EXPECT_EQ(modMain::TimeZoneLogLine(-330), "当前时区：+5.5");
    EXPECT_EQ(modMain::TimeZoneLogLine(300), "当前时区：+-5");
    EXPECT_EQ(modMain::TimeZoneLogLine(0), "当前时区：+0");
    PlaceCoreTool();
    hooks_.timeZone = [] { return modMain::TimeZoneAnswer{1, -480}; };  // a daylight-saving rule
    Start();
    // A search from the end limited to position 0 finds the text only at the start of a line, so
    // this checks that no line begins with it.
    for (const auto& line : LogTexts()) EXPECT_EQ(line.rfind("当前时区", 0), std::string::npos) << line;
}

// One profile file and what the start makes of it: the names joined by "|", the number of lines
// kept, and whether the list is switched on.
struct ProfileCase {
    const char* name;
    std::optional<std::string> file;  // no value: no file
    std::string names;
    std::size_t lines;
    bool enabled;
};

class ProfileList : public StartFixture, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileList, ReadAtStart) {
    const ProfileCase& c = GetParam();
    PlaceCoreTool();
    if (c.file) WriteFile(ProgramFolder() + "vyx.pfs", *c.file);
    Start();
    EXPECT_EQ(Program().ProfileNames, c.names);
    EXPECT_EQ(Program().BuiltInProfileLines.size(), c.lines);
    EXPECT_EQ(Program().VariantFeatures.ProfileListEnabled, c.enabled);
}

// The line count takes in the header and an empty end: a header alone gives 2, two profiles give
// 4. The file "ragged" lacks its last line break and still counts 4, its line without fields being
// kept but not named. The user's own entry heads the names after a valid header, but the list is
// enabled only once a profile follows.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileList,
    ::testing::Values(ProfileCase{"missing", std::nullopt, "", 0, false},
                      ProfileCase{"empty", std::string(), "", 0, false},
                      ProfileCase{"wrong_header", std::string("ABC\r\n1,通用视频方案,x\r\n"), "", 0, false},
                      ProfileCase{"header_only", std::string("VYX 1\r\n"), "用户自定义设置方案", 2, false},
                      ProfileCase{"two_profiles", std::string("VYX 1\r\n1,通用视频方案,a\r\n2,通用手机方案,b\r\n"),
                                  "用户自定义设置方案|通用视频方案|通用手机方案", 4, true},
                      ProfileCase{"ragged", std::string("VYX 1\r\nno fields here\r\n3,其他手机方案"),
                                  "用户自定义设置方案|其他手机方案", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The list shipped beside the program: every line after the header is a
// named profile, and reading it logs no skipped line.
TEST_F(StartSequence, TheShippedProfileListReadsWithoutASkippedLine) {
    PlaceCoreTool();
    const std::string shipped =
        modMain::ReadTextFile((std::filesystem::path(VYX_TEST_DATA) / "../../../app/vyx.pfs").lexically_normal().string());
    ASSERT_FALSE(shipped.empty());
    WriteFile(ProgramFolder() + "vyx.pfs", shipped);
    Start();
    const auto& lines = Program().BuiltInProfileLines;
    // More than header and end, so the loop below has at least one profile to look at.
    ASSERT_GT(lines.size(), 2u);
    // With n profiles there are n + 2 lines, and n + 1 names because the user's own entry comes
    // first. The two sides differ as soon as one line is not taken as a profile.
    EXPECT_EQ(vyx::vb::Split(Program().ProfileNames, "|").size(), lines.size() - 1) << "header and end are no profile";
    // Starts behind the header and stops before the empty end.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_GE(vyx::vb::Split(lines[i], ",").size(), 9u) << "line " << i << ": " << lines[i];
    for (const auto& line : LogTexts()) EXPECT_EQ(line.find("已跳过"), std::string::npos) << line;
}

// The file is valid and would be read for the main variant, so the empty result comes from the
// variant's switch alone.
TEST_F(StartSequence, ProfileListIgnoredWhenTheVariantHasNone) {
    PlaceCoreTool();
    WriteFile(ProgramFolder() + "vyx.pfs", "VYX 1\r\n1,通用视频方案,a\r\n");
    build_.ProductVariant = modMain::HandsetVariant;
    Start();
    EXPECT_TRUE(Program().ProfileNames.empty());
    EXPECT_FALSE(Program().VariantFeatures.ProfileListEnabled);
}

}  // namespace
}  // namespace startseq
