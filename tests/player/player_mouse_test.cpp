// The mouse over the player's face on the headless host: status-bar drags and
// releases (volume, speed, position, the cut points and their span), the
// hover targets, the right-click mode cycle, picture panning, dragging the
// host form, clicks, drops, resizing, and input that must change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/draw/dib.h"
#include "tests/player/player_input_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;

namespace {

namespace draw = vyx::platform::draw;

// Builds players on the fixture's form and sends mouse messages straight to their face. A test
// usually hovers first, since the hover picks the target (StatusBarHotSpot) that the following
// drag keeps, then presses, drags and releases. Results are read from three places: the player's
// state, the calls recorded by the fake, and the event log.
class Mouse : public PlayerInput {
protected:
    void SetUp() override {
        PlayerInput::SetUp();
        // Two streams for the bad-input test, with a duration of zero and one that is not a
        // number. They have to be in the script before a test opens their addresses.
        script.push_back({"http://live/zero", {0.0, 320, 240, 0.04}});
        script.push_back({"http://live/nan", {std::numeric_limits<double>::quiet_NaN(), 320, 240, 0.04}});
    }
    // A player W x H pixels at (10, 10), the status bar 17 pixels high.
    std::unique_ptr<ctlDSPlayer> Make(int w = 400, int h = 300) {
        auto p = std::make_unique<ctlDSPlayer>(Services());
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, static_cast<float>(w), static_cast<float>(h)));
        ui::PropertyBag bag;
        bag.WriteProperty("ShowEffect", false, true);
        p->Load(bag);
        Log(*p);
        Record(*p);
        return p;
    }
    // A paused 120-second clip: the position stays where a seek puts it.
    std::unique_ptr<ctlDSPlayer> Paused(int w = 400) {
        // Just the width can vary, so the height stays 300 and kBarY stays inside the bar. At the
        // default width a pixel is 120 / 400 = 0.3 seconds, which gives most of the expected
        // positions below: X 200 is 60 seconds, X 240 is 72.
        auto p = Make(w);
        EXPECT_TRUE(p->OpenFile("/media/clip.mp4"));
        p->SetPause(true);
        // Opening and pausing leave their own traces; clearing both records here lets a test
        // compare whole lists of seeks and events.
        fake->ClearCalls();
        log.clear();
        return p;
    }
    // Keeps the order of the calls and their text, such as "Seek 30.3", so a test checks the
    // target, the rounding and the number of seeks in one comparison.
    std::vector<std::string> Seeks() const {
        std::vector<std::string> out;
        for (const std::string& c : fake->Calls())
            if (c.rfind("Seek", 0) == 0) out.push_back(c);
        return out;
    }
    // The row also matters for the cut-point span: it can be grabbed at 290 but no longer at 285,
    // although both rows are in the bar.
    static constexpr int kBarY = 290;  // inside the 17-pixel bar of a 300-pixel face
    void Hover(ctlDSPlayer& p, int x, int y = kBarY) { Face(p, ui::WM_MOUSEMOVE, 0, x, y); }
    // The button flag in the message is what makes this a drag. No press is sent from here, so a
    // test can also drag without one.
    void Drag(ctlDSPlayer& p, int x, ui::WParam keys = 0, int y = kBarY) {
        Face(p, ui::WM_MOUSEMOVE, ui::MK_LBUTTON | keys, x, y);
    }
    // The flag follows the message, so a right press carries the right button's flag.
    void Press(ctlDSPlayer& p, int x, int y = kBarY, ui::MessageId m = ui::WM_LBUTTONDOWN) {
        Face(p, m, m == ui::WM_RBUTTONDOWN ? ui::MK_RBUTTON : ui::MK_LBUTTON, x, y);
    }
    // The button is already up when this message arrives, so the keys hold no button flag unless
    // the caller adds one.
    void Release(ctlDSPlayer& p, int x, ui::WParam keys = 0, int y = kBarY, ui::MessageId m = ui::WM_LBUTTONUP) {
        Face(p, m, keys, x, y);
    }
};

