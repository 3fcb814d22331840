// The main window's keys on the headless host: each key acts on release,
// modifiers are compared exactly where a key names one, a bar with the
// focus swallows the key, and stepping through tasks wraps or stops.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/media/fake_media_player.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/message_box.h"
#include "tests/support/engine_test_access.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace {

namespace ui = vyx::platform::ui;

// The main window with a key pressed on it.
class KeysTest : public vyx::testing::MainWindowFixture {
protected:
    // A release of `vk` with the modifiers held down around it.
    void Key(int vk, const std::vector<int>& modifiers = {}) {
        for (int m : modifiers) host.KeyDown(m);
        host.KeyDown(vk);
        sys.DoEvents();
        host.KeyUp(vk);
        sys.DoEvents();
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) host.KeyUp(*it);
        sys.DoEvents();
    }
};

class KeyboardShortcuts : public KeysTest {
protected:
    frmMain* f = nullptr;
    void LoadWithTasks(int n) {
        f = Load();
        for (int i = 0; i < n; ++i) {
            const std::string path = dir.file("t" + std::to_string(i) + ".avi");
            std::ofstream(path) << "x";
            f->DropFile(0, path);
        }
        sys.SetFocus(f->ctlListbox2->hWnd());
    }
};

constexpr int kShift = 16, kCtrl = 17;

TEST_F(KeyboardShortcuts, SteppingThroughTasksWithAndWithoutWrap) {
    LoadWithTasks(3);
    struct Case {
        int start;
        int vk;
        std::vector<int> modifiers;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {2, 'N', {}, 0, "N on the last wraps to the first"},
        {2, 'M', {}, 2, "M on the last stops"},
        {0, 'B', {}, 2, "B on the first wraps to the last"},
        {0, 'V', {}, 0, "V on the first stops"},
        {1, 33, {kShift}, 0, "Shift+PageUp as V"},
        {0, 33, {kShift}, 0, "Shift+PageUp stops at the first"},
        {0, 33, {kCtrl}, 2, "Ctrl+PageUp as B: wraps"},
        {2, 34, {kShift}, 2, "Shift+PageDown as M: stops"},
        {2, 34, {}, 0, "PageDown as N: wraps"},
        {1, 36, {}, 0, "Home: the first"},
        {0, 35, {}, 2, "End: the last"},
        {-1, 'N', {}, -1, "nothing selected: nothing"},
    };
    for (const Case& c : cases) {
        f->ctlListbox2->SetListIndex(c.start);
        Key(c.vk, c.modifiers);
        EXPECT_EQ(f->ctlListbox2->ListIndex(), c.expected) << c.what;
    }
}

TEST_F(KeyboardShortcuts, CtrlOAloneOpensTheAddDialog) {
    LoadWithTasks(0);
    desktop.AnswerOpen(std::nullopt);
    Key('O', {kCtrl, kShift});
    Key('O');
    EXPECT_TRUE(desktop.openRequests.empty()) << "O alone or Ctrl+Shift+O: nothing";
    Key('O', {kCtrl});
    EXPECT_EQ(desktop.openRequests.size(), 1u);
}

TEST_F(KeyboardShortcuts, AFocusedBarSwallowsTheKeyAndHandsTheFocusToThePlayer) {
    LoadWithTasks(2);
    f->ctlListbox2->SetListIndex(0);
    sys.SetFocus(f->ctlButton6[0]->hWnd());
    ASSERT_FALSE(f->ctlDSPlayer1->Visible()) << "the list style hides the player";
    Key(35);  // End: swallowed; the hidden player takes no focus for the keys 33 to 40
    EXPECT_EQ(f->ctlListbox2->ListIndex(), 0);
    EXPECT_EQ(sys.GetFocus(), f->ctlButton6[0]->hWnd());
    Key(112);  // F1: swallowed, the focus goes to the player
    EXPECT_EQ(sys.GetFocus(), f->ctlDSPlayer1->hWnd());
}

TEST_F(KeyboardShortcuts, EscWithoutAFileAsksToCloseOrToCancel) {
    LoadWithTasks(0);
    Key(27);
    EXPECT_TRUE(f->picInfo->Visible()) << "the close's exit page";
    f->picInfo->SetVisible(false);
    f->picInfo->SetTag("-1");
    Key(122);  // F11, the engine idle: the reset page (the panel shows none yet)
    Key(187);  // plus without a picture: nothing
    EXPECT_EQ(f->ctlSlider1->Value(), 100);
}

