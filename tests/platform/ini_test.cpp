/*
 * Checks how INI text is read, changed and written back, first on strings in memory and then on
 * files in a temporary folder. Parsed text is queried by section and key, edited, and serialized
 * again, so lookups and the exact bytes of the result are both compared. A streaming reader is run
 * over the same text and held to the parsed document's answers. The disk tests go through the
 * profile functions, which take a path on each call, and look at the raw file bytes afterwards.
 */
#include "platform/files/whole_file.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_sections.h"
#include "platform/ini/profile_file.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

using namespace vyx::platform::ini;
using vyx::platform::files::ReadFileBytes;
using vyx::platform::files::WriteFileBytes;
using vyx::testing::TempDir;

namespace {
// Each line here exercises one reading rule: text ahead of any header, blanks around a value,
// paired and unpaired quotes, a commented line, a second '=', and a repeated key or section in
// other letter case. The last section ends its header with a bare LF and its key with nothing.
const std::string kReadingRulesText =
    "stray=before any section\r\n"
    "[Task1]\r\n"
    "Text = a.avi \r\n"
    "Path=\"C:/x y/a.avi\"\r\n"
    "Other='|||'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "; Comment=not a key\r\n"
    "Eq=a=b\r\n"
    "text=second of the name\r\n"
    "[ task1 ]\r\n"
    "Text=second section of the name\r\n"
    "[Task2]\n"
    "Key=k2";
}  // namespace

TEST(IniDocument, ProfileReadingRules) {
    auto doc = IniDocument::Parse(kReadingRulesText);
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Task1", "Task2"}));
    EXPECT_EQ(doc.Get("TASK1", "TEXT"), "a.avi");          // case-insensitive, trimmed, first key
    EXPECT_EQ(doc.Get("Task1", "Path"), "C:/x y/a.avi");   // one pair of quotes removed
    EXPECT_EQ(doc.Get("Task1", "Other"), "|||");
    EXPECT_EQ(doc.Get("Task1", "Half"), "\"open");
    EXPECT_EQ(doc.Get("Task1", "Empty"), "");
    EXPECT_EQ(doc.Get("Task1", "Eq"), "a=b");
    EXPECT_FALSE(doc.Get("Task1", "; Comment"));
    EXPECT_FALSE(doc.Get("Task1", "Comment"));
    EXPECT_EQ(doc.Get("Task2", "Key"), "k2");                // LF and no final line end
    EXPECT_FALSE(doc.Get("Task3", "Key"));
    EXPECT_EQ(doc.Get("Task3", "Key", "default"), "default");
    // Key names come in file order with the spelling of their first entry. The later "text" adds
    // no name, and neither does the key under "[ task1 ]", which counts as a repeat of Task1.
    EXPECT_EQ(doc.KeyNames("task1"), (std::vector<std::string>{"Text", "Path", "Other", "Half", "Empty", "Eq"}));
}

// The one-pass reader of the list file gives what the document gives:
// the same sections, and as each key's first entry the document's value.
TEST(IniSections, ReadAsTheDocumentReads) {
    // The second text separates lines with a lone CR and repeats section A as "a". The third is
    // empty, so the callback must not run and both name lists stay empty.
    for (const std::string& text : {kReadingRulesText, std::string("[A]\rx=1\r\r[a]\rx=2\r[B]"), std::string()}) {
        const IniDocument doc = IniDocument::Parse(text);
        std::vector<std::string> names;
        ForEachIniSection(text, [&](std::string_view name, std::span<const IniEntry> entries) {
            names.emplace_back(name);
            std::vector<std::string> keys;
            for (const IniEntry& e : entries) {
                bool first = true;
                // A key seen before in this section, in whatever letter case, is skipped: Get
                // returns the first entry, so comparing a later one such as "text" would fail
                // wrongly.
                for (const std::string& k : keys) first = first && !vyx::vb::TextEquals(k, e.key);
                if (!first) continue;
                keys.emplace_back(e.key);
                EXPECT_EQ(doc.Get(name, e.key), std::string(e.value)) << name << "/" << e.key;
            }
            EXPECT_EQ(keys, doc.KeyNames(name)) << name;
        });
        EXPECT_EQ(names, doc.SectionNames());
    }
}

