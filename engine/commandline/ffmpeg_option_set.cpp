// The FFmpeg option set: the picture group, the output summary, the rate
// options, the per-format row, the extras and the head, body and extra tracks
// of the line, for every tool kind but MEncoder.
#include "app/time_routines.h"
#include "engine/commandline/command_line_build.h"
#include "engine/commandline/disc_source.h"
#include "engine/commandline/ffmpeg_format_rows.h"
#include "engine/commandline/output_frame.h"
#include "engine/commandline/user_command_line.h"
#include "engine/commandline/option_sets.h"
#include "engine/engine_file_services.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

using platform::kPathSeparatorText;

// The source's extension, lower case; "" when its name has no point.
std::string SourceExtension(const std::string& path) {
    // "/v/Film.MKV" gives "mkv"; the point itself is left out.
    const std::size_t dot = platform::ExtensionDot(path);
    if (dot == std::string::npos) return {};
    return vb::LCase(path.substr(dot + 1));
}

// Zero and any number outside 1 to 5 write no option, which leaves the tool's own default.
std::string StrictOption(std::int32_t strict) {
    switch (strict) {
        case 1: return " -strict very";
        case 2: return " -strict strict";
        case 3: return " -strict normal";
        case 4: return " -strict inofficial";
        case 5: return " -strict experimental";
        default: return {};
    }
}

}  // namespace

