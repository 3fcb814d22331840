// Before each media task the stored settings go into the engine's
// properties, row by row, read anew every time: an edit made during a run
// applies from the next task. Each row is one step; a row that fails is
// skipped alone.
#include <optional>

#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/tool_locator.h"
#include "engine/commandline/disc_source.h"
#include "mainwindow/taskrun/priority_choice.h"
#include "mainwindow/taskrun/task_run.h"
#include "panels/settings/settings_builder.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// Bundles what a row's lambda may need, since the lambdas capture nothing. It holds references
// only, to the run's own members and the caller's task, so it must not outlive the
// TransferEngineSettings call that builds it.
struct TransferContext {
    engine::IEngine& e;
    TaskRunWindow& window;
    controls::ctlListbox& tasks;
    const TaskTransfer& task;
    // Worked out once per transfer and read by CommentDefault for the footer text.
    std::int32_t year;
};

// Val takes the number at the front of the text, so a stored unit does no harm: "50%" gives 50,
// "5s" gives 5, and an empty text gives 0. That is why defaults in the table may carry their unit.
std::int32_t Long(const std::string& v) { return vb::CLng(vb::Val(v)); }
std::int16_t Int(const std::string& v) { return vb::CInt(vb::Val(v)); }
float Single(const std::string& v) { return vb::CSng(vb::Val(v)); }

// The whole text is a number: blanks around it, a sign, digits with one
// decimal point, an exponent.
bool WholeTextIsNumber(std::string_view s) {
    // Both ends are narrowed past the blanks first, so i and n bracket the bare text and every
    // later test can compare against n.
    std::size_t i = 0, n = s.size();
    // Only space and tab count as blank; a line break at either end makes the text fail.
    auto blank = [&](std::size_t k) { return s[k] == ' ' || s[k] == '\t'; };
    while (i < n && blank(i)) ++i;
    while (n > i && blank(n - 1)) --n;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    // A digit is required somewhere before the exponent, so "." or "+" alone is refused while ".5"
    // and "5." pass.
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            // Stops at the first character that cannot belong to the mantissa, a second decimal
            // point included. For "16:9" the scan stops at index 2 of 4, no exponent follows, and
            // the final comparison rejects the text.
            break;
        }
    }
    if (!digits) return false;
    // D is taken as an exponent letter beside E, as Basic writes double precision numbers.
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent letter needs at least one digit after it, so "1e" and "1e+" are not numbers.
        bool exp = false;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, exp = true;
        if (!exp) return false;
    }
    // Anything left over after the number makes the answer false; this is what sends "4/3" on to
    // the separator search in RatioOf.
    return i == n;
}

// A ratio setting ("16:9", "4/3", "1.85", "16x9"); no value: leave the
// property as it is.
std::optional<float> RatioOf(const std::string& text) {
    // Must come before the separator search: a plain "1.85" has no separator and would otherwise
    // end as 0.
    if (WholeTextIsNumber(text)) return vb::CSng(vb::Val(text));
    // The separators are tried in this order over the whole text, so a slash wins over an "x" or a
    // colon wherever it stands.
    for (const char* sep : {"/", "x", ":"}) {
        const auto at = text.find(sep);
        if (at == std::string::npos) continue;
        const std::string first = text.substr(0, at);
        std::string second = text.substr(at + 1);
        // Only the part up to the next separator of the same kind is the divisor: "16:9:1" is read
        // as 16 over 9.
        if (const auto next = second.find(sep); next != std::string::npos) second.resize(next);
        const double divisor = vb::Val(second);
        // "16:9" gives 16 / 9, about 1.78. A zero, negative or unreadable divisor never reaches
        // the division; "16:0" returns no value and the row then leaves the engine's property
        // alone.
        if (divisor > 0) return vb::CSng(vb::Val(first) / divisor);
        return std::nullopt;
    }
    // Neither a number nor a separator, which includes the empty default: this is a real value of
    // 0, so the caller does set the property, unlike the no-value case above.
    return 0.0f;
}

