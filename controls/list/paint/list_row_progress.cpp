// A row's progress bar: the fill in proportion to Value / ValueMax, the
// start and end marks, then the light frame over the ends of the fill.
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace {

constexpr std::int32_t kMarkWidth = 2;

// rd(track × v) \ max in 64 bits (the product outgrows 32 bits for large
// values); no position when max is 0.
bool Position(double track, std::int32_t v, std::int32_t max, std::int64_t& out) {
    if (max == 0) return false;
    out = vb::CLngLng(track * v) / max;
    return true;
}

std::int32_t Px(std::int64_t v) {
    constexpr std::int64_t lim = 1 << 28;
    return static_cast<std::int32_t>(v < -lim ? -lim : v > lim ? lim : v);
}

}  // namespace

void ListPainter::ProgressBar(const Row& r) {
    const ListItem& it = *r.item;
    if (!it.ShowProgressBar) return;
    const std::int32_t p = l_.mpadding, L = r.text.left, Hb = l_.mProgressBarHeight;
    const double W = static_cast<double>(width_) - p - reserve_ - L;
    const std::int64_t Y = static_cast<std::int64_t>(r.T) + r.H - p;
    const std::int32_t top = Px(Y - Hb + 1), bottom = Px(Y - 1);
    std::int64_t fill = 0;
    const bool filled = Position(W - 2, it.Value, it.ValueMax, fill) && fill >= 1;
    std::int64_t pos = 0;
    if (filled && Position(W - 1, it.Value, it.ValueMax, pos)) {
        if (l_.mProgressBarStyle == 0)
            listpaint::DrawRoundRect(*dc_, L + 1, top, Px(L + pos), bottom, l_.mProgressBarColor, 1, true, 0);
        else if (l_.mProgressBarStyle == 1)
            listpaint::DrawRoundRect(*dc_, Px(L + pos), top, Px(L + pos + kMarkWidth), bottom, l_.mProgressBarColor, 1,
                                     true, 0);
    }
    if (it.ShowProgressBarPoint && it.ValueEndPoint >= 1) {
        for (const std::int32_t v : {it.ValueStartPoint, it.ValueEndPoint}) {
            if (!Position(W - 1, v, it.ValueMax, pos)) break;
            listpaint::DrawRoundRect(*dc_, Px(L + pos), top, Px(L + pos + kMarkWidth), bottom,
                                     l_.mProgressBarPointColor, 1, true, 0);
        }
    }
    listpaint::DrawRoundRect(*dc_, L, Px(Y - Hb), vb::CLng(static_cast<double>(width_) - p - reserve_ - 1), bottom,
                             ctlListbox::ShiftColor(l_.mProgressBarColor, 0.5f), 1, false, 0);
}

}  // namespace vyx::controls
