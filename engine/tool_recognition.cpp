// Recognising the console tool from its banner, and its format and codec lists.
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/text_cuts.h"
#include "engine/tool_io.h"
#include "platform/text/codec.h"
#include "platform/tools/ffmpeg_listing_translator.h"
#include "platform/tools/ffmpeg_output_translator.h"

namespace vyx::engine {

namespace {

bool Begins(const std::string& s, std::string_view t) { return s.rfind(t, 0) == 0; }

}  // namespace

void FFmpegX::SetCore(prop::Text v) {
    if (!engine::FileExists(v)) {
        s_.CoreStatus = 0;
        s_.CoreName.clear();
        s_.CoreVersion.clear();
        return;
    }
    s_.Core = v;
    modernFfmpeg_ = false;
    std::string banner = RunCoreAndCapture("");
    std::int32_t kind = 0;
    std::string name, version;
    if (vb::InStr(banner, "FFmpeg version", 1, vb::Compare::Text) > 0) {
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
        const bool compiled = vb::InStr(out, "- compiled", 1, vb::Compare::Text) > 0;
        version = GetString(out, "-", compiled ? "- compiled" : "\r");
    } else if (Begins(banner, "Helix DNA(TM) Producer")) {
        kind = 7, name = "Helix DNA(TM) Producer";
        version = GetString(banner, "Helix DNA(TM) Producer", "\r");
    }
    s_.CoreStatus = kind;
    s_.CoreName = name;
    s_.CoreVersion = version;
    if (kind == 1) LoadCoreCapabilities("|");
}

std::string FFmpegX::RunCoreAndCapture(std::string_view arguments) {
    if (s_.Processing) return {};
    std::vector<std::string> args{s_.Core};
    for (std::string& a : ToolArguments(arguments)) args.push_back(std::move(a));
    return CaptureCore(args);
}

void FFmpegX::LoadCoreCapabilities(std::string_view sep) {
    if (s_.Processing) return;
    const std::string d(sep);
    s_.CoreFormats.clear();
    s_.CoreVideoCodec = "COPY" + d;
    s_.CoreAudioCodec = "COPY" + d;
    s_.CoreSubtitleCodec = "COPY" + d;
    // A modern ffmpeg's listings are turned into the old layout first.
    const auto listing = [this](const char* option, platform::tools::FfmpegListingKind kind) {
        const std::vector<std::string> design{s_.Core, option};
        if (!TranslatesCore(design)) return CaptureCore(design);
        const std::string raw = CaptureTool(LaunchArguments(design));
        return raw.empty() ? raw : platform::tools::TranslateFfmpegListing(kind, platform::text::SanitizeUtf8(raw));
    };
    const std::string formats = listing("-formats", platform::tools::FfmpegListingKind::Formats);
    const std::string codecs = listing("-codecs", platform::tools::FfmpegListingKind::Codecs);
    if (formats.empty() || codecs.empty()) return;
    const std::string text = formats + codecs;
    if (text.find("\r\n") == std::string::npos) return;
    int section = 0;
    for (const std::string& line : vb::Split(text, "\r\n")) {
        if (line.find("Bitstream filters:") != std::string::npos) break;
        if (line.find("File formats:") != std::string::npos) { section = 4; continue; }
        if (line.find("Codecs:") != std::string::npos) { section = 8; continue; }
        if (vb::Trim(line).empty()) continue;
        const std::int32_t e = vb::InStr(line, " ", section + 1);
        if (e == 0) continue;
        const std::string third = vb::Mid(line, 3, 1);
        if (third != "E" && third != "e") continue;
        if (line.find('=') != std::string::npos) continue;
        if (section == 4) {
            if (line.find("pipe") != std::string::npos) continue;
            s_.CoreFormats += vb::UCase(vb::Trim(vb::Mid(line, 5, e - 5))) + d;
        } else {
            const std::string item = vb::UCase(vb::Trim(vb::Mid(line, section + 1, e - section - 1))) + d;
            const std::string kind = vb::LCase(vb::Mid(line, 4, 1));
            if (kind == "v") s_.CoreVideoCodec += item;
            else if (kind == "a") s_.CoreAudioCodec += item;
            else if (kind == "s") s_.CoreSubtitleCodec += item;
        }
    }
    for (std::string* list : {&s_.CoreFormats, &s_.CoreVideoCodec, &s_.CoreAudioCodec, &s_.CoreSubtitleCodec})
        if (!d.empty() && list->size() >= d.size() && list->compare(list->size() - d.size(), d.size(), d) == 0)
            list->erase(list->size() - d.size());
}

}  // namespace vyx::engine
