// The media probe: duration, container, streams and codecs of a source, from
// the tool's description of its input.
#include <optional>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/size_texts.h"
#include "engine/subtitles/time_text.h"
#include "engine/text_cuts.h"
#include "engine/tool_io.h"

namespace vyx::engine {

namespace {

std::string Compact(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ') out += c;
    return out;
}

void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

// The leading decimal number of a text, when it begins with one.
std::optional<double> LeadingNumber(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) ++i;
    if (i == 0 || t.substr(0, i) == ".") return std::nullopt;
    return vb::Val(t.substr(0, i));
}

bool IsNumber(std::string_view t) {
    auto n = LeadingNumber(t);
    std::size_t digits = 0;
    while (digits < t.size() && ((t[digits] >= '0' && t[digits] <= '9') || t[digits] == '.')) ++digits;
    return n && digits == t.size();
}

std::string AfterFirst(const std::string& s, std::string_view tag) {
    const auto p = s.find(tag);
    return p == std::string::npos ? std::string() : s.substr(p + tag.size());
}

}  // namespace

std::string FFmpegX::ProbeMediaFile(std::string_view pathView) {
    const std::string path(pathView);
    if (!engine::FileExists(path)) return {};

    s_.Duration = 0;
    s_.VideoWidth = s_.VideoHeight = 0;
    src_ = SourceValues{};
    s_.VideoStreamCount = s_.AudioStreamCount = s_.SubtitleStreamCount = 0;
    s_.VideoStreamInfo.clear();
    s_.AudioStreamInfo.clear();
    s_.SubtitleStreamInfo.clear();
    s_.SourceFormat = s_.SourceSuffix = vb::LCase(GetFileString(path, ".", 1));

    std::string output;
    if (engine::FileExists(s_.Core)) {
        if (std::optional<std::string> kept = probeCache_.Find(s_.Core, path)) {
            output = std::move(*kept);
        } else {
            const std::vector<std::string> probe = {s_.Core, "-i", path};
            if (std::optional<std::string> ahead = probeAhead_.Take(s_.Core, path)) {
                ConsoleText text(TranslatesCore(probe));
                output = text.Feed(*ahead) + text.Flush();
            } else {
                output = CaptureCore(probe);
            }
            probeCache_.Store(s_.Core, path, output);
        }
    }
    std::erase(output, '\r');

    std::string result;
    if (output.find('\n') != std::string::npos) {
        for (const std::string& raw : vb::Split(output, "\n")) {
            const std::string l = Compact(raw);
            if (l.rfind("Duration:", 0) == 0) {
                s_.Duration = vb::CSng(subtitles::TimeToSec(GetString(l, "Duration:", ","), true, "."));
            } else if (l.rfind("Stream", 0) == 0) {
                if (l.find("Video:") != std::string::npos) {
                    const std::string rest = AfterFirst(l, "Video:");
                    src_.VideoCodec = rest.substr(0, rest.find(','));
                    if (s_.DefaultVideoStream.empty()) s_.DefaultVideoStream = GetStreamNumber(l);
                    for (const std::string& part : vb::Split(l, ",")) {
                        const auto x = part.find('x');
                        if (x != std::string::npos) {
                            std::string w = part.substr(0, x);
                            std::string h = part.substr(x + 1);
                            h = h.substr(0, h.find('x'));
                            if (part.find('[') != std::string::npos) {
                                w = w.substr(0, w.find('['));
                                h = h.substr(0, h.find('['));
                            }
                            auto wn = LeadingNumber(w), hn = LeadingNumber(h);
                            s_.VideoWidth = wn ? vb::CLng(*wn) : 0;
                            s_.VideoHeight = hn ? vb::CLng(*hn) : 0;
                        } else if (part.find("tbr") != std::string::npos) {
                            const std::string n = vb::Replace(part, "tbr", "");
                            if (IsNumber(n)) src_.FrameRate = vb::CSng(vb::Val(n));
                        }
                    }
                    AppendLine(s_.VideoStreamInfo, l);
                    ++s_.VideoStreamCount;
                } else if (l.find("Audio:") != std::string::npos) {
                    const std::vector<std::string> parts = vb::Split(AfterFirst(l, "Audio:"), ",");
                    if (!parts.empty()) src_.AudioCodec = parts[0];
                    if (parts.size() > 1) {
                        auto n = LeadingNumber(parts[1]);
                        src_.AudioSampleRate = n ? vb::CLng(*n) : 0;
                    }
                    if (parts.size() > 2) {
                        const std::string& ch = parts[2];
                        if (IsNumber(ch)) src_.AudioChannels = vb::CSng(vb::Val(ch));
                        else if (ch == "mono") src_.AudioChannels = 1;  // one channel, not two
                        else if (auto n = LeadingNumber(ch); n && ch[ch.find_first_not_of("0123456789.")] == '(')
                            src_.AudioChannels = vb::CSng(*n);  // "5.1(side)"
                        else src_.AudioChannels = 2;
                    }
                    if (s_.DefaultAudioStream.empty()) s_.DefaultAudioStream = GetStreamNumber(l);
                    AppendLine(s_.AudioStreamInfo, l);
                    ++s_.AudioStreamCount;
                } else if (l.find("Subtitle:") != std::string::npos) {
                    AppendLine(s_.SubtitleStreamInfo, l);
                    ++s_.SubtitleStreamCount;
                    if (s_.DefaultSubtitleStream.empty()) s_.DefaultSubtitleStream = GetStreamNumber(l);
                }
                AppendLine(result, l);
            } else if (l.rfind("title", 0) == 0) {
                if (!result.empty()) result += ", ";
                result += l;
            }
        }
    }

    if (output.find("Input #") != std::string::npos) {
        const std::string ext = s_.SourceSuffix;
        if (ext == "mkv" || ext == "matroska") {
            s_.SourceFormat = "mkv";
        } else {
            const std::string t = GetString(output, "Input #", ", from");
            std::string f;
            if (ext == "mov" && t.find("mov") != std::string::npos) f = "mov";
            else if (ext == "mp4" && t.find("mp4") != std::string::npos) f = "mp4";
            else if (ext == "flv" && t.find("mp4") != std::string::npos) f = "mp4";
            else f = vb::LCase(AfterFirst(t, ", "));
            if (const auto c = f.find(','); c != std::string::npos) f.erase(c);
            s_.SourceFormat = f;
        }
    }

    s_.Max = s_.Duration;
    const double segment = static_cast<double>(s_.TimeEndPoint) - s_.TimeStartPoint;
    if (segment > 0 && segment < s_.Max) s_.Max = vb::CSng(segment);

    std::string info = FormatFileSize(path, true);
    auto add = [&info](const std::string& part) { info += ", " + part; };
    if (s_.Duration > 0) {
        add(subtitles::MSecsToTime(static_cast<double>(s_.Duration) * 1000.0, subtitles::TimeTextStyle::Duration));
        if (!s_.SourceFormat.empty()) add(vb::UCase(s_.SourceFormat));
        if (!src_.VideoCodec.empty()) add(src_.VideoCodec);
    }
    if (s_.VideoWidth > 0 && s_.VideoHeight > 0) add(vb::CStr(s_.VideoWidth) + "x" + vb::CStr(s_.VideoHeight));
    if (src_.FrameRate > 0) add(vb::CStr(src_.FrameRate) + "fps");
    if (s_.Duration > 0) {
        if (!src_.AudioCodec.empty()) add(src_.AudioCodec);
        if (src_.AudioSampleRate > 0) add(vb::CStr(src_.AudioSampleRate) + "Hz");
        if (src_.AudioChannels > 0) add(vb::CStr(src_.AudioChannels) + "ch");
    }
    s_.FileInfo = info;

    FileInfoChange();
    return s_.FileInfo + "\r\n\r\n" + result;
}

void FFmpegX::StartProbeAhead(const std::string& path) {
    try {
        if (path.empty() || !engine::FileExists(s_.Core) || !engine::FileExists(path) ||
            probeCache_.Find(s_.Core, path)) {
            probeAhead_.Drop();
            return;
        }
        probeAhead_.Start(s_.Core, path, LaunchArguments({s_.Core, "-i", path}));
    } catch (...) {
    }
}

}  // namespace vyx::engine