// The Esc that closes a menu or a message box is theirs: its release must not
// reach the window as the close command.
TEST_F(KeyboardShortcuts, EscClosingAMenuOrABoxIsNotTheWindowsEsc) {
    LoadWithTasks(0);
    host.KeyDown(27);  // arrives inside the menu's own loop and closes it
    f->MenuBar.OpenMenu(0);
    host.KeyUp(27);
    sys.DoEvents();
    EXPECT_FALSE(f->picInfo->Visible()) << "closing the File menu opened the exit page";

    host.KeyDown(27);
    EXPECT_EQ(ui::MessageBox(f->hWnd(), "?", "VYX", ui::MB_OKCANCEL), ui::IDCANCEL);
    host.KeyUp(27);
    sys.DoEvents();
    EXPECT_FALSE(f->picInfo->Visible()) << "closing a message box opened the exit page";

    Key(27);  // the window's own Esc still closes
    EXPECT_TRUE(f->picInfo->Visible());
}

}  // namespace

namespace {

namespace media = vyx::platform::media;

using RecordingLauncher = vyx::platform::system::RecordingShellLauncher;

// The keys that act on a player holding a file (a scripted 60 s clip).
class KeysWithAFile : public KeysTest {
protected:
    std::string clip;
    frmMain* f = nullptr;
    void SetUp() override {
        KeysTest::SetUp();
        clip = UseScriptedClip(media::FakeMedia{.duration = 60.0, .frameTime = 0.04});
    }
};

TEST_F(KeysWithAFile, TransportAndCutKeys) {
    f = Load();
    auto* pl = f->ctlDSPlayer1.get();
    ASSERT_TRUE(pl->OpenFile(clip));
    pl->SetPause(true);
    sys.SetFocus(f->ctlListbox2->hWnd());
    pl->SetSetTagStart(5);
    pl->SetSetTagEnd(50);
    const double jump = pl->TimeJumpValue();
    const double frame = 0.04;
    struct Case {
        int vk;
        std::vector<int> modifiers;
        double from, to;
        const char* what;
    } const cases[] = {
        {36, {}, 30, 5, "Home: the cut start"},
        {35, {}, 30, 50, "End: the cut end"},
        {'V', {}, 30, 30 - jump, "V: back by the jump"},
        {'M', {}, 30, 30 + jump, "M: forward by the jump"},
        {33, {kShift}, 30, 30 - jump, "Shift+PageUp as V"},
        {34, {kShift}, 30, 30 + jump, "Shift+PageDown as M"},
        {'B', {}, 30, 30 - frame, "B: one frame back"},
        {'N', {}, 30, 30 + frame, "N: one frame forward"},
        {33, {kCtrl}, 30, 30 - frame, "Ctrl+PageUp as B"},
        {34, {}, 30, 30 + frame, "PageDown as N"},
    };
    for (const Case& c : cases) {
        pl->SetPosition(c.from);
        Key(c.vk, c.modifiers);
        EXPECT_NEAR(pl->Position(), c.to, 1e-3) << c.what;
    }
    pl->SetPosition(12);
    Key(219);
    EXPECT_NEAR(pl->SetTagStart(), 12, 1e-3) << "[: the cut start from the position";
    EXPECT_EQ(f->ctlButton5[0]->Caption(), "00:00:12,000") << "and the field follows";
    pl->SetPosition(40);
    Key(221);
    EXPECT_NEAR(pl->SetTagEnd(), 40, 1e-3);
    Key(32);
    EXPECT_FALSE(pl->Pause()) << "Space resumes";
    Key(32);
    EXPECT_TRUE(pl->Pause());
}

TEST_F(KeysWithAFile, EnterEnlargesEscRestoresThenCloses) {
    f = Load();
    auto* pl = f->ctlDSPlayer1.get();
    ASSERT_TRUE(pl->OpenFile(clip));
    sys.SetFocus(f->ctlListbox2->hWnd());
    const float left = pl->Left(), width = pl->Width();
    Key(13);
    EXPECT_TRUE(f->PlayerEnlarged());
    Key(27);
    EXPECT_FLOAT_EQ(pl->Left(), left) << "Esc puts the enlarged player back";
    EXPECT_FLOAT_EQ(pl->Width(), width);
    EXPECT_TRUE(f->PlayerHasFile());
    Key(27);
    EXPECT_FALSE(f->PlayerHasFile()) << "a second Esc closes the file";
    EXPECT_FALSE(f->picInfo->Visible()) << "and does not ask to close the window";
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    ASSERT_TRUE(pl->OpenFile(clip));
    Key(13);
    EXPECT_FALSE(f->PlayerEnlarged()) << "never enlarged during a conversion";
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
}

// Space on the compare page plays or pauses the page's two players together;
// a pause puts the second at the first one's position. Once the page is gone
// Space is the preview player's again.
TEST_F(KeysWithAFile, SpaceOnTheComparePagePausesBothPanelPlayers) {
    modMain::Program().VariantFeatures.VideoFeatures = true;
    Store("ShowSystemEffect", "否");
    f = Load();
    desktop.AnswerMenuCaption("画面对比(V)");
    f->MenuBar.OpenMenu(0);
    ASSERT_EQ(f->InfoPage(), 15);
    auto* a = f->ctlDSPlayer2.get();
    auto* b = f->ctlDSPlayer3.get();
    ASSERT_TRUE(a->Visible() && b->Visible());
    ASSERT_TRUE(a->OpenFile(clip) && b->OpenFile(clip));
    a->SetPosition(20);
    b->SetPosition(5);
    a->SetPause(false);
    b->SetPause(false);
    struct Step {
        bool paused;
        const char* what;
    } const steps[] = {{true, "the first Space pauses both"}, {false, "the second resumes both"}};
    for (const Step& s : steps) {
        Key(32);
        EXPECT_EQ(a->Pause(), s.paused) << s.what;
        EXPECT_EQ(b->Pause(), s.paused) << s.what;
        if (s.paused) {
            EXPECT_NEAR(b->Position(), a->Position(), 1e-3) << "the second joins the first";
        }
    }

    f->Views.ShowInfo(0, -1, true, 1);
    auto* pl = f->ctlDSPlayer1.get();
    ASSERT_TRUE(pl->OpenFile(clip));
    pl->SetPause(true);
    Key(32);
    EXPECT_FALSE(pl->Pause()) << "without the page Space resumes the preview player";
}

TEST_F(KeysWithAFile, F2AndF3WithoutAFile) {
    f = Load();
    auto launcher = std::make_shared<RecordingLauncher>();
    vyx::platform::system::SetShellLauncher(launcher);
    sys.SetFocus(f->ctlListbox2->hWnd());
    Key(114);
    EXPECT_TRUE(launcher->opened.empty()) << "F3 without a task: nothing";
    const std::string task = dir.file("My Holiday.avi");
    std::ofstream(task) << "x";
    f->DropFile(0, task);
    f->ctlListbox2->SetListIndex(0);
    Key(114);
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_NE(launcher->opened[0].find("My+Holiday"), std::string::npos) << launcher->opened[0];
    EXPECT_EQ(launcher->opened[0].find(".avi"), std::string::npos) << "without the extension";
    vyx::platform::system::SetShellLauncher(nullptr);

    // The selection's handler greys the button without a task; F2 follows
    // the button, so it is offered again for the refusal to show.
    f->ctlListbox2->SetListIndex(-1);
    f->ctlButton1[1]->SetEnabled(true);
    f->ctlButton1[1]->SetVisible(true);
    Key(113);
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "  截图保存失败") << "F2 runs the screenshot button";
}

}  // namespace

