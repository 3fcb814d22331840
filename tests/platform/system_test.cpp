/*
 * Checks the system layer in two ways: parsers and formatters get literal text and are judged by
 * their result alone, while code that reads the environment, the disk or starts programs runs
 * mostly against a temp folder. Small shell scripts written there stand in for the desktop's
 * opener and report back through a marker file or their exit code. The power and launcher tests
 * install a recording double for the whole process and pass null when done. Environment variables
 * and those two doubles are process-wide, so tests that change them must not run at the same time
 * in one process.
 */
#include "platform/files/file_info.h"
#include "platform/files/folders.h"
#include "platform/files/whole_file.h"
#include "platform/system/desktop_entry.h"
#include "platform/system/power_actions.h"
#include "platform/system/shell_launcher.h"
#include "platform/system/system_info.h"
#include "platform/system/user_folders.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <thread>

using namespace vyx::platform::system;
using vyx::testing::TempDir;
namespace files = vyx::platform::files;

namespace {
// Points HOME and XDG_CONFIG_HOME into a temp folder for one test.
struct FakeHome {
    // Declared first and so destroyed last: the variables are put back while the folder object
    // still exists.
    TempDir dir;
    // Copies, because the pointers getenv returns may go stale with the setenv and unsetenv calls
    // that follow.
    std::string oldHome, oldConfig, oldData;
    bool hadConfig, hadData;
    FakeHome() {
        oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        hadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
        if (hadConfig) oldConfig = std::getenv("XDG_CONFIG_HOME");
        hadData = std::getenv("XDG_DATA_HOME") != nullptr;
        if (hadData) oldData = std::getenv("XDG_DATA_HOME");
        setenv("HOME", dir.path().c_str(), 1);
        // With both XDG variables unset, lookups fall back to .config and .local/share under the
        // fake HOME instead of the real user's folders.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    ~FakeHome() {
        setenv("HOME", oldHome.c_str(), 1);
        if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        if (hadData) setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    }
};
}  // namespace

TEST(UserFolders, ParsesUserDirsFile) {
    // The second line tests UTF-8, the third escaped quotes, a trailing slash and a CR before the
    // line feed, the fourth $HOME with nothing after it. The last three must be dropped: a
    // relative path, a missing closing quote, and $HOMEX, which only begins like $HOME.
    auto dirs = ParseUserDirs(
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/\xE6\xA1\x8C\xE9\x9D\xA2\"\n"
        "XDG_VIDEOS_DIR=\"/data/my \\\"videos\\\"/\"\r\n"
        "XDG_MUSIC_DIR=\"$HOME\"\n"
        "XDG_PICTURES_DIR=relative/ignored\n"
        "XDG_BROKEN_DIR=\"$HOME/unterminated\n"
        "XDG_HOMEX_DIR=\"$HOMEX/x\"\n",
        "/home/u");
    EXPECT_EQ(dirs["DESKTOP"], "/home/u/\xE6\xA1\x8C\xE9\x9D\xA2");
    EXPECT_EQ(dirs["VIDEOS"], "/data/my \"videos\"");
    EXPECT_EQ(dirs["MUSIC"], "/home/u");
    // Asked with count, since operator[] would add the missing key and hide the difference between
    // absent and empty.
    EXPECT_EQ(dirs.count("PICTURES"), 0u);
    EXPECT_EQ(dirs.count("BROKEN"), 0u);
    EXPECT_EQ(dirs.count("HOMEX"), 0u);
}

TEST(UserFolders, SpecialFoldersFromConfigAndFallbacks) {
    FakeHome home;
    const std::string h = home.dir.path();
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::Desktop), h + "/Desktop");  // no user-dirs.dirs
    files::CreateFolders(h + "/.config");
    files::WriteFileBytes(h + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // Same call as before the file was written, so the answer must follow the file and not be
    // remembered from the first call.
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::Desktop), h + "/Schreibtisch");
    // The file names only the desktop; a folder it leaves out still gets its default.
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::Videos), h + "/Videos");
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::SendTo), h + "/.local/share/applications");
    EXPECT_FALSE(files::PathExists(h + "/Schreibtisch"));  // never created
    setenv("XDG_DATA_HOME", "relative", 1);                // invalid: ignored
    EXPECT_EQ(DataHome(), h + "/.local/share");
    EXPECT_EQ(SpecialFolderFromNumber(16), SpecialFolder::Desktop);
    EXPECT_EQ(SpecialFolderFromNumber(9), SpecialFolder::SendTo);
    EXPECT_EQ(SpecialFolderFromNumber(14), SpecialFolder::Videos);
    EXPECT_FALSE(SpecialFolderFromNumber(999));
}