TEST_F(Mouse, VolumeAndSpeedFollowTheBarDragAndTheRelease) {
    struct Row {
        std::int32_t mode;
        int x;
        double expected;
    };
    // Volume is X / 400 * 100 rounded to a whole number: 399 gives 99.75, so 100. Speed is X / 400
    // * 2 rounded to one decimal: 101 gives 0.505, so 0.5, and 399 gives 1.995, so 2.0. Speed has
    // a floor of 0.1, which X 0 shows.
    const Row rows[] = {
        {2, 200, 50}, {2, 0, 0}, {2, 399, 100}, {2, 101, 25},  // 25.25 rounds to 25
        {3, 300, 1.5}, {3, 0, 0.1}, {3, 399, 2.0}, {3, 101, 0.5},
    };
    for (const Row& r : rows) {
        auto p = Paused();
        p->SetStatusBarCurrentMode(r.mode);
        auto value = [&] { return r.mode == 2 ? p->AudioVolume() : p->Speed(); };
        // The press lands away from the row's X, so the value expected next must come from the
        // drag.
        Press(*p, 10);
        Drag(*p, r.x);
        EXPECT_DOUBLE_EQ(value(), r.expected) << r.mode << " at " << r.x;
        EXPECT_EQ(p->State().StatusBarIdleMs, 0);
        EXPECT_TRUE(Seeks().empty()) << "volume and speed drags do not seek";
        // Release elsewhere: the value follows the release too.
        if (r.mode == 2) p->SetAudioVolume(7);
        else p->SetSpeed(0.7);
        Release(*p, r.x);
        EXPECT_DOUBLE_EQ(value(), r.expected) << r.mode << " released at " << r.x;
        EXPECT_EQ(p->StatusBarCurrentMode(), r.mode);
    }
}

TEST_F(Mouse, PositionReleaseRoundsOnlyWithShiftAndDragsSeekEvenWithCtrl) {
    auto p = Paused();
    Hover(*p, 101);
    // Target 0 is the position bar and -1 is no target. The drag kind goes from 1 on hover to 2
    // while dragging and back to 0 at the release.
    EXPECT_EQ(p->State().StatusBarHotSpot, 0);
    EXPECT_EQ(p->State().MouseDragKind, 1);
    Press(*p, 101);
    // X 101 is 101 / 400 * 120 = 30.3 seconds; Shift rounds it to 30. The same click without
    // Shift, further down, seeks to 30.3.
    Release(*p, 101, ui::MK_SHIFT);
    EXPECT_EQ(Seeks(), std::vector<std::string>{"Seek 30"});
    EXPECT_EQ(p->State().StatusBarHotSpot, -1);
    EXPECT_EQ(p->State().MouseDragKind, 0);

    fake->ClearCalls();
    Hover(*p, 101);
    Press(*p, 101);
    Release(*p, 101);
    EXPECT_EQ(Seeks(), std::vector<std::string>{"Seek 30.3"});
    EXPECT_EQ(Only({"PlayStatus"}).back(), "PlayStatus 30.3 0 0");

    // Dragging: Ctrl (Shift 2) does not stop the position seek; the play
    // timer stops, the overlay shows the position tip.
    fake->ClearCalls();
    p->ClearPaintRecord();
    Hover(*p, 200);
    Press(*p, 200);
    Drag(*p, 240, ui::MK_CONTROL);
    EXPECT_EQ(Seeks(), std::vector<std::string>{"Seek 72"});
    EXPECT_EQ(p->State().MouseDragKind, 2);
    EXPECT_FALSE(p->PlayTimer().Enabled());
    ASSERT_FALSE(p->OverlayTips().empty());
    EXPECT_TRUE(p->OverlayTips().back());
    Drag(*p, 241, ui::MK_SHIFT);
    EXPECT_EQ(Seeks().back(), "Seek 72");  // 72.3 to the whole second
    // Outside the face the drag works with the clamped X, the event with the raw one.
    log.clear();
    Drag(*p, -20);
    EXPECT_EQ(Only({"MouseMove"}), std::vector<std::string>{"MouseMove 1 0 -20 290"});
    EXPECT_EQ(Seeks().back(), "Seek 0");
    Drag(*p, 900);
    // The X is clamped to 399, the last column, not to the width of 400, so the far right is 119.7
    // seconds and not 120.
    EXPECT_EQ(Seeks().back(), "Seek " + vyx::vb::CStr(399.0 / 400 * 120));
    Release(*p, 900);
    EXPECT_FALSE(p->PlayTimer().Enabled()) << "paused: the release does not restart the tick";
}

