// The main window's layout as a function of size, player style, bar flags and
// theme style, and applied to the real window on the headless host.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "mainwindow/layout/main_layout.h"
#include "platform/draw/update_lock.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace {

using vyx::mainwindow::ComputeLayout;
using vyx::mainwindow::LayoutInputs;
using vyx::mainwindow::LayoutRect;
using vyx::mainwindow::Place;

// Whole pixels, as the window system places them.
LayoutRect Px(const Place& p) {
    EXPECT_TRUE(p.has_value());
    if (!p) return {};
    return {std::nearbyint(p->left), std::nearbyint(p->top), std::nearbyint(p->width), std::nearbyint(p->height)};
}

LayoutInputs Example() {
    LayoutInputs in;
    in.width = 750;
    in.height = 503;
    in.player = {15, 65, 484, 205};
    return in;
}

TEST(MainLayout, WorkedExampleFullStyle) {
    const auto r = ComputeLayout(Example());
    struct Row {
        const char* name;
        Place place;
        LayoutRect expected;
    };
    const Row rows[] = {
        {"tool bar", r.toolBar, {0, 0, 750, 58}},          {"status bar", r.statusBar, {0, 479, 750, 24}},
        {"player", r.player, {15, 65, 484, 206}},           {"transport 0", r.transport[0], {15, 270, 56, 18}},
        {"cut start", r.fields[0], {15, 292, 176, 24}},     {"side list", r.sideList, {504, 65, 232, 223}},
        {"output folder", r.outputFolder, {504, 292, 232, 24}}, {"task list", r.taskList, {15, 320, 484, 135}},
        {"info list", r.infoList, {504, 320, 232, 135}},
    };
    for (const Row& row : rows) EXPECT_EQ(Px(row.place), row.expected) << row.name;
    for (int i : {1, 2, 3, 4, 6, 9}) {
        EXPECT_EQ(Px(r.commands[static_cast<std::size_t>(i)]).top, 455) << i;
        EXPECT_EQ(Px(r.commands[static_cast<std::size_t>(i)]).height, 18) << i;
    }
    EXPECT_DOUBLE_EQ(r.commands[1]->Right(), r.taskList->Right()) << "screenshot right-aligned with the list";
    EXPECT_EQ(r.playerWidth, 484);
    EXPECT_EQ(r.playerHeight, 206);
    EXPECT_TRUE(r.infoVisible && r.playerVisible && r.transportVisible && r.fieldsVisible);
    // Transport row order 0, 1, 2, 7, 3, 4, 5, 6 with 30-twip gaps.
    EXPECT_DOUBLE_EQ(r.transport[7]->left, r.transport[2]->Right() + 2);
    EXPECT_DOUBLE_EQ(r.transport[3]->left, r.transport[7]->Right() + 2);
    EXPECT_DOUBLE_EQ(r.transport[6]->left, r.transport[5]->Right() + 2);
    // Tool bar buttons in twips: 120 from the top at the form's own height.
    EXPECT_EQ(*r.toolBarButtons[0], (LayoutRect{225, 120, 1200, 630}));
    EXPECT_DOUBLE_EQ(r.toolBarButtons[7]->Right(), 750 * 15 - 225);
    EXPECT_DOUBLE_EQ(r.formatField->Right(), r.toolBarButtons[7]->left - 45);
}

