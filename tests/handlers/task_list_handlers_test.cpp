// The task list's handlers on a headless main window: what a click or a
// double click previews, the missing-file question, the cut points from the
// task's split data, the album-art retry, the right-click menu and the
// buttons that follow the list.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/player/metadata/album_art.h"
#include "mainwindow/handlers/album_art_rescue.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "platform/files/whole_file.h"
#include "platform/ui/message_box.h"
#include "tests/handlers/handlers_fixture.h"

namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;
namespace art = vyx::controls::player::album_art;

// Adds nothing to the shared fixture. In the MouseUp calls the first argument is the button, 1 for
// left and 2 for right, and the last is the row, with -1 for a click beside the rows. Answers to
// boxes and menus are queued before the call, because the handler asks for them before it returns.
class TaskListHandlers : public vyx::testing::HandlersFixture {};

// A 4x4 picture in the format of the extension.
bool MakePicture(const std::string& path) {
    // ffmpeg picks the picture format from the extension, so one call serves PNG and JPEG. Callers
    // check first that the tool exists, and exit code 0 counts as success.
    return vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", "color=red:s=4x4", "-frames:v",
                                   "1", path}) == 0;
}

// No leaves the row in the list, so the next click finds the same missing file and asks again. The
// second round uses the double click, which shows that both ways in share the question.
TEST_F(TaskListHandlers, AMissingSourceIsOfferedForRemovalOnEveryClick) {
    frmMain* f = Open();
    const std::string gone = dir.file("gone.mp4");
    AddTask(f, gone);
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("是否将问题来源从列表移除？\r\n" + gone), std::string::npos);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
    EXPECT_TRUE(f->FFmpegX1->Filename().empty()) << "nothing else happens for a missing file";
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlListbox2_DblClick();
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
}

TEST_F(TaskListHandlers, ADiscTaskIsNeverOfferedForRemoval) {
    frmMain* f = Open();
    AddTask(f, "/dev/vyx-no-such-drive");
    // The title "DVD" is what makes this a disc task. Its path does not exist either, yet neither
    // click may ask for removal, and nothing starts to play.
    f->ctlListbox2->SetTitleText(0, "DVD");
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 0);
    f->ctlListbox2_DblClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(f->ctlDSPlayer1->Status(), 0);
}

TEST_F(TaskListHandlers, ClickShowsPicturesAndSubtitleTextsAndClickBesideClearsThem) {
    frmMain* f = Open();
    const std::string png = dir.file("cover.png"), srt = dir.file("lines.srt");
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    ASSERT_TRUE(MakePicture(png));
    Write(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n");
    AddTask(f, png);
    // Moves the zoom away from its usual place, so that the 0.95 below can only come from the
    // click showing the picture. The slider follows to 95.
    f->ctlSlider1->SetValue(300);
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 0);
    EXPECT_EQ(f->ctlDSPlayer1->DefaultImage(), png);
    EXPECT_FLOAT_EQ(f->ctlDSPlayer1->DefaultImageZoom(), 0.95f);
    EXPECT_DOUBLE_EQ(f->ctlSlider1->Value(), 95);
    EXPECT_EQ(f->FFmpegX1->Filename(), png) << "every left click hands the task to the engine";
    AddTask(f, srt);
    // The text takes the picture's place: DefaultImage has to be empty as soon as the subtitle
    // shows.
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 1);
    EXPECT_TRUE(f->ctlDSPlayer1->DefaultImage().empty());
    EXPECT_NE(f->ctlDSPlayer1->Text().find("hello"), std::string::npos);
    // A click beside the rows means no selection and row -1. It clears the preview and must not be
    // taken for a task whose file is missing.
    f->ctlListbox2->SetListIndex(-1);
    f->ctlListbox2_MouseUp(1, 0, 0, 0, -1);
    EXPECT_TRUE(f->ctlDSPlayer1->Text().empty());
    EXPECT_TRUE(Boxes().empty());
}

// The list is empty, so no row can be selected, and the double click asks for files to add
// instead.
TEST_F(TaskListHandlers, DoubleClickWithoutSelectionAsksForFiles) {
    frmMain* f = Open();
    f->ctlListbox2_DblClick();
    EXPECT_EQ(desktop.openRequests.size(), 1u);
}

