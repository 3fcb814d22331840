// Output names: folder, texts before and after the base, custom base,
// extension rules, free "(n)" names, the source never overwritten, pass 2,
// and the output folder made.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "tests/commandline/builder_fixture.h"

namespace vyx::engine::testing {
namespace {

// Checks which output path Build chooses, using real files in the fixture's temporary folder. A
// case changes settings and may create files, then Build stores the chosen path in OutputFileName
// and writes it into the line. The later tests run several passes on one fixture, where the order
// of the calls matters: pass 1 chooses the name, pass 2 reuses it, and pass 0 chooses again.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }
// A path that does not exist makes stat fail and counts as no folder, so the result is false both
// for a missing path and for a plain file.
bool IsDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The expected path is a function because it lies in the fixture's temporary folder, which is
// known only once the fixture exists.
struct NameCase {
    const char* name;
    std::function<void(BuilderFixture&)> set;  // may make files
    std::function<std::string(BuilderFixture&)> expected;
};

// A name is built from the text before, the base, the text after and the extension. The number for
// a taken name goes between all of this and the extension. Slashes in a custom base are dropped,
// so "../up/x" becomes "..upx" and can't leave the output folder.
TEST(OutputNaming, Rules) {
    const std::vector<NameCase> cases = {
        {"before and after", [](auto& f) {
             f.engine.SetFilename("/v/a.mp4");
             f.s().ForceFormat = "mkv"; f.s().FileNameAddStringBefore = "x_"; f.s().FileNameAddStringAfter = "_1"; },
         [](auto& f) { return f.Out("x_a_1.mkv"); }},
        {"taken name gets (1)", [](auto& f) {
             f.engine.SetFilename("/v/a.mp4");
             f.s().ForceFormat = "mkv"; f.s().FileNameAddStringBefore = "x_"; f.s().FileNameAddStringAfter = "_1";
             Touch(f.Out("x_a_1.mkv")); },
         [](auto& f) { return f.Out("x_a_1(1).mkv"); }},
        {"first free number", [](auto& f) {
             // Both a.mp4 and a(1).mp4 exist, so counting goes on to 2.
             f.s().ForceFormat = "mp4"; Touch(f.Out("a.mp4")); Touch(f.Out("a(1).mp4")); },
         [](auto& f) { return f.Out("a(2).mp4"); }},
        {"overwrite keeps a taken name", [](auto& f) {
             f.s().ForceFormat = "mp4"; f.s().Overwrite = true; Touch(f.Out("a.mp4")); },
         [](auto& f) { return f.Out("a.mp4"); }},
        {"after-text already in the source", [](auto& f) {
             // The base a_1 already contains the text "_1", so it is not added a second time. The
             // text before is added all the same.
             f.engine.SetFilename("/v/a_1.mp4");
             f.s().ForceFormat = "mkv"; f.s().FileNameAddStringBefore = "x_"; f.s().FileNameAddStringAfter = "_1"; },
         [](auto& f) { return f.Out("x_a_1.mkv"); }},
        {"after-text matched case-sensitively", [](auto& f) {
             // "_HD" and "_hd" differ in case, so the text counts as new and is appended.
             f.engine.SetFilename("/v/A_HD.mp4"); f.s().ForceFormat = "mkv"; f.s().FileNameAddStringAfter = "_hd"; },
         [](auto& f) { return f.Out("A_HD_hd.mkv"); }},
        {"upper-case extension", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().UcaseNameSuffix = true; },
         [](auto& f) { return f.Out("a.MP4"); }},
        {"suffix is not upper-cased", [](auto& f) {
             // A suffix set by the user replaces the format's extension and is written exactly as
             // given, in spite of UcaseNameSuffix.
             f.s().ForceFormat = "mp4"; f.s().UcaseNameSuffix = true; f.s().FileNameSuffix = "m4v"; },
         [](auto& f) { return f.Out("a.m4v"); }},
        {"custom base", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().CustomFileName = "clip"; },
         [](auto& f) { return f.Out("clip.mp4"); }},
        {"custom base stays in the folder", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().CustomFileName = "../up/x"; },
         [](auto& f) { return f.Out("..upx.mp4"); }},
        {"fixed path", [](auto& f) { f.s().ForceOutputFileName = f.Out("fixed.ts"); Touch(f.Out("fixed.ts")); },
         [](auto& f) { return f.Out("fixed(1).ts"); }},
        {"beside the source", [](auto& f) {
             // With no output folder set, the output goes into the folder of the source.
             f.engine.SetFilename(f.Out("src/b.avi")); f.s().OutputDir.clear(); f.s().ForceFormat = "mp4"; },
         [](auto& f) { return f.Out("src/b.mp4"); }},
        // A dot in a folder name starts no extension.
        {"source without extension", [](auto& f) {
             f.engine.SetFilename("/v/src/plain"); f.s().ForceFormat = "avi"; f.s().UcaseNameSuffix = true; },
         [](auto& f) { return f.Out("plain.AVI"); }},
        {"source without extension in a dotted folder", [](auto& f) {
             // The only dot is in a folder name. Taking it for the start of an extension would cut
             // the path at "a" and lose the base name.
             f.engine.SetFilename("/v/a.b/src/plain"); f.s().ForceFormat = "avi"; f.s().UcaseNameSuffix = true; },
         [](auto& f) { return f.Out("plain.AVI"); }},
        {"beside a source without extension", [](auto& f) {
             ::mkdir(f.Out("a.b").c_str(), 0777);
             f.engine.SetFilename(f.Out("a.b/plain")); f.s().OutputDir.clear(); f.s().ForceFormat = "mp4"; },
         [](auto& f) { return f.Out("a.b/plain.mp4"); }},
        // The tool would read and write one file: the source is never a free name.
        {"output equal to the source", [](auto& f) {
             ::mkdir(f.Out("src").c_str(), 0777); Touch(f.Out("src/b.mp4"));
             // Overwrite would normally allow the taken name, but here the name is the source
             // itself, so it gets a number anyway.
             f.engine.SetFilename(f.Out("src/b.mp4")); f.s().OutputDir.clear(); f.s().ForceFormat = "mp4";
             f.s().Overwrite = true; },
         [](auto& f) { return f.Out("src/b(1).mp4"); }},
        {"fixed path equal to a second source", [](auto& f) {
             Touch(f.Out("one.mp4")); Touch(f.Out("two.mp4"));
             // A bar separates several sources, and the output is compared with each of them, not
             // just with the first.
             f.engine.SetFilename(f.Out("one.mp4") + "|" + f.Out("two.mp4"));
             f.s().ForceOutputFileName = f.Out("two.mp4"); f.s().Overwrite = true; },
         [](auto& f) { return f.Out("two(1).mp4"); }},
        {"equal through another spelling", [](auto& f) {
             Touch(f.Out("c.mp4"));
             // The doubled slash and the dot lead to the same file, so comparing the texts alone
             // would miss the match. The numbered name keeps the spelling that was given.
             f.engine.SetFilename(f.Out("c.mp4")); f.s().ForceOutputFileName = f.dir.path() + "//./c.mp4";
             f.s().Overwrite = true; },
         [](auto& f) { return f.dir.path() + "//./c(1).mp4"; }},
    };
    for (const NameCase& c : cases) {
        BuilderFixture f;
        c.set(f);
        f.Build();
        EXPECT_EQ(f.s().OutputFileName, c.expected(f)) << c.name;
        // This is a second build with the same settings. Building a line does not create the
        // output file, so the name must not move on to the next number.
        EXPECT_NE(f.Build().find(" \"" + c.expected(f) + "\""), std::string::npos) << c.name;
    }
}

