// Two child processes joined as a shell pipe joins them ("a | b"), without a
// shell: the first's stdout feeds the second's stdin; both stderrs and the
// second's stdout come out of the one output pipe. The exit status is the
// second's. Both start from argument vectors and share one process group.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/child_process.h"

namespace vyx::platform::process {

class ProcessPipe {
public:
    ProcessPipe() = default;
    ProcessPipe(const ProcessPipe&) = delete;
    ProcessPipe& operator=(const ProcessPipe&) = delete;
    // Children still running are killed and both are reaped.
    ~ProcessPipe();

    // False, with LastError() set and nothing left running, when either
    // program cannot be started. The nice value applies to both.
    bool Start(const std::vector<std::string>& first, const std::vector<std::string>& second,
               const SpawnOptions& options = {});

    bool Started() const { return second_ > 0; }
    pid_t Pid() const { return second_; }  // the second program's
    pid_t FirstPid() const { return first_; }
    int LastError() const { return lastError_; }

    // As ChildProcess::Read, on the shared output.
    ReadResult Read(std::size_t maxBytes, std::chrono::milliseconds timeout);
    // As ChildProcess::AwaitEnd: true once both have closed the shared output.
    bool AwaitEnd(std::chrono::milliseconds timeout);
    EndWatch EndWatched() const { return {outFd_, 0}; }

    // The polite stop: the second's input is the data, so it gets SIGINT (what
    // a terminal's Ctrl+C sends; ffmpeg then finishes its file as on "q"),
    // the first SIGTERM.
    bool Stop();
    // SIGTERM / SIGKILL to both.
    bool Terminate();
    bool Kill();

    // The second's status once both have ended (both are reaped).
    std::optional<ExitStatus> TryWait();
    std::optional<ExitStatus> Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    bool Running();

private:
    void Release();
    void Signal(pid_t pid, int sig, std::optional<ExitStatus>& status);
    void Reap(pid_t pid, std::optional<ExitStatus>& status);

    pid_t first_ = -1, second_ = -1;
    std::optional<ExitStatus> firstStatus_, secondStatus_;
    int outFd_ = -1;
    int lastError_ = 0;
};

}  // namespace vyx::platform::process
