// The page-button words on the recording window: one table of word and
// effect, then the words with questions, files and copies, and the faults
// mended in them.
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/file_copy_progress.h"
#include "info_fixture.h"
#include "panels/info/folder_picker.h"
#include "panels/info/page_commands.h"
#include "platform/files/whole_file.h"

namespace {

namespace fs = std::filesystem;
using info_test::InfoTest;
namespace info = vyx::panels::info;

// Drives the page buttons of the information panel through info::PageButtonClick, with
// RecordingView standing in for the main window. A test usually shows a page, sets captions, list
// rows or stored settings, queues the answers the message boxes will get, and calls Press. It then
// reads the outcome from the view, the store, the clipboard, the shell and the recorded boxes.
// State carries over from one press to the next within a test, so the order of steps matters.
class PageCommandsTest : public InfoTest {
public:
    using InfoTest::BoxTexts;

protected:
    // Opens `page`, gives button `index` the word and presses it.
    void Press(const std::string& word, int page, int index = 0) {
        // A page already showing is not built again, so captions, text boxes and list rows a test
        // has put on it survive until the click.
        if (info::PageNumberOf(view.panelTag) != page) panel->ShowInfo(page);
        panel->Button(index).Tag = word;
        panel->Button(index).Visible = true;
        // Cleared after the page is shown, so Count sees only the calls made by this click and not
        // those made while building the page.
        view.calls.clear();
        info::PageButtonClick(*panel, index);
    }
public:
    // Public, as are Clipboard and BoxTexts, because the checks in the word table reach them
    // through a PageCommandsTest reference, and a derived test class may not use protected base
    // members that way.
    bool Closed() const { return !view.panelVisible && view.panelTag == "-1"; }
    std::string Clipboard() { return desktop.ClipboardText().value_or("<none>"); }

protected:
    // Adds one finished output in both places that hold it: a row in list 3, showing the file name
    // and carrying the full path, and the view's runOutputs.
    void AddOutput(const std::string& path, bool checked = true) {
        vyx::controls::AddItemArgs a;
        a.Text = fs::path(path).filename().string();
        a.TextPath = path;
        a.ItemChecked = checked;
        view.lists[3]->AddItem(a);
        view.runOutputs.push_back(path);
    }
    // Writes a file under the test's home folder, making its parent folders first, and returns the
    // full path. Binary mode keeps line ends as given, and the temporary stream closes at the end
    // of its statement, so the bytes are written before the path is returned.
    std::string File(const std::string& name, const std::string& bytes = "data") {
        const std::string p = home_.file(name);
        fs::create_directories(fs::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

struct WordCase {
    const char* word;
    int page;
    std::function<void(PageCommandsTest&, settings_test::RecordingView&)> check;
};

// All rows share one fixture, so a row can see what earlier rows stored; only the boxes and
// recorded calls start empty for each.
TEST_F(PageCommandsTest, WordsAndTheirEffects) {
    auto opened = [](const char* tag) {
        return [tag](PageCommandsTest&, settings_test::RecordingView& v) {
            EXPECT_EQ(v.panelTag, tag);
            EXPECT_TRUE(v.panelVisible);
        };
    };
    // Passing nullptr makes an empty std::function, which tests as false, so only the closing is
    // checked.
    auto closedWith = [](std::function<void(settings_test::RecordingView&)> more) {
        return [more](PageCommandsTest& t, settings_test::RecordingView& v) {
            EXPECT_TRUE(t.Closed());
            if (more) more(v);
        };
    };
    // "SPLIT" in capitals shows that a word is matched without regard to case, and the empty word
    // shows that a button without one just closes the panel.
    const WordCase cases[] = {
        {"option", 2, opened("6")},
        {"formats", 2, opened("7")},
        {"profiles", 2, opened("4")},
        {"join", 2, closedWith([](auto& v) { EXPECT_EQ(v.outputCaption, "直接合并"); })},
        {"SPLIT", 2, closedWith([](auto& v) { EXPECT_EQ(v.outputCaption, "直接剪切"); })},
        {"dontshow", 2, closedWith(nullptr)},
        {"cancel", 3, closedWith(nullptr)},
        {"", 13, closedWith(nullptr)},
        {"screenleft", 17, closedWith(nullptr)},
        {"exit", 13, [](PageCommandsTest&, auto& v) { EXPECT_EQ(v.Count("ExitProgram"), 1); }},
        {"cancelprocess", 11, [](PageCommandsTest&, auto& v) {
             EXPECT_EQ(v.Count("PressStart"), 1);
             EXPECT_EQ(v.panelTag, "11");
         }},
        {"screencancel", 17, closedWith([](auto& v) {
             EXPECT_EQ(v.players[0].correctAspects, 1);
             EXPECT_EQ(v.Count("PlayMain"), 1);
         })},
        {"copymediainfo", 5, [](PageCommandsTest& t, auto&) {
             EXPECT_EQ(t.Clipboard(), "/m/a.mp4\r\n\r\nStream #0.0: Video");
             EXPECT_EQ(t.BoxTexts().back(), "已经复制到剪贴板。");
         }},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " on page " + std::to_string(c.page));
        boxes.clear();
        Press(c.word, c.page);
        c.check(*this, view);
        // Page 0 closes whatever the row left open. Without this, a following row for the same
        // page would press a button on the old page instead of a newly built one.
        if (view.panelVisible) panel->ShowInfo(0);
    }
    // Written by the "dontshow" row; checked after the loop, so no later row may change it.
    EXPECT_EQ(Stored("ShowTip"), "否");
}

TEST_F(PageCommandsTest, NothingWhileAPageIsBeingBuilt) {
    panel->ShowInfo(13);
    panel->Button(0).Tag = "exit";
    // A tag of "-1" on a visible panel is the state during building. The click is made directly
    // because Press would show the page again and replace the tag.
    view.panelTag = "-1";
    info::PageButtonClick(*panel, 0);
    EXPECT_EQ(view.Count("ExitProgram"), 0);
}

TEST_F(PageCommandsTest, LinksOpenOnlyWhatIsSet) {
    Press("home", 1);
    Press("updatelog", 1);
    Press("codec", 1);
    Press("donation", 1);
    EXPECT_TRUE(shell->opened.empty()) << "no address ships with the program";
    EXPECT_TRUE(boxes.empty());
    Store("HomePageAddress", "https://example.invalid/");
    Store("AviSynthDownloadAddress", "https://example.invalid/avs");
    Press("home", 1);
    Press("avs", 1);
    // Unlike the other words here, "codec" opens a program on disk, so its path comes from
    // ToolPaths and not from a stored address.
    modMain::Program().ToolPaths.KlmCodecPath = File("Tools/klmcodec.exe");
    Press("codec", 1);
    // The exact list also proves that the four presses made before anything was set added nothing.
    EXPECT_EQ(shell->opened, (std::vector<std::string>{"https://example.invalid/", "https://example.invalid/avs",
                                                       home_.file("Tools/klmcodec.exe")}));
    EXPECT_EQ(view.panelTag, "1") << "the page stays";
}

TEST_F(PageCommandsTest, DonationAsksNamingNoService) {
    Store("DonationAccount", "acct-1");
    Store("DonationPageAddress", "https://pay.example.invalid/");
    // 7 is the No of a message box. Only one answer is queued, so the second press gets the
    // fixture's default, which acts as Yes; other tests here rely on the same default.
    answers = {7};
    Press("donation", 1);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "接受捐助的帐户为 acct-1，\r\n\r\n是否立即将账户信息复制到剪贴板并打开付款页面？");
    EXPECT_EQ(boxes[0].second, 4u) << "Yes/No, no icon";
    EXPECT_EQ(Clipboard(), "<none>");
    EXPECT_TRUE(shell->opened.empty());
    Press("donation", 1);
    EXPECT_EQ(Clipboard(), "acct-1");
    EXPECT_EQ(shell->opened, std::vector<std::string>{"https://pay.example.invalid/"});
}

TEST_F(PageCommandsTest, ResetEmptiesTheStoreOnlyOnYes) {
    Store("VideoCodec", "X");
    answers = {7};
    Press("reset", 3);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Stored("VideoCodec"), "X");
    // The flags add up to 292: Yes/No buttons, the question icon, and the second button as
    // default, so a bare Enter means No.
    EXPECT_EQ(boxes[0].second, 4u + 32 + 256);
    Press("reset", 3);
    EXPECT_EQ(Stored("VideoCodec"), "<none>");
    EXPECT_EQ(BoxTexts().back(), "请立即重新启动程序以应用新的程序设置。");
    EXPECT_EQ(view.Count("ExitProgram"), 1);
}

TEST_F(PageCommandsTest, AviSynthSwitchNeedsAviSynth) {
    view.aviSynth = false;
    Press("avsenable", 6);
    EXPECT_EQ(Stored("AVSEnable"), "<none>");
    EXPECT_EQ(view.buttons[0].Caption, "打开 AVS 支持") << "as the page made it";
    view.aviSynth = true;
    Press("avsenable", 6);
    EXPECT_EQ(Stored("AVSEnable"), "是");
    EXPECT_EQ(view.buttons[0].Caption, "关闭 AVS 支持");
    // Switching on also moves the settings to group 10 and leaves their list with more than one
    // row, so the effect reaches beyond the stored value.
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 10);
    EXPECT_GT(SettingsList().ListCount(), 1);
    Press("avsenable", 6);
    EXPECT_EQ(Stored("AVSEnable"), "否");
    EXPECT_EQ(view.buttons[0].Caption, "打开 AVS 支持");
}

