// The task-list file: the bytes written, round trips, the reader's rules,
// hostile files, and saves that fail.
#include <sys/stat.h>

#include "platform/files/whole_file.h"
#include "platform/text/codec.h"
#include "tests/list/list_fixture.h"
#include "tests/support/test_media.h"

namespace vyx::controls::testing {
namespace {

namespace files = platform::files;

// Saves task lists to a text file with one section per row and loads them back. Lists from
// MakeList go through SaveListToFile into a temporary folder; the tests then look at the raw
// bytes, or load the file into a fresh control and ask its getters. Two round trips save the
// loaded list once more and compare the files, so a saved field that loading drops shows as a byte
// difference. Hand-written files go the other way and pin what the loader accepts.
class ListFileTest : public ListTest {
protected:
    vyx::testing::TempDir dir;
    // The fallback text keeps an unreadable file apart from an empty one, since a saved empty list
    // must read as "".
    std::string Read(const std::string& p) { return files::ReadFileBytes(p).value_or("<missing>"); }
};

TEST_F(ListFileTest, GoldenFileOfOneTask) {
    auto list = MakeList();
    list->AddItem({.ListKey = "k1", .Text = "a.mp4", .TextPath = "/m/a.mp4", .PBMax = 100, .Tag1Color = 255});
    const std::string p = dir.file("tasks.lst");
    ASSERT_TRUE(list->SaveListToFile(p));
    // Empty texts get no line, so Comment, Other and Title are absent here, while numbers and
    // booleans are written even when the task did not set them. Lines end in CRLF and a blank line
    // closes the section.
    EXPECT_EQ(Read(p),
              "[Task1]\r\nKey=k1\r\nText=a.mp4\r\nPath=/m/a.mp4\r\nValue=0\r\nShowProgressBar=False\r\n"
              "ShowProgressBarPoint=False\r\nShowComment=False\r\nThumbPictureType=0\r\nChecked=False\r\n"
              "ValueStartPoint=0\r\nValueEndPoint=0\r\nValueMax=100\r\nItemEnabled=True\r\nItemExpanded=False\r\n"
              "ItemMode=0\r\nFileFilter=All Files|*.*\r\nFileClear=False\r\nForeColor=-1\r\n"
              "BackColor=-1\r\nTag1Color=255\r\nTag2Color=-1\r\nTag3Color=-1\r\n\r\n");
    auto empty = MakeList();
    const std::string e = dir.file("empty.lst");
    ASSERT_TRUE(empty->SaveListToFile(e));
    EXPECT_EQ(Read(e), "");
    empty->LoadListFromFile(e);
    EXPECT_EQ(empty->ListCount(), 0);
}

TEST_F(ListFileTest, RoundTripOfEveryFieldAndHardTexts) {
    auto list = MakeList();
    AddItemArgs a{.ListKey = "key", .Text = "a=b=c", .TextComment = "  blanks  ", .TextOther = "\"quoted\"",
                  .TextPath = "/路径/x\ny", .ProgressBar = true, .ShowTextComment = true,
                  .SelectThumbPictureType = 5, .ItemChecked = true, .PBStartPoint = 3, .PBEndPoint = 7,
                  .PBMax = 9, .ProgressBarPoint = true, .Title = "标题", .TitleComment = "tc",
                  .ComboBoxItems = "x|y", .Enable = false, .ModeStyle = 1, .SelectFileFilter = "V|*.mp4",
                  .SelectFileClear = true, .ForeColor = 0x123456, .BackColor = -1, .ItemExpand = true,
                  .AddString = "ms", .Tag1Text = "t1", .Tag1Comment = "c1", .Tag1Color = 1, .Tag2Text = "t2",
                  .Tag2Comment = "c2", .Tag2Color = 2, .Tag3Text = "t3", .Tag3Comment = "c3", .Tag3Color = -1};
    list->AddItem(a);
    list->SetValue(0, "42");
    list->AddItem({.ListKey = "second"});  // no texts after a row that had them
    const std::string p = dir.file("all.lst");
    ASSERT_TRUE(list->SaveListToFile(p));
    const std::string bytes = Read(p);
    // A raw break would leave "y" on a line of its own, outside the Path value, so a token stands
    // in for it.
    EXPECT_NE(bytes.find("Path=/路径/x#VYXNewLine#y\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Value=42\r\n"), std::string::npos);

    auto back = MakeList();
    back->AddItem("old", "kept");
    ASSERT_TRUE(back->LoadListFromFile(p));
    ASSERT_EQ(back->ListCount(), 3) << "loading appends";
    EXPECT_EQ(back->List(0), "kept");
    EXPECT_EQ(back->List(1), "a=b=c");
    EXPECT_EQ(back->ListComment(1), "blanks") << "blanks around a value go";
    EXPECT_EQ(back->ListOther(1), "quoted") << "one pair of quotes goes";
    EXPECT_EQ(back->PathFromIndex(1), "/路径/x\ny") << "the line break comes back whole";
    EXPECT_EQ(back->Value(1), "0") << "Value is not read back";
    EXPECT_EQ(back->ItemMode(1), 1);
    EXPECT_EQ(back->ItemEnabled(1), false);
    EXPECT_EQ(back->ItemExpanded(1), true);
    EXPECT_EQ(back->FileFilter(1), "V|*.mp4");
    EXPECT_EQ(back->Tag3Color(1), -1);
    EXPECT_EQ(back->Tag2Comment(1), "c2");
    EXPECT_EQ(back->TitleText(1), "标题");
    // The second row: its empty texts stay empty.
    EXPECT_EQ(back->List(2), "");
    EXPECT_EQ(back->ListComment(2), "");
    EXPECT_EQ(back->Tag1Comment(2), "");
    // A saved list reloads as the same file: every field came back.
    const std::string again = dir.file("again.lst");
    auto only = MakeList();
    only->LoadListFromFile(p, true);
    // Loading leaves Value at 0; without this the second file would hold Value=0 where the first
    // holds Value=42.
    only->SetValue(0, "42");
    ASSERT_TRUE(only->SaveListToFile(again));
    std::string expected = bytes;
    // The first load stripped these two texts, so the expected bytes are adjusted. Each length
    // must cover the whole text searched for: 8 for "Comment=" plus 10 for the padded word is 18,
    // and 6 plus 8 is 14.
    expected.replace(expected.find("Comment=  blanks  "), 18, "Comment=blanks");
    expected.replace(expected.find("Other=\"quoted\""), 14, "Other=quoted");
    EXPECT_EQ(Read(again), expected);
}

TEST_F(ListFileTest, TwoThousandTasksComeBackEqualEachWithItsEvent) {
    auto list = MakeList();
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(i);
        AddItemArgs a{.Text = "视频 " + n + ".mp4", .TextComment = "MP4, " + n + "B, /m", .TextOther = "|||",
                      .TextPath = "/m/视频 " + n + ".mp4", .ShowTextComment = true, .Title = "MP4"};
        // The periods 3, 7, 5 and 11 share no factor, so optional fields meet in varied
        // combinations: row 105 is checked, coloured and has a Tag2 text, row 106 has none of
        // these. A value carried over to the next row would show.
        a.ItemChecked = i % 3 == 0;
        a.ForeColor = i % 7 == 0 ? 0x102030 + i : -1;
        if (i % 5 == 0) a.Tag2Text = "音频: 自动";
        if (i % 11 == 0) a.Tag1Comment = "0:" + n;
        list->AddItem(a);
    }
    const std::string p = dir.file("many.lst");
    ASSERT_TRUE(list->SaveListToFile(p));

