// Runs one tool command line as a child process, reports its console text
// chunk by chunk, and decides the verdict when the tool has ended.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>

#include "app/program_location.h"
#include "app/program_state.h"
#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/output_check.h"
#include "engine/tool_io.h"
#include "engine/running_tool.h"
#include "engine/tool_failure.h"
#include "platform/process/child_process.h"
#include "platform/process/end_with_program.h"
#include "platform/tools/mencoder_arguments_translator.h"
#include "platform/process/priority.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

namespace {

namespace proc = platform::process;

constexpr std::size_t kChunk = 256;        // the console text's unit
constexpr std::size_t kReadBlock = 16 * kChunk;
// The tool's output gathers in its pipe between two looks (see GatherWait);
// room for a chatty tool's couple of seconds, so its writes never wait for us.
constexpr std::size_t kGatherPipeBytes = 1 << 20;

// Modification time of a file, 0 when it is missing.
std::time_t ModifiedAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mtime;
}

// Nothing that looks finished stays after a failed run: the output, the
// numbered parts and the files named in `more` that this run wrote go; a
// file it never touched is not its own.
void RemoveRunOutputs(const std::string& out, std::time_t runStart, std::initializer_list<std::string> more = {}) {
    if (out.empty()) return;
    const std::string stem = GetFileString(out, ".", 2), ext = GetFileString(out, ".", 1);
    std::vector<std::string> files{out, stem + "-001." + ext, stem + "-002." + ext, stem + "-003." + ext};
    files.insert(files.end(), more.begin(), more.end());
    for (const std::string& f : files)
        if (ModifiedAt(f) >= runStart - 1) ::unlink(f.c_str());
}

}  // namespace

bool FFmpegX::AwaitWindowsOrReady(int fd, short events) {
    platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current();
    // A host's own pump has no way to say what it waits for.
    if (!sys || pump_ || fd < 0) return false;
    platform::ui::Host& host = sys->GetHost();
    const std::uint32_t now = host.TickCount();
    std::uint32_t due = now + static_cast<std::uint32_t>(ReportWait().count());
    if (const auto timer = sys->NextTimerDue(); timer && static_cast<std::int32_t>(*timer - due) < 0)
        due = static_cast<std::int32_t>(*timer - now) > 0 ? *timer : now;
    return host.WaitUntilOrReady(fd, events, due);
}

bool FFmpegX::AwaitQuietTool(RunningTool& tool) {
    if (const proc::EndWatch watch = tool.EndWatched();
        watch.fd >= 0 && AwaitWindowsOrReady(watch.fd, watch.events))
        return tool.AwaitEnd(std::chrono::milliseconds(0));
    return tool.AwaitEnd(GatherWait());
}

std::string FFmpegX::CheckWrittenOutput(const std::vector<std::string>& toolArgs) {
    StatusChange(Checking, s_.OutputFileName);
    OutputCheckJob job;
    job.output = s_.OutputFileName;
    job.source = sourceFile_;
    job.args = LaunchArguments(toolArgs);  // the line as the tool ran it
    job.builtLine = s_.CommandLine.empty();
    job.sourceVideo = s_.VideoStreamCount;
    job.sourceAudio = s_.AudioStreamCount;
    job.sourceSeconds = s_.Duration;
    // Reading a long output takes a while: the windows keep working
    // meanwhile, and the check's end wakes the wait at once.
    const int done = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    auto pending = std::async(std::launch::async, [job = std::move(job), done] {
        std::string verdict = CheckToolOutput(job);
        const std::uint64_t one = 1;
        if (done >= 0 && ::write(done, &one, sizeof one) < 0) {
            // The wait below then ends at its next look.
        }
        return verdict;
    });
    const auto ready = [&pending] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    while (!ready()) {
        DoEvents();
        if (!ready() && !AwaitWindowsOrReady(done, POLLIN)) pending.wait_for(std::chrono::milliseconds(20));
    }
    std::string verdict = pending.get();
    if (done >= 0) ::close(done);
    return verdict;
}