TEST(DesktopEntry, ExecQuotingRoundTrips) {
    // The second sample holds the characters that need quoting or escaping in Exec: space, double
    // quote, dollar, backquote, backslash, and the percent sign that otherwise starts a field
    // code.
    std::vector<std::vector<std::string>> samples = {
        {"/opt/vyx/vyx"},
        {"/opt/my tools/vyx", "--file", "a \"b\" $c `d` \\e 100%"},
        {"/x", "\xE4\xB8\xAD\xE6\x96\x87 \xE8\xA7\x86\xE9\xA2\x91.mp4", "semi;colon|pipe&amp"},
    };
    for (const bool files : {false, true}) {
        for (const auto& args : samples) {
            DesktopEntry e;
            e.name = "VYX";
            e.exec = args;
            e.takesFiles = files;  // " %F" after the arguments, which stay as they were
            if (files) e.mimeTypes = {"video/mp4", "audio/mpeg"};
            auto back = ParseDesktopEntry(FormatDesktopEntry(e));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->exec, args);
            EXPECT_EQ(back->takesFiles, files);
            EXPECT_EQ(back->mimeTypes, e.mimeTypes);
        }
    }
    // The two spellings of mkv give one entry, the unknown ending gives none, and the order is
    // that of first appearance.
    EXPECT_EQ(MimeTypesOfNames({"x.mkv", "x.MKV", "x.no-such-type", "x.srt"}),
              (std::vector<std::string>{"video/x-matroska", "application/x-subrip"}));
    // A field code such as %f is dropped as an argument, while %% stands for a plain percent sign,
    // so %%u comes back as the text %u.
    EXPECT_EQ(SplitExec("vyx %f --x %%u"), (std::vector<std::string>{"vyx", "--x", "%u"}));
    EXPECT_FALSE(SplitExec("\"unterminated"));
}

TEST(DesktopEntry, WriteReadAndTargets) {
    TempDir dir;
    DesktopEntry e;
    e.name = "\xE5\xAA\x92\xE4\xBD\x93 VYX";
    // The format is line based, so the line feed has to be escaped on writing, or the second half
    // would become a line of its own.
    e.comment = "line one\nline two";
    e.exec = {"/opt/vyx dir/vyx"};
    e.workingFolder = "/opt/vyx dir";
    e.icon = "/opt/vyx dir/vyx.png";
    std::string path = dir.file("VYX.desktop");
    ASSERT_TRUE(WriteDesktopEntry(path, e));
    struct stat st {};
    stat(path.c_str(), &st);
    // The owner's execute bit must be set by the writer itself; the test never calls chmod on this
    // file.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    auto back = ReadDesktopEntry(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, e.name);
    EXPECT_EQ(back->comment, e.comment);
    EXPECT_EQ(back->workingFolder, e.workingFolder);
    EXPECT_EQ(back->icon, e.icon);
    EXPECT_EQ(DesktopEntryTarget(*back), "/opt/vyx dir/vyx");

    auto link = ParseDesktopEntry("[Desktop Entry]\nType=Link\nName=x\nURL=file:///home/u/My%20Videos/a.mp4\n");
    ASSERT_TRUE(link);
    // For a link the target is the URL turned back into a path: the scheme is removed and %20
    // becomes a space.
    EXPECT_EQ(DesktopEntryTarget(*link), "/home/u/My Videos/a.mp4");
    EXPECT_FALSE(ParseDesktopEntry("not a desktop file"));
    EXPECT_FALSE(ReadDesktopEntry(dir.file("missing.desktop")));
    // keys of other groups do not count
    auto other = ParseDesktopEntry("[Desktop Entry]\nExec=/a\n[Desktop Action x]\nExec=/b\n");
    // If groups were not kept apart, the later Exec of the action would overwrite /a with /b.
    EXPECT_EQ(DesktopEntryTarget(*other), "/a");
}

TEST(SystemInfo, FixedAnswers) {
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_EQ(Is64BitBuild(), sizeof(void*) == 8);
    auto v = WindowsVersion();
    // Major times ten plus minor: 6.1 gives 61, and 10.0 gives 100.
    EXPECT_GE(v.major * 10 + v.minor, 61u);  // "Windows 7 and later" features are on
    EXPECT_FALSE(ProgramFilePath().empty());
    EXPECT_TRUE(files::IsExistingFile(ProgramFilePath()));
    EXPECT_TRUE(files::IsExistingFolder(ProgramFolder()));
    EXPECT_TRUE(files::IsExistingFolder(SystemLibraryFolder()));
}

