// What a console tool answers when it is recognised: its banner and, for
// ffmpeg, its "-formats" and "-codecs" listings, and for a modern ffmpeg its
// "-encoders" listing. The runs are started at normal priority (the user
// waits on them) and read later, and the answers of an unchanged tool are
// kept in a file, so a start with the same tool runs none of them.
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

// One run's raw output; answered: the tool started and closed its output
// within the time limit.
struct ToolAnswer {
    std::string output;
    bool answered = false;
    bool timedOut = false;
    bool operator==(const ToolAnswer&) const = default;
};

struct ToolAnswers {
    ToolAnswer banner, formats, codecs;  // listings unanswered when not asked
    // Asked after a recognition that found a modern ffmpeg ("-encoders") or
    // MEncoder ("-oac help -ovc help"), while nobody waits.
    ToolAnswer encoders;
    bool AnyTimedOut() const { return banner.timedOut || formats.timedOut || codecs.timedOut || encoders.timedOut; }
};

// The answers file of `core` in `folder`: nothing when there is none, or
// when it is unreadable, of another layout, of another tool, or the tool's
// size or modification time is not the stamp it was written for.
std::optional<ToolAnswers> LoadToolAnswers(const std::string& folder, const std::string& core,
                                           const ProbeStamp& coreStamp);
// Keeps answers that came in time (a timed-out run is never kept), written
// beside and renamed. False when nothing was written.
bool StoreToolAnswers(const std::string& folder, const std::string& core, const ProbeStamp& coreStamp,
                      const ToolAnswers& answers);
// The file name LoadToolAnswers reads for `core` in `folder`.
std::string ToolAnswersPath(const std::string& folder, const std::string& core);
// Where the answers are kept: the private settings folder when one is named
// (VYX_CONFIG_HOME), else the user's data folder; "" when there is none.
std::string DefaultToolAnswerFolder();

// The line the log, the info list and a job show for a tool that did not
// answer its recognition within `limit`.
std::string CoreNoAnswerText(const std::string& core, std::chrono::milliseconds limit);

// The runs of one recognition, started at once and collected later.
class ToolAnswerGather {
public:
    ToolAnswerGather();
    ~ToolAnswerGather();  // runs still going are killed and reaped
    ToolAnswerGather(const ToolAnswerGather&) = delete;
    ToolAnswerGather& operator=(const ToolAnswerGather&) = delete;

    // Starts the banner run of `core` (its arguments: none) and, with
    // `listings`, the "-formats" and "-codecs" runs beside it. Each run has
    // `limit` from now to close its output.
    void Start(const std::string& core, bool listings, std::chrono::milliseconds limit);
    // The listing runs alone, after a banner that named ffmpeg.
    void StartListings(const std::string& core, std::chrono::milliseconds limit);
    // The encoder listing run alone, `command` naming the core first (its
    // answer: ToolAnswers::encoders).
    void StartEncoders(const std::vector<std::string>& command, std::chrono::milliseconds limit);
    // Whether every started run has ended or run out of time; never waits.
    bool Ready();
    // The answers, waited for within each run's limit; the gather is then empty.
    ToolAnswers Take();
    bool Pending() const { return !runs_.empty(); }
    const std::string& Core() const { return core_; }
    bool HasListings() const;
    void Drop();

private:
    struct Run;
    void Launch(int slot, std::vector<std::string> args, std::chrono::milliseconds limit);
    std::string core_;
    std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace vyx::engine
