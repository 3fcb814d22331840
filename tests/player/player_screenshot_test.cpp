// Screenshots and contact sheets of the player: sheet geometry, frame
// positions, names, progress codes, bad input and the player's own state.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/draw/picture.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
namespace draw = vyx::platform::draw;
namespace fs = std::filesystem;
using vyx::testing::TempDir;
using Options = ctlDSPlayer::ScreenshotOptions;

namespace {

// Most tests place a player, fill an Options through Sheet, run Screenshot on a clip and load the
// written file again to check its size, pixels or first bytes. The clip turns from red to blue
// part way through, so a cell's colour tells which moment it was taken from. Screenshot can
// replace the output name with the one it really used, so the tests read back through the variable
// they passed in. The folder is shared by the static Sheet and all the tests, which is why each
// test picks file names of its own.
class Screenshots : public RedBlueClips {
protected:

    std::vector<std::string> progress;
    // The handler stays connected and appends to progress at each report, so connect once per
    // player and clear the list between runs that are compared.
    void Record(ctlDSPlayer& p) {
        p.ProgressChange.Connect([this](std::int32_t& s, std::int32_t& v, std::int32_t& m) {
            progress.push_back(std::to_string(s) + " " + std::to_string(v) + " " + std::to_string(m));
        });
    }
    // Names the source itself, so Screenshot needs no open file in the player. Spacing, title and
    // time text keep their defaults; a test that samples pixels has to set the ones that would
    // disturb them.
    static Options Sheet(int x, int y) {
        Options o;
        o.src_FileName = dir->file("redblue.mp4");
        o.out_Format = "png";
        o.ThumbX = x;
        o.ThumbY = y;
        return o;
    }
    // "R" or "B" for the centre of each cell of a sheet without spacing.
    static std::string CellColours(const draw::Picture& pic, int columns, int rows, int w, int h, int top) {
        std::string s;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Samples the middle, clear of the cell's edges: column 3 of 64 by 36 cells with
                // top 0 reads x 224, y 18. A colour that is neither red nor blue becomes '?', so a
                // mismatch shows which cell was wrong.
                const auto px = pic.Bitmap()->PixelAt(c * w + w / 2, top + r * h + h / 2);
                s += Reddish(px) ? 'R' : Bluish(px) ? 'B' : '?';
            }
        return s;
    }
};

TEST_F(Screenshots, SheetSizesWithAndWithoutHeaderAndFooter) {
    auto p = Place();
    struct Case {
        bool title;
        std::string footer;
        int width, height;
    } cases[] = {
        {true, "备注", 992, 1098},  // (320 + 8) x 3 + 8 by 120 + 30 + 8 + (180 + 8) x 5
        {false, "备注", 992, 978},
        {true, "", 992, 1068},
        {false, "", 992, 948},
    };
    int n = 0;
    // The title accounts for 120 pixels of height (1098 to 978) and the footer for 30 (1098 to
    // 1068). With neither, 8 + (180 + 8) x 5 = 948 remains; the width never changes.
    for (const auto& c : cases) {
        Options o = Sheet(3, 5);
        o.ImageSpacing = 8;
        o.ImageMaxWidth = 320;
        o.ShowTitle = c.title;
        o.BottomString = c.footer;
        o.ShowTimeString = false;
        std::string out = dir->file("sheet" + std::to_string(n++) + ".png");
        ASSERT_TRUE(p->Screenshot(out, o)) << c.width << "x" << c.height;
        auto pic = draw::Picture::LoadFromFile(out);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->WidthPixels(), c.width);
        EXPECT_EQ(pic->HeightPixels(), c.height) << c.title << " " << c.footer;
    }
}

