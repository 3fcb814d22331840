/*
 * Exercises clsFilePKZ, which creates, reads, unpacks and shrinks a package of tool files.
 * Packages come from two sources: the class itself, for round trips, and RawPackage, which
 * assembles bytes freely so that counts, sizes and names can contradict the data. Most reading
 * tests unpack into a Tools folder below a temporary one and compare the files on disk, often
 * through both ExtractAll and an index loop. The order of use is to set the file name, create or
 * open, work on entries, update the header after adding, then close.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "app/tool_package.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Raw package bytes, for packages this class would never write.
struct RawPackage {
    std::string bytes;
    // The header takes 14 bytes: "PKZ", a version byte, the entry count (4), the position of the
    // first entry (2) and the total data length (4). The position counts from 1, so 15 means
    // directly after the header.
    explicit RawPackage(std::int32_t count, std::int32_t total = 0, std::int16_t first = 15) {
        bytes = "PKZ";
        bytes += '\x01';
        Le(count, 4);
        Le(first, 2);
        Le(total, 4);
    }
    // Writes the low n bytes of v, lowest first: 15 in two bytes becomes 0F 00.
    void Le(std::int64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    // Appends one record: name length (2), name, data size (4), data. A sizeField of 0 or more
    // replaces the true size, to claim more or less than is there. The header is left alone, so
    // the count given to the constructor need not match the records.
    RawPackage& Entry(const std::string& name, const std::string& data, std::int64_t sizeField = -1) {
        Le(static_cast<std::int64_t>(name.size()), 2);
        bytes += name;
        Le(sizeField < 0 ? static_cast<std::int64_t>(data.size()) : sizeField, 4);
        bytes += data;
        return *this;
    }
};

class ToolPackageTest : public startup_test::TempFolderTest {
protected:
    std::string Package() const { return Path("tools.pkz"); }
    std::string Tools() const { return Path("Tools/"); }
    // Unpacks as the start routine does: every index to tools folder + name.
    void UnpackLikeStart(clsFilePKZ& pkz) {
        // An entry's name is appended to the tools folder as it stands, so refusing a name that
        // leads outside is left to ExtractFile.
        for (std::int32_t i = 0; i < pkz.FileCount(); ++i) pkz.ExtractFile(i, Tools() + pkz.GetFileInfo(i));
    }
    // Returns paths relative to the folder. They are sorted because directory iteration has no
    // fixed order.
    std::vector<std::string> FilesBelow(const std::string& folder) const {
        std::vector<std::string> out;
        // Iterating over a missing folder would throw, and a package that unpacks nothing may
        // leave none behind.
        if (!fs::exists(folder)) return out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ToolPackageTest, NewArchiveIsAHeaderOnly) {
    clsFilePKZ pkz;
    pkz.SetFilename(Package());
    ASSERT_TRUE(pkz.CreateAchive());
    pkz.CloseAchive();
    EXPECT_EQ(ReadFile(Package()), RawPackage(0).bytes);
    // The file already begins with "PKZ", but the object has only written a header and not read
    // one, so it reports three blanks and version 0.
    EXPECT_EQ(pkz.Signature(), "   ");
    EXPECT_EQ(pkz.FileCount(), 0);
    EXPECT_EQ(pkz.Version(), 0);
    // A new archive keeps nothing of a file that stood there.
    WriteFile(Package(), std::string(100, 'z'));
    ASSERT_TRUE(pkz.CreateAchive());
    pkz.CloseAchive();
    // Only the 14 header bytes remain of the 100 that stood there.
    EXPECT_EQ(ReadFile(Package()).size(), 14u);
}

TEST_F(ToolPackageTest, RoundTripWithFoldersEventsAndRemoval) {
    WriteFile(Path("src/ffmpeg.exe"), "FFMPEG-BINARY");
    {
        clsFilePKZ pkz;
        pkz.SetFilename(Package());
        ASSERT_TRUE(pkz.CreateAchive());
        // An empty entry name makes the package use the file's own name, here "ffmpeg.exe".
        ASSERT_TRUE(pkz.AddFile(Path("src/ffmpeg.exe"), ""));
        ASSERT_TRUE(pkz.AddByteFile("plugins/VSFilter.dll", B("VSF")));
        ASSERT_TRUE(pkz.AddByteFile("empty.txt", {}));
        ASSERT_TRUE(pkz.AddFile(Path("src/missing.exe"), "missing.exe"));  // size 0, no data
        EXPECT_EQ(pkz.FileCount(), 4);
        // 13 bytes of the binary and 3 of the DLL; the empty and the missing file add nothing.
        EXPECT_EQ(pkz.FileLength(), 16);
        // The count and total are kept in the object while entries are added, and reach the file
        // only through this call.
        ASSERT_TRUE(pkz.UpDateHeader());
        pkz.CloseAchive();
    }
    const std::string raw = ReadFile(Package());
    EXPECT_NE(raw.find("plugins\\VSFilter.dll"), std::string::npos) << "stored with \\ between folders";

    WriteFile(Tools() + "ffmpeg.exe", std::string(1000, 'o'));  // longer file is replaced
    clsFilePKZ pkz;
    pkz.SetFilename(Package());
    ASSERT_TRUE(pkz.OpenAchive());
    EXPECT_EQ(pkz.Signature(), "PKZ");
    // Names are stored with backslashes but handed out with forward slashes, so they can be joined
    // to a local path.
    EXPECT_EQ(pkz.GetFileInfo(1), "plugins/VSFilter.dll");
    EXPECT_EQ(pkz.GetFileLength(0), 13);
    // With an empty target path the data is returned and the entry's name is not used to place a
    // file.
    EXPECT_EQ(pkz.ExtractFile(1, ""), B("VSF"));
    EXPECT_TRUE(pkz.ExtractFile(2, "").empty());

    std::vector<std::pair<int, int>> events;
    pkz.Extracting.Connect([&](std::int32_t i, std::int32_t n) { events.emplace_back(i, n); });
    pkz.ExtractAll(Tools());
    // The event carries a position counted from 1 and the total, and is raised for entries without
    // data too.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(ReadFile(Tools() + "ffmpeg.exe"), "FFMPEG-BINARY");
    EXPECT_EQ(ReadFile(Tools() + "plugins/VSFilter.dll"), "VSF");
    EXPECT_FALSE(fs::exists(Tools() + "empty.txt")) << "an empty entry writes no file";

    ASSERT_TRUE(pkz.DeleteFile(1));
    EXPECT_TRUE(pkz.IsOpen());
    // Dropping the 3-byte DLL leaves 16 - 3 = 13, and the later entries move down one index.
    EXPECT_EQ(pkz.FileCount(), 3);
    EXPECT_EQ(pkz.FileLength(), 13);
    EXPECT_EQ(pkz.GetFileInfo(0), "ffmpeg.exe");
    EXPECT_EQ(pkz.GetFileInfo(1), "empty.txt");
    EXPECT_FALSE(fs::exists(Package() + ".tmp"));
}

// Removing an entry writes the new package beside the old one and renames it
// over it: a failed write keeps the old package whole, a file that happens to
// carry the package's name plus ".tmp" is none of its business, the package
// keeps its permission bits, and the records follow the header at once even
// when the old package left a gap after it.
TEST_F(ToolPackageTest, RemovalReplacesThePackageInOneStep) {
    // Larger than the 2000-byte limit used below, so the rewrite passes its header and then fails
    // within this entry's data.
    const std::string bigData(4000, 'B');
    const std::string plain = RawPackage(2, 4001).Entry("a.exe", "A").Entry("big.exe", bigData).bytes;
    // Five filler bytes take positions 15 to 19, so the first entry is at 20, as this header says.
    // The records are cut from a second package by dropping its 14 header bytes.
    std::string gap = RawPackage(2, 4001, 20).bytes + "\x01\x02\x03\x04\x05";
    gap += RawPackage(0).Entry("a.exe", "A").Entry("big.exe", bigData).bytes.substr(14);
    struct Case {
        const char* what;
        std::string bytes;
        rlim_t fileSizeLimit;  // RLIM_INFINITY: writes succeed
    };
    const std::vector<Case> cases = {
        {"the write fails midway", plain, 2000},
        {"the write succeeds", plain, RLIM_INFINITY},
        {"a gap after the header", gap, RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Package(), c.bytes);
        ::chmod(Package().c_str(), 0600);
        WriteFile(Package() + ".tmp", "someone else's");
        clsFilePKZ pkz;
        pkz.SetFilename(Package());
        ASSERT_TRUE(pkz.OpenAchive());
        // A file-size limit makes writes fail as a full disk does.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
        // error that DeleteFile can handle.
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // The soft limit may not exceed the hard one, so an infinite request is reduced to what
        // the process is allowed.
        limited.rlim_cur = std::min(c.fileSizeLimit, saved.rlim_max);
        // The limit covers the removal alone and is lifted straight after, because it applies to
        // every file the process writes.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool removed = pkz.DeleteFile(0);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        const bool fails = c.fileSizeLimit != RLIM_INFINITY;
        EXPECT_EQ(removed, !fails);
        EXPECT_EQ(ReadFile(Package() + ".tmp"), "someone else's");
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.is_regular_file()) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        // The new package needs a temporary file with a different name, and that file must be gone
        // after failure as well as success.
        EXPECT_EQ(files, (std::vector<std::string>{"tools.pkz", "tools.pkz.tmp"})) << "no temp file stays";
        EXPECT_EQ(fs::status(Package()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        if (fails) {
            EXPECT_EQ(ReadFile(Package()), c.bytes);
            // After a failed removal the open object still describes the old package, matching the
            // file on disk.
            EXPECT_EQ(pkz.FileCount(), 2);
            EXPECT_EQ(pkz.GetFileInfo(0), "a.exe");
        } else {
            // The total drops from 4001 to 4000, and the first entry is back at position 15 even
            // where the old package had it at 20.
            EXPECT_EQ(ReadFile(Package()), RawPackage(1, 4000).Entry("big.exe", bigData).bytes);
            EXPECT_EQ(pkz.FileCount(), 1);
            EXPECT_EQ(pkz.GetFileInfo(0), "big.exe");
            EXPECT_EQ(pkz.ExtractFile(0, ""), B(bigData));
        }
        pkz.CloseAchive();
    }
}

// The record is in the file, but the header still says 0. A reader trusts the header, so the entry
// does not exist for it.
TEST_F(ToolPackageTest, AddsWithoutHeaderUpdateStayUncounted) {
    clsFilePKZ pkz;
    pkz.SetFilename(Package());
    ASSERT_TRUE(pkz.CreateAchive());
    ASSERT_TRUE(pkz.AddByteFile("a.exe", B("a")));
    pkz.CloseAchive();
    clsFilePKZ reader;
    reader.SetFilename(Package());
    ASSERT_TRUE(reader.OpenAchive());
    EXPECT_EQ(reader.FileCount(), 0);
    EXPECT_EQ(reader.FileLength(), 0);
}

TEST_F(ToolPackageTest, UnsafeNamesAreRefusedAndTheRestUnpacks) {
    // Refused are a ".." component behind either kind of slash, a leading slash, a drive prefix, a
    // trailing slash and an empty name.
    for (std::string bad : {"../evil.exe", "a/../../evil.exe", "..\\evil.exe", "/abs.exe", "\\abs.exe", "C:evil.exe",
                            "c:\\windows\\evil.exe", "dir/", "..", ""})
        EXPECT_FALSE(clsFilePKZ::IsSafeEntryName(bad)) << bad;
    // Two dots matter only as a whole component, so "..x.exe" and "x..exe" pass.
    for (std::string good : {"ffmpeg.exe", "plugins\\VSFilter.dll", "a/b/c.dll", "..x.exe", "x..exe", "工具.exe"})
        EXPECT_TRUE(clsFilePKZ::IsSafeEntryName(good)) << good;

    RawPackage raw(4, 8);
    raw.Entry("..\\escape.exe", "EE").Entry("ok.exe", "OK").Entry("\\root.exe", "RR").Entry("sub\\fine.dll", "FI");
    WriteFile(Package(), raw.bytes);
    std::vector<std::string> refused;
    // Both ways of unpacking must refuse the same two names, which gives the four log lines
    // counted below.
    for (bool all : {false, true}) {
        clsFilePKZ pkz;
        pkz.SetRefusalLog([&](const std::string& line) { refused.push_back(line); });
        pkz.SetFilename(Package());
        ASSERT_TRUE(pkz.OpenAchive());
        if (all) pkz.ExtractAll(Tools());
        else UnpackLikeStart(pkz);
        pkz.CloseAchive();
        // The whole temporary folder is listed, because "../escape.exe" would land beside Tools
        // and not inside it.
        EXPECT_EQ(FilesBelow(Path("")).size(), 3u) << "package, ok.exe and sub/fine.dll only";
        EXPECT_EQ(FilesBelow(Tools()), (std::vector<std::string>{"ok.exe", "sub/fine.dll"}));
        fs::remove_all(Tools());
    }
    EXPECT_EQ(refused.size(), 4u);
    EXPECT_NE(refused[0].find("../escape.exe"), std::string::npos);
}

TEST_F(ToolPackageTest, MalformedPackagesStopCleanly) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expectFiles;
    };
    // Each package breaks one rule, and entries before the damage must still unpack. The size
    // 0xFFFFFFF0 is -16 as a signed 32-bit number. The name length 0x50 announces 80 characters
    // where three follow; its length of 5 is passed explicitly because the text contains a zero
    // byte. Names are compared without regard to case, so "A.EXE" after "a.exe" adds no second
    // file.
    const std::vector<Case> cases = {
        {"shorter than a header", "PKZ\x01\x02", {}},
        {"count beyond the entries", RawPackage(3, 2).Entry("a.exe", "AA").bytes, {"a.exe"}},
        {"size past the end", RawPackage(2, 12).Entry("a.exe", "AA").Entry("big.exe", "BBBB", 10).bytes, {"a.exe"}},
        {"negative size", RawPackage(1, 0).Entry("neg.exe", "", 0xFFFFFFF0).bytes, {}},
        {"name past the end", RawPackage(1, 0).bytes + std::string("\x50\x00" "abc", 5), {}},
        {"first entry inside the header", RawPackage(1, 2, 3).Entry("a.exe", "AA").bytes, {}},
        {"duplicate name", RawPackage(2, 4).Entry("a.exe", "A1").Entry("A.EXE", "A2").bytes, {"a.exe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Package(), c.bytes);
        for (bool all : {false, true}) {
            clsFilePKZ pkz;
            pkz.SetRefusalLog([](const std::string&) {});
            pkz.SetFilename(Package());
            // The result is not checked, since a damaged package may fail to open. What counts is
            // which files appear afterwards.
            pkz.OpenAchive();
            if (all) pkz.ExtractAll(Tools());
            else UnpackLikeStart(pkz);
            pkz.CloseAchive();
            EXPECT_EQ(FilesBelow(Tools()), c.expectFiles);
            if (!c.expectFiles.empty()) { EXPECT_EQ(ReadFile(Tools() + "a.exe").substr(0, 1), "A"); }
            fs::remove_all(Tools());
        }
    }
    clsFilePKZ pkz;
    pkz.SetFilename(Path("absent.pkz"));
    EXPECT_FALSE(pkz.OpenAchive());
    EXPECT_FALSE(pkz.IsOpen());
    // With no package open the accessors answer with empty values or 0, and adding reports
    // failure.
    EXPECT_EQ(pkz.GetFileInfo(0), "");
    EXPECT_EQ(pkz.GetFileLength(0), 0);
    EXPECT_TRUE(pkz.ExtractFile(0, "").empty());
    EXPECT_FALSE(pkz.AddByteFile("x", B("x")));
}

TEST_F(ToolPackageTest, ACountTheDataCannotHoldIsDamage) {
    // The count bytes FF FF FF 7F form 0x7FFFFFFF, and 0F 00 is the usual first position 15. The
    // length 14 is given because the zeros would otherwise end the string early.
    const std::string header("PKZ\x01\xFF\xFF\xFF\x7F\x0F\x00\x00\x00\x00\x00", 14);
    for (const std::string& bytes : {header, header + RawPackage(0).Entry("a.exe", "AA").bytes.substr(14)}) {
        WriteFile(Package(), bytes);
        clsFilePKZ pkz;
        std::vector<std::string> refused;
        pkz.SetRefusalLog([&](const std::string& line) { refused.push_back(line); });
        pkz.SetFilename(Package());
        ASSERT_TRUE(pkz.OpenAchive());
        // Opening succeeds and reports the count as written, so FileCount alone does not prove
        // that an entry exists.
        EXPECT_EQ(pkz.FileCount(), 0x7FFFFFFF);
        int events = 0;
        pkz.Extracting.Connect([&](std::int32_t, std::int32_t) { ++events; });
        pkz.ExtractAll(Tools());
        const bool oneEntry = bytes.size() > 14;
        // Unpacking stops where the data ends, after one event at most, and does not run through
        // two billion indexes.
        EXPECT_EQ(events, oneEntry ? 1 : 0);
        // HasEntry tells whether a record can really be read, which the count cannot.
        EXPECT_EQ(pkz.HasEntry(0), oneEntry);
        EXPECT_FALSE(pkz.HasEntry(1));
        // The missing entries are reported once for the whole package, not once per index.
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("损坏"), std::string::npos);
        EXPECT_EQ(FilesBelow(Tools()), oneEntry ? std::vector<std::string>{"a.exe"} : std::vector<std::string>{});
        pkz.CloseAchive();
        fs::remove_all(Tools());
    }
}

TEST_F(ToolPackageTest, DotEntriesAreRefused) {
    // A "." component names the folder it stands in, so an entry called "." would point at the
    // tools folder itself. Dots within a longer name, or three of them, are ordinary.
    for (std::string bad : {".", "./", "a/./b.exe", ".\\x.exe", "sub/."}) EXPECT_FALSE(clsFilePKZ::IsSafeEntryName(bad)) << bad;
    for (std::string good : {".hidden", "a.b/c", "..."}) EXPECT_TRUE(clsFilePKZ::IsSafeEntryName(good)) << good;
    WriteFile(Package(), RawPackage(2, 4).Entry(".", "DD").Entry("ok.exe", "OK").bytes);
    clsFilePKZ pkz;
    std::vector<std::string> refused;
    pkz.SetRefusalLog([&](const std::string& line) { refused.push_back(line); });
    pkz.SetFilename(Package());
    ASSERT_TRUE(pkz.OpenAchive());
    pkz.ExtractAll(Tools());
    pkz.CloseAchive();
    EXPECT_EQ(FilesBelow(Tools()), std::vector<std::string>{"ok.exe"});
    EXPECT_EQ(refused.size(), 1u);
}

// The second argument selects the part. A backslash gives the folder before the last separator,
// and a dot gives the file name without folder and last extension: "archive.tar.pkz" becomes
// "archive.tar". Folders are removed before the dot is sought, so "/t/a.b/plain" gives "plain".
TEST_F(ToolPackageTest, FilePathParts) {
    EXPECT_EQ(clsFilePKZ::GetFilePath("D:\\Tools\\plugins\\VSFilter.dll", "\\"), "D:\\Tools\\plugins");
    EXPECT_EQ(clsFilePKZ::GetFilePath("/t/plugins/VSFilter.dll", "."), "VSFilter");
    EXPECT_EQ(clsFilePKZ::GetFilePath("archive.tar.pkz", "."), "archive.tar");
    EXPECT_EQ(clsFilePKZ::GetFilePath("noext", "."), "noext");
    EXPECT_EQ(clsFilePKZ::GetFilePath("/t/a.b/plain", "."), "plain");
    EXPECT_EQ(clsFilePKZ::GetFilePath("C:\\a.b\\tool", "."), "tool");
    EXPECT_TRUE(clsFilePKZ::DirExists(dir_));
    EXPECT_FALSE(clsFilePKZ::DirExists(Path("nope")));
}

}  // namespace
