// The karaoke script: picture and sound lines by mode, the lyrics, the
// closing lines; then the picture list beside it.
#include "engine/commandline/karaoke_video_script.h"

#include <algorithm>
#include <cmath>

#include "engine/commandline/avisynth_script_text.h"
#include "engine/engine_file_services.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

using avs::Quoted;

void Line(std::string& text, const std::string& line) {
    text += line;
    text += avs::kLineBreak;
}

std::string Num(std::int64_t v) { return std::to_string(v); }

// The font setting is one comma-separated text whose fields are picked by number, counted from 1.
// "Trebuchet MS, 20, False, False, 134, ..." gives that name, size 20, neither bold nor italic,
// and encoding 134. Changing the order of the stored fields would break this mapping.
subtitles::SubtitleOptions LyricsOptions(const KaraokeScriptArgs& a,
                                         const KaraokeSubtitleSettings& k) {
    subtitles::SubtitleOptions o;
    o.s_ScreenWidth = a.width;
    o.s_ScreenHeight = a.height;
    o.s_FontName = avs::FontField(k.KTVSubtitleFont, 1);
    o.s_FontSize = vb::CLng(vb::Val(avs::FontField(k.KTVSubtitleFont, 2)));
    o.s_FontBold = avs::FontFlag(k.KTVSubtitleFont, 3) ? 1 : 0;
    o.s_FontItalic = avs::FontFlag(k.KTVSubtitleFont, 4) ? 1 : 0;
    o.s_FontOutline = vb::CLng(vb::Val(k.KTVSubtitleOutline));
    // Clamped before the cast, because narrowing to eight bits would otherwise wrap 256 round to
    // 0.
    o.s_FontAlphaLevel = static_cast<std::uint8_t>(std::clamp(vb::CLng(vb::Val(k.KTVSubtitleAlpha)), 0, 255));
    o.s_FontEncoding = vb::CLng(vb::Val(avs::FontField(k.KTVSubtitleFont, 5)));
    o.s_EffectStyle = KaraokeEffectStyle(k.KTVSubtitleStyle);
    o.s_EffectSpeed = vb::Val(k.KTVSubtitleSpeed);
    o.s_ForeColor = avs::ColourSettingValue(k.KTVSubtitleForeColor);
    o.s_EffectColor = avs::ColourSettingValue(k.KTVSubtitleEffectColor);
    o.s_ShadowColor = avs::ColourSettingValue(k.KTVSubtitleShadowColor);
    o.s_TimeOffset = 0;
    o.s_Sort = true;
    o.s_SubtitleAlign = 2;
    o.s_RaiseCompleteEvent = true;
    o.s_Overwrite = true;  // the script loads exactly this path
    o.s_TimeStartPoint = 0;
    o.s_TimeEndPoint = 0;
    o.s_InternalCodeConversion = k.SubtitleBIG5ToGB == "是" ? 1 : 0;
    return o;
}

}  // namespace

