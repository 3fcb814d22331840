// The ffmpeg command translator on any command line for the old tool, with and
// without a known encoder list.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/tools/ffmpeg_capabilities.h"
#include "platform/tools/ffmpeg_command_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace tools = vyx::platform::tools;
    const std::string line(vyx::fuzz::AsText(data, size));
    static const tools::FfmpegCapabilities unknown;
    static const tools::FfmpegCapabilities some = [] {
        tools::FfmpegCapabilities c;
        c.known = true;
        c.encoders = {"libx264", "aac", "mpeg4", "libmp3lame", "pcm_s16le"};
        return c;
    }();
    tools::TranslateFfmpegCommandLine(line, unknown);
    tools::TranslateFfmpegCommandLine(line, some);
    return 0;
}
