/*
 * Turns a snapshot of sizes, styles and flags into rectangles, without touching a control or
 * keeping state between calls. ComputeLayout settles the bars first, stops there if the player is
 * enlarged, and otherwise derives the player from its style and arranges the lists, rows and
 * buttons around it. The rows that go with the player are a separate step, so that an animation
 * can repeat it for each intermediate height. Offsets are written in twips and divided by the
 * twips per pixel for anything on the working surface, while places inside the bars and time
 * fields stay in twips. The step functions list the heights a caller has to apply in order.
 */
#include "mainwindow/layout/main_layout.h"

#include <algorithm>
#include <cmath>

namespace vyx::mainwindow {

namespace {

// A negative size, as in a very small window, yields no place; zero is accepted. Rectangles built
// directly as LayoutRect skip this test.
Place Rect(double l, double t, double w, double h) {
    if (w < 0 || h < 0) return std::nullopt;
    return LayoutRect{l, t, w, h};
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Whole(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Only the transport row depends on the player's rectangle; the fields hang from the surface's
// height and the task list's left edge, so they stay put during the animation. Both tx and ty must
// be non-zero, as they are divisors.
void PlaceRowsUnderPlayer(const LayoutInputs& in, const LayoutRect& player, LayoutResult& out) {
    const double X = in.tx, Y = in.ty;
    // The row overlaps the player by 15 twips, in index order 0, 1, 2, 7, 3, 4, 5, 6.
    const double top = player.Bottom() - 15 / Y, h = 270 / Y, wide = 840 / X;
    double left = player.left;
    static const int kOrder[] = {0, 1, 2, 7, 3, 4, 5, 6};
    for (int i : kOrder) {
        // At 15 twips per pixel the widths are 35 for button 7, 99 for button 3 and 56 for the
        // others, with gaps of 2. From a left of 15 the row starts at 15, 73, 131, then button 7
        // at 189 and button 3 at 226.
        const double w = i == 7 ? 525 / X : i == 3 ? 1485 / X : wide;
        out.transport[static_cast<std::size_t>(i)] = LayoutRect{left, top, w, h};
        left += w + 30 / X;
    }
    const double fieldTop = in.height - 3165 / Y;
    const double fh = 360 / Y;
    const double l0 = in.taskListLeft;
    out.fields[0] = LayoutRect{l0, fieldTop, 2640 / X, fh};
    out.fields[1] = LayoutRect{out.fields[0]->Right() + 45 / X, fieldTop, 2640 / X, fh};
    out.fields[2] = LayoutRect{out.fields[1]->Right() + 45 / X, fieldTop, 1890 / X, fh};
    // Take-position and reset buttons inside the two time fields (twips).
    double take = 675, reset = 345, t = 15, w = 330, hh = 330;
    // Offsets are counted back from the field's right edge. With the default values and a field of
    // 2640, the take button starts at 1965 and the reset button at 2295, ending 15 twips short of
    // the edge.
    if (in.themeStyle == 24) {
        take = 615, reset = 315, t = 30, w = 330, hh = 300;
    } else if (in.themeStyle >= 25 && in.themeStyle <= 27) {
        take = 720, reset = 360, t = 0, w = 360, hh = 360;
    }
    for (int f = 0; f < 2; ++f) {
        const double fw = in.timeFieldWidth[f];
        // Field 0 owns buttons 0 and 1, field 1 owns 2 and 3.
        out.timeButtons[static_cast<std::size_t>(2 * f)] = Rect(fw - take, t, w, hh);
        out.timeButtons[static_cast<std::size_t>(2 * f + 1)] = Rect(fw - reset, t, w, hh);
    }
}

LayoutResult ComputeLayout(const LayoutInputs& in) {
    LayoutResult out;
    const double X = in.tx, Y = in.ty, W = in.width, H = in.height;
    out.toolBar = Rect(0, 0, W, in.toolBarHeight);
    out.statusBar = Rect(0, H - in.statusBarHeight, W, in.statusBarHeight);

    // Tool bar buttons, twips inside the tool bar.
    const double tbh = in.toolBarHeight * Y, cw = W * X;
    // A factor of 0.5 centres the 630-twip buttons, 0.75 sets them lower. A bar of 58 pixels is
    // 870 twips high, so the top is 120 or 180.
    const double f = in.themeStyle >= 25 && in.themeStyle <= 27 ? 0.75 : 0.5;
    const double top = f * (tbh - 630);
    out.toolBarButtons[0] = LayoutRect{225, top, 1200, 630};
    out.toolBarButtons[5] = LayoutRect{225 + 1200 + 45, top, in.settingsWidth, 630};
    out.toolBarButtons[8] = LayoutRect{out.toolBarButtons[5]->Right() + 45, top, in.aboutWidth, 630};
    // Without the profile list its button starts 165 twips before the bar's right end, and the
    // format field, placed relative to it, moves right and ends 210 twips before that end.
    const double profilesLeft = in.profileListEnabled ? cw - in.profilesWidth - 225 : cw - 165;
    out.toolBarButtons[7] = LayoutRect{profilesLeft, top, in.profilesWidth, 630};
    out.formatField = LayoutRect{profilesLeft - in.formatWidth - 45, top, in.formatWidth, 630};

    // A left edge of exactly 0 is the sign of an enlarged player; style 2 puts it at 225 twips, or
    // 15 pixels. Returning here leaves the remaining places empty, so the controls outside the
    // bars keep their geometry.
    if (in.player.left == 0) {
        out.enlarged = true;
        out.player = Rect(0, 0, W, H);
        return out;
    }

    const int style = in.playerStyle >= 0 && in.playerStyle <= 2 ? in.playerStyle : 0;
    LayoutRect player = in.player;
    if (style == 1) {
        out.playerWidth = Whole(3480 / X);
        out.playerHeight = Whole(2025 / Y);
        out.player = Rect(W - 3690 / X, H - 2745 / Y, *out.playerWidth, *out.playerHeight);
    } else if (style == 2) {
        out.playerWidth = Whole(W - 3990 / X);
        // The bars below the player take their room from its height. With a surface 600 pixels
        // high, 15 twips per pixel and both bars on, this is 600 - 252 - 28 - 17 = 303.
        out.playerHeight = Whole(H - 3780 / Y - (in.cutControlBar ? 420 / Y : 0) - (in.playControlBar ? 255 / Y : 0));
        out.player = Rect(225 / X, 975 / Y, *out.playerWidth, *out.playerHeight);
    }
    // Without a computed place, as in style 0, the rows are laid out from the player's present
    // geometry.
    if (out.player) player = *out.player;
    if (in.sliderVisible && out.player) {
        // The compact player has its slider on the right, the full one on the left; in style 0 the
        // slider is not moved.
        if (style == 1) out.slider = LayoutRect{player.Right(), player.top, in.sliderWidth, in.sliderHeight};
        if (style == 2) out.slider = LayoutRect{player.left - in.sliderWidth, player.top, in.sliderWidth, in.sliderHeight};
    }

    out.infoList = Rect(W - 3690 / X, H - 2745 / Y, in.infoWidth, in.infoHeight);
    // Both variants end 720 twips above the bottom: under the full player the list is a strip 2025
    // high, otherwise it starts at 975 and fills the height. The command row therefore stays at
    // the same level in each style, and its fallback uses the same 720.
    out.taskList = style == 2 ? Rect(in.taskListLeft, H - 2745 / Y, W - 3990 / X, 2025 / Y)
                              : Rect(in.taskListLeft, 975 / Y, W - 3990 / X, H - 1695 / Y);
    const double infoLeft = W - 3690 / X;
    out.sideList = Rect(infoLeft, in.sideListTop, in.sideListWidth, H - 4200 / Y);
    out.infoVisible = style != 1;
    out.playerVisible = style > 0;
    out.outputFolder = Rect(infoLeft, H - 3165 / Y, in.sideListWidth, in.folderHeight);
    out.transportVisible = style == 2 && in.playControlBar;
    out.fieldsVisible = style == 2 && in.cutControlBar;
    PlaceRowsUnderPlayer(in, player, out);

    // The bottom row under the task list (or where it would be).
    const double taskLeft = in.taskListLeft;
    const double taskRight = taskLeft + (W - 3990 / X);
    const double rowTop = out.taskList ? out.taskList->Bottom() : H - 720 / Y;
    const double bw = 1080 / X, bh = 270 / Y, gap = 30 / X;
    out.commands[2] = LayoutRect{taskLeft, rowTop, bw, bh};
    out.commands[3] = LayoutRect{out.commands[2]->Right() + gap, rowTop, bw, bh};
    out.commands[4] = LayoutRect{out.commands[3]->Right() + gap, rowTop, bw, bh};
    // Buttons 2, 3 and 4 run from the left edge; 1, 6 and 9 are built from the right edge inwards,
    // so each needs the one before it.
    out.commands[1] = LayoutRect{taskRight - bw, rowTop, bw, bh};
    out.commands[6] = LayoutRect{out.commands[1]->left - gap - bw, rowTop, bw, bh};
    out.commands[9] = LayoutRect{out.commands[6]->left - gap - bw, rowTop, bw, bh};
    if (out.infoList) {
        // The spare button shares the info list's lower edge and so lies over its last lines.
        out.spare = LayoutRect{out.infoList->left, out.infoList->Bottom() - in.spareHeight, in.spareWidth, in.spareHeight};
    }
    return out;
}

std::vector<int> GrowSteps(int from, int to) {
    std::vector<int> out;
    const int s = static_cast<int>(std::nearbyint((to - from) / 5.0));
    // Besides shrinking, this stops a step of 0, which would keep the loop below from ending: a
    // difference of 2 gives 0.4, rounded to 0. The number of steps is not fixed at five; a
    // difference of 7 has a step of 1 and gives seven heights.
    if (to <= from || s < 1) return out;
    for (int h = from; h < to; h += s) out.push_back(h);
    return out;
}

int PlayerStatusBarHeight(double playerHeight, double ty) {
    // Written as a negation so that NaN falls back to 15 as well as zero and negative values.
    if (!(ty > 0)) ty = 15;
    int h = static_cast<int>(std::nearbyint(playerHeight * 0.12));
    const int lo = static_cast<int>(std::nearbyint(480 / ty)), hi = static_cast<int>(std::nearbyint(600 / ty));
    // At 15 twips per pixel the limits are 32 and 40. A player of 303 pixels gives 36, while one
    // of 275 gives 33, which becomes 34.
    h = std::clamp(h, lo, hi);
    if (h % 2 != 0) ++h;
    return h;
}

std::vector<int> StatusBarSteps(int from, int to) {
    std::vector<int> out;
    if (from == to) return out;
    const int step = from < to ? 2 : -2;
    // The first height is the current one, and the target is added separately so that an odd
    // distance still ends exactly: 10 to 15 gives 10, 12, 14, 15.
    for (int h = from; step > 0 ? h < to : h > to; h += step) out.push_back(h);
    out.push_back(to);
    return out;
}

StatusBarPlaces PlaceStatusBar(double outerWidth, double barHeight, bool squaresShown, double button8Width) {
    StatusBarPlaces out;
    // The squares are 240 apart and 180 wide, so the last one ends 630 twips before the outer
    // width. With a button8Width of 1200, ctlButton8 ends 120 before the first square, or 570
    // before the outer width when the squares are hidden.
    const double left0 = outerWidth - 2010, top = (barHeight - 180) / 2;
    for (int i = 0; i < 6; ++i) out.squares[static_cast<std::size_t>(i)] = LayoutRect{left0 + 240 * i, top, 180, 180};
    out.button8 = squaresShown ? LayoutRect{outerWidth - button8Width - 2010 - 120, top, 1200, 180}
                               : LayoutRect{outerWidth - button8Width - 570, top, 1200, 180};
    return out;
}

}  // namespace vyx::mainwindow