    auto back = MakeList();
    int events = 0, lastCount = 0;
    back->ItemChange.Connect([&](std::int32_t&, std::int32_t& count) {
        ++events;
        lastCount = count;
    });
    ASSERT_TRUE(back->LoadListFromFile(p));
    ASSERT_EQ(back->ListCount(), 2000);
    EXPECT_EQ(events, 2000) << "every row raises its item change";
    EXPECT_EQ(lastCount, 2000);
    EXPECT_TRUE(back->Refresh());
    EXPECT_EQ(back->PathFromIndex(1999), "/m/视频 1999.mp4");
    EXPECT_EQ(back->Tag1Comment(1991), "0:1991");
    const std::string again = dir.file("again.lst");
    ASSERT_TRUE(back->SaveListToFile(again));
    EXPECT_EQ(Read(again), Read(p));
}

TEST_F(ListFileTest, ReaderRulesAndHostileFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int rows;
        std::function<void(ctlListbox&)> check;
    };
    std::string many;
    for (int i = 1; i <= 40; ++i) many += "[Task" + std::to_string(i) + "]\r\nText=" + std::to_string(i) + "\r\n";
    const std::string longText(10000, 'x');
    const std::vector<Case> cases = {
        {"empty", "", 0, nullptr},
        {"binary", std::string("\0\x01\xff\xfe[\x80]\n=\0", 11), 0, nullptr},
        {"40 sections", many, 40, [](ctlListbox& l) { EXPECT_EQ(l.List(39), "40"); }},
        {"repeated sections and keys", "[Task1]\nText=a\nText=b\n[TASK1]\nText=c\n[Task2]\nText=d\n", 2,
         [](ctlListbox& l) {
             // [TASK1] counts as [Task1] again, so there are two rows and not three, and the first
             // Text wins over both later ones.
             EXPECT_EQ(l.List(0), "a");
             EXPECT_EQ(l.List(1), "d");
         }},
        {"case of keys, lines without =", "[t]\ntext = v \ngarbage\nITEMMODE=3\n", 1,
         [](ctlListbox& l) {
             EXPECT_EQ(l.List(0), "v");
             EXPECT_EQ(l.ItemMode(0), 3);
         }},
        {"yes is False, a non-number 0", "[t]\nChecked=yes\nItemEnabled=1\nItemMode=abc\nValueMax=2.5\nTag1Color=-1\n", 1,
         [](ctlListbox& l) {
             EXPECT_FALSE(l.ListIndexChecked(0));
             EXPECT_TRUE(l.ItemEnabled(0));
             EXPECT_EQ(l.ItemMode(0), 0);
             EXPECT_EQ(l.Tag1Color(0), -1);
         }},
        {"numbers with a sign or a fraction, halves to even; other shapes are no number",
         "[t]\nItemMode=+2.5\nChecked=-1.\nItemEnabled=.\n", 1,
         [](ctlListbox& l) {
             // +2.5 is halfway between 2 and 3 and goes to the even 2. "-1." is a number other
             // than zero and so True; a lone point has no digit and gives False.
             EXPECT_EQ(l.ItemMode(0), 2);
             EXPECT_TRUE(l.ListIndexChecked(0));
             EXPECT_FALSE(l.ItemEnabled(0));
         }},
        {"two fractions", "[t]\nItemMode=1.2.3\nChecked=1.2.3\n", 1,
         [](ctlListbox& l) {
             // The value is refused whole: reading only its valid start, 1.2, would give 1 and
             // True.
             EXPECT_EQ(l.ItemMode(0), 0);
             EXPECT_FALSE(l.ListIndexChecked(0));
         }},
        {"missing keys", "[t]\n", 1,
         [](ctlListbox& l) {
             // These fallbacks differ from AddItem's defaults: the golden file has
             // ItemEnabled=True and an All Files filter for a task that set neither, but a section
             // without the keys gives False and an empty filter.
             EXPECT_FALSE(l.ItemEnabled(0));
             EXPECT_EQ(l.ValueMax(0), 0);
             EXPECT_EQ(l.FileFilter(0), "");
         }},
        {"GBK", platform::text::EncodeAnsi("[Task1]\r\nText=中文名.mp4\r\n"), 1,
         [](ctlListbox& l) { EXPECT_EQ(l.List(0), "中文名.mp4"); }},
        {"invalid UTF-8 that is no GBK either", "[t]\nText=\xff\xff\n", 1, nullptr},
        {"a value of 10000 characters", "[t]\nText=" + longText + "\n", 1,
         [&](ctlListbox& l) { EXPECT_EQ(l.List(0), longText); }},
        {"an injected key stays text", "[Task1]\r\nPath=x#VYXNewLine#Path=/other\r\n", 1,
         [](ctlListbox& l) { EXPECT_EQ(l.PathFromIndex(0), "x\nPath=/other"); }},
    };
    // The cases overwrite one file but each gets a new control. The check runs only when the row
    // count is right, so its getters are not asked for missing rows.
    for (const Case& c : cases) {
        const std::string p = dir.file("case.lst");
        ASSERT_TRUE(files::WriteFileBytes(p, c.bytes));
        auto l = MakeList();
        // Even an empty or binary file loads with true; false is for a path that cannot be read as
        // a file, as below.
        EXPECT_TRUE(l->LoadListFromFile(p)) << c.name;
        EXPECT_EQ(l->ListCount(), c.rows) << c.name;
        if (c.check && l->ListCount() == c.rows) c.check(*l);
    }
    auto l = MakeList();
    EXPECT_FALSE(l->LoadListFromFile(dir.file("missing.lst")));
    EXPECT_FALSE(l->LoadListFromFile(dir.path()));  // a folder
    EXPECT_EQ(l->ListCount(), 0);
}

