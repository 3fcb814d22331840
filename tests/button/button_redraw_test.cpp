// The redraw path on the virtual clock: the cross-fade's alphas and timing,
// Refresh False, checked pictures, the window region, FlashButton and the
// progress value.
#include <cmath>
#include <limits>

#include "button_fixture.h"
#include "controls/common/kept_records.h"
#include "platform/draw/dib.h"
#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/gdip_types.h"
#include "platform/ui/timer_control.h"

namespace vyx::controls::testing {
namespace {

std::vector<std::int32_t> Alphas(const std::vector<FadeBlend>& blends) {
    std::vector<std::int32_t> a;
    for (const FadeBlend& b : blends) a.push_back(b.alpha);
    return a;
}

bool SamePixels(const platform::draw::Dib* a, const platform::draw::Dib* b) {
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if ((a->PixelAt(x, y) & 0xFFFFFF) != (b->PixelAt(x, y) & 0xFFFFFF)) return false;
    return true;
}

class ButtonRedrawTest : public ButtonTest {
protected:
    ctlButton& Faded() {
        ctlButton& b = Add(20, 20, 80, 30);
        b.SetShowEffect(true);
        ShowForm();
        b.ClearFadeBlends();
        return b;
    }
};

TEST_F(ButtonRedrawTest, FadeTowardsHoverAndBackFollowsItsAlphaSequences) {
    ctlButton& b = Faded();
    const std::uint32_t start = host.TickCount();
    MoveTo(At(b));
    ASSERT_EQ(b.Status(), 1);
    sys->RunFor(400);
    std::vector<std::int32_t> hover;
    for (int a = 16; a <= 241; a += 15) hover.push_back(a);
    hover.push_back(255);
    hover.push_back(255);  // the tick that stops the timer shows it fully once more
    EXPECT_EQ(Alphas(b.FadeBlends()), hover);
    ASSERT_GE(b.FadeBlends().size(), 3u);
    // The first blend one millisecond after the request, then EffectSpeed apart.
    EXPECT_EQ(b.FadeBlends()[0].tick, start + 1);
    EXPECT_EQ(b.FadeBlends()[1].tick - b.FadeBlends()[0].tick, 10u);
    EXPECT_EQ(b.FadeAlpha(), 255);
    EXPECT_FALSE(b.tmrTimer()->Enabled());
    // The window shows the hover picture.
    EXPECT_EQ(b.Canvas()->At(40, 15) & 0xFFFFFF, b.StatePicture(1)->PixelAt(40, 15) & 0xFFFFFF);

    b.ClearFadeBlends();
    MoveTo({5, 5});
    ASSERT_EQ(b.Status(), 0);
    sys->RunFor(1500);
    std::vector<std::int32_t> back = Alphas(b.FadeBlends());
    ASSERT_EQ(back.size(), 66u);
    EXPECT_EQ((std::vector<std::int32_t>(back.begin(), back.begin() + 3)), (std::vector<std::int32_t>{3, 5, 7}));
    EXPECT_EQ((std::vector<std::int32_t>(back.end() - 4, back.end())),
              (std::vector<std::int32_t>{241, 248, 255, 255}));
    EXPECT_EQ(b.Canvas()->At(40, 15) & 0xFFFFFF, b.StatePicture(0)->PixelAt(40, 15) & 0xFFFFFF);
}

// On a slow machine the next step of a fade is due before the pump a step
// runs has ended. That pump runs the due steps without each pumping again from
// inside it: the stack stays about as deep as for one fading button however many
// fade and however long each step takes (it once grew until it overflowed).
TEST_F(ButtonRedrawTest, FadeStepsDueDuringAStepsPumpDoNotNest) {
    std::vector<ctlButton*> faded;
    for (int i = 0; i < 6; ++i) {
        ctlButton& b = Add(10 + 60 * (i % 3), 10 + 40 * (i / 3), 50, 30);
        b.SetShowEffect(true);
        faded.push_back(&b);
    }
    ShowForm();
    const auto top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t deepest = 0;
    std::uint32_t slowness = 0;
    // A pass of the pump that takes `slowness` ms; it notes how deep it ran.
    sys->SetTimer(form->hWnd(), 77, 1, [&](ui::Hwnd, ui::MessageId, std::uintptr_t, std::uint32_t) {
        host.Advance(slowness);
        deepest = std::max(deepest, top - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    });
    auto fadeAll = [&](std::size_t count) {
        deepest = 0;
        for (int round = 0; round < 4; ++round)
            for (std::size_t k = 0; k < count; ++k) {
                faded[k]->SetStatus(round % 2 ? 0 : 1);
                host.Advance(1);
                sys->DoEvents();
            }
        for (int i = 0; i < 600; ++i) {
            host.Advance(5);
            sys->DoEvents();
        }
        for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(faded[k]->FadeAlpha(), 255) << k;
        return deepest;
    };
    const std::uintptr_t one = fadeAll(1);
    ASSERT_GT(one, 0u);
    slowness = 40;  // four fade intervals a pass
    const std::uintptr_t all = fadeAll(faded.size());
    // A step's pump inside another's runs the clock at most a few frames
    // deeper; pumps nested step in step ran a hundred times deeper here.
    EXPECT_LT(all, 4 * one) << "one fading button ran " << one << " bytes deep, six " << all;
}

TEST_F(ButtonRedrawTest, EachFadeStepPresentsOnlyItsButton) {
    host.RecordPresentation(true);
    ctlButton& b = Add(20, 20, 80, 30);
    ctlButton& other = Add(200, 150, 80, 30);
    b.SetShowEffect(true);
    ShowForm();
    const ui::Hwnd top = sys->RootWindow(b.hWnd());
    const ui::Point origin = sys->ScreenToClient(top, sys->ClientToScreen(b.hWnd(), {0, 0}));
    const ui::Rect own = ui::Rect::FromSize(origin.x, origin.y, 80, 30);
    host.ClearPresented();
    b.ClearFadeBlends();

    MoveTo(At(b));
    sys->RunFor(400);
    int presents = 0;
    for (const auto& rec : host.Presented()) {
        if (rec.window != top) continue;
        ++presents;
        for (const ui::Rect& part : rec.parts) EXPECT_EQ(part.Intersect(own), part) << part.left << "," << part.top;
    }
    // Each blend reached the screen on its own.
    EXPECT_GE(presents, static_cast<int>(b.FadeBlends().size()) - 1);
    const ui::Surface whole = sys->Compose(top);
    const ui::Surface& shown = host.Shown(top);
    ASSERT_EQ(shown.Width(), whole.Width());
    for (int y = 0; y < whole.Height(); y += 3)
        for (int x = 0; x < whole.Width(); x += 3) ASSERT_EQ(shown.At(x, y), whole.At(x, y)) << x << "," << y;

    // Setting the state a button has already presents nothing.
    host.ClearPresented();
    other.ClearRedrawRequests();
    other.SetEnabled(true);
    sys->DoEvents();
    EXPECT_TRUE(other.RedrawRequests().empty());
    EXPECT_TRUE(host.Presented().empty());
    other.SetEnabled(false);
    EXPECT_EQ(other.RedrawRequests().size(), 1u);
}

// A run redraws the status bar several times a second for hours: the kept
// records stay bounded and end on the latest.
TEST_F(ButtonRedrawTest, ALongRunKeepsOnlyTheLatestRedrawRecords) {
    ctlButton& b = Add(20, 20, 80, 30);
    ShowForm();
    b.ClearRedrawRequests();
    constexpr int kRequests = 5000;
    for (int i = 0; i < kRequests; ++i) b.RefreshButton("r" + std::to_string(i), 0, false, 0, false);
    ASSERT_FALSE(b.RedrawRequests().empty());
    EXPECT_LE(b.RedrawRequests().size(), kKeptRecords);
    EXPECT_GE(b.RedrawRequests().size(), kKeptRecords / 2);
    EXPECT_EQ(b.RedrawRequests().back().reason, "r" + std::to_string(kRequests - 1));
    // Still in order: each kept request follows the one before it.
    const auto& kept = b.RedrawRequests();
    const int first = std::stoi(kept.front().reason.substr(1));
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].reason, "r" + std::to_string(first + static_cast<int>(i)));
}

TEST_F(ButtonRedrawTest, WithoutTheEffectOrDisabledThePictureShowsAtOnce) {
    for (bool effectOn : {false, true}) {
        SCOPED_TRACE(effectOn);
        ctlButton& b = Add(20, 20 + static_cast<int>(buttons.size()) * 40, 80, 30);
        b.SetShowEffect(effectOn);
        if (effectOn) b.SetEnabled(false);
        ShowForm();
        b.ClearFadeBlends();
        b.SetStatus(2);
        EXPECT_EQ(Alphas(b.FadeBlends()), (std::vector<std::int32_t>{255}));
        EXPECT_FALSE(b.tmrTimer()->Enabled());
        MoveTo({5, 5});
    }
}

TEST_F(ButtonRedrawTest, AFadeWithoutASpeedStillEndsAndAStateOutsideTheFourDrawsNothing) {
    for (std::int32_t speed : {0, -5}) {
        SCOPED_TRACE(speed);
        ctlButton& b = Faded();
        b.SetEffectSpeed(speed);
        b.ClearFadeBlends();
        b.SetStatus(2);
        sys->RunFor(100);
        EXPECT_FALSE(b.tmrTimer()->Enabled());
        ASSERT_FALSE(b.FadeBlends().empty());
        EXPECT_EQ(b.FadeBlends().back().alpha, 255);
        // Status 7 has no picture: the window keeps what it shows.
        const ui::Pixel shown = b.Canvas()->At(40, 15);
        b.ClearFadeBlends();
        b.SetStatus(7);
        sys->RunFor(100);
        EXPECT_TRUE(b.FadeBlends().empty());
        EXPECT_EQ(b.Canvas()->At(40, 15), shown);
        EXPECT_FALSE(b.tmrTimer()->Enabled());
        buttons.clear();
    }
}

TEST_F(ButtonRedrawTest, RefreshFalseKeepsTheOldLookAndRegionUntilTrue) {
    ctlButton& b = Add(20, 20, 80, 30);
    ShowForm();
    const platform::draw::Dib* before = b.StatePicture(0);
    auto old = platform::draw::Dib::Copy(*before);
    const ui::Region oldRegion = *sys->WindowRegion(b.hWnd());
    b.SetRefresh(false);
    b.SetStyle(3);
    b.SetShowCorner(false);
    EXPECT_TRUE(SamePixels(b.StatePicture(0), old.get()));
    EXPECT_EQ(*sys->WindowRegion(b.hWnd()), oldRegion);
    b.SetRefresh(true);
    EXPECT_FALSE(SamePixels(b.StatePicture(0), old.get()));
    EXPECT_EQ(*sys->WindowRegion(b.hWnd()), ui::Region::FromRect(0, 0, 81, 31));
}

TEST_F(ButtonRedrawTest, ACheckedButtonLooksPressedInEveryState) {
    ctlButton& b = Add(20, 20, 80, 30);
    b.SetMode(ucModeCheckBox);
    auto pressed = platform::draw::Dib::Copy(*b.StatePicture(2));
    ASSERT_FALSE(SamePixels(b.StatePicture(0), pressed.get()));
    b.SetChecked(true);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(SamePixels(b.StatePicture(k), pressed.get())) << k;
    ShowForm();
    MoveTo(At(b));
    MoveTo({5, 5});
    EXPECT_EQ(b.Canvas()->At(40, 15) & 0xFFFFFF, pressed->PixelAt(40, 15) & 0xFFFFFF);
}

// A re-render draws the picture shown at once and the others on their first
// use; those still show the look of that re-render when the look changed
// meanwhile without one (Alignment redraws without re-rendering).
TEST_F(ButtonRedrawTest, AStatePictureDrawnLaterShowsTheLookOfTheLastReRender) {
    ctlButton& b = Add(20, 20, 80, 30);
    ctlButton& same = Add(20, 20, 80, 30);
    for (ctlButton* c : {&b, &same}) c->SetCaption("Caption");
    b.SetAlignment(0);
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(SamePixels(b.StatePicture(k), same.StatePicture(k))) << k;
    b.SetCaption("Caption");
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(SamePixels(b.StatePicture(k), same.StatePicture(k))) << k;
}

TEST_F(ButtonRedrawTest, RegionSquaresTheCornersOfEachBorderKind) {
    // Squared corners: top-left, top-right, bottom-left, bottom-right.
    struct Case {
        std::int32_t border;
        bool tl, tr, bl, br;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 1, 0, 1, 0}, {3, 1, 1, 0, 0}, {4, 0, 1, 0, 1},
                          {5, 0, 0, 1, 1}, {6, 1, 1, 1, 1}, {7, 1, 1, 1, 1}, {8, 1, 1, 0, 0}, {9, 0, 0, 0, 0},
                          {42, 0, 0, 0, 0}};
    // The quadrants meet at (40, 16): 40.5 and 15.5 rounded half to even.
    ctlButton& b = Add(20, 20, 80, 30);
    const int W = 80, H = 30, cx = 40, cy = 16;
    using R = ui::Region;
    for (bool corner : {true, false}) {
        b.SetShowCorner(corner);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "corner " << corner << " border " << c.border);
            b.SetShowBorder(c.border);
            const ui::Region* r = sys->WindowRegion(b.hWnd());
            ASSERT_NE(r, nullptr);
            R want = R::FromRect(0, 0, W + 1, H + 1);
            if (corner) {
                want = R::RoundRect(0, 0, W + 1, H + 1, 3, 3);
                if (c.tl) want = want.United(R::FromRect(0, 0, cx, cy));
                if (c.tr) want = want.United(R::FromRect(cx, 0, W + 1, cy));
                if (c.bl) want = want.United(R::FromRect(0, cy, cx, H + 1));
                if (c.br) want = want.United(R::FromRect(cx, cy, W + 1, H + 1));
            }
            EXPECT_EQ(*r, want);
        }
    }
}

