/*
 * Runs a conversion from input files to one output file. Lines of the inputs become strings in a
 * single cue list, which is cut, extended and sorted before the output's name, format and encoding
 * are settled; a writer then produces text that drains into the file in blocks. ConvertSubtitle
 * wraps ff_ConvertSubtitle with the busy flag, and both turn an exception into false. The run
 * records its times, name, input format and write error in members as it goes, so event handlers
 * see the state reached so far.
 */
#include "engine/subtitles/subtitle_converter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/status/engine_status.h"
#include "engine/subtitles/cue_range.h"
#include "engine/subtitles/cue_steps.h"
#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/subtitle_input.h"
#include "engine/subtitles/subtitle_output.h"
#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_file.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/files/free_name.h"
#include "platform/runtime/clock_of_day.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {
namespace {

namespace fs = std::filesystem;

// True for a regular file, also through a symbolic link, as stat follows links; a folder or a
// missing path gives false.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The member is set before the event, so a handler that asks Status() gets the new code.
void SubtitleConverter::SetStatus(std::int32_t status, const std::string& text) {
    status_ = status;
    const std::string copy = text;  // a handler may change what `text` refers to
    StatusChange(status, copy);
}

void SubtitleConverter::RaiseProgress(std::int32_t value, std::int32_t max) {
    // Copies, because the event passes references and a handler may call SetRemainderInfo or
    // SetOutputInfo meanwhile.
    const std::string remainder = remainderInfo_, output = outputInfo_;
    ProgressChange(value, max, 0, remainder, output, false);
}

std::string SubtitleConverter::RenameExists(const std::string& inFile) const {
    return platform::files::RenameExists(inFile, overwrite_);
}

bool SubtitleConverter::ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                                        const SubtitleOptions& options) {
    const bool before = processing_;
    processing_ = true;
    bool result = false;
    try {
        result = ff_ConvertSubtitle(src_SubFile, dst_SubFile, options);
    } catch (...) {
        result = false;
    }
    // Reached after an exception too, as the handler above swallows it; otherwise the converter
    // would stay busy.
    processing_ = before;
    return result;
}

