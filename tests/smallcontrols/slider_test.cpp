// The slider's value model, layout, mouse handling and stored properties.
#include <cmath>

#include "controls/small/slider.h"
#include "tests/smallcontrols/small_fixture.h"

namespace vyx::controls::testing {
namespace {

// Checks how ctlSlider turns values into thumb positions and back, which events it raises and in
// what order, and what it saves and loads. Make creates a slider, loads it from a bag or with
// defaults, and Record then connects handlers that append each event's name to `events`. Tests
// clear that list before the step they examine and compare it whole, so a changed order or an
// extra event fails. With the default limits of 0 and 100, a 100 pixel slider has 92 pixels of
// travel for its 8 pixel thumb.
class SliderTest : public SmallControlTest {
protected:
    std::unique_ptr<ctlSlider> s;

    // Replacing `s` destroys the slider from an earlier call, so references to it end here.
    ctlSlider& Make(int width = 100, int height = 16, const ui::PropertyBag* stored = nullptr) {
        s = std::make_unique<ctlSlider>();
        EXPECT_TRUE(s->Create(form.hWnd(), &form, "ctlSlider1", 10, 10, static_cast<float>(width),
                              static_cast<float>(height)));
        if (stored) s->Load(*stored);
        else s->LoadNew();
        Record(*s);
        return *s;
    }
    // The handlers refer to the fixture's own list, so several sliders made in one test write to
    // the same record.
    void Record(ctlSlider& c) {
        c.ValueChanged.Connect([this] { events.push_back("ValueChanged"); });
        c.ArrivedFirst.Connect([this] { events.push_back("ArrivedFirst"); });
        c.ArrivedLast.Connect([this] { events.push_back("ArrivedLast"); });
        c.Click.Connect([this] { events.push_back("Click"); });
        c.MouseDown.Connect([this](std::int16_t&) { events.push_back("MouseDown"); });
        c.MouseUp.Connect([this](std::int16_t&) { events.push_back("MouseUp"); });
        c.MouseMove.Connect([this](std::int16_t&, std::int16_t&, float&, float&) { events.push_back("MouseMove"); });
    }
    void TearDown() override {
        s.reset();
        SmallControlTest::TearDown();
    }
};

using Names = std::vector<std::string>;

TEST_F(SliderTest, PrecisionRoundsHalvesToEven) {
    struct Case {
        int precision;
        double in, stored;
    } cases[] = {{1, 2.5, 2}, {1, 3.5, 4}, {2, 2.5, 2}, {2, 3.5, 4}, {1, 7.49, 7}, {0, 5.4, 5.4}, {3, 0.25, 0.25}};
    for (const Case& c : cases) {
        // A new slider per case keeps the last accepted value of one case from influencing the
        // next.
        ctlSlider& sl = Make();
        sl.SetPrecision(c.precision);
        sl.SetValue(c.in);
        EXPECT_EQ(sl.Value(), c.stored) << "precision " << c.precision << " value " << c.in;
    }
}

TEST_F(SliderTest, SameWholeValueIsAShortCut) {
    ctlSlider& sl = Make();
    sl.SetPrecision(0);
    sl.SetValue(5.4);
    EXPECT_EQ(events, Names{"ValueChanged"});
    int thumb = sl.ThumbLeft(), draws = sl.DrawCount();
    events.clear();
    // The slider remembers the whole part of the last accepted value. A whole number equal to it
    // is stored, but skips the event, the thumb and the redraw.
    sl.SetValue(5.0);  // whole 5 was the last accepted value
    EXPECT_EQ(sl.Value(), 5.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sl.ThumbLeft(), thumb);
    EXPECT_EQ(sl.DrawCount(), draws) << "no redraw";
    sl.SetValue(5.6);
    EXPECT_EQ(events, Names{"ValueChanged"});
    // Precision does not round the current value again.
    sl.SetPrecision(1);
    EXPECT_EQ(sl.Value(), 5.6);
}

TEST_F(SliderTest, LimitsMoveTheValueWithTheirEvents) {
    ctlSlider& sl = Make();
    sl.SetValue(10);
    events.clear();
    // Raising Min above the value pulls the value along. The change is reported before the arrival
    // at the limit.
    sl.SetMin(20);
    EXPECT_EQ(sl.Value(), 20);
    EXPECT_EQ(events, (Names{"ValueChanged", "ArrivedFirst"}));
    sl.SetValue(100);
    events.clear();
    sl.SetMax(50);
    EXPECT_EQ(sl.Value(), 50);
    EXPECT_EQ(events, (Names{"ValueChanged", "ArrivedLast"}));
    events.clear();
    // A limit that would meet or cross the other one is ignored without an event: Max 20 equals
    // Min, and Max 5 lies below it.
    sl.SetMax(20);  // not above Min
    sl.SetMax(5);
    sl.SetMin(50);  // not below Max
    EXPECT_EQ(sl.Max(), 50);
    EXPECT_EQ(sl.Min(), 20);
    EXPECT_EQ(sl.ValueRange(), 30);
    EXPECT_TRUE(events.empty());
    // Clamping.
    sl.SetValue(-1e9);
    EXPECT_EQ(sl.Value(), 20);
    sl.SetValue(1e9);
    EXPECT_EQ(sl.Value(), 50);
}

// The nested call finishes inside the first one's event. At 40 the handler's condition no longer
// holds, which ends the recursion after two events.
TEST_F(SliderTest, AHandlerMaySetTheValueAgain) {
    ctlSlider& sl = Make();
    sl.ValueChanged.Connect([&] {
        if (sl.Value() == 30) sl.SetValue(40);
    });
    sl.SetValue(30);
    EXPECT_EQ(sl.Value(), 40);
    EXPECT_EQ(events, (Names{"ValueChanged", "ValueChanged"}));
}

TEST_F(SliderTest, MainWindowSequenceRaisesNothing) {
    ui::PropertyBag bag;
    bag.WriteProperty("Orientation", std::int32_t{1}, std::int32_t{0});
    bag.WriteProperty("RailStyle", std::int32_t{98}, std::int32_t{2});
    bag.WriteProperty("SliderStyle", std::int32_t{98}, std::int32_t{4});
    bag.WriteProperty("Min", std::int32_t{10}, std::int32_t{0});
    bag.WriteProperty("Max", std::int32_t{1000}, std::int32_t{100});
    bag.WriteProperty("Value", 100.0, 0.0);
    // 100 lies 90 / 990 of the way from 10 to 1000. The travel is 200 - 16 = 184, so the top is
    // 184 - 16.7, which gives 167.
    ctlSlider& sl = Make(8, 200, &bag);
    int thumbTop = sl.ThumbTop();
    EXPECT_EQ(thumbTop, 167);
    sl.SetMax(500);
    sl.SetMin(20);
    // 100 is already the last whole value, so the short cut applies and the thumb is not moved.
    // Worked out anew for 20..500 it would stand near 153.
    sl.SetValue(100);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sl.ThumbTop(), thumbTop) << "the thumb keeps the place of 10..1000";
    EXPECT_EQ(sl.ValueRange(), 480);
}

TEST_F(SliderTest, RailAndTravelOnAHundredPixels) {
    ctlSlider& sl = Make(100, 40);
    // The height of 40 asked for is not kept: the slider fixes its size across the rail to that of
    // the thumb.
    EXPECT_EQ(sl.ScaleHeight(), 16) << "a horizontal slider is as high as its thumb";
    EXPECT_EQ(sl.RailRect(), (ui::Rect{2, 6, 98, 10}));
    sl.SetValue(100);
    EXPECT_EQ(sl.ThumbLeft(), 92);
    sl.SetValue(50);
    EXPECT_EQ(sl.ThumbLeft(), 46);
    // A vertical slider: Min at the bottom.
    sl.SetOrientation(1);
    // The turned thumb is 8 high, so 108 pixels leave a travel of 100.
    sl.MovePixels(10, 10, 50, 108);
    EXPECT_EQ(sl.ScaleWidth(), 16);
    EXPECT_EQ(sl.ThumbTop(), 50);  // 100 - 100 * 0.5
    EXPECT_EQ(sl.RailRect(), (ui::Rect{2, 4, 13, 103}));
}

// Loading a vertical slider keeps the thumb at 8 by 16, while SetOrientation at run time swaps it
// to 16 by 8, even when the orientation is already 1. The width follows the thumb, and the new top
// is 100 - 8 = 92.
TEST_F(SliderTest, LoadedAndRunTimeOrientationThumbs) {
    ui::PropertyBag bag;
    bag.WriteProperty("Orientation", std::int32_t{1}, std::int32_t{0});
    ctlSlider& loaded = Make(30, 100, &bag);
    EXPECT_EQ(loaded.ThumbWidth(), 8);
    EXPECT_EQ(loaded.ThumbHeight(), 16);
    loaded.MovePixels(10, 10, 30, 100);
    EXPECT_EQ(loaded.ScaleWidth(), 8);
    loaded.SetOrientation(1);
    EXPECT_EQ(loaded.ThumbWidth(), 16);
    EXPECT_EQ(loaded.ThumbHeight(), 8);
    EXPECT_EQ(loaded.ScaleWidth(), 16);
    EXPECT_EQ(loaded.ThumbTop(), 92) << "reset to the Min end";
}

TEST_F(SliderTest, ZeroSizedSliderTakesTheThumbsSize) {
    ctlSlider& sl = Make(0, 0);
    EXPECT_EQ(sl.ScaleWidth(), 8);
    EXPECT_EQ(sl.ScaleHeight(), 16);
    // The slider is exactly as long as its thumb, so turning a position into a value must not
    // divide by the travel of 0.
    Press(sl.hWnd(), 4, 4);  // no travel: the value from the position is 0
    Drag(sl.hWnd(), 6, 4);
    Lift(sl.hWnd(), 4, 4);
    EXPECT_EQ(sl.Value(), 0);
    ctlSlider& one = Make(1, 1);
    EXPECT_EQ(one.ScaleWidth(), 1);
    Press(one.hWnd(), 0, 0);
    Drag(one.hWnd(), 50, 0);
    Lift(one.hWnd(), 50, 0);
    // With one pixel the exact value is left open; it only has to stay within the limits.
    EXPECT_GE(one.Value(), 0);
    EXPECT_LE(one.Value(), 100);
}

TEST_F(SliderTest, PressDragAndReleaseEventOrder) {
    ctlSlider& sl = Make();
    // A press beside the thumb centres it there first: 96 - 4 = 92 is the end of the travel, so
    // the value is 100. The value events come before MouseMove, and MouseDown is last.
    Press(sl.hWnd(), 96, 8);  // on the rail at the far end
    EXPECT_EQ(sl.Value(), 100);
    EXPECT_EQ(events, (Names{"ValueChanged", "ArrivedLast", "MouseMove", "MouseDown"}));
    EXPECT_TRUE(sl.Dragging());
    events.clear();
    // The press left the pointer 4 pixels into the thumb, so 50 puts its left edge at 46, half of
    // 92.
    Drag(sl.hWnd(), 50, 8);  // grabbed at the middle of the thumb
    EXPECT_EQ(sl.Value(), 50);
    EXPECT_EQ(sl.ThumbLeft(), 46);
    EXPECT_EQ(events, (Names{"ValueChanged", "MouseMove"}));
    events.clear();
    Drag(sl.hWnd(), -300, 8);  // beyond the start: held at Min
    EXPECT_EQ(sl.ThumbLeft(), 0);
    EXPECT_EQ(sl.Value(), 0);
    EXPECT_EQ(events, (Names{"ValueChanged", "ArrivedFirst", "MouseMove"}));
    events.clear();
    // The release is inside the slider, so Click comes, and it comes before MouseUp.
    Lift(sl.hWnd(), 20, 8);
    EXPECT_EQ(events, (Names{"Click", "MouseUp"}));
    EXPECT_FALSE(sl.Dragging());
    events.clear();
    Lift(sl.hWnd(), 20, 8);  // a release without a press
    EXPECT_EQ(events, Names{"Click"});
}

TEST_F(SliderTest, PressOnTheThumbAndOnItsEdge) {
    ctlSlider& sl = Make();
    sl.SetValue(50);  // thumb 46..53
    events.clear();
    Press(sl.hWnd(), 47, 5);
    EXPECT_EQ(events, Names{"MouseDown"}) << "on the thumb only MouseDown";
    // The grip is kept during the drag: 57 - 1 = 56, with no jump to the thumb's middle.
    Drag(sl.hWnd(), 57, 5);  // grabbed 1 px right of the thumb's left edge
    EXPECT_EQ(sl.ThumbLeft(), 56);
    Lift(sl.hWnd(), 57, 5);
    sl.SetValue(50);
    events.clear();
    // The thumb covers 46..53, so 54 already counts as the rail and the thumb is centred there: 54
    // - 4 = 50.
    Press(sl.hWnd(), 54, 5);  // right edge: beside the thumb
    EXPECT_EQ(sl.ThumbLeft(), 50);
    EXPECT_EQ(events.back(), "MouseDown");
    EXPECT_EQ(events.front(), "ValueChanged");
    Lift(sl.hWnd(), 54, 5);
}

TEST_F(SliderTest, OtherButtonsAndDisabled) {
    ctlSlider& sl = Make();
    // Only the left button can start a drag or raise Click.
    Send(sl.hWnd(), ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, 90, 8);
    Send(sl.hWnd(), ui::WM_RBUTTONUP, 0, 90, 8);
    EXPECT_TRUE(events.empty()) << "a right press starts nothing";
    EXPECT_EQ(sl.Value(), 0);

    Press(sl.hWnd(), 4, 8);
    events.clear();
    // Left and right held: the thumb moves, the value does not.
    Send(sl.hWnd(), ui::WM_MOUSEMOVE, ui::MK_LBUTTON | ui::MK_RBUTTON, 60, 8);
    EXPECT_EQ(sl.ThumbLeft(), 56);
    EXPECT_EQ(sl.Value(), 0);
    EXPECT_EQ(events, Names{"MouseMove"});
    events.clear();
    // The left button is still down here, yet the drag is over, and no Click is raised for the
    // right one.
    Send(sl.hWnd(), ui::WM_RBUTTONUP, ui::MK_LBUTTON, 60, 8);
    EXPECT_EQ(events, Names{"MouseUp"}) << "any release ends a drag";

    sl.SetEnabled(false);
    events.clear();
    Press(sl.hWnd(), 90, 8);
    Drag(sl.hWnd(), 80, 8);
    Lift(sl.hWnd(), 80, 8);
    // A disabled slider ignores the press, so no drag begins, but plain moves and the left release
    // are still reported.
    EXPECT_EQ(events, (Names{"MouseMove", "Click"}));
    EXPECT_EQ(sl.Value(), 0);
}

// An orientation that is neither 0 nor 1 has no axis to read a position from, so the press assigns
// 0. The size must stay as it was, too.
TEST_F(SliderTest, OddOrientationDragAssignsZero) {
    ctlSlider& sl = Make();
    sl.SetMin(10);
    sl.SetOrientation(7);
    int w = sl.ScaleWidth(), h = sl.ScaleHeight();
    Press(sl.hWnd(), 50, 4);
    EXPECT_EQ(sl.Value(), 10) << "0 clamped to Min";
    Lift(sl.hWnd(), 50, 4);
    EXPECT_EQ(sl.ScaleWidth(), w);
    EXPECT_EQ(sl.ScaleHeight(), h);
}

// SetValue returns false only for values it cannot take. Rounding at Precision 1 goes through a
// 32-bit whole number, so 3e9 is refused, being above 2147483647. With Precision 0 it is simply
// clamped to Max and accepted, as is minus infinity to Min.
TEST_F(SliderTest, BadValuesChangeNothing) {
    ctlSlider& sl = Make();
    sl.SetValue(42);
    events.clear();
    EXPECT_FALSE(sl.SetValue(std::nan("")));
    EXPECT_FALSE(sl.SetValue(3e9)) << "beyond 32 bits at Precision 1";
    EXPECT_EQ(sl.Value(), 42);
    EXPECT_TRUE(events.empty());
    sl.SetPrecision(0);
    EXPECT_TRUE(sl.SetValue(3e9));
    EXPECT_EQ(sl.Value(), 100);
    EXPECT_TRUE(sl.SetValue(-INFINITY));
    EXPECT_EQ(sl.Value(), 0);
    // A negative Precision does not round either.
    sl.SetPrecision(-4);
    EXPECT_TRUE(sl.SetValue(12.75));
    EXPECT_EQ(sl.Value(), 12.75);
}

// The setters refuse equal limits, but a property bag can contain them. With a range of 0, placing
// the thumb and reading it back must not divide by that range, and any value ends at 5.
TEST_F(SliderTest, StoredEqualLimitsAreSurvived) {
    ui::PropertyBag bag;
    bag.WriteProperty("Min", std::int32_t{5}, std::int32_t{0});
    bag.WriteProperty("Max", std::int32_t{5}, std::int32_t{100});
    bag.WriteProperty("Value", 5.0, 0.0);
    ctlSlider& sl = Make(100, 16, &bag);
    EXPECT_EQ(sl.ValueRange(), 0);
    sl.SetValue(9);
    EXPECT_EQ(sl.Value(), 5);
    Press(sl.hWnd(), 80, 8);
    Drag(sl.hWnd(), 10, 8);
    Lift(sl.hWnd(), 10, 8);
    EXPECT_EQ(sl.Value(), 5);
}

TEST_F(SliderTest, PropertiesSaveInTheirOrderWithoutDefaults) {
    ctlSlider& sl = Make();
    EXPECT_EQ(sl.Save().Count(), 0u) << "a new control stores nothing";
    EXPECT_TRUE(sl.ChangedProperties().empty());

    auto bitmap = platform::draw::DeviceContext::CreateCompatibleBitmap(4, 4);
    sl.SetBackColor(0x102030);
    sl.SetEnabled(false);
    sl.SetSliderIcon(platform::draw::Picture::FromDib(bitmap));
    sl.SetRailStyle(98);
    sl.SetSliderStyle(98);
    sl.SetShowValueTip(true);
    sl.SetTipString("x");
    sl.SetTipAddString(" / 10 s");
    // Max goes up first, then Min rises and takes the value from 0 to 20 before it is set to 100.
    sl.SetMax(500);
    sl.SetMin(20);
    sl.SetValue(100);
    sl.Setpadding(5);
    sl.SetTransparent(128);
    sl.SetTransparentBack(true);
    sl.SetPrecision(2);
    sl.SetForeColor(0xFF);
    sl.SetOrientation(1);
    // Only three setters mark a change.
    EXPECT_EQ(sl.ChangedProperties(), (std::set<std::string>{"Transparent", "TransparentBack", "ForeColor"}));

    ui::PropertyBag bag = sl.Save();
    // Save uses its own fixed order: Orientation comes fourth here although it was set last.
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"BackColor", "Enabled", "SliderIcon", "Orientation", "RailStyle",
                                                    "SliderStyle", "ShowValueTip", "TipString", "TipAddString", "Min",
                                                    "Max", "Value", "Padding", "Transparent", "TransparentBack",
                                                    "Precision", "ForeColor"}));
    // The bag goes through its serialized form, so the picture's bytes must survive as well as
    // numbers and text.
    auto back = ui::PropertyBag::Parse(bag.Serialize());
    ASSERT_TRUE(back);
    events.clear();
    // This destroys the slider behind `sl`; the comparison below uses the bag saved from it.
    ctlSlider& again = Make(100, 16, &*back);
    EXPECT_EQ(again.Save(), bag);
    EXPECT_EQ(again.Value(), 100);
    EXPECT_EQ(again.ValueRange(), 480);
    // The last whole value is restored with Value, so the short cut for equal values works right
    // after loading.
    EXPECT_EQ(again.LastWholeValue(), 100);
    ASSERT_TRUE(again.SliderIcon());
    EXPECT_EQ(again.SliderIcon()->WidthPixels(), 4);
    EXPECT_TRUE(events.empty()) << "loading raises nothing";
}

