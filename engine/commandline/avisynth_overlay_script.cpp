// The overlay script: the sources through DirectShowSource, every overlay
// feature that is on in its fixed order, "return last", then the functions
// the body calls.
#include <cmath>
#include <vector>

#include "engine/commandline/avisynth_script_text.h"
#include "engine/commandline/colour_texts.h"
#include "engine/engine_file_services.h"
#include "engine/commandline/script_writers.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

using avs::kLineBreak;
using avs::AppendLine;
using avs::Quoted;

// Script fragments worked out once from the settings and attached to each source, so that the
// clips of a list share the same rate, trim and rotation.
struct SourcePieces {
    std::string frameRate;  // ", fps=…, convertfps=true" or ""
    std::string segment;    // ".Trim(…)" or ""
    bool rateLine = false;  // the segment needs the clip's own rate
    std::string rotation;   // ".TurnRight()" … or ""
};

SourcePieces MakeSourcePieces(const EngineSettings& s) {
    SourcePieces p;
    const float fps = s.FrameRate;
    if (fps > 0) p.frameRate = ", fps=" + avs::SingleText(fps) + ", convertfps=true";
    const float range = s.TimeEndPoint - s.TimeStartPoint;
    // An end at or before the start means no trimming, and the whole source is used.
    if (range > 0) {
        if (fps > 0) {
            // With a set frame rate the frame numbers are fixed here: 25 fps from 2 to 4.5 seconds
            // gives floor(50) and floor(112.5), so ".Trim(50, 112)".
            const double first = std::floor(static_cast<double>(fps) * s.TimeStartPoint);
            const double last = std::floor(static_cast<double>(fps) * s.TimeEndPoint);
            p.segment = ".Trim(" + avs::DoubleText(first) + ", " + avs::DoubleText(last) + ")";
        } else {
            // Here the script works out the frame numbers itself from its variable fr, which has
            // to be assigned on a line before the one that uses this segment.
            p.segment = ".Trim(Int(fr * " + avs::SingleText(s.TimeStartPoint) + "), Int(fr * " +
                        avs::SingleText(s.TimeEndPoint) + "))";
            p.rateLine = fps == 0;
        }
    }
    switch (s.AVSVideoRotate) {
        case 90: p.rotation = ".TurnRight()"; break;
        case 180: p.rotation = ".Turn180()"; break;
        case 270: p.rotation = ".TurnLeft()"; break;
        default: break;
    }
    return p;
}

// The rate is read from a separate opening of the source without an fps argument, so fr holds the
// clip's own rate. The name fr must match the one in the trim segment.
std::string RateLine(const std::string& path) {
    return "fr = DirectshowSource(" + Quoted(path) + ").Framerate";
}

// Dissolve lines that join the inserted clip b to the video a at `position` percent.
std::vector<std::string> PositionLines(std::int32_t position) {
    // The overlap is the frame rate cut to a whole number, so the two clips blend for about one
    // second. At 0 the inserted clip b comes first.
    if (position == 0) return {"Dissolve(b,a,int(a.Framerate))"};
    if (position >= 100) return {"Dissolve(a,b,int(a.Framerate))"};
    const std::string p = std::to_string(position);
    // A last frame of 0 makes Trim run to the end of the clip. Position 50 in a video of 1000
    // frames gives v1 the frames 0 to 500 and v2 those from 500 on, with b blended in between.
    return {"v1 = a.Trim(0,Int(a.Framecount * " + p + " / 100))",
            "v2 = a.Trim(Int(a.Framecount * " + p + " / 100),0)", "Dissolve(v1,b,v2,int(a.Framerate))"};
}

