// The rows of tools Debian lacks (the RealMedia producer, MP4Box, AsfBin and
// the RealMedia editor) run against a script placed as the tool: it records
// its arguments, keeps the job file it was given and writes 1024 bytes.
#include <sys/stat.h>

#include <fstream>

#include "app/file_routines.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

// The shebang must be the first bytes of the file, so the text starts right behind the raw
// string's opening. Each run overwrites the argument record, so only the last call can be read
// back. The job file is copied because the run deletes it afterwards. The output, named after -o,
// -new or -out, is a copy of whole.mp4 from the same folder.
constexpr const char* kFakeTool = R"(#!/bin/sh
printf '%s\n' "$@" > "$0.args"
prev=""; out=""
for a in "$@"; do
  case "$prev" in
    -o|-new|-out) out="$a" ;;
    -ad) cp "$a" "$0.job" ;;
  esac
  prev="$a"
done
cp "$(dirname "$0")/whole.mp4" "$out"
)";

// A file that does not exist reads as an empty string.
std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FakeToolRun : public TaskRunTest {
protected:
    void SetUp() override {
        TaskRunTest::SetUp();
        if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
        Put("ConvertFinished", "无");
        RealEngine();
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("in"), dir.file("out")});
        // The output folder is given twice, in the window field and in the stored setting, so both
        // sources agree.
        window.fields[3] = dir.file("out") + "/";
        Put("OutputFolder", dir.file("out") + "/");
        // What every stand-in writes: a whole clip, as the output check asks.
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("tools")});
        ASSERT_TRUE(vyx::testing::MakeClip(dir.file("tools/whole.mp4"), vyx::testing::SizedClip(1, 160, 120)));
    }
    // The temporary stream closes at the end of its statement, so the script is complete before it
    // is made executable.
    std::string Tool(const std::string& name) {
        const std::string path = dir.file("tools/" + name);
        std::ofstream(path) << kFakeTool;
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Each argument ends with a newline, so splitting leaves one empty piece at the end. Only that
    // one is removed; an empty argument before it survives.
    std::vector<std::string> Args(const std::string& tool) const {
        auto lines = vyx::vb::Split(Read(tool + ".args"), "\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    void Task(const std::string& path) {
        taskList->AddItem({.ListKey = "", .Text = path, .TextOther = "", .TextPath = path});
    }
};

TEST_F(FakeToolRun, TheRealMediaProducerGetsItsJobFileAndLine) {
    const std::string producer = Tool("producer");
    modMain::Program().ToolPaths.ProducerPath = producer;
    modMain::Program().WindowTitle = "VYX 2";
    const std::string clip = dir.file("in/a \"b\".avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1}));
    Task(clip);
    Put("InfoTitle", "T \"x\" -o y");
    run->RunTaskList("rmvb");
    const auto args = Args(producer);
    // Guards the fixed indexes below and prints the info list when the tool was not run as
    // expected.
    ASSERT_GE(args.size(), 8u) << testing::PrintToString(InfoTexts());
    EXPECT_EQ(args[0], "-i");
    EXPECT_EQ(args[1], clip);
    EXPECT_EQ(args[2], "-o");
    EXPECT_EQ(args[3].rfind(dir.file("out/a \"b\"."), 0), 0u) << args[3];
    EXPECT_EQ(args[4], "-de");
    EXPECT_EQ(args[5], "VYX 2");
    EXPECT_EQ(args[6], "-t");
    EXPECT_EQ(args[7], "T \"x\" -o y");  // one argument, whatever it holds
    // Counted from the end, because the number of arguments in between is not fixed here.
    EXPECT_EQ(args[args.size() - 2], "-rs");
    EXPECT_EQ(args.back(), "160x120");
    // The job file as it was when the producer read it; the end of the run removed it.
    std::ifstream golden(std::string(VYX_TEST_DATA) + "/producer_defaults.rpad", std::ios::binary);
    EXPECT_EQ(Read(producer + ".job"), std::string(std::istreambuf_iterator<char>(golden), {}));
    EXPECT_FALSE(modMain::FileExists(dir.file("tools/producer.rpad")));
    ASSERT_EQ(InfoTexts().size(), 1u);
    EXPECT_EQ(InfoTexts()[0].rfind("完成 | ", 0), 0u) << InfoTexts()[0];
}

// Joining passes each source behind its own -cat and the target last. Cutting into two parts calls
// the tool once per part, and the record keeps the second call.
TEST_F(FakeToolRun, MP4BoxJoinsAndCutsThroughItsRows) {
    const std::string mp4box = Tool("MP4Box");
    modMain::Program().ToolPaths.MP4BoxPath = mp4box;
    const std::string a = dir.file("in/a.mp4"), b = dir.file("in/b +c.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(a, {.seconds = 1}));
    ASSERT_TRUE(vyx::testing::MakeClip(b, {.seconds = 1}));
    Task(a);
    Task(b);
    run->RunTaskList("直接合并");
    auto args = Args(mp4box);
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
              (std::vector<std::string>{"-cat", a, "-cat", b, "-new"}));
    EXPECT_EQ(InfoTexts().back(), "完成 | " + args[5]);

    taskList->Clear();
    Task(a);
    Put("SplitPart", "2");
    run->RunTaskList("直接剪切");
    args = Args(mp4box);
    ASSERT_EQ(args.size(), 5u);  // the second part's line
    EXPECT_EQ(args[0], "-splitx");
    // The range has the form start:end. The piece begins at the colon, so a size above 1 means an
    // end is given.
    EXPECT_EQ(args[1].substr(args[1].find(':')).size() > 1, true);
    EXPECT_EQ(args[2], a);
    EXPECT_EQ(args[3], "-out");
    EXPECT_NE(args[4].find("a_2."), std::string::npos) << args[4];
}

}  // namespace
}  // namespace taskruntest
