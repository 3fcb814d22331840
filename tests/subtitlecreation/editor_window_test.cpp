// The editor window on the headless host with the real controls and a
// scripted media backend: set-up from the store, the close question, the
// keys, the save buttons and the file commands, following the playback.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "app/theme_colors.h"
#include "app/settings/registry.h"
#include "platform/media/fake_media_player.h"
#include "platform/text/codec.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/scripted_editor.h"
#include "tests/support/ink_columns.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;

constexpr int kYes = 6, kNo = 7;

class EditorWindow : public vyx::testing::HeadlessDesktopTest {
protected:
    std::optional<vyx::testing::ProgramStateScope> program;
    vyx::testing::MediaScript script;

    void SetUp() override {
        program.emplace(dir.file("config"), "VYX_SubtitleEditor_Test");
        auto& p = program->State();
        p.DisplayName = "VYX";
        p.VersionText = "3.1 Build 7";
        modMsgBoxEx::UseWindowLayerMessageBox();
    }
    void TearDown() override {
        frmCreateSubtitle::Release();
        modMsgBoxEx::SetPlatformMessageBox({});
        program.reset();
    }
    void Store(const char* k, const char* v) { program->Store(k, v); }
    std::string Stored(const char* k) { return program->Stored(k); }
    frmCreateSubtitle* Open() { return vyx::testing::OpenScriptedEditor(sys, script); }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The user's click on a toolbar button: the mouse over its middle,
    // pressed and released.
    void ClickToolbar(frmCreateSubtitle* f, int index) {
        const ui::Hwnd b = f->ctlButton1[index]->hWnd();
        const ui::Rect r = sys.ClientRect(b);
        const ui::Point at = sys.ClientToScreen(b, {r.right / 2, r.bottom / 2});
        host.MoveMouse(at.x, at.y);
        sys.DoEvents();
        host.Press();
        sys.DoEvents();
        host.Release();
        sys.DoEvents();
    }
    void AddLine(frmCreateSubtitle* f, const char* start, const char* end, const char* text) {
        f->ctlButton3[0]->SetCaption(start);
        f->ctlButton3[1]->SetCaption(end);
        f->ctlButton3[2]->SetCaption(text);
        f->EditClick(11);
    }
};

TEST_F(EditorWindow, SetUpFromAnEmptyStore) {
    frmCreateSubtitle* f = Open();
    EXPECT_EQ(f->ScaleWidth(), 720);
    EXPECT_EQ(f->Caption(), "VYX Subtitle Timer 3.1 Build 7") << "the subtitle-timing product's name";
    EXPECT_EQ(sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE) & ui::WS_SYSMENU, 0u);
    EXPECT_EQ(f->ctlListbox1->ListCount(), 0);
    EXPECT_EQ(f->ctlListbox1->DefaultNullListText(), "空白行");
    EXPECT_FALSE(f->ctlButton1[5]->Enabled());
    EXPECT_FALSE(f->ctlButton1[6]->Enabled());
    EXPECT_TRUE(f->ctlButton1[1]->Enabled());
    EXPECT_EQ(f->ctlSlider1->Value(), 1);
    EXPECT_EQ(f->ctlListbox2->ListFromKey("SubtitleEditOffsetType"), "时间块整体偏移");
    EXPECT_EQ(f->ctlListbox2->ListFromKey("SubtitleEditPlayType"), "整体播放");
    EXPECT_TRUE(f->ctlDSPlayer1->ControlSystemVolume());
    EXPECT_FALSE(f->ctlListbox1->ShowSystemScrollBar());
    EXPECT_LE(f->ctlButton3[0]->TitleWidth(), 55);  // narrower only where the time needs it
    EXPECT_GE(f->ctlListbox1->TitleWidth(), 160);    // wider only where the range needs it
    EXPECT_EQ(f->ctlListbox2->TitleWidth(), 96);
    EXPECT_EQ(f->ctlListbox1->ItemHeight(), 28);
    EXPECT_EQ(f->ctlButton3[0]->Caption(), "00:00:00,000");
    EXPECT_EQ(f->ctlDSPlayer1->SuffixChange(), "");
}

