#include "engine/tool_failure.h"

#include <array>
#include <cerrno>

namespace vyx::engine {

namespace {

bool Has(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// The system's error texts (strerror) as the tools print them after a path or
// a step, and what each means for the run.
struct ErrorText {
    std::string_view text;
    ToolFailure onOutput;  // after the output's path, or a write step
    ToolFailure onSource;  // after the source's path
};
constexpr std::array kErrorTexts = {
    ErrorText{"No space left on device", ToolFailure::DiskFull, ToolFailure::DiskFull},
    ErrorText{"Disk quota exceeded", ToolFailure::DiskFull, ToolFailure::DiskFull},
    ErrorText{"File too large", ToolFailure::WriteFailed, ToolFailure::SourceUnreadable},
    ErrorText{"Read-only file system", ToolFailure::FolderNotWritable, ToolFailure::SourceUnreadable},
    ErrorText{"Permission denied", ToolFailure::FolderNotWritable, ToolFailure::SourceUnreadable},
    ErrorText{"Operation not permitted", ToolFailure::FolderNotWritable, ToolFailure::SourceUnreadable},
    ErrorText{"No such file or directory", ToolFailure::FolderNotWritable, ToolFailure::SourceUnreadable},
    ErrorText{"Is a directory", ToolFailure::FolderNotWritable, ToolFailure::SourceUnreadable},
    ErrorText{"Input/output error", ToolFailure::WriteFailed, ToolFailure::SourceUnreadable},
    ErrorText{"Invalid data found when processing input", ToolFailure::None, ToolFailure::SourceUnreadable},
};

// Steps of writing the output whose failure leaves it unfinished, whatever
// the reason printed after them.
constexpr std::array<std::string_view, 6> kWriteSteps = {
    "Error writing trailer",    "av_interleaved_write_frame():",          "Error muxing a packet",
    "Error closing file",       "Error submitting a packet to the muxer", "Error writing header",
};

}  // namespace

ToolFailure ClassifyToolLine(std::string_view line, std::string_view source, std::string_view output) {
    bool writeStep = false;
    for (std::string_view step : kWriteSteps) writeStep = writeStep || Has(line, step);
    // The path the line names; of two that both appear, the longer (one may
    // begin the other).
    const bool namesOutput = !output.empty() && Has(line, output);
    const bool namesSource = !source.empty() && Has(line, source);
    const bool onSource = namesSource && !(namesOutput && output.size() >= source.size()) && !writeStep;
    const bool onOutput = (namesOutput && !onSource) || writeStep;
    for (const ErrorText& e : kErrorTexts) {
        if (!Has(line, e.text)) continue;
        // A full disk needs no path to be named.
        if (e.onOutput == ToolFailure::DiskFull) return ToolFailure::DiskFull;
        if (onSource) return e.onSource;
        if (onOutput && e.onOutput != ToolFailure::None) return e.onOutput;
    }
    return writeStep ? ToolFailure::WriteFailed : ToolFailure::None;
}

ToolFailure ClassifyToolExit(const std::optional<platform::process::ExitStatus>& status, std::string_view toolPath) {
    if (!status) return ToolFailure::None;  // not known: the other checks decide
    if (status->signaled) return ToolFailure::ExitCode;
    // -1: reaped elsewhere, so the code is not known.
    if (!status->exited || status->code <= 0) return ToolFailure::None;
    const std::string_view name = toolPath.substr(toolPath.find_last_of('/') + 1);
    if (status->code == 1 && Has(name, "mkvmerge")) return ToolFailure::None;
    return ToolFailure::ExitCode;
}

ToolFailure WriteErrorCause(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return ToolFailure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return ToolFailure::FolderNotWritable;
        default: return ToolFailure::WriteFailed;
    }
}

bool IsToolReasonLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty()) return false;
    const bool progress = (Has(line, "size=") && Has(line, "time=")) || line.rfind("frame=", 0) == 0 ||
                          line.rfind("Pos:", 0) == 0;
    if (progress) return false;
    constexpr std::array<std::string_view, 4> kClosing = {"Conversion failed!", "Exiting...", "Exiting",
                                                          "Press [q] to stop, [?] for help"};
    for (std::string_view closing : kClosing)
        if (line == closing) return false;
    // "Error initializing output stream 0:0 -- " names no reason of its own.
    return !(line.size() >= 2 && line.substr(line.size() - 2) == "--");
}