void FFmpegX::RunConsoleProcess(const std::vector<std::string>& designArgs) {
    Raise(Starting, sourceFile_);
    Raise(EngineStatus::Processing, sourceFile_);

    const std::time_t runStart = std::time(nullptr);
    const bool userLine = s_.OnlyUseExtCommandLine;
    const bool pass1 = passNumber_ == 1;

    proc::ChildProcess child;
    proc::ProcessPipe pipe;
    SingleTool single(child);
    PipedTools piped(pipe);
    RunningTool* tool = &single;
    proc::SpawnOptions opt;
    if (auto cls = proc::PriorityFromNumber(static_cast<std::uint32_t>(s_.Priority)))
        opt.nice = proc::NiceForPriority(*cls);
    opt.outputPipeBytes = kGatherPipeBytes;
    // A line of two programs joined by a lone "|" (a disc read by MEncoder
    // into ffmpeg) runs as a pipe; the ffmpeg half goes through the translator.
    const auto bar = std::find(designArgs.begin(), designArgs.end(), "|");
    const std::vector<std::string> consoleArgs =
        bar == designArgs.end() ? designArgs : std::vector<std::string>(bar + 1, designArgs.end());
    bool started = false;
    const bool builtinCopy = IsBinaryCopyLine(designArgs);
    // Killed with the program, the tool goes too, and its unfinished output
    // as a cancel would remove it.
    std::optional<proc::EndsWithProgram> endsWithUs;
    if (builtinCopy) {
        started = RunBinaryCopy(designArgs);
    } else {
        // A stop that comes while the tool starts waits until it is registered.
        const proc::HoldStopSignals hold;
        try {
            if (bar == designArgs.end()) {
                started = child.Start(LaunchArguments(designArgs), opt);
            } else {
                std::vector<std::string> first(designArgs.begin(), bar);
                if (!first.empty() && vb::LCase(GetFileString(first[0], "/", 1)).find("mencoder") != std::string::npos) {
                    // The line names the tool as it stands beside the core; the
                    // program's own MEncoder is where the tools were found.
                    const std::string& own = modMain::Program().ToolPaths.MEncoderPath;
                    if (!engine::FileExists(first[0])) first[0] = own.empty() ? std::string("mencoder") : own;
                    first = platform::tools::TranslateMencoderArguments(first);
                }
                started = pipe.Start(first, LaunchArguments(consoleArgs), opt);
                tool = &piped;
            }
        } catch (...) {
            started = false;
        }
        if (started)
            endsWithUs.emplace(tool->Group(),
                               !userLine && s_.RemoveFileAfterCanceled ? s_.OutputFileName : std::string());
    }
    pipeOk_ = started;
    toolFailed_ = false;
    // What the tool's lines and its exit say went wrong; the output file alone
    // does not show a write that stopped halfway.
    ToolFailure failure = ToolFailure::None;
    std::optional<proc::ExitStatus> exit;
    std::string toolReason;  // the tool's own last word on why it failed

    if (builtinCopy) {
        // Copied (or not) already; the verdict below is the tools' one.
        failure = cancelRequested_ ? ToolFailure::None : copyFailure_;
    } else if (!started) {
        RaiseMessage(Error, EngineMessage::ProcessFailed);
    } else {
        tool_ = tool;
        ToolFailureWatch watch(toolInputFile_.empty() ? sourceFile_ : toolInputFile_,
                               userLine ? std::string() : s_.OutputFileName);
        EnableProgressTimer(true);
        ConsoleText console(TranslatesCore(consoleArgs));
        // One chunk of console text: to the host, the log, the parser.
        auto handle = [&](std::string text) {
            consoleChunk_ = std::move(text);
            if (PipeChange.HandlerCount() > 0) PipeChange(consoleChunk_ + "\r\n");
            if (s_.Log) {
                std::string line = vb::Replace(consoleChunk_, toolInputFile_, sourceFile_);
                line = vb::Replace(line, "avs", GetFileString(sourceFile_, ".", 1));
                // Beside the tool only where the program may write: never into /usr/bin.
                WriteText(line + "\r\n", modMain::ToolsWriteFolder() + GetFileString(s_.Core, ".", 0) + ".log",
                          true);
            }
            watch.Feed(consoleChunk_);
            ParseConsoleOutput(consoleChunk_);
            figuresSinceTick_ = true;
        };
        // Set once the tool has ended: a reaped tool's process id may name
        // another process by now, whose priority is none of the job's business.
        bool ended = false;
        // The tool's priority, which someone outside may have changed: looked
        // at once per read of the pipe, after its first chunk, so a change is
        // seen at the next output without a system call for every chunk.
        auto followPriority = [&] {
            if (ended) return;
            if (auto nice = proc::GetProcessNice(tool->Pid())) {
                const auto cls = static_cast<std::int32_t>(proc::PriorityForNice(*nice));
                if (cls != s_.Priority) {
                    s_.Priority = cls;
                    MarkDescriptionChanged("Priority");
                    PriorityChanged(cls);
                }
            }
        };
        // The priority is looked at once per look at the pipe.
        bool followed = false;
        // The pipe is empty: nothing waits in it, or a read came back short.
        bool drained = false;
        // A pump just ran and nothing came since: another at once would find
        // nothing new and cost the look at the desktop's queue again.
        bool pumped = false;
        for (;;) {
            if (s_.Refresh && !pumped) DoEvents();
            pumped = s_.Refresh;
            if (cancelRequested_) break;
            if (drained) {
                // All that came is handled: the progress is reported, the
                // windows stay alive and a cancel acts; then the job sleeps
                // until the next look is due or the tool ends.
                if (!pumped) DoEvents();
                if (cancelRequested_) break;
                ended = AwaitQuietTool(*tool);
                pumped = false;
                followed = false;
            }
            // What the pipe holds is taken at once and handed on in chunks of
            // kChunk bytes.
            proc::ReadResult r = tool->Read(kReadBlock, std::chrono::milliseconds(0));
            drained = r.state == proc::ReadState::Timeout;
            if (drained) continue;
            if (r.state != proc::ReadState::Data) {
                pipeOk_ = false;
                if (std::string rest = console.Flush(); !rest.empty()) {
                    handle(std::move(rest));
                    followPriority();
                }
                break;
            }
            drained = r.bytes.size() < kReadBlock;
            const std::string_view block(r.bytes);
            for (std::size_t at = 0; at < block.size() && !cancelRequested_; at += kChunk) {
                std::string text = console.Feed(block.substr(at, kChunk));
                if (text.empty()) continue;  // a partial line or character waits for the rest
                handle(std::move(text));
                if (!followed) followPriority();
                followed = true;
                if (s_.Refresh) DoEvents();
                pumped = s_.Refresh;
            }
        }

        if (cancelRequested_) {
            // "q" has asked the tool to stop; give it a moment, then end it.
            if (!tool->Wait(std::chrono::milliseconds(1500))) {
                tool->Terminate();
                if (!tool->Wait(std::chrono::milliseconds(1500))) {
                    tool->Kill();
                    // A killed tool ends, but one of low priority on a busy
                    // machine may take seconds to; only one still there long
                    // after has not been stopped.
                    tool->Wait(std::chrono::seconds(30));
                }
            }
            if (tool->Running())
                Raise(CancelFailed, MessageText(EngineMessage::CancelFailedPrefix) + std::to_string(tool->Pid()));
            else
                Raise(Canceled, sourceFile_);
        } else {
            tool->Wait(std::chrono::milliseconds(5000));
            watch.Flush();
            exit = tool->Exit();
            failure = Weightier(watch.Cause(), ClassifyToolExit(exit, consoleArgs.empty() ? "" : consoleArgs[0]));
            toolReason = watch.LastReason();
            const std::string& out = s_.OutputFileName;
            if (failure == ToolFailure::None && s_.Vistrel && !s_.DisableVideo && !out.empty() && engine::FileExists(out) &&
                GetFileSizeBytes(out) > 0) {
                try {
                    std::string sheet = out + ".Thumb.jpg";
                    VistrelScreenshot(sheet, out, 5, "jpg", s_.ImageQuality);
                    s_.Processing = true;  // the run is not over yet
                } catch (...) {
                }
            }
        }
        tool_ = nullptr;
    }

    // Only a line the script writers built has left scripts beside the
    // temporary base; looking for the four names costs each job four lookups.
    if (scriptFiles_.AnyNamed()) DeleteScriptFiles();
    // The tool has been reaped (or given up on) by now: no wait before the clock.
    s_.EndTime = modMain::ClockText();

    const std::string& out = s_.OutputFileName;
    if (userLine) {
        // Only a tool that ran, was not stopped and did not fail has completed.
        if (started && !cancelRequested_) {
            if (failure == ToolFailure::None) Raise(Complete, "");
            else Raise(Error, ToolFailureText(failure, exit, toolReason));
        }
    } else if (cancelRequested_) {
        if (!out.empty() && engine::FileExists(out) && s_.RemoveFileAfterCanceled) ::unlink(out.c_str());
    } else if (failure != ToolFailure::None) {
        // Nothing that looks finished stays: the output and the numbered
        // parts this run wrote go; a file it never touched is not its own.
        toolFailed_ = true;
        RemoveRunOutputs(out, runStart);
        Raise(Error, ToolFailureText(failure, exit, toolReason));
    } else {
        if (s_.SourceSuffix == "mkv" || s_.SourceSuffix == "webm") {
            const std::string stem = GetFileString(out, ".", 2);
            const std::string ext = GetFileString(out, ".", 1);
            const std::string p1 = stem + "-001." + ext, p2 = stem + "-002." + ext, p3 = stem + "-003." + ext;
            // Only parts this run wrote are touched.
            auto ours = [&](const std::string& f) { return ModifiedAt(f) >= runStart - 1; };
            if (engine::FileExists(p1) && engine::FileExists(p2) && ours(p1) && ours(p2)) {
                ::unlink(p1.c_str());
                if (engine::FileExists(p3) && ours(p3)) ::unlink(p3.c_str());
                std::rename(p2.c_str(), out.c_str());
            }
        }
        const std::optional<std::uint64_t> outBytes = engine::ExistingFileSize(out);
        if (!outBytes) {
            if (!pass1) RaiseMessage(Error, EngineMessage::OutputNotCreated);
        } else if (*outBytes >= 1024) {
            if (pass1) {
                s_.Status = EngineStatus::Processing;
                StatusChange(InfoString, "Pass 1 OK");
            } else if (const std::string fault = CheckWrittenOutput(consoleArgs); !fault.empty()) {
                // A file that is not whole is no result: it goes as a failed run's output does.
                toolFailed_ = true;
                RemoveRunOutputs(out, runStart, {out + ".Thumb.jpg"});
                Raise(Error, fault);
            } else {
                Raise(Complete, out);
            }
        } else {
            RaiseMessage(Error, EngineMessage::OutputTooSmall);
        }
    }

    ResetProgress();
    EnableProgressTimer(false);
    ProgressChange(0, 0, 0, "", "", true);
    s_.Processing = false;
    if (!pass1) cancelRequested_ = false;
    passNumber_ = 0;
    consoleChunk_.clear();
    figuresSinceTick_ = false;
}

void FFmpegX::CancelProcess() {
    if (!s_.Processing) {
        RaiseMessage(Error, EngineMessage::NotRunning);
        return;
    }
    SendKeyToDos("q");
    DoEvents();
    cancelRequested_ = true;
}

std::int32_t FFmpegX::SendKeyToDos(std::string_view key) {
    if (!tool_) return 0;
    tool_->AskToStop(key);
    return static_cast<std::int32_t>(tool_->Pid());
}

}  // namespace vyx::engine