TEST_F(EditorWindow, SetUpFromAFilledStore) {
    struct Case {
        const char* stored;
        double value;
    } cases[] = {{"abc", 1}, {"250", 100}, {"7", 7}};
    for (const Case& c : cases) {
        Store("SubtitleEditOffsetValue", c.stored);
        Store("SubtitleEditOffsetType", "开始点偏移");
        Store("SystemVolume", "否");
        Store("ShowSystemScrollBar", "是");
        frmCreateSubtitle* f = Open();
        EXPECT_EQ(f->ctlSlider1->Value(), c.value) << c.stored;
        EXPECT_EQ(f->ctlListbox2->ListFromKey("SubtitleEditOffsetType"), "开始点偏移");
        EXPECT_FALSE(f->ctlDSPlayer1->ControlSystemVolume());
        EXPECT_TRUE(f->ctlListbox1->ShowSystemScrollBar());
        frmCreateSubtitle::Release();
    }
}

TEST_F(EditorWindow, CloseQuestionNoKeepsEverythingYesStoresTheSlider) {
    Store("SubtitleEditOffsetValue", "7");
    frmCreateSubtitle* f = Open();
    AddLine(f, "00:00:01,000", "00:00:02,000", "keep");
    f->ctlSlider1->SetValue(9);
    desktop.AnswerMessageBox(kNo);
    f->ToolbarClick(0);
    ASSERT_TRUE(f->Loaded());
    EXPECT_EQ(f->ctlListbox1->ListCount(), 1);
    EXPECT_EQ(Stored("SubtitleEditOffsetValue"), "7");
    ASSERT_FALSE(desktop.messageBoxesShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "是否立即退出程序？");

    desktop.AnswerMessageBox(kYes);
    f->ToolbarClick(0);
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(Stored("SubtitleEditOffsetValue"), "9");
}

TEST_F(EditorWindow, KeyTable) {
    frmCreateSubtitle* f = Open();
    // Ctrl+S and Ctrl+A need lines; Ctrl+Shift+S is no key of the window.
    EXPECT_TRUE(f->FormKeyDown('S', 2));
    EXPECT_TRUE(desktop.saveRequests.empty());
    AddLine(f, "00:00:01,000", "00:00:02,000", "a");
    EXPECT_FALSE(f->FormKeyDown('S', 3));
    EXPECT_FALSE(f->FormKeyDown('O', 6));
    EXPECT_TRUE(desktop.saveRequests.empty() && desktop.openRequests.empty());
    desktop.AnswerSave(std::nullopt);
    EXPECT_TRUE(f->FormKeyDown('A', 2));
    EXPECT_EQ(desktop.saveRequests.size(), 1u);
    desktop.AnswerSave(std::nullopt);
    EXPECT_TRUE(f->FormKeyDown('S', 2));  // no subtitle loaded: save asks for a name
    EXPECT_EQ(desktop.saveRequests.size(), 2u);
    desktop.AnswerOpen(std::nullopt);
    EXPECT_TRUE(f->FormKeyDown('O', 2));
    EXPECT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].defaultExtension, "avi");
    EXPECT_FALSE(f->FormKeyDown('X', 0));
    // Esc with no media asks the close question.
    desktop.AnswerMessageBox(kNo);
    const std::size_t asked = desktop.messageBoxesShown.size();
    EXPECT_TRUE(f->FormKeyDown(ui::VK_ESCAPE, 0));
    EXPECT_EQ(desktop.messageBoxesShown.size(), asked + 1);
    EXPECT_TRUE(f->Loaded());
}

TEST_F(EditorWindow, KeysReachTheWindowThroughAFocusedControl) {
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::nullopt);
    sys.SetFocus(f->ctlListbox1->hWnd());
    host.KeyDown(ui::VK_CONTROL);
    host.KeyDown('O');
    host.KeyUp('O');
    host.KeyUp(ui::VK_CONTROL);
    sys.DoEvents();
    EXPECT_EQ(desktop.openRequests.size(), 1u);
}

