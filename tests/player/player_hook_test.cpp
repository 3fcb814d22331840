// The player's window hook on the headless host: entering and leaving with
// real pointer moves, the host form's activation, the leave onto a playing
// video, the message table, the wheel, and a player without leave tracking.
#include <gtest/gtest.h>

#include "platform/draw/dib.h"
#include "tests/player/player_input_fixture.h"

using namespace player_test;

namespace {

namespace draw = vyx::platform::draw;

using Hook = PlayerInput;

// These are prefixes for Only, so "Status:Mouse" catches both "Status:Mouse Enter" and
// "Status:Mouse Leave". It would also match the "Status:MouseWheel" and "Status:Mouse Activate"
// texts, so a test that produces those needs a narrower list.
const std::initializer_list<const char*> kEnterLeave = {"EnterFocus", "MouseEnter", "ExitFocus", "MouseLeave",
                                                        "Status:Mouse"};

TEST_F(Hook, PointerEntersTakesTheFocusAndLeavesOnceTheFormIsActive) {
    auto p = PlaceLogged();
    EXPECT_EQ(sys->HookCount(p->hWnd()), 1u);
    // The form is not active as far as the hook knows: no enter.
    MoveTo(*p, 50, 50);
    // The second move goes to a different point, so that two MouseMove events can be counted
    // below.
    MoveTo(*p, 60, 50);
    EXPECT_TRUE(Only(kEnterLeave).empty());
    EXPECT_FALSE(p->State().MouseInside);
    ASSERT_EQ(Only({"MouseMove"}).size(), 2u) << "the face's own move events do not wait for activation";

    // The hook learns of activation from the WM_ACTIVATE message sent to the form. Without this
    // call the next move would give no enter, as the block above shows.
    Activate();
    MoveTo(*p, 70, 50);
    // The vectors are compared in order: the focus event comes first, then MouseEnter, then the
    // status text.
    EXPECT_EQ(Only(kEnterLeave), (std::vector<std::string>{"EnterFocus", "MouseEnter", "Status:Mouse Enter"}));
    EXPECT_TRUE(p->State().MouseInside);
    EXPECT_EQ(sys->GetFocus(), p->hWnd());
    EXPECT_TRUE(p->State().HasFocus);
    MoveTo(*p, 80, 50);
    // The log has not been cleared since the enter, so the count stays at its three entries if the
    // second move adds none.
    EXPECT_EQ(Only(kEnterLeave).size(), 3u) << "one enter per stay";

    // Log and paint record are both emptied here, so what is checked below comes from the leave
    // alone.
    log.clear();
    p->ClearPaintRecord();
    MoveTo(*p, 600, 500);  // onto the form beside the player
    sys->DoEvents();
    EXPECT_EQ(Only(kEnterLeave), (std::vector<std::string>{"ExitFocus", "MouseLeave", "Status:Mouse Leave"}));
    EXPECT_FALSE(p->State().MouseInside);
    EXPECT_EQ(p->State().StatusBarHotSpot, -1);
    // One overlay call is expected for the leave, made with the tips off.
    EXPECT_EQ(p->OverlayTips(), std::vector<bool>{false});
}

TEST_F(Hook, DeactivationClearsTheInsideMarkAndReactivationEntersAgain) {
    auto p = PlaceLogged();
    Activate();
    MoveTo(*p, 50, 50);
    ASSERT_TRUE(p->State().MouseInside);
    log.clear();
    // Deactivation drops the inside mark without raising ExitFocus or MouseLeave; the whole log is
    // compared, so WindowActivated 0 must be the single entry.
    Activate(false);
    EXPECT_FALSE(p->State().MouseInside);
    EXPECT_FALSE(p->State().HostActive);
    EXPECT_EQ(log, std::vector<std::string>{"WindowActivated 0"});
    MoveTo(*p, 51, 50);
    EXPECT_TRUE(Only(kEnterLeave).empty()) << "an inactive form gives no enter";
    // A leave while inactive is ignored.
    Face(*p, ui::WM_MOUSELEAVE);
    EXPECT_TRUE(Only(kEnterLeave).empty());
    // The pointer was on the face before and after the deactivation, yet the next move counts as a
    // fresh enter because the mark was cleared.
    Activate();
    MoveTo(*p, 52, 50);
    EXPECT_EQ(Only(kEnterLeave), (std::vector<std::string>{"EnterFocus", "MouseEnter", "Status:Mouse Enter"}));
}

TEST_F(Hook, LeaveOntoAPlayingVideoIsSwallowedAndTheReturnEntersAgain) {
    auto p = PlaceLogged();
    Activate();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    ASSERT_GT(p->State().VideoRect.width, 0);
    // The messages go straight to the face here, which lets the test produce a leave without
    // moving the pointer off the player.
    Face(*p, ui::WM_MOUSEMOVE, 0, 30, 30);
    ASSERT_TRUE(p->State().MouseInside);
    log.clear();
    p->ClearPaintRecord();
    // Status 1 is playing and 2 is paused; the leave is swallowed in both. The second round relies
    // on the enter that ends the first one, since it needs the pointer marked as inside again.
    for (std::int32_t status : {1, 2}) {
        if (status == 2) p->SetPause(true);
        ASSERT_EQ(p->Status(), status);
        log.clear();
        p->ClearPaintRecord();
        Face(*p, ui::WM_MOUSELEAVE);
        // The mark is cleared although no event is raised. If it stayed set, the move below would
        // not give a new enter.
        EXPECT_FALSE(p->State().MouseInside);
        EXPECT_TRUE(Only(kEnterLeave).empty()) << status;
        EXPECT_EQ(p->OverlayCalls(), 0) << status;
        Face(*p, ui::WM_MOUSEMOVE, 0, 31, 30);
        EXPECT_EQ(Only(kEnterLeave), (std::vector<std::string>{"EnterFocus", "MouseEnter", "Status:Mouse Enter"}))
            << status;
    }
    // Audio only: no video shown, a real leave.
    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    // This move makes sure the player counts the pointer as inside before the leave; whatever it
    // logs is cleared next.
    Face(*p, ui::WM_MOUSEMOVE, 0, 31, 30);
    log.clear();
    Face(*p, ui::WM_MOUSELEAVE);
    EXPECT_EQ(Only(kEnterLeave), (std::vector<std::string>{"ExitFocus", "MouseLeave", "Status:Mouse Leave"}));
}

TEST_F(Hook, WithoutLeaveTrackingNothingIsHookedAndNoHookEventComes) {
    // The switch must be set before the player is placed, because the hook count is already
    // expected to be zero right after that. TearDown sets it back.
    vyx::controls::SelfSubclasser::SetMouseTrackingUnavailableForTests(true);
    auto p = PlaceLogged();
    EXPECT_EQ(sys->HookCount(p->hWnd()), 0u);
    EXPECT_FALSE(p->State().MouseTrackAvailable);
    Activate();
    MoveTo(*p, 50, 50);
    // With nothing open and no picture a wheel gives no event even on a hooked player, so a
    // picture is set to make the missing MouseWheel meaningful.
    p->SetDefaultStdPicture(draw::Picture::FromDib(draw::Dib::Create(8, 8)));
    host.Wheel(120);
    sys->DoEvents();
    Face(*p, ui::WM_KEYDOWN, 'A');
    EXPECT_TRUE(Only({"Status:", "MouseEnter", "MouseWheel", "WindowActivated"}).empty());
    EXPECT_EQ(Only({"MouseMove"}).size(), 1u) << "the face's own mouse handling goes on";
}

// One message at a time, from a known state, with the events and texts it gives.
struct MessageCase {
    // Printed when a row fails, to tell which one it was.
    const char* name;
    // True sends the message to the host form, false to the player's face at (5, 5), which is
    // where the "5 5" in the expected mouse entries comes from.
    bool toHost;
    ui::MessageId msg;
    ui::WParam wParam;
    // State set up before the message: the pointer inside, the player disabled, or a move or
    // sizing under way. The form is active in each case, also with None.
    enum Prep { None, Inside, Disabled, AfterMoving, AfterSizing } prep;
    // The complete log after the message, in order; an empty list means that nothing may be
    // logged.
    std::vector<std::string> expected;
};

TEST_F(Hook, MessageTable) {
    using P = MessageCase;
    // Paired rows show what depends on the state. A left press at (5, 5) gives MouseDown in both
    // cases, but the "LButton Down" text only once the pointer has entered, while the middle
    // button gives its text without an enter.
    const std::vector<MessageCase> cases = {
        {"move", true, ui::WM_MOVE, 0, P::None, {"Status:Form is move..."}},
        {"activate", true, ui::WM_ACTIVATE, ui::WA_CLICKACTIVE, P::None, {"WindowActivated 1"}},
        {"deactivate", true, ui::WM_ACTIVATE, 0, P::None, {"WindowActivated 0"}},
        {"mouse activate", false, ui::WM_MOUSEACTIVATE, 0, P::None, {"MouseActivate", "Status:Mouse Activate"}},
        {"mouse activate disabled", false, ui::WM_MOUSEACTIVATE, 0, P::Disabled, {}},
        {"position changed", true, ui::WM_WINDOWPOSCHANGED, 0, P::None,
         {"WindowPosChanged", "Status:Window Position Changed"}},
        {"key down", false, ui::WM_KEYDOWN, 'A', P::None, {"Status:Key Down"}},
        {"key up", false, ui::WM_KEYUP, 'A', P::None, {"Status:Key Up"}},
        {"char", false, ui::WM_CHAR, 'a', P::None, {"Status:Char"}},
        {"key down disabled", false, ui::WM_KEYDOWN, 'A', P::Disabled, {}},
        {"left down outside", false, ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, P::None, {"MouseDown 1 0 5 5"}},
        {"left down inside", false, ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, P::Inside,
         {"MouseDown 1 0 5 5", "Status:LButton Down"}},
        {"left up inside", false, ui::WM_LBUTTONUP, 0, P::Inside, {"MouseUp 1 0 5 5", "Status:LButton Up"}},
        {"left double inside", false, ui::WM_LBUTTONDBLCLK, ui::MK_LBUTTON, P::Inside,
         {"DblClick", "Status:DblClick"}},
        {"right down outside", false, ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, P::None, {"MouseDown 2 0 5 5"}},
        {"right up outside", false, ui::WM_RBUTTONUP, 0, P::None, {"MouseUp 2 0 5 5", "Status:RButton Up"}},
        {"right double", false, ui::WM_RBUTTONDBLCLK, ui::MK_RBUTTON, P::None,
         {"MouseDown 2 0 5 5", "Status:RButton DblClick"}},
        {"middle down", false, ui::WM_MBUTTONDOWN, ui::MK_MBUTTON, P::None, {"MouseDown 4 0 5 5", "Status:MButton Down"}},
        {"middle up", false, ui::WM_MBUTTONUP, 0, P::None, {"MouseUp 4 0 5 5", "Status:MButton Up"}},
        {"middle double", false, ui::WM_MBUTTONDBLCLK, ui::MK_MBUTTON, P::None,
         {"MouseDown 4 0 5 5", "Status:MButton DblClick"}},
        {"middle down disabled", false, ui::WM_MBUTTONDOWN, ui::MK_MBUTTON, P::Disabled, {}},
        {"sizing", true, ui::WM_SIZING, ui::WMSZ_BOTTOMRIGHT, P::None, {"Resize", "Status:Form is sizing..."}},
        {"moving", true, ui::WM_MOVING, 0, P::None, {"Status:Form is moving..."}},
        {"end of a move", true, ui::WM_EXITSIZEMOVE, 0, P::AfterMoving, {"ExitSizeMove", "Status:Finished moving."}},
        {"end of a sizing", true, ui::WM_EXITSIZEMOVE, 0, P::AfterSizing,
         {"ExitSizeMove", "Status:Finished sizing.", "ExitSized"}},
        {"timer passes", false, ui::WM_TIMER, 77, P::None, {}},
        {"paint passes", true, ui::WM_PAINT, 0, P::None, {}},
        {"min-max query passes", true, ui::WM_GETMINMAXINFO, 0, P::None, {}},
        {"settings passes", true, ui::WM_SETTINGCHANGE, 0, P::None, {}},
    };
    // A new player for each row keeps marks such as inside, disabled or sizing from reaching the
    // next one. It also has to be activated again, since the form's state is passed on by message.
    for (const MessageCase& c : cases) {
        auto p = PlaceLogged();
        Activate();
        switch (c.prep) {
        case P::Inside: Face(*p, ui::WM_MOUSEMOVE, 0, 5, 5); break;
        case P::Disabled: p->SetEnabled(false); break;
        case P::AfterMoving: HostMsg(ui::WM_MOVING); break;
        // Both messages are sent so that sizing has to win over moving: the end then reads
        // "Finished sizing." and adds ExitSized, which the end of a plain move does not.
        case P::AfterSizing: HostMsg(ui::WM_MOVING); HostMsg(ui::WM_SIZING); break;
        default: break;
        }
        // Drops what the activation and the preparation logged.
        log.clear();
        if (c.toHost) HostMsg(c.msg, c.wParam);
        else Face(*p, c.msg, c.wParam, 5, 5);
        EXPECT_EQ(log, c.expected) << c.name;
        // The old player goes before the next one is placed, so two of them do not listen to the
        // same form.
        p.reset();
    }
}

TEST_F(Hook, MinimiseAndMaximiseOnlyForTheExactCommands) {
    struct Row {
        ui::WParam command;
        std::vector<std::string> expected;
    };
    // The command is compared whole: a value with extra low bits, such as SC_MAXIMIZE | 2, must
    // raise nothing. Maximising also reports ExitSized, minimising does not.
    const Row rows[] = {
        {ui::SC_MINIMIZE, {"WindowMINIMIZE", "Status:Window MINIMIZE"}},
        {ui::SC_MAXIMIZE, {"WindowMAXIMIZE", "Status:Window MAXIMIZE", "ExitSized"}},
        {ui::SC_MAXIMIZE | 2, {}},  // a double-click on the caption
        {ui::SC_MINIMIZE | 1, {}},
    };
    auto p = PlaceLogged();
    for (const Row& r : rows) {
        log.clear();
        HostMsg(ui::WM_SYSCOMMAND, r.command);
        EXPECT_EQ(Only({"WindowMINIMIZE", "WindowMAXIMIZE", "ExitSized", "Status:Window M"}), r.expected)
            << std::hex << r.command;
        // Restores between rows; whatever this logs is cleared at the top of the next round.
        HostMsg(ui::WM_SYSCOMMAND, ui::SC_RESTORE);
    }
}

TEST_F(Hook, WheelSeeksByTheJumpValueOrZoomsThePicture) {
    auto p = PlaceLogged();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    // Paused, so that the position changes by the wheel and not by playing on.
    p->SetPause(true);
    p->SetPosition(10);
    struct Row {
        double from;
        int delta;
        double to;
        const char* text;
    };
    // Only the sign of the delta counts: 1, 120 and 1200 each go back one jump, from 10 to 9, and
    // -1200 goes forward one, to 11. At 0 the position stays at 0, but the event and the text
    // still come.
    const Row rows[] = {
        {10, 120, 9, "MouseWheel - Up"},   {10, -120, 11, "MouseWheel - Down"},
        {10, 1, 9, "MouseWheel - Up"},     {10, 1200, 9, "MouseWheel - Up"},
        {10, -1200, 11, "MouseWheel - Down"}, {0, 120, 0, "MouseWheel - Up"},
    };
    for (const Row& r : rows) {
        p->SetPosition(r.from);
        ASSERT_NEAR(p->Position(), r.from, 1e-9);
        log.clear();
        // The delta travels in the high word of wParam, as in the Windows message.
        Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, r.delta), 100, 100);
        EXPECT_NEAR(p->Position(), r.to, 1e-9) << r.from << " " << r.delta;
        // The event's argument is 0 for up and 1 for down.
        EXPECT_EQ(Only({"MouseWheel", "Status:MouseWheel"}),
                  (std::vector<std::string>{std::string("MouseWheel ") + (r.delta > 0 ? "0" : "1"),
                                            std::string("Status:") + r.text}));
    }
    // With a jump of 2.5, one notch down from 10 gives 12.5.
    p->SetTimeJumpValue(2.5f);
    p->SetPosition(10);
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 100, 100);
    EXPECT_NEAR(p->Position(), 12.5, 1e-6);

    // Closed with nothing to show: nothing at all.
    p->CloseFile();
    // Cleared after the close, so that events of the close itself do not count.
    log.clear();
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 100, 100);
    EXPECT_TRUE(log.empty());

    // A picture on the 300-pixel face: 0.15 a notch.
    p->SetDefaultStdPicture(draw::Picture::FromDib(draw::Dib::Create(8, 8)));
    const float zoom = p->DefaultImageZoom();
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 100, 100);
    EXPECT_NEAR(p->DefaultImageZoom(), zoom - 0.15, 1e-6);
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 100, 100);
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 100, 100);
    // One notch down and two up: -0.15 + 0.15 + 0.15 leaves the zoom 0.15 above where it began.
    EXPECT_NEAR(p->DefaultImageZoom(), zoom + 0.15, 1e-6);
    EXPECT_EQ(Only({"MouseWheel "}), (std::vector<std::string>{"MouseWheel 1", "MouseWheel 0", "MouseWheel 0"}));
    // Disabled: no wheel.
    p->SetEnabled(false);
    log.clear();
    Face(*p, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 100, 100);
    EXPECT_TRUE(Only({"MouseWheel"}).empty());
}

