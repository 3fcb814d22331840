// The MEncoder command line of one pass: the row of the output format filled
// with the user's rates, size, threads and audio values, a subtitle found
// beside the source, deinterlacing, the time range and the inputs.
#include "engine/commandline/command_line_build.h"
#include "engine/commandline/disc_source.h"
#include "engine/commandline/mencoder_option_rows.h"
#include "engine/commandline/option_sets.h"
#include "engine/engine_file_services.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {

// Keypad rows: bottom 90, middle 45, top 10. Values outside 1 to 9 (the
// constructed engine holds 0) take the stored default's bottom row.
std::string SubtitlePosition(std::int16_t align) {
    if (align >= 4 && align <= 6) return "45";
    if (align >= 7 && align <= 9) return "10";
    return "90";
}

std::string DvdDevice(std::string_view path) { return " -dvd-device " + DiscDevice(path); }

}  // namespace

// Collects the pieces of the command in local texts first and joins them at the end, because
// MEncoder's video options mix row data with user values. The output must be named before the
// joining, as the line closes with s.OutputFileName.
void BuildMEncoderOptions(EngineSettings& s, const SourceValues& src, CommandLineBuild& b) {
    const std::string keyword = s.ForceFormat;
    const bool drive = IsDiscSource(b.firstSource);
    const std::int32_t pass = b.pass;
    const MencoderRow& row = FindMencoderRow(keyword);

    std::string rateControl, expand, videoCodec, videoFilter, audioCodec, audioFilter, container, extension;
    ToolCommand subtitle, input;

    // Padding to the target ratio.
    if (s.PadBorder > 0) {
        // The padded height follows from the width and the target ratio: width 720 and ratio 1.5
        // give ",expand=720:480:::1". The position fields stay empty, which leaves the picture
        // centred.
        const std::int32_t paddedHeight = vb::CLng(b.outputWidth / static_cast<double>(s.PadBorder));
        expand = ",expand=" + vb::CStr(b.outputWidth) + ":" + vb::CStr(paddedHeight) + ":::1";
    }

    // Rate control inside the encoder's option list.
    if (s.VideoVBR < 1) {
        // A quality value below 1 means bit rate mode; a bit rate of 0 then writes nothing and
        // leaves the choice to the encoder. The colon goes in front for Lavc and behind for the
        // other two, to fit how the thread option follows: quality 20 and 4 threads give
        // "crf=20:threads=4" for X264.
        if (s.VideoBitRate > 0) {
            rateControl = row.rate == MencRateForm::Lavc ? ":vbitrate=" + vb::CStr(s.VideoBitRate)
                                                         : "bitrate=" + vb::CStr(s.VideoBitRate) + ":";
        }
    } else {
        switch (row.rate) {
            case MencRateForm::X264: rateControl = "crf=" + vb::CStr(s.VideoVBR) + ":"; break;
            case MencRateForm::Xvid: rateControl = "fixed_quant=" + vb::CStr(s.VideoVBR) + ":max_bframes=0:"; break;
            case MencRateForm::Lavc: rateControl = ":vqscale=" + vb::CStr(s.VideoVBR); break;
        }
    }

    // Subtitle rendered from the file beside the source.
    try {
        if (!drive && s.MencEnableSubtitle) {
            const std::string sub = CheckSubtitle(b.firstSource);
            if (!sub.empty()) {
                subtitle.Quoted(" -sub ", sub);
                subtitle.Quoted(" -font ", s.MencSubtitleFontFileName);
                subtitle.Options(" -subfont-text-scale " + vb::CStr(s.MencSubtitleFontSize) +
                                 " -subfont-outline 1 -subfont-blur 2 -subpos " +
                                 SubtitlePosition(s.MencSubtitleAlign) + " -subdelay 0 -subcp CP936");
            }
        }
    } catch (...) {
        // A failure costs only the subtitle. The piece is cleared whole, so that no half-built
        // option reaches the line.
        subtitle = ToolCommand();
    }

    // The row's pieces.
    videoCodec = std::string(row.videoHead);
    if (row.takesRateControl) videoCodec += rateControl;
    switch (row.threads) {
        case MencThreads::None: break;
        case MencThreads::Lavc: videoCodec += ":threads=" + vb::CStr(s.MaxThreads); break;
        case MencThreads::X264Xvid: videoCodec += "threads=" + vb::CStr(s.MaxThreads); break;
        case MencThreads::Single: videoCodec += ":threads=1"; break;
    }
    videoCodec += row.videoTail;
    // Pass 0 is a single-pass run and takes no pass option.
    if (pass > 0) {
        if (row.pass == MencPass::Lavc) videoCodec += ":vpass=" + vb::CStr(pass);
        if (row.pass == MencPass::X264Xvid) videoCodec += ":pass=" + vb::CStr(pass);
    }

    std::string scale;
    if (!s.VideoSize.empty()) {
        // With padding, -3 lets MEncoder work out the height from the width and the picture's own
        // ratio, and expand then fills up the rest. A fixed height here would stretch the picture
        // first. Without a VideoSize the whole piece is left out, the padding too.
        const std::string heightTerm = s.PadBorder > 0 ? "-3" : vb::CStr(b.outputHeight);
        scale = " -vf scale=" + vb::CStr(b.outputWidth) + ":" + heightTerm + expand + ",harddup";
    }
    switch (row.videoFilter) {
        case MencVideoFilter::Standard:
            videoFilter = scale;
            if (s.FrameRate > 0) videoFilter += " -ofps " + vb::CStr(s.FrameRate);
            break;
        case MencVideoFilter::None: break;
        case MencVideoFilter::Fixed: videoFilter = std::string(row.videoFilterText); break;
        // The frame rate is part of the format here, so the user's FrameRate is not used.
        case MencVideoFilter::ScaleOfps25: videoFilter = scale + " -ofps 25"; break;
    }

    audioCodec = std::string(row.audioHead);
    // The tail is added only together with the bit rate, so a row without one must hold its
    // complete audio options in audioHead.
    if (row.takesAudioBitRate) audioCodec += vb::CStr(s.AudioBitRate) + std::string(row.audioTail);
    switch (row.audioFilter) {
        case MencAudioFilter::Standard:
            if (s.AudioChannels > 0) audioFilter += " -channels " + vb::CStr(s.AudioChannels);
            if (s.AudioSampleRate > 0) audioFilter += " -srate " + vb::CStr(s.AudioSampleRate);
            break;
        case MencAudioFilter::None: break;
        case MencAudioFilter::Fixed: audioFilter = std::string(row.audioFilterText); break;
    }

    container = std::string(row.container);
    // The requested keyword is added, not a name from the row, since one row can serve several
    // keywords.
    if (row.containerTakesKeyword) container += keyword;

    switch (row.extension) {
        case MencExtension::Fixed: extension = std::string(row.extensionText); break;
        case MencExtension::Keyword: extension = keyword; break;
        case MencExtension::Source:
            // A drive, or a source whose name has no extension, takes the row's own.
            extension = drive || platform::ExtensionDot(b.firstSource) == std::string::npos
                            ? std::string(row.extensionText)
                            : vb::LCase(GetFileString(b.firstSource, ".", 1));
            break;
    }

    // The line ends with the output path, so it is named first.
    try {
        // An exception here is dropped, and the line is then built with the OutputFileName the
        // settings hold at that point.
        NameOutput(s, b, OutputExtension(s, extension));
    } catch (...) {
    }

    // Time range, given before each input.
    std::string range;
    // -endpos is given the length and not the end time: start 10 and end 25 give " -ss 10 -endpos
    // 15". An end at or before the start, both at 0 included, means no range.
    const float length = s.TimeEndPoint - s.TimeStartPoint;
    if (length > 0) range = " -ss " + vb::CStr(s.TimeStartPoint) + " -endpos " + vb::CStr(length);
    // A list of sources joined by "|" is passed one by one, each with the range in front of it.
    // With the overlay script on, the list is not split and the single tool input is used.
    if (s.Filename.find('|') == std::string::npos || s.AVSEnabled) {
        input.Options(range);
        input.Quoted(" ", b.toolInput);
    } else {
        for (const std::string& path : vb::Split(s.Filename, "|")) {
            input.Options(range);
            if (IsDiscSource(path))
                input.Options(DvdDevice(path) + " dvd://");
            else
                input.Quoted(" ", path);
        }
    }

    ToolCommand& line = b.line;
    // Starts from an empty command, so nothing left in the build record from before gets into this
    // one.
    line = ToolCommand();
    line.Quoted("", s.Core);
    // With the picture off, the video filters are dropped along with the codec; the sound is
    // treated the same way.
    line.Options(s.DisableVideo ? std::string(" -ovc frameno") : videoCodec + videoFilter);
    line.Options(s.DisableAudio ? std::string(" -nosound") : audioCodec + audioFilter);
    line.Options(container);
    if (!drive) line.Append(subtitle);
    if (s.Deinterlace) line.Options(" -vf-add yadif");
    // A disc as first source is addressed by device and title, so the input piece built above is
    // not used for it.
    if (drive)
        line.Options(DvdDevice(b.firstSource) + " dvd://1");
    else
        line.Append(input);
    // The log file is named only when the encoder really got a pass option. Both passes need the
    // same stem, since the second reads what the first wrote.
    if (pass > 0 && row.pass != MencPass::None && !s.DisableVideo && !b.passLogStem.empty())
        line.Quoted(" -passlogfile ", b.passLogStem);
    line.Quoted(" -o ", s.OutputFileName);
    // The user's own options go in as plain text without quoting, so they can hold several
    // options.
    if (!s.AdditionalScripts.empty()) line.Options(" " + s.AdditionalScripts);
}

}  // namespace vyx::engine
