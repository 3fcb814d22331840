/*
 * Rewrites the cues in place from front to back: each is split, its bounds are read as seconds and
 * compared with the range, and a new cue is built with its times moved back by A.
 */
#include "engine/subtitles/cue_range.h"

#include "engine/subtitles/cue_steps.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {

void CutToTimeRange(std::vector<std::string>& cues, double A, double B) {
    auto T = [](double seconds) { return MSecsToTime(seconds * 1000, 0); };
    for (std::size_t i = 0; i < cues.size(); ++i) {
        CueFields f = SplitCue(cues[i]);
        if (TrimBlanks(f.text).empty()) continue;
        std::string_view startText = StartText(f.time);
        double s = TimeToSec(startText, true, ",");
        double e = 0;
        std::size_t arrow = f.time.find("->");
        if (arrow != std::string_view::npos) {
            e = TimeToSec(f.time.substr(arrow + 2), true, ",");
        } else if (i + 1 < cues.size()) {
            // The next cue still holds its source times here.
            e = TimeToSec(StartText(SplitCue(cues[i + 1]).time), true, ",");
        }
        const std::string text(f.text);
        std::string cue;
        // A cue that only touches a bound is not outside, as both tests are strict. With A = 10
        // and B = 20, a cue of 8 to 12 becomes 0 to 2, and one of 18 to 25 becomes 8 to 10.
        if (e < A || s > B) cue = "00:00:00,000->00:00:00,000|";
        else if (s < A && e > B) cue = "00:00:00,000->" + T(B - A) + "|" + text;
        else if (s < A) cue = "00:00:00,000->" + T(e - A) + "|" + text;
        else if (e > B) cue = T(s - A) + "->" + T(B - A) + "|" + text;
        else cue = T(s - A) + "->" + T(e - A) + "|" + text;
        cues[i] = std::move(cue);
    }
}

}  // namespace vyx::subtitles
