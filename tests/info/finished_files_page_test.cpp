// The finished-file list page: output rows of the files that remain, the
// problem and advice rows by variant, AviSynth and output mode, the copy
// button's colours by the space check, and the transfer folder stored.
#include <filesystem>
#include <fstream>

#include "app/product_variant.h"
#include "info_fixture.h"
#include "panels/info/finished_files_page.h"
#include "tests/support/test_media.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

// Checks the finished-file page twice over: the free functions that build its rows, colours and
// space verdict are called directly, then the page is opened as number 12 on the recording view.
// Files with real sizes are made in a temporary folder, since rows and space check depend on what
// is on disk. The settings and the run's outputs must be in place before the page is shown,
// because showing it fills list 3 and buttons 0 to 4. Expected colours are packed with red in the
// lowest byte, so green 128 alone is 0x8000.
std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class FinishedPageTest : public InfoTest {
protected:
    vyx::testing::TempDir out;
    vyx::controls::ctlListbox& Left() { return *view.lists[3]; }
    // The stream is a temporary, so it is flushed and closed at the end of its statement. The file
    // therefore has its full size before the caller gets the path.
    std::string Make(const std::string& name, std::size_t bytes) {
        std::ofstream(out.file(name), std::ios::binary) << std::string(bytes, 'x');
        return out.file(name);
    }
    // Looks for an exact match among the recorded text drawings, wherever the title falls in the
    // drawing order.
    bool HasTitle(const std::string& text) const {
        for (const auto& t : view.texts)
            if (t.Text == text) return true;
        return false;
    }
};

TEST_F(FinishedPageTest, RowsOfTheOutputsThatRemain) {
    const std::string a = Make("a.mp4", 1500), b = Make("b.mp3", 10);
    std::filesystem::create_directory(out.file("dir.mp4"));
    // Five paths go in and two rows come out. The missing file, the directory with a file-like
    // name and the empty path are dropped, and the order of the others is kept.
    const auto rows = info::FinishedFileRows({a, out.file("gone.mp4"), out.file("dir.mp4"), "", b});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text, "a.mp4");
    EXPECT_EQ(rows[0].TextComment, out.path());
    EXPECT_EQ(rows[0].TextPath, a);
    // 1500 / 1024 is 1.4648, shown with two decimals; 10 is below one kilobyte and stays in bytes.
    EXPECT_EQ(rows[0].Title, "1.46KB");
    EXPECT_TRUE(rows[0].ItemChecked);
    EXPECT_EQ(rows[1].Title, "10B");
}

// The main variant starts from 6 rows, and AviSynth and a copy or move mode add one each, so both
// give 8. The other variants start from 1 row and gain nothing from AviSynth. The modes are
// spelled in mixed case because case must not matter.
TEST(FinishedRows, ProblemAndAdviceRowsByVariantAviSynthAndMode) {
    struct Case {
        std::int32_t variant;
        bool avs;
        const char* mode;
        std::size_t rows;
        bool copyRow;
    } const cases[] = {
        {modMain::MainVariant, false, "MP4", 6, false},
        {modMain::MainVariant, true, "MP4", 7, false},
        {modMain::MainVariant, false, "CopyTo", 7, true},
        {modMain::MainVariant, true, "moveto", 8, true},
        {modMain::BackdropVariant, true, "MP4", 1, false},
        {modMain::CaptionTimingVariant, false, "MOVETO", 2, true},
        {modMain::CaptionFormatsVariant, false, "", 1, false},
    };
    for (const auto& c : cases) {
        const auto rows = info::NoOutputRows(c.variant, c.avs, c.mode);
        ASSERT_EQ(rows.size(), c.rows) << c.variant << c.mode;
        EXPECT_EQ(rows[0].Title, "问题");
        EXPECT_EQ(rows[0].Text, "没有创建任何文件");
        // Comparing the match with the flag checks both directions: the copy row is last when
        // expected, and absent from the end otherwise.
        EXPECT_EQ(rows.back().Text == "失败的复制或移动文件操作", c.copyRow) << c.variant << c.mode;
        for (const auto& r : rows) {
            EXPECT_TRUE(r.TextPath.empty());
            EXPECT_TRUE(r.ShowTextComment);
        }
    }
    // With AviSynth on and no copy mode there are seven rows, so index 6 is the closing advice.
    const auto main = info::NoOutputRows(modMain::MainVariant, true, "MP4");
    EXPECT_EQ(main[2].Text, "检查是否无法正确启用 AVS 支持");
    EXPECT_EQ(main[6].TextComment, "阅读软件目录下的帮助文件，或访问软件主页的最新信息会有很大帮助。");
}

