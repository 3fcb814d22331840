// Reach into the engine's private state where a test needs to set what only
// the probe, the parser or the runner would set.
#pragma once

#include "engine/ffmpegx.h"

namespace vyx::engine {

struct FFmpegXTestAccess {
    static EngineSettings& Settings(FFmpegX& e) { return e.s_; }
    static SourceValues& Source(FFmpegX& e) { return e.src_; }
    static void SetProcessing(FFmpegX& e, bool on) { e.s_.Processing = on; }
    static void Parse(FFmpegX& e, std::string chunk) {
        e.consoleChunk_ = chunk;
        e.ParseConsoleOutput(e.consoleChunk_);
    }
    static std::int32_t Fps(FFmpegX& e) { return e.fpsSpeed_; }
    static void SetFps(FFmpegX& e, std::int32_t v) { e.fpsSpeed_ = v; }
};

}  // namespace vyx::engine
