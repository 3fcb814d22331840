// Recognising the console tool from its banner, and its format and codec lists.
#include <algorithm>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/text_cuts.h"
#include "engine/tool_answers.h"
#include "engine/tool_io.h"
#include "platform/media/media_description.h"
#include "platform/text/codec.h"
#include "platform/tools/ffmpeg_listing_translator.h"
#include "platform/tools/ffmpeg_output_translator.h"

namespace vyx::engine {

namespace {

bool Begins(const std::string& s, std::string_view t) { return s.rfind(t, 0) == 0; }

// The match ignores case and may lie anywhere in the banner. The same test decides whether
// listings are needed at all, so a tool it rejects counts as fully answered by its banner alone.
bool NamesFfmpeg(const std::string& banner) {
    return vb::InStr(banner, "FFmpeg version", 1, vb::Compare::Text) > 0;
}

// A tool called ffmpeg has its listings asked beside its banner.
bool LooksLikeFfmpeg(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is taken whole.
    std::string name = vb::LCase(path.substr(path.rfind('/') + 1));
    return name.find("ffmpeg") != std::string::npos;
}

// The console text of a recognition run, as the engine reads it.
std::string Decoded(const ToolAnswer& a) {
    if (!a.answered || a.output.empty()) return {};
    // The translator stays off here whatever the tool is: callers need the tool's own wording to
    // find out whether it is a modern ffmpeg in the first place.
    ConsoleText text(false);
    return text.Feed(a.output) + text.Flush();
}

}  // namespace

std::string CoreNoAnswerText(const std::string& core, std::chrono::milliseconds limit) {
    // Rounds up to whole seconds and names at least one: 1500 ms gives 2, 15000 ms gives 15, 0 ms
    // gives 1.
    const auto seconds = std::max<long long>(1, (limit.count() + 999) / 1000);
    return "转换核心程序在 " + std::to_string(seconds) + " 秒内没有应答，未能识别: " + core;
}

std::string FFmpegX::ToolAnswerFolder() const {
    return toolAnswerFolder_ ? *toolAnswerFolder_ : DefaultToolAnswerFolder();
}

bool FFmpegX::CoreAnswersKept(const std::string& path) const {
    try {
        const std::optional<ProbeStamp> stamp = StampOfFile(path);
        if (!stamp) return false;
        const std::optional<ToolAnswers> kept = LoadToolAnswers(ToolAnswerFolder(), path, *stamp);
        // For ffmpeg, kept answers count only with both listings answered; a banner alone would
        // leave the format and codec lists unfilled.
        return kept && (!NamesFfmpeg(Decoded(kept->banner)) || (kept->formats.answered && kept->codecs.answered));
    } catch (...) {
        return false;
    }
}

// Starts the recognition run early so that a later SetCore for the same path finds it under way in
// CoreAnswers. A run already pending for this path is left alone, and kept answers make one
// needless. Exceptions are swallowed because this is only a head start: CoreAnswers starts a run
// itself when none is pending.
void FFmpegX::BeginCore(const std::string& path) {
    try {
        if (s_.Processing || !engine::FileExists(path)) return;
        if (coreAhead_.Pending() && coreAhead_.Core() == path) return;
        if (CoreAnswersKept(path)) return;
        coreAhead_.Start(path, LooksLikeFfmpeg(path), toolAnswerLimit_);
    } catch (...) {
    }
}

// With no run pending this is true as well, so a caller waiting for it is not held up by a run
// that was never started.
bool FFmpegX::CoreAnswersReady() { return !coreAhead_.Pending() || coreAhead_.Ready(); }

bool FFmpegX::DescribesInProcess() const {
    if (!describeInProcess_ || coreBanner_.empty()) return false;
    // Judged once per banner and remembered; SetCore resets the result together with coreBanner_,
    // and the two must change together. SetCore fills coreBanner_ for ffmpeg only, so other tools
    // stop at the check above.
    if (!coreOnLinkedAvformat_) coreOnLinkedAvformat_ = platform::media::BannerUsesLinkedAvformat(coreBanner_);
    return *coreOnLinkedAvformat_;
}

// Tries the kept answers first, then a run BeginCore started for this path, then a run of its own.
// The stamp is taken before any run and compared again afterwards: if the file was replaced
// meanwhile, the answers are still returned but not stored.
ToolAnswers FFmpegX::CoreAnswers(const std::string& path) {
    const std::optional<ProbeStamp> stamp = StampOfFile(path);
    const std::string folder = ToolAnswerFolder();
    if (stamp) {
        if (std::optional<ToolAnswers> kept = LoadToolAnswers(folder, path, *stamp)) {
            if (coreAhead_.Core() == path) coreAhead_.Drop();
            if (!NamesFfmpeg(Decoded(kept->banner)) || (kept->formats.answered && kept->codecs.answered))
                return *kept;
        }
    }
    if (!coreAhead_.Pending() || coreAhead_.Core() != path) coreAhead_.Start(path, LooksLikeFfmpeg(path), toolAnswerLimit_);
    const bool listed = coreAhead_.HasListings();
    ToolAnswers a = coreAhead_.Take();
    // Reached when the file name does not hold "ffmpeg" but the banner does name it, as with a
    // renamed binary. The second run supplies only the two listings; the banner of the first
    // stays.
    if (!listed && NamesFfmpeg(Decoded(a.banner))) {
        coreAhead_.StartListings(path, toolAnswerLimit_);
        ToolAnswers listings = coreAhead_.Take();
        a.formats = std::move(listings.formats);
        a.codecs = std::move(listings.codecs);
    }
    // Only what describes the tool as it still is is kept.
    if (stamp && StampOfFile(path) == stamp) StoreToolAnswers(folder, path, *stamp, a);
    return a;
}

void FFmpegX::SetCore(prop::Text v) {
    if (!engine::FileExists(v)) {
        s_.CoreStatus = 0;
        s_.CoreName.clear();
        s_.CoreVersion.clear();
        return;
    }
    // Must be set before recognition, as RunCoreAndCapture below starts s_.Core.
    s_.Core = v;
    // CoreStatus still holds the previous tool's kind until the end of this method. Clearing this
    // flag keeps the x264 and MP4Box runs below from being translated as ffmpeg command lines
    // after a modern ffmpeg.
    modernFfmpeg_ = false;
    coreBanner_.clear();
    coreOnLinkedAvformat_.reset();
    coreTimedOut_ = false;
    // A busy engine runs no tool: kind 0.
    const ToolAnswers answers = s_.Processing ? ToolAnswers{} : CoreAnswers(v);
    std::string banner = Decoded(answers.banner);
    std::int32_t kind = 0;
    std::string name, version;
    if (answers.banner.timedOut) {
        // A tool that did not answer is not taken for any kind.
        coreTimedOut_ = true;
    } else if (NamesFfmpeg(banner)) {
        // Keeps the untranslated wording for DescribesInProcess; the local banner may be replaced
        // by translated text just below, and the version is then cut from that.
        coreBanner_ = banner;
        // A modern ffmpeg is read through the translator from now on.
        if (platform::tools::IsModernFfmpegBanner(banner)) {
            modernFfmpeg_ = true;
            ConsoleText text(true);
            banner = text.Feed(banner) + text.Flush();
        }
        kind = 1, name = "FFmpeg", version = GetString(banner, "FFmpeg version", ",");
    } else if (Begins(banner, "MEncoder")) {
        kind = 2, name = "MEncoder", version = GetString(banner, "MEncoder", "(");
    } else if (Begins(banner, "x264")) {
        kind = 3, name = "x264", version = GetString(RunCoreAndCapture("--help"), "x264", "\n");
    } else if (Begins(banner, "ASFBIN")) {
        kind = 4, name = "ASFBIN", version = GetString(banner, "version asfbin", ". Copyright");
    } else if (Begins(banner, "mkvmerge")) {
        kind = 5, name = "mkvmerge", version = GetString(banner, "mkvmerge v", "(");
    } else if (Begins(banner, "MP4Box")) {
        kind = 6, name = "MP4Box";
        const std::string out = RunCoreAndCapture("-version");
        // Builds differ in what follows the version, so the end mark is "- compiled" where present
        // and otherwise the end of the line. "\r" can serve as that end because the captured text
        // has CR LF line ends.
        const bool compiled = vb::InStr(out, "- compiled", 1, vb::Compare::Text) > 0;
        version = GetString(out, "-", compiled ? "- compiled" : "\r");
    } else if (Begins(banner, "Helix DNA(TM) Producer")) {
        kind = 7, name = "Helix DNA(TM) Producer";
        version = GetString(banner, "Helix DNA(TM) Producer", "\r");
    }
    // A banner that matched nothing arrives here with kind 0 and empty texts, the same state a
    // missing file leaves.
    s_.CoreStatus = kind;
    s_.CoreName = name;
    s_.CoreVersion = version;
    if (kind == 1) ApplyCoreListings(answers, "|");
    BeginCoreEncoders(answers);
}

std::string FFmpegX::RunCoreAndCapture(std::string_view arguments) {
    if (s_.Processing) return {};
    // The path goes in as one element without being split, so blanks in it survive, and it equals
    // s_.Core, which is what TranslatesCore compares.
    std::vector<std::string> args{s_.Core};
    for (std::string& a : ToolArguments(arguments)) args.push_back(std::move(a));
    return CaptureCore(args);
}

void FFmpegX::LoadCoreCapabilities(std::string_view sep) {
    if (s_.Processing) return;
    ApplyCoreListings(CoreAnswers(s_.Core), sep);
}

// Rebuilds the four lists from the old listing layout, which is read by fixed columns. COPY goes
// into the three codec lists first, so it stays their only entry when a return below comes before
// the parsing.
void FFmpegX::ApplyCoreListings(const ToolAnswers& answers, std::string_view sep) {
    if (s_.Processing) return;
    const std::string d(sep);
    s_.CoreFormats.clear();
    s_.CoreVideoCodec = "COPY" + d;
    s_.CoreAudioCodec = "COPY" + d;
    s_.CoreSubtitleCodec = "COPY" + d;
    if (answers.formats.timedOut || answers.codecs.timedOut) coreTimedOut_ = true;
    // A modern ffmpeg's listings are turned into the old layout first.
    const auto listing = [this](const ToolAnswer& a, platform::tools::FfmpegListingKind kind) {
        if (!modernFfmpeg_) return Decoded(a);
        if (!a.answered || a.output.empty()) return std::string();
        return platform::tools::TranslateFfmpegListing(kind, platform::text::SanitizeUtf8(a.output));
    };
    const std::string formats = listing(answers.formats, platform::tools::FfmpegListingKind::Formats);
    const std::string codecs = listing(answers.codecs, platform::tools::FfmpegListingKind::Codecs);
    if (formats.empty() || codecs.empty()) return;
    const std::string text = formats + codecs;
    if (text.find("\r\n") == std::string::npos) return;
    int section = 0;
    for (const std::string& line : vb::Split(text, "\r\n")) {
        if (line.find("Bitstream filters:") != std::string::npos) break;
        if (line.find("File formats:") != std::string::npos) { section = 4; continue; }
        if (line.find("Codecs:") != std::string::npos) { section = 8; continue; }
        if (vb::Trim(line).empty()) continue;
        // section is the width of the flag columns before the name, and the name ends at the next
        // blank. " DE avi " under File formats has section 4, so the search starts at column 5,
        // finds e = 8 and takes 3 characters, "avi". " DEVSDT mpeg4 " under Codecs has section 8,
        // so e = 14 and the 5 characters from column 9 are "mpeg4".
        const std::int32_t e = vb::InStr(line, " ", section + 1);
        if (e == 0) continue;
        const std::string third = vb::Mid(line, 3, 1);
        // Column 3 holds the encode or mux mark; entries the tool can only read are of no use as
        // output choices.
        if (third != "E" && third != "e") continue;
        // Drops legend lines such as " .E = Muxing supported", which carry an E in column 3 too.
        if (line.find('=') != std::string::npos) continue;
        if (section == 4) {
            if (line.find("pipe") != std::string::npos) continue;
            s_.CoreFormats += vb::UCase(vb::Trim(vb::Mid(line, 5, e - 5))) + d;
        } else {
            const std::string item = vb::UCase(vb::Trim(vb::Mid(line, section + 1, e - section - 1))) + d;
            // Column 4 tells the stream type; a codec of a type other than v, a or s goes into no
            // list.
            const std::string kind = vb::LCase(vb::Mid(line, 4, 1));
            if (kind == "v") s_.CoreVideoCodec += item;
            else if (kind == "a") s_.CoreAudioCodec += item;
            else if (kind == "s") s_.CoreSubtitleCodec += item;
        }
    }
    // Each entry was added with its separator, so one is left over at the end: "COPY|MPEG4|"
    // becomes "COPY|MPEG4".
    for (std::string* list : {&s_.CoreFormats, &s_.CoreVideoCodec, &s_.CoreAudioCodec, &s_.CoreSubtitleCodec})
        if (!d.empty() && list->size() >= d.size() && list->compare(list->size() - d.size(), d.size(), d) == 0)
            list->erase(list->size() - d.size());
}

}  // namespace vyx::engine
