/*
 * Builds the command lines for joining and cutting media without encoding. Both builders search a
 * table from the top for the first row whose type list holds the type word and whose tool is
 * present where that is tested, and end at a catch-all row. The chosen row then supplies the tool
 * and its argument pieces. The output name, and for a cut the input name too, stay in the line as
 * "#...#" placeholders.
 */
#include "mainwindow/taskrun/stream_copy_lines.h"

#include <cmath>

#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/time_routines.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

enum class Tool { MP4Box, AsfBin, RmEditor, MkvMerge, MEncoder, FFmpeg, BinaryCopy };

// Returns a reference, so the empty string has to be static to outlive the call. BinaryCopy has no
// program of its own and yields that empty path, which is why its row must stay untested: a tested
// one would be skipped.
const std::string& PathOf(Tool t, const StreamTools& tools) {
    static const std::string none;
    switch (t) {
        case Tool::MP4Box: return tools.mp4box;
        case Tool::AsfBin: return tools.asfbin;
        case Tool::RmEditor: return tools.rmeditor;
        case Tool::MkvMerge: return tools.mkvmerge;
        case Tool::MEncoder: return tools.mencoder;
        case Tool::FFmpeg: return tools.ffmpeg;
        case Tool::BinaryCopy: return none;
    }
    return none;
}

// A substring search without regard to case: "MP4" is found in "*.mp4; *.3gp". An empty word would
// be found in any list, so it is refused first and ends at the catch-all row.
bool Lists(const char* list, const std::string& typeWord) {
    return !typeWord.empty() && vb::LCase(list).find(vb::LCase(typeWord)) != std::string::npos;
}

// A join: the tool, what follows it, the piece before the first input and
// before each later one, the piece before the output, and the tail.
struct JoinRow {
    const char* list;  // nullptr: every other type
    Tool tool;
    bool tested;       // the row applies only when its tool is there
    const char* head;
    const char* firstLead;
    const char* laterLead;
    const char* outputLead;
    const char* tail;
};

// Order matters, since the first usable row wins, and the nullptr row must stay last because the
// search stops there. With two inputs the mkv row writes the first path after a blank and the
// second after "+", then " -o " and the output.
constexpr JoinRow kJoinRows[] = {
    {"*.mp4; *.3gp; *.264; *.h264; *.avc; *.f4v; *.m4a; *.aac", Tool::MP4Box, true, "", " -cat ", " -cat ", " -new ", ""},
    {"*.wmv; *.asf; *.wma", Tool::AsfBin, true, "", " -i ", " -i ", " -o ", " -cvb -y -details"},
    {"*.rmvb; *.rm", Tool::RmEditor, true, "", " -i ", " -i ", " -o ", ""},
    {"*.mkv", Tool::MkvMerge, true, "", " ", " +", " -o ", ""},
    {"*.webm", Tool::MkvMerge, true, "", " ", " +", " -o ", " --webm"},
    {"*.mpa; *.mp2; *.mp3", Tool::BinaryCopy, false, "", " ", "+", " ", ""},
    {nullptr, Tool::MEncoder, false, " -ovc copy -oac copy", " ", " ", " -o ", " -of lavf"},
};
// The join of a run's outputs lists fewer types for MP4Box.
constexpr const char* kRunOutputsMp4BoxList = "*.3gp; *.mp4";

// A lead piece, then the path as one argument of its own.
void AddPath(engine::ToolCommand& c, const std::string& lead, const std::string& path) {
    if (lead == "+") c.Word(lead);  // no blank before it: it must not join the previous path
    else c.Options(lead);
    c.Quoted("", path);
}

// One value per argument syntax; rows sharing a form differ only in their tool, types and extra
// text.
enum class SplitForm { MP4BoxSplit, AsfBinSplit, RmEditorSplit, MkvMergeSplit, FFmpegCopy };

struct SplitRow {
    const char* list;  // nullptr: every other type
    Tool tool;
    bool tested;
    SplitForm form;
    const char* extra;  // the mkvmerge tail, or ffmpeg's stream options before the output
};

// Searched like the join table, with the nullptr row last. A webm file without mkvmerge matches no
// later list and so reaches ffmpeg's row, which names no "-f" format and leaves the container to
// the output name's extension.
constexpr SplitRow kSplitRows[] = {
    {"*.mp4; *.3gp; *.264; *.h264; *.avc; *.f4v", Tool::MP4Box, true, SplitForm::MP4BoxSplit, ""},
    {"*.wmv; *.asf; *.wma", Tool::AsfBin, true, SplitForm::AsfBinSplit, ""},
    {"*.rmvb; *.rm", Tool::RmEditor, true, SplitForm::RmEditorSplit, ""},
    {"*.mkv", Tool::MkvMerge, true, SplitForm::MkvMergeSplit, ""},
    {"*.webm", Tool::MkvMerge, true, SplitForm::MkvMergeSplit, " --webm"},
    {"*.mpg; *.mpeg; *.dat", Tool::FFmpeg, true, SplitForm::FFmpegCopy, " -vcodec copy -acodec copy -f mpeg "},
    {"*.mov", Tool::FFmpeg, true, SplitForm::FFmpegCopy, " -vcodec copy -acodec copy -f mov "},
    {"*.vob", Tool::FFmpeg, true, SplitForm::FFmpegCopy, " -vcodec copy -acodec copy -f vob "},
    {"*.mp3", Tool::FFmpeg, true, SplitForm::FFmpegCopy, " -vn -acodec copy -f mp3 "},
    {"*.m4a; *.aac", Tool::MP4Box, true, SplitForm::MP4BoxSplit, ""},
    {"*.wav", Tool::FFmpeg, true, SplitForm::FFmpegCopy, " -vn -acodec copy -f wav "},
    {nullptr, Tool::FFmpeg, false, SplitForm::FFmpegCopy, " -vcodec copy -acodec copy "},
};

