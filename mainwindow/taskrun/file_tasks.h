// Tasks that run no outside tool: copy and move, pictures, subtitles.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::taskrun {

// The output of a picture or subtitle task: the output folder (the source's
// own when empty), the name texts around the source's base name, "." and
// the extension in upper case.
std::string TaskOutputPath(const std::string& outputFolder, const std::string& source, const std::string& before,
                           const std::string& after, const std::string& extension);

// "UTF8" 1, "Unicode" 2, "Unicode big endian" 3, anything else 0 (ANSI).
std::int32_t SubtitleEncodingCode(const std::string& word);

}  // namespace vyx::taskrun