// Lets one setting carry either a bitrate or a quality level. "5vbr" with the marker "vbr" gives
// 5, while "500" lacks the marker and gives 0. Only the text is lowered, so the marker must be
// passed in lower case.
std::int32_t QualityValue(const std::string& text, std::string_view marker) {
    return vb::InStr(vb::LCase(text), marker) > 0 ? Long(text) : 0;
}

// The stored priority choice as the engine's priority class.
std::int32_t PriorityClass() { return PriorityClassOfChoice(PriorityChoice(RunSetting("ThreadPriority", "0"))); }

// Compares whole words with exact case, so "Unicode" does not swallow "Unicode big endian"; any
// other text falls to 0. SubtitleEncodingCode in the file tasks holds the same mapping, and the
// two must change together because both feed SetSubtitleEncodeFormat.
std::int32_t TextEncodingCode(const std::string& v) {
    if (v == "UTF8") return 1;
    if (v == "Unicode") return 2;
    if (v == "Unicode big endian") return 3;
    return 0;
}

// "a.mp4|b.mkv" gives "b.mkv"; a text without a bar is returned whole. The AVSEnable row uses it
// because a joined list as a whole would be tested against the file filter as one name.
std::string LastJoinedSource(const std::string& joined) {
    const auto bar = joined.rfind('|');
    return bar == std::string::npos ? joined : joined.substr(bar + 1);
}

using Apply = void (*)(TransferContext&, const std::string&);
using DefaultOf = std::string (*)(const TransferContext&);

// One step of the transfer. TransferEngineSettings fetches the value for key, falling back to the
// default, and hands it to apply; with no key, apply receives an empty text.
struct Row {
    const char* key;       // nullptr: the row reads no setting
    const char* def;
    Apply apply;
    // When set, it replaces def altogether, which is why the macros that fill it pass an empty
    // def.
    DefaultOf dynamicDefault = nullptr;  // a default that is not a fixed text
    // Rows with this flag are passed over when AviSynth is not installed, so their setters are not
    // called at all.
    bool aviSynthOnly = false;
};

// Computed at transfer time rather than written into the table, because kRows is a static array
// and the program's values are read only when a row runs.
std::string ProcessorCountText(const TransferContext&) { return std::to_string(Program().ProcessorCount); }
std::string DisplayNameText(const TransferContext&) { return Program().DisplayName; }
std::string CommentDefault(const TransferContext& c) { return modCore::ScreenshotFooterText(c.year); }

// The lambda must stay without captures, or it no longer converts to the plain function pointer in
// Apply; everything a body needs has to come through c and v. A comma in a body is safe only
// inside parentheses, since braces do not stop the preprocessor from splitting macro arguments.
// The void casts quiet warnings in rows that use just one parameter.
#define ROW(key, def, body) Row{key, def, [](TransferContext& c, const std::string& v) { (void)c; (void)v; body; }}
#define DYN(key, fn, body) \
    Row{key, "", [](TransferContext& c, const std::string& v) { (void)c; (void)v; body; }, fn}
// The explicit nullptr fills the dynamicDefault slot so that true lands in aviSynthOnly.
#define AVS(key, def, body) \
    Row{key, def, [](TransferContext& c, const std::string& v) { (void)c; (void)v; body; }, nullptr, true}
#define AVSDYN(key, fn, body) \
    Row{key, "", [](TransferContext& c, const std::string& v) { (void)c; (void)v; body; }, fn, true}