TEST_F(Mouse, CutPointMarkersSpanAndTheirHoverZones) {
    // D 120 s, W 400, border 1: A at 101, B at 299; the marker zone is the bottom 17 rows.
    struct Row {
        const char* name;
        double start, end;
        int hoverX, dragX;
        ui::WParam keys;
        std::int32_t hot;
        double newStart, newEnd;
        std::vector<std::string> seeks;
    };
    // Dragged marks land at X / 400 * 120: B at 320 gives 96, and A at 61 gives 18.3, or 18 with
    // Shift. Ctrl moves a mark or the span without seeking, unlike a position drag. A dragged past
    // B to 108 swaps the two, so the start becomes the old end, 90, and the seek goes there. With
    // both marks at 0, moving A sets the end to the full 120.
    const std::vector<Row> rows = {
        {"B", 30, 90, 299, 320, 0, 2, 30, 96, {"Seek 96"}},
        {"B with Ctrl", 30, 90, 299, 320, ui::MK_CONTROL, 2, 30, 96, {}},
        {"A with Shift", 30, 90, 101, 61, ui::MK_SHIFT, 1, 18, 90, {"Seek 18"}},
        {"A", 30, 90, 101, 61, 0, 1, 18.3, 90, {"Seek 18.3"}},
        {"A past B swaps", 30, 90, 101, 360, 0, 1, 90, 108, {"Seek 90"}},
        {"span", 30, 90, 200, 240, 0, 3, 42, 102, {"Seek 42"}},
        {"span with Ctrl", 30, 90, 200, 240, ui::MK_CONTROL, 3, 42, 102, {}},
        {"span past the end", 30, 90, 200, 380, 0, 3, 84, 120, {"Seek 84"}},
        {"unset: A at the left end", 0, 0, 2, 40, 0, 1, 12, 120, {"Seek 12"}},
        {"unset: B at the right end", 0, 0, 397, 200, 0, 2, 0, 60, {"Seek 60"}},
        {"unset: no span", 0, 0, 200, 240, 0, 0, 0, 0, {"Seek 72"}},
    };
    for (const Row& r : rows) {
        auto p = Paused();
        p->SetModeStyle(3);
        p->SetSetTagEnabled(true);
        p->SetSetTagStart(r.start);
        p->SetSetTagEnd(r.end);
        // Cleared after the cut points are set, so that what is compared below comes from the
        // mouse alone.
        fake->ClearCalls();
        log.clear();
        Hover(*p, r.hoverX);
        EXPECT_EQ(p->State().StatusBarHotSpot, r.hot) << r.name;
        Press(*p, r.hoverX);
        Drag(*p, r.dragX, r.keys);
        EXPECT_EQ(p->State().StatusBarHotSpot, r.hot) << r.name << ": the drag keeps its target";
        EXPECT_DOUBLE_EQ(p->SetTagStart(), r.newStart) << r.name;
        EXPECT_DOUBLE_EQ(p->SetTagEnd(), r.newEnd) << r.name;
        EXPECT_EQ(Seeks(), r.seeks) << r.name;
        EXPECT_TRUE(Only({"TagChange"}).empty()) << r.name << ": no TagChange while dragging";
        Release(*p, r.dragX, r.keys);
        // One event per finished drag of a mark or the span, raised at the release. A drag of the
        // position bar (target 0) changes no cut point and raises none.
        EXPECT_EQ(Only({"TagChange"}).size(), r.hot == 0 ? 0u : 1u) << r.name;
    }
}

TEST_F(Mouse, SpanGrabKeepsItsOffsetAndLength) {
    auto p = Paused();
    p->SetModeStyle(3);
    p->SetSetTagEnabled(true);
    p->SetSetTagStart(30);
    p->SetSetTagEnd(90);
    Hover(*p, 200);
    EXPECT_EQ(p->State().StatusBarHotSpot, 3);
    // The pointer at X 200 stands for 60 seconds, 30 past the start. The hover alone stores this
    // offset and the length 90 - 30 = 60, before a button goes down.
    EXPECT_DOUBLE_EQ(p->State().TagRangeGrabOffset, 30);
    EXPECT_DOUBLE_EQ(p->State().TagRangeLength, 60);
    // Outside the span's rows (above the middle of the bar) the span is not grabbed.
    Hover(*p, 200, 285);
    // Row 285 is still in the bar, so the target falls back to the position; row 250 is above the
    // bar and gives no target.
    EXPECT_EQ(p->State().StatusBarHotSpot, 0);
    Hover(*p, 200, 250);
    EXPECT_EQ(p->State().StatusBarHotSpot, -1);
}

