// Placement round trips, size queries, z-order, and composition of
// children with regions and alpha.
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

using PlacementTest = UiTest;

TEST_F(PlacementTest, PlacementRoundTripsThroughEveryState) {
    Hwnd a = Top(100, 50, 640, 480);
    for (int cmd : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED}) {
        WindowPlacement p;
        p.showCmd = cmd;
        p.normalPosition = Rect::FromSize(30, 40, 500, 300);
        ASSERT_TRUE(sys->SetPlacement(a, p));
        auto back = sys->GetPlacement(a);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->showCmd, cmd);
        EXPECT_EQ(back->normalPosition, p.normalPosition);
        sys->ShowWindow(a, SW_RESTORE);
    }
    sys->ShowWindow(a, SW_SHOWNORMAL);
    EXPECT_EQ(sys->WindowRect(a), Rect::FromSize(30, 40, 500, 300));
    // Maximised fills the work area; restored returns to the normal place.
    sys->ShowWindow(a, SW_MAXIMIZE);
    EXPECT_EQ(sys->WindowRect(a), host.WorkArea());
    EXPECT_TRUE(sys->IsZoomed(a));
    sys->ShowWindow(a, SW_MINIMIZE);
    sys->ShowWindow(a, SW_RESTORE);  // back to maximised, as the platform restores
    EXPECT_TRUE(sys->IsZoomed(a));
    sys->ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(sys->WindowRect(a), Rect::FromSize(30, 40, 500, 300));
}

TEST_F(PlacementTest, SizeQueryOnEverySizeAndStateChangeLimitsTheSize) {
    int queries = 0;
    std::vector<WParam> sizeKinds;
    Hwnd a = Top(0, 0, 700, 500, "Plain", [&](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_GETMINMAXINFO) {
            ++queries;
            auto* mmi = reinterpret_cast<MinMaxInfo*>(l);
            mmi->minTrackSize = {640, 480};
            mmi->maxTrackSize = {800, 600};
        }
        if (m == WM_SIZE) sizeKinds.push_back(w);
        return sys->DefWindowProc(h, m, w, l);
    });
    queries = 0;
    sizeKinds.clear();
    sys->MoveWindow(a, 0, 0, 2000, 100);
    EXPECT_EQ(sys->WindowRect(a).Width(), 800);
    EXPECT_EQ(sys->WindowRect(a).Height(), 480);
    sys->ShowWindow(a, SW_MINIMIZE);
    sys->ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(queries, 3);
    EXPECT_EQ(sizeKinds, (std::vector<WParam>{SIZE_RESTORED, SIZE_MINIMIZED, SIZE_RESTORED}));
    sys->DestroyWindow(a);
}