TEST_F(PageCommandsTest, CopyLogNeedsText) {
    // Blanks alone count as no text, yet text with other characters is copied with its outer
    // blanks untouched, as the second half shows.
    view.console = "   ";
    Press("copylog", 11);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有可被复制的信息！"});
    EXPECT_EQ(boxes[0].second, 16u);
    view.console = "  frame= 10 ";
    Press("copylog", 11);
    EXPECT_EQ(Clipboard(), "  frame= 10 ");
}

TEST_F(PageCommandsTest, CropCaptionsAreMadeEvenAndStored) {
    using Sides = std::vector<std::string>;
    // The four captions applied on the crop page; what the sides then store.
    auto apply = [&](const Sides& captions) {
        // The page has to be shown before the captions are set, since building it writes its own.
        // Press then finds page 17 already open and leaves them alone.
        panel->ShowInfo(17);
        for (int i = 0; i < 4; ++i) panel->Button(i).Caption = captions[i];
        Press("screenapply", 17, 5);
        Sides stored;
        for (const char* side : {"VideoCropLeft", "VideoCropTop", "VideoCropRight", "VideoCropBottom"})
            stored.push_back(Stored(side));
        return stored;
    };
    // A positive side goes up to an even number: 3 becomes 4, 5.5 becomes 6, and 4 stays. A
    // negative side is stored as it is, even when odd, as with -3 here and -7 below.
    EXPECT_EQ(apply({"3", "4", "5.5", "-3"}), (Sides{"4", "4", "6", "-3"}));
    EXPECT_EQ(view.buttons[0].Caption, "4");
    EXPECT_EQ(view.buttons[2].Caption, "6");
    EXPECT_TRUE(Closed());
    // Text that is no number and an empty caption both become 0, and a huge value is cut to
    // 1000000000000000 instead of overflowing.
    EXPECT_EQ(apply({"左", "", "1e30", "-7"}), (Sides{"0", "0", "1000000000000000", "-7"}));
}