TEST_F(ButtonRedrawTest, RoundedCornersShowTheFormBeneath) {
    // On the composed form: with rounded corners the four corner pixels of
    // the button are the form's, their neighbours the button's; squared
    // corners (ShowBorder 6) are the button's own.
    ctlButton& b = Add(20, 20, 80, 30);
    b.SetBackColor(0x2040C0);
    ShowForm();
    const ui::Surface bare = sys->Compose(form->hWnd());
    const int W = 80, H = 30;
    for (std::int32_t border : {0, 6}) {
        SCOPED_TRACE(::testing::Message() << "border " << border);
        b.SetShowBorder(border);
        sys->DoEvents();
        const ui::Surface s = sys->Compose(form->hWnd());
        const ui::Surface mine = sys->Compose(b.hWnd());
        for (const ui::Point c : {ui::Point{0, 0}, ui::Point{W - 1, 0}, ui::Point{0, H - 1}, ui::Point{W - 1, H - 1}}) {
            const int dx = c.x == 0 ? 1 : -1;
            const ui::Pixel at = s.At(20 + c.x, 20 + c.y) & 0xFFFFFF;
            if (border == 0) {
                EXPECT_EQ(at, bare.At(20 + c.x, 20 + c.y) & 0xFFFFFF) << c.x << "," << c.y;
                EXPECT_NE(at, b.StatePicture(0)->PixelAt(c.x, c.y) & 0xFFFFFF) << c.x << "," << c.y;
            } else {
                EXPECT_EQ(at, b.StatePicture(0)->PixelAt(c.x, c.y) & 0xFFFFFF) << c.x << "," << c.y;
            }
            EXPECT_EQ(s.At(20 + c.x + dx, 20 + c.y) & 0xFFFFFF, mine.At(c.x + dx, c.y) & 0xFFFFFF)
                << c.x << "," << c.y;
        }
    }
}

