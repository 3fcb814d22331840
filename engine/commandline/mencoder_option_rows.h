// The MEncoder option rows: for each output format keyword the video codec,
// video filter, audio codec, audio filter and container pieces and the
// extension, described as data.
#pragma once

#include <string_view>

namespace vyx::engine {

// How the rate-control piece is written for a keyword.
enum class MencRateForm { Lavc, X264, Xvid };
// The thread option of the video encoder's option list.
enum class MencThreads { None, Lavc, X264Xvid, Single };
// The pass option at the end of the video encoder's option list.
enum class MencPass { None, Lavc, X264Xvid };
// The video filter piece: the standard one (scale part and frame-rate
// part), none, a fixed text, or the scale part with a fixed " -ofps 25".
enum class MencVideoFilter { Standard, None, Fixed, ScaleOfps25 };
// The audio filter piece.
enum class MencAudioFilter { Standard, None, Fixed };
// The extension: a fixed text, the keyword, or the source's (with the fixed
// text for a drive source).
enum class MencExtension { Fixed, Keyword, Source };

struct MencoderRow {
    std::string_view keywords;   // blank-separated
    MencRateForm rate;
    std::string_view videoHead;  // encoder selection and the options before the rate control
    bool takesRateControl;
    MencThreads threads;
    std::string_view videoTail;  // options between the thread and the pass option
    MencPass pass;
    MencVideoFilter videoFilter;
    std::string_view videoFilterText;
    std::string_view audioHead;  // followed by the audio bit rate when audioTail is not null
    bool takesAudioBitRate;
    std::string_view audioTail;
    MencAudioFilter audioFilter;
    std::string_view audioFilterText;
    std::string_view container;
    bool containerTakesKeyword;
    MencExtension extension;
    std::string_view extensionText;
};

// The row of a keyword (exact match); the avi row for every keyword no row
// names, the empty one included.
const MencoderRow& FindMencoderRow(std::string_view keyword);

// Every row, in table order (for tests and listings).
const MencoderRow* MencoderRows(std::size_t& count);

}  // namespace vyx::engine