TEST_F(Mouse, MarkersOnlyWithModeStyleThreeAndCutPointsOn) {
    // The first and last pairs have the wrong style with cut points on; the middle one has the
    // right style with them off.
    for (auto [mode, on] : {std::pair{2, true}, std::pair{3, false}, std::pair{1, true}}) {
        auto p = Paused();
        p->SetModeStyle(mode);
        p->SetSetTagEnabled(on);
        p->SetSetTagStart(30);
        p->SetSetTagEnd(90);
        fake->ClearCalls();
        // This point would take hold of A if the markers were active. Here it reaches the position
        // bar instead, so the drag to X 40 seeks to 40 / 400 * 120 = 12 and leaves the start at
        // 30.
        Hover(*p, 101, 295);
        EXPECT_EQ(p->State().StatusBarHotSpot, 0) << mode << on;
        Press(*p, 101, 295);
        Drag(*p, 40, 0, 295);
        EXPECT_DOUBLE_EQ(p->SetTagStart(), 30) << mode << on;
        EXPECT_EQ(Seeks(), std::vector<std::string>{"Seek 12"}) << mode << on;
    }
}

TEST_F(Mouse, SubtitleModeDragStopsTheTickAndTheReleaseRestartsItWhilePlaying) {
    // Made with Make and not Paused, because the release restarts the tick only for a file that is
    // playing.
    auto p = Make();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    ASSERT_EQ(p->Status(), 1);
    p->SetStatusBarCurrentMode(1);
    fake->ClearCalls();
    Hover(*p, 200);
    Press(*p, 200);
    Drag(*p, 240);
    // In mode 1 the bar offers the drag no target, so nothing is sought, yet the drag still stops
    // the play timer. The release has to start it again.
    EXPECT_EQ(p->State().StatusBarHotSpot, -1);
    EXPECT_TRUE(Seeks().empty());
    EXPECT_FALSE(p->PlayTimer().Enabled());
    Release(*p, 240);
    EXPECT_TRUE(p->PlayTimer().Enabled());
    EXPECT_TRUE(Seeks().empty());
    // A click without a move seeks: the hover left the position bar under the pointer.
    Hover(*p, 200);
    Press(*p, 200);
    Release(*p, 200);
    EXPECT_EQ(Seeks(), std::vector<std::string>{"Seek 60"});
}

TEST_F(Mouse, RightClickCyclesTheModeWithoutAMark) {
    auto p = Paused();
    p->ClearMarks();
    // The cycle starts with the step to 2 and goes on to 3, 0 and 2 again, leaving out mode 1.
    const std::int32_t expected[] = {2, 3, 0, 2};
    for (std::int32_t next : expected) {
        p->ClearPaintRecord();
        Press(*p, 50, kBarY, ui::WM_RBUTTONDOWN);
        Release(*p, 50, 0, kBarY, ui::WM_RBUTTONUP);
        EXPECT_EQ(p->StatusBarCurrentMode(), next);
        ASSERT_FALSE(p->RedrawCalls().empty());
        EXPECT_EQ(p->RedrawCalls().back().tag, "MouseUp Button = 2");
        EXPECT_TRUE(p->RedrawCalls().back().animate);
        EXPECT_EQ(p->RedrawCalls().back().transition, 1);
    }
    // Setting the info text switches the bar to mode 4, which is outside the cycle; a right click
    // leaves it for mode 0. The marks are cleared after the text is set, so the check covers the
    // click alone.
    p->SetInfoBarString("信息");
    ASSERT_EQ(p->StatusBarCurrentMode(), 4);
    p->ClearMarks();
    Press(*p, 50, kBarY, ui::WM_RBUTTONDOWN);
    Release(*p, 50, 0, kBarY, ui::WM_RBUTTONUP);
    EXPECT_EQ(p->StatusBarCurrentMode(), 0);
    EXPECT_TRUE(p->Marks().empty());
    // Above the bar, or with mode changes off: nothing.
    Release(*p, 50, 0, 100, ui::WM_RBUTTONUP);
    EXPECT_EQ(p->StatusBarCurrentMode(), 0);
    p->SetAllowChangeStatusBarMode(false);
    Release(*p, 50, 0, kBarY, ui::WM_RBUTTONUP);
    EXPECT_EQ(p->StatusBarCurrentMode(), 0);
}