bool WriteKtvAvsScript(EngineSettings& s, const ScriptServices& services, const KaraokeScriptArgs& a,
                       const KaraokeSubtitleSettings& k) {
    try {
        const bool lyrics = !a.lyricsFile.empty();
        // All paths are checked before the lyrics are converted or a file is written, so a refusal
        // has no side effects. The plugin and SSA paths count only when lyrics are used. The
        // lyrics source itself is handed to the converter and not put in the script, so it is not
        // in the list.
        std::vector<std::string> quoted = {a.musicFile, a.scriptFile, a.pictureListFile};
        if (a.videoFile.empty()) quoted.push_back(a.pictureShowPath);
        else quoted.push_back(a.videoFile);
        if (lyrics) {
            quoted.push_back(a.vsFilterPath);
            quoted.push_back(a.lyricsSsaFile);
        }
        for (const std::string& path : quoted) {
            if (!avs::IsScriptSafePath(path)) {
                if (services.error) services.error(avs::UnsafePathMessage(path));
                return false;
            }
        }

        // The slideshow shows the pictures of the list, and only those.
        std::int32_t pictures = 0;
        // This test must stay the same as the one in KaraokePictureList. Otherwise the lengths
        // computed here would be for a different number of pictures than the list holds.
        for (const std::string& path : a.taskPaths)
            if (IsKaraokePicture(path) && path.find_first_of("\r\n") == std::string::npos) ++pictures;

        // The values are widened to 64 bits so that the products below, such as seconds times
        // 1000, cannot overflow.
        const std::int64_t N = pictures;
        const std::int64_t Ps = a.pictureSeconds, Ts = a.transitionSeconds, L = a.lengthSeconds;
        const std::string size = Num(a.width) + ", " + Num(a.height);
        const std::string music = "Audio = DirectShowSource(" + Quoted(a.musicFile) + ", Audio = True, Video = False)";
        std::string text;

        if (a.videoFile.empty() && !a.fitToMusic) {
            // N pictures have N - 1 transitions between them. Five pictures of 4 seconds with
            // transitions of 3 give (4 + 3) * 5 - 3 = 32 seconds.
            const std::int64_t V = (Ps + Ts) * N - Ts;
            Line(text, "LoadPlugin(" + Quoted(a.pictureShowPath) + ")");
            const std::string slides = "Video = EffectPicSource(" + Quoted(a.pictureListFile) + ", " +
                                       Num(Ps * 1000) + ", " + Num(Ts * 1000) + ", " + size +
                                       ", 33).ConvertToRGB32()";
            // The shorter side is the one that loops. When the music lasts at least as long as the
            // slides, they repeat and are cut to the music: 45 seconds give floor(1363.5) = 1363.
            // Otherwise the slides play once and the sound repeats.
            if (L >= V) {
                Line(text, slides + ".Loop().Trim(0, " + avs::DoubleText(std::floor(L * 30.3)) + ")");
                Line(text, music);
            } else {
                Line(text, slides);
                Line(text, music + ".Loop()");
            }
            Line(text, "AudioDub(Video,Audio)");
            // Ends the result with the picture, which is what stops a looped sound.
            Line(text, "Trim(0,Framecount(Video))");
        } else if (a.videoFile.empty()) {
            Line(text, "LoadPlugin(" + Quoted(a.pictureShowPath) + ")");
            if (N > 0) {
                // Four fifths of the music go to the pictures and one fifth to the transitions.
                // For 200 seconds and 5 pictures, each picture gets 32000 ms and each of the 4
                // transitions 10000 ms. A single picture has no transition, so the divisor is held
                // at 1 to avoid dividing by zero.
                const double D = N - 1 > 0 ? static_cast<double>(N - 1) : 1.0;
                const double picture = L * 0.8 / static_cast<double>(N) * 1000;
                const double fade = 1000 * L * 0.2 / D;
                Line(text, "Video = EffectPicSource(" + Quoted(a.pictureListFile) + ", " + avs::DoubleText(picture) +
                               ", " + avs::DoubleText(fade) + ", " + size + ", 33).ConvertToRGB32()");
            }
            Line(text, music);
            Line(text, "AudioDub(Video,Audio)");
            Line(text, "Trim(0,Framecount(Video))");
        } else {
            // Trim takes the number of the last frame, counted from 0, hence the minus 1: 100
            // seconds are 2997 frames, ending at 2996.
            const std::int64_t R = vb::CLng(L * 29.97) - 1;
            Line(text, "Audio = DirectShowSource(" + Quoted(a.musicFile) + ")");
            Line(text, "Video = DirectShowSource(" + Quoted(a.videoFile) +
                           ", fps=29.97, convertfps=true).ConvertToRGB32().Loop().Trim(0," + Num(R) + ")" +
                           ".LanczosResize(" + Num(a.width) + "," + Num(a.height) + ")");
            Line(text, "AudioDub(Video,Audio)");
        }

        if (lyrics) {
            // TextSub comes from this plugin, so the load line has to stand before it.
            Line(text, "LoadPlugin(" + Quoted(a.vsFilterPath) + ")");
            // The encoding code travels in the engine settings and not in the job, so it is set
            // before the converter is called.
            s.SubtitleEncodeFormat = SubtitleEncodeFormatCode(k.SubtitleEncodeFormat);
            ScriptSubtitleConversion job;
            job.source = a.lyricsFile;
            job.target = a.lyricsSsaFile;
            job.options = LyricsOptions(a, k);
            job.markBusy = true;
            if (services.convertSubtitle) services.convertSubtitle(job);
            Line(text, "TextSub(" + Quoted(a.lyricsSsaFile) + ")");
        }

        // The fade lasts half a picture's time, counted in frames at 30 a second: 4 seconds give
        // 60.
        Line(text, "FadeIO(" + avs::DoubleText(static_cast<double>(Ps) / 2 * 30) + ")");
        Line(text, "Interleave()");
        Line(text, "AssumeFrameBased()");
        // With the overlay script on, the overlay flips the picture instead.
        if (!s.AVSEnabled) Line(text, "FlipVertical()");
        Line(text, "return last");

        // Both files are written only after the whole script text is ready, so an exception while
        // building it leaves neither of them behind.
        engine::WriteText(text, a.scriptFile, false);
        engine::WriteText(KaraokePictureList(a.taskPaths, a.transition), a.pictureListFile, false);
        return true;
    } catch (...) {
        // An exception ends as a plain false with no message; only an unsafe path is reported
        // through services.error.
        return false;
    }
}

}  // namespace vyx::engine