TEST_F(EditorWindow, SaveButtonsFollowTheLineCount) {
    frmCreateSubtitle* f = Open();
    AddLine(f, "00:00:01,000", "00:00:02,000", "a");
    EXPECT_TRUE(f->ctlButton1[5]->Enabled());
    EXPECT_TRUE(f->ctlButton1[6]->Enabled());
    f->ctlListbox1->SetListIndex(0);
    desktop.AnswerMessageBox(kYes);
    f->EditClick(10);
    EXPECT_EQ(f->ctlListbox1->ListCount(), 0);
    EXPECT_FALSE(f->ctlButton1[5]->Enabled());
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "删除字幕: a");
}

TEST_F(EditorWindow, BarsEditTheSelectedLine) {
    frmCreateSubtitle* f = Open();
    AddLine(f, "00:00:03,000", "00:00:01,000", "");
    AddLine(f, "00:00:01,000", "00:00:02,500", "x");
    EXPECT_EQ(f->ctlListbox1->TitleText(0), "00:00:03,000->00:00:01,000");  // kept as typed
    EXPECT_EQ(f->ctlListbox1->ListIndex(), -1);
    f->ctlListbox1->SetListIndex(1);
    f->ctlSlider1->SetValue(5);
    f->EditClick(4);
    EXPECT_EQ(f->ctlListbox1->TitleText(1), "00:00:00,500->00:00:02,000");
    EXPECT_EQ(f->ctlButton3[0]->Caption(), "00:00:00,500");
    f->ctlButton3[1]->SetCaption("00:00:09,000");  // a bar change reaches the line at once
    EXPECT_EQ(f->ctlListbox1->TitleText(1), "00:00:00,500->00:00:09,000");
    f->ctlButton3[2]->SetCaption("new text");
    EXPECT_EQ(f->ctlListbox1->List(1), "x");  // the text waits for Enter
    f->BarKeyDown(2, 13);
    EXPECT_EQ(f->ctlListbox1->List(1), "new text");
    // All later, by the offset kind of the row.
    f->ctlListbox2->SetListFromKey("SubtitleEditOffsetType", "开始点偏移");
    f->EditClick(7);
    EXPECT_EQ(f->ctlListbox1->TitleText(0), "00:00:03,500->00:00:01,000");
    EXPECT_EQ(Stored("SubtitleEditOffsetType"), "开始点偏移");
    // Next wraps to the first line.
    f->EditClick(9);
    EXPECT_EQ(f->ctlListbox1->ListIndex(), 0);
}

TEST_F(EditorWindow, OpenAndSaveThroughTheDialogs) {
    const std::string srt = dir.file("movie.srt");
    Write(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\n안녕 hi\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nb\r\n");
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{srt});
    f->ToolbarClick(2);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    EXPECT_EQ(f->ctlListbox1->List(0), "안녕 hi");
    EXPECT_EQ(f->EditorSubtitleFile(), srt);
    f->ctlListbox1->SetList(0, "안녕|hi");  // a bar typed by the user
    EXPECT_EQ(Stored("LastOpenFileFolder"), dir.path());
    EXPECT_EQ(desktop.openRequests.back().defaultExtension, "srt");

    // Save as onto the loaded name writes a numbered one.
    desktop.AnswerSave(srt);
    f->ToolbarClick(6);
    ASSERT_TRUE(std::filesystem::exists(dir.file("movie(1).srt")));
    EXPECT_FALSE(desktop.saveRequests.back().overwritePrompt);
    // Save asks before replacing; No keeps the file.
    const auto before = std::filesystem::file_size(srt);
    desktop.AnswerMessageBox(kNo);
    f->ToolbarClick(5);
    EXPECT_EQ(std::filesystem::file_size(srt), before);
    desktop.AnswerMessageBox(kYes);
    f->ToolbarClick(5);
    // Reopened, the Hangul is still there.
    desktop.AnswerOpen(std::vector<std::string>{srt});
    f->ToolbarClick(2);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    EXPECT_EQ(f->ctlListbox1->List(0), "안녕|hi");
    // A save-as name outside the subtitle list saves nothing but keeps its folder.
    std::filesystem::create_directories(dir.file("sub"));
    desktop.AnswerSave(dir.file("sub/plain.doc"));
    f->ToolbarClick(6);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sub/plain.doc")));
    EXPECT_EQ(Stored("LastSaveFileFolder"), dir.file("sub"));
}

