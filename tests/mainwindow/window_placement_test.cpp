/*
 * Checks the arithmetic that decides where a window opens and how it snaps to screen edges, on
 * plain values with no window loaded. Window rectangles are in twips while monitors and work areas
 * are in pixels, so the calls also take the twips per pixel, 15 on both axes here. Stored text is
 * first read into a state and numbers, and a rectangle can then be clamped into the work areas of
 * the monitors present.
 */
#include <gtest/gtest.h>

#include "mainwindow/startup/window_placement.h"

namespace {

using vyx::mainwindow::ClampIntoWorkAreas;
using vyx::mainwindow::PlacementValue;
using vyx::mainwindow::SnapToWorkArea;
using vyx::mainwindow::StoredWindowState;
using vyx::mainwindow::TwipsRect;
using R = vyx::platform::ui::Rect;

// In twips this is 28800 x 16200; a work area 1040 pixels high ends at 15600.
const R kScreen{0, 0, 1920, 1080};

TEST(WindowSnap, Cases) {
    struct Case {
        const char* what;
        TwipsRect window;
        R monitor;
        R work;
        TwipsRect expected;
    };
    const double h = 8415, w = 11490;
    // The snap distance of 20 pixels is 300 twips. The limits come from the work area: a taskbar
    // 60 pixels wide on the left makes the left limit 900, so a window at 1000 moves there. The
    // nearly screen-wide window has 300 twips free on its left and 150 on its right, both within
    // reach, and stays put.
    const Case cases[] = {
        {"left edge within 20 px", {300, 3000, w, h}, kScreen, {0, 0, 1920, 1040}, {0, 3000, w, h}},
        {"bottom 20 px above the taskbar", {3000, 15600 - h - 300, w, h}, kScreen, {0, 0, 1920, 1040},
         {3000, 15600 - h, w, h}},
        {"taskbar on the left: left limit 900", {1000, 3000, w, h}, kScreen, {60, 0, 1920, 1080}, {900, 3000, w, h}},
        {"taskbar on the left: right limit is the screen edge", {28800 - w - 200, 3000, w, h}, kScreen,
         {60, 0, 1920, 1080}, {28800 - w, 3000, w, h}},
        {"far from every edge", {6000, 3000, w, h}, kScreen, {0, 0, 1920, 1040}, {6000, 3000, w, h}},
        {"nearly as wide as the screen", {300, 3000, 28800 - 450, h}, kScreen, {0, 0, 1920, 1040},
         {300, 3000, 28800 - 450, h}},
        {"second monitor snaps to its own left edge", {(1920 + 10) * 15.0, 3000, w, h}, {1920, 0, 3840, 1080},
         {1920, 0, 3840, 1040}, {1920 * 15.0, 3000, w, h}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapToWorkArea(c.window, c.monitor, c.work, 15, 15), c.expected) << c.what;
    }
    // The same left of 300 snaps to 0 in the first case above, so only the absent work area keeps
    // the window in place.
    EXPECT_EQ(SnapToWorkArea({300, 300, w, h}, kScreen, std::nullopt, 15, 15), (TwipsRect{300, 300, w, h}))
        << "a failed work-area query turns snapping off";
}

TEST(WindowPlacementRead, StatesAndNumbers) {
    EXPECT_EQ(StoredWindowState("2"), 2);
    EXPECT_EQ(StoredWindowState("0"), 0);
    EXPECT_EQ(StoredWindowState("1"), 0) << "a stored minimised state opens normal";
    EXPECT_EQ(StoredWindowState("7"), 0);
    EXPECT_EQ(StoredWindowState("abc"), 0);
    // Text without a number reads as 0, trailing characters after a number are ignored, and a huge
    // value is cut to 1e7.
    EXPECT_EQ(PlacementValue("abc"), 0);
    EXPECT_EQ(PlacementValue("1234x"), 1234);
    EXPECT_EQ(PlacementValue("1e300"), 1e7);
}

TEST(WindowPlacementRead, ClampedIntoAMonitor) {
    // The areas meet at 1920 pixels, or 28800 twips, so a left of 30000 lies on the second. An
    // oversized window is cut to the area's size, which leaves 0, 0 as its only position.
    const std::vector<R> two = {{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}};
    // Off-screen after a monitor went: back into the first one.
    EXPECT_EQ(ClampIntoWorkAreas({90000, 90000, 11490, 8415}, {two[0]}, 15, 15),
              (TwipsRect{28800 - 11490, 15600 - 8415, 11490, 8415}));
    // Mostly on the second monitor: stays there.
    EXPECT_EQ(ClampIntoWorkAreas({30000, 1000, 11490, 8415}, two, 15, 15), (TwipsRect{30000, 1000, 11490, 8415}));
    // Negative and huge sizes are kept within the area.
    EXPECT_EQ(ClampIntoWorkAreas({-500, -500, 1e7, 1e7}, {two[0]}, 15, 15), (TwipsRect{0, 0, 28800, 15600}));
}

}  // namespace
