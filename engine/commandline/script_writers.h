// The script writers as functions of the engine's settings: the overlay
// script with its subtitle and caption files, and the subtitle style those
// scripts load. What they need of the engine besides its settings (an error
// report, a subtitle conversion, a text measurer) comes in ScriptServices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/commandline/caption_font.h"
#include "engine/engine_settings.h"
#include "engine/subtitles/subtitle_options.h"

namespace vyx::engine {

// A subtitle conversion that a script needs at one fixed temporary path: the
// script loads exactly that file, so the output is written there whatever
// the user's output naming says, replacing an older file.
struct ScriptSubtitleConversion {
    std::string source;
    std::string target;
    subtitles::SubtitleOptions options;
    // Marks the engine busy while the conversion runs (the public entry's way).
    bool markBusy = false;
};

// The temporary files of one overlay script: named from `tempBase` by the
// writers, deleted by the engine when the job ends.
struct ScriptFiles {
    std::string tempBase;
    std::string script;           // tempBase + ".avs"
    std::string subtitle;         // tempBase + "1.ssa"
    std::string overallSubtitle;  // tempBase + "2.ssa"
    std::string caption;          // tempBase + "3.ssa"
    // Whether a writer has named any of them since the engine began.
    bool AnyNamed() const {
        return !script.empty() || !subtitle.empty() || !overallSubtitle.empty() || !caption.empty();
    }
};

struct ScriptServices {
    std::function<void(const std::string& message)> error;
    // Writes job.target; false when it could not.
    std::function<bool(const ScriptSubtitleConversion& job)> convertSubtitle;
    // Empty: the platform's text engine.
    CaptionTextMeasurer measurer;
};

// Writes the overlay script for `sources` (Filename with its "|"). Every
// path that would stand between quotes is checked first: a refused script is
// not written at all and services.error says why.
void WriteAviSynthScript(EngineSettings& s, ScriptFiles& files, const ScriptServices& services,
                         const std::string& sources, const std::string& scriptFile, std::int32_t outputWidth,
                         std::int32_t outputHeight);

// The subtitle and caption lines of the overlay script: VSFilter, the
// subtitle beside the source, the overall subtitle and the caption file.
void AppendSubtitleLines(const EngineSettings& s, ScriptFiles& files, const ScriptServices& services,
                         const std::string& sources, std::string& body);

// The style of a subtitle converted for the overlay script.
ScriptSubtitleConversion ScriptSubtitleStyle(const EngineSettings& s, const std::string& source,
                                             const std::string& target);

// Writes the banner, logo and title captions as the overlay's caption file.
void WriteCaptionSubtitle(const EngineSettings& s, const CaptionTextMeasurer& measurer, std::string_view path);

}  // namespace vyx::engine
