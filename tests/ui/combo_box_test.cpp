// The layer's drop-down box, edit box additions, timer control and font object
// on the headless host.
#include <string>
#include <vector>

#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/font_object.h"
#include "platform/ui/timer_control.h"
#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

// Drives the controls by calls and by input: a test gives mouse moves, clicks and keys to the
// headless host, pumps them with DoEvents, and checks the state and the signals that came of it.
// Each ComboTest starts with an active form as the parent for its controls, and client points are
// turned into screen points for the host. Painting is checked by reading single pixels, and timers
// by running the system over a span of milliseconds. Two tests let a handler destroy the control
// that is raising the signal.
class ComboTest : public UiTest {
protected:
    Hwnd form = 0;
    void SetUp() override {
        UiTest::SetUp();
        form = Top(100, 100, 400, 400);
        sys->SetActiveWindow(form);
    }
    Point Screen(Hwnd h, Point p) { return sys->ClientToScreen(h, p); }
    // Takes a client point, as the host clicks in screen coordinates. The pump at the end means
    // the effects are there on return.
    void ClickAt(Hwnd h, Point client) {
        Point s = Screen(h, client);
        host.Click(s.x, s.y);
        sys->DoEvents();
    }
    // The window is updated first, so that pending painting is in the surface before it is read. A
    // window without a surface reads as 0.
    Pixel PixelAt(Hwnd h, int x, int y) {
        sys->UpdateWindow(h);
        Surface* s = sys->WindowSurface(h);
        return s ? s->At(x, y) : 0;
    }
};

TEST_F(ComboTest, EntriesListIndexAndText) {
    ComboBox box;
    ASSERT_TRUE(box.Create(form, 10, 10, 150, 22));
    int clicks = 0;
    box.Click.Connect([&] { ++clicks; });
    box.AddItem("B");
    // The second argument is the position. A goes before B, and 99 lies past the end, so C is
    // appended: the order is A, B, C.
    box.AddItem("A", 0);
    box.AddItem("C", 99);
    EXPECT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.List(0), "A");
    EXPECT_EQ(box.List(2), "C");
    EXPECT_EQ(box.List(3), "");
    EXPECT_EQ(box.List(-1), "");
    // Choosing by code raises Click, unlike setting the text below.
    box.SetListIndex(1);
    EXPECT_EQ(box.Text(), "B");
    EXPECT_EQ(clicks, 1);
    box.SetListIndex(7);  // outside: nothing
    EXPECT_EQ(box.ListIndex(), 1);
    // A box with an edit field keeps a text that is no entry, and the choice falls back to -1.
    box.SetText("free text");
    EXPECT_EQ(box.Text(), "free text");
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(clicks, 1) << "text by code raises no Click";
    box.Clear();
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(box.Text(), "");

    ComboBox list;  // without edit field
    ASSERT_TRUE(list.Create(form, 10, 50, 150, 22, false));
    list.AddItem("one");
    list.AddItem("two");
    // Without an edit field the text can only be that of an entry: an unknown one leaves it empty,
    // a known one chooses its entry.
    list.SetText("nothing");
    EXPECT_EQ(list.Text(), "");
    list.SetText("two");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Edit(), nullptr);
}

