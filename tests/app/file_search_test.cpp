/*
 * Runs clsFindFileApi over a small real folder tree and checks which paths it finds, in what order
 * and with what total size. The fixture builds the tree before each test; a test then calls
 * FindFiles and reads the result through Count, Files and Size. Every search replaces the results
 * of the one before, so a single object can be reused.
 */
#include "app/file_search.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

class FileSearchTest : public ::testing::Test {
protected:
    // Each file has a different size, so a wrong Size usually points to the file that was missed
    // or counted twice. Folders are made before the files in them, because Write does not create
    // parents and reports no error.
    void SetUp() override {
        root = dir.path();
        Write("a.txt", 10);
        Write("b.xml", 20);
        Write(".hidden.txt", 5);
        fs::create_directories(root + "/sub1/deeper");
        fs::create_directories(root + "/sub2");
        fs::create_directories(root + "/.hiddendir");
        Write("sub1/c.xml", 30);
        Write("sub1/deeper/d.xml", 40);
        Write("sub2/e.txt", 50);
        Write(".hiddendir/f.xml", 60);
    }
    void Write(const std::string& rel, std::size_t bytes) {
        std::ofstream(root + "/" + rel, std::ios::binary) << std::string(bytes, 'x');
    }
    // Indexes start at 1. Every index up to Count must hold a path, so the result is dereferenced
    // unchecked.
    std::vector<std::string> All(const clsFindFileApi& f) {
        std::vector<std::string> v;
        for (std::int32_t i = 1; i <= f.Count(); ++i) v.push_back(*f.Files(i));
        return v;
    }
    // Cuts the root and its "/" from each path. The set drops order and merges duplicates, so use
    // All or Count where either matters.
    std::set<std::string> Names(const clsFindFileApi& f) {
        std::set<std::string> s;
        for (const auto& p : All(f)) s.insert(p.substr(root.size() + 1));
        return s;
    }
    vyx::testing::TempDir dir;
    std::string root;
};

TEST_F(FileSearchTest, BreadthFirstOrderWithSubFolders) {
    clsFindFileApi f;
    f.FindFiles(root, "*.xml");
    EXPECT_EQ(Names(f), (std::set<std::string>{"b.xml", "sub1/c.xml", "sub1/deeper/d.xml", ".hiddendir/f.xml"}));
    const auto all = All(f);
    // The folder's own matches first, the deepest level last.
    EXPECT_EQ(all.front(), root + "/b.xml");
    EXPECT_EQ(all.back(), root + "/sub1/deeper/d.xml");
    // The full sum is 150. Order among folders of the same level is left open, which is why only
    // the first and last paths are compared.
    EXPECT_EQ(f.Size(), 20u + 30 + 40 + 60);
}

TEST_F(FileSearchTest, WithoutSubFoldersAndTrailingSeparator) {
    clsFindFileApi a, b;
    a.FindFiles(root, "*.*", 8, false);
    b.FindFiles(root + "/", "*.*", 8, false);
    EXPECT_EQ(Names(a), (std::set<std::string>{"a.txt", "b.xml", ".hidden.txt"}));
    // A "/" at the end of the start folder must not show up as a double separator in the results.
    EXPECT_EQ(All(a), All(b));
    EXPECT_EQ(a.Size(), 35u);
}

TEST_F(FileSearchTest, AttributeFilters) {
    struct Case {
        std::int32_t attributes;
        std::set<std::string> names;
    };
    // 8 selects files and 0x10 folders; 0x18 gives both and 0 nothing. Adding 2 narrows the result
    // to hidden entries, judged by the entry's own name: .hiddendir/f.xml is not listed for 8 + 2,
    // although its folder is hidden.
    const std::vector<Case> cases = {
        {8 + 2, {".hidden.txt"}},
        {0x10, {"sub1", "sub2", ".hiddendir", "sub1/deeper"}},
        {0x10 + 2, {".hiddendir"}},
        {0x18, {"a.txt", "b.xml", ".hidden.txt", "sub1", "sub2", ".hiddendir", "sub1/c.xml", "sub1/deeper",
                "sub1/deeper/d.xml", "sub2/e.txt", ".hiddendir/f.xml"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        clsFindFileApi f;
        f.FindFiles(root, "*", c.attributes, true);
        EXPECT_EQ(Names(f), c.names) << c.attributes;
        for (const auto& p : All(f)) EXPECT_NE(p.back(), '/');
    }
    clsFindFileApi folders;
    folders.FindFiles(root, "*", 0x10, true);
    // Folders are counted as results but add nothing to the size.
    EXPECT_EQ(folders.Size(), 0u);
}

TEST_F(FileSearchTest, IndexRangeAndRounding) {
    clsFindFileApi f;
    EXPECT_FALSE(f.Files(1));
    EXPECT_EQ(f.Count(), 0);
    f.FindFiles(root, "*.txt", 8, false);
    ASSERT_EQ(f.Count(), 2);
    EXPECT_FALSE(f.Files(0));
    EXPECT_FALSE(f.Files(3));
    // The index may be fractional. Both 1.5 and 2.5 round to 2, and 0.6 rounds to 1.
    EXPECT_EQ(f.Files(1.5), f.Files(2));  // halves to even
    EXPECT_EQ(f.Files(2.5), f.Files(2));
    EXPECT_EQ(f.Files(0.6), f.Files(1));
    // A search without matches also clears the two paths found before.
    f.FindFiles(root, "*.none");
    EXPECT_EQ(f.Count(), 0);
    EXPECT_FALSE(f.Files(1));
    EXPECT_EQ(f.Size(), 0u);
}

TEST_F(FileSearchTest, MissingOrEmptyPathFindsNothing) {
    clsFindFileApi f;
    f.FindFiles(root + "/nowhere");
    EXPECT_EQ(f.Count(), 0);
    f.FindFiles("");
    EXPECT_EQ(f.Count(), 0);
}

TEST_F(FileSearchTest, FileAboveFourGiBAddsItsFullSize) {
    const std::string big = root + "/sub2/big.bin";
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const std::uint64_t five = 5ull << 30;
    ASSERT_EQ(::ftruncate(fd, off_t(five)), 0);  // sparse: no disk space used
    ::close(fd);
    clsFindFileApi f;
    f.FindFiles(root, "*.bin");
    ASSERT_EQ(f.Count(), 1);
    // A 32-bit total would wrap to 1073741824 here.
    EXPECT_EQ(f.Size(), five);
}

TEST_F(FileSearchTest, LinkLoopsEndAndUnreadableFoldersAreSkipped) {
    // One link leads back to the root and the other to a sibling, so a search that followed them
    // blindly would not end or would list files repeatedly.
    fs::create_directory_symlink(root, root + "/sub1/loop");
    fs::create_directory_symlink(root + "/sub1", root + "/sub2/back");
    fs::create_directories(root + "/locked/inner");
    Write("locked/inner/g.xml", 1);
    ::chmod((root + "/locked").c_str(), 0);
    clsFindFileApi f;
    f.FindFiles(root, "*.xml");
    const auto names = Names(f);
    // Each real folder once, whichever way it was reached first.
    EXPECT_EQ(names.count("b.xml"), 1u);
    // Only the ending is compared, since the file may be reported as sub1/c.xml or through the
    // link as sub2/back/c.xml.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) {
                  return n.size() >= 5 && n.substr(n.size() - 5) == "c.xml";
              }),
              1);
    // Root can read the folder in spite of mode 0, so the check holds only for other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(names.count("locked/inner/g.xml"), 0u);
    }
    ::chmod((root + "/locked").c_str(), 0755);
}

}  // namespace
