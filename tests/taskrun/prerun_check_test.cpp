// The check before a run: every step as a row of settings, fields and the
// lines and decision they give.
#include <map>

#include "app/diagnostics_log.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using Settings = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

// One row of the table. Members left out of a row keep the defaults here, so a row names only what
// it changes. The rows use designated initialisers, which must follow declaration order: a new
// member has to go where the existing rows still name theirs in sequence.
struct Case {
    const char* name;
    std::int32_t variant = modMain::MainVariant;
    int tasks = 1;
    const char* format = "MP4";  // the output-format field; also stored as OutputMode
    const char* folder = "";
    // Goes into field 2 of the window. The stored "SplitPart" setting is separate, and a row
    // changes it through its settings.
    const char* parts = "1";
    Settings settings{};
    Lines lines{};
    bool result = true;
    // Replies handed to the message boxes of the check: 7 is No and 6 is Yes, so "move declined"
    // ends with false and "move accepted" with true.
    std::vector<int> answers = {};
    int boxes = 0;
};

// Shared by the 3gp and amr rows that expect the bit rate complaint. The log is compared as whole
// strings, so this text must match the program's to the character.
const char* kBitrates = "问题 | 编码格式只支持 4.75, 5.15, 5.9, 6.7, 7.4, 7.95, 10.2, 12.2 等音频码率设置";

class PreRunCheck : public TaskRunTest {
protected:
    // Puts the window, the task list and the settings into the state of one row, runs the check
    // once and compares its decision, its log lines in order and the number of boxes shown.
    void Check(const Case& c) {
        SCOPED_TRACE(c.name);
        // All rows run within one fixture object, so what the row before left in the lists and the
        // box record has to go first, or its lines would be compared again.
        infoList->Clear();
        taskList->Clear();
        boxes.clear();
        UseVariant(c.variant);
        for (int i = 0; i < c.tasks; ++i) taskList->AddItem("", "t");
        window.fields[2] = c.parts;
        window.fields[3] = c.folder;
        window.fields[4] = c.format;
        Put("OutputMode", c.format);
        // Written after OutputMode, so a row that names that key itself would override the value
        // taken from its format.
        for (const auto& [k, v] : c.settings) Put(k, v);
        boxAnswers = c.answers;
        EXPECT_EQ(run->CheckTaskSettings(), c.result);
        EXPECT_EQ(InfoTexts(), c.lines);
        EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
        // Each log line must carry the time of day in its comment column. A row without lines
        // passes this loop without a comparison.
        for (int i = 0; i < infoList->ListCount(); ++i) EXPECT_EQ(infoList->ListComment(i), "09:05:07");
        // Drops the row's settings so that the next one starts from the defaults. Otherwise the
        // "否" that "no parts" stores under DoNotIgnoreError would still stand at "3gp defaults",
        // which expects a refusal. The comparisons above are EXPECT, so this line is reached after
        // a mismatch too.
        modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath);
    }
};