// First builds each option group as text, then fills the row's templates with them, and last joins
// the parts in the order ffmpeg reads them: inputs, options for the output, output name. Besides
// the line in `b` it stores the summary in s.OutputInfo.
void BuildFFmpegOptions(EngineSettings& s, const SourceValues& src, CommandLineBuild& b) {
    const std::int32_t W = b.outputWidth, H = b.outputHeight;
    const std::string& word = s.ForceFormat;
    const FFmpegFormatRow& row = FindFFmpegFormatRow(word);
    const bool disc = IsDiscSource(b.firstSource);
    // A picture's encoder is its format's: a codec left by an earlier format goes.
    const std::string chosenVideoCodec = row.pictureOutput ? std::string() : s.VideoCodec;
    // The word "h264" counts as x264 even when another codec is chosen. The flag decides the form
    // of the quality option, the thread rule and which additional script the first pass gets.
    const bool x264 = word == "h264" || chosenVideoCodec == "libx264";

    // Picture group: manual crop, manual pad, size, automatic border, aspect.
    // The colour is written only into a padded border.
    const std::int64_t padding = std::int64_t{s.VideoPadTop} + s.VideoPadBottom + s.VideoPadLeft + s.VideoPadRight;
    // The sum is taken in 64 bits, so four large paddings cannot overflow it.
    const std::string colour = s.PadBorder > 0 || padding > 0 ? PadColourText(s.VideoPadColor) : std::string();
    const AutoBorder border = AutomaticBorder(W, H, s.PadBorder, colour);
    const CropPad cropPad{s.VideoCropTop, s.VideoCropBottom, s.VideoCropLeft, s.VideoCropRight,
                          s.VideoPadTop,  s.VideoPadBottom,  s.VideoPadLeft,  s.VideoPadRight};
    // Crop and pad work with the width and height from the settings, while border and aspect use
    // the frame size that BuildCommandLine worked out.
    std::string picture = ManualCrop(cropPad, s.VideoWidth, s.VideoHeight) +
                          ManualPad(cropPad, s.VideoWidth, s.VideoHeight, colour) + b.sizeOption +
                          border.option + AspectOption(s.VideoAspect, row.automaticAspect, W, H, border);
    // The filter expects radians, so the degrees are written as an expression for ffmpeg to
    // evaluate: 90 becomes "rotate=90*PI/180".
    if (b.rotation > 0) picture += " -vf rotate=" + vb::CStr(b.rotation) + "*PI/180";

    // Output summary.
    try {
        const float range = vb::CSng(static_cast<double>(s.TimeEndPoint) - s.TimeStartPoint);
        // An end at or before the start means that no range is set, and the full duration counts.
        // From 10 to 70 the summary shows 60 seconds; from 0 to 0 it shows the source's length.
        const float seconds = range > 0 ? range : s.Duration;
        std::string info = subtitles::MSecsToTime(vb::CSng(static_cast<double>(seconds) * 1000.0),
                                                  subtitles::TimeTextStyle::Duration);
        info += ", " + vb::UCase(word.empty() ? s.SourceFormat : word);
        if (!chosenVideoCodec.empty()) info += ", " + chosenVideoCodec;
        // The settings only decide whether a size is shown; the numbers start from the output
        // frame. A 720x576 frame with 8 lines cropped at top and bottom is listed as 720x560.
        if (s.VideoWidth > 0 && s.VideoHeight > 0) {
            const std::int64_t w = std::int64_t{W} + s.VideoPadLeft + s.VideoPadRight - s.VideoCropLeft -
                                   s.VideoCropRight;
            const std::int64_t h = std::int64_t{H} + s.VideoPadTop + s.VideoPadBottom - s.VideoCropTop -
                                   s.VideoCropBottom;
            info += ", " + vb::CStr(w) + "x" + vb::CStr(h);
        }
        if (s.PadBorder > 0) info += " -> " + vb::Format(s.PadBorder, "0.0###");
        // A setting of 0 means "as the source", so the probed value is shown instead; the sample
        // rate and channels below follow the same rule.
        info += ", " + vb::CStr(s.FrameRate > 0 ? s.FrameRate : src.FrameRate) + "fps";
        if (!s.AudioCodec.empty()) info += ", " + s.AudioCodec;
        info += ", " + vb::CStr(s.AudioSampleRate > 0 ? s.AudioSampleRate : src.AudioSampleRate) + "Hz";
        info += ", " + vb::CStr(s.AudioChannels > 0 ? s.AudioChannels : src.AudioChannels) + "ch";
        // Stored only once the whole text is ready, so a failure on the way keeps the earlier
        // summary and the build goes on.
        s.OutputInfo = info;
    } catch (...) {
    }

    // Rate options.
    std::string videoRate;
    // A VideoVBR below 1 selects bit rate mode. A rate of 1200 gives " -b 1200K -bt 1200K", with
    // the tolerance as large as the rate; with no rate either, the choice is left to ffmpeg.
    if (s.VideoVBR < 1) {
        if (s.VideoBitRate > 0) {
            const std::string r = vb::CStr(s.VideoBitRate);
            videoRate = " -b " + r + "K -bt " + r + "K";
        }
    } else if (!x264) {
        videoRate = " -qscale " + vb::CStr(s.VideoVBR);
    } else {
        // Mode 1 asks for a constant quantizer, any other for a constant rate factor: a value of
        // 23 gives " -cqp 23" or " -crf 23".
        videoRate = (s.x264QualityMode == 1 ? " -cqp " : " -crf ") + vb::CStr(s.VideoVBR);
    }
    const std::string frameRate = s.FrameRate > 0 ? " -r " + vb::CStr(s.FrameRate) : std::string(" -re");
    std::string audioRate;
    // Quality wins over bit rate: when both are set, "-ab" is not written.
    if (s.AudioQuality > 0) audioRate = " -aq " + vb::CStr(s.AudioQuality);
    else if (s.AudioBitRate > 0) audioRate = " -ab " + vb::CStr(s.AudioBitRate) + "K";
    const std::string sampleRate = s.AudioSampleRate > 0 ? " -ar " + vb::CStr(s.AudioSampleRate) : std::string();
    const std::string channels = s.AudioChannels > 0 ? " -ac " + vb::CStr(s.AudioChannels) : std::string();

    // The format's row.
    const PlaceholderValues fields = {
        {"{full}", videoRate + picture + frameRate},
        {"{vrate}", videoRate},
        {"{picture}", picture},
        {"{audio}", audioRate + sampleRate + channels},
        {"{arate}", audioRate},
        {"{srate}", sampleRate},
        {"{channels}", channels},
        {"{word}", word},
        {"{aac}", vb::LCase(s.CoreAudioCodec).find("libfaac") != std::string::npos ? "libfaac" : "aac"},
    };
    // The fields hold finished text, so every rate and picture option has to be complete before
    // this point; a later change to them would not reach the line.
    const std::string videoGroup = FillPlaceholders(row.videoGroup, fields);
    const std::string audioGroup = FillPlaceholders(row.audioGroup, fields);
    const std::string formatOption = FillPlaceholders(row.formatOption, fields);
    std::string videoCodec = FillPlaceholders(row.videoCodec, fields);
    std::string audioCodec = FillPlaceholders(row.audioCodec, fields);
    // A row without an extension takes the source's. A disc has no useful one, so the row's disc
    // extension steps in: "copy" gives "mkv" for "/v/a.mkv" but "mpg" for a drive.
    std::string extension = row.extension.empty() ? (disc ? std::string(row.discExtension)
                                                          : SourceExtension(b.firstSource))
                                                  : FillPlaceholders(row.extension, fields);

    extension = OutputExtension(s, extension);
    // A chosen codec replaces the row's own instead of being added to it: for "avi" the row's "
    // -acodec mp2" gives way to AudioCodec. For picture formats the chosen video codec was emptied
    // above, so the row's stays.
    if (!chosenVideoCodec.empty()) videoCodec = " -vcodec " + chosenVideoCodec;
    if (!s.AudioCodec.empty()) audioCodec = " -acodec " + s.AudioCodec;

    std::string subtitleGroup;
    if (!s.SubtitleCodec.empty()) subtitleGroup += " -scodec " + s.SubtitleCodec;
    if (!s.SubtitleLanguage.empty()) subtitleGroup += " -slang " + s.SubtitleLanguage;
    if (!s.SubtitleFourccTag.empty()) subtitleGroup += " -stag " + s.SubtitleFourccTag;
    if (!s.SubtitleBitstreamFilter.empty()) subtitleGroup += " -sbsf " + s.SubtitleBitstreamFilter;

    // Has to run before the line is put together, which reads s.OutputFileName.
    NameOutput(s, b, extension);

    // Extras.
    ToolCommand extras;
    {
        std::string threads;
        // Two different rules: other encoders get the option only from 2 threads up and never for
        // the formats listed, while x264 gets it for every value but 1. A 0 is therefore written
        // for x264, and ffmpeg takes it as an automatic count.
        if (!x264) {
            static constexpr std::string_view kSingleThreaded[] = {"wma", "flv", "3gp", "h263",
                                                                   "wmv", "mjpeg", "asf"};
            bool single = s.MaxThreads < 2;
            for (std::string_view f : kSingleThreaded) single = single || word == f;
            if (!single) threads = " -threads " + vb::CStr(s.MaxThreads);
        } else if (s.MaxThreads != 1) {
            threads = " -threads " + vb::CStr(s.MaxThreads);
        }
        extras.Options(threads);
        if (s.TimeStamp) extras.Options(" -timestamp " + subtitles::MSecsToTime(modMain::MillisecondsOfDay(), subtitles::TimeTextStyle::Clock));
        if (!s.MetaData_Comment.empty()) extras.Quoted(" -metadata comment=", s.MetaData_Comment);
        // The file name comes from the first source, so a title with "%FileName%" does not show
        // the script's name when AviSynth is on.
        if (!s.MetaData_Title.empty())
            extras.Quoted(" -metadata title=", vb::Replace(s.MetaData_Title, "%FileName%",
                                                           engine::GetFileString(b.firstSource, ".", 0)));
        if (!s.MetaData_Author.empty()) extras.Quoted(" -metadata author=", s.MetaData_Author);
        if (!s.MetaData_Copyright.empty()) extras.Quoted(" -metadata copyright=", s.MetaData_Copyright);
        if (s.Deinterlace) extras.Options(" -deinterlace");
        // ffmpeg's unchanged level is 256, and the setting is a percentage: 50 gives 128 and 150
        // gives 384. A setting of 0 means unset, not silence, and writes no option.
        if (s.AudioVolume != 0)
            extras.Options(" -vol " + vb::CStr(static_cast<std::int64_t>(
                                          vb::Int(static_cast<double>(s.AudioVolume) / 100.0 * 256.0))));
        if (s.CopyTimeStamps) extras.Options(" -copyts");
        extras.Options(StrictOption(s.Strict));
        // The special first-pass script applies to x264 alone; when it is empty, or for another
        // encoder, the first pass uses the general script as well.
        if (b.pass == 1 && x264 && !s.AdditionalPass1Scripts.empty())
            extras.Options(" " + s.AdditionalPass1Scripts);
        else if (!s.AdditionalScripts.empty())
            extras.Options(" " + s.AdditionalScripts);
    }

    std::string timeRange;
    const float range = vb::CSng(static_cast<double>(s.TimeEndPoint) - s.TimeStartPoint);
    // "-t" takes a length and not an end point: 10 to 70 gives " -ss 10 -t 60". With AviSynth on,
    // no range is written to the line.
    if (!s.AVSEnabled && range > 0) timeRange = " -ss " + vb::CStr(s.TimeStartPoint) + " -t " + vb::CStr(range);

    const std::string videoPart = s.DisableVideo ? std::string(" -vn") : videoCodec + videoGroup;
    // The first pass only gathers statistics about the video, so sound is switched off here and
    // subtitles below, whatever the settings say.
    const std::string audioPart = (b.pass == 1 || s.DisableAudio) ? std::string(" -an") : audioCodec + audioGroup;
    const std::string subtitlePart = (b.pass == 1 || s.DisableSubtitle) ? std::string(" -sn") : subtitleGroup;
    const std::string passOption = b.pass > 0 ? " -pass " + vb::CStr(b.pass) : std::string();

    ToolCommand line;
    if (disc) {
        const std::string tools = engine::cPath(engine::GetFileString(s.Core, kPathSeparatorText, 2));
        line.Quoted("", tools + "mencoder.exe");
        // MEncoder copies title 1 to its standard output without encoding it. "-really-quiet"
        // matters because messages printed there would end up in the stream.
        line.Options(" -dvd-device " + DiscDevice(b.firstSource) + " dvd://1 -really-quiet -oac copy -ovc copy -o -");
        // The two programs meet in a pipe: "|" stands alone between them.
        line.Word("|");
        line.Quoted("", s.Core);
        // ffmpeg takes the stream from standard input, hence "-" in place of a file name.
        line.Options(" -v 1 -y -i -");
    } else {
        line.Quoted("", s.Core);
        // "-y" overwrites an existing output without asking; a question would leave the job
        // waiting for an answer.
        line.Quoted(" -v 1 -y -i ", b.toolInput);
    }
    // The second input has to come before the output options. The maps take the picture from the
    // first input and the sound from the second, so the source's own sound is left out. If the
    // file does not exist, neither is written and ffmpeg picks the streams itself.
    if (!b.extraAudio.empty() && engine::FileExists(b.extraAudio)) {
        line.Quoted(" -i ", b.extraAudio);
        line.Options(" -map 0:v -map 1:a");
    }
    line.Options(timeRange);
    line.Options(videoPart);
    line.Options(audioPart);
    line.Options(subtitlePart);
    // The extras stand behind the codec groups, so an option repeated in an additional script
    // comes later in the line than the one built here.
    line.Append(extras);
    line.Options(formatOption);
    line.Options(passOption);
    if (!passOption.empty() && !b.passLogStem.empty()) line.Quoted(" -passlogfile ", b.passLogStem);
    // The name closes the main part because ffmpeg applies the options before it to this output.
    line.Quoted(" ", s.OutputFileName);

    // Extra tracks, in pass 1 too.
    if (!s.DisableVideo && s.MultiVideoTrackSupport)
        for (std::int32_t i = 2; i <= s.VideoStreamCount; ++i) line.Options(" -newvideo" + videoCodec + videoGroup);
    // Counting starts at 2 because the main part already covers the first track: three audio
    // streams add two " -newaudio" groups. They stand after the output name since they extend the
    // output just named.
    if (!s.DisableAudio && s.MultiAudioTrackSupport)
        for (std::int32_t i = 2; i <= s.AudioStreamCount; ++i) line.Options(" -newaudio" + audioCodec + audioGroup);
    if (!s.DisableSubtitle && s.MultiSubtitleTrackSupport)
        for (std::int32_t i = 2; i <= s.SubtitleStreamCount; ++i) line.Options(" -newsubtitle" + subtitleGroup);

    // Handed over only at the end, so a failure earlier leaves b.line as it came in.
    b.line = std::move(line);
}

}  // namespace vyx::engine