TEST(MainLayout, StylesFlagsAndThemeTops) {
    {
        LayoutInputs in = Example();
        in.playerStyle = 0;
        const auto r = ComputeLayout(in);
        EXPECT_EQ(Px(r.taskList), (LayoutRect{15, 65, 484, 390}));
        EXPECT_FALSE(r.player.has_value()) << "style 0 leaves the player as it is";
        EXPECT_FALSE(r.playerVisible || r.transportVisible || r.fieldsVisible);
        EXPECT_TRUE(r.infoVisible);
    }
    {
        LayoutInputs in = Example();
        in.playerStyle = 1;
        in.sliderVisible = true;
        const auto r = ComputeLayout(in);
        EXPECT_EQ(Px(r.taskList), (LayoutRect{15, 65, 484, 390}));
        EXPECT_EQ(Px(r.player), (LayoutRect{504, 320, 232, 135}));
        EXPECT_EQ(*r.player, *r.infoList) << "exactly the info list's box";
        EXPECT_FALSE(r.infoVisible);
        EXPECT_DOUBLE_EQ(r.slider->left, r.player->Right());
    }
    {
        LayoutInputs in = Example();
        in.playerStyle = 7;  // outside 0-2: as 0
        EXPECT_FALSE(ComputeLayout(in).player.has_value());
    }
    {
        LayoutInputs in = Example();
        in.playControlBar = in.cutControlBar = false;
        const auto r = ComputeLayout(in);
        EXPECT_EQ(Px(r.player), (LayoutRect{15, 65, 484, 251}));
        EXPECT_EQ(r.taskList->top - r.player->Bottom(), 4);
        EXPECT_FALSE(r.transportVisible || r.fieldsVisible);
    }
    {
        LayoutInputs in = Example();
        in.playControlBar = false;
        const auto r = ComputeLayout(in);
        EXPECT_EQ(r.playerHeight, 223) << "420 twips less than with both off";
        EXPECT_FALSE(r.transportVisible);
        EXPECT_TRUE(r.fieldsVisible);
        EXPECT_TRUE(r.transport[0].has_value()) << "hidden but placed";
    }
    for (int ts : {25, 26, 27}) {
        LayoutInputs in = Example();
        in.themeStyle = ts;
        const auto r = ComputeLayout(in);
        EXPECT_DOUBLE_EQ(r.toolBarButtons[0]->top, 180) << ts;
        EXPECT_EQ(*r.timeButtons[0], (LayoutRect{2640 - 720, 0, 360, 360})) << ts;
    }
    {
        LayoutInputs in = Example();
        in.themeStyle = 24;
        EXPECT_EQ(*ComputeLayout(in).timeButtons[3], (LayoutRect{2640 - 315, 30, 330, 300}));
    }
    {
        LayoutInputs in = Example();
        in.profileListEnabled = false;
        const auto r = ComputeLayout(in);
        EXPECT_DOUBLE_EQ(750 * 15 - r.formatField->Right(), 210);
    }
}

TEST(MainLayout, TwelveTwipsPerPixelSmallWindowsAndTheEnlargedPlayer) {
    LayoutInputs in = Example();
    in.tx = in.ty = 12;
    in.width = 938;
    in.height = 629;
    auto r = ComputeLayout(in);
    EXPECT_DOUBLE_EQ(r.player->left, 225.0 / 12);
    EXPECT_EQ(r.playerHeight, static_cast<int>(std::nearbyint(629 - 4455.0 / 12)));
    EXPECT_DOUBLE_EQ(r.taskList->Bottom(), 629 - 720.0 / 12);

    in = Example();
    in.width = 200;  // below 3990 twips: the task list and the player keep their geometry
    in.height = 250;  // below 4200 twips: so does the side list
    r = ComputeLayout(in);
    EXPECT_FALSE(r.taskList.has_value());
    EXPECT_FALSE(r.player.has_value());
    EXPECT_FALSE(r.sideList.has_value());
    EXPECT_TRUE(r.toolBar.has_value());

    in = Example();
    in.player.left = 0;  // enlarged
    r = ComputeLayout(in);
    EXPECT_TRUE(r.enlarged);
    EXPECT_EQ(*r.player, (LayoutRect{0, 0, 750, 503}));
    EXPECT_FALSE(r.taskList.has_value());
}

TEST(MainLayout, GrowStepsOnlyForAGrowingPlayerOfMoreThanTwoPixels) {
    EXPECT_EQ(vyx::mainwindow::GrowSteps(206, 251), (std::vector<int>{206, 215, 224, 233, 242}));
    EXPECT_TRUE(vyx::mainwindow::GrowSteps(206, 208).empty()) << "S rounds to 0: at once";
    EXPECT_TRUE(vyx::mainwindow::GrowSteps(251, 206).empty()) << "shrinking is not animated";
    EXPECT_EQ(vyx::mainwindow::GrowSteps(200, 212).size(), 6u) << "S 2 (2.4)";
}

class MainLayoutApplied : public vyx::testing::MainWindowFixture {};