TEST_F(Screenshots, FramedCellsKeepTheirFramesBordersAndBackground) {
    // Each cell: a black frame one pixel around it, its own picture up to its
    // corners (no later cell's frame or shadow over it), the background
    // beyond the shadow.
    auto p = Place();
    // With a spacing of 1 the frame fills the whole gap and neighbouring cells share it, so
    // anything drawn one pixel too far lands on a picture. A spacing of 8 leaves room for the
    // shadow and some background.
    for (int sp : {1, 8}) {
        SCOPED_TRACE(sp);
        Options o = Sheet(2, 2);
        o.ImageSpacing = sp;
        o.ImageMaxWidth = 64;
        o.ShowTitle = false;
        o.ShowTimeString = false;
        std::string out = dir->file("framed" + std::to_string(sp) + ".png");
        ASSERT_TRUE(p->Screenshot(out, o));
        auto pic = draw::Picture::LoadFromFile(out);
        ASSERT_TRUE(pic);
        ASSERT_EQ(pic->WidthPixels(), (64 + sp) * 2 + sp);
        // Drops the top byte, so the comparisons depend on the colour channels alone.
        auto px = [&](int x, int y) { return pic->Bitmap()->PixelAt(x, y) & 0xFFFFFF; };
        auto dark = [](std::uint32_t c) { return (c & 0xFF) < 40 && ((c >> 8) & 0xFF) < 40 && ((c >> 16) & 0xFF) < 40; };
        const char colours[] = "RRBB";  // 0.8, 1.6, 2.4 and 3.2 s
        for (int k = 0; k < 4; ++k) {
            // Cells count row by row. Cell 3 with a spacing of 8 is in column 1, row 1 and starts
            // at x 8 + 72 = 80, y 8 + 44 = 52.
            const int x = sp + (64 + sp) * (k % 2), y = sp + (36 + sp) * (k / 2);
            auto is = [&](std::uint32_t c) { return colours[k] == 'R' ? Reddish(c) : Bluish(c); };
            EXPECT_TRUE(dark(px(x - 1, y + 18))) << "cell " << k;
            EXPECT_TRUE(dark(px(x + 20, y - 1))) << "cell " << k;
            EXPECT_TRUE(is(px(x, y))) << "cell " << k;
            EXPECT_TRUE(is(px(x + 63, y))) << "cell " << k;
            EXPECT_TRUE(is(px(x, y + 35))) << "cell " << k;
            EXPECT_TRUE(is(px(x + 63, y + 35))) << "cell " << k;
        }
        // The first cell ends at x 71 with its frame at 72, and the second cell's frame is at 79.
        // That makes x 78 the last background pixel between them; a spacing of 1 has none.
        if (sp == 8) { EXPECT_EQ(px(8 + 64 + 6, 8 + 1), 0xFFFFFFu) << "beside the first cell's shadow"; }
    }
}

TEST_F(Screenshots, FramePositionsOverTheMediaAndARange) {
    auto p = Place();
    // Without a start the four frames cut the span into five parts, 4 / 5 = 0.8 s for the whole
    // clip. With a start above 0 both ends are taken, so there are three steps of 1.5 / 3 = 0.5 s.
    // The expected letters need the clip still red at 1.8 s and blue at 2 s.
    struct Case {
        double start, end;
        const char* colours;
    } cases[] = {
        {0, 0, "RRBB"},    // 0.8, 1.6, 2.4, 3.2: strictly inside the media
        {0, 3, "RRRB"},    // 0.6, 1.2, 1.8, 2.4: strictly inside the range
        {1.5, 3, "RBBB"},  // 1.5, 2, 2.5, 3: first at the start, last at the end
        {3, 1, "RRBB"},    // a reversed range is the whole media
    };
    int n = 0;
    for (const auto& c : cases) {
        Options o = Sheet(4, 1);
        o.ImageMaxWidth = 64;
        o.ShowTitle = false;
        o.ShowTimeString = false;
        o.TimeStartPoint = c.start;
        o.TimeEndPoint = c.end;
        std::string out = dir->file("range" + std::to_string(n++) + ".png");
        ASSERT_TRUE(p->Screenshot(out, o));
        auto pic = draw::Picture::LoadFromFile(out);
        ASSERT_TRUE(pic);
        // Four cells of 64 with nothing between them. CellColours steps by the bare cell width, so
        // any gap would shift its sample points.
        ASSERT_EQ(pic->WidthPixels(), 256);
        EXPECT_EQ(CellColours(*pic, 4, 1, 64, 36, 0), c.colours) << c.start << "-" << c.end;
    }
    // A single frame: the position, the end for a later one, 5 s or the end while idle.
    struct Single {
        // 99 lies beyond the 4 s clip and gives its end. -1 asks for the player's own position,
        // and as nothing is open 5 s is cut to the end, also blue. NaN is not handled like -1: its
        // frame is red, from before the change.
        double at;
        char colour;
    } singles[] = {{0.5, 'R'}, {3.0, 'B'}, {99, 'B'}, {-1, 'B'}, {std::nan(""), 'R'}};
    for (const auto& s : singles) {
        Options o = Sheet(1, 1);
        o.ImageMaxWidth = 64;
        o.cur_Position = s.at;
        o.ShowTimeString = false;
        // All five cases ask for the same name. Screenshot puts the name it used into out, so the
        // load below reads this case's picture and not an earlier one.
        std::string out = dir->file("single.png");
        ASSERT_TRUE(p->Screenshot(out, o)) << s.at;
        auto pic = draw::Picture::LoadFromFile(out);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->WidthPixels(), 64);  // no header or footer for one frame
        EXPECT_EQ(pic->HeightPixels(), 36);
        EXPECT_EQ(CellColours(*pic, 1, 1, 64, 36, 0)[0], s.colour) << s.at;
    }
}