// Numbering again in pass 2 would send the result to a(1).mp4, because by then the name is taken
// by the first pass's own output.
TEST(OutputNaming, PassTwoKeepsTheFirstPassName) {
    BuilderFixture f;
    f.s().ForceFormat = "mp4";
    f.s().Twopass = true;
    f.Build(1);
    ASSERT_EQ(f.s().OutputFileName, f.Out("a.mp4"));
    Touch(f.Out("a.mp4"));  // what pass 1 left, even if it were still there
    const std::string second = f.Build(2);
    EXPECT_EQ(f.s().OutputFileName, f.Out("a.mp4"));
    // The quote in front closes the path of the statistics file, so this also shows that the
    // output follows it directly.
    EXPECT_NE(second.find("\" \"" + f.Out("a.mp4") + "\""), std::string::npos) << second;
    // A new single pass names afresh.
    f.Build(0);
    EXPECT_EQ(f.s().OutputFileName, f.Out("a(1).mp4"));
}

// Neither new nor new/sub exists at first, so the missing parent has to be made as well. The
// folder is removed between the passes, so its presence at the end can only come from the second
// Build.
TEST(OutputNaming, OutputFolderIsMadeInEveryPass) {
    BuilderFixture f;
    f.s().ForceFormat = "mp4";
    f.s().OutputDir = f.Out("new/sub/");
    f.Build(1);
    EXPECT_TRUE(IsDir(f.Out("new/sub")));
    ::rmdir(f.Out("new/sub").c_str());
    f.Build(2);
    EXPECT_TRUE(IsDir(f.Out("new/sub")));
}

}  // namespace
}  // namespace vyx::engine::testing