// Every path the script may hold between quotes, for the features that are on.
std::vector<std::string> QuotedScriptPaths(const EngineSettings& s, const std::string& sources,
                                           const std::string& tempBase) {
    std::vector<std::string> paths = vb::Split(sources, "|");
    // The same conditions as logo and banner in AppendSubtitleLines; a caption rule changed there
    // has to change here as well, or a path could reach the script unchecked.
    const bool captions = (!s.AVSSubtitleStringLogo.empty() && s.AVSSubtitleEnableLogo) ||
                          (!s.AVSSubtitleStringBanner.empty() && s.AVSSubtitleEnableBanner);
    // The temporary base is checked because the names built from it, such as the one ending in
    // "1.ssa", are quoted in the script too.
    if (captions || s.AVSEnableSubtitle || !s.AVSOverallSubtitle.empty()) {
        paths.push_back(s.AVSVSFilterPath);
        paths.push_back(s.AVSOverallSubtitle);
        paths.push_back(tempBase);
    }
    if (s.AVSAudioReplace) paths.push_back(s.AVSAudioReplaceFileName);
    // Only the switch is looked at, not whether the file exists. A path with a quote therefore
    // refuses the script even when its feature would later be skipped for a missing file.
    if (s.AVSInsertVideo) paths.push_back(s.AVSInsertVideoFileName);
    if (s.AVSInsertImage) paths.push_back(s.AVSInsertImageFileName);
    if (s.AVSLogoImage) paths.push_back(s.AVSLogoImageFileName);
    return paths;
}

}  // namespace

