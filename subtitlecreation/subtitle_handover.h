// Subtitle files in and out of the editor. The editor parses no subtitle
// format itself: every file goes through the engine's subtitle converter,
// with the line format in between, carried in the program's private temp
// folder as UTF-8 with a mark so that no character is lost on the way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/subtitles/subtitle_options.h"
#include "subtitlecreation/subtitle_lines.h"

namespace vyx::engine {
class FFmpegX;
}

namespace vyx::subtitleedit {

// The converter arguments of loading and of the two saves.
subtitles::SubtitleOptions LoadOptions();
subtitles::SubtitleOptions SaveOptions(bool overwrite);

// The lines of a subtitle or lyric file in any format the converter reads;
// no value when the file is missing or the converter gave no output (the
// caller keeps its lines). An output without entries gives an empty list.
std::optional<std::vector<SubtitleLine>> LoadSubtitleLines(engine::FFmpegX& engine, const std::string& path);

// Writes the lines into target in the format of its extension. With
// overwrite the target is replaced, else an existing one is kept and a
// numbered name is written. The target is GBK when every character fits,
// else UTF-8 with a mark. `nameHint` names the temporary file. True when the
// converter reported success.
bool SaveSubtitleLines(engine::FFmpegX& engine, const std::vector<SubtitleLine>& lines, const std::string& target,
                       bool overwrite, const std::string& nameHint = {});

// Whether every character of the lines can be written in GBK.
bool LinesFitAnsi(const std::vector<SubtitleLine>& lines);

}  // namespace vyx::subtitleedit