TEST_F(ButtonRedrawTest, AControlOfSizeZeroStillGetsARegion) {
    ctlButton& b = Add(20, 20, 80, 30);
    b.MovePixels(20, 20, 0, 0);
    const ui::Region* r = sys->WindowRegion(b.hWnd());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(b.StatePicture(0), nullptr);
    b.SetShowCorner(false);
    EXPECT_TRUE(sys->WindowRegion(b.hWnd())->Contains(0, 0));
}

TEST_F(ButtonRedrawTest, FlashShowsAStateThenFadesBackToNormal) {
    ctlButton& b = Faded();
    b.FlashButton(2, 200);
    EXPECT_EQ(b.Status(), 2);
    sys->RunFor(150);
    EXPECT_EQ(b.Status(), 2);
    EXPECT_EQ(b.FadeBlends().back().status, 2);
    sys->RunFor(60);
    EXPECT_EQ(b.Status(), 0);
    sys->RunFor(1500);
    EXPECT_EQ(b.FadeBlends().back().status, 0);
    EXPECT_EQ(b.FadeBlends().back().alpha, 255);
    EXPECT_FALSE(b.tmrTimerHover()->Enabled());
    // A second flash before the first ends restarts the timer.
    b.FlashButton(1, 100);
    sys->RunFor(50);
    b.FlashButton(2, 100);
    sys->RunFor(80);
    EXPECT_EQ(b.Status(), 2);
    sys->RunFor(30);
    EXPECT_EQ(b.Status(), 0);
}