TEST_F(Mouse, TimeJumpValueOneFrameAndNegativeValues) {
    auto p = Make();
    p->ClearMarks();
    p->SetTimeJumpValue(-1);
    EXPECT_FLOAT_EQ(p->TimeJumpValue(), 0.03f) << "no media, no frame rate";
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    // A value of -1 asks for one frame: 0.04 seconds for this clip, and 0.03 where there is no
    // frame rate to use, as with no media or with the song below.
    p->SetTimeJumpValue(-1);
    EXPECT_FLOAT_EQ(p->TimeJumpValue(), 0.04f);
    EXPECT_TRUE(p->Marks().empty()) << "one frame is not a stored choice";
    p->SetTimeJumpValue(-2);
    EXPECT_FLOAT_EQ(p->TimeJumpValue(), 0.04f);
    p->SetTimeJumpValue(0);
    EXPECT_FLOAT_EQ(p->TimeJumpValue(), 0);
    // The list holds one name, so neither the -1 and -2 before it nor opening the file added a
    // mark; setting 0 did.
    EXPECT_EQ(p->Marks(), std::vector<std::string>{"TimeJumpValue"});
    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    p->SetTimeJumpValue(-1);
    EXPECT_FLOAT_EQ(p->TimeJumpValue(), 0.03f);
}

TEST_F(Mouse, PicturePanFoldsIntoTheOffsetsAtTheNextPress) {
    auto p = Make();
    p->SetDefaultStdPicture(draw::Picture::FromDib(draw::Dib::Create(8, 8)));
    p->ClearPaintRecord();
    Press(*p, 100, 100);
    Drag(*p, 130, 0, 90);
    // The offset is the pointer's distance from the press: 130 - 100 and 90 - 100. It is kept
    // apart from the stored offset until the next press.
    EXPECT_EQ(p->State().ImageDragOffsetX, 30);
    EXPECT_EQ(p->State().ImageDragOffsetY, -10);
    ASSERT_FALSE(p->RedrawCalls().empty());
    const auto pan = p->RedrawCalls().back();
    EXPECT_EQ(pan.tag, "UserControl_MouseMove");
    EXPECT_FALSE(pan.animate);
    EXPECT_TRUE(pan.imagePanning);
    Release(*p, 130, 0, 90);
    EXPECT_EQ(p->RedrawCalls().back().tag, "UserControl_MouseUp");
    EXPECT_FALSE(p->RedrawCalls().back().imagePanning);
    // The place where the picture appears is the stored offset plus the current drag. This sum
    // must not change when the press moves the drag into the stored part, or the picture would
    // jump.
    auto shown = [&] {
        return std::pair{p->DefaultImageOffsetX() + p->State().ImageDragOffsetX,
                         p->DefaultImageOffsetY() + p->State().ImageDragOffsetY};
    };
    EXPECT_EQ(shown(), (std::pair{30.0f, -10.0f}));
    // A click afterwards: the drag becomes the stored offset; the picture stays.
    Press(*p, 50, 50);
    EXPECT_FLOAT_EQ(p->DefaultImageOffsetX(), 30);
    EXPECT_FLOAT_EQ(p->DefaultImageOffsetY(), -10);
    EXPECT_EQ(p->State().ImageDragOffsetX, 0);
    Release(*p, 50, 0, 50);
    EXPECT_EQ(shown(), (std::pair{30.0f, -10.0f}));
    // A second drag adds to the first.
    Press(*p, 50, 50);
    Drag(*p, 40, 0, 60);
    // The press stores nothing new, then the drag adds -10 and 10 to the stored 30 and -10.
    EXPECT_EQ(shown(), (std::pair{20.0f, 0.0f}));
    // Not movable: no pan.
    Release(*p, 40, 0, 60);
    p->SetImageMoveable(false);
    p->ClearPaintRecord();
    Press(*p, 50, 50);
    Drag(*p, 90, 0, 50);
    // The -10 left by the previous drag must be gone by now as well, not just the new movement of
    // 40 held back.
    EXPECT_EQ(p->State().ImageDragOffsetX, 0);
    EXPECT_TRUE(p->RedrawCalls().empty());
}

