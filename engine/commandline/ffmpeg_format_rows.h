// The FFmpeg option set's rows: for each output format word the video and
// audio groups, the format option, the extension and the codec options.
// Texts are templates; the option set fills these fields:
//   {full}     the full video group (video rate, picture group, frame rate)
//   {vrate}    the video rate option alone
//   {picture}  the picture group alone
//   {audio}    the full audio group (audio rate, sample rate, channels)
//   {arate} {srate} {channels}  one audio option each
//   {word}     the format word
//   {aac}      "libfaac" when the tool has it, else "aac"
#pragma once

#include <string_view>

namespace vyx::engine {

struct FFmpegFormatRow {
    std::string_view words{};         // the format words, separated by "|"
    std::string_view videoGroup{};
    std::string_view audioGroup{};
    std::string_view formatOption{};
    std::string_view extension{};     // a fixed word, "{word}", or "" for the source's
    std::string_view discExtension{}; // the extension for a disc source when it is the source's
    std::string_view videoCodec{};    // " -vcodec …" the row sets, or ""
    std::string_view audioCodec{};
    bool automaticAspect = false;   // the ratio is written when no aspect is set
    // The output is a picture: its encoder is the format's own, so a video
    // codec chosen for an earlier format is not written.
    bool pictureOutput = false;
};

// The first row that holds `word`; the row of the empty word, or the row of
// any other word, when none does.
const FFmpegFormatRow& FindFFmpegFormatRow(std::string_view word);

}  // namespace vyx::engine
