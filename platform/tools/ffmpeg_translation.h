// Working state of one command-line translation, shared by the option rules
// and the translator's frame. Internal to platform/tools.
#pragma once

#include "platform/tools/ffmpeg_capabilities.h"

#include <optional>
#include <string>
#include <vector>

namespace vyx::platform::tools::detail {

enum class StreamKind { None, Video, Audio, Subtitle };

struct TranslatedOption {
    std::string name;                  // with its leading "-"
    std::optional<std::string> value;
    StreamKind stream = StreamKind::None;  // per-stream options get a track's specifier
};

// One piece of the video filter chain in the order the line gave it; a size
// option is kept here too, as it becomes a scale step when filters exist.
struct FilterStep {
    std::string text;
    bool isSize = false;
};

// The options of one output file before its path (the main part), or of one
// extra track that an old "-newaudio" style option added after the path.
struct Segment {
    StreamKind trackKind = StreamKind::None;
    int trackIndex = 0;
    std::vector<TranslatedOption> options;
    std::vector<FilterStep> videoFilters;
    std::optional<std::size_t> videoFilterSlot;  // where the merged -filter:v goes
    std::vector<std::string> audioFilters;
    std::optional<std::size_t> audioFilterSlot;
    std::string flags;
    std::optional<std::size_t> flagsSlot;
    std::string videoCodec, audioCodec, format;
    bool hasVideoTag = false;
    bool noVideo = false, noAudio = false, noSubtitle = false;
    bool hasMap = false;
    bool deinterlace = false;
};

struct Translation {
    const FfmpegCapabilities* caps = nullptr;
    std::vector<std::string> notes;       // what was changed, for the log
    std::vector<TranslatedOption> global;
    bool inInput = true;                  // collecting the options of an input
    bool trailing = false;                // after the last output path
    std::vector<TranslatedOption> input;  // options of the input being collected
    Segment main;                         // options of the output being collected
    std::vector<Segment> tracks;          // its extra tracks
    int trackCount[4] = {0, 0, 0, 0};     // by StreamKind

    Segment& Current() { return tracks.empty() ? main : tracks.back(); }
    void Note(std::string text) { notes.push_back(std::move(text)); }
    // Adds an option to the input or output side, wherever the line stands.
    void Add(std::string name, std::optional<std::string> value, StreamKind stream = StreamKind::None);
};

}  // namespace vyx::platform::tools::detail
