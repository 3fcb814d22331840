// Creation to termination, and the setters whose steps go beyond the standard ones.
#include "button_fixture.h"
#include "platform/ui/self_subclasser.h"
#include "platform/draw/dib.h"
#include "platform/draw/picture.h"

namespace vyx::controls::testing {
namespace {

// The status handler is connected after Create and before Load, so it catches the text raised
// while Load runs and pairs it with the number of renderings requested by then. A count of 0 shows
// that the hook is in place before the UserControl_ReadProperties rendering is asked for.
TEST_F(ButtonTest, SavedControlInRunModeHooksOnceBeforeItsFirstRendering) {
    std::vector<std::pair<std::string, std::size_t>> seen;  // text, renderings so far
    auto b = std::make_unique<ctlButton>();
    ASSERT_TRUE(b->Create(form->hWnd(), form.get(), "b", 0, 0, 80, 30));
    // Drops whatever Create recorded, so the count taken in the handler starts from zero at Load.
    b->ClearRedrawRequests();
    ctlButton* raw = b.get();
    b->StatusEvent.Connect([&seen, raw](const std::string& s) { seen.emplace_back(s, raw->RedrawRequests().size()); });
    b->Load({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::size_t>{"Initailizing Subclassing", 0}));
    EXPECT_TRUE(b->Hooked());
    EXPECT_TRUE(b->IsWinNT());
    EXPECT_FALSE(b->HoldsShellLibrary());
    EXPECT_EQ(b->RedrawRequests(),
              (std::vector<RedrawRequest>{{"UserControl_ReadProperties", 0, false, 1, true}}));
    // Showing at run time does nothing of its own.
    b->ClearRedrawRequests();
    form->Show();
    sys->DoEvents();
    // Only the reason UserControl_Show is ruled out; requests with other reasons may still arrive
    // while the events are pumped.
    for (const RedrawRequest& r : b->RedrawRequests()) EXPECT_NE(r.reason, "UserControl_Show");
}

TEST_F(ButtonTest, DesignModeNeverHooksAndRedrawsWhenShown) {
    ctlButton& b = Add(10, 10, 80, 30, {}, 0, /*userMode=*/false);
    EXPECT_FALSE(b.Hooked());
    // An assertion that stops the test, because the next line indexes entry 1 and needs two
    // entries to exist.
    ASSERT_EQ(b.RedrawRequests().size(), 2u);
    EXPECT_EQ(b.RedrawRequests()[1], (RedrawRequest{"UserControl_Show", 0, false, 1, true}));
    EXPECT_TRUE(log.empty());
    ShowForm();
    // With no hook in place, moving the pointer over the button must leave both the log and Status
    // as they were.
    MoveTo(At(b));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b.Status(), 0);
}

TEST_F(ButtonTest, ResizeSetsTheGripAndRenders) {
    ctlButton& b = Add(0, 0, 80, 30);
    b.ClearRedrawRequests();
    b.MovePixels(5, 5, 20, 30);
    // The rectangle is in the button's own coordinates, so the move to 5,5 does not enter into it.
    // For a size of 20 by 30 it spans 17 by 17 pixels, from 2 to 19 across and from 11 to 28 down,
    // which leaves 1 pixel at the right and 2 at the bottom.
    EXPECT_EQ(b.GripRect(), (ui::Rect{2, 11, 19, 28}));
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"UserControl_Resize", 0, false, 1, true}}));
}

