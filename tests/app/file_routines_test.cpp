/*
 * Exercises the modMain file, folder, version, text, shortcut and shutdown routines against real
 * files rather than mocks. Most tests own a TempDir, put exact bytes into it with the platform
 * helpers, call one routine, then compare its result or what it left on disk. Tests that touch
 * process-wide state, namely environment variables and the power controller, install their
 * replacement before the call and take it out afterwards, so the order of their lines matters.
 * Checks that need sparse files or dpkg-query come last in their test, because a skip ends the
 * test at that point.
 */
#include "app/file_routines.h"
#include "app/file_version.h"
#include "app/shortcut_routines.h"
#include "app/system_routines.h"
#include "platform/files/file_info.h"
#include "platform/files/whole_file.h"
#include "platform/system/power_actions.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using vyx::testing::TempDir;
namespace files = vyx::platform::files;

// The three predicates are not interchangeable. FileExists accepts folders as well as files,
// FolderExists accepts existing folders and nothing else, and IsFolder is also true for a path
// that does not exist.
TEST(ExistenceTests, FileExistsIsFolderFolderExists) {
    TempDir dir;
    files::WriteFileBytes(dir.file("a.log"), "x");
    // Quotes, a pipe, a dollar sign and a line feed are legal in a POSIX name. A routine that
    // passed the name through a shell or a line-based tool would lose this file.
    files::WriteFileBytes(dir.file("odd \"name\" | $x\n.txt"), "x");
    EXPECT_FALSE(modMain::FileExists(""));
    EXPECT_TRUE(modMain::FileExists(dir.path()));
    EXPECT_TRUE(modMain::FileExists(dir.file("a.log")));
    EXPECT_FALSE(modMain::FileExists(dir.file("*.log")));  // patterns are names, not searches
    EXPECT_TRUE(modMain::FileExists(dir.file("odd \"name\" | $x\n.txt")));
    EXPECT_FALSE(modMain::FileExists(dir.file("missing")));
    // The explicit length keeps the zero byte inside the name. Without it the view would stop at
    // "a" and the case would test an ordinary name.
    EXPECT_FALSE(modMain::FileExists(std::string_view("a\0b", 3)));
    files::WriteFileBytes(dir.file("\xFF\xFEraw.txt"), "x");  // not UTF-8: the name's bytes as they are
    EXPECT_TRUE(modMain::FileExists(dir.file("\xFF\xFEraw.txt")));
    EXPECT_FALSE(modMain::IsFolder(dir.file("\xFF\xFEraw.txt")));
    // One byte on disk comes back as three, since the reader ends every line with CR LF even when
    // the file does not.
    EXPECT_EQ(modMain::ReadTextFile(dir.file("\xFF\xFEraw.txt")), "x\r\n");

    EXPECT_TRUE(modMain::IsFolder(dir.path()));
    EXPECT_FALSE(modMain::IsFolder(dir.file("a.log")));
    EXPECT_TRUE(modMain::IsFolder(dir.file("missing")));  // searched as a folder, yields nothing

    EXPECT_FALSE(modMain::FolderExists(""));
    EXPECT_TRUE(modMain::FolderExists(dir.path()));     // empty folders count
    EXPECT_TRUE(modMain::FolderExists(dir.path() + "/"));
    EXPECT_FALSE(modMain::FolderExists(dir.file("a.log")));
    EXPECT_FALSE(modMain::FolderExists(dir.file("missing")));
}

TEST(Folders, CreateFolderPathMakesEveryPart) {
    TempDir dir;
    EXPECT_TRUE(modMain::CreateFolderPath(dir.path() + "/out/new/deep"));
    EXPECT_TRUE(files::IsExistingFolder(dir.path() + "/out/new"));
    EXPECT_TRUE(files::IsExistingFolder(dir.path() + "/out/new/deep"));
    // The folder is already there from the first call, so this also fixes that an existing path
    // counts as success.
    EXPECT_TRUE(modMain::CreateFolderPath(dir.path() + "/out/new/deep/"));  // trailing "/" adds nothing
    EXPECT_TRUE(modMain::CreateFolderPath(dir.path() + "/\xE8\xA7\x86\xE9\xA2\x91 | \"q\""));
    files::WriteFileBytes(dir.file("file"), "x");
    // "file" is a regular file, so nothing can be created below it and the routine has to report
    // the failure.
    EXPECT_FALSE(modMain::CreateFolderPath(dir.file("file/sub")));
    EXPECT_FALSE(modMain::CreateFolderPath(""));
}