// The split data reads start, end and number of parts, divided by bars. Both cases begin with the
// same field captions, so a difference in the result comes from the split data and the mode.
TEST_F(TaskListHandlers, SplitDataGivesTheCutPoints) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("long.mkv");
    // The engine reads the length from the real file and the player from the script, so both are
    // given 100 seconds. One tiny frame per second keeps the clip quick to make.
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 100, .width = 32, .height = 32, .rate = 1, .audioStreams = 0}));
    script.push_back({clip, {.duration = 100}});
    struct Case {
        const char* split;
        const char* mode;
        double start, end;
        const char* parts;
    } cases[] = {
        {"|||", "点到点", 5, 20, "1"},  // the fields' own times, parts untouched
        {"00:01:00,000|00:00:10,000|3|", "去头尾", 60, 90, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.split);
        Store("SplitMode", c.mode);
        frmMain* f = Open();
        f->ctlButton5[0]->SetCaption("00:00:05,000");
        f->ctlButton5[1]->SetCaption("00:00:20,000");
        f->ctlButton5[2]->SetCaption("1");
        AddTask(f, clip, c.split);
        // The engine needs the clip's duration before the double click, since the end point of the
        // second case is worked out from it.
        f->FFmpegX1->SetFilename(clip);
        ASSERT_NEAR(f->FFmpegX1->Duration(), 100, 0.5);
        f->ctlListbox2_DblClick();
        EXPECT_EQ(f->ctlDSPlayer1->Filename(), clip);
        EXPECT_NEAR(f->ctlDSPlayer1->SetTagStart(), c.start, 0.5);
        EXPECT_NEAR(f->ctlDSPlayer1->SetTagEnd(), c.end, 0.5);
        EXPECT_EQ(f->ctlButton5[2]->Caption(), c.parts);
        frmMain::Release();
    }
}

// The player and the engine are separate here: No keeps the first clip in the player, while the
// engine still takes the newly chosen one.
TEST_F(TaskListHandlers, DecliningToCloseThePlayerKeepsItButStillProbes) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string a = dir.file("a.mkv"), b = dir.file("b.mkv");
    ASSERT_TRUE(vyx::testing::MakeClip(a, {.seconds = 1, .width = 32, .height = 32}));
    // The clips differ in length so that the duration of 2 seconds further down proves the engine
    // read b and not a.
    ASSERT_TRUE(vyx::testing::MakeClip(b, {.seconds = 2, .width = 32, .height = 32}));
    script.push_back({a, {}});
    script.push_back({b, {}});
    frmMain* f = Open();
    AddTask(f, a);
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 0);  // MediaPlayNow: plays at once
    ASSERT_EQ(f->ctlDSPlayer1->Filename(), a);
    AddTask(f, b);
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlListbox2_MouseUp(1, 0, 0, 0, 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "是否关闭已经播放的媒体文件以继续打开新的选择？");
    EXPECT_EQ(f->ctlDSPlayer1->Filename(), a);
    EXPECT_NE(f->ctlDSPlayer1->Status(), 0);
    EXPECT_EQ(f->FFmpegX1->Filename(), b);
    EXPECT_NEAR(f->FFmpegX1->Duration(), 2, 0.3);
    // The same medium again: nothing is asked.
    f->ctlListbox2->SetListIndex(0);
    // No answer is queued for this click, and the count of boxes stays at 1.
    f->ctlListbox2_DblClick();
    EXPECT_EQ(Boxes().size(), 1u);
}