// A stored entry that does not fit its property leaves that property at its default, and the
// others still load. Max is a 32-bit whole number and cannot take 3e9, and Transparent does not
// accept 300.
TEST_F(SliderTest, UnreadableStoredValuesKeepTheirFields) {
    ui::PropertyBag bag;
    bag.WriteProperty("Value", std::string("3e9"), std::string());
    bag.WriteProperty("Max", std::string("3e9"), std::string());
    bag.WriteProperty("Transparent", std::int32_t{300}, std::int32_t{0});
    bag.WriteProperty("SliderIcon", ui::Bytes{1, 2, 3}, ui::Bytes{});
    ctlSlider& sl = Make(100, 16, &bag);
    EXPECT_EQ(sl.Max(), 100);
    EXPECT_EQ(sl.Transparent(), 0);
    EXPECT_EQ(sl.SliderIcon(), nullptr) << "bytes that are no picture";
    // Loading does not clamp to Max 100. The next SetValue must cope with such a value and bring
    // it back into range.
    EXPECT_EQ(sl.Value(), 3e9) << "a Double holds it";
    sl.SetValue(50);
    EXPECT_EQ(sl.Value(), 50);
}

TEST_F(SliderTest, RealInputDragsThroughCapture) {
    ctlSlider& sl = Make();
    ui::Point origin = sys->ClientToScreen(sl.hWnd(), {0, 0});
    // 4, 8 lies on the thumb, which covers columns 0..7 at value 0, so the press grabs it.
    host.MoveMouse(origin.x + 4, origin.y + 8);
    host.Press();
    sys->DoEvents();
    EXPECT_TRUE(sl.Dragging());
    // The window gets this move only because the press captured the mouse; the thumb is held at
    // the far end.
    host.MoveMouse(origin.x + 500, origin.y + 200);  // far outside the window
    sys->DoEvents();
    EXPECT_EQ(sl.Value(), 100);
    host.Release();
    sys->DoEvents();
    EXPECT_FALSE(sl.Dragging());
    // MouseUp still comes through the capture, while Click depends on where the button is
    // released.
    EXPECT_EQ(events.back(), "MouseUp");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0) << "released outside";
}

}  // namespace
}  // namespace vyx::controls::testing
