// A media task cut into a segment and divided into equal parts, each run as
// its own engine job: the plan, and each part's name suffix and time points.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::taskrun {

// The global split settings, as stored.
struct SplitSettings {
    std::string start = "00:00:00,000";  // SplitTimeStart
    std::string end = "00:00:00,000";    // SplitTimeEnd (trim mode: the length cut off the end)
    std::string parts = "1";             // SplitPart
    std::string mode = "点到点";          // SplitMode: "点到点" or "去头尾"
    std::string nameAfter;               // FileNameAddStringAfter
};
SplitSettings StoredSplitSettings();

struct SplitPlan {
    double StartSeconds = 0;
    double EndSeconds = 0;
    std::int32_t PartCount = 1;  // below 1: no part runs
    double PartLength = 0;
    bool WholeFile = true;  // one part, no times given (before the duration correction)
    std::string NameAfter;
};

// `splitData` is the task's "start|end|parts|" ("|||" for none); a task time
// that does not read (no ":" or no ",") falls back to the setting. The
// duration (0: unknown) corrects an end that is missing or beyond it.
SplitPlan MakeSplitPlan(const std::string& splitData, float duration, const SplitSettings& settings);

// The name suffix of part `index`: the setting, then "_<n>" with 2 parts or more.
std::string PartSuffix(const SplitPlan& plan, std::int32_t index);
// Seconds of the part's start and end, rounded to thousandths; 0 and 0 for
// the whole file.
float PartStartPoint(const SplitPlan& plan, std::int32_t index);
float PartEndPoint(const SplitPlan& plan, std::int32_t index);

}  // namespace vyx::taskrun