TEST_F(ComboTest, DroppedStateAsTheMessagesAnswerIt) {
    ComboBox box;
    ASSERT_TRUE(box.Create(form, 10, 10, 150, 22));
    for (int i = 0; i < 300; ++i) box.AddItem("entry " + std::to_string(i));
    EXPECT_EQ(sys->SendMessage(box.hWnd(), CB_GETDROPPEDSTATE), 0);
    sys->SendMessage(box.hWnd(), CB_SHOWDROPDOWN, 1);
    EXPECT_TRUE(box.DroppedDown());
    EXPECT_EQ(sys->SendMessage(box.hWnd(), CB_GETDROPPEDSTATE), 1);
    ASSERT_NE(box.PopupHwnd(), 0);
    const Rect pr = sys->WindowRect(box.PopupHwnd());
    const Rect br = sys->WindowRect(box.hWnd());
    EXPECT_EQ(pr.top, br.bottom) << "opens below the box";
    // With 300 entries the height follows from the visible rows, not from the number of entries.
    EXPECT_EQ(pr.Height(), box.MaxVisibleRows() * box.ItemHeight() + 2);
    // The wheel scrolls hundreds of entries; the list stops at its end.
    for (int i = 0; i < 200; ++i) sys->SendMessage(box.PopupHwnd(), WM_MOUSEWHEEL, MakeWParam(0, -WHEEL_DELTA), 0);
    // The top index stops where the last full page begins; with 10 visible rows that would be 290.
    EXPECT_EQ(box.TopIndex(), 300 - box.MaxVisibleRows());
    sys->SendMessage(box.hWnd(), CB_SHOWDROPDOWN, 0);
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(box.PopupHwnd(), 0);
    sys->DoEvents();
}

TEST_F(ComboTest, ChoosingAnEntryWithTheMouseRaisesClickAndCloses) {
    ComboBox box;
    ASSERT_TRUE(box.Create(form, 10, 10, 150, 22));
    for (const char* t : {"红", "绿", "蓝"}) box.AddItem(t);
    std::vector<std::string> chosen;
    box.Click.Connect([&] { chosen.push_back(box.Text()); });
    const Rect btn = box.ButtonRect();
    ClickAt(box.hWnd(), {(btn.left + btn.right) / 2, (btn.top + btn.bottom) / 2});
    ASSERT_TRUE(box.DroppedDown());
    const Rect e1 = box.EntryRect(1);
    // EntryRect is in the popup's client coordinates, so the point is converted through the popup,
    // not the box.
    Point s = Screen(box.PopupHwnd(), {e1.left + 5, e1.top + 3});
    host.MoveMouse(s.x, s.y);
    sys->DoEvents();
    // Hovering only highlights; the entry is chosen by the click below.
    EXPECT_EQ(box.HotIndex(), 1);
    // The highlighted entry is drawn in the highlight colour.
    EXPECT_EQ(PixelAt(box.PopupHwnd(), e1.right - 3, e1.top + 2) & 0xFFFFFFu,
              draw::ToPixel(draw::GetSysColor(draw::sys_color::Highlight)));
    host.Click(s.x, s.y);
    sys->DoEvents();
    EXPECT_FALSE(box.DroppedDown());
    // The handler records box.Text(), so this also checks that the text has changed by the time
    // Click is raised.
    EXPECT_EQ(chosen, std::vector<std::string>{"绿"});
    EXPECT_EQ(box.ListIndex(), 1);
    // A press outside closes without a choice.
    ClickAt(box.hWnd(), {(btn.left + btn.right) / 2, 5});
    ASSERT_TRUE(box.DroppedDown());
    host.Click(390, 490);
    sys->DoEvents();
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ComboTest, KeysMoveTheHighlightEnterChoosesAndReachesKeyPress) {
    ComboBox box;
    ASSERT_TRUE(box.Create(form, 10, 10, 150, 22));
    for (const char* t : {"a", "b", "c"}) box.AddItem(t);
    std::vector<int> keys;
    int clicks = 0;
    box.KeyPress.Connect([&](int& k) { keys.push_back(k); });
    box.Click.Connect([&] { ++clicks; });
    // The keys go to the window with the focus, which is the inner edit field for this kind of
    // box.
    box.Edit()->SetFocus();
    host.KeyDown(0x73);  // F4
    sys->DoEvents();
    ASSERT_TRUE(box.DroppedDown());
    // Nothing is highlighted at first, so the first Down goes to a and the second to b.
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_RETURN);
    host.Char(13);
    sys->DoEvents();
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(clicks, 1);
    host.Char('x');
    host.Char(13);
    sys->DoEvents();
    // F4 and the Down keys raise no KeyPress. The first 13 is the character of the Enter that
    // chose the entry, reported although the list took the key.
    EXPECT_EQ(keys, (std::vector<int>{13, 'x', 13}));
    EXPECT_EQ(box.Text(), "x") << "a chosen entry is selected whole";
    // Escape closes without a choice.
    host.KeyDown(0x73);
    host.KeyDown(VK_ESCAPE);
    sys->DoEvents();
    EXPECT_FALSE(box.DroppedDown());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboTest, ADropDownListReportsItsLostFocus) {
    ComboBox list;
    ASSERT_TRUE(list.Create(form, 10, 10, 120, 24, false));
    int lost = 0;
    list.LostFocus.Connect([&] { ++lost; });
    list.AddItem("a");
    sys->SetFocus(list.hWnd());
    list.ShowDropDown(true);
    ASSERT_TRUE(list.DroppedDown());
    sys->SetFocus(form);
    // Exactly one: neither opening the popup nor closing it may count as a further loss of focus.
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(list.DroppedDown());
}