// The decoder box is for a file the player cannot open. A click opens a
// medium at once; the double click's second press comes while it loads and
// leaves that open alone; an open that another one inside it replaced is no
// failure either.
TEST_F(TaskListHandlers, TheDecoderBoxIsForFilesThatDoNotPlay) {
    namespace media = vyx::platform::media;
    const std::string clip = dir.file("clip.mp4"), broken = dir.file("broken.mp4");
    Write(clip, "x");
    Write(broken, "x");
    script.push_back({clip, media::FakeMedia{10, 640, 360, 0.04, media::OpenOutcome::Loaded, 6, 1}});
    script.push_back({dir.file("other.mp4"), media::FakeMedia{}});
    frmMain* f = Open();
    AddTask(f, clip);
    // Looked up at every use instead of being kept, because the player may have no backend yet.
    // The callers check for null.
    auto backend = [&] { return static_cast<media::FakeMediaPlayer*>(f->ctlDSPlayer1->Backend()); };
    auto opens = [&](const std::string& path) {
        int n = 0;
        if (backend())
            for (const std::string& c : backend()->Calls()) n += c == "Open " + path ? 1 : 0;
        return n;
    };
    // Inside the backend's wait for the clip: Open recorded, not yet loaded.
    // (A poll still waiting when the test ends does nothing.)
    struct Live {
        // The poll holds its own copy of this shared flag. If the host still keeps a poll when the
        // test returns, the flag is alive and false, and the poll stops before it touches the
        // local variables it refers to.
        std::shared_ptr<bool> on = std::make_shared<bool>(true);
        ~Live() { *on = false; }
    } live;
    std::function<void()> whileLoading;
    std::function<void()> poll = [&, on = live.on] {
        if (!*on) return;
        // Runs the action once, when the clip's open is recorded but not finished, and does not
        // queue itself again. Until then each poll queues the next one.
        if (backend() && opens(clip) == 1 && !backend()->Loaded()) return whileLoading();
        host.AtPump(1, poll);
    };

    whileLoading = [&] { f->ctlListbox2_DblClick(); };
    // Must be queued before the click, because MouseUp pumps messages inside itself while the clip
    // loads.
    host.AtPump(1, poll);
    f->ctlListbox2_MouseUp(1, 0, 5, 5, 0);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_EQ(f->ctlDSPlayer1->Status(), 1);
    EXPECT_EQ(f->ctlDSPlayer1->Filename(), clip);
    EXPECT_EQ(opens(clip), 1) << "the second press waits for the open under way";

    // A handler opens another medium while the clip loads: that one plays, no box.
    const std::string other = dir.file("other.mp4");
    Write(other, "x");
    f->ctlDSPlayer1->CloseFile();
    // Without clearing the calls, the second open of the clip would be counted as number 2, and
    // the poll, which waits for exactly one, would never act.
    backend()->ClearCalls();
    // The inner open takes the player over, so the outer one ends without its clip. The handler
    // has to see that another medium plays and show no box.
    whileLoading = [&] { f->ctlDSPlayer1->OpenFile(other); };
    host.AtPump(1, poll);
    f->ctlListbox2_DblClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(f->ctlDSPlayer1->Filename(), other);
    EXPECT_NE(f->ctlDSPlayer1->Status(), 0);

    // A file the player cannot open: the box, once.
    f->ctlDSPlayer1->CloseFile();
    // This file exists on disk but has no entry in the script, so the open itself fails and it is
    // not taken for a missing source.
    AddTask(f, broken);
    desktop.AnswerMessageBox(ui::IDOK);
    f->ctlListbox2_DblClick();
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves the rest open.
    EXPECT_EQ(Boxes()[0].rfind("没有可用的系统解码器来支持这个文件播放", 0), 0u);
    EXPECT_EQ(f->ctlDSPlayer1->Status(), 0);
}

// An MP3 file with a JPEG and a PNG picture that the player cannot open,
// beside the user's own cover of the same name.
TEST_F(TaskListHandlers, AlbumArtRetryKeepsEveryPictureAndTheUsersCover) {
    // Each Yes copies one picture out of the tag, removes it there and tries the open again. With
    // two pictures and an open that always fails, that makes two questions and then the decoder
    // box.
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string mp3 = dir.file("song.mp3");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", "sine=d=1", "-c:a",
                                      "libmp3lame", mp3}),
              0);
    const std::string pngFile = dir.file("p.png"), jpgFile = dir.file("p.jpg");
    ASSERT_TRUE(MakePicture(pngFile));
    ASSERT_TRUE(MakePicture(jpgFile));
    const std::string jpeg = Read(jpgFile), png = Read(pngFile);
    auto bytes = vyx::platform::files::ReadFileBytes(mp3);
    ASSERT_TRUE(bytes);
    // The JPEG goes in first and the PNG second, and the rescue takes them in that order. The
    // counts in the boxes, 2 and then 1, show that the tag is counted afresh each time.
    auto once = art::InsertPictureFrame(*bytes, 0, jpeg, 3);
    ASSERT_TRUE(once);
    auto twice = art::InsertPictureFrame(*once, 1, png, 4);
    ASSERT_TRUE(twice);
    Write(mp3, *twice);
    ASSERT_EQ(art::CountPictureFrames(*twice), 2);
    // This file already holds the name the JPEG would get, so the copy has to move on to "song
    // (1).jpg". The PNG finds "song.png" free.
    const std::string mine = dir.file("song.jpg");
    Write(mine, "the user's own cover");

    frmMain* f = Open();  // the backend knows no file: every open fails
    AddTask(f, mp3);
    desktop.AnswerMessageBox(ui::IDYES);
    desktop.AnswerMessageBox(ui::IDYES);
    desktop.AnswerMessageBox(ui::IDOK);
    f->ctlListbox2_DblClick();

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("被检索存在的专辑封面图片数据帧：2"), std::string::npos);
    EXPECT_NE(boxes[1].find("被检索存在的专辑封面图片数据帧：1"), std::string::npos);
    EXPECT_NE(boxes[2].find("没有可用的系统解码器"), std::string::npos);
    EXPECT_EQ(Read(mine), "the user's own cover");
    EXPECT_EQ(Read(dir.file("song (1).jpg")), jpeg);
    EXPECT_EQ(Read(dir.file("song.png")), png);
    EXPECT_EQ(art::CountPictureFrames(Read(mp3)), 0);
}

