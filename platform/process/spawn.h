// Internal to platform/process: starting a program from an argument vector
// with given standard descriptors, and the small pieces both the single
// child and the pipe of two children share.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/process/child_process.h"

namespace vyx::platform::process::detail {

void CloseFd(int& fd);
// One read of at most maxBytes into `out` (replacing it), through interrupted
// calls; read()'s result. A read of a few kilobytes needs no zero-filled
// buffer of that size first.
long ReadInto(int fd, std::size_t maxBytes, std::string& out);
// Waits up to `timeout` for output on fd and reads at most maxBytes of it:
// Data, Timeout (nothing came, or a spurious wake-up), EndOfOutput (fd is
// closed and set to -1) or Error. Negative timeouts do not wait; huge ones
// are capped at about twelve days; kNoTimeLimit waits until there is output
// or its end. fd is our non-blocking end of the pipe (see PrepareOutput):
// what is there is read at once, and only an empty pipe is waited for.
ReadResult ReadOutput(int& fd, std::size_t maxBytes, std::chrono::milliseconds timeout);
// ReadOutput of a process's output; once that is closed (fd -1), its end when
// the process was started, else an error.
ReadResult ReadProcessOutput(int& fd, bool started, std::size_t maxBytes, std::chrono::milliseconds timeout);
// Our end of an output pipe: non-blocking (the child's end stays blocking),
// and asked to hold `bytes` (0: the system's size; the system may refuse).
void PrepareOutput(int fd, std::size_t bytes);
// Sleeps until fd's writers have all closed it or `timeout` passes; output
// arriving meanwhile does not wake it. True for the hang-up.
bool AwaitHangup(int fd, std::chrono::milliseconds timeout);
// A timeout as poll() takes it: negative ones do not wait, huge ones are capped.
int PollMilliseconds(std::chrono::milliseconds timeout);
// One wait for `events` on fd (0: only its hang-up or an error), through
// interrupted calls; poll()'s result. kNoTimeLimit waits without a limit.
int PollFor(int fd, short events, std::chrono::milliseconds timeout);
ExitStatus FromWaitStatus(int status);
// /dev/null for reading and writing, opened once for the process and closed
// on exec; -1 when it cannot be opened. Never closed: every start shares it.
int NullDevice();
// The parent's environment with the options' variables set over it.
std::vector<std::string> Environment(const SpawnOptions& options);
// Spawns args with the given descriptors as stdin, stdout and stderr, in the
// process group `group` (0: a new one led by the child), default signal
// dispositions and no descriptor of ours past 2. An errno value, 0 on success.
int Spawn(const std::vector<std::string>& args, int in, int out, int err, pid_t group, const SpawnOptions& options,
          pid_t& pid);

}  // namespace vyx::platform::process::detail
