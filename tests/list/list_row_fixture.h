// A list for row painting tests: no border, no grid lines, no title column,
// a grey background; rows added with AddItem arguments, painted once.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/draw/draw_switches.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {

namespace draw = platform::draw;

// Builds a small list, paints it once and reads the result back as pixels or row layouts. A test
// calls Make, adds rows and settings, then calls Paint. At, Ink and InkColumns read the back
// buffer and Layout reads the row geometry, so they come after Paint. Make replaces the list, so
// settings and references taken from an earlier one are lost.
constexpr std::uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF;

class RowPaintTest : public ListTest {
protected:
    std::unique_ptr<ctlListbox> list;

    // The draw switches are not part of the list, so one left on by a test, such as visual styles
    // off, would reach the next test.
    void TearDown() override { draw::ResetDrawSwitches(); }

    // Refresh stays off until Paint().
    void Make(int w, int h, int item, int pad = 8, std::int32_t style = 0) {
        list = MakeList();
        list->MovePixels(10, 10, w, h);
        list->SetRefresh(false);
        // The style goes in before the colours, so that the greys below are the last colours set.
        list->SetStyle(style);
        list->SetShowBorder(false);
        list->SetBackColor(kGrey);
        list->SetItemColorPressed(kGrey);
        list->SetForeColor(0);
        list->SetForeColorSelected(0);
        list->SetShowGridLine(false);
        list->SetTitleStyle(0);
        list->SetItemHeight(item);
        list->Setpadding(pad);
    }
    void Rows(int n, AddItemArgs a = {}) {
        for (int i = 0; i < n; ++i) {
            // The running count keeps keys apart across calls and replaces a key given in the
            // arguments.
            a.ListKey = "k" + std::to_string(list->ListCount());
            list->AddItem(a);
        }
    }
    void Paint(float state = 0, std::int32_t hot = -1) {
        list->SetRefresh(true);
        list->RedrawList(state, hot, "t", false);
    }
    std::uint32_t At(int x, int y) const { return list->BackBuffer()->GetPixel(x, y); }
    const ListRowLayout& Layout(std::int32_t index) const {
        for (const ListRowLayout& r : list->PaintState()->rows)
            if (r.index == index) return r;
        // ADD_FAILURE does not stop the test, so a static empty row keeps the returned reference
        // valid.
        static const ListRowLayout none{};
        ADD_FAILURE() << "row " << index << " not drawn";
        return none;
    }
    static int Channel(std::uint32_t c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); }
    static int Distance(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        // The largest channel gap counts, not the sum: 0x9A9A9A against 0x808080 gives 26.
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(Channel(a, k) - Channel(b, k)));
        return d;
    }
    // The columns [first, last] holding a pixel unlike `ground` in the rectangle; {-1, -1} for none.
    std::pair<int, int> InkColumns(const draw::Rect& r, std::uint32_t ground) const {
        int first = -1, last = -1;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (At(x, y) != ground) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    // The pixel of the rectangle farthest from `ground`: a text's full colour.
    std::uint32_t Ink(const draw::Rect& r, std::uint32_t ground) const {
        std::uint32_t best = ground;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Distance(At(x, y), ground) > Distance(best, ground)) best = At(x, y);
        return best;
    }
    static std::uint32_t Shift(std::uint32_t c, float f) { return ctlListbox::ShiftColor(c, f); }
};

}  // namespace vyx::controls::testing
