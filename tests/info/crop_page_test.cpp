// The crop picker page: value lists, scale and placement at two window
// sizes, the page build with its mended faults (no picture size, values
// larger than the source), the drag and the side choice on the recording
// window with a fake crop player and frame.
#include "info_fixture.h"
#include "panels/info/crop_page.h"
#include "panels/info/page_commands.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

// The list runs from 0 to the last multiple of 4 within the limit, so it has limit / 4 + 1
// entries: 1918 / 4 is 479, which gives 480 entries ending at 1916, while 1920 is itself a
// multiple and gives 481. Limits below 4, negative ones included, still give the single entry 0,
// so the list is never empty.
TEST(CropValues, ListsInStepsOfFour) {
    struct Case {
        std::int64_t limit;
        std::string first, last;
        std::size_t count;
    } const cases[] = {
        {0, "0", "0", 1}, {3, "0", "0", 1}, {4, "0", "0|4", 2}, {-8, "0", "0", 1},
        {1918, "0|4|", "|1916", 480}, {1920, "0|4|", "|1920", 481},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const std::string l = info::CropValueList(c.limit);
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(l.rfind(c.first, 0), 0u) << l.substr(0, 20);
        EXPECT_EQ(l.substr(l.size() - c.last.size()), c.last);
        EXPECT_EQ(static_cast<std::size_t>(std::count(l.begin(), l.end(), '|')) + 1, c.count);
    }
    EXPECT_EQ(info::EvenUp(201), 202);
    // Odd numbers go up by one, also below zero, so -3 becomes -2 and not -4.
    EXPECT_EQ(info::EvenUp(-3), -2);
    EXPECT_EQ(info::EvenUp(100), 100);
    EXPECT_EQ(info::CropValueOf("5.5"), 5);
    // Fractions are rounded down and not towards zero, which is why -3.5 gives -4. Text after the
    // number is dropped, and text without a number counts as 0.
    EXPECT_EQ(info::CropValueOf("-3.5"), -4);
    EXPECT_EQ(info::CropValueOf("12px"), 12);
    EXPECT_EQ(info::CropValueOf("宽"), 0);
}

// The picture has w - 30 by h - 164 pixels to fit in, 970 by 536 for the first window. The smaller
// of the two ratios is the scale: 536 / 1080 makes the picture 1920 * 0.4963 = 952.889 wide. The
// player is 32 higher than the picture for its status bar, so 536 becomes 568. Half of the spare
// width, 8.56, is added to the margin of 15, and the sum 23.56 is cut to 23.
TEST(CropGeometry, ScaleAndPlaceAtTwoWindowSizes) {
    struct Case {
        int w, h, vw, vh;
        float scale, left, top, width, height;
    } const cases[] = {
        // The height decides: 970 / 536 is not below 1920 / 1080.
        {1000, 700, 1920, 1080, 536.0f / 1080, 23, 15, 952.889f, 568},
        {800, 600, 640, 480, 436.0f / 480, 109, 15, 581.333f, 468},
        // The width decides for a wide source.
        {1000, 700, 2400, 500, 970.0f / 2400, 15, 182, 970, 234.083f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const auto g = info::CropGeometryOf(c.w, c.h, c.vw, c.vh);
        ASSERT_TRUE(g);
        EXPECT_FLOAT_EQ(g->Scale, c.scale);
        EXPECT_EQ(g->Player.Left, c.left);
        EXPECT_EQ(g->Player.Top, c.top);
        EXPECT_NEAR(g->Player.Width, c.width, 0.001);
        EXPECT_NEAR(g->Player.Height, c.height, 0.001);
    }
    EXPECT_FALSE(info::CropGeometryOf(1000, 700, 0, 1080)) << "no picture size, no scale";
    EXPECT_FALSE(info::CropGeometryOf(1000, 700, 1920, 0));
    // 20 - 30 and 100 - 164 are both negative, so there is no area left to scale into.
    EXPECT_FALSE(info::CropGeometryOf(20, 100, 1920, 1080)) << "no room";

    const auto g = *info::CropGeometryOf(1000, 700, 1920, 1080);
    // The four values are passed as left, top, right and bottom. The width would be 1920 - 1000 -
    // 1000 = -80 and the height 1080 - 40 - 2000 = -960; both are held at 0, while the left edge
    // still follows its own value.
    const info::PanelPlace f = info::CropFrameOf(g, 1920, 1080, 1000, 40, 1000, 2000);
    EXPECT_EQ(f.Width, 0) << "values beyond the source give an empty frame, not a negative one";
    EXPECT_EQ(f.Height, 0);
    EXPECT_FLOAT_EQ(f.Left, 23 + 1000 * g.Scale);
}

class CropPageTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        Store("ShowSystemEffect", "否");
        view.haveCropControls = true;
        view.videoWidth = 1920;
        view.videoHeight = 1080;
        view.clientWidth = 1000;
        view.clientHeight = 700;
        vyx::controls::AddItemArgs task;
        task.Text = "clip.mp4";
        task.TextPath = "/m/clip.mp4";
        view.lists[1]->AddItem(task);
        // The page takes its file from the selected row of this list, so without a selection the
        // crop player would have no path to open.
        view.lists[1]->SetListIndex(0);
    }
    settings_test::FakePanelPlayer& Player() { return view.panelPlayers[0]; }
    std::vector<std::string> Captions() const {
        std::vector<std::string> c;
        for (int i = 0; i < 4; ++i) c.push_back(view.buttons[i].Caption);
        return c;
    }
    // The scale is set by the page build, so read it after ShowInfo(17). With the sizes above it
    // is 536 / 1080.
    float S() const { return panel->Crop.Scale; }
    using Caps = std::vector<std::string>;
};