// A cue of two lines, opened and saved as SRT with the toolbar's own
// buttons, comes back with its lines: GBK where the text fits, UTF-8 with a
// mark where it does not.
TEST_F(EditorWindow, OpenAndSaveAsKeepEveryLineOfACue) {
    struct Case {
        const char* first;  // the first line of the two-line cue
        bool utf8;          // the saved file's encoding
    };
    const Case cases[] = {{"第一行", false}, {"안녕", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string text = std::string("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + c.first +
                                 "\r\n第二行\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\none | two\r\n\r\n";
        const std::string src = dir.file("in" + std::to_string(n) + ".srt");
        const std::string out = dir.file("out" + std::to_string(n++) + ".srt");
        Write(src, text);
        frmCreateSubtitle* f = Open();
        desktop.AnswerOpen(std::vector<std::string>{src});
        ClickToolbar(f, 2);  // 字幕文件
        ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
        EXPECT_EQ(f->ctlListbox1->List(0), std::string(c.first) + "\n第二行");
        desktop.AnswerSave(out);
        ClickToolbar(f, 6);  // 另存为
        ASSERT_EQ(desktop.saveRequests.size(), 1u);
        const std::string bytes = Read(out);
        const std::string bom = "\xEF\xBB\xBF";
        if (c.utf8) {
            EXPECT_EQ(bytes, bom + text);
        } else {
            EXPECT_EQ(bytes, vyx::platform::text::Encode(text, vyx::platform::text::CodePage::Gbk));
        }
        frmCreateSubtitle::Release();
        desktop.saveRequests.clear();
    }
}

TEST_F(EditorWindow, MediaThatCannotOpenShowsTheDecoderMessage) {
    Write(dir.file("broken.mp4"), "not a video");
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{dir.file("broken.mp4")});
    desktop.AnswerMessageBox(1);
    f->ToolbarClick(1);
    ASSERT_FALSE(desktop.messageBoxesShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.back().first.rfind("没有可用的系统解码器", 0), 0u);
    EXPECT_EQ(f->EditorMediaFile(), "");
}

TEST_F(EditorWindow, SelectionFollowsThePlayback) {
    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    Write(dir.file("clip.srt"),
          "1\r\n00:00:01,000 --> 00:00:03,000\r\none\r\n\r\n2\r\n00:00:03,000 --> 00:00:05,000\r\ntwo\r\n");
    script.push_back({clip, media::FakeMedia{}});
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{clip});
    f->ToolbarClick(1);
    EXPECT_EQ(f->EditorMediaFile(), clip);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);  // the subtitle beside the media came with it
    f->PlayerStatusReport(3.0, 10);
    EXPECT_EQ(f->ctlListbox1->ListIndex(), 1);
    EXPECT_EQ(f->ctlButton3[2]->Caption(), "two");
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagStart(), 3.0);
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagEnd(), 5.0);
}

TEST_F(EditorWindow, AClickOnThePictureSwitchesTheStatusBarLook) {
    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    script.push_back({clip, media::FakeMedia{}});
    frmCreateSubtitle* f = Open();
    auto& pl = *f->ctlDSPlayer1;
    const int H = sys.RectInParent(pl.hWnd()).Height(), bar = H - pl.StatusBarHeight();
    auto click = [&](int y) {
        sys.SendMessage(pl.hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(40, y));
        sys.SendMessage(pl.hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(40, y));
    };
    ASSERT_EQ(pl.ModeStyle(), 3);
    click(20);  // no media: nothing
    EXPECT_EQ(pl.ModeStyle(), 3);
    desktop.AnswerOpen(std::vector<std::string>{clip});
    f->ToolbarClick(1);
    ASSERT_EQ(pl.Status(), 1);
    struct Step {
        int y, status, want;
    } steps[] = {{20, 1, 2}, {bar - 1, 1, 3}, {bar, 1, 3}, {H - 2, 1, 3}, {20, 2, 2}, {20, 2, 3}};
    for (const Step& s : steps) {
        if (s.status == 2 && pl.Status() != 2) pl.SetPause(true);
        click(s.y);
        EXPECT_EQ(pl.ModeStyle(), s.want) << "y " << s.y << " status " << s.status;
    }
    pl.CloseFile();
    click(20);
    EXPECT_EQ(pl.ModeStyle(), 3);
}

}  // namespace

