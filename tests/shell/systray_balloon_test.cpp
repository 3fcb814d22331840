// The notification-area control on the headless desktop with the virtual
// clock: notifications to events, timers, text cuts, errors, re-adds.
#include <gtest/gtest.h>

#include "controls/small/systray_balloon.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"

namespace vyx::controls {
namespace {

namespace draw = platform::draw;

// Members are destroyed in reverse order, so the window system and the desktop outlast the form
// and the control that use them.
class TrayTest : public ::testing::Test {
protected:
    std::vector<std::string> events;
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::HeadlessDesktop desktop;
    // Puts `desktop` in place for the fixture's lifetime; the control is not handed it, yet its
    // requests end up in desktop.notifyCalls.
    ui::ScopedDesktop scoped{desktop};
    ui::Form form;
    std::unique_ptr<ctlSysTrayBalloon> tray;
    // Two separate pictures of the same size: the tests tell them apart by pointer, not by
    // content.
    draw::PicturePtr icon = draw::Picture::FromDib(draw::DeviceContext::CreateCompatibleBitmap(16, 16));
    draw::PicturePtr blink = draw::Picture::FromDib(draw::DeviceContext::CreateCompatibleBitmap(16, 16));

    void SetUp() override {
        ASSERT_TRUE(form.Create("主窗口", 0, 0, 400, 300));
        form.Show();
        tray = std::make_unique<ctlSysTrayBalloon>();
        ASSERT_TRUE(tray->Create(form.hWnd(), &form, "ctlSysTrayBalloon1", 1170, 2490, 480, 480));
        tray->LoadNew();
        // Makes a handler that records a bare name. Only the pointer `n` is captured, which holds
        // because string literals live as long as the program.
        auto plain = [this](const char* n) { return [this, n] { events.push_back(n); }; };
        // As `plain`, with the button number added, as in "MouseDown 1".
        auto withButton = [this](const char* n) {
            return [this, n](std::int16_t& b) { events.push_back(std::string(n) + " " + std::to_string(b)); };
        };
        tray->MouseMove.Connect(plain("MouseMove"));
        tray->MouseEnter.Connect(plain("MouseEnter"));
        tray->Click.Connect(plain("Click"));
        tray->DblClick.Connect(withButton("DblClick"));
        tray->MouseDown.Connect(withButton("MouseDown"));
        tray->MouseUp.Connect(withButton("MouseUp"));
        tray->BalloonClosed.Connect(plain("BalloonClosed"));
        tray->BalloonClicked.Connect(plain("BalloonClicked"));
        tray->BalloonShow.Connect(plain("BalloonShow"));
        tray->BalloonTimeOut.Connect(plain("BalloonTimeOut"));
        // Joins source, code and description with blanks; an empty description leaves a blank at
        // the end, as in "Error Initialize 0 ".
        tray->Error.Connect([this](std::string& s, std::int32_t& c, std::string& d) {
            events.push_back("Error " + s + " " + std::to_string(c) + " " + d);
        });
    }
    void TearDown() override {
        // The control goes first, while the form that owns its window still exists.
        tray.reset();
        form.Unload();
    }
    // Sends a tray message and pumps it, so the handlers have run when this returns.
    void Notify(std::uint32_t code) {
        desktop.Notify(tray->hWnd(), ctlSysTrayBalloon::kIconId, code);
        sys->DoEvents();
    }
    // The icon must be set first: without one SysTrayAddIcon fails and sends no request.
    bool Add() {
        tray->SetIconHandle(icon);
        return tray->SysTrayAddIcon();
    }
    std::vector<ui::NotifyIconOp> Ops() const {
        std::vector<ui::NotifyIconOp> ops;
        for (auto& c : desktop.notifyCalls) ops.push_back(c.first);
        return ops;
    }
};

using Names = std::vector<std::string>;
using Op = ui::NotifyIconOp;

TEST_F(TrayTest, AddingSendsTheRecordAndSetsTheVersion) {
    EXPECT_FALSE(tray->Visible()) << "never visible";
    // The 480 given to Create reads as 32 here, a ratio of 15 to 1.
    EXPECT_EQ(tray->ScaleWidth(), 32);
    tray->SetTooltip("主窗口 - 50%");
    ASSERT_TRUE(Add());
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Add, Op::SetVersion}));
    const ui::NotifyIconRequest& r = desktop.notifyCalls[0].second;
    EXPECT_EQ(r.window, tray->hWnd());
    EXPECT_EQ(r.id, 999u);
    EXPECT_EQ(r.flags, 7u);
    EXPECT_EQ(r.callbackMessage, 1025u);
    EXPECT_EQ(r.icon, icon);
    EXPECT_EQ(r.tip, "主窗口 - 50%");
    // One field serves two purposes: the version in a SetVersion request, the display time in
    // milliseconds in a balloon's Modify.
    EXPECT_EQ(desktop.notifyCalls[1].second.timeoutOrVersion, 3u);
    EXPECT_TRUE(tray->Hooked());
    EXPECT_FALSE(tray->SysTrayAddIcon());
    EXPECT_EQ(events, Names{"Error SysTrayAddIcon 0 SysTray already loaded"});
    EXPECT_EQ(desktop.notifyCalls.size(), 2u) << "a second add sends nothing";
}

