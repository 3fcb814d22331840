// The stream-copy tools' tables: for each type word and the tools present,
// the exact line and its arguments.
#include <gtest/gtest.h>

#include "mainwindow/taskrun/stream_copy_lines.h"

namespace {

using vyx::taskrun::DirectJoinLine;
using vyx::taskrun::DirectSplitLine;
using vyx::taskrun::StreamTools;
using Args = std::vector<std::string>;

// The paths are given by position, so their order must follow the members of StreamTools.
const StreamTools kAll{"/t/MP4Box", "/t/AsfBin", "/t/rmeditor", "/t/mkvmerge", "/t/mencoder", "/t/ffmpeg"};
// An empty path means that the tool is absent. Only mencoder and ffmpeg remain, which makes the
// rows using this set show the fallback lines.
const StreamTools kBare{"", "", "", "", "/t/mencoder", "/t/ffmpeg"};

// Each row fixes both forms of a join command: the text as shown and the list of arguments.
TEST(StreamCopyLines, DirectJoinRows) {
    // Chosen to be awkward: a space inside a name, a leading plus that could be taken for the
    // joining sign, and a quote. The text form keeps the quote as it is, while the argument list
    // still holds each path whole.
    const Args in{"/v/a b.x", "/v/+c\".x"};
    const struct {
        // Upper and lower case select the same tool, as the two mp4 rows show.
        const char* type;
        StreamTools tools;
        // With true, the m4a row goes to mencoder although MP4Box is present; it gives the same
        // line as the row without MP4Box.
        bool runOutputs;
        const char* text;
        // For mkvmerge and Copy the plus is an argument of its own, although the text writes it
        // directly against the quoted path.
        Args args;
    } table[] = {
        {"mp4", kAll, false, "\"/t/MP4Box\" -cat \"/v/a b.x\" -cat \"/v/+c\".x\" -new \"#OutputFileName#\"",
         {"/t/MP4Box", "-cat", "/v/a b.x", "-cat", "/v/+c\".x", "-new", "#OutputFileName#"}},
        {"MP4", kAll, false, "\"/t/MP4Box\" -cat \"/v/a b.x\" -cat \"/v/+c\".x\" -new \"#OutputFileName#\"",
         {"/t/MP4Box", "-cat", "/v/a b.x", "-cat", "/v/+c\".x", "-new", "#OutputFileName#"}},
        {"m4a", kAll, true, "\"/t/mencoder\" -ovc copy -oac copy \"/v/a b.x\" \"/v/+c\".x\" -o \"#OutputFileName#\" -of lavf",
         {"/t/mencoder", "-ovc", "copy", "-oac", "copy", "/v/a b.x", "/v/+c\".x", "-o", "#OutputFileName#", "-of", "lavf"}},
        {"m4a", kBare, false, "\"/t/mencoder\" -ovc copy -oac copy \"/v/a b.x\" \"/v/+c\".x\" -o \"#OutputFileName#\" -of lavf",
         {"/t/mencoder", "-ovc", "copy", "-oac", "copy", "/v/a b.x", "/v/+c\".x", "-o", "#OutputFileName#", "-of", "lavf"}},
        {"wmv", kAll, false, "\"/t/AsfBin\" -i \"/v/a b.x\" -i \"/v/+c\".x\" -o \"#OutputFileName#\" -cvb -y -details",
         {"/t/AsfBin", "-i", "/v/a b.x", "-i", "/v/+c\".x", "-o", "#OutputFileName#", "-cvb", "-y", "-details"}},
        {"rm", kAll, false, "\"/t/rmeditor\" -i \"/v/a b.x\" -i \"/v/+c\".x\" -o \"#OutputFileName#\"",
         {"/t/rmeditor", "-i", "/v/a b.x", "-i", "/v/+c\".x", "-o", "#OutputFileName#"}},
        {"mkv", kAll, false, "\"/t/mkvmerge\" \"/v/a b.x\" +\"/v/+c\".x\" -o \"#OutputFileName#\"",
         {"/t/mkvmerge", "/v/a b.x", "+", "/v/+c\".x", "-o", "#OutputFileName#"}},
        {"webm", kAll, false, "\"/t/mkvmerge\" \"/v/a b.x\" +\"/v/+c\".x\" -o \"#OutputFileName#\" --webm",
         {"/t/mkvmerge", "/v/a b.x", "+", "/v/+c\".x", "-o", "#OutputFileName#", "--webm"}},
        {"mp3", kBare, false, "Copy /b \"/v/a b.x\"+\"/v/+c\".x\" \"#OutputFileName#\"",
         {"Copy", "/b", "/v/a b.x", "+", "/v/+c\".x", "#OutputFileName#"}},
        {"mkv", kBare, false, "\"/t/mencoder\" -ovc copy -oac copy \"/v/a b.x\" \"/v/+c\".x\" -o \"#OutputFileName#\" -of lavf",
         {"/t/mencoder", "-ovc", "copy", "-oac", "copy", "/v/a b.x", "/v/+c\".x", "-o", "#OutputFileName#", "-of", "lavf"}},
    };
    // Text and arguments are compared separately because one can be right while the other is split
    // wrongly, for instance at the space in the first path.
    for (const auto& row : table) {
        const auto c = DirectJoinLine(row.type, in, row.tools, row.runOutputs);
        EXPECT_EQ(c.Text(), row.text) << row.type;
        EXPECT_EQ(c.Arguments(), row.args) << row.type;
    }
}

// Covers the tool chosen for each type and the way it wants its times. MP4Box also takes m4a when
// present; without the special tools, mp4, mkv and m4a fall back to ffmpeg with no -f switch.
TEST(StreamCopyLines, DirectSplitRows) {
    const struct {
        const char* type;
        StreamTools tools;
        // Start and end in seconds, written differently by tool. AsfBin gets whole seconds, cut
        // and not rounded: 12.6 and 42.6 become 12 and 42. The rmeditor and mkvmerge lines use
        // clock times with thousandths, so 65.5 becomes 00:01:05.500 and 66.667 becomes
        // 00:01:06.667.
        float s, e;
        // Used only in the ffmpeg lines, as -t next to the start cut to whole seconds: the mpg row
        // gives -ss 12 -t 30. The mov row shows it printed with 15 significant digits. The second
        // mp4 row has a length of 90 and still prints 0:0, since MP4Box is given the two points
        // alone.
        double length;
        // Among the ffmpeg rows, mp3 and wav drop the picture with -vn where the others copy it,
        // and mpg is written as format "mpeg".
        const char* text;
    } table[] = {
        {"mp4", kAll, 30, 60, 30, "\"/t/MP4Box\" -splitx 30:60 \"#InputFileName#\" -out \"#OutputFileName#\""},
        {"mp4", kAll, 0, 0, 90, "\"/t/MP4Box\" -splitx 0:0 \"#InputFileName#\" -out \"#OutputFileName#\""},
        {"asf", kAll, 12.6f, 42.6f, 30,
         "\"/t/AsfBin\" -i \"#InputFileName#\" -o \"#OutputFileName#\" -start 12 -stop 42 -details -y -rkf"},
        {"rmvb", kAll, 65.5f, 0, 30,
         "\"/t/rmeditor\" -i \"#InputFileName#\" -o \"#OutputFileName#\" -s 00:01:05.500 -e 00:00:00.000"},
        {"mkv", kAll, 33.333f, 66.667f, 100.0 / 3,
         "\"/t/mkvmerge\" \"#InputFileName#\" -o \"#OutputFileName#\" --split timecodes:00:00:33.333,00:01:06.667"},
        {"webm", kAll, 0, 5, 5,
         "\"/t/mkvmerge\" \"#InputFileName#\" -o \"#OutputFileName#\" --split timecodes:00:00:00.000,00:00:05.000 --webm"},
        {"mpg", kAll, 12.6f, 42.6f, 30,
         "\"/t/ffmpeg\" -y -ss 12 -t 30 -i \"#InputFileName#\" -vcodec copy -acodec copy -f mpeg \"#OutputFileName#\""},
        {"mov", kAll, 0, 0, 33.3333333333333,
         "\"/t/ffmpeg\" -y -ss 0 -t 33.3333333333333 -i \"#InputFileName#\" -vcodec copy -acodec copy -f mov \"#OutputFileName#\""},
        {"vob", kAll, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vcodec copy -acodec copy -f vob \"#OutputFileName#\""},
        {"mp3", kAll, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vn -acodec copy -f mp3 \"#OutputFileName#\""},
        {"m4a", kAll, 0, 1, 1, "\"/t/MP4Box\" -splitx 0:1 \"#InputFileName#\" -out \"#OutputFileName#\""},
        {"m4a", kBare, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vcodec copy -acodec copy \"#OutputFileName#\""},
        {"wav", kAll, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vn -acodec copy -f wav \"#OutputFileName#\""},
        {"mp4", kBare, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vcodec copy -acodec copy \"#OutputFileName#\""},
        {"mkv", kBare, 0, 1, 1, "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vcodec copy -acodec copy \"#OutputFileName#\""},
        // A probed container name that no list holds: ffmpeg's stream copy.
        {"matroska,webm", kAll, 0, 1, 1,
         "\"/t/ffmpeg\" -y -ss 0 -t 1 -i \"#InputFileName#\" -vcodec copy -acodec copy \"#OutputFileName#\""},
    };
    // Only the text is compared for each row; the argument form is checked once below, on an mkv
    // line.
    for (const auto& row : table)
        EXPECT_EQ(DirectSplitLine(row.type, row.s, row.e, row.length, row.tools).Text(), row.text) << row.type;
    // The placeholders and the tool are whole arguments.
    EXPECT_EQ(DirectSplitLine("mkv", 0, 5, 5, kAll).Arguments(),
              (Args{"/t/mkvmerge", "#InputFileName#", "-o", "#OutputFileName#", "--split",
                    "timecodes:00:00:00.000,00:00:05.000"}));
}

}  // namespace