TEST_F(CropPageTest, BuildsButtonsPlayerAndFrameFromTheSettings) {
    Store("VideoCropLeft", "abc");
    Store("VideoCropTop", "12");
    Store("VideoCropRight", "400");
    panel->ShowInfo(17);
    ASSERT_EQ(view.panelTag, "17");
    EXPECT_EQ(Captions(), (Caps{"0", "12", "400", "0"})) << "a stored value that is no number shows 0";
    const char* words[] = {"screenleft", "screentop", "screenright", "screenbottom", "screenapply", "screencancel"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& b = view.buttons[i];
        EXPECT_EQ(b.Tag, words[i]);
        EXPECT_TRUE(b.Visible);
        EXPECT_EQ(b.Top, 700 + 25 - 120) << "lifted by the frame";
        EXPECT_EQ(b.Height, 25);
        EXPECT_EQ(b.Mode, i < 4 ? 4 : 0);
    }
    EXPECT_EQ(view.buttons[0].Title, "左边");
    EXPECT_EQ(view.buttons[3].Title, "下边");
    EXPECT_EQ(view.buttons[2].Left, 30 + 212);
    EXPECT_EQ(view.buttons[4].Left, 1000 - 276);
    EXPECT_EQ(view.buttons[5].Left, 1000 - 150);
    // On building, each list runs over the whole side of the source, although the right side
    // already holds 400. It is a later choice that shortens the list of the opposite side.
    EXPECT_EQ(view.buttons[0].ComboBoxItems.substr(view.buttons[0].ComboBoxItems.size() - 5), "|1920");
    EXPECT_EQ(view.buttons[1].ComboBoxItems.substr(view.buttons[1].ComboBoxItems.size() - 5), "|1080");
    EXPECT_EQ(panel->ButtonCount(), 6);

    EXPECT_TRUE(Player().visible);
    // Left, top and height are whole numbers here. The width is a fraction, which the geometry
    // test checks with a tolerance.
    EXPECT_EQ(Player().place, (info::PanelPlace{23, 15, Player().place.Width, 568}));
    EXPECT_EQ(Player().look.Caption, modMain::Program().DisplayName);
    EXPECT_EQ(Player().look.StatusBarHeight, 32);
    EXPECT_EQ(Player().look.Aspect, 1);
    EXPECT_FALSE(Player().look.AspectFromMainPlayer);
    EXPECT_FALSE(Player().look.ShowBorder);
    EXPECT_EQ(Player().opened, (std::vector<std::string>{"/m/clip.mp4"}));
    EXPECT_EQ(view.Count("StartCropPlayer"), 1);

    EXPECT_TRUE(view.cropFrame.visible);
    EXPECT_EQ(view.cropFrame.backType, 0);
    EXPECT_FLOAT_EQ(view.cropFrame.place.Left, 23);
    EXPECT_FLOAT_EQ(view.cropFrame.place.Top, 15 + 12 * S());
    // 1920 less the left 0 and the right 400 leaves 1520 source pixels, scaled to the window.
    EXPECT_FLOAT_EQ(view.cropFrame.place.Width, 1520 * S());
    ASSERT_FALSE(view.rectangles.empty());
    const auto& back = view.rectangles.back();
    EXPECT_EQ(back.Box, (info::PanelRect{0, 0, 1000, 598}));
    EXPECT_EQ(back.AlphaStart, 60);
    EXPECT_EQ(back.BrushType, 3);
}

