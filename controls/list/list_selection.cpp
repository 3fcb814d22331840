// The selection of ctlListbox and the moving of rows: ListIndex scrolls the
// selected row into view (animated downward with ScrollEffect) and may take
// the pointer along; ItemArrange and ItemArrangeToIndex move rows.
#include <cmath>

#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

namespace ui = platform::ui;

void ctlListbox::SetListIndex(std::int32_t v) {
    if (v > ListCount() - 1 || v < -1 || v == mListIndex) return;
    try {
        std::weak_ptr<bool> alive = alive_;
        auto gone = [&] { return alive.expired(); };
        SetScrollRange(false);
        SetVisible(false);
        if (gone()) return;
        mListIndex = v;
        IndexChange();
        // A handler may have changed the rows or the selection: every step
        // below reads the state again.
        if (gone()) return;
        if (v > ListCount() - 1) v = -1;
        ui::WindowSystem* sys = ui::WindowSystem::Current();
        auto barShown = [&] { return sys && sys->HasVisibleStyle(ctlScrollbar1.hWnd()); };
        if (v < firstVisible_ || v > lastVisible_) {
            std::int64_t target = v < 0 ? 0 : static_cast<std::int64_t>(ItemRowBottom(v)) - ScaleHeight();
            if (target < 0) target = 0;
            // The animation's steps are its paints: with painting off only its end counts.
            if (mScrollEffect && mRefresh && mScrollOffset != target && target > mScrollOffset) {
                const std::int64_t distance = target - mScrollOffset;
                const std::int64_t step = distance > 10 ? distance / 10 : 1;
                for (std::int64_t o = mScrollOffset; o <= target; o += step) {
                    mScrollOffset = static_cast<std::int32_t>(o);
                    SyncScrollBar();
                    if (gone()) return;
                    if (!barShown()) RedrawList(0, -1, "ListIndex", false);
                    if (gone()) return;
                    if (mListIndex != v || v > ListCount() - 1) break;  // the rows changed meanwhile
                }
            }
            if (mListIndex == v && v <= ListCount() - 1) {
                mScrollOffset = static_cast<std::int32_t>(target);
                SyncScrollBar();
                if (gone()) return;
            }
        }
        if (mMoveMouse && v >= 0 && v <= ListCount() - 1) MoveMouseTo(v);
        RedrawList(0, -1, "ListIndex", false);
    } catch (...) {
    }
}

void ctlListbox::MoveMouseTo(std::int32_t v) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    const double x = 0.9 * ScaleWidth() - std::max(9, stripWidth_) - 2;
    const double y = ItemRowBottom(v - 1) + 0.35 * ItemRowHeight(v) - mScrollOffset + 2;
    const ui::Point p = sys->ClientToScreen(
        UserControl::hWnd(), {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))});
    // Where the desktop refuses pointer warps nothing moves and nothing fails.
    sys->SetCursorPos(p);
}

void ctlListbox::MoveRow(std::int32_t from, std::int32_t to) {
    ListItem moved = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(moved));
}

void ctlListbox::SetItemArrange(std::int32_t Index, std::int32_t arrangemode) {
    const std::int32_t n = ListCount();
    std::int32_t to = -1;
    switch (arrangemode) {
    case 0:
        if (Index >= 1 && Index <= n - 1) to = Index - 1;
        break;
    case 1:
        if (Index >= 0 && Index < n - 1) to = Index + 1;
        break;
    case 2:
        if (Index >= 1 && Index <= n - 1) to = 0;
        break;
    case 3:
        if (Index >= 0 && Index < n - 1) to = n - 1;
        break;
    default:
        break;
    }
    if (to < 0) return;
    try {
        std::weak_ptr<bool> alive = alive_;
        SetVisible(false);
        if (alive.expired() || Index > ListCount() - 1 || to > ListCount() - 1) return;
        MoveRow(Index, to);  // a swap of neighbours is the same move
        SetListIndex(to);
        if (alive.expired()) return;
        std::int32_t index = mListIndex, count = ListCount();
        ItemChange(index, count);
    } catch (...) {
    }
}

void ctlListbox::SetItemArrangeToIndex(std::int32_t Index, std::int32_t toIndex) {
    if (Index == toIndex) return;
    const std::int32_t n = ListCount();
    if (n == 0) return;
    Index = std::clamp(Index, 0, n - 1);
    toIndex = std::clamp(toIndex, 0, n - 1);
    if (Index == toIndex) return;
    try {
        std::weak_ptr<bool> alive = alive_;
        SetVisible(false);
        if (alive.expired() || std::max(Index, toIndex) > ListCount() - 1) return;
        MoveRow(Index, toIndex);
        SetListIndex(toIndex);
        if (alive.expired()) return;
        std::int32_t index = mListIndex, count = ListCount();
        ItemChange(index, count);
    } catch (...) {
    }
}

}  // namespace vyx::controls
