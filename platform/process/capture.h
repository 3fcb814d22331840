// Runs a tool only to collect its output (version, formats, probe): all of
// stdout and stderr, with a time-out after which the tool is killed.
#pragma once

#include "platform/process/child_process.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vyx::platform::process {

inline constexpr std::chrono::milliseconds kCaptureTimeout{15000};

struct CaptureResult {
    bool started = false;
    bool timedOut = false;    // killed after the time-out
    ExitStatus status;        // valid when started
    std::string output;       // stdout and stderr as they came, raw bytes
};

struct CaptureOptions {
    std::chrono::milliseconds timeout = kCaptureTimeout;
    std::size_t chunkSize = 256;
    std::size_t maxOutput = 64 * 1024 * 1024;  // beyond this, output is dropped
    std::string input;                         // written to stdin, which is then closed
    SpawnOptions spawn;
    // Called between waits, so a host can let window messages run.
    std::function<void()> idle;
};

CaptureResult CaptureOutput(const std::vector<std::string>& args, const CaptureOptions& options = {});

}  // namespace vyx::platform::process