TEST_F(TrayTest, FailedAddStillCountsAsAdded) {
    tray->SetIconHandle(icon);
    // The desktop refuses the next request. The control still counts itself as added, and the icon
    // appears once the tray comes back.
    desktop.FailNextNotify();
    EXPECT_TRUE(tray->SysTrayAddIcon());
    EXPECT_TRUE(tray->Added());
    EXPECT_EQ(Ops(), std::vector<Op>{Op::Add}) << "no version request after a refused add";
    desktop.RestartTray();  // the tray comes: TaskbarCreated adds the icon
    sys->DoEvents();
    EXPECT_EQ(desktop.notifyIcons.size(), 1u);
}

TEST_F(TrayTest, MouseNotificationsBecomeEventsAfterTheForeground) {
    ASSERT_TRUE(Add());
    ui::CreateParams p;
    p.className = "STATIC";
    p.style = ui::WS_POPUP | ui::WS_VISIBLE;
    // A visible popup takes the activation away from the form, so that its return can be observed.
    ui::Hwnd other = sys->CreateWindow(p);
    sys->SetActiveWindow(other);
    ui::Hwnd activeAtMove = 0;
    // Joins the handler from SetUp rather than replacing it, so "MouseMove" is still recorded
    // below.
    tray->MouseMove.Connect([&] { activeAtMove = sys->GetActiveWindow(); });
    // The order of the rows matters: MouseEnter comes with the first move only. Click accompanies
    // the release of button 1, before its MouseUp; buttons 2 and 4 give no Click. An unknown code
    // gives nothing.
    const std::pair<std::uint32_t, Names> table[] = {
        {512, {"MouseMove", "MouseEnter"}}, {512, {"MouseMove"}},        {513, {"MouseDown 1"}},
        {514, {"Click", "MouseUp 1"}},      {515, {"DblClick 1"}},       {516, {"MouseDown 2"}},
        {517, {"MouseUp 2"}},               {518, {"DblClick 2"}},       {519, {"MouseDown 4"}},
        {520, {"MouseUp 4"}},               {521, {"DblClick 4"}},       {1026, {"BalloonShow"}},
        {1027, {"BalloonTimeOut"}},         {1028, {"BalloonClosed"}},   {1029, {"BalloonClicked"}},
        {600, {}},
    };
    for (const auto& [code, expect] : table) {
        events.clear();
        Notify(code);
        EXPECT_EQ(events, expect) << code;
    }
    EXPECT_EQ(activeAtMove, form.hWnd()) << "the control's window came forward before the event";
}

TEST_F(TrayTest, TimersOfOthersAreSwallowedAndTheRestPassedOn) {
    // A hook below the control's: what the previous procedure sees.
    std::vector<ui::MessageId> below;
    // Added before the icon, because adding it hooks the control's window; the later hook runs
    // first and decides what reaches this one.
    sys->AddHook(tray->hWnd(), [&](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l, const ui::NextProc& next) {
        below.push_back(m);
        return next(h, m, w, l);
    });
    ASSERT_TRUE(Add());
    EXPECT_EQ(sys->SendMessage(tray->hWnd(), ui::WM_TIMER, 5, 0), 0);
    EXPECT_TRUE(below.empty()) << "a foreign timer id is swallowed";
    Notify(513);
    sys->SendMessage(tray->hWnd(), 0x0400 + 77);
    // The tray's own message 1025 is passed on as well after its event; the timer message is the
    // one missing.
    EXPECT_EQ(below, (std::vector<ui::MessageId>{1025, 0x0400 + 77}));
    tray->SysTrayRemoveIcon();
    EXPECT_EQ(tray->CallBackProc(tray->hWnd(), 1025, 999, 513), 0) << "not hooked";
    tray.reset();  // while `below` lives
}

