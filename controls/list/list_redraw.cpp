// RedrawList's layout half: the Refresh gate, the scroll range without
// pumping, the system scroll bar's place and visibility, the scroll strip
// width, the thumb length and the visible-row record. The painter
// (controls/list/paint) builds on it.
#include <cmath>

#include "controls/list/ctl_listbox.h"
#include "controls/list/paint/list_painter.h"

namespace vyx::controls {

namespace ui = platform::ui;

// With mRefresh off nothing happens at all: the scroll range and the visible-row record also stay
// as the last redraw left them. An exception ends the redraw quietly, so callers cannot tell a
// failed one from a finished one.
void ctlListbox::RedrawList(float State, std::int32_t HotIndex, const std::string& Cause, bool Fade) {
    if (!mRefresh) return;
    try {
        // A running fade is brought to its end first, or its later ticks would lay an older
        // picture over the new one.
        FinishFade();
        // The range comes before the layout, which places the thumb from the scroll offset and
        // limit corrected here. Passing false keeps messages from being pumped in the middle of a
        // redraw.
        SetScrollRange(false);
        LayoutForRedraw();
        ++redraw_.count;
        redraw_.cause = Cause;
        redraw_.fade = Fade;
        redraw_.state = State;
        redraw_.hotIndex = HotIndex;
        // Keeps the latest 256 scroll offsets, dropping the oldest.
        if (redraw_.offsets.size() >= 256) redraw_.offsets.erase(redraw_.offsets.begin());
        redraw_.offsets.push_back(mScrollOffset);
        redraw_.rows.clear();
        ListPainter(*this, State, HotIndex, Fade).Paint();
    } catch (...) {
    }
}

void ctlListbox::LayoutForRedraw() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const std::int32_t height = ScaleHeight();
    mTipHeight = mShowListTip ? mListTipBoxHeight : 0;
    const std::int32_t inner = height - mTipHeight;
    // The product is taken in 64 bits: 100000 rows of 30000 would overflow 32.
    const std::int64_t rows = static_cast<std::int64_t>(ListCount()) * mItemHeight;
    // One pixel too many is tolerated: with an inner height of 200, rows totalling 201 show no
    // strip and 202 do.
    const bool overflow = rows > inner + 1;
    stripWidth_ = overflow ? mScrollBarWidth : 0;
    // The thumb: the visible share of the rows, never shorter than a row.
    thumbLength_ = 0;
    if (overflow) {
        // With 200 of 800 pixels visible the share is 200 / 800 * 200 = 50. For 4000 pixels it is
        // 10, which rows of 20 raise to 20. The clamp comes before the cast, because converting a
        // double outside the 32-bit range is undefined.
        const double share = rows > 0 ? static_cast<double>(inner) / static_cast<double>(rows) * inner : 0.0;
        thumbLength_ = std::max(static_cast<std::int32_t>(std::clamp(std::nearbyint(share), -2e9, 2e9)), mItemHeight);
    }
    if (sys && constituentsMade_ && sys->IsWindow(ctlScrollbar1.hWnd())) {
        const ui::Rect r = sys->RectInParent(ctlScrollbar1.hWnd());
        // Position and width are kept from the last resize; just the height changes, leaving room
        // for the tip box.
        sys->MoveWindow(ctlScrollbar1.hWnd(), r.left, r.top, r.Width(), std::max(0, height - mTipHeight - 2));
        const bool show = overflow && mShowSystemScrollBar;
        if (show != sys->HasVisibleStyle(ctlScrollbar1.hWnd()))
            sys->ShowWindow(ctlScrollbar1.hWnd(), show ? ui::SW_SHOWNA : ui::SW_HIDE);
    }
    // The thumb where the painter draws it: only while no system scroll bar shows.
    const bool barShown = sys && constituentsMade_ && sys->HasVisibleStyle(ctlScrollbar1.hWnd());
    if (!barShown && stripWidth_ > 0) {
        const double border2 = mShowBorder ? 2 : 0;
        // At the full offset the thumb ends at the bottom: inner 200, thumb 50 and no border give
        // a travel of 150, so it covers 150 to 200.
        const double travel =
            mScrollLimit > 0 ? (inner - thumbLength_ - border2) * mScrollOffset / static_cast<double>(mScrollLimit) : 0;
        // While the pointer is in zone 1 a narrow strip is widened to 9; one of 17 stays as it is.
        const int w = mHoverZone == 1 ? std::max(9, stripWidth_) : stripWidth_;
        const int width = ScaleWidth();
        thumbRect_ = {width - w + 1, static_cast<int>(std::nearbyint(travel + border2)),
                      static_cast<int>(std::nearbyint(width - border2)),
                      static_cast<int>(std::nearbyint(travel + thumbLength_))};
    }
    // The visible-row record (rows of ItemHeight; no record without rows or height).
    if (ListCount() == 0 || mItemHeight <= 0) return;
    // The item height is above zero here, so the divisions are defined. The range from first to
    // last is a generous guess that the two loops below narrow.
    const std::int32_t first = mScrollOffset / mItemHeight;
    const std::int32_t last = std::min(ListCount() - 1, first + inner / mItemHeight + 1);
    const std::int32_t border = mShowBorder ? 1 : 0;
    firstVisible_ = -1;
    // Rows cut off at the top do not count, nor in the next loop those cut off at the bottom. With
    // rows of 20, a border, offset 30 and inner 200, the candidates are 1 to 12 and the record
    // becomes 2 to 10, given enough rows. SetListIndex scrolls when its row lies outside this
    // record.
    for (std::int32_t i = first; i <= last; ++i)
        if (static_cast<std::int64_t>(i) * mItemHeight + border - mScrollOffset > 0) {
            firstVisible_ = i;
            break;
        }
    for (std::int32_t i = last; i >= first; --i)
        if ((static_cast<std::int64_t>(i) + 1) * mItemHeight - mScrollOffset < inner) {
            lastVisible_ = i;
            break;
        }
}