TEST_F(Mouse, FaceDragMovesTheHostFormOnlyWithMoveParent) {
    for (bool withMedia : {true, false}) {
        for (bool moveParent : {true, false}) {
            auto p = Make();
            if (withMedia) { ASSERT_TRUE(p->OpenFile("/media/clip.mp4")); }
            p->SetMoveParent(moveParent);
            Activate();
            const ui::Rect before = sys->WindowRect(form.hWnd());
            const ui::Point s = Screen(*p, 100, 100);
            log.clear();
            // This goes through the host's own mouse, not the message helpers, because the form's
            // position and the mouse capture are part of the result.
            host.MoveMouse(s.x, s.y);
            host.Press();
            host.MoveMouse(s.x + 5, s.y + 5);
            host.MoveMouse(s.x + 35, s.y + 25);
            host.Release();
            sys->DoEvents();
            const ui::Rect after = sys->WindowRect(form.hWnd());
            const std::string name = std::string(withMedia ? "media" : "idle") + (moveParent ? " moves" : " stays");
            if (moveParent) {
                // The form follows the distance between the two moves, 35 - 5 = 30 and 25 - 5 =
                // 20. The first 5 pixels start the move and are not added.
                EXPECT_EQ(after.left - before.left, 30) << name;
                EXPECT_EQ(after.top - before.top, 20) << name;
                EXPECT_EQ(Only({"ExitSizeMove", "Status:Finished"}),
                          (std::vector<std::string>{"ExitSizeMove", "Status:Finished moving."}))
                    << name;
                EXPECT_EQ(sys->GetCapture(), 0) << name;
            } else {
                EXPECT_EQ(after.left, before.left) << name;
                EXPECT_EQ(after.top, before.top) << name;
                // With no form move to take over the mouse, the player gets its release as an
                // ordinary event.
                EXPECT_EQ(Only({"MouseUp"}).size(), 1u) << name;
            }
            // The four combinations share one form, so it goes back to its place before the next
            // one.
            sys->MoveWindow(form.hWnd(), before.left, before.top, before.Width(), before.Height());
        }
    }
}

TEST_F(Mouse, ClickAndDoubleClickOnlyInsideTheFace) {
    auto p = Make();
    auto click = [&](int x, int y) {
        const ui::Point s = Screen(*p, x, y);
        host.Click(s.x, s.y);
        sys->DoEvents();
        host.Advance(1000);  // no pairing with the next click
    };
    log.clear();
    click(100, 100);
    EXPECT_EQ(Only({"Click", "MouseDown", "MouseUp"}),
              (std::vector<std::string>{"MouseDown 1 0 100 100", "MouseUp 1 0 100 100", "Click"}));
    // The points that give no click are one in the bar, the first and last columns of the
    // 400-pixel face, and row 282, just above the bar's rows 283 to 299.
    for (auto [x, y] : {std::pair{100, 290}, std::pair{0, 100}, std::pair{399, 100}, std::pair{100, 282}}) {
        log.clear();
        click(x, y);
        EXPECT_TRUE(Only({"Click"}).empty()) << x << "," << y;
    }
    // A right click is no click.
    log.clear();
    const ui::Point s = Screen(*p, 100, 100);
    host.Click(s.x, s.y, ui::MouseButton::Right);
    sys->DoEvents();
    EXPECT_TRUE(Only({"Click"}).empty());
    // A double click: the second press is the double click alone.
    host.Advance(1000);
    log.clear();
    host.Click(s.x, s.y);
    host.Click(s.x, s.y);
    sys->DoEvents();
    EXPECT_EQ(Only({"Click", "DblClick", "MouseDown", "MouseUp"}),
              (std::vector<std::string>{"MouseDown 1 0 100 100", "MouseUp 1 0 100 100", "Click", "DblClick",
                                        "MouseUp 1 0 100 100"}));
    // Disabled: no events at all from the face's buttons.
    p->SetEnabled(false);
    host.Advance(1000);
    log.clear();
    click(100, 100);
    EXPECT_TRUE(Only({"Click", "MouseDown", "MouseUp", "MouseMove"}).empty());
}