TEST_F(ComboTest, HandlerDestroyingTheBoxOnClick) {
    auto box = std::make_unique<ComboBox>();
    ASSERT_TRUE(box->Create(form, 10, 10, 150, 22));
    box->AddItem("x");
    // Frees the box in the middle of its own mouse handling, so the code that raises Click must
    // not touch members afterwards.
    box->Click.Connect([&] { box.reset(); });
    box->ShowDropDown(true);
    const Rect e0 = box->EntryRect(0);
    Point s = Screen(box->PopupHwnd(), {e0.left + 3, e0.top + 3});
    host.Click(s.x, s.y);
    sys->DoEvents();
    EXPECT_EQ(box, nullptr);
    // Pumps once more, so that anything still queued for the destroyed windows is handled without
    // the box.
    sys->DoEvents();
}

TEST_F(ComboTest, EditBoxFontColoursFlatBorderAndMouseEvents) {
    EditBox edit;
    ASSERT_TRUE(edit.Create(form, 20, 20, 120, 24));
    // Each signal adds a mark, D and U with the button number, so one string checks both which
    // signals came and their order.
    std::string trace;
    edit.MouseDown.Connect([&](int b, int, float x, float) { trace += "D" + std::to_string(b) + ":" + std::to_string(static_cast<int>(x)) + " "; });
    edit.MouseMove.Connect([&](int, int, float, float) { trace += "M "; });
    edit.MouseUp.Connect([&](int b, int, float, float) { trace += "U" + std::to_string(b) + " "; });
    edit.Click.Connect([&] { trace += "C "; });
    edit.DblClick.Connect([&] { trace += "DC "; });
    ClickAt(edit.hWnd(), {30, 10});
    EXPECT_EQ(trace, "M D1:30 U1 C ");
    trace.clear();
    Point s = Screen(edit.hWnd(), {30, 10});
    // No time is advanced between the two clicks, so this press raises DblClick after MouseDown;
    // MouseUp and Click still follow.
    host.Click(s.x, s.y);  // the second press of a pair
    sys->DoEvents();
    EXPECT_EQ(trace, "M D1:30 DC U1 C ");
    trace.clear();
    // The wait keeps the next press from pairing with the earlier ones. The right button raises no
    // Click, and the pointer has not moved, so there is no M.
    host.Advance(2000);
    host.Press(MouseButton::Right);
    host.Release(MouseButton::Right);
    sys->DoEvents();
    EXPECT_EQ(trace, "D2:30 U2 ");

    edit.SetBackColor(0x00336699);
    edit.SetFlatBorder(true);
    EXPECT_TRUE(edit.FlatBorder());
    // The mask drops the top byte and leaves the colour. Column 100 lies inside the box, column 0
    // on its border.
    EXPECT_EQ(PixelAt(edit.hWnd(), 100, 12) & 0xFFFFFFu, draw::ToPixel(0x00336699));
    EXPECT_EQ(PixelAt(edit.hWnd(), 0, 12) & 0xFFFFFFu, draw::ToPixel(draw::GetSysColor(draw::sys_color::WindowFrame)))
        << "a flat single border";
    const int normal = edit.LineHeight();
    FontObject big;
    big.Size = 20.25f;
    edit.SetFont(big);
    EXPECT_EQ(edit.Font().Size, 20.25f);
    EXPECT_GT(edit.LineHeight(), normal);
}

