// What went wrong in a tool's run beyond what its output file shows: a write
// error it printed (a full disk, a folder it may not write, a failed trailer),
// a source it could not read, or an exit code other than success. Some tools
// (ffmpeg 5.1 among them) exit 0 after a write error; the printed line is what
// tells the run apart from a finished one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/process/child_process.h"

namespace vyx::engine {

// Ordered by how much a cause explains: a full disk also makes the trailer
// fail, so the disk is named when both are seen.
enum class ToolFailure { None, ExitCode, WriteFailed, SourceUnreadable, FolderNotWritable, DiskFull };

// The cause one console line names; None for any other line. `source` and
// `output` tell a source that cannot be read from an output that cannot be
// written when the line names only a path and the system's error text.
ToolFailure ClassifyToolLine(std::string_view line, std::string_view source, std::string_view output);

// The cause of a tool's exit: None for success. A tool whose name holds
// "mkvmerge" reports warnings with exit code 1 after a complete file.
ToolFailure ClassifyToolExit(const std::optional<platform::process::ExitStatus>& status, std::string_view toolPath);

// The cause of a failed write of the program's own (an errno value).
ToolFailure WriteErrorCause(int error);

// The Chinese line the run's log and info list show for a cause; the exit
// status is named with ExitCode, followed by the tool's own last error line
// when one is given.
std::string ToolFailureText(ToolFailure cause, const std::optional<platform::process::ExitStatus>& status = {},
                            std::string_view toolLine = {});

// Whether a console line says why the tool failed: not a progress line, not
// the banner of a run nor the closing words a tool adds after its reason
// ("Conversion failed!", "Exiting...").
bool IsToolReasonLine(std::string_view line);

// A console line without the "[name @ 0x…] " prefixes a component of the
// tool puts before its message; the address means nothing to a user.
std::string WithoutComponentPrefix(std::string_view line);

// Follows a tool's console text as it comes, in chunks that may cut lines
// anywhere, and keeps the weightiest cause its lines named.
class ToolFailureWatch {
public:
    ToolFailureWatch(std::string source, std::string output)
        : source_(std::move(source)), output_(std::move(output)) {}
    void Feed(std::string_view text);
    // The end of the output: a last line without its line end.
    void Flush();
    ToolFailure Cause() const { return cause_; }
    // The line that says why the tool failed ("" when none came), without
    // component prefixes: a component's message ("[psp @ 0x…] PSP mode
    // need …") with the lines that go on from it, rather than the closing
    // lines that only sum it up ("Could not write header …") or a
    // component's statistics after them ("[aac @ 0x…] Qavg: nan"). A plain
    // line right after a component's message ("Could not open codec mp2.")
    // follows it.
    std::string LastReason() const { return reason_; }

private:
    void Line(std::string_view line);

    std::string source_, output_;
    std::string pending_;
    ToolFailure cause_ = ToolFailure::None;
    std::string reason_;
    bool fromComponent_ = false;  // the reason is a component's message
    bool joined_ = false;         // a plain line already follows it
    bool summed_ = false;         // a closing line summed the reason up
    bool goesOn_ = false;         // the reason's last line leads into the next ("…!", "…:")
};

// The weightier of two causes.
inline ToolFailure Weightier(ToolFailure a, ToolFailure b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

}  // namespace vyx::engine