TEST_F(FinishedPageTest, SpaceCheckAndButtonColours) {
    EXPECT_EQ(info::CopyButtonColoursFor(true).Back, Rgb(0, 128, 0));
    EXPECT_EQ(info::CopyButtonColoursFor(true).Theme, Rgb(0, 166, 0));
    EXPECT_EQ(info::CopyButtonColoursFor(false).Back, Rgb(178, 0, 0));
    EXPECT_EQ(info::CopyButtonColoursFor(false).Theme, Rgb(204, 0, 0));

    EXPECT_TRUE(info::TransferFits(10, out.path()));
    EXPECT_FALSE(info::TransferFits(0, out.path())) << "nothing to copy";
    EXPECT_FALSE(info::TransferFits(10, "")) << "no folder is no room, not the root's";
    EXPECT_FALSE(info::TransferFits(10, out.file("missing")));
    // The largest 64-bit size: adding anything to it in the comparison would wrap round to a small
    // number that fits.
    EXPECT_FALSE(info::TransferFits(~0ull, out.path()));
    EXPECT_FALSE(info::TransferFits(5ull << 50, out.path())) << "above any disk, far above 4 GiB";
}

TEST_F(FinishedPageTest, PageListsTheFilesAndColoursTheCopyButton) {
    view.runOutputs = {Make("a.mp4", 100), out.file("gone.mp4"), Make("b.mp4", 200)};
    // Storing the folder beforehand keeps the page from detecting one of its own, so the caption
    // below is predictable.
    Store(info::kTransferFolderKey, out.path());
    Store("ShowSystemEffect", "否");
    panel->ShowInfo(12);
    EXPECT_TRUE(HasTitle("列表"));
    // The missing output is left out, so the two files of 100 and 200 bytes take rows 0 and 1.
    ASSERT_EQ(Left().ListCount(), 2);
    EXPECT_TRUE(Left().ShowCheckBox());
    EXPECT_TRUE(Left().ListIndexChecked(1));
    EXPECT_EQ(Left().ItemHeight(), 48);
    // 700 x 540: list 640 x 378 from (30, 30); the copy and folder row at 415.
    const auto& copy = view.buttons[3];
    const auto& folder = view.buttons[4];
    EXPECT_EQ(copy.Tag, "copynow");
    EXPECT_EQ(copy.Caption, "立即复制");
    // The right edge is the list's: 520 + 150 = 670 = 30 + 640. The folder button takes the rest
    // of the row less a gap of 6, 640 - 150 - 6 = 484.
    EXPECT_EQ(std::make_tuple(copy.Left, copy.Top, copy.Width, copy.Height), std::make_tuple(520, 415, 150, 25));
    EXPECT_EQ(folder.Mode, 6);
    EXPECT_EQ(folder.Caption, out.path());
    EXPECT_EQ(folder.Title, "将文件复制到您的其他设备上:");
    EXPECT_EQ(folder.EmptyCaptionText, "输出到来源目录");
    EXPECT_TRUE(folder.ShowDropArrow);
    EXPECT_EQ(std::make_tuple(folder.Left, folder.Top, folder.Width), std::make_tuple(30, 415, 484));
    const int lefts[] = {208, 364, 520};
    const char* tags[] = {"deletelist", "savelist", "cancel"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.buttons[i].Left, lefts[i]) << i;
        EXPECT_EQ(view.buttons[i].Top, 445) << i;
        EXPECT_EQ(view.buttons[i].Tag, tags[i]);
    }
    // The panel's count covers the bottom row only. Buttons 3 and 4 are placed apart from it, so
    // code that loops up to this count does not reach them.
    EXPECT_EQ(panel->ButtonCount(), 3);
    EXPECT_EQ(copy.BackColor, Rgb(0, 128, 0));

    // Unticked files do not count once the set changes.
    for (int i = 0; i < 2; ++i) Left().SetListIndexChecked(i, false);
    // The change handler is called by hand after the ticks are cleared. With no file ticked the
    // total is 0 bytes, which does not fit by rule, so the button turns red.
    info::FinishedListItemChange(*panel, view);
    EXPECT_EQ(view.buttons[3].BackColor, Rgb(178, 0, 0));
}

TEST_F(FinishedPageTest, ARunWithoutFilesAndNoTransferFolderStored) {
    modMain::Program().ProductVariant = modMain::MainVariant;
    Store("OutputMode", "CopyTo");
    panel->ShowInfo(12);
    EXPECT_TRUE(HasTitle("未能创建文件"));
    EXPECT_FALSE(Left().ShowCheckBox());
    EXPECT_FALSE(Left().Selectable());
    // Six rows for the main variant plus the failed copy row that the stored CopyTo mode brings.
    EXPECT_EQ(Left().ListCount(), 7);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(view.buttons[i].Visible) << i;
    EXPECT_EQ(view.buttons[3].BackColor, Rgb(178, 0, 0));
    // The detected folder is stored at the first showing and kept after.
    const std::string detected = Stored(info::kTransferFolderKey);
    EXPECT_NE(detected, "<none>");
    EXPECT_EQ(view.buttons[4].Caption, detected);
    // The panel has to be hidden first, because asking for the page that is already open does
    // nothing.
    panel->ShowInfo(0);
    // An empty value counts as stored, unlike a missing key, so detection must not run again and
    // overwrite it.
    Store(info::kTransferFolderKey, "");
    panel->ShowInfo(12);
    EXPECT_EQ(view.buttons[4].Caption, "") << "a stored empty folder stays empty";
    EXPECT_EQ(Stored(info::kTransferFolderKey), "");
    panel->ShowInfo(0);
    EXPECT_EQ(view.buttons[4].Mode, 0) << "the next page gets a plain button";
}

}  // namespace
