/*
 * Checks the engine's file helpers: splitting paths, finding a free output name, judging kinds by
 * extension, probing existence and size, reading and writing text, and making folders and
 * temporary files. The path and kind rules run through tables of literal names that the tests
 * never create. The other disk tests each build a TempDir, put files in it with Touch or the
 * helpers themselves, and then compare what the helpers report with what was put there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;

namespace {
// Binary mode keeps CR LF and lone LF exactly as given, which the text tests depend on. Opening
// truncates, so a second Touch on the same path replaces the content, and the temporary stream is
// closed before the next statement runs.
void Touch(const std::string& path, const std::string& bytes = "") {
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(EngineFiles, GetFileStringStyles) {
    // With "." style 0 gives the name without folder or extension, 1 what follows the last
    // delimiter, and 2 everything before it, folder included. When no extension is found, styles 1
    // and 2 return the whole input, so "/t/a.b/src/plain" comes back complete. An unknown style
    // such as 7 gives an empty text.
    const struct { const char* path; const char* delim; int style; const char* result; } table[] = {
        {"/video/clip.final.mkv", ".", 0, "clip.final"},
        {"/video/clip.final.mkv", ".", 1, "mkv"},
        {"/video/clip.final.mkv", ".", 2, "/video/clip.final"},
        {"/video/clip.final.mkv", "/", 0, "/video"},
        {"/video/clip.final.mkv", "/", 1, "clip.final.mkv"},
        {"noext", ".", 0, "noext"},
        {"noext", ".", 1, "noext"},
        {"E:", ".", 1, "E"},  // a drive: the colon goes, whatever the style
        {"/video/clip.mkv", ".", 7, ""},
        {"中文/片段.mp4", ".", 0, "片段"},
        // An extension is looked for in the file name only.
        {"/t/src/plain", ".", 0, "plain"},
        {"/t/a.b/src/plain", ".", 0, "plain"},
        {"/t/a.b/src/plain", ".", 1, "/t/a.b/src/plain"},
        {"/t/a.b/src/plain", ".", 2, "/t/a.b/src/plain"},
        {"/t/a.b/src/clip.mp4", ".", 2, "/t/a.b/src/clip"},
        {"/t/a.b/src/.hidden", ".", 0, ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(GetFileString(row.path, row.delim, row.style), row.result)
            << row.path << " " << row.delim << " " << row.style;
}

// The result can take a file name directly behind it, and applying the function again changes
// nothing.
TEST(EngineFiles, CPathAddsOneSeparatorAndKeepsEmpty) {
    EXPECT_EQ(cPath("/out/"), "/out/");
    EXPECT_EQ(cPath("/out"), "/out/");
    EXPECT_EQ(cPath(""), "");  // never the root
}

TEST(EngineFiles, RenameExistsSkipsEveryTakenName) {
    TempDir dir;
    const std::string a = dir.file("a.mp4");
    EXPECT_EQ(RenameExists(a, false), a);  // free: unchanged
    Touch(a);
    Touch(dir.file("a(1).mp4"));
    // The name itself and number 1 are taken, so counting goes on to 2. The number goes before the
    // extension.
    EXPECT_EQ(RenameExists(a, false), dir.file("a(2).mp4"));
    Touch(dir.file("a(2).mp4"));
    Touch(dir.file("a(4).mp4"));
    // The first gap wins, not the highest number plus one: 1, 2 and 4 exist, so 3 is chosen.
    EXPECT_EQ(RenameExists(a, false), dir.file("a(3).mp4"));
    EXPECT_EQ(RenameExists(a, true), a);  // Overwrite keeps the name
    // No extension, and a point only in the folder name.
    Touch(dir.file("plain"));
    EXPECT_EQ(RenameExists(dir.file("plain"), false), dir.file("plain(1)"));
    ::mkdir(dir.file("x.d").c_str(), 0755);
    // Splitting at the point in "x.d" would give "x(1).d/name", in a folder that does not exist.
    Touch(dir.file("x.d/name"));
    EXPECT_EQ(RenameExists(dir.file("x.d/name"), false), dir.file("x.d/name(1)"));

    FFmpegX engine;
    // The member takes the overwrite choice from the engine's own property. The answer is still 3
    // because RenameExists only proposes a name and creates no file.
    EXPECT_EQ(engine.RenameExists(a), dir.file("a(3).mp4"));
    engine.SetOverwrite(true);
    EXPECT_EQ(engine.RenameExists(a), a);
}

TEST(EngineFiles, KindsByExtension) {
    // Matching ignores case, and a name without an extension belongs to no kind. The near misses
    // "clip.m" and "clip.mp" fix where a partial extension stops counting as video.
    const struct { const char* path; int kind; bool is; } table[] = {
        {"clip.MKV", VideoFile, true}, {"clip.m", VideoFile, false}, {"clip.mp", VideoFile, true},
        {"a.flac", AudioFile, true},   {"a.flac", VideoFile, false}, {"p.JPEG", ImageFile, true},
        {"p.jpg", 4, false},           {"noext", VideoFile, false},  {"", VideoFile, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(IsFileOfKind(row.path, static_cast<std::int16_t>(row.kind)), row.is) << row.path;
}

TEST(EngineFiles, ExistenceOfFilesAndFolders) {
    TempDir dir;
    EXPECT_FALSE(FileExists(""));
    // FileExists alone therefore cannot tell a file from a folder; DirectoryExists has to be asked
    // for that.
    EXPECT_TRUE(FileExists(dir.path()));  // a folder exists too
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path() + "/"));
    Touch(dir.file("f.txt"));
    EXPECT_TRUE(FileExists(dir.file("f.txt")));
    EXPECT_FALSE(DirectoryExists(dir.file("f.txt")));
    EXPECT_FALSE(DirectoryExists(dir.file("nothere")));
}

// The one-look size must agree with FileExists and GetFileSizeBytes asked
// apart: the end of a run tells "not created" from "too small" by it.
TEST(EngineFiles, ExistingFileSizeAgreesWithExistsAndSize) {
    TempDir dir;
    Touch(dir.file("empty.avi"));
    Touch(dir.file("small.avi"), std::string(1023, 'x'));
    // The five paths cover no name, a folder, a missing file, an empty file and one with content.
    // No value means nothing is there, while 0 means something exists but has no bytes to count.
    const std::string paths[] = {"", dir.path(), dir.file("nothere"), dir.file("empty.avi"), dir.file("small.avi")};
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        const auto size = ExistingFileSize(p);
        EXPECT_EQ(size.has_value(), FileExists(p));
        if (size) { EXPECT_EQ(*size, GetFileSizeBytes(p)); }
    }
    // Fixed numbers are needed too, since the loop would also pass if both helpers were wrong in
    // the same way.
    EXPECT_EQ(ExistingFileSize(dir.file("small.avi")), std::optional<std::uint64_t>(1023));
    EXPECT_EQ(ExistingFileSize(dir.path()), std::optional<std::uint64_t>(0));
}

TEST(EngineFiles, ReadAndWriteText) {
    TempDir dir;
    const std::string f = dir.file("t.txt");
    EXPECT_EQ(ReadText(f), "");
    Touch(f, "line one\r\nline two");
    // Reading ends each line with CR LF, even a last line that had no line end. A final line end
    // already present, as in the LF case below, adds no blank line.
    EXPECT_EQ(ReadText(f), "line one\r\nline two\r\n");
    Touch(f, "lf only\nsecond\n");
    EXPECT_EQ(ReadText(f), "lf only\r\nsecond\r\n");
    // The last argument chooses between replacing the file (false) and appending to it (true), so
    // the LF text from before is gone.
    WriteText("中文", f, false);
    WriteText("more", f, true);
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "\xD6\xD0\xCE\xC4\r\nmore\r\n");  // GBK, CR LF per write
    EXPECT_EQ(ReadText(f), "中文\r\nmore\r\n");
}

TEST(EngineFiles, MakedPathAndTempFiles) {
    TempDir dir;
    // The result is false although the whole chain gets created, so success has to be judged by
    // DirectoryExists, as the next line does.
    EXPECT_FALSE(MakedPath(dir.path() + "/a/b/c"));  // the existing parents count as failed
    EXPECT_TRUE(DirectoryExists(dir.path() + "/a/b/c"));

    std::string folder = dir.path();
    const std::string t = CreateTempFile("", folder);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.rfind(dir.path() + "/VYX", 0), 0u);
    EXPECT_TRUE(FileExists(t));
    std::string missing = dir.file("nothere");
    // The folder is passed by reference and rewritten when it does not exist. The slash in the
    // prefix must not survive, or the name would lead out of the folder. This file lands outside
    // dir, so the test deletes it itself.
    const std::string t2 = CreateTempFile("../x", missing);
    ASSERT_FALSE(t2.empty());
    EXPECT_EQ(missing, TempDirectory());  // the caller's folder text changed
    EXPECT_EQ(t2.rfind(TempDirectory() + "..", 0), 0u);  // stays inside the folder
    EXPECT_EQ(t2.find('/', TempDirectory().size()), std::string::npos);
    ::unlink(t2.c_str());
}