TEST_F(PageCommandsTest, PresetWords) {
    Store("AdditionalScripts", "-a 1");
    Store("AdditionalPass1Scripts", "-p 1");
    panel->ShowInfo(16);
    // The caption of button 4 is the state that says which command is being edited, the main one
    // or Pass1; the preset words choose the stored key by it.
    panel->Button(4).Caption = "编辑主命令";
    view.textBoxes[0] = "-a 1";
    view.textBoxes[1] = "-b 2";
    // Changes the caption to Pass1 and loads that command's stored options into box 0. Box 1 keeps
    // "-b 2" for the next press.
    Press("presetpass1", 16, 1);
    EXPECT_EQ(view.buttons[4].Caption, "编辑 Pass1");
    EXPECT_EQ(view.textBoxes[0], "-p 1");
    Press("presetadditional", 16, 2);
    // Box 0 and box 1 are joined with a space, "-p 1" and "-b 2", and go to the Pass1 key only;
    // the main command below stays "-a 1".
    EXPECT_EQ(Stored("AdditionalPass1Scripts"), "-p 1 -b 2");
    EXPECT_EQ(Stored("AdditionalScripts"), "-a 1");

    panel->ShowInfo(16);
    // Back to the main command, so the next words write AdditionalScripts. Replacing stores box 1
    // alone, without the "-a 1" that was there.
    panel->Button(4).Caption = "编辑主命令";
    view.textBoxes[1] = "-c 3";
    Press("presetreplace", 16, 2);
    EXPECT_EQ(Stored("AdditionalScripts"), "-c 3");
    panel->ShowInfo(16);
    Press("presetclean", 16, 2);
    EXPECT_EQ(Stored("AdditionalScripts"), "");

    // A cancelled dialog still moves waiting options into the box.
    panel->ShowInfo(16);
    view.textBoxes[1].clear();
    modMain::Program().PendingPresetText = "-x 1";
    desktop.AnswerOpen(std::nullopt);
    Press("presetfile", 16, 3);
    EXPECT_EQ(view.textBoxes[1], "-x 1");
    // Emptied once moved, so the same options cannot enter the box a second time.
    EXPECT_EQ(modMain::Program().PendingPresetText, "");
    EXPECT_EQ(desktop.openRequests.back().initialFolder, home_.path()) << "the home folder, not a drive";
    const std::string preset = File("presets/x.ffpreset", "bf=3\n");
    desktop.AnswerOpen(std::vector<std::string>{preset});
    Press("presetfile", 16, 3);
    // The preset line "bf=3" turns into the option "-bf 3", which takes the place of "-x 1" in the
    // box and is not appended to it.
    EXPECT_EQ(view.textBoxes[1], "-bf 3");
    EXPECT_EQ(Stored("LastOpenFileFolder"), home_.file("presets"));
    EXPECT_EQ(view.panelTag, "16");
}