// A rise takes ten steps 5 ms apart and ends on the value 5 ms after the
// last. A screen shows one picture a frame: only the steps that would stay
// a whole frame are drawn, pumped and presented; between them the thread
// pauses without waiting for input.
TEST_F(ButtonRedrawTest, AValueRiseDrawsOnlyTheStepsThatStayAFrameOnTheScreen) {
    host.RecordPresentation(true);
    ctlButton& b = Add(20, 20, 80, 30);
    ShowForm();
    const ui::Hwnd top = sys->RootWindow(b.hWnd());
    std::vector<double> seen;
    std::vector<std::uint32_t> ticks;
    const std::uint32_t task = sys->AddPumpTask([&] {
        seen.push_back(b.Value());
        ticks.push_back(host.TickCount());
    });
    const struct {
        const char* what;
        std::uint32_t frame;
        bool pictureFresh;  // the last picture was drawn just before the rise
        std::vector<double> drawn;
        std::vector<std::uint32_t> at;  // ms after the rise began
        double max = 100;
    } cases[] = {
        {"60 Hz after a fresh picture: half-way and the value", 16, true, {49.5, 100}, {20, 50}},
        {"60 Hz after an old picture: the first step too", 16, false, {9.9, 49.5, 100}, {0, 20, 50}},
        {"a frame as short as a step: each step the last one has had its frame",
         5,
         true,
         {19.8, 29.7, 39.6, 49.5, 59.4, 69.3, 79.2, 89.1, 99, 100},
         {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
        // A long run's report: past the first step, which makes the fill
        // appear, the fill moves by less than a pixel a step.
        {"a rise whose later steps move the fill by no pixel: the first step and the value",
         16,
         false,
         {9.9, 100},
         {0, 50},
         100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetFrameInterval(c.frame);
        b.SetMax(c.max);
        b.SetValue(0);
        if (!c.pictureFresh) host.Advance(100);
        seen.clear();
        ticks.clear();
        host.ClearPresented();
        const std::uint32_t start = host.TickCount();
        const int waits = host.WaitCount();
        b.SetValue(100);
        EXPECT_EQ(host.TickCount() - start, 50u);
        // Its pauses are pauses: the input waits for the steps' own pumps.
        EXPECT_EQ(host.WaitCount(), waits);
        ASSERT_EQ(seen.size(), c.drawn.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i], c.drawn[i], 1e-9) << i;
            EXPECT_EQ(ticks[i] - start, c.at[i]) << i;
        }
        std::size_t presents = 0;
        for (const auto& rec : host.Presented()) presents += rec.window == top;
        EXPECT_EQ(presents, c.drawn.size());
        EXPECT_EQ(b.RedrawRequests().back().reason, "Value");
        // The screen ends on the value.
        const ui::Surface whole = sys->Compose(top);
        const ui::Surface& shown = host.Shown(top);
        ASSERT_EQ(shown.Width(), whole.Width());
        for (int y = 0; y < whole.Height(); y += 2)
            for (int x = 0; x < whole.Width(); x += 2) ASSERT_EQ(shown.At(x, y), whole.At(x, y)) << x << "," << y;
    }
    sys->RemovePumpTask(task);
}

// A press fades the form's buttons, and the click comes in the pump of that
// fade step: a task run from the click (a conversion, its status bar's
// reports) runs there. A step of a rise drawn there is not presented before
// the next is drawn over it, so only the value is drawn, at the same time.
TEST_F(ButtonRedrawTest, ARiseInsideTheClickOfAnotherButtonDrawsOnlyTheValue) {
    host.RecordPresentation(true);
    host.SetFrameInterval(16);
    ctlButton& starter = Add(20, 60, 80, 30);
    ctlButton& bar = Add(20, 20, 80, 30);
    ShowForm();
    const ui::Hwnd top = sys->RootWindow(bar.hWnd());
    std::vector<double> seen;
    std::uint32_t start = 0, took = 0;
    starter.Click.Connect([&] {
        const std::uint32_t task = sys->AddPumpTask([&] { seen.push_back(bar.Value()); });
        start = host.TickCount();
        bar.SetValue(100);
        took = host.TickCount() - start;
        sys->RemovePumpTask(task);
    });
    MoveTo(At(starter));
    host.Advance(100);
    // Press and release arrive together, as a quick click's do.
    host.Press(ui::MouseButton::Left);
    host.Release(ui::MouseButton::Left);
    sys->DoEvents();
    ASSERT_NE(start, 0u) << "the click ran";
    EXPECT_EQ(took, 50u);
    // No pump ran between the start and the value: the fade's pump is the
    // one running the click.
    EXPECT_TRUE(seen.empty());
    sys->DoEvents();
    const ui::Surface whole = sys->Compose(top);
    const ui::Surface& shown = host.Shown(top);
    ASSERT_EQ(shown.Width(), whole.Width());
    for (int y = 0; y < whole.Height(); y += 2)
        for (int x = 0; x < whole.Width(); x += 2) ASSERT_EQ(shown.At(x, y), whole.At(x, y)) << x << "," << y;
    std::vector<std::string> rise;
    for (const auto& r : bar.RedrawRequests())
        if (r.reason.rfind("Value", 0) == 0) rise.push_back(r.reason);
    EXPECT_EQ(rise, (std::vector<std::string>{"Value"}));
}

TEST_F(ButtonRedrawTest, ValueClampsFallsAndRefusals) {
    struct Case {
        const char* what;
        double max, from, to;
        double stored;
        std::size_t redraws;  // requests made by the assignment
        bool marked;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"small rise", 100, 0, 1.4, 1.4, 1, true},
        {"fall", 100, 100, 0, 0, 1, true},
        {"above Max", 100, 99.5, 150, 100, 1, true},
        {"negative", 100, 10, -5, 0, 1, true},
        {"above Max again", 100, 100, 150, 100, 1, true},
        {"same value", 100, 40, 40, 40, 0, false},
        {"NaN", 100, 40, nan, 40, 0, false},
        {"infinity", 100, 40, inf, 40, 0, false},
        {"negative Max", -10, 0, 5, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctlButton& b = Add(20, 20, 80, 30);
        b.SetMax(c.max);
        if (c.from != 0) b.SetValue(c.from);
        b.ClearRedrawRequests();
        b.ClearMarkedKeys();
        b.SetValue(c.to);
        EXPECT_EQ(b.Value(), c.stored);
        EXPECT_EQ(b.RedrawRequests().size(), c.redraws);
        EXPECT_EQ(!b.MarkedKeys().empty(), c.marked);
    }
}

TEST_F(ButtonRedrawTest, MaxPullsTheValueDownAndANegativeMaxDrawsNoFill) {
    ctlButton& b = Add(20, 20, 80, 30);
    b.SetValue(80);
    b.ClearMarkedKeys();
    b.SetMax(50);
    EXPECT_EQ(b.Value(), 50);
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"Value", "Max"}));
    EXPECT_EQ(b.RedrawRequests().back(), (RedrawRequest{"Max", 0, true, 1, true}));
    auto filled = platform::draw::Dib::Copy(*b.StatePicture(0));
    b.SetMax(-10);
    EXPECT_EQ(b.Value(), 0);
    b.SetValue(30);
    EXPECT_EQ(b.Value(), 0);
    b.SetMax(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(b.Max(), -10);
    // With no value there is no fill: the face differs from the half-filled one.
    EXPECT_FALSE(SamePixels(b.StatePicture(0), filled.get()));
    b.SetMin(7);
    EXPECT_EQ(b.RedrawRequests().back(), (RedrawRequest{"Min", 0, true, 1, true}));
}