TEST_F(TrayTest, TextsAreCutInUtf16Units) {
    // The limit of 127 counts UTF-16 units, not bytes.
    tray->SetTooltip(std::string(200, 't'));
    EXPECT_EQ(tray->Tooltip().size(), 127u);
    tray->SetTooltip("");
    EXPECT_EQ(tray->Tooltip().size(), 127u) << "an empty text leaves the field";
    // 126 letters and an emoji of two units make 128, one too many, so the emoji goes as a whole
    // and 126 remain. With 125 letters the sum is 127 and it fits.
    tray->SetTooltip(std::string(126, 'a') + "😀");
    EXPECT_EQ(tray->Tooltip(), std::string(126, 'a')) << "never half a surrogate pair";
    tray->SetTooltip(std::string(125, 'a') + "😀");
    EXPECT_EQ(tray->Tooltip(), std::string(125, 'a') + "😀");
    tray->SetTooltip("转换进度");
    EXPECT_EQ(tray->Tooltip(), "转换进度");
    ASSERT_TRUE(Add());
    // The balloon has limits of its own: 255 units for the text and 63 for the title.
    EXPECT_TRUE(tray->BalloonTipShow(std::string(300, 'm'), std::string(100, 'T'), 1, 5000));
    EXPECT_EQ(tray->Record().balloonText.size(), 255u);
    EXPECT_EQ(tray->Record().balloonTitle.size(), 63u);
    auto& last = desktop.notifyCalls.back();
    EXPECT_EQ(last.first, Op::Modify);
    EXPECT_EQ(last.second.flags, 16u);
    EXPECT_EQ(last.second.timeoutOrVersion, 5000u);
    EXPECT_EQ(last.second.balloonStyle, 1u);
    // The literal is split because a hex escape takes in any hex digits after it, and "ab" would
    // become part of \xfe. With a limit of 3 the two stray bytes and "a" stay.
    EXPECT_EQ(ctlSysTrayBalloon::CutToUtf16Units("\xff\xfe" "ab", 3), "\xff\xfe" "a") << "stray bytes count one each";
}

TEST_F(TrayTest, ErrorsWithTheirTexts) {
    EXPECT_FALSE(tray->SysTrayAddIcon());  // no standard icon
    EXPECT_TRUE(desktop.notifyCalls.empty());
    EXPECT_FALSE(tray->SysTrayRemoveIcon());
    EXPECT_FALSE(tray->BalloonTipShow("x", "y", 1, 5000));
    // A cycle under 200 is raised to 200 and kept even though the call fails for want of an icon
    // in the tray.
    tray->BlinkStart(50);
    EXPECT_EQ(tray->BlinkCycle(), 200) << "stored though not started";
    tray->BalloonTipClose();  // nothing, no error
    // Four entries in the order of the calls. The descriptions are compared byte for byte, so they
    // must stay exactly as the control sends them.
    EXPECT_EQ(events, (Names{"Error Initialize 0 ", "Error SysTrayRemoveIcon 0 SysTray non charg?",
                             "Error BalloonTipShow 0 SysTray non charg?", "Error BlinkStart 0 SysTray non d閙arr?"}));
    events.clear();
    ASSERT_TRUE(Add());
    EXPECT_TRUE(tray->SysTrayRemoveIcon());
    EXPECT_FALSE(tray->SysTrayRemoveIcon());
    EXPECT_EQ(events, Names{"Error SysTrayRemoveIcon 0 SysTray non charg?"});
}