TEST_F(PageCommandsTest, ChooseFormatResetsOnlyMediaFormats) {
    // The format page with a picture, a subtitle and a media format.
    auto open = [&] {
        panel->ShowInfo(7);
        for (const char* f : {"JPEG+THM", "SRT", "MKV"}) {
            vyx::controls::AddItemArgs a;
            a.ListKey = std::string("k") + f;
            a.Title = f;
            view.lists[3]->AddItem(a);
        }
    };
    open();
    Press("chooseformat", 7);
    EXPECT_FALSE(Closed()) << "no selection: nothing";
    // Rows 0 and 1 are the picture and the subtitle, which are taken without a question. Only row
    // 2, the media format, asks about a reset.
    for (int row = 0; row < 3; ++row) {
        boxes.clear();
        open();
        view.lists[3]->SetListIndex(row);
        // No declines the reset but not the choice: the panel still closes and, after the last
        // pass, the output caption is MKV.
        answers = {7};
        Press("chooseformat", 7);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(boxes.size(), row == 2 ? 1u : 0u) << row;
    }
    EXPECT_EQ(view.outputCaption, "MKV");
}

TEST_F(PageCommandsTest, DvdDriveBecomesATask) {
    panel->ShowInfo(8);
    view.lists[3]->AddItem("d", "/dev/sr0 MOVIE");
    Press("dvdchoose", 8);
    EXPECT_TRUE(view.addedTasks.empty()) << "nothing selected";
    EXPECT_TRUE(Closed());
    panel->ShowInfo(8);
    view.lists[3]->AddItem("d", "/dev/sr0 MOVIE");
    view.lists[3]->SetListIndex(0);
    Press("dvdchoose", 8);
    ASSERT_EQ(view.addedTasks.size(), 1u);
    EXPECT_EQ(BoxTexts().back(), "光盘驱动器 /dev/sr0 MOVIE\r\n是否添加为 DVD 光盘抓取任务？");
    EXPECT_EQ(view.addedTasks[0].Text, "/dev/sr0 MOVIE");
    // The path is the part of the row before the blank, "/dev/sr0", while the task's text keeps
    // the whole row with the disc name.
    EXPECT_EQ(view.addedTasks[0].TextPath, "/dev/sr0");
    EXPECT_EQ(view.addedTasks[0].TextOther, "|||");
    EXPECT_EQ(view.lists[1]->ListIndex(), view.lists[1]->ListCount() - 1);
}

