// A probe of the next source started while the current job runs: the same
// tool line at the same priority as the Filename setter's probe, its output
// collected when the setter asks for that source. A run of short tasks then
// waits for each probe only when the tool has not finished it meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/probe_cache.h"

namespace vyx::platform::process {
class ChildProcess;
}

namespace vyx::engine {

class ProbeAhead {
public:
    ProbeAhead();
    // A probe still running is killed and reaped.
    ~ProbeAhead();
    ProbeAhead(const ProbeAhead&) = delete;
    ProbeAhead& operator=(const ProbeAhead&) = delete;

    // Starts `launch` (the tool and its arguments) for `path` as `core`
    // would probe it; a probe of another source still running is dropped.
    void Start(const std::string& core, const std::string& path, const std::vector<std::string>& launch);
    // The raw output of the probe of `path` by `core`, waited for within the
    // capture time-out; nothing when no such probe was started or the file
    // or the tool changed since it started (the caller probes again).
    std::optional<std::string> Take(const std::string& core, const std::string& path);
    // Drops a running probe.
    void Drop();
    bool Pending() const { return child_ != nullptr; }

private:
    std::unique_ptr<platform::process::ChildProcess> child_;
    std::string core_, path_;
    std::optional<ProbeStamp> coreStamp_, fileStamp_;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace vyx::engine