TEST_F(Hook, RealWheelGoesToThePlayerUnderThePointer) {
    auto p = PlaceLogged();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    p->SetPause(true);
    p->SetPosition(10);
    // Wheel takes no coordinates, so the pointer has to be over the player first.
    MoveTo(*p, 100, 100);
    host.Wheel(120);
    sys->DoEvents();
    EXPECT_NEAR(p->Position(), 9, 1e-9);
}

TEST_F(Hook, FormUnloadingInsideAHandlerDetachesAndStopsCleanly) {
    auto p = PlaceLogged();
    Activate();
    // The form goes away while the player is still raising its enter events. The player object
    // itself lives on in p, so the status text that follows MouseEnter is still expected.
    p->MouseEnter.Connect([this] { form.Unload(); });
    MoveTo(*p, 50, 50);
    EXPECT_EQ(Only({"MouseEnter", "Status:Mouse Enter"}),
              (std::vector<std::string>{"MouseEnter", "Status:Mouse Enter"}));
    // Passes if the form's window is gone, or if it still exists with no hook left on it.
    EXPECT_FALSE(sys->IsWindow(form.hWnd()) && sys->HookCount(form.hWnd()) != 0);
}

TEST_F(Hook, PlayerDestroyedInsideAHandlerRaisesNothingMore) {
    auto p = PlaceLogged();
    Activate();
    // The handler destroys the player in the middle of its own enter sequence. EnterFocus is the
    // first of the three entries, so MouseEnter and the status text must not follow.
    p->EnterFocus.Connect([&] { p.reset(); });
    MoveTo(*p, 50, 50);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Only(kEnterLeave), std::vector<std::string>{"EnterFocus"});
}

}  // namespace