TEST_F(PageCommandsTest, ProfileSelectedStoresTheRows) {
    modMain::Program().BuiltInProfileLines = {"header", "a,b,c,d,e,f,g,h,mkv,j"};
    view.page = 4;
    panel->ShowInfo(4);
    // Changes a row in the settings list only; pressing "profileselected" is what carries it into
    // the store.
    SettingsList().SetListFromKey("VideoCodec", "LIBX264");
    Press("profileselected", 4);
    EXPECT_EQ(Stored("VideoCodec"), "LIBX264");
    EXPECT_EQ(Stored("Profile"), "0");
    EXPECT_EQ(view.outputCaption, "MP4") << "no profile chosen: the format stays";
    panel->SelectedProfileIndex = 1;
    panel->ShowInfo(4);
    Press("profileselected", 4);
    EXPECT_EQ(view.outputCaption, "MKV");
    EXPECT_EQ(Stored("Profile"), "1");
    panel->SelectedProfileIndex = 7;  // beyond the list
    panel->ShowInfo(4);
    Press("profileselected", 4);
    // An index past the last line is still stored as it is, and the panel closes normally.
    EXPECT_EQ(Stored("Profile"), "7");
    EXPECT_TRUE(Closed());
}

TEST_F(PageCommandsTest, SaveListAppendsAndCanCreateItsFile) {
    panel->ShowInfo(12);
    AddOutput("/out/a.mp4");
    AddOutput("/out/b.mp4");
    const std::string list = home_.file("lists/out.txt");
    fs::create_directories(home_.file("lists"));
    // The folder exists but the file does not, so the first save has to create it.
    desktop.AnswerSave(list);
    Press("savelist", 12);
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_EQ(desktop.saveRequests[0].fileName, "vyx_TaskList.txt");
    EXPECT_EQ(desktop.saveRequests[0].initialFolder, home_.path());
    // Each save dialog uses up one answer, so another is queued. The second save adds the two
    // paths again, giving four lines, each ended by CR LF.
    desktop.AnswerSave(list);
    Press("savelist", 12);
    EXPECT_EQ(vyx::platform::files::ReadFileBytes(list).value_or(""),
              "/out/a.mp4\r\n/out/b.mp4\r\n/out/a.mp4\r\n/out/b.mp4\r\n");
    desktop.AnswerSave(std::nullopt);
    Press("savelist", 12);
    EXPECT_TRUE(boxes.empty());
}

// The rows cover the cases a delete can meet: two real files, a folder, and a path where nothing
// exists.
TEST_F(PageCommandsTest, DeleteListCountsWhatItCouldNotDelete) {
    panel->ShowInfo(12);
    const std::string a = File("out/a.mp4"), b = File("out/b.mp4");
    fs::create_directories(home_.file("out/c.mp4"));
    AddOutput(a);
    AddOutput(b);
    AddOutput(home_.file("out/c.mp4"));
    AddOutput(home_.file("out/gone.mp4"));
    answers = {7};
    Press("deletelist", 12);
    EXPECT_TRUE(fs::exists(a));
    Press("deletelist", 12);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::is_directory(home_.file("out/c.mp4"))) << "a folder is never deleted";
    // Only the folder counts as a failure; the path that was already gone does not. All four rows
    // leave the list regardless.
    EXPECT_EQ(BoxTexts().back(), "有 1 个文件未能删除。");
    EXPECT_EQ(view.lists[3]->ListCount(), 0);
    EXPECT_EQ(view.panelTag, "12");

    // Page 12 is still open and Press would not rebuild it, so it is left and shown again for the
    // run in which every delete succeeds.
    panel->ShowInfo(0);
    panel->ShowInfo(12);
    AddOutput(File("out/d.mp4"));
    Press("deletelist", 12);
    EXPECT_EQ(BoxTexts().back(), "所有文件已经删除");
}

// Runs real copies into a "device" folder while letting a test step in midway through onCopyPump.
// Button 3 starts and stops the copy, and the caption of button 4 is the target folder.
class CopyNowTest : public PageCommandsTest {
protected:
    void SetUp() override {
        PageCommandsTest::SetUp();
        modCopy::CopyEnvironment env;
        // The hook is looked up at each pump, so a test may set onCopyPump after SetUp has run.
        env.pumpMessages = [this] {
            if (onCopyPump) onCopyPump();
        };
        env.sleep = [](int) {};
        // Tiny blocks stretch a copy over many steps: 40 bytes take ten blocks, which leaves time
        // for a hook to act before the file is done.
        env.blockSize = 4;
        modCopy::SetCopyEnvironment(env);
        target = home_.file("device");
        fs::create_directories(target);
        panel->ShowInfo(12);
        panel->Button(3).Caption = "立即复制";
        panel->Button(3).Tag = "copynow";
        panel->Button(4).Caption = target;
    }
    // The copy environment is global and holds a pointer to this fixture, so it must be replaced
    // before the fixture goes. The request flags are global too, and a stop left set could reach
    // the next test.
    void TearDown() override {
        modCopy::SetCopyEnvironment({});
        modCopy::CopyCancelRequested = 0;
        modCopy::CopyPauseRequested = 0;
        PageCommandsTest::TearDown();
    }
    // Clicks without Press, which would put its own word on the button and might show the page
    // again, losing the captions from SetUp.
    void Copy() {
        view.calls.clear();
        info::PageButtonClick(*panel, 3);
    }
    std::function<void()> onCopyPump;
    std::string target;
};

