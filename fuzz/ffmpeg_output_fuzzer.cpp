// The ffmpeg output translators: console lines, pipe chunks, banners,
// listings and the encoder list.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/tools/ffmpeg_capabilities.h"
#include "platform/tools/ffmpeg_listing_translator.h"
#include "platform/tools/ffmpeg_output_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace tools = vyx::platform::tools;
    const std::string_view text = vyx::fuzz::AsText(data, size);
    tools::TranslateFfmpegConsoleLine(text);
    tools::IsModernFfmpegBanner(text);
    tools::TranslateFfmpegListing(tools::FfmpegListingKind::Formats, text);
    tools::TranslateFfmpegListing(tools::FfmpegListingKind::Codecs, text);
    tools::ParseFfmpegEncoderListing(text);
    // Chunks cut where the first byte says, as a pipe hands them out.
    tools::FfmpegOutputTranslator pipe;
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 17;
    for (std::size_t at = 0; at < size; at += step) pipe.Feed(text.substr(at, step));
    pipe.Flush();
    return 0;
}
