// Construction, events, services and the properties whose reads or writes do
// more than store.
#include "engine/ffmpegx.h"
#include "engine/running_tool.h"
#include "engine/commandline/disc_source.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "app/diagnostics_log.h"
#include "engine/engine_file_services.h"
#include "engine/engine_window.h"
#include "engine/subtitles/subtitle_converter.h"
#include "engine/text_cuts.h"
#include "platform/process/priority.h"
#include "platform/process/child_process.h"
#include "platform/tools/tool_log.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

// Sets the engine up and takes it down, sends its events out and holds the property accesses that
// do more than store. A new source or output folder ends in a SettingChanged event, while Priority
// and StatusRefreshInterval mark the saved description as changed and also act on a running job.
// During a job, DoEvents gives the windows, the host's pump and the progress timer their turn. The
// temporary name made at construction is the stem of the script files that DeleteScriptFiles
// removes.
FFmpegX::FFmpegX() : window_(std::make_unique<EngineWindow>(*this)) {
    // Every Linux system counts as the NT family: wide-character text is drawn.
    struct utsname u {};
    isNTPlatform_ = ::uname(&u) == 0;
    std::string folder;
    tempFileBase_ = engine::CreateTempFile("", folder);
    // What the translators change in a tool's lines goes to the diagnostics log.
    platform::tools::SetToolLogger([](const std::string& text) { modMain::WriteDiagnosticsLog(text, true); });
    // So do saved descriptions whose numbers do not fit their properties.
    platform::ui::SetPropertyBagLogger([](const std::string& text) { modMain::WriteDiagnosticsLog(text, true); });
}

// Clearing `alive_` comes first: the window hook checks it, so messages arriving during the
// teardown no longer enter the engine. Exceptions are swallowed because one leaving a destructor
// would end the program.
FFmpegX::~FFmpegX() {
    *alive_ = false;
    // A listing that has finished is kept for the next start; one still going is ended.
    try {
        TakeCoreEncoders(false);
        StopWatchingCoreEncoders();
    } catch (...) {
    }
    Terminate();
    try {
        window_->Release();
    } catch (...) {
    }
}

// Status is stored before the event, so a handler reading the property sees the status it is being
// told about.
void FFmpegX::Raise(std::int32_t status, const std::string& text) {
    s_.Status = status;
    StatusChange(status, text);
}

// Handlers run from here can change settings or ask for a cancel, so callers must look at their
// state again afterwards, as StartProcess does with `cancelRequested_` between its two passes.
void FFmpegX::DoEvents() {
    if (platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current()) {
        try {
            sys->DoEvents();
        } catch (...) {
        }
    }
    if (pump_) {
        try {
            pump_();
        } catch (...) {
            // a failing handler must not end the job
        }
    }
    PollProgressTimer();
}

// Keeps the text and the separate words together. A later plain write of CommandLine replaces only
// the text, which is how outdated words are recognised.
void FFmpegX::SetToolCommand(const ToolCommand& command) {
    s_.CommandLine = command.Text();
    toolCommand_ = command;
}

std::string FFmpegX::GetStatusString(std::int32_t status) const {
    return engine::GetStatusString(status);
}

// ---- computed reads

prop::Text FFmpegX::FileInfo() const { return s_.Filename.empty() ? std::string() : s_.FileInfo; }
// Compares with the stored maximum, not the one Max() reports: 120 of 100 reads as 0, and so does
// any positive value while the maximum is still 0.
prop::Single FFmpegX::Value() const { return s_.Value > s_.Max ? 0.0f : s_.Value; }
// At least 1, so a host can divide by it before a job has found its length.
prop::Single FFmpegX::Max() const { return s_.Max < 1.0f ? 1.0f : s_.Max; }
prop::Text FFmpegX::TwoPassStatus() const { return std::to_string(passNumber_); }

// ---- writes with effects

void FFmpegX::ResetProgress() {
    // With both fields at 0 the properties read 0 of 1, an empty bar.
    s_.Value = 0;
    s_.Max = 0;
    fpsSpeed_ = 0;
    s_.RemainderInfo.clear();
    s_.OutputInfo.clear();
}