TEST_F(CopyNowTest, CopiesTickedFilesAndCountsFailures) {
    const std::string a = File("out/a.mp4", std::string(40, 'a'));
    AddOutput(a);
    AddOutput(File("out/skip.mp4", "unticked"), false);
    const std::string vanishing = File("out/b.mp4", std::string(40, 'b'));
    AddOutput(vanishing);
    // The name is already used in the target, so the copy becomes a(1).mp4 and the file there
    // keeps its content.
    File("device/a.mp4", "taken");
    int pumps = 0;
    onCopyPump = [&] {
        if (++pumps == 2) fs::remove(vanishing);  // the second file goes away while the first copies
    };
    Copy();
    EXPECT_EQ(vyx::platform::files::ReadFileBytes(target + "/a(1).mp4").value_or(""), std::string(40, 'a'));
    EXPECT_EQ(vyx::platform::files::ReadFileBytes(target + "/a.mp4").value_or(""), "taken");
    EXPECT_FALSE(fs::exists(target + "/skip.mp4"));
    EXPECT_TRUE(fs::exists(a)) << "copied, never moved";
    EXPECT_EQ(view.buttons[3].Caption, "立即复制");
    EXPECT_EQ(BoxTexts().back(), "所有文件已经复制到目标目录。") << "a vanished file is not listed as a failure";
}

TEST_F(CopyNowTest, AFailedCopyIsReported) {
    AddOutput(File("out/a.mp4", std::string(40, 'a')));
    const std::string unreadable = File("out/b.mp4", std::string(40, 'b'));
    AddOutput(unreadable);
    // The first file fails because its folder disappears under it, and the second has no folder to
    // go to, hence two failures. Later pumps call remove_all on a missing path, which does
    // nothing.
    onCopyPump = [&] { fs::remove_all(target); };  // the target vanishes mid-copy
    Copy();
    EXPECT_EQ(BoxTexts().back(), "有 2 个文件未能复制到目标目录。");
    EXPECT_TRUE(fs::exists(unreadable));
}

TEST_F(CopyNowTest, StoppedThroughItsButtonWhilePumping) {
    AddOutput(File("out/a.mp4", std::string(400, 'a')));
    AddOutput(File("out/b.mp4", std::string(400, 'b')));
    bool asked = false;
    onCopyPump = [&] {
        // The hook runs at every pump, so without this flag it would click again, even from within
        // its own click.
        if (asked) return;
        asked = true;
        EXPECT_EQ(view.buttons[3].Caption, "取消");
        // A click from inside the running copy. The button now reads "取消", so the same button asks
        // whether to stop instead of starting a second copy.
        info::PageButtonClick(*panel, 3);  // the stop request, answered Yes
    };
    Copy();
    EXPECT_TRUE(asked);
    // The partly written first file is removed on a stop, and the second never appears in the
    // target.
    EXPECT_FALSE(fs::exists(target + "/a.mp4"));
    EXPECT_FALSE(fs::exists(target + "/b.mp4"));
    EXPECT_EQ(BoxTexts().back(), "是否取消正在执行的文件复制操作？") << "no final message after a stop";
    EXPECT_EQ(view.buttons[3].Caption, "立即复制");
}

TEST_F(CopyNowTest, RefusesWithoutFolderOrFiles) {
    AddOutput(File("out/empty.mp4", ""));
    // The folder is checked before the files: with both at fault, the message is about the folder.
    panel->Button(4).Caption = home_.file("missing");
    Copy();
    EXPECT_EQ(BoxTexts().back(), "请选择您设备的目标保存目录。");
    panel->Button(4).Caption = target;
    Copy();
    // rfind from position 0 that returns 0 means the text starts with this heading; the reasons
    // after it are left open.
    EXPECT_EQ(BoxTexts().back().rfind("导致无法复制的原因：", 0), 0u) << "only an empty file is ticked";
}