TEST_F(ButtonRedrawTest, AGdiPlusSessionSpansEachRenderAndAFailedStartSwitchesItOff) {
    ctlButton& b = Add(20, 20, 80, 30);
    const int open = platform::draw::gdip::OpenSessions();
    b.SetUseGDIPlus(true);
    EXPECT_TRUE(b.UseGDIPlus());
    EXPECT_EQ(platform::draw::gdip::OpenSessions(), open);
    platform::draw::SetGdiPlusUnavailable(true);
    b.SetUseGDIPlus(false);
    b.ClearMarkedKeys();
    b.SetUseGDIPlus(true);
    platform::draw::ResetDrawSwitches();
    EXPECT_FALSE(b.UseGDIPlus());
    // The setter marked it; the failed start did not mark it again.
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"UseGDIPlus"}));
    EXPECT_NE(b.StatePicture(0), nullptr);
    EXPECT_EQ(platform::draw::gdip::OpenSessions(), open);
}

TEST_F(ButtonRedrawTest, AHandlerThatSetsPropertiesInsideAFadeStepRestartsTheFade) {
    ctlButton& b = Faded();
    int sets = 0;
    const std::uint32_t task = sys->AddPumpTask([&] {
        if (b.tmrTimer()->Enabled() && sets < 3) {
            ++sets;
            b.SetCaption("第" + std::to_string(sets) + "次");
            b.SetStatus(sets % 2);
        }
    });
    MoveTo(At(b));
    sys->RunFor(2000);
    sys->RemovePumpTask(task);
    EXPECT_EQ(sets, 3);
    EXPECT_EQ(b.Caption(), "第3次");
    EXPECT_FALSE(b.tmrTimer()->Enabled());
    EXPECT_EQ(b.FadeBlends().back().alpha, 255);
    EXPECT_EQ(b.FadeBlends().back().status, b.Status());
}

