/*
 * Checks wildcard matching, file information, folder listing and removal, temp files, disk space,
 * whole-file reads and writes, and copying, mostly on real files inside a TempDir. Steps within a
 * test build on each other: modes, times and links set early are what later lines expect to find,
 * so their order matters. Saves are judged from two sides, by what the target holds and by which
 * names remain in its folder, because an atomic save works through a temp file that must be gone
 * afterwards. One test forks a child and kills it to leave such a file behind.
 */
#include "platform/files/disk_space.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_info.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folders.h"
#include "platform/files/temp_files.h"
#include "platform/files/whole_file.h"
#include "platform/files/wildcard.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vyx::platform::files;
using vyx::testing::TempDir;

namespace {
// Folders are read in no fixed order, so the names are sorted before whole lists are compared.
std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> n;
    for (auto& e : entries) n.push_back(e.name);
    std::sort(n.begin(), n.end());
    return n;
}
}  // namespace

// The rules differ from a shell's: case is ignored, "*.*" also takes names without a dot, "abc.*"
// takes plain "abc" but not "abcd", and "*." takes only names without a dot. A "?" needs exactly
// one character, which may be several UTF-8 bytes, and bytes that are not valid UTF-8 still match
// "*". In "*a*a*a*" each a needs its own letter, so "aa" fails.
TEST(Wildcard, WindowsMatching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"a.txt", "*.txt", true},   {"A.TXT", "*.txt", true},      {"a.txt.bak", "*.txt", false},
        {"README", "*.*", true},    {".hidden", "*", true},        {"abc", "abc.*", true},
        {"abc.d", "abc.*", true},   {"abcd", "abc.*", false},      {"README", "*.", true},
        {"a.b", "*.", false},       {"ab", "a?", true},            {"a", "a?", false},
        {"\xE4\xB8\xAD.mp4", "?.mp4", true},  // one Chinese character is one "?"
        {"x.Mp4", "*.MP4", true},   {"movie.xml", "*.xml", true},  {"a", "", false},
        {"aaa", "*a*a*a*", true},   {"aa", "*a*a*a*", false},      {"\xFF\xFE.txt", "*.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    EXPECT_TRUE(HasWildcard("C:/*.log"));
    EXPECT_FALSE(HasWildcard("plain"));
}

TEST(FileInfo, KindsSizesAttributesAndTimes) {
    TempDir dir;
    EXPECT_TRUE(WriteFileBytes(dir.file("f.bin"), "12345"));
    EXPECT_TRUE(WriteFileBytes(dir.file(".hidden"), ""));
    auto f = GetFileInfo(dir.file("f.bin"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isFolder);
    EXPECT_EQ(f->size, 5u);
    EXPECT_EQ(f->attributes & kAttrFolder, 0u);
    // An empty file will do here, as the leading dot in the name is what makes it hidden.
    EXPECT_TRUE(GetFileInfo(dir.file(".hidden"))->attributes & kAttrHidden);
    auto d = GetFileInfo(dir.path());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isFolder);
    EXPECT_TRUE(d->attributes & kAttrFolder);
    EXPECT_FALSE(GetFileInfo(dir.file("missing")));
    EXPECT_FALSE(GetFileInfo(""));
    // The length is passed because the literal would otherwise end at its zero byte. System calls
    // stop there too and would look up "a", so such a path has to give no result.
    EXPECT_FALSE(GetFileInfo(std::string("a\0b", 3)));
    // Mode 0444 has no write bit for anyone. The file keeps this mode, and the check through the
    // link further down relies on it.
    chmod(dir.file("f.bin").c_str(), 0444);
    EXPECT_TRUE(GetFileInfo(dir.file("f.bin"))->attributes & kAttrReadOnly);
    FileTime t{1'000'000'000, 5000};
    // An owner may set the times of a file without having write permission, so this works after
    // the chmod above.
    EXPECT_TRUE(SetFileTimes(dir.file("f.bin"), t, t));
    EXPECT_EQ(GetFileInfo(dir.file("f.bin"))->modified, t);
    // a dangling link still exists as a name
    symlink("nowhere", dir.file("dangling").c_str());
    // A check that followed the link would report nothing here, since "nowhere" does not exist.
    EXPECT_TRUE(PathExists(dir.file("dangling")));
    EXPECT_TRUE(GetFileInfo(dir.file("dangling"))->isSymlink);
    EXPECT_FALSE(GetFileInfo(dir.file("dangling"))->isFolder);
    // a link is described by what it leads to, and says it is a link
    symlink(dir.file("f.bin").c_str(), dir.file("to-file").c_str());
    symlink(dir.path().c_str(), dir.file("to-folder").c_str());
    // Size 5, time t and the read-only mark all belong to f.bin and were set above. The link's own
    // size would be the length of the path it stores.
    const auto toFile = GetFileInfo(dir.file("to-file"));
    ASSERT_TRUE(toFile);
    EXPECT_TRUE(toFile->isSymlink);
    EXPECT_FALSE(toFile->isFolder);
    EXPECT_EQ(toFile->size, 5u);
    EXPECT_EQ(toFile->modified, t);
    EXPECT_TRUE(toFile->attributes & kAttrReadOnly);
    const auto toFolder = GetFileInfo(dir.file("to-folder"));
    ASSERT_TRUE(toFolder);
    EXPECT_TRUE(toFolder->isSymlink);
    EXPECT_TRUE(toFolder->isFolder);
    EXPECT_FALSE(GetFileInfo(dir.file("f.bin"))->isSymlink);
}

TEST(FileInfo, SizeAboveFourGiBIsExact) {
    TempDir dir;
    std::string p = dir.file("big.sparse");
    int fd = open(p.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 5 << 30 does not fit an int. Cut to 32 bits, the
    // size would read as 1 GiB + 7, so a narrow type anywhere on the way shows up.
    const off_t size = (off_t(5) << 30) + 7;
    // Growing a file this way writes no data, so it takes hardly any disk space. The descriptor is
    // closed before the skip because GTEST_SKIP returns from the test.
    if (ftruncate(fd, size) != 0) {
        close(fd);
        GTEST_SKIP() << "file system holds no sparse 5 GiB file";
    }
    close(fd);
    EXPECT_EQ(FileSize(p), static_cast<std::uint64_t>(size));
}

TEST(FolderListing, PatternsDotsAndMissingFolders) {
    TempDir dir;
    WriteFileBytes(dir.file("a.XML"), "x");
    WriteFileBytes(dir.file("b.txt"), "x");
    CreateFolders(dir.file("sub"));
    auto all = ListFolder(dir.path());
    ASSERT_TRUE(all);
    EXPECT_EQ(Names(*all), (std::vector<std::string>{"a.XML", "b.txt", "sub"}));
    // Covers a path with a trailing slash and a pattern whose case differs from the name's.
    auto xml = ListFolder(dir.path() + "/", {"*.xml", false});
    ASSERT_TRUE(xml);
    EXPECT_EQ(Names(*xml), (std::vector<std::string>{"a.XML"}));
    // The flag adds "." and "..", which the default listing above leaves out. "sub" is listed
    // although "*.*" has a dot and it has none.
    auto dots = ListFolder(dir.path(), {"*.*", true});
    EXPECT_EQ(Names(*dots), (std::vector<std::string>{".", "..", "a.XML", "b.txt", "sub"}));
    // A missing folder, a plain file and an empty path give no value at all, which callers can
    // tell apart from an empty folder.
    EXPECT_FALSE(ListFolder(dir.file("missing")));
    EXPECT_FALSE(ListFolder(dir.file("b.txt")));
    EXPECT_FALSE(ListFolder(""));
}

TEST(Folders, CreateRecursivelyAndRemoveTree) {
    TempDir dir;
    // Holds a blank, a "|", a non-ASCII name and a trailing slash, all of which are fine in a
    // Linux path.
    std::string deep = dir.path() + "/a b/c|d/\xE4\xB8\xAD/";
    EXPECT_TRUE(CreateFolders(deep));
    EXPECT_TRUE(IsExistingFolder(dir.path() + "/a b/c|d/\xE4\xB8\xAD"));
    EXPECT_TRUE(CreateFolders(deep));  // existing is fine
    WriteFileBytes(dir.file("file"), "x");
    // Existing is only fine for a folder: a file of that name, or one in the middle of the path,
    // makes the call fail.
    EXPECT_FALSE(CreateFolders(dir.file("file")));
    EXPECT_FALSE(CreateFolders(dir.file("file") + "/below"));
    EXPECT_FALSE(CreateFolders(""));
    // a link inside the tree is removed, its target kept
    CreateFolders(dir.file("keep"));
    WriteFileBytes(dir.file("keep/precious"), "x");
    symlink(dir.file("keep").c_str(), (dir.path() + "/a b/link").c_str());
    // Following the link would empty "keep" as well, so the link itself has to be unlinked.
    EXPECT_TRUE(RemoveTree(dir.path() + "/a b"));
    EXPECT_FALSE(PathExists(dir.path() + "/a b"));
    EXPECT_TRUE(PathExists(dir.file("keep/precious")));
    EXPECT_FALSE(RemoveTree("/"));
}

TEST(TempFiles, UniqueNamesAndPrivateFolder) {
    TempDir dir;
    auto a = CreateUniqueFile(dir.path(), "VYX");
    auto b = CreateUniqueFile(dir.path(), "VYX");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // rfind with position 0 can only match at the start, which makes this a prefix check.
    EXPECT_EQ(a->rfind(dir.path() + "/VYX", 0), 0u);
    EXPECT_EQ(a->substr(a->size() - 4), ".tmp");
    EXPECT_EQ(FileSize(*a), 0u);
    // The slash in the prefix must not survive, or the file would land in the parent folder. The
    // dots may stay, being harmless inside a name.
    auto escaped = CreateUniqueFile(dir.path(), "../x");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->rfind(dir.path() + "/..", 0), 0u);
    // The search begins after the slash that joins folder and name, so any slash found would
    // belong to the name.
    EXPECT_EQ(escaped->find('/', dir.path().size() + 1), std::string::npos);  // stays in the folder
    EXPECT_FALSE(CreateUniqueFile(dir.file("missing"), "VYX"));
    auto m = CreateTempFile(dir.path(), "vyx");
    ASSERT_TRUE(m);
    EXPECT_TRUE(IsExistingFile(*m));

    setenv("TMPDIR", dir.path().c_str(), 1);
    // The folder is kept for the whole process, so one made earlier has to go before the new
    // TMPDIR can take effect.
    RemovePrivateTempFolder();
    std::string priv = PrivateTempFolder();
    ASSERT_FALSE(priv.empty());
    EXPECT_EQ(priv.rfind(dir.path() + "/vyx-", 0), 0u);
    EXPECT_EQ(PrivateTempFolder(), priv);  // one per process
    WriteFileBytes(priv + "/vyx1.avs", "x");
    // The file written above is still inside, so removal has to take the contents too.
    RemovePrivateTempFolder();
    EXPECT_FALSE(PathExists(priv));
    // After a removal the next call makes a folder again, which then needs a removal of its own.
    EXPECT_NE(PrivateTempFolder(), "");
    RemovePrivateTempFolder();
    unsetenv("TMPDIR");
}

TEST(DiskSpace, ReportsTheFileSystem) {
    TempDir dir;
    auto s = GetDiskSpace(dir.path());
    ASSERT_TRUE(s);
    EXPECT_GT(s->total, 0u);
    EXPECT_LE(s->free, s->total);
    EXPECT_FALSE(GetDiskSpace(dir.file("missing")));
}

TEST(WholeFile, AtomicWriterPutsThePiecesInPlaceOnlyAtCommit) {
    TempDir dir;
    const std::string p = dir.file("data");
    ASSERT_TRUE(WriteFileBytes(p, "old"));
    // An unusual mode, so that the check after the commit shows the old file's mode was carried
    // over to the new one.
    chmod(p.c_str(), 0640);
    // Over a megabyte in pieces, so that the early disk writes run too.
    const std::string piece(300000, 'x');
    {
        AtomicFileWriter w(p);
        ASSERT_TRUE(w.Ok());
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Append(piece));
        EXPECT_EQ(w.Size(), 4 * piece.size());
        EXPECT_EQ(ReadFileBytes(p), "old");  // nothing shows before the commit
        EXPECT_TRUE(w.Commit());
        // A commit ends the writer, and later pieces are refused.
        EXPECT_FALSE(w.Append("late"));
    }
    EXPECT_EQ(ReadFileBytes(p)->size(), 4 * piece.size());
    struct stat st {};
    stat(p.c_str(), &st);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        // The braces matter: the writer's destructor has to run before the folder is looked at.
        AtomicFileWriter w(p);
        EXPECT_TRUE(w.Append("abandoned"));
    }  // never committed: the file stays, the temp file goes
    EXPECT_EQ(ReadFileBytes(p)->size(), 4 * piece.size());
    EXPECT_EQ(ListFolder(dir.path(), {"*", false})->size(), 1u);

    // With no folder to hold the temp file the writer fails from the start, and each later call
    // reports failure too.
    AtomicFileWriter nowhere(dir.file("missing/x"));
    EXPECT_FALSE(nowhere.Ok());
    EXPECT_FALSE(nowhere.Append("x"));
    EXPECT_FALSE(nowhere.Commit());
}

namespace {
// The hidden names in a folder, sorted.
std::vector<std::string> HiddenNames(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(folder.c_str())) {
        // Reads the folder directly, so the counts in the next test do not depend on how
        // ListFolder filters. The entries "." and ".." begin with a dot as well and have to be
        // left out.
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(WholeFile, ASaveKilledMidwayLeavesNoTempFileAfterTheNextSave) {
    TempDir dir;
    const std::string p = dir.file("settings.ini");
    ASSERT_TRUE(WriteFileBytes(p, "old"));
    // Names that only look alike stay: another target's, other suffixes, a folder.
    for (const char* other : {".other.ini.AbC123", ".settings.ini.bak", ".settings.ini.AbC1234"})
        ASSERT_TRUE(WriteFileBytes(dir.file(other), "x"));
    // "Folder" has six characters like the "AbC123" above, so the name alone does not rule it out;
    // being a folder does.
    ASSERT_EQ(::mkdir(dir.file(".settings.ini.Folder").c_str(), 0700), 0);
    // The baseline for all counts below: one name more means exactly one temp file.
    const std::vector<std::string> others = HiddenNames(dir.path());

    // A child writes half a save and waits; it is killed before it commits.
    int ready[2];
    // Tells the parent when the child's half save is on its way, so that no sleep is needed.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child writes its byte only after Append, then sleeps with the writer still open, so
    // neither a commit nor a destructor runs.
    if (child == 0) {
        AtomicFileWriter w(p);
        w.Append("half of the new");
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    // Blocks until the child's byte arrives; looking at the folder earlier could miss the temp
    // file.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(HiddenNames(dir.path()).size(), others.size() + 1);

    // While its writer lives, another save leaves the temp file alone.
    EXPECT_TRUE(WriteFileAtomically(p, "meanwhile"));
    // The count stays at one extra: the save in between has renamed its own temp file away, and
    // the child's is still there.
    EXPECT_EQ(HiddenNames(dir.path()).size(), others.size() + 1);

    // SIGKILL cannot be caught, so the writer's destructor gets no chance to remove the temp file.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // kill only sends the signal. Waiting makes sure that the writer is really gone before the
    // next save looks for leftovers.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ReadFileBytes(p), "meanwhile");
    EXPECT_EQ(HiddenNames(dir.path()).size(), others.size() + 1);  // the dead writer's stays until a save

    AtomicFileWriter next(p);
    ASSERT_TRUE(next.Ok());
    EXPECT_TRUE(next.Append("new"));
    // Still one extra, but a different file: the dead writer's has gone and this writer's has
    // come.
    EXPECT_EQ(HiddenNames(dir.path()).size(), others.size() + 1);  // only this writer's own
    EXPECT_TRUE(next.Commit());
    // Compares the names and not just their number, which proves that all the lookalikes survived.
    EXPECT_EQ(HiddenNames(dir.path()), others);
    EXPECT_EQ(ReadFileBytes(p), "new");
}

TEST(WholeFile, ReadWriteAndAtomicReplace) {
    TempDir dir;
    std::string p = dir.file("data");
    // Six bytes with a zero, a CR LF pair and an invalid UTF-8 byte, so cutting at the zero or
    // converting line ends would show.
    std::string bytes("a\0b\r\n\xFF", 6);
    EXPECT_TRUE(WriteFileBytes(p, bytes));
    EXPECT_EQ(ReadFileBytes(p), bytes);
    EXPECT_TRUE(WriteFileBytes(p, "+", true));
    EXPECT_EQ(ReadFileBytes(p), bytes + "+");
    EXPECT_FALSE(ReadFileBytes(dir.path()));
    EXPECT_FALSE(ReadFileBytes(dir.file("missing")));
    // The file holds 7 bytes by now. Going over the limit gives no value, not the first 3 bytes.
    EXPECT_FALSE(ReadFileBytes(p, 3));  // over the limit
    // Files read a block at a time: across block ends, at the limit, and
    // files whose size the system does not know beforehand.
    std::string big;
    // Counting numbers make each stretch differ, so a block lost, repeated or swapped shows up.
    // The 7 extra bytes keep the end off a multiple of 65536.
    for (int i = 0; big.size() < 3 * 65536 + 7; ++i) big += std::to_string(i) + ',';
    const std::string bigPath = dir.file("big");
    ASSERT_TRUE(WriteFileBytes(bigPath, big));
    EXPECT_EQ(ReadFileBytes(bigPath), big);
    EXPECT_EQ(ReadFileBytes(bigPath, big.size()), big);
    // The limit is inclusive: exactly the file's size passes, one byte less fails.
    EXPECT_FALSE(ReadFileBytes(bigPath, big.size() - 1));
    // Files in /proc report a size of 0, so the reader has to go on until the end of the data and
    // not trust that size.
    const auto status = ReadFileBytes("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
    // Has to go now, because the folder counts below expect "data" to be the only entry.
    ASSERT_TRUE(RemoveFile(bigPath));

    chmod(p.c_str(), 0640);
    EXPECT_TRUE(WriteFileAtomically(p, "new"));
    EXPECT_EQ(ReadFileBytes(p), "new");
    struct stat st {};
    stat(p.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // no temp file is left beside it
    EXPECT_EQ(ListFolder(dir.path(), {"*", false})->size(), 1u);
    // a replace that does not wait for the disk is the same swap
    EXPECT_TRUE(WriteFileAtomically(p, "unsynced", kKeepFileMode, false));
    EXPECT_EQ(ReadFileBytes(p), "unsynced");
    stat(p.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ListFolder(dir.path(), {"*", false})->size(), 1u);
    // a link keeps pointing at the rewritten target
    symlink(p.c_str(), dir.file("link").c_str());
    // Renaming onto the link's own name would turn it into a plain file and leave the target with
    // its old text.
    EXPECT_TRUE(WriteFileAtomically(dir.file("link"), "via link"));
    EXPECT_TRUE(GetFileInfo(dir.file("link"))->isSymlink);
    EXPECT_EQ(ReadFileBytes(p), "via link");
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/x"), "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    EXPECT_TRUE(RemoveFile(p));
    // Success means that the file is absent afterwards, so a repeated removal succeeds too.
    EXPECT_TRUE(RemoveFile(p));  // already gone
}

TEST(FileCopy, ProgressReplaceAndCancel) {
    TempDir dir;
    std::string src = dir.file("src"), dst = dir.file("dst");
    std::string data(300000, 'z');
    WriteFileBytes(src, data);
    WriteFileBytes(dst, "old contents that must go");
    std::vector<CopyProgress> calls;
    auto r = CopyFileWithProgress(src, dst, [&](const CopyProgress& p) { calls.push_back(p); return true; },
                                  nullptr, 100000);
    EXPECT_EQ(r, CopyResult::Copied);
    EXPECT_EQ(ReadFileBytes(dst), data);
    // One call before any data plus three chunks of 100000 bytes make four. This is an ASSERT
    // because calls[3] is read below.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].reason, CopyReason::StreamSwitch);
    EXPECT_EQ(calls[0].totalBytes, 300000u);
    EXPECT_EQ(calls[3].copiedBytes, 300000u);

    // The copy is given a pointer to this flag and has to notice a change made while it runs. Any
    // value but 0 cancels, here -1.
    volatile std::int32_t cancel = 0;
    int chunks = 0;
    // The second call comes after the first chunk, so 100000 of 300000 bytes are written when the
    // flag goes up.
    r = CopyFileWithProgress(src, dst, [&](const CopyProgress&) { if (++chunks == 2) cancel = -1; return true; },
                             &cancel, 100000);
    EXPECT_EQ(r, CopyResult::Cancelled);
    EXPECT_FALSE(PathExists(dst));  // partial destination removed
    EXPECT_EQ(CopyFileWithProgress(src, dst, {}, &cancel), CopyResult::Cancelled);  // set flag: fails at once
    cancel = 0;
    // The result tells which side failed, the source here and the destination on the next line.
    EXPECT_EQ(CopyFileWithProgress(dir.file("missing"), dst), CopyResult::SourceError);
    EXPECT_EQ(CopyFileWithProgress(src, dir.file("no/dir")), CopyResult::DestinationError);
    // Opening the destination for writing would empty the source before it was read, so the same
    // path has to be refused beforehand.
    EXPECT_EQ(CopyFileWithProgress(src, src), CopyResult::DestinationError);
    EXPECT_EQ(ReadFileBytes(src), data);  // copying onto itself left it alone
}
