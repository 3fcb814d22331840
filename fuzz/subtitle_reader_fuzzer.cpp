// One subtitle reader, chosen by the input extension this target is built
// with, through the whole converter to one output format.
#include <cstdint>
#include <string>

#include "engine/subtitles/subtitle_converter.h"
#include "fuzz/fuzz_support.h"

#ifndef VYX_FUZZ_INPUT_EXTENSION
#error "VYX_FUZZ_INPUT_EXTENSION names the reader"
#endif
#ifndef VYX_FUZZ_OUTPUT_EXTENSION
#error "VYX_FUZZ_OUTPUT_EXTENSION names the writer"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vyx::fuzz::ScratchFolder scratch;
    const std::string input = scratch.Path() + "/in." VYX_FUZZ_INPUT_EXTENSION;
    const std::string output = scratch.Path() + "/out." VYX_FUZZ_OUTPUT_EXTENSION;
    scratch.Clear();
    if (!vyx::fuzz::WriteBytes(input, vyx::fuzz::AsText(data, size))) return 0;
    vyx::subtitles::SubtitleConverter converter;
    converter.SetSubtitleEncodeFormat(2);  // UTF-8
    vyx::subtitles::SubtitleOptions options;
    options.s_Overwrite = true;
    converter.ConvertSubtitle({input}, output, options);
    return 0;
}
