// What the host is handed: only the parts of a top-level window that changed
// since the last present, one present per pump however many changes came
// before it, and pixels that, put together, are what composing the whole
// window gives.
#include <map>
#include <random>

#include "platform/draw/update_lock.h"
#include "ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class PresentTest : public UiTest {
protected:
    Hwnd top = 0, a = 0, b = 0;

    // A 200 x 150 window at (10, 10) with two children, presented once.
    void SetUp() override {
        UiTest::SetUp();
        host.RecordPresentation(true);
        top = Top(10, 10, 200, 150);
        a = Child(top, 20, 30, 40, 20);
        // `b` paints outside WM_PAINT, as the owner-drawn controls do: a part
        // of it invalidated is all that changed. (A paint through BeginPaint
        // may draw anywhere in its window and presents all of it.)
        WindowSystem* s = sys.get();
        b = Child(top, 120, 90, 50, 30, "Plain", [s](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            return m == WM_PAINT ? 0 : s->DefWindowProc(h, m, w, l);
        });
        sys->DoEvents();
        host.ClearPresented();
    }
    // Paints `h` in one colour and invalidates it, as a control's redraw does.
    void Paint(Hwnd h, Pixel colour, const Rect* part = nullptr) {
        Surface* s = sys->WindowSurface(h);
        if (part) s->FillRect(*part, colour);
        else s->Fill(colour);
        sys->InvalidateRect(h, part);
    }
    std::vector<Rect> PartsOfOnlyPresent() {
        const auto& p = host.Presented();
        EXPECT_EQ(p.size(), 1u);
        return p.empty() ? std::vector<Rect>{} : p.back().parts;
    }
    ::testing::AssertionResult ShownIsComposed() {
        const Surface& shown = host.Shown(top);
        const Surface whole = sys->Compose(top);
        if (shown.Width() != whole.Width() || shown.Height() != whole.Height())
            return ::testing::AssertionFailure() << "sizes differ";
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                if (shown.At(x, y) != whole.At(x, y))
                    return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PresentTest, AChangedChildPresentsItsRectangleOnceAPump) {
    for (int i = 0; i < 10; ++i) Paint(a, 0xFF0000FFu + static_cast<Pixel>(i));
    EXPECT_TRUE(host.Presented().empty()) << "nothing before the pump";
    sys->DoEvents();
    EXPECT_EQ(PartsOfOnlyPresent(), (std::vector<Rect>{{20, 30, 60, 50}}));
    EXPECT_TRUE(ShownIsComposed());

    // Nothing changed: nothing presented.
    host.ClearPresented();
    sys->DoEvents();
    EXPECT_TRUE(host.Presented().empty());
}

TEST_F(PresentTest, EachKindOfChangePresentsWhatItUncovers) {
    Hwnd grand = Child(a, 30, 10, 40, 40);  // reaches out of `a` to the right and below
    sys->DoEvents();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<Rect> parts;
    };
    const Rect inGrand{5, 2, 9, 6};
    const std::vector<Case> cases = {
        {"part of a child", [&] { Paint(b, 0xFF00FF00u, &inGrand); }, {{125, 92, 129, 96}}},
        {"grandchild cut to its parent", [&] { Paint(grand, 0xFF123456u); }, {{50, 40, 60, 50}}},
        {"two children apart", [&] { Paint(a, 1), Paint(b, 2); }, {{20, 30, 60, 50}, {120, 90, 170, 120}}},
        {"moved child: old and new place", [&] { sys->MoveWindow(b, 120, 10, 50, 30); },
         {{120, 90, 170, 120}, {120, 10, 170, 40}}},
        {"hidden child", [&] { sys->ShowWindow(a, SW_HIDE); }, {{20, 30, 60, 50}}},
        {"text of the window only", [&] { sys->SetWindowText(top, "新"); }, {}},
        {"new size: everything", [&] { sys->MoveWindow(top, 10, 10, 220, 160); }, {{0, 0, 220, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearPresented();
        c.change();
        sys->DoEvents();
        std::vector<Rect> got = PartsOfOnlyPresent();
        std::vector<Rect> want = c.parts;
        auto order = [](const Rect& l, const Rect& r) { return std::tie(l.top, l.left) < std::tie(r.top, r.left); };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want);
        EXPECT_TRUE(ShownIsComposed());
    }
}

TEST_F(PresentTest, PartsPutTogetherAreTheComposedWindowThroughAlphaKeysAndRegions) {
    // Children the composition treats each in its own way.
    Hwnd glass = LayeredChild(top, 50, 40, 70, 60);
    sys->SetLayeredAttributes(glass, 0, 100, LWA_ALPHA);
    Hwnd keyed = LayeredChild(top, 90, 20, 70, 60);
    sys->SetLayeredAttributes(keyed, 0x00FF00FFu, 255, LWA_COLORKEY);
    sys->SetWindowRegion(b, Region::Elliptic(0, 0, 50, 30));
    sys->SetWindowRegion(top, Region::RoundRect(0, 0, 201, 151, 20, 20));
    Hwnd inner = Child(glass, -10, 30, 40, 40);
    sys->SetWindowRegion(inner, Region::Elliptic(0, 0, 40, 40));
    const std::vector<Hwnd> all = {top, a, b, glass, keyed, inner};

    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        for (int k = 1 + pick(3); k > 0; --k) {
            Hwnd h = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
            const Rect c = sys->ClientRect(h);
            const int x = pick(c.Width()), y = pick(c.Height());
            const Rect part{x, y, x + 1 + pick(c.Width() - x), y + 1 + pick(c.Height() - y)};
            // Now and then the colour key, which lets the window beneath show.
            const Pixel colour = pick(4) == 0 ? 0xFFFF00FFu : 0xFF000000u | static_cast<Pixel>(random() & 0xFFFFFF);
            Paint(h, colour, &part);
        }
        if (pick(5) == 0) sys->MoveWindow(b, 100 + pick(60), 80 + pick(50), 50, 30);
        sys->DoEvents();
        ASSERT_TRUE(ShownIsComposed());
    }
}