// The order is checked from inside the status handler, which runs in the middle of Release. At
// that moment the hooks and the icon are gone but the text editor still exists; the editor and the
// timer are gone once Release returns.
TEST_F(ButtonTest, TerminationDetachesFirstThenReportsThenReleases) {
    ctlButton& b = Add(0, 0);
    const std::size_t formHooks = sys->HookCount(form->hWnd());
    auto dib = platform::draw::Dib::Create(2, 2);
    b.SetIcon(platform::draw::Picture::FromDib(dib));
    // Each flag starts at the opposite of what is expected, so the test also fails if the handler
    // never runs.
    bool hookedAtStatus = true, iconAtStatus = true, editorAtStatus = false;
    std::size_t formHooksAtStatus = 99;
    b.StatusEvent.Connect([&](const std::string& s) {
        if (s != "Terminating Subclassing") return;
        hookedAtStatus = b.Hooked();
        iconAtStatus = b.Icon() != nullptr;
        editorAtStatus = b.txtText() != nullptr;
        formHooksAtStatus = sys->HookCount(form->hWnd());
    });
    b.Release();
    EXPECT_FALSE(hookedAtStatus);
    EXPECT_FALSE(iconAtStatus);
    EXPECT_TRUE(editorAtStatus);
    // The button accounts for one hook on the form's window, and that one is already removed when
    // the text is reported.
    EXPECT_EQ(formHooksAtStatus, formHooks - 1);
    // The object itself outlives Release, so its accessors can still be asked and answer null.
    EXPECT_EQ(b.txtText(), nullptr);
    EXPECT_EQ(b.tmrTimer(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Status:Terminating Subclassing"), 1);
}

TEST_F(ButtonTest, ParentUnloadRemovesTheHooks) {
    ctlButton& b = Add(0, 0);
    // Without this the final check would also pass for a button that had never been hooked.
    ASSERT_TRUE(b.Hooked());
    form->Unload();
    EXPECT_FALSE(b.Hooked());
}

TEST_F(ButtonTest, WithoutLeaveTrackingNoHookYetClicksStillCount) {
    // The switch is static and outlasts this test, so it is on just around Add, where the control
    // decides whether to hook, and is turned back straight after.
    SelfSubclasser::SetMouseTrackingUnavailableForTests(true);
    ctlButton& b = Add(10, 10);
    SelfSubclasser::SetMouseTrackingUnavailableForTests(false);
    EXPECT_FALSE(b.Hooked());
    EXPECT_TRUE(log.empty());  // no "Initailizing Subclassing"
    ShowForm();
    ClickOn(b);
    EXPECT_EQ(log, (std::vector<std::string>{"Click", "Status:Click"}));
}

TEST_F(ButtonTest, CaptionWithTimeCodeFormatTakesOnlyTimeCodes) {
    ctlButton& b = Add(0, 0);
    b.SetTextFormat(1);
    struct Case {
        const char* text;
        bool accepted;
    };
    // The accepted shape is two digits, two digits, two digits, a comma and three digits. The rows
    // break it one way at a time: a one-digit hour, a dot for the comma, a fourth millisecond
    // digit, a full-width zero and an empty text. The hour may go up to 99.
    const Case cases[] = {
        {"1:02:03,004", false}, {"01:02:03,004", true}, {"01:02:03.004", false},
        {"01:02:03,0045", false}, {"０1:02:03,004", false}, {"", false}, {"99:59:59,999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The starting caption must itself be a valid time code, or it would be refused too. It
        // comes before SetStatus because an accepted caption puts Status back to 0.
        b.SetCaption("00:00:00,000");
        // The value 2 tells the two outcomes apart: an accepted caption resets it to 0, a refused
        // one leaves it.
        b.SetStatus(2);
        log.clear();
        b.ClearMarkedKeys();
        b.SetCaption(c.text);
        if (c.accepted) {
            EXPECT_EQ(b.Caption(), c.text);
            EXPECT_EQ(log, (std::vector<std::string>{"ValueChange", "CaptionChange"}));
            EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"Caption"}));
            EXPECT_EQ(b.Status(), 0);
        } else {
            EXPECT_EQ(b.Caption(), "00:00:00,000");
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(b.MarkedKeys().empty());
            EXPECT_EQ(b.Status(), 2);
        }
    }
    // Back in format 0 the empty caption, refused a moment ago, is accepted.
    b.SetTextFormat(0);
    b.SetCaption("");
    EXPECT_EQ(b.Caption(), "");
}

