/*
 * Checks how tool paths are resolved, whether the core tools count as present and when AviSynth is
 * reported as installed. Each test lays out small dummy files in a temporary folder, then asks the
 * locator. The locator depends on process-wide state, namely Program(), PATH and the Wow64
 * override, so the fixture saves or resets these around every test. LoadToolPaths fills
 * Program().ToolPaths from the tools folder, and CheckCoreTools judges the paths stored by the
 * latest load, so the tests load again after changing files.
 */
#include <sys/stat.h>

#include "app/product_variant.h"
#include "app/tool_locator.h"
#include "platform/settings/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace modMain;

class ToolLocatorTest : public startup_test::TempFolderTest {
protected:
    // The base SetUp runs first because it prepares the folder that Path refers to.
    void SetUp() override {
        TempFolderTest::SetUp();
        // The trailing slash is needed, as tool names are appended directly.
        tools_ = Path("Tools/");
        std::filesystem::create_directories(tools_);
        // getenv gives null for an unset variable, which must not reach a std::string. An unset
        // PATH is thus restored as an empty one.
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", Path("bin").c_str(), 1);  // no installed tool interferes
        saved_ = Program();
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        SetWow64Override(std::nullopt);
        // Program() outlives the test, so the saved copy goes back to keep folders and variant
        // from leaking into the next one.
        Program() = saved_;
        TempFolderTest::TearDown();
    }
    // Search through PATH takes executable files only, while the tools folder accepts a file
    // without that bit.
    void Touch(const std::string& path, bool executable = false) {
        WriteFile(path, "x");
        if (executable) ::chmod(path.c_str(), 0755);
    }
    std::string tools_;
    std::string savedPath_;
    ProgramState saved_;
};

TEST_F(ToolLocatorTest, TwinsOnlyOn64BitAndWhenPresent) {
    Touch(tools_ + "ffmpeg.exe");
    Touch(tools_ + "ffmpeg_x64.exe");
    Touch(tools_ + "mencoder.exe");
    Touch(tools_ + "VSFilter_x64.dll");
    Program().ToolsFolder = tools_;

    SetWow64Override(false);
    LoadToolPaths();
    EXPECT_EQ(Program().ToolPaths.FFmpegPath, tools_ + "ffmpeg.exe");
    // Neither the plain DLL nor a 64-bit system is there, so the twin in the folder is passed over
    // and the plain name stands.
    EXPECT_EQ(Program().ToolPaths.VSFilterPath, tools_ + "VSFilter.dll");

    // The override alone changes nothing in the stored paths; they follow at the next load.
    SetWow64Override(true);
    LoadToolPaths();
    EXPECT_EQ(Program().ToolPaths.FFmpegPath, tools_ + "ffmpeg_x64.exe");
    EXPECT_EQ(Program().ToolPaths.MEncoderPath, tools_ + "mencoder.exe");
    EXPECT_EQ(Program().ToolPaths.VSFilterPath, tools_ + "VSFilter_x64.dll");
    EXPECT_EQ(Program().ToolPaths.ProducerPath, tools_ + "producer.exe") << "nothing found: the plain name";
}

// The tools folder is searched for the full name and for the name without ".exe", then PATH for an
// executable without the suffix. If nothing matches, the plain name in the tools folder is
// returned, so the result is never empty. A DLL is not sought in PATH, although an executable
// VSFilter lies there.
TEST_F(ToolLocatorTest, NamesWithoutExeThenPathAndFoldersCount) {
    Touch(tools_ + "mkvmerge");
    std::filesystem::create_directories(tools_ + "asfbin.exe");  // a folder named like the tool
    Touch(Path("bin/mencoder"), true);
    Touch(Path("bin/mp4box"));  // not executable: not taken
    Touch(Path("bin/VSFilter"), true);
    SetWow64Override(false);
    EXPECT_EQ(ResolveToolPath(tools_, "mkvmerge.exe", "mkvmerge_x64.exe"), tools_ + "mkvmerge");
    EXPECT_EQ(ResolveToolPath(tools_, "asfbin.exe", "asfbin_x64.exe"), tools_ + "asfbin.exe");
    EXPECT_EQ(ResolveToolPath(tools_, "mencoder.exe", "mencoder_x64.exe"), Path("bin/mencoder"));
    EXPECT_EQ(ResolveToolPath(tools_, "mp4box.exe", "mp4box_x64.exe"), tools_ + "mp4box.exe");
    EXPECT_EQ(ResolveToolPath(tools_, "VSFilter.dll", "VSFilter_x64.dll"), tools_ + "VSFilter.dll");
    Touch(tools_ + "mencoder.exe");
    EXPECT_EQ(ResolveToolPath(tools_, "mencoder.exe", "mencoder_x64.exe"), tools_ + "mencoder.exe")
        << "the tools folder comes before PATH";
}

TEST_F(ToolLocatorTest, CoreToolTests) {
    Program().ToolsFolder = tools_;
    SetWow64Override(false);
    LoadToolPaths();
    EXPECT_FALSE(CheckCoreTools(true));
    Touch(tools_ + "ffmpeg");
    for (const char* t : {"mencoder", "mp4box", "asfbin", "rmeditor"}) Touch(tools_ + t);
    // The earlier load stored fallback names ending in ".exe". The files just made have no suffix,
    // so only a new load finds them.
    LoadToolPaths();
    EXPECT_TRUE(CheckCoreTools(true));
    // The argument true leaves mkvmerge out of the check, and false requires it.
    EXPECT_FALSE(CheckCoreTools(false)) << "mkvmerge is still missing";
    Touch(tools_ + "mkvmerge.exe");
    LoadToolPaths();
    EXPECT_TRUE(CheckCoreTools(false)) << "the producer is not part of the test";
}

TEST_F(ToolLocatorTest, AviSynthNeverInVariantsWithoutScripts) {
    // The plug-in folder value and the DLL are both in place, so for the codes below only the
    // variant can turn the answer to false.
    WriteFile(vyx::platform::settings::HiveFilePath(vyx::platform::settings::Hive::LocalMachine),
              "[SOFTWARE\\AviSynth]\nsz plugindir2_5=" + Path("plugins") + "\n");
    Touch(Path("plugins/DirectShowSource.dll"));
    for (int code : {0, 4, 5, 9, 10, 12, 21}) {
        Program().ProductVariant = code;
        EXPECT_FALSE(IsAviSynthInstalled()) << code;
    }
    // Now the variant would allow AviSynth, but the settings folder is switched to one without the
    // value.
    Program().ProductVariant = MainVariant;
    ::unsetenv("VYX_CONFIG_HOME");
    ::setenv("VYX_CONFIG_HOME", Path("empty").c_str(), 1);
    EXPECT_FALSE(IsAviSynthInstalled()) << "no plug-in folder value";
}

}  // namespace