std::string Number(float x) { return vb::CStr(x); }
// Rounds down to whole seconds, so 12.9 becomes 12.
std::string Whole(float x) { return vb::CStr(std::floor(static_cast<double>(x))); }
std::string Clock(float x) {
    // Seconds become whole milliseconds before formatting: 12.5 is passed on as 12500. The product
    // is taken in double so that float rounding does not shift long times.
    return modMain::FormatTimeString(vb::CLng(static_cast<double>(x) * 1000.0), true, ".");
}

}  // namespace

StreamTools PresentStreamTools() {
    const auto& t = modMain::Program().ToolPaths;
    // A path that is set but whose file is gone becomes "" as well, the one sign of absence the
    // tested rows look at.
    auto present = [](const std::string& p) { return !p.empty() && modMain::FileExists(p) ? p : std::string(); };
    StreamTools s;
    s.mp4box = present(t.MP4BoxPath);
    s.asfbin = present(t.AsfBinPath);
    s.rmeditor = present(t.RmEditorPath);
    s.mkvmerge = present(t.MkvMergePath);
    // The rows of these two run without a test: their paths stay as they are.
    s.mencoder = t.MEncoderPath;
    s.ffmpeg = t.FFmpegPath;
    return s;
}

engine::ToolCommand DirectJoinLine(const std::string& typeWord, const std::vector<std::string>& inputs,
                                   const StreamTools& tools, bool runOutputs) {
    // Starts at the catch-all row, so there is a row to use even when the loop finds none.
    const JoinRow* row = &kJoinRows[std::size(kJoinRows) - 1];
    for (const JoinRow& r : kJoinRows) {
        if (!r.list) break;
        // With runOutputs, "m4a" is not in the shorter MP4Box list and goes on to the MEncoder
        // row.
        const char* list = runOutputs && r.tool == Tool::MP4Box ? kRunOutputsMp4BoxList : r.list;
        if (!Lists(list, typeWord)) continue;
        // A missing tool moves the search on instead of ending it: an mp4 join without MP4Box ends
        // at MEncoder.
        if (r.tested && PathOf(r.tool, tools).empty()) continue;
        row = &r;
        break;
    }
    engine::ToolCommand c;
    // The binary join begins with a command word, not a quoted program path, and gives "Copy /b",
    // the inputs with "+" between them, then the output.
    if (row->tool == Tool::BinaryCopy) c.Options("Copy /b");
    else c.Quoted("", PathOf(row->tool, tools));
    c.Options(row->head);
    for (std::size_t i = 0; i < inputs.size(); ++i) AddPath(c, i == 0 ? row->firstLead : row->laterLead, inputs[i]);
    AddPath(c, row->outputLead, "#OutputFileName#");
    c.Options(row->tail);
    return c;
}

engine::ToolCommand DirectSplitLine(const std::string& typeWord, float start, float end, double partLength,
                                    const StreamTools& tools) {
    // The same search as in DirectJoinLine; here the fallback is ffmpeg's plain stream copy.
    const SplitRow* row = &kSplitRows[std::size(kSplitRows) - 1];
    for (const SplitRow& r : kSplitRows) {
        if (!r.list) break;
        if (!Lists(r.list, typeWord)) continue;
        if (r.tested && PathOf(r.tool, tools).empty()) continue;
        row = &r;
        break;
    }
    engine::ToolCommand c;
    c.Quoted("", PathOf(row->tool, tools));
    switch (row->form) {
        case SplitForm::MP4BoxSplit:
            c.Options(" -splitx " + Number(start) + ":" + Number(end));
            c.Quoted(" ", "#InputFileName#");
            c.Quoted(" -out ", "#OutputFileName#");
            break;
        case SplitForm::AsfBinSplit:
            c.Quoted(" -i ", "#InputFileName#");
            c.Quoted(" -o ", "#OutputFileName#");
            // Both points are cut to whole seconds here: a part from 10.6 to 20.9 is asked for as
            // 10 to 20.
            c.Options(" -start " + Whole(start) + " -stop " + Whole(end) + " -details -y -rkf");
            break;
        case SplitForm::RmEditorSplit:
            c.Quoted(" -i ", "#InputFileName#");
            c.Quoted(" -o ", "#OutputFileName#");
            c.Options(" -s " + Clock(start) + " -e " + Clock(end));
            break;
        case SplitForm::MkvMergeSplit:
            c.Quoted(" ", "#InputFileName#");
            c.Quoted(" -o ", "#OutputFileName#");
            c.Options(" --split timecodes:" + Clock(start) + "," + Clock(end) + row->extra);
            break;
        case SplitForm::FFmpegCopy:
            // ffmpeg's "-t" takes a length, not an end point, so the plan's part length is used
            // and `end` is not. Both options stand before "-i" and so apply to the input: "-ss"
            // seeks in the source before reading.
            c.Options(" -y -ss " + Whole(start) + " -t " + vb::CStr(partLength));
            c.Quoted(" -i ", "#InputFileName#");
            // Must follow the input, because ffmpeg applies options to the next file named, here
            // the output. The text brings its own blanks at both ends, so the output path is added
            // with no lead.
            c.Options(row->extra);
            c.Quoted("", "#OutputFileName#");
            break;
    }
    return c;
}

}  // namespace vyx::taskrun