// The order matters where a row reads back what an earlier one set: AVSEnable takes the engine's
// Filename, and AVSSubtitle checks that the file at AVSVSFilterPath exists, so the rows setting
// those must stay above. Some keys appear twice, such as VideoBitrate and AudioCodec, because one
// setting feeds two properties; each row carries its own default, so both copies must be changed
// together. With "5vbr" the first VideoBitrate row sets 5 as the rate and the second sets 5 as the
// VBR quality.
const Row kRows[] = {
    ROW(nullptr, "", c.e.SetRefresh(false)),
    ROW(nullptr, "", {
        if (modMain::MatchesFileFilter(c.task.CurrentTaskPath, modMain::ImageFileTypes)) return;
        const std::string& ffmpeg = Program().ToolPaths.FFmpegPath;
        // A tool that did not answer before is asked again.
        if (c.e.Core() != ffmpeg || c.e.CoreTimedOut()) c.e.SetCore(ffmpeg);
    }),
    ROW(nullptr, "", c.e.SetOnlyUseExtCommandLine(false)),
    ROW(nullptr, "", {
        if (Program().ProductVariant == modMain::KaraokeVariant) {
            // This variant takes its input from a stored setting, not from the task list's path.
            c.e.SetFilename(RunSetting("KTVMusicFileName", ""));
        } else if (IsYes(RunSetting("AVSFileJoin", "否"))) {
            // The whole bar-separated list goes in as the file name; the AVSEnable row later
            // splits off its last entry.
            c.e.SetFilename(c.task.JoinedSourceList);
        } else {
            c.e.SetFilename(c.task.CurrentTaskPath);
        }
    }),
    // An empty folder field means beside the sources: the engine's folder is
    // cleared, since it ignores an empty text.
    ROW(nullptr, "", {
        const std::string folder = c.window.FieldCaption(3);
        if (folder.empty()) {
            c.e.ClearOutputDir();
        } else {
            c.e.SetOutputDir(modMain::cPath(folder));
        }
    }),
    ROW("FileSuffix", "", c.e.SetFileNameSuffix(vb::UCase(v))),
    ROW("FileNameAddStringBefore", "", c.e.SetFileNameAddStringBefore(v)),
    ROW("FileNameAddStringAfter", "", c.e.SetFileNameAddStringAfter(v)),
    DYN("MaxThreads", ProcessorCountText, c.e.SetMaxThreads(Long(v))),
    ROW("FileExistsOverwrite", "否", c.e.SetOverwrite(IsYes(v))),
    ROW("RemoveFileAfterCanceled", "是", c.e.SetRemoveFileAfterCanceled(IsYes(v))),
    ROW("StatusRefreshInterval", "500", c.e.SetStatusRefreshInterval(Long(v))),
    ROW("Log", "否", c.e.SetLog(IsYes(v))),
    ROW(nullptr, "", c.e.SetPriority(PriorityClass())),
    ROW("Twopass", "否", c.e.SetTwopass(IsYes(v) && modMain::MatchesFileFilter(vb::Replace(c.task.OutputMode, "/me", ""),
                                                                              modMain::VideoFileTypes))),
    ROW("VideoSize", "", c.e.SetVideoSize(v)),
    ROW("VideoCodec", "", c.e.SetVideoCodec(v)),
    ROW("VideoBitrate", "5vbr", c.e.SetVideoBitRate(Single(v))),
    ROW("VideoBitrate", "5vbr", c.e.SetVideoVBR(QualityValue(v, "vbr"))),
    ROW("VideoFrame", "23", c.e.SetFrameRate(Single(v))),
    ROW("VideoAspect", "", if (auto r = RatioOf(v)) c.e.SetVideoAspect(*r)),
    ROW("VideoPadBorder", "", if (auto r = RatioOf(v)) c.e.SetPadBorder(*r)),
    ROW("Deinterlace", "否", c.e.SetDeinterlace(IsYes(v))),
    ROW("VideoCodec", "", c.e.SetDisableVideo(v == "禁用视频")),
    ROW("VideoCropTop", "0", c.e.SetVideoCropTop(Long(v))),
    ROW("VideoCropBottom", "0", c.e.SetVideoCropBottom(Long(v))),
    ROW("VideoCropLeft", "0", c.e.SetVideoCropLeft(Long(v))),
    ROW("VideoCropRight", "0", c.e.SetVideoCropRight(Long(v))),
    ROW("VideoPadTop", "0", c.e.SetVideoPadTop(Long(v))),
    ROW("VideoPadBottom", "0", c.e.SetVideoPadBottom(Long(v))),
    ROW("VideoPadLeft", "0", c.e.SetVideoPadLeft(Long(v))),
    ROW("VideoPadRight", "0", c.e.SetVideoPadRight(Long(v))),
    ROW("VideoPadColor", "0", c.e.SetVideoPadColor(v)),
    ROW("MultiVideoTrackSupport", "否", c.e.SetMultiVideoTrackSupport(IsYes(v))),
    ROW("AudioCodec", "", c.e.SetAudioCodec(v)),
    ROW("AudioBitrate", "128", c.e.SetAudioBitRate(Single(v))),
    ROW("AudioBitrate", "128", c.e.SetAudioQuality(QualityValue(v, "aq"))),
    ROW("AudioSample", "", c.e.SetAudioSampleRate(Long(v))),
    ROW("AudioChannels", "", c.e.SetAudioChannels(Single(v))),
    ROW("AudioVolume", "", c.e.SetAudioVolume(Long(v))),
    ROW("AudioCodec", "", c.e.SetDisableAudio(v == "禁用音频")),
    ROW("MultiAudioTrackSupport", "否", c.e.SetMultiAudioTrackSupport(IsYes(v))),
    ROW("SubtitleCodec", "禁用字幕", c.e.SetSubtitleCodec(v)),
    ROW("SubtitleLang", "", c.e.SetSubtitleLanguage(v)),
    ROW("SubtitleTag", "", c.e.SetSubtitleFourccTag(v)),
    ROW("SubtitleSbsf", "", c.e.SetSubtitleBitstreamFilter(v)),
    ROW("SubtitleCodec", "禁用字幕", c.e.SetDisableSubtitle(v == "禁用字幕")),
    ROW("SubtitleEncodeFormat", "UTF8", c.e.SetSubtitleEncodeFormat(TextEncodingCode(v))),
    ROW("MultiSubtitleTrackSupport", "否", c.e.SetMultiSubtitleTrackSupport(IsYes(v))),
    ROW("TimeStamp", "否", c.e.SetTimeStamp(IsYes(v))),
    ROW("CopyTimeStamps", "否", c.e.SetCopyTimeStamps(IsYes(v))),
    ROW(nullptr, "", c.e.SetStrict(5)),
    ROW("x264QualityMode", "恒定质量模式", c.e.Setx264QualityMode(v == "恒定量化模式" ? 1 : 0)),
    ROW("AdditionalScripts", "", {
        const std::string tag1 = c.tasks.Tag1Comment(c.task.TaskIndex);
        const std::string tag2 = c.tasks.Tag2Comment(c.task.TaskIndex);
        if (tag1.empty() && tag2.empty()) {
            // With no track chosen for this task the user's text goes through unchanged, leaving
            // stream selection to FFmpeg.
            c.e.SetAdditionalScripts(v);
            return;
        }
        std::string choice;
        if (!tag1.empty()) {
            // The tag text is appended as it stands, so it has to hold complete command-line
            // options already.
            choice += " " + tag1;
        } else if (const std::string s = c.e.DefaultVideoStream(); !s.empty()) {
            // Once any -map is given, FFmpeg stops picking streams by itself. When only the audio
            // track was chosen, the default video stream must therefore be named too, or the
            // output would lose its picture.
            choice += " -map " + s + ":0.0";
        }
        if (!tag2.empty()) {
            choice += " " + tag2;
        } else if (const std::string s = c.e.DefaultAudioStream(); !s.empty()) {
            // The mirror case: only a video track was chosen, so the default audio stream is
            // mapped to keep the sound. An empty default adds nothing.
            choice += " -map " + s + ":0.1";
        }
        c.e.SetAdditionalScripts(v + choice);
    }),
    ROW("ImageSize", "", c.e.SetImageSize(v)),
    ROW("ImageQuality", "85", c.e.SetImageQuality(Long(v))),
    ROW("InfoTitle", "", c.e.SetMetaData_Title(v)),
    ROW("InfoAuthor", "", c.e.SetMetaData_Author(v)),
    DYN("InfoCopyright", DisplayNameText, c.e.SetMetaData_Copyright(v)),
    AVS("AVSEnable", "否", {
        const bool join = IsYes(RunSetting("AVSFileJoin", "否"));
        const std::string source = c.e.Filename();
        const std::string tested = join ? LastJoinedSource(source) : source;
        c.e.SetAVSEnabled(IsYes(v) &&
                          (modMain::MatchesFileFilter(tested, modMain::VideoFileTypes) ||
                           Program().ProductVariant == modMain::KaraokeVariant) &&
                          !engine::IsDiscSource(source));
    }),
    AVS(nullptr, "", c.e.SetAVSVSFilterPath(Program().ToolPaths.VSFilterPath)),
    AVS("AVSUserScript", "", c.e.SetAVSUserScript(v)),
    AVS("AVSSubtitle", "是", c.e.SetAVSEnableSubtitle(IsYes(v) && modMain::FileExists(c.e.AVSVSFilterPath()))),
    AVS("AVSSubtitleFormat", "否", c.e.SetAVSEnableSubtitleFormat(IsYes(v))),
    AVS("AVSSubtitleFont", "Trebuchet MS, 20, False, False, 0, False, False, 400", c.e.SetAVSSubtitleFont(v)),
    AVS("AVSSubtitleColor", "FFFFFF", c.e.SetAVSSubtitleColor(v)),
    AVS(nullptr, "", c.e.SetAVSSubtitleAlign(2)),
    AVS("AVSOverallSubtitle", "", c.e.SetAVSOverallSubtitle(v)),
    AVS("AVSLogoText", "否", c.e.SetAVSSubtitleEnableLogo(IsYes(v))),
    AVSDYN("AVSLogoTextString", DisplayNameText, c.e.SetAVSSubtitleStringLogo(v)),
    AVS("AVSLogoTextFont", "Trebuchet MS, 16, False, False, 0, False, False, 400", c.e.SetAVSSubtitleFontLogo(v)),
    AVS("AVSLogoTextColor", "FFFFFF", c.e.SetAVSSubtitleColorLogo(v)),
    AVS("AVSLogoTextTimeStart", "00:00:05,000", c.e.SetAVSSubtitleTimeStartLogo(v)),
    AVS("AVSLogoTextTimeEnd", "00:00:20,000", c.e.SetAVSSubtitleTimeEndLogo(v)),
    AVS("AVSLogoTextAlign", "9", c.e.SetAVSSubtitleAlignLogo(Int(v))),
    AVS("AVSBanner", "否", c.e.SetAVSSubtitleEnableBanner(IsYes(v))),
    AVS("AVSBannerString", "", c.e.SetAVSSubtitleStringBanner(v)),
    AVS("AVSBannerFont", "Trebuchet MS, 20, False, False, 0, False, False, 400", c.e.SetAVSSubtitleFontBanner(v)),
    AVS("AVSBannerColor", "FFFFFF", c.e.SetAVSSubtitleColorBanner(v)),
    AVS("AVSBannerTimeStart", "00:00:00,000", c.e.SetAVSSubtitleTimeStartBanner(v)),
    AVS("AVSBannerTimeEnd", "00:00:30,000", c.e.SetAVSSubtitleTimeEndBanner(v)),
    AVS("AVSLogoImage", "否", c.e.SetAVSLogoImage(IsYes(v))),
    AVS("AVSLogoImageFileName", "", c.e.SetAVSLogoImageFileName(v)),
    AVS("AVSLogoImagePosition", "0x0", c.e.SetAVSLogoImagePosition(v)),
    AVS("AVSInsertImage", "否", c.e.SetAVSInsertImage(IsYes(v))),
    AVS("AVSInsertImageFileName", "", c.e.SetAVSInsertImageFileName(v)),
    AVS("AVSInsertImagePosition", "0%", c.e.SetAVSInsertImagePosition(Long(v))),
    // The settings page shows 5 s for a key never stored; the run agrees.
    AVS("AVSInsertImageTime", "5s", c.e.SetAVSInsertImageTime(Long(v))),
    AVS("AVSInsertVideo", "否", c.e.SetAVSInsertVideo(IsYes(v))),
    AVS("AVSInsertVideoFileName", "", c.e.SetAVSInsertVideoFileName(v)),
    AVS("AVSInsertVideoPosition", "0%", c.e.SetAVSInsertVideoPosition(Long(v))),
    AVS("AVSLayOver", "否", c.e.SetAVSLayOver(IsYes(v))),
    AVS("AVSLayOverColor", "0", c.e.SetAVSLayOverColor(v)),
    AVS("AVSLayOverValue", "0,0,0,0", c.e.SetAVSLayOverRect(v)),
    AVS("AVSAudioReplace", "否", c.e.SetAVSAudioReplace(IsYes(v))),
    AVS("AVSAudioReplaceFileName", "", c.e.SetAVSAudioReplaceFileName(v)),
    AVS("AVSAudioReplaceVolume", "50%", c.e.SetAVSAudioReplaceVolume(Long(v))),
    ROW("Vistrel", "否", c.e.SetVistrel(IsYes(v))),
    ROW("VistrelThumbMatrix", "3x5", c.e.SetVistrelThumbMatrix(v)),
    ROW("VistrelThumbSpacing", "8", if (WholeTextIsNumber(v)) c.e.SetVistrelThumbSpacing(Long(v))),
    ROW("VistrelMaxWidth", "320", c.e.SetVistrelMaxWidth(Long(v))),
    ROW("VistrelForeColor", "202020", c.e.SetVistrelForeColor(v)),
    ROW("VistrelBackColor", "FFFFFF", c.e.SetVistrelBackColor(v)),
    DYN("VistrelCommentString", CommentDefault, c.e.SetVistrelCommentString(v)),
    ROW("VistrelShowTimeString", "是", c.e.SetVistrelShowTimeString(IsYes(v))),
};

