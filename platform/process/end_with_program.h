// Process groups and unfinished files that end with the program. A program
// told to stop (SIGTERM, SIGINT, SIGHUP) would otherwise leave the tools it
// started in groups of their own running as orphans, and their half-written
// files behind looking finished.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

namespace vyx::platform::process {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP (once). The handler
// sends SIGTERM to every registered group, gives them up to two seconds to go
// and then sends SIGKILL, removes the registered files written since their
// registration, and lets the signal end the program as it would have. It
// uses only async-signal-safe calls, so it works wherever the signal comes.
void EndWithProgramOnSignals();

// Registers a process group, and the file it writes when one is named, from
// construction to destruction. Up to 16 at once; more are not registered.
class EndsWithProgram {
public:
    explicit EndsWithProgram(pid_t group, const std::string& partialFile = {});
    ~EndsWithProgram();
    EndsWithProgram(const EndsWithProgram&) = delete;
    EndsWithProgram& operator=(const EndsWithProgram&) = delete;

    bool Registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// Holds SIGTERM, SIGINT and SIGHUP back in this thread from construction to
// destruction: a stop that comes while a tool starts is handled once the tool
// is registered, not in between. A started child does not inherit the hold.
class HoldStopSignals {
public:
    HoldStopSignals();
    ~HoldStopSignals();
    HoldStopSignals(const HoldStopSignals&) = delete;
    HoldStopSignals& operator=(const HoldStopSignals&) = delete;

private:
    sigset_t old_;
};

}  // namespace vyx::platform::process