// The copy's name is one character too long for the file system: the
// write fails (for every user) and the picture must stay in the tag.
TEST(AlbumArtRescue, NothingLeavesTheTagWhenTheCopyCannotBeWritten) {
    vyx::testing::TempDir dir;
    // The name has 252 + 2 = 254 characters and still fits the usual limit of 255. With ".png" in
    // place of ".m" it becomes 256, so the copy cannot be created.
    const std::string mp3 = dir.file(std::string(252, 'a') + ".m");
    // Starting from an empty string gives a file that is nothing but the tag with one picture,
    // which is all the rescue reads.
    auto file = art::InsertPictureFrame(std::string(), 0, "\x89PNG\r\n\x1a\nrest", 3);
    ASSERT_TRUE(file);
    std::ofstream(mp3, std::ios::binary) << *file;
    ASSERT_TRUE(fs::exists(mp3));
    bool asked = false;
    // The callback both notes that it was asked and agrees. It must not run here: the question
    // about removal comes only after the copy is on disk.
    const auto r = vyx::mainwindow::RescueFirstAlbumArt(mp3, [&] { return asked = true; });
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(asked) << "the picture stays in the tag";
    // The same bytes under a short name go all the way through, so the failure above is due to the
    // name alone.
    std::ofstream(dir.file("b.mp3"), std::ios::binary) << *file;
    const auto ok = vyx::mainwindow::RescueFirstAlbumArt(dir.file("b.mp3"), [&] { return asked = true; });
    EXPECT_TRUE(ok.saved && ok.removed && asked);
    EXPECT_EQ(ok.savedPath, dir.file("b.png"));
}

// The extension comes from the first bytes of the data, and whatever is not recognised, empty data
// included, counts as jpg. Free names are tried in order: plain, then (1), then (2), so with the
// first two taken the third is returned.
TEST(AlbumArtRescue, ExtensionsAndFreeNames) {
    EXPECT_EQ(vyx::mainwindow::PictureExtension("\x89PNG\r\n\x1a\n..."), "png");
    EXPECT_EQ(vyx::mainwindow::PictureExtension("GIF89a..."), "gif");
    EXPECT_EQ(vyx::mainwindow::PictureExtension("BM..."), "bmp");
    EXPECT_EQ(vyx::mainwindow::PictureExtension("\xFF\xD8\xFF"), "jpg");
    EXPECT_EQ(vyx::mainwindow::PictureExtension(""), "jpg");
    vyx::testing::TempDir dir;
    const std::string base = dir.file("x");
    EXPECT_EQ(vyx::mainwindow::FreePictureName(base, "jpg"), base + ".jpg");
    std::ofstream(base + ".jpg") << "";
    std::ofstream(base + " (1).jpg") << "";
    EXPECT_EQ(vyx::mainwindow::FreePictureName(base, "jpg"), base + " (2).jpg");
}