TEST(TempNames, GetTempFileNameIn) {
    TempDir dir, tmp;
    // Keeps the fallback file out of the shared temporary folder. It has to be set before the
    // first call that asks for the temporary folder.
    setenv("TMPDIR", tmp.path().c_str(), 1);
    // The folder argument is both input and output. This one does not exist, so the routine falls
    // back to the temporary folder and writes that back into the variable.
    std::string folder = dir.file("missing");
    std::string name = modMain::GetTempFileNameIn("", folder);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(folder, modMain::GetTempFolder());  // the caller's folder was changed
    // rfind with position 0 can match only at the start, which makes this a prefix test. An empty
    // prefix argument yields "VYX", and no separator is added here because the folder already ends
    // in "/".
    EXPECT_EQ(name.rfind(folder + "VYX", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    // The name is reserved by creating an empty file, so the caller owns a real file from here on.
    EXPECT_TRUE(files::IsExistingFile(name));
    EXPECT_EQ(files::FileSize(name), 0u);

    std::string given = dir.path();
    std::string other = modMain::GetTempFileNameIn("abcdef", given);
    // An existing folder is left exactly as passed, without a "/" appended.
    EXPECT_EQ(given, dir.path());
    EXPECT_EQ(other.rfind(dir.path() + "/abc", 0), 0u);
    // Three prefix characters are used. The offset skips the folder, the "/" and "abc", so a "d"
    // here would mean that "abcdef" had been kept whole.
    EXPECT_NE(other.substr(dir.path().size() + 4, 1), "d");
    EXPECT_NE(modMain::GetTempFileNameIn("abcdef", given), other);  // a new name every call
    unsetenv("TMPDIR");
}

TEST(Sizes, FormatByteCountTable) {
    struct Case {
        std::uint64_t size;
        const char* text;
    };
    // The unit is chosen by the size before rounding. 1048575 is below 1024 * 1024, so it stays in
    // KB, and 1023.999 rounds to "1024.00KB". Two decimals are kept: 1029 / 1024 = 1.0049 gives
    // 1.00, 1035 / 1024 = 1.0107 gives 1.01. Below 1024 the count is printed without decimals.
    const Case cases[] = {
        {0, "0B"},          {1023, "1023B"},       {1024, "1.00KB"},           {1536, "1.50KB"},
        {1048575, "1024.00KB"}, {1048576, "1.00MB"}, {1073741823, "1024.00MB"}, {1073741824, "1.00GB"},
        {5368709120ull, "5.00GB"}, {1029, "1.00KB"},  {1035, "1.01KB"},
    };
    for (const Case& c : cases) EXPECT_EQ(modMain::FormatByteCount(c.size), c.text) << c.size;
}

TEST(Sizes, FileSizesAbove4GiBAndPatterns) {
    TempDir dir;
    // Zero stands for a missing file as well as an empty one, so a caller who must tell them apart
    // needs FileExists.
    EXPECT_EQ(modMain::GetFileSize64(dir.file("missing")), 0u);
    EXPECT_EQ(modMain::FormatFileSize(dir.file("missing")), "0B");
    files::WriteFileBytes(dir.file("one.dat"), std::string(1536, 'x'));
    EXPECT_EQ(modMain::FormatFileSize(dir.file("one.dat")), "1.50KB");
    // Unlike FileExists, this routine does treat the name as a search pattern. Just one .dat file
    // exists, so the first match is certain.
    EXPECT_EQ(modMain::GetFileSize64(dir.file("*.dat")), 1536u);  // first match of a pattern
    EXPECT_EQ(modMain::GetFileSize64(dir.file("*.none")), 0u);
    std::string big = dir.file("big.bin");
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 5 << 30 does not fit in an int. The result,
    // 5368709120, is above 2^32; a size cut to 32 bits would come out as 1073741824, or "1.00GB".
    bool sparse = ftruncate(fd, off_t(5) << 30) == 0;
    // Closed before the skip below, which returns from the test and would otherwise leak the
    // descriptor.
    close(fd);
    if (!sparse) GTEST_SKIP() << "no sparse files here";
    EXPECT_EQ(modMain::GetFileSize64(big), 5368709120ull);
    EXPECT_EQ(modMain::FormatFileSize(big), "5.00GB");
}

TEST(Versions, FormatsAndFixedVersionRecord) {
    // Form 2 prints all four numbers. Forms 1 and 0 leave out the third and show the fourth as the
    // build.
    EXPECT_EQ(modMain::FormatVersionText({1, 2, 3, 4}, 2), "1.2.3.4");
    EXPECT_EQ(modMain::FormatVersionText({1, 2, 3, 4}, 1), "1.2 Build 4");
    EXPECT_EQ(modMain::FormatVersionText({1, 2, 3, 4}, 0), "1.2.4");
    // A build of 0 drops the whole " Build" part in form 1.
    EXPECT_EQ(modMain::FormatVersionText({1, 2, 3, 0}, 1), "1.2");
    // An unlisted form such as 7 prints like form 0. 40000 does not fit a signed 16-bit number, so
    // the parts must be handled as unsigned.
    EXPECT_EQ(modMain::FormatVersionText({40000, 2, 3, 4}, 7), "40000.2.4");

    TempDir dir;
    // a binary with a fixed version record for 1.2.3.4 after some bytes
    std::string bin(64, '\x90');
    const unsigned char record[] = {0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00,
                                    0x02, 0x00, 0x01, 0x00, 0x04, 0x00, 0x03, 0x00};
    // The length is passed because the record contains zero bytes, which would end a plain C
    // string copy early. The 64 bytes in front mean the record has to be searched for, not read at
    // the start of the file.
    bin.append(reinterpret_cast<const char*>(record), sizeof record);
    files::WriteFileBytes(dir.file("libfaac.dll"), bin);
    EXPECT_EQ(modMain::GetFileVersionText(dir.file("libfaac.dll"), 2), "1.2.3.4");
    EXPECT_EQ(modMain::GetFileVersionText(dir.file("libfaac.dll"), 1), "1.2 Build 4");
    EXPECT_EQ(modMain::GetFileVersionText(dir.file("libfaac.dll"), 0), "1.2.4");
    EXPECT_EQ(modMain::GetFileVersionText(dir.file("missing.dll"), 2), "");
    files::WriteFileBytes(dir.file("plain.dll"), "no version here");
    EXPECT_EQ(modMain::GetFileVersionText(dir.file("plain.dll"), 2), "");  // owned by no package
    EXPECT_EQ(modMain::GetFileVersionText(dir.path(), 2), "");
}

TEST(Versions, PackageVersions) {
    using V = modMain::FileVersionNumbers;
    // The part up to the colon and the part from the hyphen on are dropped, leaving 2.30.4, and
    // the absent fourth number becomes 0.
    EXPECT_EQ(modMain::ParsePackageVersion("1:2.30.4-5+b1"), (V{2, 30, 4, 0}));
    EXPECT_EQ(modMain::ParsePackageVersion("9.1-1\n"), (V{9, 1, 0, 0}));
    EXPECT_EQ(modMain::ParsePackageVersion("7:5.1.4-0+deb12u1"), (V{5, 1, 4, 0}));
    // Numbers after the fourth are ignored.
    EXPECT_EQ(modMain::ParsePackageVersion("1.2.3.4.5"), (V{1, 2, 3, 4}));
    // Each number is held to 16 bits. 99999 becomes the limit 65535 instead of wrapping round to
    // 34463.
    EXPECT_EQ(modMain::ParsePackageVersion("99999.1"), (V{65535, 1, 0, 0}));
    EXPECT_FALSE(modMain::ParsePackageVersion(""));
    EXPECT_FALSE(modMain::ParsePackageVersion("abc"));
    // Stands after the parsing checks so that they run on every system; only the lookup below
    // needs the package database.
    if (!vyx::testing::HaveTool("dpkg-query")) GTEST_SKIP() << "no package database";
    // a file of an installed package reports that package's version
    EXPECT_NE(modMain::GetFileVersionText("/bin/ls", 2), "");
}

TEST(TextFiles, ReadJoinsLinesWithCrLf) {
    TempDir dir;
    struct Case {
        std::string bytes;
        std::string text;
    };
    // CR LF, a lone CR and a lone LF each end one line, and every line is written back with CR LF.
    // CR LF counts once, so "a\r\n\r\nb" holds a single blank line. An empty file has no lines and
    // stays empty. Bytes that are not valid UTF-8, such as \xD6 followed by \xD0, are converted
    // from GBK.
    const Case cases[] = {
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\n", "a\r\nb\r\n"},
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"", ""},
        {"\xD6\xD0\xCE\xC4\r\n", "\xE4\xB8\xAD\xE6\x96\x87\r\n"},  // GBK read as ANSI
        {"\xE4\xB8\xAD\n", "\xE4\xB8\xAD\r\n"},                    // valid UTF-8 stays
    };
    for (const Case& c : cases) {
        files::WriteFileBytes(dir.file("t.txt"), c.bytes);
        EXPECT_EQ(modMain::ReadTextFile(dir.file("t.txt")), c.text);
    }
    // No error is signalled: a missing file and a folder read the same as an empty file.
    EXPECT_EQ(modMain::ReadTextFile(dir.file("missing")), "");
    EXPECT_EQ(modMain::ReadTextFile(dir.path()), "");
}

TEST(TextFiles, WriteReplacesOrAppends) {
    TempDir dir;
    std::string p = dir.file("list.txt");
    files::WriteFileBytes(p, "old old old");
    // The new text is 5 bytes with its line end and the old one 11, so leftovers would show if the
    // file were not truncated first.
    EXPECT_TRUE(modMain::WriteTextFile("new", p, false));
    EXPECT_EQ(files::ReadFileBytes(p), "new\r\n");
    EXPECT_TRUE(modMain::WriteTextFile("\xE4\xB8\xAD", p, true));
    EXPECT_EQ(files::ReadFileBytes(p), "new\r\n\xD6\xD0\r\n");  // GBK on disk
    EXPECT_EQ(modMain::ReadTextFile(p), "new\r\n\xE4\xB8\xAD\r\n");
    // Failures come back as false. The target may be a folder, lie in a folder that does not exist
    // (it is not created) or have no name at all.
    EXPECT_FALSE(modMain::WriteTextFile("x", dir.path(), false));
    EXPECT_FALSE(modMain::WriteTextFile("x", dir.path(), true));
    EXPECT_FALSE(modMain::WriteTextFile("x", dir.file("no/such.txt"), true));
    EXPECT_FALSE(modMain::WriteTextFile("x", "", true));
}

TEST(SystemFolders, SpecialSystemTempAndProgram) {
    TempDir home;
    // Copied into a string at once, because a later setenv may invalidate the pointer that getenv
    // returned.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // These variables take precedence over the defaults below HOME, so a value set on the machine
    // would move the paths expected here.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(modMain::GetSpecialFolder(0, 16), home.path() + "/Desktop");
    EXPECT_EQ(modMain::GetSpecialFolder(0, 14), home.path() + "/Videos");
    EXPECT_EQ(modMain::GetSpecialFolder(0, 9), home.path() + "/.local/share/applications");
    // An unknown folder number gives empty text.
    EXPECT_EQ(modMain::GetSpecialFolder(0, 12345), "");
    setenv("HOME", oldHome.c_str(), 1);
    // A variable that was not set before stays unset instead of coming back empty. The checks
    // below no longer run under the replaced HOME.
    if (!oldConfig.empty()) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    if (!oldData.empty()) setenv("XDG_DATA_HOME", oldData.c_str(), 1);

    std::string sys = modMain::GetSystemFolder();
    EXPECT_EQ(sys.back(), '/');
    EXPECT_TRUE(files::IsExistingFolder(sys));
    std::string tmp = modMain::GetTempFolder();
    ASSERT_FALSE(tmp.empty());
    EXPECT_EQ(tmp.back(), '/');
    EXPECT_TRUE(files::IsExistingFolder(tmp));
    EXPECT_TRUE(files::IsExistingFile(modMain::GetProgramFileName()));
}

TEST(Shutdown, ModesReachThePowerController) {
    namespace sys = vyx::platform::system;
    // The recorder must be installed before the loop, so that the requests end up in its list
    // instead of acting on the machine.
    auto rec = std::make_shared<sys::RecordingPowerController>();
    sys::SetPowerController(rec);
    // Six modes are sent and three requests are expected: 0, 1 and 2 map to actions, while 3, -1
    // and 99 have to be ignored silently.
    for (std::int16_t mode : {0, 1, 2, 3, -1, 99}) modMain::ShutdownSystem(mode);
    EXPECT_EQ(rec->requests,
              (std::vector<sys::PowerAction>{sys::PowerAction::Shutdown, sys::PowerAction::Restart,
                                             sys::PowerAction::LogOff}));
    sys::SetPowerController(nullptr);
}

TEST(Shortcuts, CreateAndReadBack) {
    TempDir dir;
    std::string target = "/opt/vyx dir/vyx";
    // The caller asks for a .lnk name, but a .desktop file is written. Reading back has to work
    // through either name and return the target with its space and without added quotes.
    EXPECT_TRUE(modMain::CreateShortcutFile(dir.file("\xE8\xA7\x86\xE9\xA2\x91 VYX.lnk"), target, "/opt/vyx dir",
                                            "", "\xE8\xA7\x86\xE9\xA2\x91 VYX", 1, "", 0));
    EXPECT_TRUE(files::IsExistingFile(dir.file("\xE8\xA7\x86\xE9\xA2\x91 VYX.desktop")));
    EXPECT_EQ(modMain::GetShortcutTarget(dir.file("\xE8\xA7\x86\xE9\xA2\x91 VYX.lnk")), target);
    EXPECT_EQ(modMain::GetShortcutTarget(dir.file("\xE8\xA7\x86\xE9\xA2\x91 VYX.desktop")), target);
    EXPECT_FALSE(modMain::CreateShortcutFile(dir.file("missing/VYX.lnk"), target, "", "", "", 1, "", 0));
    // The length 7 keeps the zero bytes; without it the file would hold only "L". A broken
    // shortcut yields an empty target, just like a missing one.
    files::WriteFileBytes(dir.file("garbage.lnk"), std::string("L\0\0\0\x01\x14\x02", 7));
    EXPECT_EQ(modMain::GetShortcutTarget(dir.file("garbage.lnk")), "");
    EXPECT_EQ(modMain::GetShortcutTarget(dir.file("none.lnk")), "");
    EXPECT_EQ(modMain::GetShortcutTarget(""), "");
}

// RenameExists only proposes a name and touches nothing on disk. That is why the test has to
// create a(1).mp4 itself before a(2).mp4 is offered.
TEST(FreeNames, RenameExistsNumbersTakenNames) {
    TempDir dir;
    const std::string a = dir.file("a.mp4");
    EXPECT_EQ(modMain::RenameExists(a, false), a);  // free: unchanged
    files::WriteFileBytes(a, "x");
    EXPECT_EQ(modMain::RenameExists(a, true), a);  // overwriting keeps the name
    EXPECT_EQ(modMain::RenameExists(a, false), dir.file("a(1).mp4"));
    files::WriteFileBytes(dir.file("a(1).mp4"), "x");
    EXPECT_EQ(modMain::RenameExists(a, false), dir.file("a(2).mp4"));

    // A point in a folder name is no extension; a folder takes a name too.
    ASSERT_TRUE(modMain::CreateFolderPath(dir.file("v.1/clip")));
    EXPECT_EQ(modMain::RenameExists(dir.file("v.1/clip"), false), dir.file("v.1/clip(1)"));
    // The last point starts the extension.
    files::WriteFileBytes(dir.file("b.en.srt"), "x");
    EXPECT_EQ(modMain::RenameExists(dir.file("b.en.srt"), false), dir.file("b.en(1).srt"));
    // A link to nowhere leaves its name free.
    ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("dangling.mp4").c_str()), 0);
    EXPECT_EQ(modMain::RenameExists(dir.file("dangling.mp4"), false), dir.file("dangling.mp4"));
}
