// A conversion through the real main window of a clip with a subtitle of the
// same name beside it: the second engine writes the output's SRT file and,
// with an MP4Box tool, muxes it into an MP4 output in the chosen language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/file_routines.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/main_window_run.h"

namespace {

namespace fs = std::filesystem;

class SubtitleSideJob : public vyx::testing::MainWindowFixture {
protected:
    std::string clip, mp4box, muxArgs;
    void SetUp() override {
        MainWindowFixture::SetUp();
        vyx::testing::PrepareMainWindowRun(*program, dir);
        players = vyx::testing::FakePlayerServices();
        fs::create_directories(dir.file("v"));
        clip = dir.file("v/clip.avi");
        std::ofstream(dir.file("v/clip.srt")) << "1\r\n00:00:00,300 --> 00:00:00,900\r\n字幕一行\r\n\r\n";
        // A stand-in for the MP4Box tool (Debian has none): it writes down the
        // arguments it was started with.
        mp4box = dir.file("tools/MP4Box");
        muxArgs = dir.file("mux-args.txt");
        std::ofstream(mp4box) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << muxArgs << "'\n";
        fs::permissions(mp4box, fs::perms::owner_all);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SubtitleSideJob, TheOutputGetsItsSubtitleFileAndTheMuxTakesTheTrackLanguage) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(1.0, 160, 120)));
    struct Case {
        const char* mode;  // AutoAddSubtitleTrack
        const char* language;
        bool withMp4Box, srt, mux;
    } const cases[] = {
        {"生成文件和字幕流", "Japanese", true, true, true},
        {"生成文件和字幕流", "Chinese", false, true, false},  // no MP4Box: the file alone
        {"生成文件", "Japanese", true, true, false},
        {"不处理", "Japanese", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.language + (c.withMp4Box ? " with MP4Box" : ""));
        Store("AutoAddSubtitleTrack", c.mode);
        Store("AutoAddSubtitleTrackLang", c.language);
        program->State().ToolPaths.MP4BoxPath = c.withMp4Box ? mp4box : dir.file("tools/none");
        const std::string out = dir.file(std::string("out-") + std::to_string(&c - cases));
        fs::remove(muxArgs);
        frmMain* f = Load();
        ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, out));
        ClickAt(f->ctlButton1[0]->hWnd(), CentreOf(f->ctlButton1[0]->hWnd()));  // Start; the run ends in it
        EXPECT_EQ(f->Run->TaskLoopStop, -1) << "the run is over";
        const std::string video = f->FFmpegX1->OutputFileName(), srt = out + "/clip.srt";
        EXPECT_EQ(video, out + "/clip.MP4");
        std::string lines;
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            lines += f->ctlListbox1->List(i) + " " + f->ctlListbox1->ListComment(i) + "\n";
        ASSERT_GT(modMain::GetFileSize64(video), 1024u) << lines;
        EXPECT_EQ(fs::exists(srt), c.srt);
        if (c.srt) {
            EXPECT_NE(Read(srt).find("字幕一行"), std::string::npos) << Read(srt);
        }
        EXPECT_EQ(fs::exists(muxArgs), c.mux);
        if (c.mux) {
            EXPECT_EQ(Read(muxArgs), "-add\n" + srt + ":lang=jpn:font=Arial:size=20\n" + video + "\n");
        }
        vyx::testing::ReleaseMainWindow();
    }
}

}  // namespace