// An empty text is ignored and the previous source stays.
void FFmpegX::SetFilename(prop::Text v) {
    if (v.empty()) return;
    s_.Filename = v;
    ResetProgress();
    passNumber_ = 0;
    s_.StartTime.clear();
    s_.EndTime.clear();
    // "a.mp4|b.mp4" keeps both in Filename, but only a.mp4 becomes `sourceFile_`, the one that is
    // probed and checked.
    const auto bar = v.find('|');
    sourceFile_ = bar == std::string::npos ? v : v.substr(0, bar);
    // The stream choices belong to the previous source and are emptied before the probe. A disc
    // source is not probed, so its StreamInfo stays empty.
    s_.StreamInfo.clear();
    s_.DefaultVideoStream.clear();
    s_.DefaultAudioStream.clear();
    s_.DefaultSubtitleStream.clear();
    if (!IsDiscSource(sourceFile_)) s_.StreamInfo = ProbeMediaFile(sourceFile_);
    // Raised last, so handlers already see the new source's stream information.
    Raise(SettingChanged, s_.Filename);
}

void FFmpegX::SetOutputDir(prop::Text v) {
    // Emptying the folder takes ClearOutputDir, which raises no event.
    if (v.empty()) return;
    s_.OutputDir = engine::cPath(v);
    Raise(SettingChanged, s_.OutputDir);
}

void FFmpegX::ClearOutputDir() { s_.OutputDir.clear(); }

void FFmpegX::SetPriority(prop::Long v) {
    if (v == s_.Priority) return;
    s_.Priority = v;
    MarkDescriptionChanged("Priority");
    // Processing is set before any tool starts, so `tool_` is tested too. A number that matches no
    // priority class is still stored but leaves the running tool as it is.
    if (s_.Processing && tool_) {
        if (auto cls = platform::process::PriorityFromNumber(static_cast<std::uint32_t>(v)))
            tool_->SetNice(platform::process::NiceForPriority(*cls));
    }
}

void FFmpegX::SetStatusRefreshInterval(prop::Long v) {
    s_.StatusRefreshInterval = v;
    if (s_.Processing) {
        // Switched off and on again so that a running timer takes up the new interval.
        EnableProgressTimer(false);
        EnableProgressTimer(true);
    }
    MarkDescriptionChanged("StatusRefreshInterval");
}

// ---- services

std::string FFmpegX::RenameExists(std::string_view inFile) const {
    // The `engine::` prefix matters in these services: without it the name would find the member
    // itself, and the call would recurse without end.
    return engine::RenameExists(inFile, s_.Overwrite);
}
bool FFmpegX::FileExists(std::string_view path, bool useUnicode) const {
    return engine::FileExists(path, useUnicode);
}
bool FFmpegX::DirectoryExists(std::string_view folder) const { return engine::DirectoryExists(folder); }
std::string FFmpegX::cPath(std::string_view path) const { return engine::cPath(path); }
std::string FFmpegX::GetFileString(std::string_view path, std::string_view delim,
                                   std::int32_t style) const {
    return engine::GetFileString(path, delim, style);
}
std::string FFmpegX::GetString(std::string_view text, std::string_view firstTag,
                               std::string_view secondTag) const {
    return engine::GetString(text, firstTag, secondTag);
}
std::string FFmpegX::GetStreamNumber(std::string_view streamLine) const {
    return engine::GetStreamNumber(streamLine);
}
bool FFmpegX::MakedPath(std::string_view folder) const { return engine::MakedPath(folder); }
std::string FFmpegX::ReadText(std::string_view path) const { return engine::ReadText(path); }
void FFmpegX::WriteText(std::string_view text, std::string_view path, bool append) const {
    engine::WriteText(text, path, append);
}
std::string FFmpegX::CreateTempFile(std::string_view prefix, std::string& directory) const {
    return engine::CreateTempFile(prefix, directory);
}
std::string FFmpegX::GetWindowsBaseDirectory() const { return WindowsBaseDirectory(); }
std::string FFmpegX::GetWindowsSystemDirectory() const { return WindowsSystemDirectory(); }
std::string FFmpegX::GetWindowsTempDirectory() const { return TempDirectory(); }

void FFmpegX::DeleteScriptFiles() {
    // With an empty stem the suffixes alone would be names such as "1.ssa" in the current
    // directory, and a user's own file could be deleted.
    if (tempFileBase_.empty()) return;
    for (const char* suffix : {".avs", "1.ssa", "2.ssa", "3.ssa"}) {
        const std::string f = tempFileBase_ + suffix;
        if (engine::FileExists(f)) ::unlink(f.c_str());
    }
}

}  // namespace vyx::engine
