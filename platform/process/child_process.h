// A child process started from an argument vector (never through a shell),
// with one pipe carrying its stdout and stderr and one pipe for its stdin.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vyx::platform::process {

struct SpawnOptions {
    std::string workingFolder;                                  // empty: ours
    std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
    std::optional<int> nice;                                    // applied after start
    bool stdinPipe = true;                                      // false: /dev/null
    bool outputPipe = true;                                     // false: /dev/null
    // What the output pipe holds before the child's writes wait for a read; 0
    // keeps the system's 64 KiB. A reader that gathers output between looks
    // asks for more; the system may grant less.
    std::size_t outputPipeBytes = 0;
    // The child is killed when the thread that started it ends, with the
    // program (a kill -9 included): a tool never goes on converting for
    // nobody. The program starts its tools from the thread that lives as
    // long as they do; an opener or a power command that must outlive the
    // program says false.
    bool endWithStarter = true;
};

// How a child ended.
struct ExitStatus {
    bool exited = false;    // ended by itself; code is valid
    int code = 0;
    bool signaled = false;  // killed by a signal; signal is valid
    int signal = 0;
    // The number callers see: the code, or 128 + signal, as a shell reports it.
    int Number() const { return signaled ? 128 + signal : code; }
};

enum class ReadState { Data, Timeout, EndOfOutput, Error };

struct ReadResult {
    ReadState state = ReadState::Error;
    std::string bytes;
};

// A read timeout that waits for output or its end with no time limit: the
// reader sleeps in the read itself, with no timer and no periodic wake-up.
inline constexpr std::chrono::milliseconds kNoTimeLimit = std::chrono::milliseconds::max();

// The descriptor an end waits on, for a caller that waits on more at once
// (a window system's input): its poll() events, 0 for the hang-up alone.
// fd -1: nothing to wait on, the end has come.
struct EndWatch {
    int fd = -1;
    short events = 0;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    // A child still running is killed and reaped: no zombies.
    ~ChildProcess();

    // Starts args[0] (looked up on PATH when it holds no "/"). False, with
    // LastError() set, when the program cannot be started (missing, not
    // executable, empty vector).
    bool Start(const std::vector<std::string>& args, const SpawnOptions& options = {});

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    int LastError() const { return lastError_; }  // errno of the failed start

    // Waits up to `timeout` (kNoTimeLimit: until there is some) for output
    // and returns what is there, at most maxBytes. EndOfOutput once the child
    // closed its side and all was read.
    ReadResult Read(std::size_t maxBytes, std::chrono::milliseconds timeout);

    // Sleeps until the child ends or `timeout` passes, without waking for its
    // output, which waits in the pipe meanwhile. True when it woke for the
    // end: the child has ended (and is reaped), or, once it has, whatever it
    // left holding the output has closed it too. Returns at once when the
    // output has been read to its end.
    bool AwaitEnd(std::chrono::milliseconds timeout);
    // What AwaitEnd would sleep on now; once it reports, AwaitEnd(0) tells.
    EndWatch EndWatched();

    // Writes to the child's stdin; false when it is closed or gone.
    bool WriteInput(std::string_view bytes);
    void CloseInput();

    // SIGTERM / SIGKILL to the child (and its process group).
    bool Terminate();
    bool Kill();

    // Reaps the child when it has ended; none while it runs.
    std::optional<ExitStatus> TryWait();
    // Waits until it ends, at most `timeout` (none = no limit).
    std::optional<ExitStatus> Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    bool Running();
    // Gives up the child without stopping it: pipes closed, pid returned; the
    // caller reaps it (waitpid) from now on.
    pid_t Detach();
    std::optional<ExitStatus> Status() const { return status_; }

private:
    void CloseAll();
    void Release();
    // The child's process descriptor, opened on first use; -1 where the kernel has none.
    int ProcessFd();

    pid_t pid_ = -1;
    int outFd_ = -1;
    int inFd_ = -1;
    int pidFd_ = -1;  // see ProcessFd
    int lastError_ = 0;
    std::optional<ExitStatus> status_;
};

}  // namespace vyx::platform::process
