// Cutting the cue list to a time range of the source timeline.
#pragma once

#include <string>
#include <vector>

namespace vyx::subtitles {

// Keeps what lies between A and B seconds, shifted to begin at 0: cues that
// cross a bound are clipped to it, cues wholly outside become the emptied cue
// "00:00:00,000->00:00:00,000|". Cues with a blank text stay as they are.
void CutToTimeRange(std::vector<std::string>& cues, double A, double B);

}  // namespace vyx::subtitles