TEST_F(Screenshots, SingleFrameNamesAndATakenNameNeverOverwritten) {
    auto p = Place();
    Options o = Sheet(1, 1);
    o.cur_Position = 3.0;
    o.ImageMaxWidth = 32;
    o.BottomString = "不画";
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // Set again on each pass, because the previous call changed it; all three shots must ask
        // for the same name.
        std::string out = dir->file("names/shot.png");
        fs::create_directories(dir->file("names"));
        ASSERT_TRUE(p->Screenshot(out, o));
        names.push_back(out);
    }
    // The position goes in before the extension as hours, minutes, seconds and milliseconds, so
    // 3.0 becomes 00-00-03,000.
    EXPECT_EQ(names[0], dir->file("names/shot_00-00-03,000.png"));
    EXPECT_EQ(names[1].rfind(dir->file("names/shot_00-00-03,000_"), 0), 0u);
    // What follows the second name's extra underscore depends on the clock, so only its start can
    // be fixed. If the third shot falls in the same second, its name is two characters longer,
    // "_1".
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[0], names[2]);
    for (const auto& n : names) {
        auto pic = draw::Picture::LoadFromFile(n);
        ASSERT_TRUE(pic) << n;
        EXPECT_EQ(pic->WidthPixels(), 32);
    }
    // The same second again appends a counter.
    if (names[2].size() == names[1].size() + 2) { EXPECT_EQ(names[2], names[1].substr(0, names[1].size() - 4) + "_1.png"); }
}

TEST_F(Screenshots, ProgressCodesInOrderAndFormats) {
    auto p = Place();
    Record(*p);
    Options o = Sheet(2, 2);
    o.ImageMaxWidth = 64;
    o.out_Format = "jpg";
    o.lngQuality = 80;
    std::string out = dir->file("progress.jpg");
    ASSERT_TRUE(p->Screenshot(out, o));
    // The first number is a state: 0 opens the run, 1 follows each of the four cells with 100 x
    // done / 4, then 4 and 2 close it. A sheet that cannot be made or written ends on 3 instead.
    const std::vector<std::string> want = {"0 0 100",  "1 25 100", "1 50 100", "1 75 100",
                                           "1 100 100", "4 0 100",  "2 0 100"};
    // Compared before the format loop, whose shots append to the same list.
    EXPECT_EQ(progress, want);
    ASSERT_FALSE(p->RedrawCalls().empty());
    EXPECT_EQ(p->RedrawCalls().back().tag, "Screenshot");
    EXPECT_TRUE(p->RedrawCalls().back().animate);

    // The format word decides the content, not the file's extension, and it is case sensitive:
    // "JPG" is treated like an unknown word and gives a bitmap, even in a file named .jpg.
    struct Format {
        const char* word;
        const char* ext;
        std::string magic;
    } formats[] = {{"jpg", "jpg", "\xFF\xD8"}, {"png", "png", "\x89PNG"}, {"tif", "tif", "II*"},
                   {"JPG", "jpg", "BM"},       {"bmp", "bmp", "BM"},      {"什么", "x", "BM"}};
    for (const auto& f : formats) {
        std::string name = dir->file(std::string("fmt_") + f.word + "." + f.ext);
        o.out_Format = f.word;
        ASSERT_TRUE(p->Screenshot(name, o)) << f.word;
        std::ifstream in(name, std::ios::binary);
        // Filled with NULs up to the expected length, so a missing or too short file compares
        // unequal.
        std::string head(f.magic.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, f.magic) << f.word;
    }
}