namespace {

// The tool bar's buttons stand inside the strip, whose units are twips: at
// 15 twips per pixel each is 70 x 42 pixels, 8 pixels below the strip's top.
TEST_F(EditorWindow, ToolbarButtonsStandInTheStripAtTheirSize) {
    frmCreateSubtitle* f = Open();
    const struct {
        int index, left;
    } rows[] = {{1, 15}, {2, 88}, {3, 161}, {4, 234}, {5, 307}, {6, 380}, {0, 635}};
    for (const auto& r : rows) {
        auto* b = f->ctlButton1[r.index];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(sys.GetParent(b->hWnd()), f->ctlButton3[3]->hWnd());
        EXPECT_EQ(sys.RectInParent(b->hWnd()), ui::Rect::FromSize(r.left, 8, 70, 42)) << r.index;
    }
    // The strip itself is on the form, under the menu bar, full width.
    EXPECT_EQ(sys.RectInParent(f->ctlButton3[3]->hWnd()), ui::Rect::FromSize(0, ui::MenuBar::kHeight, 720, 58));
}

// The window's keys work while the text bar's in-place editor has the focus
// (real key presses through the host), and the key still reaches the editor.
TEST_F(EditorWindow, KeysReachTheWindowWhileAnInPlaceEditorHasTheFocus) {
    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    script.push_back({clip, media::FakeMedia{}});
    frmCreateSubtitle* f = Open();
    AddLine(f, "00:00:01,000", "00:00:02,000", "a");
    auto& player = *f->ctlDSPlayer1;
    auto openBarEditor = [&] {
        host.Advance(1000);  // a click of its own, not the second of a double click
        const ui::Rect r = sys.WindowRect(f->ctlButton3[2]->hWnd());
        host.Click(r.left + r.Width() / 2, r.top + r.Height() / 2);
        sys.DoEvents();
        return f->ctlButton3[2]->TextBoxVisible() && sys.GetFocus() == f->ctlButton3[2]->txtText()->hWnd();
    };
    auto press = [&](int modifier, int vk) {
        if (modifier) host.KeyDown(modifier);
        host.KeyDown(vk);
        host.KeyUp(vk);
        if (modifier) host.KeyUp(modifier);
        sys.DoEvents();
    };
    struct Case {
        const char* what;
        int modifier, vk;
        std::function<void()> answer;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Ctrl+O asks for a media file and plays it", ui::VK_CONTROL, 'O',
         [&] { desktop.AnswerOpen(std::vector<std::string>{clip}); },
         [&] { return desktop.openRequests.size() == 1 && f->EditorMediaFile() == clip && player.Status() == 1; }},
        {"Space pauses it", 0, ui::VK_SPACE, [] {}, [&] { return player.Status() == 2; }},
        {"Esc closes the media", 0, ui::VK_ESCAPE, [] {}, [&] { return player.Status() == 0; }},
        {"Ctrl+S asks for a name", ui::VK_CONTROL, 'S', [&] { desktop.AnswerSave(std::nullopt); },
         [&] { return desktop.saveRequests.size() == 1; }},
        {"Ctrl+A asks for a name", ui::VK_CONTROL, 'A', [&] { desktop.AnswerSave(std::nullopt); },
         [&] { return desktop.saveRequests.size() == 2; }},
        {"Esc without media asks whether to close", 0, ui::VK_ESCAPE, [&] { desktop.AnswerMessageBox(kNo); },
         [&] { return !desktop.messageBoxesShown.empty() && f->Loaded(); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openBarEditor()) << c.what;
        c.answer();
        press(c.modifier, c.vk);
        EXPECT_TRUE(c.done()) << c.what;
    }
    // The keys the window takes reach the editor too: a typed space is text.
    ASSERT_TRUE(openBarEditor());
    host.KeyDown(ui::VK_SPACE);
    host.Char(' ');
    host.KeyUp(ui::VK_SPACE);
    sys.DoEvents();
    EXPECT_NE(f->ctlButton3[2]->txtText()->Text().find(' '), std::string::npos);
}

// The window keeps its size: the desktop offers no sizing, no maximise and no
// minimise, and its sizes are pinned to the window's.
TEST_F(EditorWindow, TheDesktopIsToldTheWindowKeepsItsSize) {
    frmCreateSubtitle* f = Open();
    const ui::DesktopFrame* frame = host.Frame(f->hWnd());
    ASSERT_NE(frame, nullptr);
    const ui::Rect r = sys.WindowRect(f->hWnd());
    EXPECT_FALSE(frame->resizable);
    EXPECT_FALSE(frame->maximizable);
    EXPECT_FALSE(frame->minimizable);
    EXPECT_FALSE(frame->closable);
    EXPECT_EQ(frame->minSize, (ui::Size{r.Width(), r.Height()}));
    EXPECT_EQ(frame->maxSize, frame->minSize);
}

}  // namespace