namespace {

// A 4 x 4 24-bit bitmap file.
void WriteBitmap(const std::string& path) {
    std::string b = "BM";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    };
    u32(54 + 48);
    u32(0);
    u32(54);
    u32(40);
    u32(4);
    u32(4);
    u16(1);
    u16(24);
    u32(0);
    u32(48);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b += std::string(48, '\x80');
    std::ofstream(path, std::ios::binary) << b;
}

TEST_F(KeysWithAFile, PlusAndMinusZoomAShownPicture) {
    f = Load();
    sys.SetFocus(f->ctlListbox2->hWnd());
    Key(187);
    EXPECT_EQ(f->ctlSlider1->Value(), 100) << "no picture: nothing";
    const std::string picture = dir.file("p.bmp");
    WriteBitmap(picture);
    f->ctlDSPlayer1->SetDefaultImage(picture);
    ASSERT_FALSE(f->ctlDSPlayer1->DefaultImage().empty());
    f->ctlSlider1->SetValue(100);
    Key(187);
    EXPECT_EQ(f->ctlSlider1->Value(), 110);
    EXPECT_FLOAT_EQ(f->ctlDSPlayer1->DefaultImageZoom(), 1.1f);
    Key(189);
    Key(189);
    EXPECT_EQ(f->ctlSlider1->Value(), 90);
    EXPECT_FLOAT_EQ(f->ctlDSPlayer1->DefaultImageZoom(), 0.9f);
}

}  // namespace

namespace {

constexpr int kAlt = 18;

TEST_F(KeyboardShortcuts, EveryModifierCombinationOnOAndPageUp) {
    LoadWithTasks(3);
    for (int bits = 0; bits < 8; ++bits) {
        std::vector<int> held;
        if (bits & 1) held.push_back(kShift);
        if (bits & 2) held.push_back(kCtrl);
        if (bits & 4) held.push_back(kAlt);
        desktop.openRequests.clear();
        desktop.AnswerOpen(std::nullopt);
        Key('O', held);
        EXPECT_EQ(desktop.openRequests.size(), bits == 2 ? 1u : 0u) << "O with modifiers " << bits;
        // Page Up on the first task: Shift alone stops there, every other
        // state wraps to the last.
        f->ctlListbox2->SetListIndex(0);
        Key(33, held);
        EXPECT_EQ(f->ctlListbox2->ListIndex(), bits == 1 ? 0 : 2) << "Page Up with modifiers " << bits;
    }
}

}  // namespace