// Builds two texts side by side: body, the calls in the order the filters run, and functions, the
// definitions they need. They are joined at the end and written in one go. The settings are not
// const because the music volume is limited in place.
void WriteAviSynthScript(EngineSettings& s, ScriptFiles& files, const ScriptServices& services,
                         const std::string& sources, const std::string& scriptFile, std::int32_t outputWidth,
                         std::int32_t outputHeight) {
    try {
        // Every path that would stand between quotes is checked before anything
        // is written: a refused script is not written at all.
        for (const std::string& path : QuotedScriptPaths(s, sources, files.tempBase)) {
            // The first unsafe path ends the work, so one message is given even when several paths
            // are bad.
            if (!avs::IsScriptSafePath(path)) {
                if (services.error) services.error(avs::UnsafePathMessage(path));
                return;
            }
        }

        // The fixed functions come first in the section; the generated lines below call
        // ConvertToChannel and ConvertToColorSpace from it.
        std::string functions = avs::FixedFunctionSection();
        // The body starts without a line break because each later piece puts its break in front of
        // itself.
        std::string body = "SetMemoryMax(256)";

        // sources
        const SourcePieces pieces = MakeSourcePieces(s);
        // A "|" separates several sources; without one the whole text is a single path.
        if (sources.find('|') == std::string::npos) {
            body += kLineBreak;
            if (pieces.rateLine) body += RateLine(sources);
            // The bare expression becomes the script's implicit last clip, on which the following
            // calls work. Trimming comes before rotation.
            AppendLine(body, "DirectshowSource(" + Quoted(sources) + pieces.frameRate + ")" + pieces.segment +
                                 pieces.rotation);
        } else {
            const std::vector<std::string> list = vb::Split(sources, "|");
            // Joining clips with "+" needs equal audio rates, so each clip is resampled to the
            // same one, 44100 when the setting is not positive.
            const std::string audioRate =
                ".ResampleAudio(" + std::to_string(s.AudioSampleRate > 0 ? s.AudioSampleRate : 44100) + ")";
            std::vector<std::string> joined;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string& path = list[i];
                // A missing file is left out without a message, and the remaining sources are
                // still joined.
                if (!engine::FileExists(path)) continue;
                body += kLineBreak;
                if (pieces.rateLine) body += RateLine(path) + kLineBreak;
                std::string match;
                // The first clip found has nothing to be matched to and gets no conversion; it is
                // the reference for those after it.
                if (!joined.empty()) {
                    const std::string& k = joined.front();
                    match = ".ConvertToChannel(" + k + ").Lanczos4Resize(" + k + ".Width, " + k + ".Height)";
                }
                // The number is the place in the source list, not a count of the clips found: with
                // the second of three files missing the names are i0 and i2, and the join line
                // reads "last = i0+i2".
                const std::string name = "i" + std::to_string(i);
                body += name + " = DirectshowSource(" + Quoted(path) + pieces.frameRate + ")" + pieces.segment +
                        audioRate + match + pieces.rotation;
                joined.push_back(name);
            }
            AppendLine(body, "last = " + vb::Join(joined, "+"));
        }

        // resize
        if (outputWidth > 0 && outputHeight > 0)
            AppendLine(body, "Lanczos4Resize(" + std::to_string(outputWidth) + ", " + std::to_string(outputHeight) +
                                 ")");

        // crop
        if (s.AVSScreenCrop != "0,0,-0,-0") {
            const std::vector<std::string> f = vb::Split(s.AVSScreenCrop, ",");
            if (f.size() >= 4) {
                // The right and bottom margins are written with a minus sign, so absolute values
                // are taken. For "10,20,-30,-40" and a 640 by 480 video, 600 by 420 remains.
                const std::int32_t left = vb::CLng(std::fabs(vb::Val(f[0])));
                const std::int32_t top = vb::CLng(std::fabs(vb::Val(f[1])));
                const std::int32_t width = vb::CLng(s.VideoWidth - left - std::fabs(vb::Val(f[2])));
                const std::int32_t height = vb::CLng(s.VideoHeight - top - std::fabs(vb::Val(f[3])));
                // The numbers only decide whether a picture remains; the Crop line itself takes
                // the setting text unchanged.
                if (width > 0 && height > 0) {
                    // A call without arguments gets the script's last clip as its parameter a, and
                    // its result becomes the new last clip. The other generated functions are
                    // chained in the same way.
                    AppendLine(body, "VideoCrop()");
                    avs::AppendFunction(functions,
                                        {"function VideoCrop(clip a){", "Crop(a, " + s.AVSScreenCrop + ")", "}"});
                }
            }
        }

        // subtitles and captions
        AppendSubtitleLines(s, files, services, sources, body);

        // background music
        if (s.AVSAudioReplace && engine::FileExists(s.AVSAudioReplaceFileName)) {
            // The limit is stored in the settings, so the caller sees the lowered volume
            // afterwards. Above 100 the share of the original sound would turn negative.
            if (s.AVSAudioReplaceVolume > 100) s.AVSAudioReplaceVolume = 100;
            // The music gets this share and the original sound the rest: volume 30 writes 0.70 for
            // a and 0.30 for b.
            const double share = s.AVSAudioReplaceVolume / 100.0;
            AppendLine(body, "BackMusic()");
            avs::AppendFunction(functions,
                                {"function BackMusic(clip a){",
                                 "b = DirectShowSource(" + Quoted(s.AVSAudioReplaceFileName) +
                                     ").ResampleAudio(a.Audiorate).ConvertToChannel(a)",
                                 "MixAudio(a, b, " + vb::Format(1 - share, "0.00") + ", " + vb::Format(share, "0.00") +
                                     ")",
                                 "}"});
        }

        // colour rectangle
        if (s.AVSLayOver && s.AVSLayOverRect != "0,0,0,0") {
            // The order is x, y, width, height. A field that is missing from the text counts as 0.
            const std::vector<std::string> f = vb::Split(s.AVSLayOverRect, ",");
            auto field = [&f](std::size_t i) { return avs::DoubleText(i < f.size() ? vb::Val(f[i]) : 0.0); };
            // AviSynth marks a hexadecimal number with a leading "$", hence the prefix.
            const std::string colour = engine::ColorToHexRGB(avs::ColourSettingValue(s.AVSLayOverColor), "$");
            AppendLine(body, "LayOver()");
            avs::AppendFunction(functions,
                                {"function LayOver(clip a){",
                                 " b = BlankClip(length=a.Framecount, width=" + field(2) + ", height=" + field(3) +
                                     ", fps=a.Framerate, color=" + colour + ")",
                                 " Overlay(a, b, x=" + field(0) + ", y=" + field(1) +
                                     ", mode=\"Blend\", opacity=1.0)",
                                 "}"});
        }

        // inserted clip
        if (s.AVSInsertVideo && engine::FileExists(s.AVSInsertVideoFileName)) {
            // The call and the definition are added under the same condition; a call without its
            // function would stop the script from loading.
            AppendLine(body, "VideoTitle()");
            // Dissolve needs clips that agree in frame size, frame rate and audio format, so b is
            // brought to those of a first.
            std::vector<std::string> lines = {
                "function VideoTitle(clip a) {",
                "b = DirectShowSource(" + Quoted(s.AVSInsertVideoFileName) +
                    ", fps=30, convertfps=true).ChangeFPS(a.Framerate).ResampleAudio(a.Audiorate)"
                    ".ConvertToChannel(a).Lanczos4Resize(a.Width,a.Height)"};
            // The last of these lines is a Dissolve. The function has no return statement, so that
            // line gives its result.
            for (std::string& l : PositionLines(s.AVSInsertVideoPosition)) lines.push_back(std::move(l));
            lines.emplace_back("}");
            avs::AppendFunction(functions, lines);
        }

        // inserted picture
        if (s.AVSInsertImage && engine::FileExists(s.AVSInsertImageFileName) && s.AVSInsertImageTime > 0) {
            // The time is in seconds: 5 at 25 fps loops the single picture for 125 frames.
            const std::string t = std::to_string(s.AVSInsertImageTime);
            AppendLine(body, "ImageTitle()");
            // A picture has no sound, so a silent clip of the same length is dubbed onto it; the
            // join with a then finds audio on both sides.
            std::vector<std::string> lines = {
                "function ImageTitle(clip a) {",
                "Video = ImageSource(" + Quoted(s.AVSInsertImageFileName) +
                    ", end=0, fps=a.Framerate).assumefps(a,true).ConvertToColorSpace(a)"
                    ".Lanczos4Resize(a.Width,a.Height).Loop(int(a.Framerate * " + t + "))",
                "Audio = BlankClip(length=int(a.Framerate * " + t +
                    "), color=$000000).ChangeFPS(a.Framerate).ResampleAudio(a.Audiorate).ConvertToChannel(a)",
                "b = audiodub(Video,Audio)"};
            for (std::string& l : PositionLines(s.AVSInsertImagePosition)) lines.push_back(std::move(l));
            lines.emplace_back("}");
            avs::AppendFunction(functions, lines);
        }

        // logo picture
        if (s.AVSLogoImage && engine::FileExists(s.AVSLogoImageFileName)) {
            // The text is x and y around an "x": "10x20" places the logo at 10, 20, and a lone
            // "10" gives y the value 0.
            const std::vector<std::string> f = vb::Split(s.AVSLogoImagePosition, "x");
            auto field = [&f](std::size_t i) { return avs::DoubleText(i < f.size() ? vb::Val(f[i]) : 0.0); };
            AppendLine(body, "ImageOverlay()");
            avs::AppendFunction(functions, {"function ImageOverlay(clip a){",
                                            " b = ImageSource(" + Quoted(s.AVSLogoImageFileName) + ")",
                                            " Overlay(a, b, x=" + field(0) + ", y=" + field(1) +
                                                ", mode=\"Blend\", opacity=1.0)",
                                            "}"});
        }

        // user lines
        if (!s.AVSUserScript.empty()) {
            // The two characters backslash and n in the setting stand for a line break. The
            // function returns Video, so user lines take effect by assigning to that name.
            AppendLine(body, "modAddon()");
            avs::AppendFunction(functions, {"function modAddon(clip Video) {",
                                            vb::Replace(s.AVSUserScript, "\\n", kLineBreak), "return(Video)", "}"});
        }

        // flip
        if (s.AVSFlip == 1) AppendLine(body, std::string("FlipHorizontal()") + kLineBreak);
        // The setting holds one value, so at most one of the two flips is written; any other value
        // leaves the picture as it is.
        if (s.AVSFlip == 2) AppendLine(body, std::string("FlipVertical()") + kLineBreak);

        // Functions may stand after "return last" because AviSynth registers them while it parses
        // the script, before the calls run.
        const std::string text =
            body + kLineBreak + "return last" + kLineBreak + kLineBreak + functions;
        // The script is written only after all its text is complete, so an exception while
        // building it leaves scriptFile untouched.
        engine::WriteText(text, scriptFile, false);
    } catch (...) {
        // a failed write leaves the tool without its input, which it reports
    }
}

}  // namespace vyx::engine
