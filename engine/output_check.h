// Whether the file a tool has written is whole, judged before a job says
// Complete: it opens, is what its name says (MEncoder's), holds the kinds of
// stream its format takes where the source had them, each with more than a
// token of packets or all the source holds, lasts the length the line asked
// for (of what the source really holds), and its video moves where the
// source's kept region did. Streams and lengths come from the containers;
// only a few keyframes of the output, and of the source where the output
// looks held, are decoded.
#pragma once

#include <string>
#include <vector>

namespace vyx::engine {

struct OutputCheckJob {
    std::string output;
    std::string source;             // "" when the line reads no file of its own
    std::vector<std::string> args;  // the tool's line as it ran, tool first
    // A line the job built from its settings (an encode); off for a line the
    // task run gave it (a copy that cuts at keyframes, a join of several
    // sources, the producer): its length and motion are not judged.
    bool builtLine = true;
    // The probe's view of the source, for a source this process cannot read.
    int sourceVideo = 0, sourceAudio = 0;
    double sourceSeconds = 0;
};

// "" for an output that is whole or cannot be judged (a format libav does
// not know); else the text that says what is wrong with it.
std::string CheckToolOutput(const OutputCheckJob& job);

}  // namespace vyx::engine
