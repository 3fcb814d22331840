// Command lines of the tools that copy streams without encoding: the direct
// join of the task list's sources (or of a run's outputs) and the direct cut
// of one part. Each is chosen from a table by the type word and the tools
// present; every path is one argument of the line.
#pragma once

#include <string>
#include <vector>

#include "engine/commandline/tool_command.h"

namespace vyx::taskrun {

// The tools' paths; an empty path is a tool that is not there.
struct StreamTools {
    std::string mp4box, asfbin, rmeditor, mkvmerge, mencoder, ffmpeg;
};
// From the program's tool paths, keeping only the tools that exist.
StreamTools PresentStreamTools();

// The join of `inputs` into "#OutputFileName#". `runOutputs`: the join of a
// run's outputs, whose MP4Box row takes only 3gp and mp4.
engine::ToolCommand DirectJoinLine(const std::string& typeWord, const std::vector<std::string>& inputs,
                                   const StreamTools& tools, bool runOutputs);

// The cut of one part, start and end in seconds (0 and 0: the whole file),
// `partLength` the plan's part length.
engine::ToolCommand DirectSplitLine(const std::string& typeWord, float start, float end, double partLength,
                                    const StreamTools& tools);

}  // namespace vyx::taskrun
