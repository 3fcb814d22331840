// The FFmpeg option set: the picture group, the output summary, the rate
// options, the per-format row, the extras and the head, body and extra tracks
// of the line, for every tool kind but MEncoder.
#include <ctime>

#include "engine/commandline/command_line_build.h"
#include "engine/commandline/disc_source.h"
#include "engine/commandline/ffmpeg_format_rows.h"
#include "engine/commandline/output_frame.h"
#include "engine/commandline/user_command_line.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/path_separator.h"

namespace vyx::engine {

namespace {

using platform::kPathSeparatorText;

// The source's extension, lower case; "" when its name has no point.
std::string SourceExtension(const std::string& path) {
    const std::size_t dot = platform::ExtensionDot(path);
    if (dot == std::string::npos) return {};
    return vb::LCase(path.substr(dot + 1));
}

std::string ClockNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    const double ms = ((tm.tm_hour * 60.0 + tm.tm_min) * 60.0 + tm.tm_sec) * 1000.0;
    return subtitles::MSecsToTime(ms, subtitles::TimeTextStyle::Clock);
}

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

void FFmpegX::BuildFFmpegOptions(CommandLineBuild& b) {
    const std::int32_t W = b.outputWidth, H = b.outputHeight;
    const std::string& word = s_.ForceFormat;
    const FFmpegFormatRow& row = FindFFmpegFormatRow(word);
    const bool disc = IsDiscSource(b.firstSource);
    const bool x264 = word == "h264" || s_.VideoCodec == "libx264";

    // Picture group: manual crop, manual pad, size, automatic border, aspect.
    const std::string colour = PadColourText(s_.VideoPadColor);
    const AutoBorder border = AutomaticBorder(W, H, s_.PadBorder, colour);
    const CropPad cropPad{s_.VideoCropTop, s_.VideoCropBottom, s_.VideoCropLeft, s_.VideoCropRight,
                          s_.VideoPadTop,  s_.VideoPadBottom,  s_.VideoPadLeft,  s_.VideoPadRight};
    std::string picture = ManualCrop(cropPad, s_.VideoWidth, s_.VideoHeight) +
                          ManualPad(cropPad, s_.VideoWidth, s_.VideoHeight, colour) + b.sizeOption +
                          border.option + AspectOption(s_.VideoAspect, row.automaticAspect, W, H, border);
    if (b.rotation > 0) picture += " -vf rotate=" + vb::CStr(b.rotation) + "*PI/180";

    // Output summary.
    try {
        const float range = vb::CSng(static_cast<double>(s_.TimeEndPoint) - s_.TimeStartPoint);
        const float seconds = range > 0 ? range : s_.Duration;
        std::string info = subtitles::MSecsToTime(vb::CSng(static_cast<double>(seconds) * 1000.0),
                                                  subtitles::TimeTextStyle::Duration);
        info += ", " + vb::UCase(word.empty() ? s_.SourceFormat : word);
        if (!s_.VideoCodec.empty()) info += ", " + s_.VideoCodec;
        if (s_.VideoWidth > 0 && s_.VideoHeight > 0) {
            const std::int64_t w = std::int64_t{W} + s_.VideoPadLeft + s_.VideoPadRight - s_.VideoCropLeft -
                                   s_.VideoCropRight;
            const std::int64_t h = std::int64_t{H} + s_.VideoPadTop + s_.VideoPadBottom - s_.VideoCropTop -
                                   s_.VideoCropBottom;
            info += ", " + vb::CStr(w) + "x" + vb::CStr(h);
        }
        if (s_.PadBorder > 0) info += " -> " + vb::Format(s_.PadBorder, "0.0###");
        info += ", " + vb::CStr(s_.FrameRate > 0 ? s_.FrameRate : src_.FrameRate) + "fps";
        if (!s_.AudioCodec.empty()) info += ", " + s_.AudioCodec;
        info += ", " + vb::CStr(s_.AudioSampleRate > 0 ? s_.AudioSampleRate : src_.AudioSampleRate) + "Hz";
        info += ", " + vb::CStr(s_.AudioChannels > 0 ? s_.AudioChannels : src_.AudioChannels) + "ch";
        s_.OutputInfo = info;
    } catch (...) {
    }

    // Rate options.
    std::string videoRate;
    if (s_.VideoVBR < 1) {
        if (s_.VideoBitRate > 0) {
            const std::string r = vb::CStr(s_.VideoBitRate);
            videoRate = " -b " + r + "K -bt " + r + "K";
        }
    } else if (!x264) {
        videoRate = " -qscale " + vb::CStr(s_.VideoVBR);
    } else {
        videoRate = (s_.x264QualityMode == 1 ? " -cqp " : " -crf ") + vb::CStr(s_.VideoVBR);
    }
    const std::string frameRate = s_.FrameRate > 0 ? " -r " + vb::CStr(s_.FrameRate) : std::string(" -re");
    std::string audioRate;
    if (s_.AudioQuality > 0) audioRate = " -aq " + vb::CStr(s_.AudioQuality);
    else if (s_.AudioBitRate > 0) audioRate = " -ab " + vb::CStr(s_.AudioBitRate) + "K";
    const std::string sampleRate = s_.AudioSampleRate > 0 ? " -ar " + vb::CStr(s_.AudioSampleRate) : std::string();
    const std::string channels = s_.AudioChannels > 0 ? " -ac " + vb::CStr(s_.AudioChannels) : std::string();

    // The format's row.
    const PlaceholderValues fields = {
        {"{full}", videoRate + picture + frameRate},
        {"{picture}", picture},
        {"{audio}", audioRate + sampleRate + channels},
        {"{arate}", audioRate},
        {"{srate}", sampleRate},
        {"{channels}", channels},
        {"{word}", word},
        {"{aac}", vb::LCase(s_.CoreAudioCodec).find("libfaac") != std::string::npos ? "libfaac" : "aac"},
    };
    const std::string videoGroup = FillPlaceholders(row.videoGroup, fields);
    const std::string audioGroup = FillPlaceholders(row.audioGroup, fields);
    const std::string formatOption = FillPlaceholders(row.formatOption, fields);
    std::string videoCodec = FillPlaceholders(row.videoCodec, fields);
    std::string audioCodec = FillPlaceholders(row.audioCodec, fields);
    std::string extension = row.extension.empty() ? (disc ? std::string(row.discExtension)
                                                          : SourceExtension(b.firstSource))
                                                  : FillPlaceholders(row.extension, fields);

    extension = OutputExtension(extension);
    if (!s_.VideoCodec.empty()) videoCodec = " -vcodec " + s_.VideoCodec;
    if (!s_.AudioCodec.empty()) audioCodec = " -acodec " + s_.AudioCodec;

    std::string subtitleGroup;
    if (!s_.SubtitleCodec.empty()) subtitleGroup += " -scodec " + s_.SubtitleCodec;
    if (!s_.SubtitleLanguage.empty()) subtitleGroup += " -slang " + s_.SubtitleLanguage;
    if (!s_.SubtitleFourccTag.empty()) subtitleGroup += " -stag " + s_.SubtitleFourccTag;
    if (!s_.SubtitleBitstreamFilter.empty()) subtitleGroup += " -sbsf " + s_.SubtitleBitstreamFilter;

    NameOutput(b, extension);

    // Extras.
    ToolCommand extras;
    {
        std::string threads;
        if (!x264) {
            static constexpr std::string_view kSingleThreaded[] = {"wma", "flv", "3gp", "h263",
                                                                   "wmv", "mjpeg", "asf"};
            bool single = s_.MaxThreads < 2;
            for (std::string_view f : kSingleThreaded) single = single || word == f;
            if (!single) threads = " -threads " + vb::CStr(s_.MaxThreads);
        } else if (s_.MaxThreads != 1) {
            threads = " -threads " + vb::CStr(s_.MaxThreads);
        }
        extras.Options(threads);
        if (s_.TimeStamp) extras.Options(" -timestamp " + ClockNow());
        if (!s_.MetaData_Comment.empty()) extras.Quoted(" -metadata comment=", s_.MetaData_Comment);
        if (!s_.MetaData_Title.empty())
            extras.Quoted(" -metadata title=", vb::Replace(s_.MetaData_Title, "%FileName%",
                                                           engine::GetFileString(b.firstSource, ".", 0)));
        if (!s_.MetaData_Author.empty()) extras.Quoted(" -metadata author=", s_.MetaData_Author);
        if (!s_.MetaData_Copyright.empty()) extras.Quoted(" -metadata copyright=", s_.MetaData_Copyright);
        if (s_.Deinterlace) extras.Options(" -deinterlace");
        if (s_.AudioVolume != 0)
            extras.Options(" -vol " + vb::CStr(static_cast<std::int64_t>(
                                          vb::Int(static_cast<double>(s_.AudioVolume) / 100.0 * 256.0))));
        if (s_.CopyTimeStamps) extras.Options(" -copyts");
        extras.Options(StrictOption(s_.Strict));
        if (b.pass == 1 && x264 && !s_.AdditionalPass1Scripts.empty())
            extras.Options(" " + s_.AdditionalPass1Scripts);
        else if (!s_.AdditionalScripts.empty())
            extras.Options(" " + s_.AdditionalScripts);
    }

    std::string timeRange;
    const float range = vb::CSng(static_cast<double>(s_.TimeEndPoint) - s_.TimeStartPoint);
    if (!s_.AVSEnabled && range > 0) timeRange = " -ss " + vb::CStr(s_.TimeStartPoint) + " -t " + vb::CStr(range);

    const std::string videoPart = s_.DisableVideo ? std::string(" -vn") : videoCodec + videoGroup;
    const std::string audioPart = (b.pass == 1 || s_.DisableAudio) ? std::string(" -an") : audioCodec + audioGroup;
    const std::string subtitlePart = (b.pass == 1 || s_.DisableSubtitle) ? std::string(" -sn") : subtitleGroup;
    const std::string passOption = b.pass > 0 ? " -pass " + vb::CStr(b.pass) : std::string();

    ToolCommand line;
    if (disc) {
        const std::string tools = engine::cPath(engine::GetFileString(s_.Core, kPathSeparatorText, 2));
        line.Quoted("", tools + "mencoder.exe");
        line.Options(" -dvd-device " + DiscDevice(b.firstSource) + " dvd://1 -really-quiet -oac copy -ovc copy -o -");
        // The two programs meet in a pipe: "|" stands alone between them.
        line.Word("|");
        line.Quoted("", s_.Core);
        line.Options(" -v 1 -y -i -");
    } else {
        line.Quoted("", s_.Core);
        line.Quoted(" -v 1 -y -i ", b.toolInput);
    }
    if (!b.extraAudio.empty() && engine::FileExists(b.extraAudio)) {
        line.Quoted(" -i ", b.extraAudio);
        line.Options(" -map 0:v -map 1:a");
    }
    line.Options(timeRange);
    line.Options(videoPart);
    line.Options(audioPart);
    line.Options(subtitlePart);
    line.Append(extras);
    line.Options(formatOption);
    line.Options(passOption);
    line.Quoted(" ", s_.OutputFileName);

    // Extra tracks, in pass 1 too.
    if (!s_.DisableVideo && s_.MultiVideoTrackSupport)
        for (std::int32_t i = 2; i <= s_.VideoStreamCount; ++i) line.Options(" -newvideo" + videoCodec + videoGroup);
    if (!s_.DisableAudio && s_.MultiAudioTrackSupport)
        for (std::int32_t i = 2; i <= s_.AudioStreamCount; ++i) line.Options(" -newaudio" + audioCodec + audioGroup);
    if (!s_.DisableSubtitle && s_.MultiSubtitleTrackSupport)
        for (std::int32_t i = 2; i <= s_.SubtitleStreamCount; ++i) line.Options(" -newsubtitle" + subtitleGroup);

    b.line = std::move(line);
}

}  // namespace vyx::engine
