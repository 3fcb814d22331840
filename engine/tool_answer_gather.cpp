// The recognition runs of a tool started side by side and read later: the
// user waits for the slowest of them, not for their sum.
#include <algorithm>

#include "engine/tool_answers.h"
#include "platform/process/child_process.h"
#include "platform/process/priority.h"

namespace vyx::engine {

namespace proc = platform::process;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBanner = 0, kFormats = 1, kCodecs = 2, kEncoders = 3;
// Enough for ffmpeg's listings to be written whole while nobody reads yet.
constexpr std::size_t kPipeBytes = 1u << 20;
constexpr std::size_t kMaxOutput = 16u << 20;

}  // namespace

struct ToolAnswerGather::Run {
    int slot = kBanner;
    proc::ChildProcess child;
    Clock::time_point deadline;
    ToolAnswer answer;
    bool done = false;

    // Reads what is there (waiting at most `wait`); done at the end of the
    // output or of the time. What the tool wrote in time counts however late
    // it is read: past the deadline what waits in the pipe is still taken,
    // and only a tool whose output is still open then has not answered.
    void Pump(std::chrono::milliseconds wait) {
        std::size_t lateBytes = 0;
        while (!done) {
            const auto now = Clock::now();
            const bool late = now >= deadline;
            const auto left = late ? std::chrono::milliseconds(0)
                                   : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            const proc::ReadResult r = child.Read(64 * 1024, std::min(left, wait));
            if (r.state == proc::ReadState::Data) {
                if (answer.output.size() < kMaxOutput) answer.output += r.bytes;
                // A tool that goes on writing is cut off once the pipe's worth is read.
                if (!late || (lateBytes += r.bytes.size()) <= kPipeBytes) continue;
            }
            if (r.state != proc::ReadState::EndOfOutput && late) {
                child.Kill();
                child.Wait();
                answer.timedOut = true;
                answer.answered = false;
                done = true;
                return;
            }
            if (r.state == proc::ReadState::Timeout) {
                if (wait.count() == 0) return;
                continue;
            }
            // Output closed: the tool normally ends with it.
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::max(deadline - Clock::now(), Clock::duration::zero()));
            if (!child.Wait(rest)) {
                child.Kill();
                child.Wait();
            }
            answer.answered = true;
            done = true;
        }
    }
};

ToolAnswerGather::ToolAnswerGather() = default;
ToolAnswerGather::~ToolAnswerGather() { Drop(); }

void ToolAnswerGather::Drop() {
    try {
        runs_.clear();  // each child still running is killed and reaped
    } catch (...) {
    }
    core_.clear();
}

void ToolAnswerGather::Launch(int slot, std::vector<std::string> args, std::chrono::milliseconds limit) {
    auto run = std::make_unique<Run>();
    run->slot = slot;
    proc::SpawnOptions opt;
    // The user waits on recognition: the normal class, whatever the jobs use.
    opt.nice = proc::NiceForPriority(proc::PriorityClass::Normal);
    opt.stdinPipe = false;
    opt.outputPipeBytes = kPipeBytes;
    run->deadline = Clock::now() + limit;
    if (!run->child.Start(args, opt)) run->done = true;  // not started: unanswered
    runs_.push_back(std::move(run));
}

void ToolAnswerGather::Start(const std::string& core, bool listings, std::chrono::milliseconds limit) {
    Drop();
    if (core.empty()) return;
    core_ = core;
    try {
        Launch(kBanner, {core}, limit);
        if (listings) StartListings(core, limit);
    } catch (...) {
        Drop();
    }
}

void ToolAnswerGather::StartListings(const std::string& core, std::chrono::milliseconds limit) {
    if (core_.empty()) core_ = core;
    if (core != core_ || HasListings()) return;
    try {
        Launch(kFormats, {core, "-formats"}, limit);
        Launch(kCodecs, {core, "-codecs"}, limit);
    } catch (...) {
    }
}

void ToolAnswerGather::StartEncoders(const std::vector<std::string>& command, std::chrono::milliseconds limit) {
    Drop();
    if (command.empty() || command[0].empty()) return;
    core_ = command[0];
    try {
        Launch(kEncoders, command, limit);
    } catch (...) {
        Drop();
    }
}

bool ToolAnswerGather::HasListings() const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [](const auto& r) { return r->slot == kFormats || r->slot == kCodecs; });
}

bool ToolAnswerGather::Ready() {
    bool all = true;
    try {
        for (auto& r : runs_) {
            r->Pump(std::chrono::milliseconds(0));
            all = all && r->done;
        }
    } catch (...) {
    }
    return all;
}

ToolAnswers ToolAnswerGather::Take() {
    ToolAnswers out;
    try {
        // All run meanwhile: reading one after the other waits for the slowest.
        for (auto& r : runs_) {
            r->Pump(std::chrono::milliseconds(200));
            ToolAnswer& to = r->slot == kBanner    ? out.banner
                             : r->slot == kFormats ? out.formats
                             : r->slot == kCodecs  ? out.codecs
                                                   : out.encoders;
            to = std::move(r->answer);
        }
    } catch (...) {
    }
    Drop();
    return out;
}

}  // namespace vyx::engine
