// The more-formats and optical-disc pages: rows from the format list and
// from drives with and without a labelled medium, and the two buttons.
#include <fstream>

#include "app/format_descriptions.h"
#include "info_fixture.h"
#include "panels/info/choice_pages.h"
#include "platform/files/drives.h"
#include "tests/support/test_media.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

// An empty entry between two bars becomes a row named 不指定, the second MP4 stays as a row of its
// own, and the small letters of mkv are kept.
TEST(ChoiceRows, FormatRowsKeepEveryEntryInOrder) {
    const auto rows = info::MoreFormatRows("MP4||mkv|MP4");
    ASSERT_EQ(rows.size(), 4u);
    const char* keys[] = {"MP4", "不指定", "mkv", "MP4"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].ListKey, keys[i]);
        EXPECT_EQ(rows[i].Title, keys[i]);
        // The description is looked up by the shown key, so the empty entry is described as 不指定
        // and not as an empty string.
        EXPECT_EQ(rows[i].Text, modMain::GetFormatDescription(keys[i]));
        EXPECT_FALSE(rows[i].ShowTextComment);
    }
    // A wholly empty list gives no rows, unlike an empty entry inside a list, which gives one.
    EXPECT_TRUE(info::MoreFormatRows("").empty());
}

TEST(ChoiceRows, DriveRowsWithTheirMediumLabels) {
    vyx::testing::TempDir dir;
    // Writes the smallest disc image the label reader needs. ISO 9660 sectors hold 2048 bytes and
    // the volume descriptors begin at sector 16, so 17 sectors are enough: type byte 1, the mark
    // CD001, then the 32-byte volume label at offset 40.
    auto image = [&](const std::string& name, const std::string& label) {
        std::string bytes(17 * 2048, '\0');
        bytes[16 * 2048] = 1;
        bytes.replace(16 * 2048 + 1, 5, "CD001");
        std::string field = label;
        // The label field has a fixed width filled with blanks, so an empty label becomes 32
        // spaces and the image keeps its size.
        field.resize(32, ' ');
        bytes.replace(16 * 2048 + 40, 32, field);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    };
    const std::string movie = image("e", "MOVIE"), blank = image("f", "");
    // The third path is never created and so plays the drive without a medium. The label reader is
    // handed in as a function, which lets plain files stand for drives.
    const auto rows = info::DiscRows({movie, blank, dir.file("empty drive")}, &vyx::platform::files::ReadIsoVolumeLabel);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text, movie + " MOVIE");
    EXPECT_EQ(rows[1].Text, blank) << "a label of blanks";
    EXPECT_EQ(rows[2].Text, dir.file("empty drive")) << "no medium";
    EXPECT_EQ(rows[0].TextComment, "光盘驱动器");
    EXPECT_TRUE(rows[0].ShowTextComment);
    EXPECT_EQ(rows[0].ListKey, "");
}

TEST_F(InfoTest, FormatAndDiscPagesLayTheirListAndTwoButtonsOut) {
    modMain::Program().MoreFormatList = "MP4||MKV";
    Store("ShowSystemEffect", "否");
    struct Case {
        int page;
        int itemHeight, titleWidth;
        const char* word;
        const char* cancel;
    } const cases[] = {{7, 38, 100, "chooseformat", "退出"}, {8, 48, 0, "dvdchoose", "取消"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        panel->ShowInfo(c.page);
        auto& left = *view.lists[3];
        EXPECT_EQ(left.ItemHeight(), c.itemHeight);
        EXPECT_EQ(left.TitleWidth(), c.titleWidth);
        EXPECT_TRUE(left.Visible());
        if (c.page == 7) {
            // Three rows come from "MP4||MKV" set above, with the empty middle entry counted.
            ASSERT_EQ(left.ListCount(), 3);
            EXPECT_EQ(left.TitleTextFromKey("不指定"), "不指定");
        }
        EXPECT_EQ(view.buttons[0].Caption, "确定");
        EXPECT_EQ(view.buttons[0].Tag, c.word);
        EXPECT_EQ(view.buttons[1].Caption, c.cancel);
        EXPECT_EQ(view.buttons[0].Left, 304);
        EXPECT_EQ(view.buttons[1].Left, 490);
        EXPECT_EQ(view.buttons[1].Top, 445);
        panel->ShowInfo(0);
    }
}

}  // namespace