TEST(IniDocument, WritesCreateAndKeepOtherLines) {
    const std::string original = "; list\r\n\r\n[A]\r\nx=1\r\n# note\r\n\r\n[B]\r\ny=2\r\n";
    auto doc = IniDocument::Parse(original);
    EXPECT_EQ(doc.Serialize(), original);  // untouched text comes back byte for byte
    EXPECT_TRUE(doc.Set("a", "X", "10"));
    // The new key lands straight after the section's last key, ahead of "# note", while the
    // replaced x=1 keeps its place and takes the caller's spelling X.
    EXPECT_TRUE(doc.Set("A", "z", "\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_TRUE(doc.Set("C", "k", "v"));
    EXPECT_EQ(doc.Serialize(), "; list\r\n\r\n[A]\r\nX=10\r\nz=\xE4\xB8\xAD\xE6\x96\x87\r\n# note\r\n\r\n[B]\r\ny=2\r\n[C]\r\nk=v\r\n");
    EXPECT_TRUE(doc.DeleteKey("a", "x"));
    EXPECT_FALSE(doc.DeleteKey("a", "x"));
    EXPECT_TRUE(doc.DeleteSection("b"));
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(doc.Get("C", "k"), "v");
}

TEST(IniDocument, RefusesTextsThatWouldBreakTheFile) {
    IniDocument doc;
    EXPECT_FALSE(doc.Set("S", "k", "line\r\nk2=injected"));
    EXPECT_FALSE(doc.Set("S\n[T]", "k", "v"));
    // Written out, this would be "a=b=v", which reads back as key "a" with value "b=v".
    EXPECT_FALSE(doc.Set("S", "a=b", "v"));
    EXPECT_FALSE(doc.Set("S", "", "v"));
    EXPECT_FALSE(doc.Set("", "k", "v"));
    EXPECT_FALSE(doc.Set("S]", "k", "v"));
    // The explicit length 3 carries the NUL into the key; a plain literal would stop at "k" and be
    // accepted.
    EXPECT_FALSE(doc.Set("S", std::string_view("k\0x", 3), "v"));
    // A refused Set leaves nothing behind, not even the header of section S.
    EXPECT_EQ(doc.Serialize(), "");
    EXPECT_TRUE(doc.Set("S", "k", "a|b&c$d\"e"));
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get("S", "k"), "a|b&c$d\"e");
}

TEST(ProfileFile, ReadWriteOnDisk) {
    TempDir dir;
    std::string path = dir.file("list one.ini");
    EXPECT_EQ(ReadProfileString(path, "Task1", "Text", "dflt"), "dflt");  // missing file
    EXPECT_TRUE(ReadProfileSectionNames(path).empty());
    EXPECT_TRUE(WriteProfileString(path, "Task1", "Text", "a.avi"));      // creates the file
    EXPECT_TRUE(WriteProfileString(path, "Task1", "Checked", "True"));
    EXPECT_TRUE(WriteProfileString(path, "Task2", "Text", "b.avi"));
    EXPECT_EQ(ReadFileBytes(path), "[Task1]\r\nText=a.avi\r\nChecked=True\r\n[Task2]\r\nText=b.avi\r\n");
    EXPECT_EQ(ReadProfileString(path, "task2", "text", ""), "b.avi");
    EXPECT_EQ(ReadProfileSectionNames(path), (std::vector<std::string>{"Task1", "Task2"}));
    EXPECT_FALSE(WriteProfileString(dir.path(), "S", "k", "v"));  // a folder is no file
    EXPECT_EQ(ReadProfileString(dir.path(), "S", "k", "d"), "d");
    EXPECT_FALSE(WriteProfileString(dir.file("no/such/dir.ini"), "S", "k", "v"));
}

TEST(ProfileFile, AnsiFilesAreReadAndWrittenAsGbk) {
    TempDir dir;
    std::string path = dir.file("gbk.ini");
    const std::string zhong = "\xE4\xB8\xAD";  // 中
    // The file holds the two GBK bytes D6 D0, while callers pass and receive the same character as
    // the three UTF-8 bytes E4 B8 AD.
    ASSERT_TRUE(WriteFileBytes(path, "[Task1]\r\nText=\xD6\xD0.avi\r\n"));  // 中 in GBK
    EXPECT_EQ(ReadProfileString(path, "Task1", "Text", "", IniEncoding::Ansi), zhong + ".avi");
    EXPECT_TRUE(WriteProfileString(path, "Task1", "Comment", zhong, IniEncoding::Ansi));
    EXPECT_EQ(ReadFileBytes(path), "[Task1]\r\nText=\xD6\xD0.avi\r\nComment=\xD6\xD0\r\n");
}