// A press resets every button of the form to its normal state. One resting
// there already shows its picture at once, unchanged, with no fade running; a
// button still fading back fades on; the pressed one fades to its pressed look.
TEST_F(ButtonRedrawTest, APressShowsTheRestingButtonsAtOnceAndFadesTheOthers) {
    ctlButton& pressed = Add(20, 20, 80, 30);
    ctlButton& resting = Add(120, 20, 80, 30);
    ctlButton& leaving = Add(220, 20, 80, 30);
    for (ctlButton* b : {&pressed, &resting, &leaving}) b->SetShowEffect(true);
    ShowForm();
    sys->RunFor(1500);
    const ui::Surface before = *resting.Canvas();
    // The pointer leaves `leaving` for `pressed`: it fades back to normal.
    MoveTo(At(leaving));
    sys->RunFor(400);
    MoveTo(At(pressed));
    sys->RunFor(30);
    ASSERT_TRUE(leaving.tmrTimer()->Enabled());
    for (ctlButton* b : {&pressed, &resting, &leaving}) b->ClearFadeBlends();
    Press();
    EXPECT_EQ(Alphas(resting.FadeBlends()), (std::vector<std::int32_t>{255}));
    EXPECT_FALSE(resting.tmrTimer()->Enabled());
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x)
            ASSERT_EQ(resting.Canvas()->At(x, y), before.At(x, y)) << x << "," << y;
    EXPECT_TRUE(leaving.tmrTimer()->Enabled());
    EXPECT_TRUE(pressed.tmrTimer()->Enabled());
    sys->RunFor(1500);
    Release();
    ASSERT_GT(leaving.FadeBlends().size(), 3u);
    EXPECT_EQ(leaving.FadeBlends().front().alpha, 3);
    EXPECT_EQ(leaving.Canvas()->At(40, 15) & 0xFFFFFF, leaving.StatePicture(0)->PixelAt(40, 15) & 0xFFFFFF);
    EXPECT_EQ(pressed.Canvas()->At(40, 15) & 0xFFFFFF, pressed.StatePicture(2)->PixelAt(40, 15) & 0xFFFFFF);
}

TEST_F(ButtonRedrawTest, AFormThatUnloadsDuringAFadeEndsIt) {
    ctlButton& b = Faded();
    MoveTo(At(b));
    bool unloaded = false;
    const std::uint32_t task = sys->AddPumpTask([&] {
        if (!unloaded && b.FadeAlpha() > 40) {
            unloaded = true;
            buttons.clear();
            form->Unload();
        }
    });
    sys->RunFor(500);
    sys->RemovePumpTask(task);
    EXPECT_TRUE(unloaded);
}

}  // namespace
}  // namespace vyx::controls::testing