std::string ToolFailureText(ToolFailure cause, const std::optional<platform::process::ExitStatus>& status,
                            std::string_view toolLine) {
    switch (cause) {
        case ToolFailure::None: return {};
        case ToolFailure::DiskFull: return "磁盘空间不足，输出文件没有完整写入";
        case ToolFailure::FolderNotWritable: return "输出文件夹无法写入（没有写入权限或为只读）";
        case ToolFailure::SourceUnreadable: return "无法读取来源文件";
        case ToolFailure::WriteFailed: return "写入输出文件时出错，输出文件没有完整写入";
        case ToolFailure::ExitCode:
            if (status && status->signaled) return "转换程序被中止，信号: " + std::to_string(status->signal);
            return "转换程序出错退出，退出代码: " + std::to_string(status ? status->code : -1) +
                   (toolLine.empty() ? std::string() : "（" + std::string(toolLine) + "）");
    }
    return {};
}

void ToolFailureWatch::Feed(std::string_view text) {
    // Progress lines end with CR alone; an error line may follow one.
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            Line(pending_);
            pending_.clear();
        } else if (pending_.size() < 64 * 1024) {
            pending_ += c;
        }
    }
}

void ToolFailureWatch::Flush() {
    Line(pending_);
    pending_.clear();
}

namespace {

// Closing lines that only sum up a failure a component named before them.
constexpr std::array<std::string_view, 5> kSummingLines = {
    "Could not write header", "Error initializing output stream", "Error while opening encoder",
    "Error opening output file", "Error opening output files"};

bool IsSummingLine(std::string_view line) {
    for (std::string_view s : kSummingLines)
        if (line.rfind(s, 0) == 0) return true;
    return false;
}

// The length of one "[name @ 0x…]" prefix with the blanks after it; 0 for none.
std::size_t ComponentPrefixLength(std::string_view line) {
    if (line.empty() || line[0] != '[') return 0;
    const auto close = line.find(']');
    if (close == std::string_view::npos || line.substr(0, close).find(" @ ") == std::string_view::npos) return 0;
    std::size_t end = close + 1;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) ++end;
    return end;
}

}  // namespace

std::string WithoutComponentPrefix(std::string_view line) {
    line = Trimmed(line);
    while (const std::size_t n = ComponentPrefixLength(line)) line.remove_prefix(n);
    return std::string(line);
}

void ToolFailureWatch::Line(std::string_view line) {
    if (line.empty()) return;
    cause_ = Weightier(cause_, ClassifyToolLine(line, source_, output_));
    if (!IsToolReasonLine(line)) return;
    const bool indented = line.front() == ' ' || line.front() == '\t';
    const bool component = ComponentPrefixLength(Trimmed(line)) > 0;
    const std::string text = WithoutComponentPrefix(line);
    if (text.empty() || text.rfind("Qavg:", 0) == 0) return;  // an encoder's statistics
    const auto leadsOn = [](const std::string& t) { return t.back() == '!' || t.back() == ':'; };
    if (component) {
        // After the closing lines, components only report how they ended.
        if (fromComponent_ && summed_) return;
        reason_ = text;
        fromComponent_ = true;
        joined_ = summed_ = false;
        goesOn_ = leadsOn(text);
        return;
    }
    if (IsSummingLine(text)) {
        if (fromComponent_) {
            summed_ = true;
            goesOn_ = false;
            return;
        }
    } else if (fromComponent_ && !summed_ && goesOn_) {
        // A message that goes on over lines ("Make sure that you supply …:"
        // and the indented lines of what to supply).
        reason_ += " " + text;
        goesOn_ = leadsOn(text) || indented;
        return;
    } else if (fromComponent_ && !summed_ && !joined_) {
        reason_ += "；" + text;
        joined_ = true;
        return;
    }
    reason_ = text;
    fromComponent_ = joined_ = summed_ = goesOn_ = false;
}

}  // namespace vyx::engine