TEST_F(TrayTest, BalloonClosesAfterItsOwnTimeAndReAddsWithVersionThree) {
    ASSERT_TRUE(Add());
    tray->BalloonTipShow("全部任务已完成。", "全部任务已完成", 1, 5000);
    // Drops the requests made so far, so that only those of the closing are counted.
    desktop.notifyCalls.clear();
    // The time runs from the desktop's report that the balloon is shown, not from BalloonTipShow.
    Notify(1026);
    EXPECT_TRUE(tray->BalloonTimerRunning());
    // 4990 ms fall short of the 5000 asked for; the 20 that follow make 5010 and pass it.
    sys->RunFor(4990);
    EXPECT_TRUE(desktop.notifyCalls.empty());
    sys->RunFor(20);
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Delete, Op::Add, Op::SetVersion}));
    EXPECT_EQ(desktop.notifyCalls[2].second.timeoutOrVersion, 3u);
    EXPECT_FALSE(tray->BalloonTimerRunning());
    EXPECT_TRUE(tray->Added());

    // Closed by the desktop first: the timer stops and no re-add follows.
    tray->BalloonTipShow("x", "y", 3, 5000);
    Notify(1026);
    Notify(1028);
    desktop.notifyCalls.clear();
    // Longer than the 5000 ms of the balloon, so a timer still running would have sent its
    // requests by now.
    sys->RunFor(6000);
    EXPECT_TRUE(desktop.notifyCalls.empty());
    // A click on the balloon leaves the timer running.
    tray->BalloonTipShow("x", "y", 1, 1000);
    Notify(1026);
    Notify(1029);
    sys->RunFor(1010);
    // The list was cleared before the balloon was shown, so its Modify comes first and the three
    // requests of the closing follow.
    EXPECT_EQ(Ops(), (std::vector<Op>{Op::Modify, Op::Delete, Op::Add, Op::SetVersion}));
    // 0 ms starts no timer.
    tray->BalloonTipShow("x", "y", 1, 0);
    Notify(1026);
    EXPECT_FALSE(tray->BalloonTimerRunning());
}

TEST_F(TrayTest, BlinkingSwapsIconsAndSurvivesTheTraysReturn) {
    ASSERT_TRUE(Add());
    tray->SetBlinkIconHandle(blink);
    // The 50 is raised to 200, so the icon changes at 200 and 400 ms; the steps below stop at 199,
    // 201 and 401.
    tray->BlinkStart(50);
    EXPECT_TRUE(tray->BlinkIsRunning());
    sys->RunFor(199);
    EXPECT_EQ(tray->IconHandle(), icon);
    sys->RunFor(2);
    EXPECT_EQ(tray->IconHandle(), blink) << "every 200 ms at the least";
    EXPECT_EQ(desktop.notifyIcons.begin()->second.icon, blink);
    sys->RunFor(200);
    EXPECT_EQ(tray->IconHandle(), icon);

    tray->SetTooltip("闪烁");
    desktop.RestartTray();
    sys->DoEvents();
    EXPECT_TRUE(tray->BlinkIsRunning()) << "blinking goes on after TaskbarCreated";
    ASSERT_EQ(desktop.notifyIcons.size(), 1u);
    EXPECT_EQ(desktop.notifyIcons.begin()->second.tip, "闪烁");
    sys->RunFor(201);
    EXPECT_EQ(tray->IconHandle(), blink);
    // Stopped while the blink icon is showing, so this also checks that the standard icon is put
    // back.
    tray->BlinkStop();
    EXPECT_FALSE(tray->BlinkIsRunning());
    EXPECT_EQ(tray->IconHandle(), icon);
}

TEST_F(TrayTest, BlinkingWithoutAStandardIconStopsWithAnError) {
    ASSERT_TRUE(Add());
    // Taken away only after the add, which needs an icon. The first swap at 300 ms has the blink
    // icon to show; the second finds no standard one, raises the error and stops the blinking.
    tray->SetIconHandle(nullptr);
    tray->SetBlinkIconHandle(blink);
    tray->BlinkStart(300);
    sys->RunFor(301);
    EXPECT_EQ(tray->IconHandle(), blink) << "the blink icon first";
    EXPECT_TRUE(events.empty());
    sys->RunFor(300);
    EXPECT_FALSE(tray->BlinkIsRunning());
    EXPECT_EQ(events, Names{"Error BlinkSwapIcons 0 Ic鬾e standard non d閒inie"});
}

TEST_F(TrayTest, DestructionRemovesTheIcon) {
    ASSERT_TRUE(Add());
    // A running blink timer makes the last step meaningful: one that survived would fire while the
    // clock runs on.
    tray->BlinkStart(200);
    // Read before the control is destroyed, since it cannot be asked for its window afterwards.
    ui::Hwnd h = tray->hWnd();
    tray.reset();
    EXPECT_TRUE(desktop.notifyIcons.empty());
    EXPECT_EQ(Ops().back(), Op::Delete);
    EXPECT_FALSE(sys->IsWindow(h));
    sys->RunFor(1000);  // no timer left behind
}

}  // namespace
}  // namespace vyx::controls