namespace {

void PressKeys(ui::HeadlessHost& host, ui::WindowSystem& sys, int modifier, int vk) {
    if (modifier) host.KeyDown(modifier);
    host.KeyDown(vk);
    host.KeyUp(vk);
    if (modifier) host.KeyUp(modifier);
    sys.DoEvents();
}

// A file opened with 字幕文件 and saved again holds the bytes it was read
// from, in its own encoding: Ctrl+S (是) replaces it, 另存为 onto its name
// writes a numbered copy beside it in the same encoding.
TEST_F(EditorWindow, SavingKeepsTheEncodingTheFileWasReadIn) {
    const std::string body = "1\r\n00:00:01,000 --> 00:00:02,000\r\n第一行\r\n\r\n"
                             "2\r\n00:00:03,000 --> 00:00:04,500\r\nTom & Jerry\r\n\r\n";
    const std::string gbk = vyx::platform::text::Encode(body, vyx::platform::text::CodePage::Gbk);
    const struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8 without a mark", body},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + body},
        {"GBK", gbk},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "cues" + std::to_string(n++);
        const std::string srt = dir.file(name + ".srt");
        Write(srt, c.bytes);
        frmCreateSubtitle* f = Open();
        desktop.AnswerOpen(std::vector<std::string>{srt});
        ClickToolbar(f, 2);  // 字幕文件
        ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
        EXPECT_EQ(f->ctlListbox1->List(0), "第一行");
        Write(srt, c.bytes + "x");  // what the save writes shows in the bytes
        desktop.AnswerMessageBox(kYes);
        sys.SetFocus(f->ctlListbox1->hWnd());
        PressKeys(host, sys, ui::VK_CONTROL, 'S');
        ASSERT_FALSE(desktop.messageBoxesShown.empty());
        EXPECT_NE(desktop.messageBoxesShown.back().first.find(srt), std::string::npos);
        EXPECT_EQ(Read(srt), c.bytes);
        desktop.AnswerSave(srt);
        ClickToolbar(f, 6);  // 另存为 onto the same name
        EXPECT_EQ(Read(dir.file(name + "(1).srt")), c.bytes);
        frmCreateSubtitle::Release();
    }
    // Lines that a GBK file cannot hold are not lost: that file becomes
    // UTF-8 with a mark; a UTF-8 file without one keeps having none.
    for (const bool marked : {false, true}) {
        const std::string srt = dir.file(marked ? "gbk_hangul.srt" : "utf8_hangul.srt");
        Write(srt, marked ? gbk : body);
        frmCreateSubtitle* f = Open();
        desktop.AnswerOpen(std::vector<std::string>{srt});
        ClickToolbar(f, 2);
        ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
        f->ctlListbox1->SetList(0, "안녕");
        desktop.AnswerMessageBox(kYes);
        PressKeys(host, sys, ui::VK_CONTROL, 'S');
        std::string want = body;
        want.replace(want.find("第一行"), std::string("第一行").size(), "안녕");
        EXPECT_EQ(Read(srt), (marked ? "\xEF\xBB\xBF" : "") + want) << srt;
        frmCreateSubtitle::Release();
    }
}

}  // namespace


