// The editor's controls and engine as its load places them (headless): its
// caption names the subtitle-timing product, its form shows the panel
// colour, its buttons light up under the pointer, its player answers the
// wheel and its engine holds its stored defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/ui_text.h"
#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/scripted_editor.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;

// Loads the editor over scripted media and checks it through composed surfaces, pointer and wheel
// input, and the values its controls report. SetUp fills in the program state and the script
// before a test calls Open, because the caption and colour checks depend on what was set there.
// Pointer tests pair CentreOf, which gives client coordinates, with MouseTo, which turns them into
// screen coordinates. TearDown releases the form before the program state.
constexpr std::uint32_t kPanel = 0x3070B0;  // colour reference: red 0xB0, green 0x70, blue 0x30

class EditorPlacing : public vyx::testing::HeadlessDesktopTest {
protected:
    std::optional<vyx::testing::ProgramStateScope> program;
    std::string clip;
    vyx::testing::MediaScript script;

    void SetUp() override {
        program.emplace(dir.file("config"), "VYX_SubtitleEditor_Placing_Test");
        auto& p = program->State();
        p.DisplayName = "VYX";
        p.VersionText = "3.1 Build 7";
        p.ShowSystemEffect = false;
        p.ThemeColors.ThemeBackColor = static_cast<std::int32_t>(kPanel);
        modMsgBoxEx::UseWindowLayerMessageBox();
        clip = dir.file("clip.avi");
        // The script ties the clip's path to a fake medium of 60 seconds, so the path opened in a
        // test has to be this same string.
        script = {{clip, media::FakeMedia{.duration = 60.0}}};
    }
    void TearDown() override {
        frmCreateSubtitle::Release();
        modMsgBoxEx::SetPlatformMessageBox({});
        program.reset();
    }
    frmCreateSubtitle* Open() { return vyx::testing::OpenScriptedEditor(sys, script); }
    // Takes a point in the window's client coordinates. Events are pumped before returning, so the
    // caller sees the state after the move has been handled.
    void MouseTo(ui::Hwnd h, ui::Point p) {
        const ui::Point at = sys.ClientToScreen(h, p);
        host.MoveMouse(at.x, at.y);
        sys.DoEvents();
    }
    ui::Point CentreOf(ui::Hwnd h) const {
        const ui::Rect r = sys.ClientRect(h);
        return {r.Width() / 2, r.Height() / 2};
    }
    // Swaps the red and blue bytes and leaves green where it is: 0x3070B0 becomes 0xB07030. Bits
    // above the low 24 are dropped.
    static std::uint32_t Rgb(std::uint32_t colourRef) {
        return (colourRef & 0xFF) << 16 | (colourRef & 0xFF00) | ((colourRef >> 16) & 0xFF);
    }
};

TEST_F(EditorPlacing, CaptionNamesTheProductAndTheFormShowsThePanelColour) {
    frmCreateSubtitle* f = Open();
    const std::string title = modLanguage::UiText(modLanguage::UiTextId::SubtitleEditorTitle);
    EXPECT_EQ(title, modMain::FindVariantRow(modMain::CaptionTimingVariant)->DisplayName);
    EXPECT_EQ(f->Caption(), title + " 3.1 Build 7");
    EXPECT_EQ(sys.GetWindowText(f->hWnd()), f->Caption());

    // The form's own surface left of the player, and behind the see-through label.
    const ui::Surface shown = sys.Compose(f->hWnd());
    const ui::Rect player = sys.RectInParent(f->ctlDSPlayer1->hWnd());
    // The mask removes the top byte of the surface pixel, so only red, green and blue are
    // compared.
    EXPECT_EQ(shown.At(player.left / 2, player.top + 40) & 0xFFFFFFu, Rgb(kPanel));
    const ui::Rect label = sys.RectInParent(f->Label1->hWnd());
    // The sample is taken at the label's top right corner, 2 pixels in from the right edge and 1
    // down.
    EXPECT_EQ(shown.At(label.right - 2, label.top + 1) & 0xFFFFFFu, Rgb(kPanel));
}

TEST_F(EditorPlacing, AToolbarButtonLightsUpUnderThePointer) {
    frmCreateSubtitle* f = Open();
    auto* b = f->ctlButton1[1];
    const ui::Point c = CentreOf(b->hWnd());
    // One pixel in the centre column, 3 rows down, stands for the button's look. It is read before
    // the pointer arrives, and the same pixel is polled afterwards.
    const std::uint32_t normal = sys.WindowSurface(b->hWnd())->At(c.x, 3);
    MouseTo(b->hWnd(), c);
    ASSERT_TRUE(sys.RunUntil([&] { return b->MouseInside(); }, 2000)) << "the hover is seen";
    EXPECT_TRUE(sys.RunUntil([&] { return sys.WindowSurface(b->hWnd())->At(c.x, 3) != normal; }, 2000))
        << "and drawn";
    // Moving onto the list box takes the pointer off the button, which must then clear its inside
    // state.
    MouseTo(f->ctlListbox1->hWnd(), CentreOf(f->ctlListbox1->hWnd()));
    EXPECT_TRUE(sys.RunUntil([&] { return !b->MouseInside(); }, 2000)) << "the leave too";
}

TEST_F(EditorPlacing, ThePlayerSeeksByTheWheelAndTheEngineHoldsItsDefaults) {
    frmCreateSubtitle* f = Open();
    auto* pl = f->ctlDSPlayer1.get();
    EXPECT_EQ(pl->StatusBarHeight(), 28);
    EXPECT_EQ(f->FFmpegX1->VideoPadColor(), "FFFFFF");
    EXPECT_EQ(f->FFmpegX1->MencSubtitleAlign(), 2);

    std::vector<std::string> texts;
    // Connected before the file is opened, so the list may hold other status texts as well; the
    // last check therefore searches it rather than comparing the whole list.
    pl->StatusEvent.Connect([&](const std::string& t) { texts.push_back(t); });
    ASSERT_TRUE(pl->OpenFile(clip));
    // Paused so that playback does not shift the position while the wheel is tested. Starting at
    // 20 of 60 seconds leaves room to jump forward.
    pl->SetPause(true);
    pl->SetPosition(20);
    MouseTo(pl->hWnd(), CentreOf(pl->hWnd()));
    // -120 is one wheel notch down, which seeks forward by one jump: with a jump value of 5 the
    // position would go from 20 to 25.
    host.Wheel(-120);
    sys.DoEvents();
    EXPECT_NEAR(pl->Position(), 20 + pl->TimeJumpValue(), 0.05);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "MouseWheel - Down"), texts.end());
}

}  // namespace
