// Reach into the engine's private state where a test plays the probe, the
// parser, the runner or the host: one door for every test program.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ffmpegx.h"

namespace vyx::engine {

struct FFmpegXTestAccess {
    static EngineSettings& Settings(FFmpegX& e) { return e.s_; }
    static SourceValues& Source(FFmpegX& e) { return e.src_; }
    static void SetProcessing(FFmpegX& e, bool on) { e.s_.Processing = on; }
    static void RequestCancel(FFmpegX& e) { e.cancelRequested_ = true; }
    static void Parse(FFmpegX& e, std::string chunk) {
        e.consoleChunk_ = chunk;
        e.ParseConsoleOutput(e.consoleChunk_);
    }
    static std::int32_t Fps(FFmpegX& e) { return e.fpsSpeed_; }
    static void SetFps(FFmpegX& e, std::int32_t v) { e.fpsSpeed_ = v; }
    // The overlay script and the files it names.
    static void WriteScript(FFmpegX& e, const std::string& sources, const std::string& script, int w, int h) {
        e.WriteAviSynthScript(sources, script, w, h);
    }
    static const std::string& Base(FFmpegX& e) { return e.tempFileBase_; }
    static const std::string& SubtitleFile(FFmpegX& e) { return e.scriptFiles_.subtitle; }
    static const std::string& OverallSubtitleFile(FFmpegX& e) { return e.scriptFiles_.overallSubtitle; }
    static const std::string& CaptionFile(FFmpegX& e) { return e.scriptFiles_.caption; }
    static void SetSource(FFmpegX& e, const std::string& path) {
        e.s_.Filename = path;
        e.sourceFile_ = path;
    }
};

}  // namespace vyx::engine
