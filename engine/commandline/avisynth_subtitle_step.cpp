// The subtitle and caption lines of the overlay script: VSFilter, the
// subtitle beside the source, the overall subtitle and the caption file.
#include "engine/commandline/avisynth_script_text.h"
#include "engine/commandline/avisynth_subtitle_conversion.h"
#include "engine/commandline/option_sets.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/subtitles/subtitle_format.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

void AppendLine(std::string& body, const std::string& line) {
    body += avs::kLineBreak;
    body += line;
}

}  // namespace

void FFmpegX::AppendSubtitleLines(const std::string& sources, std::string& body) {
    if (s_.AVSVSFilterPath.empty() || !engine::FileExists(s_.AVSVSFilterPath)) return;
    const bool logo = !s_.AVSSubtitleStringLogo.empty() && s_.AVSSubtitleEnableLogo;
    const bool banner = !s_.AVSSubtitleStringBanner.empty() && s_.AVSSubtitleEnableBanner;

    // The overall subtitle is decided first: it needs the plug-in loaded too.
    std::string overallLine;
    bool overallConvert = false;
    if (engine::FileExists(s_.AVSOverallSubtitle)) {
        const std::string ext = vb::LCase(engine::GetFileString(s_.AVSOverallSubtitle, ".", 1));
        if (subtitles::IsSubtitleExtension(ext)) {
            overallConvert = s_.AVSEnableSubtitleFormat;
            overallLine = "TextSub(" + avs::Quoted(overallConvert ? tempFileBase_ + "2.ssa" : s_.AVSOverallSubtitle) +
                          ")";
        } else if (ext == "sub") {
            overallLine = "VobSub(" + avs::Quoted(s_.AVSOverallSubtitle) + ")";
        }
    }

    if (logo || s_.AVSEnableSubtitle || banner || !overallLine.empty())
        AppendLine(body, "LoadPlugin(" + avs::Quoted(s_.AVSVSFilterPath) + ")");

    if (s_.AVSEnableSubtitle) {
        AvsSubtitleFile = tempFileBase_ + "1.ssa";
        const std::string found = engine::CheckSubtitle(sources);
        if (found.empty()) {
            const std::string vobSub = engine::GetFileString(sources, ".", 2) + ".sub";
            if (engine::FileExists(vobSub)) AppendLine(body, "TextSub(" + avs::Quoted(vobSub) + ")");
        } else if (s_.AVSEnableSubtitleFormat) {
            ConvertScriptSubtitle(ScriptSubtitleStyle(found, AvsSubtitleFile));
            AppendLine(body, "TextSub(" + avs::Quoted(AvsSubtitleFile) + ")");
        } else {
            AppendLine(body, "TextSub(" + avs::Quoted(found) + ")");
        }
    }

    if (engine::FileExists(s_.AVSOverallSubtitle)) {
        AvsOverallSubtitleFile = tempFileBase_ + "2.ssa";
        if (overallConvert) ConvertScriptSubtitle(ScriptSubtitleStyle(s_.AVSOverallSubtitle, AvsOverallSubtitleFile));
        if (!overallLine.empty()) AppendLine(body, overallLine);
    }

    if (logo || banner) {
        AvsCaptionFile = tempFileBase_ + "3.ssa";
        WriteCaptionSubtitle(AvsCaptionFile);
        AppendLine(body, "TextSub(" + avs::Quoted(AvsCaptionFile) + ")");
    }
}

FFmpegX::ScriptSubtitleConversion FFmpegX::ScriptSubtitleStyle(const std::string& source,
                                                               const std::string& target) const {
    ScriptSubtitleConversion job;
    job.source = source;
    job.target = target;
    subtitles::SubtitleOptions& o = job.options;
    const std::string& font = s_.AVSSubtitleFont;
    o.s_ScreenWidth = 320;
    o.s_ScreenHeight = 240;
    o.s_FontName = avs::FontField(font, 1);
    o.s_FontSize = vb::CLng(vb::Val(avs::FontField(font, 2)));
    o.s_FontBold = avs::FontFlag(font, 3) ? 1 : 0;
    o.s_FontItalic = avs::FontFlag(font, 4) ? 1 : 0;
    o.s_FontOutline = 1;
    o.s_FontAlphaLevel = 0;
    o.s_FontEncoding = 134;
    o.s_EffectStyle = 0;
    o.s_EffectSpeed = 2.6;
    o.s_ForeColor = avs::ColourSettingValue(s_.AVSSubtitleColor);
    o.s_EffectColor = 255;
    o.s_ShadowColor = avs::ColourSettingValue(s_.AVSSubtitleColorBorder);
    o.s_TimeOffset = 0;
    o.s_Sort = true;
    o.s_SubtitleAlign = s_.AVSSubtitleAlign;
    o.s_RaiseCompleteEvent = false;
    o.s_Overwrite = true;  // the script loads exactly this path
    o.s_TimeStartPoint = 0;
    o.s_TimeEndPoint = 0;
    o.s_InternalCodeConversion = 0;
    return job;
}

}  // namespace vyx::engine
