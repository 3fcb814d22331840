// The subtitle and caption lines of the overlay script: VSFilter, the
// subtitle beside the source, the overall subtitle and the caption file.
#include "engine/commandline/avisynth_script_text.h"
#include "engine/commandline/script_writers.h"
#include "engine/commandline/option_sets.h"
#include "engine/engine_file_services.h"
#include "engine/subtitles/subtitle_format.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

// Adds the subtitle filters to the body in drawing order: the source's own subtitle, the overall
// subtitle, then the captions. The temporary files they load are converted or written on the way,
// and their names are left in files for the caller.
void AppendSubtitleLines(const EngineSettings& s, ScriptFiles& files, const ScriptServices& services,
                         const std::string& sources, std::string& body) {
    const auto convert = [&services](const ScriptSubtitleConversion& job) {
        if (services.convertSubtitle) services.convertSubtitle(job);
    };
    // TextSub and VobSub come from this plug-in, so without it no subtitle or caption line may be
    // written at all.
    if (s.AVSVSFilterPath.empty() || !engine::FileExists(s.AVSVSFilterPath)) return;
    const bool logo = !s.AVSSubtitleStringLogo.empty() && s.AVSSubtitleEnableLogo;
    const bool banner = !s.AVSSubtitleStringBanner.empty() && s.AVSSubtitleEnableBanner;

    // The overall subtitle is decided first: it needs the plug-in loaded too.
    std::string overallLine;
    // The conversion itself waits until the overall subtitle's turn below. The name quoted here
    // and the target used there are both the base plus "2.ssa" and must stay equal.
    bool overallConvert = false;
    if (engine::FileExists(s.AVSOverallSubtitle)) {
        const std::string ext = vb::LCase(engine::GetFileString(s.AVSOverallSubtitle, ".", 1));
        if (subtitles::IsSubtitleExtension(ext)) {
            overallConvert = s.AVSEnableSubtitleFormat;
            overallLine = "TextSub(" + avs::Quoted(overallConvert ? files.tempBase + "2.ssa" : s.AVSOverallSubtitle) +
                          ")";
        } else if (ext == "sub") {
            overallLine = "VobSub(" + avs::Quoted(s.AVSOverallSubtitle) + ")";
        }
    }

    // Loaded once, ahead of the first line that uses it, and left out when no feature is on.
    if (logo || s.AVSEnableSubtitle || banner || !overallLine.empty())
        avs::AppendLine(body, "LoadPlugin(" + avs::Quoted(s.AVSVSFilterPath) + ")");

    if (s.AVSEnableSubtitle) {
        // The name is recorded before it is known whether a conversion will write it, so a name in
        // files does not prove that the file exists.
        files.subtitle = files.tempBase + "1.ssa";
        const std::string found = engine::CheckSubtitle(sources);
        if (found.empty()) {
            const std::string vobSub = engine::GetFileString(sources, ".", 2) + ".sub";
            if (engine::FileExists(vobSub)) avs::AppendLine(body, "TextSub(" + avs::Quoted(vobSub) + ")");
        } else if (s.AVSEnableSubtitleFormat) {
            // Converting gives the subtitle the font and colours of the settings; with the format
            // switch off, the found file is loaded with its own look.
            convert(ScriptSubtitleStyle(s, found, files.subtitle));
            avs::AppendLine(body, "TextSub(" + avs::Quoted(files.subtitle) + ")");
        } else {
            avs::AppendLine(body, "TextSub(" + avs::Quoted(found) + ")");
        }
    }

    if (engine::FileExists(s.AVSOverallSubtitle)) {
        files.overallSubtitle = files.tempBase + "2.ssa";
        if (overallConvert) convert(ScriptSubtitleStyle(s, s.AVSOverallSubtitle, files.overallSubtitle));
        if (!overallLine.empty()) avs::AppendLine(body, overallLine);
    }

    // Logo and banner share one caption file. Its filter comes last and therefore draws over the
    // subtitles.
    if (logo || banner) {
        files.caption = files.tempBase + "3.ssa";
        WriteCaptionSubtitle(s, services.measurer, files.caption);
        avs::AppendLine(body, "TextSub(" + avs::Quoted(files.caption) + ")");
    }
}

// Describes a conversion without running it. The job's markBusy keeps its default of false, so the
// engine's busy state is not touched.
ScriptSubtitleConversion ScriptSubtitleStyle(const EngineSettings& s, const std::string& source,
                                             const std::string& target) {
    ScriptSubtitleConversion job;
    job.source = source;
    job.target = target;
    subtitles::SubtitleOptions& o = job.options;
    const std::string& font = s.AVSSubtitleFont;
    o.s_ScreenWidth = 320;
    o.s_ScreenHeight = 240;
    o.s_FontName = avs::FontField(font, 1);
    // Reads the font text by position: "Arial, 20, True, False" gives size 20, bold 1 and italic
    // 0. A missing size is read from an empty text and a missing flag counts as 0.
    o.s_FontSize = vb::CLng(vb::Val(avs::FontField(font, 2)));
    o.s_FontBold = avs::FontFlag(font, 3) ? 1 : 0;
    o.s_FontItalic = avs::FontFlag(font, 4) ? 1 : 0;
    o.s_FontOutline = 1;
    o.s_FontAlphaLevel = 0;
    o.s_FontEncoding = 134;
    o.s_EffectStyle = 0;
    o.s_EffectSpeed = 2.6;
    o.s_ForeColor = avs::ColourSettingValue(s.AVSSubtitleColor);
    o.s_EffectColor = 255;
    o.s_ShadowColor = avs::ColourSettingValue(s.AVSSubtitleColorBorder);
    o.s_TimeOffset = 0;
    o.s_Sort = true;
    o.s_SubtitleAlign = s.AVSSubtitleAlign;
    o.s_RaiseCompleteEvent = false;
    o.s_Overwrite = true;  // the script loads exactly this path
    o.s_TimeStartPoint = 0;
    o.s_TimeEndPoint = 0;
    o.s_InternalCodeConversion = 0;
    return job;
}

}  // namespace vyx::engine