// A height of 0 gives no geometry and so no scale. The mouse and side handlers must then leave the
// frame hidden, as they have nothing to convert window pixels with.
TEST_F(CropPageTest, ASourceWithoutPictureSizeShowsOnlyTheButtons) {
    view.videoHeight = 0;
    panel->ShowInfo(17);
    EXPECT_EQ(view.panelTag, "17");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(view.buttons[i].Visible) << i;
    EXPECT_FALSE(Player().visible);
    EXPECT_FALSE(view.cropFrame.visible);
    EXPECT_TRUE(Player().opened.empty());
    info::CropMouseDown(*panel, view, 1, 100, 50);
    info::CropMouseMove(*panel, view, 1, 300, 200);
    info::CropMouseUp(*panel, view, 1, 300, 200);
    info::CropSideChosen(*panel, view, 0, "8");
    EXPECT_EQ(panel->Button(0).Caption, "8") << "the chosen value stays for the OK command";
    EXPECT_FALSE(view.cropFrame.visible);
}

// 1920 - 1000 - 1000 is below zero, so the width is held at 0. The captions keep the stored
// numbers, and the height, which has no crop, stays above zero.
TEST_F(CropPageTest, StoredValuesBeyondTheSourceGiveAnEmptyFrame) {
    Store("VideoCropLeft", "1000");
    Store("VideoCropRight", "1000");
    panel->ShowInfo(17);
    EXPECT_EQ(Captions(), (Caps{"1000", "0", "1000", "0"}));
    EXPECT_EQ(view.cropFrame.place.Width, 0);
    EXPECT_GT(view.cropFrame.place.Height, 0);
}

TEST_F(CropPageTest, DragSetsTheFourValues) {
    panel->ShowInfo(17);
    info::CropMouseDown(*panel, view, 1, 100, 50);
    // The press alone already collapses the frame to a point; the moves then stretch it from
    // there.
    EXPECT_EQ(view.cropFrame.place.Width, 0);
    info::CropMouseMove(*panel, view, 1, 300, 200);
    // Mouse positions count from the player's corner and the frame's place from the window's, so
    // 100 and 50 become 23 + 100 and 15 + 50.
    EXPECT_EQ(view.cropFrame.place, (info::PanelPlace{123, 65, 200, 150}));
    info::CropMouseUp(*panel, view, 1, 300, 200);
    // 100 / 0.4963 = 201.49 gives 201, odd, so 202; 50 / s = 100.7 gives 102;
    // (952.9 - 300) / s = 1315.5 gives 1316; (536 - 200) / s = 677.0 gives 678.
    EXPECT_EQ(Captions(), (Caps{"202", "102", "1316", "678"}));
    EXPECT_EQ(view.cropFrame.place, (info::PanelPlace{123, 65, 200, 150})) << "not re-placed from the values";

    // Dragging the other way, past the right edge and above the top: clamped.
    info::CropMouseDown(*panel, view, 1, 100, 50);
    // The pointer is held inside the picture: 2000 becomes the player's width and -20 becomes 0,
    // so the frame reaches from the press point to the right edge and up to the top.
    info::CropMouseMove(*panel, view, 1, 2000, -20);
    EXPECT_FLOAT_EQ(view.cropFrame.place.Left, 123);
    EXPECT_FLOAT_EQ(view.cropFrame.place.Width, panel->Crop.PlayerWidth - 100);
    EXPECT_FLOAT_EQ(view.cropFrame.place.Top, 15);
    info::CropMouseUp(*panel, view, 1, 2000, -20);
    // The press point is now the lower left corner. The top and right values are 0 because those
    // edges were clamped, and the bottom is (536 - 50) / s = 979.25, cut to 979, odd, so 980.
    EXPECT_EQ(Captions(), (Caps{"202", "0", "0", "980"}));
}