TEST_F(PlacementTest, ZOrderTopmostAndWindowText) {
    Hwnd a = Top(0, 0, 50, 50);
    Hwnd b = Top(0, 0, 50, 50);
    Hwnd t = Top(0, 0, 50, 50);
    sys->SetWindowPos(t, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    sys->BringWindowToTop(a);
    EXPECT_EQ(sys->TopLevelWindows(), (std::vector<Hwnd>{t, a, b}));
    EXPECT_EQ(sys->WindowFromPoint({10, 10}), t);
    EXPECT_TRUE(sys->SetWindowText(a, "转换 1"));
    EXPECT_EQ(sys->GetWindowText(a), "转换 1");
    EXPECT_TRUE(sys->SetProp(a, "convert35", a));
    EXPECT_EQ(sys->GetProp(a, "CONVERT35"), a);
    EXPECT_EQ(sys->RemoveProp(a, "convert35"), a);
    EXPECT_EQ(sys->GetProp(a, "convert35"), 0);
}

class ComposeTest : public UiTest {};

constexpr Pixel kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

TEST_F(ComposeTest, ChildrenAreClippedToParentsAndRegions) {
    Hwnd form = Top(0, 0, 40, 40);
    sys->WindowSurface(form)->Fill(kRed);
    Hwnd box = Child(form, 10, 10, 20, 20);
    sys->WindowSurface(box)->Fill(kBlue);
    Hwnd inner = Child(box, 15, 15, 20, 20);  // hangs out of its parent
    sys->WindowSurface(inner)->Fill(kGreen);
    sys->SetWindowRegion(box, Region::Elliptic(0, 0, 20, 20));

    Surface s = sys->Compose(form);
    EXPECT_EQ(s.At(5, 5), kRed);
    EXPECT_EQ(s.At(20, 20), kBlue);   // centre of the ellipse
    EXPECT_EQ(s.At(10, 10), kRed);    // corner cut off by the region
    EXPECT_EQ(s.At(25, 25), kGreen);  // inner child inside box and region
    EXPECT_EQ(s.At(32, 32), kRed);    // inner child beyond its parent: clipped
    sys->ShowWindow(inner, SW_HIDE);
    EXPECT_EQ(sys->Compose(form).At(25, 25), kBlue);
}

// A pixel of window `h` (client coordinates) with its children over it,
// worked out one point at a time; siblings here do not overlap.
Pixel ReferencePixel(const WindowSystem& sys, Hwnd h, int x, int y) {
    Pixel p = const_cast<WindowSystem&>(sys).WindowSurface(h)->At(x, y);
    for (Hwnd c : sys.Children(h)) {
        const Rect r = sys.RectInParent(c);
        if (!sys.HasVisibleStyle(c) || x < r.left || y < r.top || x >= r.right || y >= r.bottom) continue;
        const int cx = x - r.left, cy = y - r.top;
        if (const Region* region = sys.WindowRegion(c); region && !region->Contains(cx, cy)) continue;
        const Pixel q = ReferencePixel(sys, c, cx, cy);
        if (!(sys.GetWindowLong(c, GWL_EXSTYLE) & WS_EX_LAYERED)) {
            p = q;
            continue;
        }
        constexpr std::uint32_t a = 128;  // the one layered child's alpha
        Pixel out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((q >> shift) & 0xFF) * a + ((p >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
        p = out;
    }
    return p;
}

// Three levels of children, plain ones hanging out of their parents, a
// half-transparent one with a child of its own, an elliptic one with one:
// every pixel as worked out point by point. Each surface holds a pattern of
// its own coordinates, so a child placed one pixel off shows.
TEST_F(ComposeTest, ATreeOfChildrenComposesAsEachPointWorkedOutAlone) {
    Hwnd form = Top(0, 0, 60, 40);
    Hwnd box1 = Child(form, 5, 5, 30, 25), inner = Child(box1, 10, 10, 30, 20), deep = Child(inner, 2, 2, 8, 8);
    Hwnd glass = LayeredChild(box1, 0, 15, 9, 12);
    sys->SetLayeredAttributes(glass, 0, 128, LWA_ALPHA);
    Hwnd glassKid = Child(glass, 1, 1, 4, 4);
    Hwnd box2 = Child(form, 38, 5, 20, 30), kid2 = Child(box2, 5, 5, 20, 10);
    sys->SetWindowRegion(box2, Region::Elliptic(0, 0, 20, 30));
    const Hwnd all[] = {form, box1, inner, deep, glass, glassKid, box2, kid2};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        Surface* s = sys->WindowSurface(all[i]);
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                s->Set(x, y, 0xFF000000u | static_cast<Pixel>(i * 0x1F) << 16 | static_cast<Pixel>(x * 5) << 8 |
                                 static_cast<Pixel>(y * 5));
    }
    for (int round = 0; round < 2; ++round) {
        const Surface s = sys->Compose(form);
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) wrong += s.At(x, y) != ReferencePixel(*sys, form, x, y);
        EXPECT_EQ(wrong, 0) << "round " << round;
        sys->ShowWindow(inner, SW_HIDE);  // and the rest without it
    }
}

TEST_F(ComposeTest, LayeredAlphaOnTheScreen) {
    host.SetScreen({30, 10});
    Hwnd back = Top(0, 0, 30, 10);
    sys->WindowSurface(back)->Fill(0xFF000000u);
    CreateParams p;
    p.className = "Plain";
    p.style = WS_POPUP | WS_VISIBLE;
    p.exStyle = WS_EX_LAYERED;
    p.width = 30;
    p.height = 10;
    Hwnd glass = sys->CreateWindow(p);
    sys->WindowSurface(glass)->Fill(0xFFFFFFFFu);
    sys->SetLayeredAttributes(glass, 0, 128, LWA_ALPHA);
    EXPECT_EQ(sys->ComposeScreen().At(5, 5) & 0xFFFFFF, 0x808080u);
    // Per-pixel: premultiplied half-transparent red over black.
    sys->SetLayeredAttributes(glass, 0, 255, LWA_ALPHA);
    sys->SetPerPixelAlpha(glass, true);
    sys->WindowSurface(glass)->Fill(0x80800000u);
    EXPECT_EQ(sys->ComposeScreen().At(5, 5) & 0xFFFFFF, 0x800000u);
    // A polygon region leaves the window below visible outside it.
    sys->SetPerPixelAlpha(glass, false);
    sys->WindowSurface(glass)->Fill(kGreen);
    sys->SetWindowRegion(glass, Region::Polygon(std::vector<Point>{{0, 0}, {10, 0}, {0, 10}}));
    Surface s = sys->ComposeScreen();
    EXPECT_EQ(s.At(1, 1), kGreen);
    EXPECT_EQ(s.At(20, 5) & 0xFFFFFF, 0u);
}

// Pixels of a window region, counted from its rectangles.
std::size_t PixelCount(const Region& r) {
    std::size_t n = 0;
    for (const Rect& part : r.Rects()) n += static_cast<std::size_t>(part.Width()) * part.Height();
    return n;
}

// Only the pixels that differ are taken, a row from its first to its last
// difference; rows changed one after another make one run.
TEST(SurfaceTest, CopyDifferingTakesTheChangedPixelsInRuns) {
    Surface shown(6, 5, 0xFF000000u);
    std::vector<std::vector<Pixel>> picture(5, std::vector<Pixel>(6, 0xFF000000u));
    picture[0][1] = picture[0][3] = 0xFF112233u;  // row 0: columns 1..3, the unchanged 2 between
    picture[1][5] = 0xFF445566u;                  // row 1: the last column
    picture[3][0] = 0xFF778899u;                  // row 3: a second run
    const std::vector<Rect> runs = shown.CopyDiffering([&](int y) { return picture[y].data(); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Rect{1, 0, 6, 2}));
    EXPECT_EQ(runs[1], (Rect{0, 3, 1, 4}));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(shown.At(x, y), picture[y][x]) << x << "," << y;
    EXPECT_TRUE(shown.CopyDiffering([&](int y) { return picture[y].data(); }).empty());
}

// Wide rows are compared a block at a time: a change on either side of a
// block's edge, at the ends, or two changes far apart are each found whole.
TEST(SurfaceTest, CopyDifferingFindsChangesAtEveryColumnOfAWideRow) {
    constexpr int W = 70;
    const std::vector<std::vector<int>> cases = {{0}, {15}, {16}, {17}, {31, 32}, {47}, {53}, {54}, {69}, {3, 66}, {0, 69}};
    for (const std::vector<int>& columns : cases) {
        Surface shown(W, 1, 0xFF000000u);
        std::vector<Pixel> picture(W, 0xFF000000u);
        for (int x : columns) picture[static_cast<std::size_t>(x)] = 0xFF102030u + static_cast<Pixel>(x);
        const std::vector<Rect> runs = shown.CopyDiffering([&](int) { return picture.data(); });
        ASSERT_EQ(runs.size(), 1u) << columns.front();
        EXPECT_EQ(runs[0], (Rect{columns.front(), 0, columns.back() + 1, 1})) << columns.front();
        for (int x = 0; x < W; ++x) EXPECT_EQ(shown.At(x, 0), picture[static_cast<std::size_t>(x)]) << x;
    }
}

TEST(RegionTest, ShapesFollowThePlatformEdges) {
    Region r = Region::FromRect({2, 3, 6, 5});
    EXPECT_EQ(PixelCount(r), 8u);
    EXPECT_TRUE(r.Contains(5, 4));
    EXPECT_FALSE(r.Contains(6, 4));  // right edge excluded
    Region rr = Region::RoundRect(0, 0, 20, 10, 6, 6);
    EXPECT_FALSE(rr.Contains(0, 0));
    EXPECT_TRUE(rr.Contains(10, 0));
    Region both;
    Region::Combine(both, r, Region::FromRect({4, 0, 10, 10}), draw::combine_mode::Diff);
    EXPECT_EQ(both.Bounds(), (Rect{2, 3, 4, 5}));
    Region none;
    Region::Combine(none, r, r, draw::combine_mode::Xor);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(PixelCount(Region::FromRect({1, 1, 1, 9})), 0u);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