// A part that one child covers whole is that child's pixels, with what lies
// over it: overlapping siblings, a part inside the upper one, one across its
// edge, one over the top window beside them.
TEST_F(PresentTest, APartInsideOverlappingChildrenShowsTheUpperOne) {
    Hwnd over = Child(top, 40, 35, 50, 30);  // over the right part of `a`
    Hwnd deep = Child(over, 5, 5, 10, 10);
    sys->DoEvents();
    struct Case {
        const char* name;
        Hwnd h;
        Rect part;
    };
    const Case cases[] = {
        {"inside the upper child", a, {25, 8, 35, 14}},
        {"across the upper child's edge", a, {15, 2, 30, 12}},
        {"inside the lower child alone", a, {2, 2, 12, 12}},
        {"the upper child's child", over, {0, 0, 50, 30}},
        {"the top window under both", top, {30, 32, 70, 60}},
    };
    Pixel colour = 0xFF102030u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Hwnd h : {top, a, over, deep}) Paint(h, colour += 0x00030507u, h == c.h ? &c.part : nullptr);
        sys->DoEvents();
        EXPECT_TRUE(ShownIsComposed());
        host.ClearPresented();
        Paint(c.h, colour += 0x00110000u, &c.part);
        sys->DoEvents();
        EXPECT_TRUE(ShownIsComposed());
    }
}

TEST_F(PresentTest, ALockedWindowPresentsItsChangesOnceUnlocked) {
    ASSERT_TRUE(draw::LockWindowUpdate(static_cast<draw::WindowId>(top)));
    Paint(a, 0xFF0000FFu);
    sys->DoEvents();
    EXPECT_TRUE(host.Presented().empty());
    draw::LockWindowUpdate(0);
    sys->DoEvents();
    EXPECT_EQ(PartsOfOnlyPresent(), (std::vector<Rect>{{20, 30, 60, 50}}));
    EXPECT_TRUE(ShownIsComposed());
}

TEST_F(PresentTest, HiddenWindowsPresentNothingAndPaintWhenTheyShow) {
    // Children that count their WM_PAINT and paint themselves in one colour.
    std::map<Hwnd, int> paints;
    WindowSystem* s = sys.get();
    auto counting = [&](Hwnd parent, int x, int y) {
        return Child(parent, x, y, 20, 20, "Plain", [&, s](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m != WM_PAINT) return s->DefWindowProc(h, m, w, l);
            ++paints[h];
            s->BeginPaint(h).surface->Fill(0xFF00FF00u);
            s->EndPaint(h);
            return 0;
        });
    };
    const Hwnd hidden = counting(top, 150, 10);
    const Hwnd inHidden = counting(a, 2, 2);  // inside `a`, hidden below
    sys->DoEvents();
    sys->ShowWindow(hidden, SW_HIDE);
    sys->ShowWindow(a, SW_HIDE);
    sys->DoEvents();
    host.ClearPresented();
    paints.clear();

    for (int i = 0; i < 50; ++i) {
        Paint(hidden, 0xFF0000FFu);
        Paint(inHidden, 0xFF0000FFu);
        sys->DoEvents();
    }
    EXPECT_TRUE(host.Presented().empty());
    EXPECT_TRUE(paints.empty());

    // Shown again: each paints once and is presented where it lies.
    sys->ShowWindow(hidden, SW_SHOWNA);
    sys->DoEvents();
    EXPECT_EQ(paints[hidden], 1);
    EXPECT_EQ(PartsOfOnlyPresent(), (std::vector<Rect>{{150, 10, 170, 30}}));
    host.ClearPresented();
    sys->ShowWindow(a, SW_SHOWNA);
    sys->DoEvents();
    EXPECT_EQ(paints[inHidden], 1);
    EXPECT_EQ(PartsOfOnlyPresent(), (std::vector<Rect>{{20, 30, 60, 50}}));
    EXPECT_TRUE(ShownIsComposed());

    // A window waiting under the drawing lock paints once the lock goes,
    // with nothing else changed in between.
    paints.clear();
    ASSERT_TRUE(draw::LockWindowUpdate(static_cast<draw::WindowId>(top)));
    sys->InvalidateRect(hidden);
    sys->DoEvents();
    EXPECT_TRUE(paints.empty());
    draw::LockWindowUpdate(0);
    sys->DoEvents();
    EXPECT_EQ(paints[hidden], 1);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