void ctlListbox::SetScrollRange(bool DoEvents) {
    if (ListCount() == 0) {
        mScrollLimit = 0;
    } else {
        const std::int32_t tip = mShowListTip ? mListTipBoxHeight : 0;
        const std::int64_t over = static_cast<std::int64_t>(ListCount()) * mItemHeight - ScaleHeight() + tip;
        if (over > 0) {
            // The limit is one more than the excess: 800 pixels of rows in a height of 200 give
            // 601. An offset beyond the new limit, as after rows were removed, is then pulled back
            // to it.
            mScrollLimit = static_cast<std::int32_t>(std::min<std::int64_t>(over + 1, INT32_MAX));
            if (mScrollOffset > mScrollLimit) mScrollOffset = mScrollLimit;
        } else {
            mScrollOffset = 0;
            mScrollLimit = 0;
        }
        // One small step is one row's share of the bar's 10000: 40 rows give 250, and a large step
        // is 750.
        const int small = static_cast<int>(std::nearbyint(10000.0 / ListCount()));
        ctlScrollbar1.SetSmallChange(small);
        ctlScrollbar1.SetLargeChange(3 * small);
        if (mScrollLimit > 0) SyncScrollBar();
    }
    // Pumping comes last because it can run handlers, which then find the offset and limit already
    // consistent.
    if (DoEvents)
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
}

void ctlListbox::SyncScrollBar() {
    if (mScrollLimit <= 0) return;
    // Offset 300 of limit 601 becomes 4992 on the bar. Setting the value may call back into
    // ctlScrollbar1_Change, which turns 4992 into 300 again; callers that go on using the control
    // therefore check that it still lives.
    const double v = static_cast<double>(mScrollOffset) / mScrollLimit * ctlScrollbar1.Max();
    ctlScrollbar1.SetValue(static_cast<int>(std::nearbyint(v)));
}

void ctlListbox::ctlScrollbar1_Change() {
    mScrollOffset = static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(ctlScrollbar1.Value()) / std::max(1, ctlScrollbar1.Max()) * mScrollLimit));
    std::weak_ptr<bool> alive = alive_;
    SetVisible(false);
    if (alive.expired()) return;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // While the system bar is hidden nothing is painted here; the code that moved the offset does
    // its own redraw.
    if (sys && sys->HasVisibleStyle(ctlScrollbar1.hWnd())) RedrawList(0, -1, "ctlScrollbar1_Scroll", false);
}

