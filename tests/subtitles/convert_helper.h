// One conversion of a small input text, for tests that look at what a file
// becomes: the input is written under the given name, converted to UTF-8 and
// the output read back as text (empty when the run failed).
#pragma once

#include <string>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/text_file.h"
#include "file_bytes.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles::test {

inline std::string Convert(const std::string& inputName, const std::string& bytes, const std::string& outputName,
                           SubtitleOptions options = {}) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file(inputName), bytes);
    SubtitleConverter converter;
    converter.SetSubtitleEncodeFormat(2);
    options.s_Overwrite = true;
    if (!converter.ConvertSubtitle({dir.file(inputName)}, dir.file(outputName), options)) return {};
    return UEFLoadTextFile(dir.file(outputName));
}

}  // namespace vyx::subtitles::test
