/*
 * Runs one child process in the background and hands its output over later, if it still applies.
 * Start notes the tool, the source and their stamps beside the child; Take matches the names,
 * drains the pipe and compares the stamps again. The child pointer tells whether a probe is held,
 * and Drop ends it from every path that is finished with it.
 */
#include "engine/probe_ahead.h"

#include <algorithm>

#include "platform/process/capture.h"
#include "platform/process/child_process.h"
#include "platform/process/priority.h"

namespace vyx::engine {

namespace proc = platform::process;

namespace {

// Only a regular file is probed ahead.
std::optional<ProbeStamp> StampOf(const std::string& path) { return StampOfFile(path, true); }

}  // namespace

ProbeAhead::ProbeAhead() = default;
ProbeAhead::~ProbeAhead() { Drop(); }

void ProbeAhead::Start(const std::string& core, const std::string& path, const std::vector<std::string>& launch) {
    // Comes before the checks, so the earlier probe ends even when no new one can start.
    Drop();
    if (launch.empty() || launch[0].empty()) return;
    // Stamped before the launch, so that a change made while the tool runs shows up in Take.
    auto coreStamp = StampOf(core);
    auto fileStamp = StampOf(path);
    if (!coreStamp || !fileStamp) return;
    try {
        auto child = std::make_unique<proc::ChildProcess>();
        proc::SpawnOptions opt;
        // As the setter's own probe: the normal class (the run waits on it), no input.
        opt.nice = proc::NiceForPriority(proc::PriorityClass::Normal);
        opt.stdinPipe = false;
        if (!child->Start(launch, opt)) return;
        child_ = std::move(child);
        core_ = core;
        path_ = path;
        coreStamp_ = coreStamp;
        fileStamp_ = fileStamp;
        started_ = std::chrono::steady_clock::now();
    } catch (...) {
        // A throw while the names are copied would leave a child beside the wrong key; without the
        // child, Take returns nothing.
        child_.reset();
    }
}

void ProbeAhead::Drop() {
    try {
        child_.reset();  // kills and reaps one still running
    } catch (...) {
    }
    core_.clear();
    path_.clear();
}

std::optional<std::string> ProbeAhead::Take(const std::string& core, const std::string& path) {
    // A request for another pair leaves the held probe running.
    if (!child_ || core != core_ || path != path_) return std::nullopt;
    std::string output;
    try {
        // Counted from the launch, not from this call: a probe begun three seconds ago has three
        // seconds less to wait.
        const auto deadline = started_ + proc::kCaptureTimeout;
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                child_->Kill();
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            // Short reads bring the loop back to the deadline check even when the tool stays
            // silent.
            const proc::ReadResult r = child_->Read(64 * 1024, std::min(left, std::chrono::milliseconds(200)));
            if (r.state == proc::ReadState::Data) output += r.bytes;
            else if (r.state != proc::ReadState::Timeout) break;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto left = now < deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        // The output can end before the process does, so the exit gets only what remains of the
        // same deadline.
        if (!child_->Wait(left)) child_->Kill();
    } catch (...) {
        Drop();
        return std::nullopt;
    }
    // What was read describes the file as it was: a file or tool rewritten
    // since is probed again.
    const bool same = StampOf(core) == coreStamp_ && StampOf(path) == fileStamp_;
    // Follows the comparison and precedes both returns: a probe is handed out at most once.
    Drop();
    if (!same) return std::nullopt;
    return output;
}

}  // namespace vyx::engine