// Each of these captions is picked on a list without rows. None may lead to a box, a call to the
// shell or a settings page, since there is no task it could apply to.
TEST_F(TaskListHandlers, TheMenuOnAnEmptyListOffersNothingThatNeedsATask) {
    frmMain* f = Open();
    for (const char* caption : {"删除", "清除", "系统方式打开文件", "打开文件所在文件夹", "媒体信息 / 流设置"}) {
        desktop.AnswerMenuCaption(caption);
        f->ctlListbox2_MouseUp(2, 0, 0, 0, -1);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_TRUE(shell->shown.empty());
    EXPECT_TRUE(pages.empty());
    desktop.AnswerMenuCaption("添加文件");
    f->ctlListbox2_MouseUp(2, 0, 0, 0, -1);
    EXPECT_EQ(desktop.openRequests.size(), 1u) << "the entries that need no task still work";
}

TEST_F(TaskListHandlers, MenuOpensFilesShowsThemAndResetsStreamChoices) {
    auto& p = modMain::Program();
    p.VariantFeatures.VideoFeatures = true;
    p.VariantFeatures.AcceptAudioFiles = true;
    frmMain* f = Open();
    const std::string video = dir.file("v.mp4"), audio = dir.file("a.mp3");
    Write(video, "x");
    Write(audio, "x");
    AddTask(f, video);
    AddTask(f, audio);
    // Row 0 is a video and row 1 an audio file. Resetting clears the first tag and the second
    // tag's colour in both, but the second text becomes "音频: 自动" only for the video and is empty
    // for the audio file.
    for (int row : {0, 1}) {
        f->ctlListbox2->SetTag1Text(row, "视频: 1");
        f->ctlListbox2->SetTag2Text(row, "音频: 2");
        f->ctlListbox2->SetTag2Color(row, 5);
        desktop.AnswerMenuCaption("清除流设置");
        desktop.AnswerMessageBox(ui::IDOK);
        f->ctlListbox2_MouseUp(2, 0, 0, 0, row);
        EXPECT_EQ(f->ctlListbox2->Tag1Text(row), "");
        EXPECT_EQ(f->ctlListbox2->Tag2Color(row), -1);
    }
    EXPECT_EQ(f->ctlListbox2->Tag2Text(0), "音频: 自动");
    EXPECT_EQ(f->ctlListbox2->Tag2Text(1), "");
    EXPECT_EQ(Boxes().back(), "流设置已被还原到默认设置");
    // The two commands are given different rows, so a mix-up between opening a file and showing
    // its folder, or between the rows, would show in the lists.
    desktop.AnswerMenuCaption("系统方式打开文件");
    f->ctlListbox2_MouseUp(2, 0, 0, 0, 0);
    desktop.AnswerMenuCaption("打开文件所在文件夹");
    f->ctlListbox2_MouseUp(2, 0, 0, 0, 1);
    EXPECT_EQ(shell->opened, std::vector<std::string>{video});
    EXPECT_EQ(shell->shown, std::vector<std::string>{audio});
}

TEST_F(TaskListHandlers, ButtonsFollowTheSelectionAndTheCount) {
    frmMain* f = Open();
    const std::string video = dir.file("v.mp4"), song = dir.file("a.mp3");
    Write(video, "x");
    Write(song, "x");
    AddTask(f, song);
    AddTask(f, video);
    // The second argument is the new count, and the buttons go by it: 0 disables them although the
    // list holds two rows at this moment.
    f->ctlListbox2_ItemChange(0, 0);
    EXPECT_FALSE(f->ctlButton1[3]->Enabled());
    EXPECT_FALSE(f->ctlButton1[4]->Enabled());
    f->ctlListbox2_ItemChange(0, 2);
    EXPECT_TRUE(f->ctlButton1[3]->Enabled());
    EXPECT_TRUE(f->ctlButton1[4]->Enabled());
    // Buttons 1 and 6 depend on the kind of the selected task, so they are on for the video in row
    // 1 and off again for the song in row 0.
    f->ctlListbox2->SetListIndex(1);
    f->ctlListbox2_IndexChange();
    EXPECT_TRUE(f->ctlButton1[1]->Enabled());
    EXPECT_TRUE(f->ctlButton1[6]->Enabled());
    f->ctlListbox2->SetListIndex(0);
    f->ctlListbox2_IndexChange();
    EXPECT_FALSE(f->ctlButton1[1]->Enabled()) << "no screenshot of an audio task";
    EXPECT_FALSE(f->ctlButton1[6]->Enabled());
    // The tip shows the file name without its folder. The control's own text and the tip window
    // are checked separately, and leaving the rows with -1 has to clear the one and remove the
    // other.
    f->ctlListbox2_MouseMove(1);
    EXPECT_EQ(f->ctlListbox2->ToolTipText(), "v.mp4");
    const auto* tip = f->ListTips->TipOf(f->ctlListbox2->hWnd());
    ASSERT_NE(tip, nullptr) << "a tip window watches the list";
    EXPECT_EQ(tip->Params().text, "v.mp4");
    f->ctlListbox2_MouseMove(0);
    EXPECT_EQ(f->ListTips->TipOf(f->ctlListbox2->hWnd())->Params().text, "a.mp3");
    f->ctlListbox2_MouseMove(-1);
    EXPECT_EQ(f->ctlListbox2->ToolTipText(), "");
    EXPECT_EQ(f->ListTips->TipOf(f->ctlListbox2->hWnd()), nullptr);
}

}  // namespace