TEST_F(ComboTest, TimerControlTicksOverItsOwnersTimer) {
    Hwnd owner = Top(0, 0, 10, 10);
    TimerControl t;
    t.SetOwner(owner);
    t.SetInterval(10);
    int ticks = 0;
    t.Timer.Connect([&] {
        if (++ticks == 2) t.SetInterval(30);  // applies from the next tick
    });
    sys->RunFor(25);
    EXPECT_EQ(ticks, 0) << "a stopped timer never ticks";
    t.SetEnabled(true);
    // Counted from enabling, ticks come at 10 and 20 ms. The second sets the interval to 30, so
    // the third is due at 50: 29 ms more bring nothing, one more brings it.
    sys->RunFor(20);
    EXPECT_EQ(ticks, 2);
    sys->RunFor(29);
    EXPECT_EQ(ticks, 2);
    sys->RunFor(1);
    EXPECT_EQ(ticks, 3);
    t.SetInterval(0);  // enabled, never fires
    sys->RunFor(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(t.Enabled());
    // A handler that destroys the timer.
    auto own = std::make_unique<TimerControl>();
    own->SetOwner(owner);
    own->SetInterval(5);
    // 20 ms would have room for four ticks of 5 ms, but after the first the object is gone and
    // none may follow.
    own->Timer.Connect([&] { own.reset(); });
    own->SetEnabled(true);
    sys->RunFor(20);
    EXPECT_EQ(own, nullptr);
    // A thread timer without owner window.
    TimerControl free;
    free.SetInterval(10);
    int freeTicks = 0;
    free.Timer.Connect([&] { ++freeTicks; });
    free.SetEnabled(true);
    // Ticks at 10, 20 and 30 fit into 35 ms; the same span after the stop must add none.
    sys->RunFor(35);
    free.SetEnabled(false);
    sys->RunFor(35);
    EXPECT_EQ(freeTicks, 3);
}

TEST(FontObjectTest, SizesWeightsAndTheDialogRecord) {
    FontObject f;
    EXPECT_EQ(f, AmbientFont());
    EXPECT_EQ(f.Name, "Trebuchet MS");
    f.Size = 9.75f;
    // A negative height in a LOGFONT means the character height, without the internal leading.
    EXPECT_EQ(f.ToLogFont().height, -13);  // 9.75 * 96 / 72 = 13
    // Bold and Weight move together: bold sets 700, a weight of 600 counts as bold and 400 does
    // not.
    f.SetBold(true);
    EXPECT_EQ(f.Weight, 700);
    f.SetWeight(600);
    EXPECT_TRUE(f.Bold);
    f.SetWeight(400);
    EXPECT_FALSE(f.Bold);
    f.Size = 10.5f;
    // The choice carries points, not the pixel height of ToLogFont, so the half point is kept.
    EXPECT_EQ(f.ToChoice().size, 10.5);
    EXPECT_EQ(FontSettingText(f.ToChoice()), "Trebuchet MS, 10.5, False, False, 0, False, False, 400");
    FontChoice c;
    c.name = "黑体";
    c.size = 12;
    c.charset = 134;
    c.weight = 700;
    c.bold = true;
    FontObject g = FontObject::FromChoice(c);
    EXPECT_EQ(g.Name, "黑体");
    EXPECT_EQ(g.Size, 12.0f);
    EXPECT_EQ(g.Charset, 134);
    EXPECT_TRUE(g.Bold);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
