// Output formats picked as the user picks them on the headless main window (a
// click on the format field and its popup entry, or the further-formats page
// and its OK button; Yes to the reset question) and converted with the
// installed tools from small generated clips: rows that used to fail now
// write a whole file, and a task that fails says why in its error text.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tool_locator.h"
#include "controls/list/ctl_listbox.h"
#include "platform/process/capture.h"
#include "platform/runtime/vb.h"
#include "platform/ui/message_box.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/main_window_run.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;

constexpr const char* kMore = "更多格式";

enum class Clip { Mp4, Avi, Wav };

// One pick of a format: an entry of the main list, or of the further formats
// when `more`; `reset` answers the reset question with Yes (picture formats
// ask none).
struct Pick {
    const char* entry;
    bool more = false;
    bool reset = true;
};

struct Case {
    const char* what;
    Clip clip;
    std::vector<Pick> picks;
    // A whole file: its container (ffprobe's format name) and stream codecs.
    const char* container;  // nullptr: the task fails
    std::vector<std::string> codecs;
    const char* extension;
    // A failing task: what its error text names.
    std::vector<std::string> cause;
};

struct Probe {
    std::string container;
    std::vector<std::string> codecs;
};

Probe ProbeFile(const std::string& path) {
    const auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name:format=format_name", "-of",
         "default=noprint_wrappers=1", path});
    Probe p;
    for (const auto& line : vyx::vb::Split(r.output, "\n")) {
        if (line.rfind("codec_name=", 0) == 0) p.codecs.push_back(line.substr(11));
        if (line.rfind("format_name=", 0) == 0) p.container = line.substr(12);
    }
    return p;
}

class FormatRowsRun : public vyx::testing::MainWindowFixture {
protected:
    frmMain* f = nullptr;
    std::string clips[3];

    void SetUp() override {
        MainWindowFixture::SetUp();
        if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe") ||
            !vyx::testing::HaveTool("mencoder"))
            GTEST_SKIP() << "ffmpeg or mencoder missing";
        vyx::testing::PrepareMainWindowRun(*program, dir);
        modMain::LoadToolPaths();
        auto& p = modMain::Program();
        p.ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
        p.ToolPaths.MEncoderPath = "/usr/bin/mencoder";
        p.VariantFeatures.AcceptAudioFiles = true;  // as the program's main variant does
        fs::create_directories(dir.file("in"));
        clips[0] = dir.file("in/h264.mp4");
        clips[1] = dir.file("in/mpeg4.avi");
        clips[2] = dir.file("in/mono.wav");
        vyx::testing::ClipSpec mp4 = vyx::testing::SizedClip(2.0, 160, 120);
        mp4.x264Preset = "veryfast";
        ASSERT_TRUE(vyx::testing::MakeClip(clips[0], mp4));
        ASSERT_TRUE(vyx::testing::MakeClip(clips[1], vyx::testing::SizedClip(2.0, 160, 120)));
        vyx::testing::ClipSpec wav = vyx::testing::SizedClip(2.0, 160, 120);
        wav.video = false;
        wav.audioChannels = 1;
        ASSERT_TRUE(vyx::testing::MakeClip(clips[2], wav));
        ASSERT_EQ(ProbeFile(clips[0]).codecs, (std::vector<std::string>{"h264", "aac"}));
        ASSERT_EQ(ProbeFile(clips[1]).codecs, (std::vector<std::string>{"mpeg4", "mp3"}));
        ASSERT_EQ(ProbeFile(clips[2]).codecs, (std::vector<std::string>{"pcm_s16le"}));
        f = Load();
    }

    // A real left click in the middle of a window.
    void ClickOn(ui::Hwnd h) {
        const ui::Rect r = sys.RectInParent(h);
        const ui::Point at = sys.ClientToScreen(h, {(r.right - r.left) / 2, (r.bottom - r.top) / 2});
        host.Advance(1000);  // never a double click with the one before
        host.Click(at.x, at.y);
        sys.DoEvents();
    }

    void Choose(const Pick& pick) {
        desktop.AnswerMenuCaption(pick.more ? kMore : pick.entry);
        if (pick.reset) desktop.AnswerMessageBox(ui::IDYES);
        ClickOn(f->ctlButton5[4]->hWnd());
        if (!pick.more) return;
        ASSERT_EQ(f->InfoPage(), 7) << "the further formats";
        vyx::controls::ctlListbox* rows = f->ctlListbox4.get();
        const std::string key = *pick.entry ? pick.entry : "不指定";
        int row = -1;
        for (int i = 0; i < rows->ListCount(); ++i)
            if (rows->ListKey(i) == key) row = i;
        ASSERT_GE(row, 0) << key;
        rows->SetListIndex(row);
        ASSERT_EQ(f->ctlButton10[0]->Tag(), "chooseformat");
        ClickOn(f->ctlButton10[0]->hWnd());
    }

    // The info lines of the run, text and comment.
    std::vector<std::string> InfoLines() {
        std::vector<std::string> out;
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            out.push_back(f->ctlListbox1->List(i) + " " + f->ctlListbox1->ListComment(i));
        return out;
    }
};

