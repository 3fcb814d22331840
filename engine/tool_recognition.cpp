// Recognising the console tool from its banner, and its format and codec lists.
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

void FFmpegX::SetCore(prop::Text v) {
    if (!engine::FileExists(v)) {
        s_.CoreStatus = 0;
        s_.CoreName.clear();
        s_.CoreVersion.clear();
        return;
    }
    s_.Core = v;
}

std::string FFmpegX::RunCoreAndCapture(std::string_view) { return {}; }

void FFmpegX::LoadCoreCapabilities(std::string_view) {}

}  // namespace vyx::engine