TEST_F(MainLayoutApplied, TheLoadedWindowFollowsItsSize) {
    modMain::Program().PlayerStyle = 2;
    frmMain* f = Load();
    auto rectOf = [&](vyx::platform::ui::UserControl* c) {
        const vyx::platform::ui::Rect r = sys.RectInParent(c->hWnd());
        return LayoutRect{double(r.left), double(r.top), double(r.Width()), double(r.Height())};
    };
    const int w = f->PicBack->ScaleWidth(), h = f->PicBack->ScaleHeight();
    EXPECT_EQ(rectOf(f->ctlButton6[0]).top, h - 24);
    EXPECT_EQ(rectOf(f->ctlListbox2.get()).top + rectOf(f->ctlListbox2.get()).height, h - 48);
    EXPECT_EQ(rectOf(f->ctlDSPlayer1.get()).width, w - 266);
    f->Move(f->Left(), f->Top(), f->Width() + 150 * 15, f->Height() + 60 * 15);
    sys.DoEvents();
    EXPECT_EQ(f->PicBack->ScaleWidth(), w + 150);
    EXPECT_EQ(rectOf(f->ctlDSPlayer1.get()).width, w + 150 - 266);
    EXPECT_EQ(rectOf(f->ctlListbox1.get()).left, w + 150 - 246);
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u) << "the pass frees its lock";
    modMain::Program().PlayerStyle = 0;
    f->ArrangeControls(false);
    EXPECT_FALSE(f->ctlDSPlayer1->Visible());
    EXPECT_FALSE(f->ctlButton3[0]->Visible());
    EXPECT_EQ(rectOf(f->ctlListbox2.get()).top, 65);
}

}  // namespace

namespace {

class GrowAnimation : public vyx::testing::MainWindowFixture {};

// A flag switched off grows the player in steps, each seen (the lock is
// free) and pumped; a resize arriving in one of those pumps runs a pass of
// its own, and the window ends as that newer pass laid it out.
TEST_F(GrowAnimation, StepsPumpAndSurviveANestedResize) {
    modMain::Program().PlayerStyle = 2;
    frmMain* f = Load();
    auto* pl = f->ctlDSPlayer1.get();
    // Heights the player has at pumps that run with the drawing lock free.
    std::vector<int> seen;
    auto watch = [&] {
        seen.clear();
        for (int i = 1; i <= 60; ++i)
            host.AtPump(i, [&] {
                if (vyx::platform::draw::LockedWindow() == 0) seen.push_back(int(pl->Height()));
            });
    };
    const int before = int(pl->Height());
    modMain::Program().VariantFeatures.PlayerFeatures = {false, false};
    const int target = *vyx::mainwindow::ComputeLayout(f->LayoutInputsNow()).playerHeight;
    watch();
    f->ArrangeControls(true);
    EXPECT_EQ(int(pl->Height()), target);
    std::vector<int> steps = vyx::mainwindow::GrowSteps(before, target);
    ASSERT_EQ(steps.size(), 5u);
    steps.erase(steps.begin());  // the first step stands before its own pump
    for (int h : steps)
        EXPECT_NE(std::find(seen.begin(), seen.end(), h), seen.end()) << "step " << h << " was shown";

    // Shrinking is not animated: no pump sees a height in between.
    modMain::Program().VariantFeatures.PlayerFeatures = {true, true};
    const int small = *vyx::mainwindow::ComputeLayout(f->LayoutInputsNow()).playerHeight;
    watch();
    f->ArrangeControls(true);
    EXPECT_EQ(int(pl->Height()), small);
    for (int h : seen) EXPECT_TRUE(h == small || h == target) << h;

    // A resize inside a step's pump: the nested pass lays out the bigger
    // window, and the animation does not put back its own, older target.
    modMain::Program().VariantFeatures.PlayerFeatures = {true, true};
    f->ArrangeControls(false);
    modMain::Program().VariantFeatures.PlayerFeatures = {false, false};
    host.AtPump(3, [&] { f->Move(f->Left(), f->Top(), f->Width(), f->Height() + 20 * 15); });
    f->ArrangeControls(true);
    EXPECT_EQ(int(f->PlayerHeight), target + 20);
    EXPECT_EQ(int(pl->Height()), target + 20);
    // The rows under the player are where the final layout puts them.
    const auto final = vyx::mainwindow::ComputeLayout(f->LayoutInputsNow());

    for (int i = 0; i < 8; ++i)
        if (final.transport[static_cast<std::size_t>(i)]) {
            EXPECT_FLOAT_EQ(f->ctlButton3[i]->Top(), float(final.transport[static_cast<std::size_t>(i)]->top)) << i;
        }
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u);
}

}  // namespace
