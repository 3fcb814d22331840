// The media probe: what a source file holds, from the tool's description.
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

std::string FFmpegX::ProbeMediaFile(std::string_view path) {
    if (!engine::FileExists(path)) return {};
    return {};
}

}  // namespace vyx::engine