TEST_F(ListFileTest, APathWithALineBreakInjectsNoKey) {
    auto list = MakeList();
    list->AddItem({.ListKey = "k", .TextPath = "x\nPath=/other"});
    // Written raw, this path would open a section of its own and the count below would be 3.
    list->AddItem({.ListKey = "k2", .TextPath = "y\r\n[Task9]\rText=evil"});
    const std::string p = dir.file("t.lst");
    ASSERT_TRUE(list->SaveListToFile(p));
    auto back = MakeList();
    back->LoadListFromFile(p);
    ASSERT_EQ(back->ListCount(), 2);
    EXPECT_EQ(back->PathFromIndex(0), "x\nPath=/other");
    // CRLF and a lone CR each come back as one LF, so the lines survive but not the exact bytes.
    EXPECT_EQ(back->PathFromIndex(1), "y\n[Task9]\nText=evil");
    EXPECT_EQ(back->List(1), "");
}

TEST_F(ListFileTest, AFailedSaveKeepsTheOldFile) {
    auto list = MakeList();
    list->AddItem("k", "new");
    EXPECT_FALSE(list->SaveListToFile(dir.file("no/such/folder/t.lst")));
    EXPECT_FALSE(list->SaveListToFile(""));
    // A folder that cannot be written: the old file stays as it was.
    const std::string sub = dir.file("ro");
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    const std::string p = sub + "/t.lst";
    ASSERT_TRUE(files::WriteFileBytes(p, "[Task1]\r\nText=old\r\n"));
    // Mode 0555 bars creating or renaming entries in the folder, but does not itself bar writing
    // into a file already there. The refusal expected below thus depends on the save needing a new
    // entry in the folder, not just an open old file.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    // Root is not held back by permission bits, so the refusal cannot be expected there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(list->SaveListToFile(p));
        EXPECT_EQ(Read(p), "[Task1]\r\nText=old\r\n");
    }
    ::chmod(sub.c_str(), 0755);
    // The save target is a folder: refused, the folder stays.
    EXPECT_FALSE(list->SaveListToFile(sub));
    struct stat st {};
    EXPECT_EQ(::stat(sub.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
}  // namespace vyx::controls::testing