TEST_F(Mouse, DroppedFilesComeAsOneDataObject) {
    vyx::testing::TempDir dir;
    auto p = Make();
    const ui::Point s = Screen(*p, 120, 80);
    host.DropFiles({"/nowhere/a.mp4"}, s.x, s.y);
    sys->DoEvents();
    EXPECT_TRUE(Only({"OLEDragDrop"}).empty()) << "drops only while OLEDropMode is 1";

    p->SetOLEDropMode(1);
    std::vector<std::string> got;
    // The handler replaces the list at each drop, so its size later shows how many files came in a
    // single event.
    p->OLEDragDrop.Connect([&](vyx::controls::player::DataObject& d, std::int32_t&, std::int16_t, std::int16_t,
                               float, float) { got = d.Files; });
    p->SetEnabled(false);  // drops do not ask
    host.KeyDown(ui::VK_SHIFT);
    host.DropFiles({"/nowhere/a.mp4", dir.file("b.mkv")}, s.x, s.y);
    sys->DoEvents();
    host.KeyUp(ui::VK_SHIFT);
    // Both files arrive in one event. The held Shift shows as the 1 before the point, and 120, 80
    // are face coordinates although the drop was given in screen ones.
    EXPECT_EQ(Only({"OLEDragDrop"}), std::vector<std::string>{"OLEDragDrop 2 1 0 1 120 80"});
    EXPECT_EQ(got, (std::vector<std::string>{"/nowhere/a.mp4", dir.file("b.mkv")}));

    std::vector<std::string> many;
    for (int i = 0; i < 10000; ++i) many.push_back("/m/" + std::to_string(i) + ".mp3");
    host.DropFiles(many, s.x, s.y);
    sys->DoEvents();
    EXPECT_EQ(got.size(), 10000u);
    EXPECT_EQ(got.back(), "/m/9999.mp3");
}

TEST_F(Mouse, ResizeSetsTheInfoBoxMarksAndRefitsOpenMedia) {
    auto p = Make();
    p->ClearMarks();
    p->ClearPaintRecord();
    log.clear();
    p->MovePixels(10, 10, 321, 200);
    EXPECT_EQ(p->State().InfoBoxWidth, 79);  // 321 / 4 - 1 = 79.25
    EXPECT_EQ(p->Marks(), (std::vector<std::string>{"DefaultImage", "mDefaultImageZoom", "mDefaultImageOffsetX",
                                                     "mDefaultImageOffsetY"}));
    ASSERT_FALSE(p->RedrawCalls().empty());
    EXPECT_EQ(p->RedrawCalls().back().tag, "UserControl_Resize");
    EXPECT_FALSE(p->RedrawCalls().back().animate);
    EXPECT_EQ(p->RedrawCalls().back().transition, 1);
    // The filter also asks for SizeWindows, so the single entry proves that a resize without media
    // fits no video window.
    EXPECT_EQ(Only({"Resize", "SizeWindows"}), std::vector<std::string>{"Resize"});
    EXPECT_EQ(p->OverlayCalls(), 0);

    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    events.clear();
    log.clear();
    p->ClearPaintRecord();
    p->MovePixels(10, 10, 402, 300);
    EXPECT_EQ(Only({"Resize"}), std::vector<std::string>{"Resize"});
    // The video keeps 4:3 in the space above the bar: 300 - 17 - 1 = 282 high, so 282 * 4 / 3 =
    // 376 wide. Centred in 402 that leaves (402 - 376) / 2 = 13 on the left.
    EXPECT_EQ(events, (std::vector<std::string>{"SizeWindows 13 1 376 282"}));
    EXPECT_GE(p->OverlayCalls(), 1);
}