TEST_F(Screenshots, BadInputGivesFalseAndLeavesNoFile) {
    auto p = Place();
    Record(*p);
    std::string out = dir->file("bad.png");
    Options o = Sheet(2, 2);
    o.src_FileName = dir->file("missing.mp4");
    EXPECT_FALSE(p->Screenshot(out, o));
    EXPECT_TRUE(progress.empty());  // a missing source raises nothing
    o.src_FileName = "";
    EXPECT_FALSE(p->Screenshot(out, o));  // nothing open
    EXPECT_TRUE(progress.empty());

    // The file exists, so the run starts and reports 0, but it stops there without the closing 3
    // that a failed sheet gets.
    o.src_FileName = dir->file("tone.mp3");
    EXPECT_FALSE(p->Screenshot(out, o));
    EXPECT_EQ(progress, std::vector<std::string>{"0 0 100"});  // no video

    // An empty grid, and one of 64000 by 36000 pixels. Both are refused only after the run has
    // started, so a last report must exist.
    for (auto grid : {std::pair{0, 3}, std::pair{1000, 1000}}) {
        progress.clear();
        Options g = Sheet(grid.first, grid.second);
        g.ImageMaxWidth = 64;
        EXPECT_FALSE(p->Screenshot(out, g));
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), "3 0 100");
    }
    progress.clear();
    std::string nowhere = dir->file("no/such/folder/shot.png");
    Options n = Sheet(2, 1);
    n.ImageMaxWidth = 32;
    EXPECT_FALSE(p->Screenshot(nowhere, n));
    EXPECT_EQ(progress.back(), "3 0 100");
    // The failed runs above shared bad.png, so a file left by one of them would show here. The
    // second check proves that missing folders are not created.
    EXPECT_FALSE(fs::exists(dir->file("bad.png")));
    EXPECT_FALSE(fs::exists(dir->file("no")));
}

TEST_F(Screenshots, APlayingPlayerPlaysOnWithTicksAndAPausedOneStaysPaused) {
    const std::string clip = dir->file("redblue.mp4");
    script.push_back({clip, {4.0, 640, 360, 0.04}});
    auto p = Place();
    ASSERT_TRUE(p->OpenFile(clip));
    ASSERT_EQ(p->Status(), 1);
    std::vector<int> statusDuring;
    p->ProgressChange.Connect([&](std::int32_t&, std::int32_t&, std::int32_t&) { statusDuring.push_back(p->Status()); });
    Options o;  // the open file, a sheet of 2
    o.ThumbX = 2;
    o.ImageMaxWidth = 32;
    o.out_Format = "png";
    std::string out = dir->file("playing.png");
    // Cleared so that the last event seen below can only come from the screenshot.
    events.clear();
    ASSERT_TRUE(p->Screenshot(out, o));
    ASSERT_GE(statusDuring.size(), 2u);
    // The player is held paused (2) while frames are taken; the loop leaves out the last report,
    // which is checked on its own.
    for (std::size_t i = 0; i + 1 < statusDuring.size(); ++i) EXPECT_EQ(statusDuring[i], 2);
    EXPECT_EQ(statusDuring.back(), 1);  // resumed before the final report
    EXPECT_EQ(p->Status(), 1);
    EXPECT_FALSE(p->Pause());
    EXPECT_TRUE(p->PlayTimer().Enabled());  // ticks, overlay and range end go on
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().rfind("PlayStatus 1", 0), 0u);

    p->SetPause(true);
    ASSERT_EQ(p->Status(), 2);
    std::string again = dir->file("paused.png");
    ASSERT_TRUE(p->Screenshot(again, o));
    EXPECT_EQ(p->Status(), 2);
    EXPECT_TRUE(p->Pause());
    EXPECT_FALSE(p->PlayTimer().Enabled());

    // No video: a playing player is resumed as well.
    p->SetPause(false);
    // A failing run must restore the player too, or it would stay paused after a bad source.
    Options audio = o;
    audio.src_FileName = dir->file("tone.mp3");
    EXPECT_FALSE(p->Screenshot(again, audio));
    EXPECT_EQ(p->Status(), 1);
    EXPECT_TRUE(p->PlayTimer().Enabled());
}

}  // namespace