void ctlListbox::ctlScrollbar1_Scroll() { ctlScrollbar1_Change(); }

void ctlListbox::FinishFade() {
    if (!tmrTimerDraw.Enabled()) return;
    fadeAlpha_ = 255;
    tmrTimerDraw_Timer();  // the last step: the old picture whole, the timer off
}

void ctlListbox::StopScroll() {
    tmrTimer.SetEnabled(false);
    FinishFade();
}

// With the scroll effect the wheel moves the view and leaves the selection alone; without it the
// wheel moves the selection by one row and stops at either end.
void ctlListbox::WheelStep(bool down) {
    if (mScrollEffect) {
        // One page toward the end (down) or the start (up), in ItemHeight / 5 steps.
        if (down ? mScrollOffset >= mScrollLimit : mScrollOffset <= 0) return;
        StartAnimatedScroll(down, static_cast<std::int32_t>(std::nearbyint(mItemHeight / 5.0)));
        return;
    }
    if (down && mListIndex < ListCount() - 1) SetListIndex(mListIndex + 1);
    else if (!down && mListIndex > 0) SetListIndex(mListIndex - 1);
}

// Start and end are not scroll offsets. The tick uses just their distance, for the speed, and
// their order, for the direction: start above end moves toward the end of the list.
void ctlListbox::StartAnimatedScroll(bool towardEnd, std::int32_t steps) {
    const auto page = static_cast<std::int32_t>(ScaleHeight());
    scrollStart_ = towardEnd ? page : 0;
    scrollEnd_ = towardEnd ? 0 : page;
    scrollSteps_ = scrollStepsLeft_ = steps;
    tmrTimer.SetEnabled(true);
}

// The first redraw settles the final offset. The timer stops before the second one, which asks for
// the fade, so no further scroll tick cuts into it.
void ctlListbox::FinishScroll() {
    std::weak_ptr<bool> alive = alive_;
    RedrawList(0, -1, "tmrTimer_Timer", false);
    if (alive.expired()) return;
    tmrTimer.SetEnabled(false);
    scrollStepsLeft_ = 0;
    RedrawList(0, -1, "tmrTimer_Timer", true);
}

void ctlListbox::tmrTimer_Timer() {
    std::weak_ptr<bool> alive = alive_;
    try {
        if (scrollStepsLeft_ <= 0) {
            FinishScroll();
            return;
        }
        // The speed falls from the distance; a list no higher than its tip box has none.
        const double d = std::abs(static_cast<double>(scrollEnd_) - scrollStart_);
        const double room = static_cast<double>(ScaleHeight()) - mTipHeight;
        // For a height of 200 without a tip box the speed is 200 / 200 * 200 / 10 = 20, and four
        // steps then move 20, 15, 10 and 5 pixels, slowing to a stop.
        const double speed = room != 0 ? std::nearbyint(d / room * d / 10.0) : 0;
        if (scrollSteps_ > 0)
            mScrollStep = static_cast<std::int32_t>(
                std::nearbyint(static_cast<double>(scrollStepsLeft_) / scrollSteps_ * speed));
        --scrollStepsLeft_;
        if (scrollEnd_ < scrollStart_) {
            // The sum is taken in 64 bits and held at the limit. On reaching it the animation
            // finishes at once, whatever steps are left.
            mScrollOffset = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(mScrollOffset) + mScrollStep, mScrollLimit));
            SyncScrollBar();
            if (alive.expired()) return;
            if (mScrollOffset >= mScrollLimit) return FinishScroll();
        } else if (scrollStart_ < scrollEnd_) {
            mScrollOffset = static_cast<std::int32_t>(
                std::max<std::int64_t>(static_cast<std::int64_t>(mScrollOffset) - mScrollStep, 0));
            SyncScrollBar();
            if (alive.expired()) return;
            if (mScrollOffset <= 0) return FinishScroll();
        }
        RedrawList(0, -1, "tmrTimer_Timer", false);
    } catch (...) {
    }
}

}  // namespace vyx::controls