TEST(SystemInfo, CpuTimes) {
    auto t = ParseCpuTimes("cpu  100 5 50 800 20 1 2 3 7 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(t);
    // Idle is the fourth plus the fifth value, 800 + 20 = 820. The total adds the first eight, 100
    // + 5 + 50 + 800 + 20 + 1 + 2 + 3 = 981; the guest time of 7 is left out because Linux already
    // counts it in user time.
    EXPECT_EQ(t->idle, 820u);
    EXPECT_EQ(t->total, 981u);
    EXPECT_FALSE(ParseCpuTimes("intr 1 2 3"));
    EXPECT_FALSE(ParseCpuTimes(""));
    EXPECT_TRUE(ReadCpuTimes());
}

TEST(PowerActions, CommandsAndRecordingDouble) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PowerActionCommand(PowerAction::Shutdown, ""), (V{"systemctl", "poweroff"}));
    EXPECT_EQ(PowerActionCommand(PowerAction::Restart, ""), (V{"systemctl", "reboot"}));
    EXPECT_EQ(PowerActionCommand(PowerAction::Standby, ""), (V{"systemctl", "suspend"}));
    EXPECT_EQ(PowerActionCommand(PowerAction::Hibernate, ""), (V{"systemctl", "hibernate"}));
    EXPECT_EQ(PowerActionCommand(PowerAction::LogOff, "c2"), (V{"loginctl", "terminate-session", "c2"}));
    // Logging off needs a session id, and one with a space and an option in it is refused, so
    // nothing but a plain id reaches loginctl.
    EXPECT_FALSE(PowerActionCommand(PowerAction::LogOff, ""));
    EXPECT_FALSE(PowerActionCommand(PowerAction::LogOff, "1 --all"));

    auto rec = std::make_shared<RecordingPowerController>();
    // Has to come before the request below, which must land in the list of the double and not act
    // on the machine.
    SetPowerController(rec);
    EXPECT_TRUE(CurrentPowerController().Request(PowerAction::Hibernate));
    EXPECT_EQ(rec->requests, std::vector<PowerAction>{PowerAction::Hibernate});
    SetPowerController(nullptr);
}

TEST(ShellLauncher, StartsTheOpenerAndReapsIt) {
    TempDir dir;
    std::string marker = dir.file("opened");
    std::string script = dir.file("fake-open");
    files::WriteFileBytes(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    chmod(script.c_str(), 0755);
    {
        XdgOpenLauncher launcher(script);
        // Space, bar and dollar must arrive in $1 unchanged, which holds only if no shell parses
        // the path on the way.
        EXPECT_TRUE(launcher.Open("/tmp/a b|c$d.mp4"));
        // Polls for up to 200 times 10 ms, about two seconds, as the script may write its marker
        // after Open has returned.
        for (int i = 0; i < 200 && files::FileSize(marker) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(files::ReadFileBytes(marker), "/tmp/a b|c$d.mp4");
        EXPECT_TRUE(launcher.Open("-rf"));
        // Waits for the content here and not for a size, because the marker still holds the path
        // of the first call.
        for (int i = 0; i < 200 && files::ReadFileBytes(marker) != "./-rf"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(files::ReadFileBytes(marker), "./-rf");  // never read as an option
        EXPECT_FALSE(launcher.Open(""));
    }
    XdgOpenLauncher missing(dir.file("no-such-opener"));
    EXPECT_FALSE(missing.Open("/tmp"));

    // An opener that finds no program for the path fails (xdg-open ends
    // with 3 or 4 then); one still running when the wait ends has answered.
    const std::string failing = dir.file("no-handler");
    files::WriteFileBytes(failing, "#!/bin/sh\nexit 3\n");
    chmod(failing.c_str(), 0755);
    // The long wait lets even a slow machine see the script end with 3, so the failure is reported
    // and not cut off by the deadline.
    EXPECT_FALSE(XdgOpenLauncher(failing, std::chrono::minutes(1)).Open("/tmp"));
    const std::string lingering = dir.file("lingering");
    files::WriteFileBytes(lingering, "#!/bin/sh\nexec sleep 2\n");
    chmod(lingering.c_str(), 0755);
    // With a wait of zero the program is still sleeping when the time is up, which counts as
    // success.
    EXPECT_TRUE(XdgOpenLauncher(lingering, std::chrono::milliseconds(0)).Open("/tmp"));

    auto rec = std::make_shared<RecordingShellLauncher>();
    SetShellLauncher(rec);
    EXPECT_TRUE(CurrentShellLauncher().Open("https://example.org/?q=a+b"));
    EXPECT_EQ(rec->opened, std::vector<std::string>{"https://example.org/?q=a+b"});
    SetShellLauncher(nullptr);
}