TEST_F(Mouse, BadInputChangesNothingAndCrashesNothing) {
    // No media, no picture: a drag in the bar and a release without a press.
    {
        auto p = Make();
        p->SetStatusBarCurrentMode(2);
        const double volume = p->AudioVolume();
        Drag(*p, 200);
        Release(*p, 200);
        EXPECT_DOUBLE_EQ(p->AudioVolume(), volume);
        // The release still raises its own event, but without a press before it there is no click.
        EXPECT_EQ(Only({"MouseUp"}).size(), 1u);
        EXPECT_TRUE(Only({"Click"}).empty());
    }
    // A face of zero width: no quotient, nothing moves.
    {
        auto p = Make(0, 300);
        ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
        p->SetPause(true);
        p->SetModeStyle(3);
        p->SetSetTagEnabled(true);
        fake->ClearCalls();
        // These modes cover the position, the volume and the speed, where X is normally divided by
        // the width.
        for (std::int32_t mode : {0, 2, 3}) {
            p->SetStatusBarCurrentMode(mode);
            const double volume = p->AudioVolume(), speed = p->Speed();
            Hover(*p, 5);
            Press(*p, 5);
            Drag(*p, 7);
            Release(*p, 7);
            EXPECT_DOUBLE_EQ(p->AudioVolume(), volume);
            EXPECT_DOUBLE_EQ(p->Speed(), speed);
        }
        // Only the cut point under the pointer is sought; no quotient was taken.
        for (const std::string& c : Seeks()) EXPECT_TRUE(c == "Seek 120" || c == "Seek 0") << c;
        EXPECT_EQ(p->SetTagStart(), 0);
        EXPECT_EQ(p->SetTagEnd(), 120);
    }
    // Streams of duration 0 and of no known duration: the markers stay finite.
    for (const char* url : {"http://live/zero", "http://live/nan"}) {
        auto p = Make();
        ASSERT_TRUE(p->OpenFile(url)) << url;
        p->SetPause(true);
        p->SetModeStyle(3);
        p->SetSetTagEnabled(true);
        // The points try both ends, where unset cut points are grabbed, and the middle. From 398
        // the drag goes to 428, beyond the 400-pixel face, so the clamped X is covered too.
        for (int x : {0, 2, 200, 398}) {
            Hover(*p, x);
            Press(*p, x);
            Drag(*p, x + 30, ui::MK_SHIFT);
            Release(*p, x + 30, ui::MK_SHIFT);
            // Comparisons with a value that is not a number are false, so it can slip through a
            // clamp made of comparisons; hence the direct test for finite results.
            EXPECT_TRUE(std::isfinite(p->SetTagStart())) << url << " " << x;
            EXPECT_TRUE(std::isfinite(p->SetTagEnd())) << url << " " << x;
            EXPECT_TRUE(std::isfinite(p->State().TagRangeGrabOffset)) << url << " " << x;
        }
        for (const std::string& c : Seeks()) EXPECT_EQ(c.find("nan"), std::string::npos) << url << " " << c;
    }
}

TEST_F(Mouse, HandlerThatClosesTheFileDuringADragEndsTheDragQuietly) {
    auto p = Paused();
    p->SetModeStyle(3);
    p->SetSetTagEnabled(true);
    p->SetSetTagStart(30);
    p->SetSetTagEnd(90);
    Hover(*p, 299);
    Press(*p, 299);
    bool closeInMove = true;
    // The handler runs inside the drag, so the file closes while the player is still handling the
    // move. It stays connected, and the flag switches it off before the file is opened again.
    p->MouseMove.Connect([&](std::int16_t, std::int16_t, float, float) {
        if (closeInMove) p->CloseFile();
    });
    Drag(*p, 320);
    EXPECT_EQ(p->Status(), 0);
    closeInMove = false;
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    p->SetPause(true);
    // The second case closes the file from the status event instead. The status test keeps the
    // handler from closing a file that is already closed.
    p->PlayStatus.Connect([&](double, double, std::int32_t, double, double) {
        if (p->Status() != 0) p->CloseFile();
    });
    Hover(*p, 200);
    Press(*p, 200);
    Drag(*p, 240);
    EXPECT_EQ(p->Status(), 0);
    // The button comes up after the file has gone; the release must still put the drag state back
    // to 0.
    Release(*p, 240);
    EXPECT_EQ(p->State().MouseDragKind, 0);
}

}  // namespace