namespace {

// A cue holding "&" shows it: its row in the line list and the text bar
// draw "Tom&Jerry" wider than "TomJerry" by about the "&" itself.
TEST_F(EditorWindow, AnAmpersandInALineIsDrawnAsItIs) {
    const std::string srt = dir.file("amp.srt");
    Write(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nTom&Jerry\r\n\r\n"
               "2\r\n00:00:03,000 --> 00:00:04,000\r\nTomJerry\r\n\r\n");
    modMain::BuildThemeColors(0xD7C5C6, 0.1f);  // text and back colours apart
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{srt});
    ClickToolbar(f, 2);
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    ASSERT_EQ(f->ctlListbox1->List(0), "Tom&Jerry");
    frmCreateSubtitle::Listbox& list = *f->ctlListbox1;
    const int row = list.ItemHeight();
    const ui::Rect client = sys.ClientRect(list.hWnd());
    auto rowInk = [&](int r) {
        const ui::Surface shot = sys.Compose(list.hWnd());
        return vyx::testing::InkWidth([&](int x, int y) { return shot.At(x, y); },
                                      ui::Rect{list.TitleWidth() + 2, r * row + 4, client.right - 20, (r + 1) * row - 4});
    };
    const int amp = rowInk(0), plain = rowInk(1);
    EXPECT_GT(plain, 20);
    EXPECT_GE(amp - plain, 4) << "the row's \"&\"";
    EXPECT_LE(amp - plain, 14);

    // Chosen in the list, each line comes to the text bar.
    auto barInk = [&](int r) {
        const ui::Hwnd h = list.hWnd();
        const ui::Point at = sys.ClientToScreen(h, {client.right - 60, r * row + row / 2});
        // A press while the row editor is open only closes it: click until chosen.
        for (int i = 0; i < 2 && list.ListIndex() != r; ++i) {
            host.Advance(1000);
            host.Click(at.x, at.y);
            sys.DoEvents();
        }
        EXPECT_EQ(f->ctlButton3[2]->Caption(), list.List(r));
        const ui::Hwnd bar = f->ctlButton3[2]->hWnd();
        const ui::Surface shot = sys.Compose(bar);
        const ui::Rect b = sys.ClientRect(bar);
        return vyx::testing::InkWidth([&](int x, int y) { return shot.At(x, y); },
                                      ui::Rect{4, 4, b.right - 4, b.bottom - 4});
    };
    const int barAmp = barInk(0), barPlain = barInk(1);
    EXPECT_GT(barPlain, 20);
    EXPECT_GE(barAmp - barPlain, 4) << "the bar's \"&\"";
    EXPECT_LE(barAmp - barPlain, 16);
}

}  // namespace

