// The border: a GDI+ outline, the system edge of the flat styles 0 and 18,
// or lines by ShowBorder with corner pixels blended into the container.
#include <optional>

#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "controls/common/parent_blend.h"
#include "platform/ui/container_surface.h"

namespace vyx::controls {

namespace draw = platform::draw;

namespace {

// A set of ShowBorder codes, bit n for code n; codes outside 0..31 are in no set.
constexpr std::uint32_t Codes(std::initializer_list<int> codes) {
    std::uint32_t m = 0;
    for (int c : codes) m |= 1u << c;
    return m;
}
bool In(std::uint32_t set, std::int32_t code) { return code >= 0 && code < 32 && ((set >> code) & 1u); }

// An end of a side: x = ofW × W + plus, or ofW × W − inset when the side is rounded there.
struct End {
    int ofW, plusX, ofH, plusY;
    int insetSignX, insetSignY;  // where the inset of 3 goes
    std::uint32_t square;        // codes that square this end (no inset)
};
struct Side {
    std::uint32_t skip;
    End from, to;
};
// Top, left, bottom, right, in drawing order.
constexpr Side kSides[] = {
    {Codes({3, 7, 9}), {0, 0, 0, 0, +1, 0, Codes({2, 6, 8})}, {1, 0, 0, 0, -1, 0, Codes({4, 6, 8})}},
    {Codes({2, 6, 8, 9}), {0, 0, 0, 0, 0, +1, Codes({3, 7})}, {0, 0, 1, 0, 0, -1, Codes({5, 7})}},
    {Codes({5, 7, 8}), {0, 0, 1, -1, +1, 0, Codes({2, 6, 9})}, {1, 0, 1, -1, -1, 0, Codes({4, 6, 9})}},
    {Codes({4, 6, 8, 9}), {1, -1, 0, 0, 0, +1, Codes({3, 7})}, {1, -1, 1, 0, 0, -1, Codes({5, 7})}},
};

struct CornerPixel {
    int ofW, plusX, ofH, plusY;
    float ratio;
};
struct Corner {
    std::uint32_t skip;
    CornerPixel pixels[4];
    CornerPixel corner;
};
constexpr Corner kCorners[] = {
    {Codes({2, 3, 6, 7}), {{0, 0, 0, 1, 0.4f}, {0, 0, 0, 2, 0.1f}, {0, 1, 0, 0, 0.4f}, {0, 2, 0, 0, 0.1f}},
     {0, 0, 0, 0, 0}},
    {Codes({3, 4, 6, 7}), {{1, -1, 0, 1, 0.4f}, {1, -1, 0, 2, 0.1f}, {1, -2, 0, 0, 0.4f}, {1, -3, 0, 0, 0.1f}},
     {1, -1, 0, 0, 0}},
    {Codes({2, 5, 6, 7}), {{0, 0, 1, -2, 0.4f}, {0, 0, 1, -3, 0.1f}, {0, 1, 1, -1, 0.4f}, {0, 2, 1, -1, 0.1f}},
     {0, 0, 1, -1, 0}},
    {Codes({4, 5, 6, 7}), {{1, -1, 1, -2, 0.4f}, {1, -1, 1, -3, 0.1f}, {1, -2, 1, -1, 0.4f}, {1, -3, 1, -1, 0.1f}},
     {1, -1, 1, -1, 0}},
};

struct EdgeRow {
    unsigned disabled, normal, hover, pressed, released;
};
constexpr EdgeRow kEdge0{draw::edge::Raised, draw::edge::Raised, draw::edge::Raised, draw::edge::Sunken,
                         draw::edge::Raised};
constexpr EdgeRow kEdge18{draw::edge::RaisedInner, draw::edge::RaisedInner, draw::edge::RaisedInner,
                          draw::edge::SunkenOuter, draw::edge::RaisedInner};

}  // namespace

void ctlButton::DrawBorder(draw::DeviceContext& dc, std::int32_t State, std::uint32_t border, std::int32_t W,
                           std::int32_t H) {
    if (UseGDIPlus_) {
        const std::int16_t r = ShowCorner_ ? 1 : 0;
        DrawRoundRectPath(dc, 0, 0, static_cast<float>(W - 1), static_cast<float>(H - 1),
                          static_cast<float>(InnerLineWidth_), border, r, r, r, r);
        return;
    }
    if (Style_ == 0 || Style_ == 18) {
        const EdgeRow& e = Style_ == 0 ? kEdge0 : kEdge18;
        unsigned edge = e.released;
        if (!Enabled_) edge = e.disabled;
        else if (State == 0 || Mode_ == ucModeStatusBar) edge = e.normal;
        else if (State == 1) edge = e.hover;
        else if (State == 2) edge = e.pressed;
        draw::Rect R{0, 0, W, H};
        dc.DrawEdge(R, edge, draw::edge::Rect);
        return;
    }
    // The control's place in its container, for the corner reads.
    const std::optional<draw::Point> at = PositionInContainer(*this, W, H);
    const std::int32_t code = ShowBorder_;
    auto point = [&](const End& e, int& x, int& y) {
        const int inset = (!ShowCorner_ || In(e.square, code)) ? 0 : 3;
        x = e.ofW * W + e.plusX + e.insetSignX * inset;
        y = e.ofH * H + e.plusY + e.insetSignY * inset;
    };
    for (const Side& s : kSides) {
        if (In(s.skip, code)) continue;
        int x1, y1, x2, y2;
        point(s.from, x1, y1);
        point(s.to, x2, y2);
        DrawLine(dc, x1, y1, x2, y2, 1, border);
    }
    if (!ShowCorner_ || code == 8) return;
    for (const Corner& c : kCorners) {
        if (In(c.skip, code)) continue;
        // The 3 × 3 pixels of the container under this corner.
        const int bx = c.corner.ofW ? W - 3 : 0, by = c.corner.ofH ? H - 3 : 0;
        platform::ui::Rect got;
        draw::DibPtr under;
        if (at && SmoothingCorner_)
            under = platform::ui::ContainerSurfaceUnder(ContainerHwnd(),
                                                        platform::ui::Rect::FromSize(at->x + bx, at->y + by, 3, 3), &got);
        auto beneath = [&](int x, int y) -> draw::ColorRef {
            if (!under) return draw::kInvalidColor;
            const int ux = at->x + x - got.left, uy = at->y + y - got.top;
            if (ux < 0 || uy < 0 || ux >= under->Width() || uy >= under->Height()) return draw::kInvalidColor;
            return draw::FromPixel(under->PixelAt(ux, uy));
        };
        for (const CornerPixel& p : c.pixels) {
            const int x = p.ofW * W + p.plusX, y = p.ofH * H + p.plusY;
            std::uint32_t colour = border;
            if (SmoothingCorner_) {
                // Without a container beneath, the pixel keeps the border colour.
                if (const draw::ColorRef c = beneath(x, y); c != draw::kInvalidColor) colour = BlendColor(border, c, p.ratio);
            }
            dc.SetPixel(x, y, colour);
        }
        dc.SetPixel(c.corner.ofW * W + c.corner.plusX, c.corner.ofH * H + c.corner.plusY, BackColor_);
    }
}

}  // namespace vyx::controls