TEST_F(CropPageTest, PressesAndReleasesThatChangeNothing) {
    panel->ShowInfo(17);
    const info::PanelPlace start = view.cropFrame.place;
    // No step may write a caption, even when it moves the frame, so this is compared after each
    // one.
    const Caps stored{"0", "0", "0", "0"};
    struct Step {
        const char* what;
        std::function<void()> run;
    } const steps[] = {
        {"right button", [&] {
             info::CropMouseDown(*panel, view, 2, 100, 50);
             info::CropMouseMove(*panel, view, 2, 300, 200);
             info::CropMouseUp(*panel, view, 2, 300, 200);
         }},
        {"release over the status bar", [&] {
             info::CropMouseDown(*panel, view, 1, 100, 50);
             info::CropMouseMove(*panel, view, 1, 300, 200);
             // The picture is 536 high, so a y of 550 lies in the status bar. The frame keeps the
             // width of 200 from the move before instead of growing to 220.
             info::CropMouseMove(*panel, view, 1, 320, 550);  // frozen below the picture
             EXPECT_EQ(view.cropFrame.place.Width, 200);
             info::CropMouseUp(*panel, view, 1, 320, 550);
         }},
        {"press over the status bar ends the drag", [&] {
             info::CropMouseDown(*panel, view, 1, 100, 550);
             // This point lies inside the picture, so if a start point were still held, the
             // release here would write new values into the captions.
             info::CropMouseMove(*panel, view, 1, 10, 10);
             info::CropMouseUp(*panel, view, 1, 10, 10);
         }},
        {"a click without movement", [&] {
             info::CropMouseDown(*panel, view, 1, 400, 300);
             // The press has collapsed the frame, so a release at the same point has to lay it out
             // again from the captions. Otherwise an empty frame would stand beside values that
             // crop nothing.
             info::CropMouseUp(*panel, view, 1, 400, 300);
             EXPECT_EQ(view.cropFrame.place, start) << "the frame shows the values again";
         }},
        {"another page", [&] {
             // The handlers go by the page's tag, so on page 15 the same drag that sets values
             // elsewhere must do nothing.
             view.panelTag = "15";
             info::CropMouseDown(*panel, view, 1, 100, 50);
             info::CropMouseMove(*panel, view, 1, 300, 200);
             info::CropMouseUp(*panel, view, 1, 300, 200);
             view.panelTag = "17";
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(Captions(), stored);
    }
}

TEST_F(CropPageTest, SideChoiceMovesTheFrameOrLimitsTheValue) {
    Store("VideoCropRight", "400");
    panel->ShowInfo(17);
    const info::PanelPlace before = view.cropFrame.place;
    // With 400 cut on the right, the left side may take at most 1920 - 400 = 1520. A larger choice
    // is written back as that limit, and the frame stays where it was.
    info::CropSideChosen(*panel, view, 0, "1600");
    EXPECT_EQ(view.buttons[0].Caption, "1520") << "1920 - 400 < 1600";
    EXPECT_EQ(view.cropFrame.place, before);
    // The opposite list ends at what the left value leaves: 1920 - 1520 = 400. After the choice of
    // 200 below it grows again to 1720.
    EXPECT_EQ(view.buttons[2].ComboBoxItems.substr(view.buttons[2].ComboBoxItems.size() - 4), "|400");
    EXPECT_TRUE(view.cropFrame.visible);

    info::CropSideChosen(*panel, view, 0, "200");
    EXPECT_FLOAT_EQ(view.cropFrame.place.Left, 23 + 200 * S());
    // 1920 - 200 - 400 = 1320 source pixels remain.
    EXPECT_FLOAT_EQ(view.cropFrame.place.Width, 1320 * S());
    EXPECT_EQ(view.buttons[2].ComboBoxItems.substr(view.buttons[2].ComboBoxItems.size() - 5), "|1720");

    // Sides are numbered left, top, right, bottom, so 3 is the bottom. It leaves 1080 - 80 = 1000
    // source pixels, which is both the frame's height and the new end of the list for the top.
    info::CropSideChosen(*panel, view, 3, "80");
    EXPECT_FLOAT_EQ(view.cropFrame.place.Height, 1000 * S());
    EXPECT_FLOAT_EQ(view.cropFrame.place.Top, 15) << "the top edge stays";
    EXPECT_EQ(view.buttons[1].ComboBoxItems.substr(view.buttons[1].ComboBoxItems.size() - 5), "|1000");

    const info::PanelPlace now = view.cropFrame.place;
    // The number of hides is compared as well, because a frame that was hidden and shown again at
    // the same place would look unchanged.
    const int hides = view.cropFrame.hides;
    info::CropSideChosen(*panel, view, 4, "9");  // the OK button
    EXPECT_EQ(view.cropFrame.place, now);
    EXPECT_EQ(view.cropFrame.hides, hides);

    // The OK command stores what the captions hold.
    panel->Button(4).Tag = "screenapply";
    // The button's tag selects the command. The values come from the captions, so the limited and
    // chosen numbers are stored and not the ones the page was built with.
    info::PageButtonClick(*panel, 4);
    EXPECT_EQ(Stored("VideoCropLeft"), "200");
    EXPECT_EQ(Stored("VideoCropBottom"), "80");
}

// The start position is passed on when the crop player's open file has the same path. For another
// file it would be a time from the wrong video, so that player stays at 0.
TEST(CropPlayerStart, TakesThePositionOnlyOfTheSameFile) {
    settings_test::FakePanelPlayer crop;
    crop.OpenFile("/m/a.mp4");
    // Starting from a pause shows that StartCropPlayer itself sets the player going, status 2
    // turning to 1.
    crop.status = 2;
    info::StartCropPlayer(crop, "/m/a.mp4", 12.5);
    EXPECT_EQ(crop.position, 12.5);
    EXPECT_EQ(crop.status, 1);
    settings_test::FakePanelPlayer other;
    other.OpenFile("/m/b.mp4");
    info::StartCropPlayer(other, "/m/a.mp4", 12.5);
    EXPECT_EQ(other.position, 0);
    EXPECT_EQ(other.plays, 1) << "it plays anyway";
}

}  // namespace