TEST_F(PreRunCheck, StepsAsATable) {
    // The rows keep only the c_str() pointer, so this string must outlive the table. A move into
    // this existing folder asks first, while "/nonexistent/new" passes with no box.
    const std::string existing = dir.path();
    // A "问题" line does not settle the result alone. The two rows of 3gp defaults give the same
    // four lines, yet the one with DoNotIgnoreError at "否" returns true. A part count of 0 is
    // refused even with that setting.
    const Case cases[] = {
        {.name = "empty list", .tasks = 0, .lines = {"问题 | 请先添加文件"}, .result = false},
        {.name = "empty list tailored", .variant = modMain::TailoredVariant, .tasks = 0,
         .lines = {"问题 | 请先添加任务"}, .result = false},
        {.name = "move without folder", .format = "moveto", .lines = {"问题 | 文件不需要移动到原始目录。"},
         .result = false},
        {.name = "move declined", .format = "MoveTo", .folder = existing.c_str(), .lines = {"问题 | 指定任务已被取消"},
         .result = false, .answers = {7}, .boxes = 1},
        {.name = "move accepted", .format = "moveto", .folder = existing.c_str(), .answers = {6}, .boxes = 1},
        {.name = "move to a new folder", .format = "moveto", .folder = "/nonexistent/new"},
        {.name = "no parts", .parts = "0", .settings = {{"DoNotIgnoreError", "否"}},
         .lines = {"问题 | 请设置有效的分段数量"}, .result = false},
        {.name = "empty parts", .parts = "", .lines = {"问题 | 请设置有效的分段数量"}, .result = false},
        {.name = "3gp defaults",
         .format = "3gp",
         .lines = {"注意 | 编码格式只支持 128x96, 176x144, 352x288, 704x576 等分辨率",
                   "问题 | 编码格式只支持 8000 数值的音频采样设置", "问题 | 编码格式只支持单声道音频设置", kBitrates},
         .result = false},
        {.name = "3gp defaults ignoring errors",
         .format = "h263",
         .settings = {{"DoNotIgnoreError", "否"}},
         .lines = {"注意 | 编码格式只支持 128x96, 176x144, 352x288, 704x576 等分辨率",
                   "问题 | 编码格式只支持 8000 数值的音频采样设置", "问题 | 编码格式只支持单声道音频设置", kBitrates},
         .result = true},
        {.name = "3gp handset", .variant = modMain::HandsetVariant, .format = "3gp"},
        {.name = "3gp valid",
         .format = "3gp",
         .settings = {{"VideoSize", "176x144"}, {"AudioSample", "8000"}, {"AudioChannels", "1"}, {"AudioBitrate", "12.2"}}},
        {.name = "two pass vbr", .settings = {{"Twopass", "是"}, {"VideoBitrate", "5VBR"}},
         .lines = {"问题 | 2Pass 编码时请设定为视频恒定码率"}, .result = false},
        {.name = "two pass constant", .settings = {{"Twopass", "是"}, {"VideoBitrate", "1500"}}},
        {.name = "amr valid", .format = "amr",
         .settings = {{"AudioChannels", "1"}, {"AudioSample", "8000"}, {"AudioBitrate", "12.2"}}},
        {.name = "amr defaults", .format = "amr",
         .lines = {"问题 | 编码格式只支持单声道音频设置", "问题 | 编码格式只支持 8000 数值的音频采样设置", kBitrates},
         .result = false},
        {.name = "amr channels as text", .format = "amr",
         .settings = {{"AudioChannels", "1.0"}, {"AudioSample", "8000"}, {"AudioBitrate", "4.75"}},
         .lines = {"问题 | 编码格式只支持单声道音频设置"}, .result = false},
        {.name = "flv 44100", .format = "flv", .settings = {{"AudioSample", "44100"}}},
        {.name = "flv 48000", .format = "flv", .settings = {{"AudioSample", "48000"}},
         .lines = {"问题 | 编码格式只支持 11025、22050、44100 数值的音频采样设置"}, .result = false},
        {.name = "flv empty", .format = "flv",
         .lines = {"问题 | 编码格式只支持 11025、22050、44100 数值的音频采样设置"}, .result = false},
        {.name = "ogg mono", .format = "ogg", .settings = {{"AudioChannels", "1"}},
         .lines = {"问题 | 编码格式不支持单声道音频设置"}, .result = false},
        {.name = "crop and pad", .settings = {{"VideoCropLeft", "8"}, {"VideoPadTop", "4"}},
         .lines = {"注意 | 视频画面设置 | 已被设置"}},
        {.name = "border", .settings = {{"VideoPadBorder", "16:9"}}, .lines = {"注意 | 强制边框 | 已被设置"}},
        {.name = "volume 100%", .settings = {{"AudioVolume", "100%"}}},
        {.name = "volume 120%", .settings = {{"AudioVolume", "120%"}}, .lines = {"注意 | 音频音量 | 已被设置"}},
        {.name = "rmvb split", .format = "rmvb", .settings = {{"SplitTimeStart", "00:00:05,000"}},
         .lines = {"注意 | 输出格式为 RMVB 时切割设置无效", "注意 | 切割设置 | 已被设置"}},
        {.name = "direct cut split", .format = "直接剪切",
         .settings = {{"SplitTimeStart", "00:00:05,000"}, {"AudioVolume", "120%"}},
         .lines = {"注意 | 切割设置 | 已被设置"}},
        {.name = "direct join skips format tests", .format = "直接合并", .settings = {{"Twopass", "是"}}},
        {.name = "parts changed", .settings = {{"SplitPart", "3"}}, .lines = {"注意 | 切割设置 | 已被设置"}},
        {.name = "container", .settings = {{"FileSuffix", "mkv"}}, .lines = {"注意 | 强制容器格式 | 已被设置"}},
        {.name = "karaoke without music", .variant = modMain::KaraokeVariant,
         .settings = {{"DoNotIgnoreError", "否"}},
         .lines = {"问题 | 需要设置有效音乐文件", "问题 | 无法启用 AviSynth 支持", "问题 | 无法启用音乐视频图象支持"},
         .result = true},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(PreRunCheck, TheCheckRestartsTheLogClock) {
    // Zeroed so that the 4242 expected below can come only from the clock being read during the
    // check.
    modMain::Program().LoadTime = 0;
    modMain::SetDiagnosticsClock({{}, [] { return 4242; }});
    taskList->AddItem("", "t");
    EXPECT_TRUE(run->CheckTaskSettings());
    // The clock is set through a free function and not through the fixture, so the default is put
    // back here for the tests that follow.
    modMain::SetDiagnosticsClock({});
    EXPECT_EQ(modMain::Program().LoadTime, 4242);
}

}  // namespace
}  // namespace taskruntest
