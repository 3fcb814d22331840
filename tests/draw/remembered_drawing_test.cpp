// A drawing remembered with the pixels it was made over is exact: drawn
// again over the same pixels it gives what a thread that never drew it
// gives, and a change of any input (a pixel under it, the context's origin
// or clip, the brush, the path) draws anew.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/draw/gdip/gdip_graphics.h"
#include "draw_test_util.h"

namespace vyx::platform::draw::gdip {
namespace {

using test::Canvas;

struct Scene {
    ColorRef background = Rgb(200, 180, 160);
    bool dirty = false;  // one pixel of another colour beside the text, where no ink falls
    Point origin{0, 0};
    bool clipped = false;
    Argb top = MakeArgb(255, 20, 40, 200), bottom = MakeArgb(200, 250, 10, 10);
    const char* text = "开始转换 Ag";
};

// The pixels of a caption drawn as a gradient-filled, outlined text path.
std::vector<std::uint32_t> Draw(const Scene& s) {
    Canvas c(120, 40, s.background);
    auto family = FontFamily::FromName("Trebuchet MS");
    auto g = Graphics::FromDC(c.dc);
    if (!family || !g) return {};
    GraphicsPath path(FillMode::Winding);
    path.AddString(s.text, *family, 1, 16, RectF{0, 0, 120, 40}, StringFormat::FromKeypad(5));
    const RectF ink = path.GetBounds();
    if (s.dirty) c.dc.SetPixel(static_cast<int>(ink.x) - 3, static_cast<int>(ink.y + ink.height / 2), Rgb(1, 2, 3));
    c.dc.SetViewportOrigin(s.origin);
    if (s.clipped) {
        const Region r = Region::FromRect(Rect{0, 0, 60, 40});
        c.dc.SelectClipRegion(&r);
    }
    g->SetSmoothingMode(SmoothingMode::HighQuality);
    g->DrawPath(Pen{MakeArgb(255, 0, 0, 0), 1.5f, DashStyle::Solid}, path);
    g->FillPath(Brush::LinearFromRect(RectF{0, 0, 120, 20}, s.top, s.bottom, LinearGradientMode::Vertical,
                                      WrapMode::TileFlipXY),
                path);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < c.dib->Height(); ++y) out.insert(out.end(), c.dib->Row(y), c.dib->Row(y) + c.dib->Width());
    return out;
}

// What a thread that has drawn nothing yet draws.
std::vector<std::uint32_t> DrawnFresh(const Scene& s) {
    std::vector<std::uint32_t> out;
    std::thread([&] { out = Draw(s); }).join();
    return out;
}

TEST(RememberedDrawing, IsWhatAFreshDrawingGivesWhateverChanged) {
    const Scene plain;
    const std::vector<std::uint32_t> reference = DrawnFresh(plain);
    ASSERT_FALSE(reference.empty()) << "no font or no GDI+";
    EXPECT_EQ(Draw(plain), reference) << "first drawing";
    EXPECT_EQ(Draw(plain), reference) << "the same drawing again";

    struct Case {
        const char* what;
        Scene scene;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, const std::function<void(Scene&)>& change) {
        Scene s;
        change(s);
        cases.push_back({what, s});
    };
    add("one pixel beside the text", [](Scene& s) { s.dirty = true; });
    add("another background", [](Scene& s) { s.background = Rgb(10, 90, 30); });
    add("another origin", [](Scene& s) { s.origin = {3, 2}; });
    add("a clip", [](Scene& s) { s.clipped = true; });
    add("another brush", [](Scene& s) { s.bottom = MakeArgb(255, 250, 10, 10); });
    add("another text", [](Scene& s) { s.text = "开始转换 Ah"; });
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> fresh = DrawnFresh(c.scene);
        EXPECT_NE(fresh, reference) << c.what << " changes nothing: no case";
        // Drawn here after the plain scene was remembered, then again.
        EXPECT_EQ(Draw(c.scene), fresh) << c.what;
        EXPECT_EQ(Draw(c.scene), fresh) << c.what << ", again";
        EXPECT_EQ(Draw(plain), reference) << "the plain scene after " << c.what;
    }
}

}  // namespace
}  // namespace vyx::platform::draw::gdip