bool SubtitleConverter::ff_ConvertSubtitle(const std::vector<std::string>& src_SubFile,
                                           const std::string& dst_SubFile, const SubtitleOptions& o) {
    try {
        // Leaves before the resets below, so an empty list keeps the values of the previous run.
        if (src_SubFile.empty()) return false;
        startTime_ = platform::ClockText();
        endTime_.clear();
        outputFileName_.clear();
        writeError_ = 0;
        // Copies: handlers of the events below may change the caller's lists.
        const std::vector<std::string> inputs = src_SubFile;
        std::vector<std::string> cues;
        SubtitleReader reader;
        for (const std::string& path : inputs) {
            // A missing input is passed over, while an unknown extension or a file that does not
            // open ends the whole run.
            if (!FileExists(path)) continue;
            SetStatus(engine::Starting, path);
            SetStatus(engine::Processing, path);
            std::optional<std::int32_t> code = InputFormatCode(path);
            if (!code) return false;
            InputFileLines lines;
            if (!lines.Open(path, o.s_InternalCodeConversion)) return false;
            // One reader serves all inputs, so it is told where a new file begins before it gets
            // the first line.
            reader.BeginFile();
            const std::int32_t L = static_cast<std::int32_t>(lines.Count());
            // About ten reports a file: 250 lines give a step of 25. Four lines give 0, which the
            // loop tests before the modulus and then reports every line.
            const std::int32_t step = vb::CLng(L / 10.0);
            // Room for a cue a line (more than any format but LRC makes):
            // growing the list moved every cue again, and room never
            // written costs no memory.
            cues.reserve(cues.size() + static_cast<std::size_t>(L));
            for (std::int32_t i = 0; i < L; ++i) {
                const std::optional<std::string_view> line = lines.Next();
                // The count can come from an earlier pass over the file; if the second reading
                // yields fewer lines, the loop ends here.
                if (!line) break;
                reader.ReadLine(*code, *line, cues);
                if (step == 0 || i % step == 0) RaiseProgress(i, L);
            }
            lastInputFormat_ = *code;
        }
        // Checked before a name is chosen or a folder made, so inputs without cues leave nothing
        // on disk.
        if (cues.empty()) return false;

        // An end that is not after the start means no cut.
        if (o.s_TimeEndPoint - o.s_TimeStartPoint > 0) CutToTimeRange(cues, o.s_TimeStartPoint, o.s_TimeEndPoint);
        if (!o.s_AddCopyRightString.empty()) {
            // Its line ends are line breaks of the cue.
            const std::string text =
                ReplaceAll(ReplaceAll(o.s_AddCopyRightString, "\r\n", kNewLineMarker), "\r", kNewLineMarker);
            // Seconds become milliseconds in the list's "start->end|text" form. The offset is
            // taken off first because writers add theirs to the stored time: a start of 5 s with
            // an offset of 2 s is stored as 3000 ms.
            cues.push_back(MSecsToTime((o.s_AddCopyRightTimeStartPoint - o.s_TimeOffset) * 1000, 0) + "->" +
                           MSecsToTime((o.s_AddCopyRightTimeEndPoint - o.s_TimeOffset) * 1000, 0) + "|" + text);
        }
        // Comes after the extra cue, which is thereby sorted in with the rest; without sorting it
        // stays last.
        if (o.s_Sort && cues.size() >= 2) SortVariantArray(cues);

        std::string name = dst_SubFile;
        if (!fileNameSuffix_.empty()) {
            // This can change the format as well, since the output code is taken from the final
            // name: "out.srt" with the suffix "ass" becomes "out.ass" and is written as SSA.
            name = name.substr(0, platform::ExtensionDot(name)) + "." + fileNameSuffix_;
        }
        // A numbered name beside an existing file keeps that file's encoding
        // as replacing it would.
        const std::string requested = name;
        // Two switches apply: the option skips the call, and the converter's own overwrite_ is
        // passed on inside it.
        if (!o.s_Overwrite) name = RenameExists(name);
        if (name.empty()) {
            SetStatus(engine::Error, engine::MessageText(engine::EngineMessage::OutputNotCreated));
            ProgressChange(0, 100, 0, std::string(), std::string(), false);
            return false;
        }
        outputFileName_ = name;
        std::size_t slash = name.rfind('/');
        // A slash at position 0 means the file lies in the root, which needs no creating. The
        // error code keeps a failed creation from throwing, which would end the run without an
        // Error status.
        if (slash != std::string::npos && slash > 0) {
            std::error_code ec;
            fs::create_directories(name.substr(0, slash), ec);
        }
        const std::int32_t outCode = OutputFormatCode(name);
        std::int32_t fmt = subtitleEncodeFormat_;
        bool mark = true;
        if (fmt == TextEncodingCode::Detect) {
            const KeptTextEncoding kept = KeptEncodingOf(requested);
            fmt = kept.fmt;
            mark = kept.mark;
        }
        // A code that names no written encoding: the file is written in the
        // ANSI code page, and the run reports that it could not save it as asked.
        const bool written = fmt >= 0 && fmt <= 3;
        SubtitleOutputFile file(name, written ? fmt : TextEncodingCode::Ansi,
                                SubtitleOutputFile::kBlockBytes, mark);

        // The text goes to the file a block at a time; room for two blocks
        // and the longest cue is all the buffer needs.
        std::string text;
        std::size_t longest = 0;
        for (const std::string& cue : cues) longest = std::max(longest, cue.size());
        text.reserve(2 * SubtitleOutputFile::kBlockBytes + 2 * longest + 4096);
        // The second callback lets the writer move finished text into the file on its way, so
        // `text` need not hold the whole output afterwards. Both lambdas refer to objects of this
        // run and must not outlive it.
        WriterContext ctx{cues, o, lastInputFormat_, [this](std::int32_t v, std::int32_t m) { RaiseProgress(v, m); },
                          [&file, &text] { file.Drain(text); }};
        WriteSubtitleText(outCode, ctx, text);
        cues.clear();

        endTime_ = platform::ClockText();
        bool result = false;
        // The file is asked as well as the buffer, because text drained earlier is no longer in
        // `text`.
        if (!file.HasText(text)) {
            SetStatus(engine::Error, engine::MessageText(engine::EngineMessage::NoSubtitleContent));
        } else if (written) {
            result = file.Finish(text);
            if (result) {
                if (o.s_RaiseCompleteEvent) SetStatus(engine::Complete, name);
            } else {
                writeError_ = file.Error();
                SetStatus(engine::Error, engine::MessageText(engine::EngineMessage::OutputNotCreated));
            }
        } else {
            file.Finish(text);
            SetStatus(engine::Error, engine::MessageText(engine::EngineMessage::OutputNotCreated));
        }
        // Sent after success and failure alike, once the final status is out.
        ProgressChange(0, 100, 0, std::string(), std::string(), false);
        return result;
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::subtitles