TEST_F(PageCommandsTest, FolderPickerReturnsTheChosenFolderOrNothing) {
    desktop.AnswerFolder(home_.path());
    EXPECT_EQ(modSelectFolder::BrowseForFolder(0, "输出目录", home_.path() + "/", false, true), home_.path());
    ASSERT_EQ(desktop.folderRequests.size(), 1u);
    EXPECT_EQ(desktop.folderRequests[0].prompt, "输出目录");
    EXPECT_EQ(desktop.folderRequests[0].initialFolder, home_.path() + "/");
    EXPECT_FALSE(desktop.folderRequests[0].showFiles);
    EXPECT_EQ(desktop.folderRequests[0].pathField, vyx::platform::ui::FolderPathField::Mirror)
        << "an initial folder: the path field mirrors the selection";
    desktop.AnswerFolder(std::nullopt);
    EXPECT_EQ(modSelectFolder::BrowseForFolder(0, "输出目录", "", false, true), "");
    // A path that is not an existing folder gives the same empty result as a cancelled dialog, so
    // callers have one case to test.
    desktop.AnswerFolder(home_.file("not-there"));
    EXPECT_EQ(modSelectFolder::BrowseForFolder(0, "输出目录", "", false, true), "") << "no folder: cancelled";
    desktop.AnswerFolder(home_.path());
    EXPECT_EQ(modSelectFolder::BrowseForFolder(0, "输出目录", "", true, true), home_.path());
    ASSERT_EQ(desktop.folderRequests.size(), 4u);
    EXPECT_TRUE(desktop.folderRequests[3].showFiles);
    EXPECT_EQ(desktop.folderRequests[3].pathField, vyx::platform::ui::FolderPathField::Editable)
        << "no initial folder: an editable field";
}

TEST_F(PageCommandsTest, ThanksRowsForTheToolsFoundAndNoneAfterLeaving) {
    auto& t = modMain::Program().ToolPaths;
    // Clears the tools set up elsewhere, so that only the paths given below can add rows.
    t = {};
    t.FFmpegPath = "/usr/bin/ffmpeg";
    t.MkvMergePath = "/usr/bin/mkvmerge";
    t.MEncoderPath = home_.file("Tools/missing");
    if (!fs::exists(t.FFmpegPath) || !fs::exists(t.MkvMergePath)) GTEST_SKIP() << "ffmpeg or mkvmerge missing";
    panel->ShowInfo(14);
    info::AddThanksRows(view);
    auto& left = *view.lists[3];
    // Row 0 comes before the tools, then one row for each tool found; the missing MEncoder path
    // adds none.
    ASSERT_EQ(left.ListCount(), 3);
    EXPECT_EQ(left.List(1), "FFmpeg v(ffmpeg)");
    EXPECT_EQ(left.List(2), "Mkvmerge v(mkvmerge)");
    // The key "link" marks a row that can be opened, and its comment holds the address that a
    // click asks about.
    EXPECT_EQ(left.ListKey(1), "link");
    EXPECT_EQ(left.ListComment(1), "https://ffmpeg.org/");

    answers = {7};
    info::ThanksListMouseUp(view, 1);
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_EQ(BoxTexts().back(), "是否立即访问这个网络链接？\r\nhttps://ffmpeg.org/");
    info::ThanksListMouseUp(view, 1);
    EXPECT_EQ(shell->opened, std::vector<std::string>{"https://ffmpeg.org/"});

    panel->ShowInfo(0);
    panel->ShowInfo(14);
    // Leaves the page from inside AddThanksRows, once row 0 and the FFmpeg row are in and the
    // Mkvmerge row is still to come. The function has to notice this after pumping and stop
    // adding.
    view.onPump = [&] {
        if (view.lists[3]->ListCount() == 2) panel->ShowInfo(0);
    };
    info::AddThanksRows(view);
    EXPECT_EQ(view.panelTag, "-1");
    EXPECT_EQ(view.lists[3]->ListCount(), 0) << "the page was left: no row lands elsewhere";
}

}  // namespace