#undef ROW
#undef DYN
#undef AVS
#undef AVSDYN

}  // namespace

// Walks kRows from top to bottom against the engine. The settings are fetched row by row inside
// the loop, so nothing is cached between two tasks.
void TaskRun::TransferEngineSettings(const TaskTransfer& task) {
    std::tm now{};
    // LocalTime is an optional replacement for the system clock; the clock is asked only when none
    // is set.
    if (LocalTime) {
        now = LocalTime();
    } else {
        const std::time_t t = std::time(nullptr);
        // The reentrant form writes into the local struct instead of a buffer shared with other
        // callers.
        localtime_r(&t, &now);
    }
    // tm_year counts from 1900, so 124 becomes 2024.
    TransferContext context{engine_, window_, tasks_, task, now.tm_year + 1900};
    // Empty means not asked yet, which is different from a stored false.
    std::optional<bool> aviSynth;
    for (const Row& row : kRows) {
        // The try sits inside the loop and covers the installation check, the default and the
        // reading of the setting as well as the setter, so an exception in any of them costs this
        // row alone.
        try {
            if (row.aviSynthOnly) {
                // Asked at the first row that needs it, then kept for the rest of this transfer;
                // the next task asks again.
                if (!aviSynth) aviSynth = modMain::IsAviSynthInstalled();
                if (!*aviSynth) continue;
            }
            std::string value;
            if (row.key) {
                // The default is built before the lookup, even if a stored value then takes its
                // place, so a dynamic default should stay cheap and free of side effects.
                const std::string def = row.dynamicDefault ? row.dynamicDefault(context) : std::string(row.def);
                value = RunSetting(row.key, def);
            }
            row.apply(context, value);
        } catch (...) {
        }
    }
}

}  // namespace vyx::taskrun