TEST_F(ButtonTest, SettersStoreMarkAndRedrawAsTheirRowsSay) {
    ctlButton& b = Add(0, 0);
    // Starts from a Status other than 0, so that the reset made by SetEnabled can be seen.
    b.SetStatus(1);
    b.ClearRedrawRequests();
    b.ClearMarkedKeys();
    b.SetEnabled(false);           // Status back to 0, unmarked
    b.SetAlignment(0);             // shown at the next rendering
    b.SetShowEffect(true);         // store and mark only
    b.SetTextFormat(1);
    b.SetTransparentBack(false);   // unchanged: nothing
    b.SetUseGDIPlus(false);
    b.SetTitle("标题");
    EXPECT_EQ(b.Status(), 0);
    // TransparentBack and UseGDIPlus are absent because both were given the value they already
    // had. ShowEffect and TextFormat are marked here but have no entry in the redraw list below.
    EXPECT_EQ(b.MarkedKeys(),
              (std::vector<std::string>{"Enabled", "Alignment", "ShowEffect", "TextFormat", "Title"}));
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"Enabled", 0, false, 1, true},
                                                              {"Alignment", 0, true, 1, false},
                                                              {"Title", 0, true, 1, true}}));
    // Refresh off: every request returns at once; on again: one rendering.
    b.ClearRedrawRequests();
    b.SetRefresh(false);
    b.SetCaption("批量");
    b.SetStyle(3);
    EXPECT_TRUE(b.RedrawRequests().empty());
    b.SetRefresh(true);
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"Refresh", 0, false, 1, true}}));
}

TEST_F(ButtonTest, TransparentSetsAllFourLevelsOnlyWhenItChanges) {
    ctlButton& b = Add(0, 0);
    // Gives the hover level a value of its own, so that it would be overwritten if
    // SetTransparent(0) did not stop at the unchanged value.
    b.SetTransparentHover(9);
    b.ClearMarkedKeys();
    b.ClearRedrawRequests();
    b.SetTransparent(0);
    EXPECT_EQ(b.TransparentHover(), 9);
    EXPECT_TRUE(b.MarkedKeys().empty());
    EXPECT_TRUE(b.RedrawRequests().empty());
    b.SetTransparent(120);
    EXPECT_EQ(b.TransparentHover(), 120);
    EXPECT_EQ(b.TransparentPressed(), 120);
    EXPECT_EQ(b.TransparentDisable(), 120);
    // The four keys are marked one by one with Transparent first, yet the whole change asks for a
    // single rendering under that name.
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"Transparent", "TransparentHover", "TransparentPressed",
                                                         "TransparentDisable"}));
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"Transparent", 0, true, 1, true}}));
}

TEST_F(ButtonTest, ModeZeroClearsTheGroupAndBarModesSquareTheCorners) {
    ctlButton& a = Add(0, 0);
    ctlButton& b = Add(0, 40);
    ctlButton& c = Add(0, 80);
    b.SetMode(ucModeCheckBox);
    b.SetChecked(true);
    c.SetMode(ucModeCommandButton);
    c.SetChecked(true);  // a command button is no member of the group
    // This call changes the other buttons of the form: b loses its check although nothing was
    // called on b itself.
    a.SetMode(ucModeCommandButton);
    EXPECT_FALSE(b.Checked());
    EXPECT_TRUE(c.Checked());
    for (std::int32_t m : {ucModeStatusBar, ucModeStatusBarButton}) {
        // Switched on again in each round, because the mode set in the round before has turned it
        // off.
        a.SetShowCorner(true);
        a.ClearMarkedKeys();
        a.SetMode(m);
        EXPECT_FALSE(a.ShowCorner());
        EXPECT_EQ(a.MarkedKeys(), (std::vector<std::string>{"Mode", "ShowCorner"}));
    }
}

}  // namespace
}  // namespace vyx::controls::testing