namespace {

// A line's in-place editor opened with the mouse takes the keys typed next:
// the keys as the window gets them (down, character, up), then Return.
TEST_F(EditorWindow, TheLineEditorTakesTheKeysTypedWhenItOpens) {
    const std::string srt = dir.file("typing.srt");
    Write(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n\r\n");
    for (const int clicks : {1, 2}) {
        SCOPED_TRACE(clicks == 1 ? "a click" : "a double click");
        frmCreateSubtitle* f = Open();
        desktop.AnswerOpen(std::vector<std::string>{srt});
        ClickToolbar(f, 2);
        frmCreateSubtitle::Listbox& list = *f->ctlListbox1;
        ASSERT_EQ(list.ListCount(), 1);
        const ui::Rect client = sys.ClientRect(list.hWnd());
        const ui::Point at = sys.ClientToScreen(list.hWnd(), {client.right - 60, list.ItemHeight() / 2});
        host.Advance(1000);
        for (int i = 0; i < clicks; ++i) {
            host.Click(at.x, at.y);
            sys.DoEvents();
        }
        for (const char c : std::string("new")) {
            const int vk = c - 'a' + 'A';
            host.KeyDown(vk);
            host.Char(c);
            host.KeyUp(vk);
            sys.DoEvents();
        }
        host.KeyDown(ui::VK_RETURN);
        host.Char('\r');
        host.KeyUp(ui::VK_RETURN);
        sys.DoEvents();
        // One click opens the editor with the old text chosen, which the
        // keys replace; the second click of a double click puts the caret.
        EXPECT_EQ(list.List(0), clicks == 1 ? "new" : "oldnew");
        frmCreateSubtitle::Release();
    }
}

}  // namespace

namespace {

// The times are drawn whole in the fonts of this system: each bar's time
// ends before the buttons that stand on the bar, and the line list's time
// column shows the whole range.
TEST_F(EditorWindow, TheTimesAreDrawnWhole) {
    const std::string srt = dir.file("times.srt");
    Write(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nline\r\n\r\n");
    modMain::BuildThemeColors(0xD7C5C6, 0.1f);
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{srt});
    ClickToolbar(f, 2);
    for (const int bar : {0, 1}) {
        SCOPED_TRACE(bar);
        const ui::Hwnd h = f->ctlButton3[bar]->hWnd();
        const ui::Surface shot = sys.Compose(h);
        const ui::Rect b = sys.ClientRect(h);
        const auto ink = vyx::testing::InkColumns([&](int x, int y) { return shot.At(x, y); },
                                                  ui::Rect{f->ctlButton3[bar]->TitleWidth(), 3, b.right - 2, b.bottom - 3});
        ASSERT_GT(ink.Width(), 40);
        const int end = sys.RectInParent(h).left + ink.last;
        EXPECT_LE(end, sys.RectInParent(f->ctlButton2[bar]->hWnd()).left - 3) << "the last digit is under the button";
    }
    frmCreateSubtitle::Listbox& list = *f->ctlListbox1;
    const ui::Surface shot = sys.Compose(list.hWnd());
    const int row = list.ItemHeight();
    const int drawn = vyx::testing::InkWidth([&](int x, int y) { return shot.At(x, y); },
                                             ui::Rect{1, 4, list.TitleWidth() - 1, row - 4});
    // The whole range as it is drawn elsewhere: in the text column of a row.
    f->ctlListbox1->SetList(0, "00:00:01,000->00:00:02,000");
    const ui::Surface whole = sys.Compose(list.hWnd());
    const ui::Rect client = sys.ClientRect(list.hWnd());
    const int full = vyx::testing::InkWidth([&](int x, int y) { return whole.At(x, y); },
                                            ui::Rect{list.TitleWidth() + 2, 4, client.right - 20, row - 4});
    EXPECT_GT(full, 100);
    EXPECT_NEAR(drawn, full, 2) << "the time column's range is cut";
}

}  // namespace

namespace {

// A second subtitle file replaces the lines, and the bars no longer show a
// line of the first: 添加字幕 right after the load adds no copy of it.
TEST_F(EditorWindow, LoadingAnotherFileEmptiesTheBars) {
    const std::string first = dir.file("first.srt"), second = dir.file("second.srt");
    Write(first, "1\r\n00:00:05,000 --> 00:00:06,000\r\nfrom the first\r\n\r\n");
    Write(second, "1\r\n00:00:01,000 --> 00:00:02,000\r\nfrom the second\r\n\r\n");
    frmCreateSubtitle* f = Open();
    desktop.AnswerOpen(std::vector<std::string>{first});
    ClickToolbar(f, 2);
    frmCreateSubtitle::Listbox& list = *f->ctlListbox1;
    const ui::Rect client = sys.ClientRect(list.hWnd());
    const ui::Point at = sys.ClientToScreen(list.hWnd(), {client.right - 60, list.ItemHeight() / 2});
    host.Advance(1000);
    host.Click(at.x, at.y);
    sys.DoEvents();
    ASSERT_EQ(f->ctlButton3[2]->Caption(), "from the first");
    ASSERT_EQ(f->ctlButton3[0]->Caption(), "00:00:05,000");

    desktop.AnswerOpen(std::vector<std::string>{second});
    ClickToolbar(f, 2);
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), "from the second");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(f->ctlButton3[0]->Caption(), "00:00:00,000");
    EXPECT_EQ(f->ctlButton3[1]->Caption(), "00:00:00,000");
    EXPECT_EQ(f->ctlButton3[2]->Caption(), "");
    const ui::Hwnd add = f->ctlButton2[11]->hWnd();
    const ui::Rect r = sys.ClientRect(add);
    const ui::Point p = sys.ClientToScreen(add, {r.right / 2, r.bottom / 2});
    host.Advance(1000);
    host.Click(p.x, p.y);
    sys.DoEvents();
    ASSERT_EQ(list.ListCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_NE(list.List(i), "from the first") << i;
}

}  // namespace