TEST_F(FormatRowsRun, RowsWriteWholeFilesAndFailuresSayWhy) {
    const Pick amv{"AMV", false, true}, mkv{"MKV", false, true}, gif{"GIF", false, false};
    const Pick none{"", true, false}, avi{"AVI", false, true}, amr{"AMR", true, true};
    const Pick mp3me{"MP3/ME", true, true}, dv{"PAL-DV", true, true};
    const Pick mp2me{"MP2/ME", true, true}, ac3me{"AC3/ME", true, true}, join{"直接合并", false, false};
    const Case cases[] = {
        {"AMV has its size, rate and audio", Clip::Mp4, {amv}, "avi", {"amv", "adpcm_ima_amv"}, "amv", {}},
        {"GIF right after MKV keeps no x264", Clip::Mp4, {mkv, gif}, "gif", {"gif"}, "gif", {}},
        {"the empty entry keeps the source's container", Clip::Avi, {none}, "avi", {"mpeg4", "mp3"}, "avi", {}},
        {"AVI writes the MP2 audio it is described with", Clip::Mp4, {avi}, "avi", {"mpeg4", "mp2"}, "avi", {}},
        {"AMR names the encoder the tool lacks", Clip::Wav, {amr}, nullptr, {}, "", {"libopencore_amrnb"}},
        {"MEncoder refuses a source without video", Clip::Wav, {mp3me}, nullptr, {}, "", {"MEncoder", "视频流"}},
        {"DV from a WAV carries the tool's own reason", Clip::Wav, {dv}, nullptr, {}, "",
         {"退出代码: 1（Can't initialize DV format! Make sure that you supply exactly two streams"}},
        {"MP2/ME names the channel layout MEncoder's encoder refused", Clip::Mp4, {mp2me}, nullptr, {}, "",
         {"退出代码: 1（", "channel layout", "Couldn't open codec mp2"}},
        {"AC3/ME names the channel layout too", Clip::Mp4, {ac3me}, nullptr, {}, "",
         {"退出代码: 1（", "channel layout", "Couldn't open codec ac3"}},
        {"a direct join of an mp4 names the audio MEncoder cannot copy", Clip::Mp4, {join}, nullptr, {}, "",
         {"退出代码: 1（", "-oac copy"}},
        {"a direct join of a WAV is refused: MEncoder needs video", Clip::Wav, {join}, nullptr, {}, "",
         {"MEncoder", "视频流"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.file("out/case" + std::to_string(n++));
        f->ctlListbox2->Clear();
        ASSERT_TRUE(vyx::testing::AddRunTask(*f, clips[static_cast<int>(c.clip)], out));
        for (const Pick& pick : c.picks) Choose(pick);
        const std::string last = c.picks.back().entry;
        ASSERT_EQ(f->ctlButton5[4]->Caption(), last.empty() ? "不指定" : last);
        vyx::testing::ClickStart(*f);  // the run begins with an empty info list
        const std::vector<std::string> lines = InfoLines();
        std::vector<std::string> done, errors;
        for (const std::string& line : lines) {
            if (line.rfind("完成 | ", 0) == 0) done.push_back(line.substr(std::string("完成 | ").size()));
            if (line.rfind("发生错误", 0) == 0) errors.push_back(line);
        }
        if (c.container) {
            if (done.size() != 1) {
                ADD_FAILURE() << "no whole file: " << ::testing::PrintToString(lines);
                continue;
            }
            const std::string written = vyx::vb::Split(done[0], " ")[0];
            EXPECT_EQ(vyx::vb::LCase(fs::path(written).extension().string()), std::string(".") + c.extension);
            const Probe p = ProbeFile(written);
            EXPECT_EQ(p.container, c.container) << written;
            EXPECT_EQ(p.codecs, c.codecs) << written;
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(lines);
        } else {
            EXPECT_TRUE(done.empty()) << ::testing::PrintToString(lines);
            EXPECT_FALSE(errors.empty()) << ::testing::PrintToString(lines);
            bool named = false;
            for (const std::string& e : errors) {
                bool all = true;
                for (const std::string& word : c.cause) all = all && e.find(word) != std::string::npos;
                named = named || all;
            }
            EXPECT_TRUE(named) << ::testing::PrintToString(errors);
        }
    }
}

}  // namespace
