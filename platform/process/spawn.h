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
// are capped at about twelve days; kNoTimeLimit waits in read() itself. The
// output pipes are blocking descriptors: the timed waits poll first, and a
// single reader's read after POLLIN does not block.
ReadResult ReadOutput(int& fd, std::size_t maxBytes, std::chrono::milliseconds timeout);
ExitStatus FromWaitStatus(int status);
// The parent's environment with the options' variables set over it.
std::vector<std::string> Environment(const SpawnOptions& options);
// Spawns args with the given descriptors as stdin, stdout and stderr, in the
// process group `group` (0: a new one led by the child), default signal
// dispositions and no descriptor of ours past 2. An errno value, 0 on success.
int Spawn(const std::vector<std::string>& args, int in, int out, int err, pid_t group, const SpawnOptions& options,
          pid_t& pid);

}  // namespace vyx::platform::process::detail
