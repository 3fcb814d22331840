// The media probe: duration, container, streams and codecs of a source, from
// the tool's description of its input and, for what that leaves out, from
// libavformat's own reading of the file.
#include <cmath>
#include <optional>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/size_texts.h"
#include "engine/subtitles/time_text.h"
#include "engine/text_cuts.h"
#include "engine/tool_io.h"
#include "platform/files/file_info.h"
#include "platform/media/media_description.h"

namespace vyx::engine {

namespace {

// Removes the spaces, indentation included, so that prefixes and comma-separated parts can be
// matched directly: "  Stream #0:0: Video: h264" becomes "Stream#0:0:Video:h264". Tabs stay.
std::string Compact(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ') out += c;
    return out;
}

// Puts the line break before a line, never after it, so the text has no blank first or last line.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

// The leading decimal number of a text, when it begins with one.
std::optional<double> LeadingNumber(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) ++i;
    // "48000Hz" gives 48000 and "5.1(side)" gives 5.1. A sign, a letter or a lone point at the
    // start gives nothing, which callers can tell apart from a real 0.
    if (i == 0 || t.substr(0, i) == ".") return std::nullopt;
    return vb::Val(t.substr(0, i));
}

// Holds only when digits and points fill the whole text: "25" passes, "90k" does not. Empty text
// fails because LeadingNumber finds nothing in it.
bool IsNumber(std::string_view t) {
    auto n = LeadingNumber(t);
    std::size_t digits = 0;
    while (digits < t.size() && ((t[digits] >= '0' && t[digits] <= '9') || t[digits] == '.')) ++digits;
    return n && digits == t.size();
}

// A missing tag and a tag at the very end both give an empty string.
std::string AfterFirst(const std::string& s, std::string_view tag) {
    const auto p = s.find(tag);
    return p == std::string::npos ? std::string() : s.substr(p + tag.size());
}

// What one description of one file says.
ParsedProbe ParseProbe(const std::string& path, const ProbeStamp& stamp, std::string output) {
    ParsedProbe p;
    p.path = path;
    p.stamp = stamp;
    // Kept as received, before the carriage returns are erased below, because ProbeMediaFile
    // compares it with the next raw output to decide whether to parse again.
    p.description = output;
    // The suffix stands in as the format until an "Input #" line names a better one.
    p.sourceFormat = p.sourceSuffix = vb::LCase(GetFileString(path, ".", 1));
    std::erase(output, '\r');

    std::string& result = p.result;
    if (output.find('\n') != std::string::npos) {
        for (const std::string& raw : vb::Split(output, "\n")) {
            const std::string l = Compact(raw);
            if (l.rfind("Duration:", 0) == 0) {
                p.duration = vb::CSng(subtitles::TimeToSec(GetString(l, "Duration:", ","), true, "."));
            } else if (l.rfind("Stream", 0) == 0) {
                if (l.find("Video:") != std::string::npos) {
                    const std::string rest = AfterFirst(l, "Video:");
                    // Takes everything up to the first comma, so "h264(High),yuv420p" gives
                    // "h264(High)". Without a comma, the whole rest is the codec.
                    p.src.VideoCodec = rest.substr(0, rest.find(','));
                    if (p.firstVideoStream.empty()) p.firstVideoStream = GetStreamNumber(l);
                    for (const std::string& part : vb::Split(l, ",")) {
                        // The last part holding an 'x' decides the size. A codec tag such as
                        // "0x31637661" also lands here, but the real size follows it in the line
                        // and overwrites its numbers. "1280x720[SAR1:1" gives 1280 and 720.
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
                            p.videoWidth = wn ? vb::CLng(*wn) : 0;
                            p.videoHeight = hn ? vb::CLng(*hn) : 0;
                        } else if (part.find("tbr") != std::string::npos) {
                            const std::string n = vb::Replace(part, "tbr", "");
                            // "25tbr" gives 25. Shortened rates such as "90ktbr" leave "90k",
                            // which is no plain number, and the rate stays as it was.
                            if (IsNumber(n)) p.src.FrameRate = vb::CSng(vb::Val(n));
                        }
                    }
                    AppendLine(p.videoInfo, l);
                    ++p.videoCount;
                } else if (l.find("Audio:") != std::string::npos) {
                    // The parts are read by position: "aac(LC),48000Hz,stereo,fltp" gives the
                    // codec, the sample rate and the channel layout. Each later part is read only
                    // if the line has it.
                    const std::vector<std::string> parts = vb::Split(AfterFirst(l, "Audio:"), ",");
                    if (!parts.empty()) p.src.AudioCodec = parts[0];
                    if (parts.size() > 1) {
                        auto n = LeadingNumber(parts[1]);
                        p.src.AudioSampleRate = n ? vb::CLng(*n) : 0;
                    }
                    if (parts.size() > 2) {
                        const std::string& ch = parts[2];
                        // This test has to come first. For a text of digits and points alone,
                        // find_first_not_of in the bracket case below would return npos and be
                        // used as an index.
                        if (IsNumber(ch)) p.src.AudioChannels = vb::CSng(vb::Val(ch));
                        else if (ch == "mono") p.src.AudioChannels = 1;  // one channel, not two
                        else if (auto n = LeadingNumber(ch); n && ch[ch.find_first_not_of("0123456789.")] == '(')
                            p.src.AudioChannels = vb::CSng(*n);  // "5.1(side)"
                        else p.src.AudioChannels = 2;
                    }
                    if (p.firstAudioStream.empty()) p.firstAudioStream = GetStreamNumber(l);
                    AppendLine(p.audioInfo, l);
                    ++p.audioCount;
                } else if (l.find("Subtitle:") != std::string::npos) {
                    AppendLine(p.subtitleInfo, l);
                    ++p.subtitleCount;
                    if (p.firstSubtitleStream.empty()) p.firstSubtitleStream = GetStreamNumber(l);
                }
                AppendLine(result, l);
            } else if (l.rfind("title", 0) == 0) {
                // A title is joined to the text before it with a comma, not put on a line of its
                // own.
                if (!result.empty()) result += ", ";
                result += l;
            }
        }
    }

    // Searched in the text that still has its spaces, since the tags "Input #" and ", from"
    // contain them.
    if (output.find("Input #") != std::string::npos) {
        const std::string& ext = p.sourceSuffix;
        if (ext == "mkv" || ext == "matroska") {
            p.sourceFormat = "mkv";
        } else {
            // The tool lists all names of a demuxer, as in "0, mov,mp4,m4a,3gp,3g2,mj2". The
            // suffix picks among them, so an .mp4 file is called mp4; otherwise the first name is
            // taken, here "mov".
            const std::string t = GetString(output, "Input #", ", from");
            std::string f;
            if (ext == "mov" && t.find("mov") != std::string::npos) f = "mov";
            else if (ext == "mp4" && t.find("mp4") != std::string::npos) f = "mp4";
            else if (ext == "flv" && t.find("mp4") != std::string::npos) f = "mp4";
            else f = vb::LCase(AfterFirst(t, ", "));
            if (const auto c = f.find(','); c != std::string::npos) f.erase(c);
            p.sourceFormat = f;
        }
    }

    // The second reading fills in what the description left out: a raw
    // stream says "Duration: N/A", and without the tool nothing is said.
    if (p.duration == 0 || (p.videoCount > 0 && (p.videoWidth == 0 || p.videoHeight == 0))) {
        // Only values still at zero are filled, so what the tool said wins. The frame rate is
        // rounded to three decimals: 24000/1001 becomes 23.976.
        if (const auto read = platform::media::ReadMediaFile(path)) {
            if (p.duration == 0) p.duration = vb::CSng(read->duration);
            if (p.videoWidth == 0) p.videoWidth = read->width;
            if (p.videoHeight == 0) p.videoHeight = read->height;
            if (p.src.FrameRate == 0 && read->frameRate > 0)
                p.src.FrameRate = vb::CSng(std::round(read->frameRate * 1000) / 1000);
        }
    }

    // Begins with the file size and adds only what is known. Format, codecs and audio figures also
    // need a known duration, while picture size and frame rate do not.
    std::string info = FormatFileSize(path, true);
    auto add = [&info](const std::string& part) { info += ", " + part; };
    if (p.duration > 0) {
        add(subtitles::MSecsToTime(static_cast<double>(p.duration) * 1000.0, subtitles::TimeTextStyle::Duration));
        if (!p.sourceFormat.empty()) add(vb::UCase(p.sourceFormat));
        if (!p.src.VideoCodec.empty()) add(p.src.VideoCodec);
    }
    if (p.videoWidth > 0 && p.videoHeight > 0) add(vb::CStr(p.videoWidth) + "x" + vb::CStr(p.videoHeight));
    if (p.src.FrameRate > 0) add(vb::CStr(p.src.FrameRate) + "fps");
    if (p.duration > 0) {
        if (!p.src.AudioCodec.empty()) add(p.src.AudioCodec);
        if (p.src.AudioSampleRate > 0) add(vb::CStr(p.src.AudioSampleRate) + "Hz");
        if (p.src.AudioChannels > 0) add(vb::CStr(p.src.AudioChannels) + "ch");
    }
    p.fileInfo = std::move(info);
    return p;
}

}  // namespace

// Describes a source, copies the findings into the settings and returns the summary, a blank line
// and the stream lines. The early returns give an empty text and leave the settings and the last
// probe untouched.
std::string FFmpegX::ProbeMediaFile(std::string_view pathView) {
    const std::string path(pathView);
    // A pipe, a device or a folder is never opened (a pipe without a writer
    // would block in open()), and a source that does not answer is not
    // waited for.
    if (platform::files::SourceKindOf(path) != platform::files::SourceKind::Regular) return {};
    // Taken before the source is read, so that a file changed during the reading is kept under its
    // older stamp and parsed again next time.
    const std::optional<ProbeStamp> stamp = StampOfFile(path, true);
    if (!stamp) return {};

    std::string output;
    // The cheapest source of the description comes first: the cache, then the in-process reading,
    // then a run started ahead, and last a fresh run of the tool. If the tool has no stamp, the
    // output stays empty and ParseProbe relies on libavformat alone.
    if (const std::optional<ProbeStamp> coreStamp = StampOfFile(s_.Core)) {
        if (std::optional<std::string> kept = probeCache_.Find(s_.Core, path, *coreStamp, *stamp)) {
            output = std::move(*kept);
        } else {
            const std::vector<std::string> probe = {s_.Core, "-i", path};
            // Only the in-process reading can set this; descriptions from the tool itself are
            // stored in the cache either way.
            bool timedOut = false;
            std::optional<std::string> own =
                DescribesInProcess() ? platform::media::DescribeMediaFile(path, &timedOut) : std::nullopt;
            if (own) {
                ConsoleText text(TranslatesCore(probe));
                output = text.Feed(*own) + text.Flush();
            } else if (std::optional<std::string> ahead = probeAhead_.Take(s_.Core, path)) {
                ConsoleText text(TranslatesCore(probe));
                output = text.Feed(*ahead) + text.Flush();
            } else {
                output = CaptureCore(probe);
            }
            // A source that did not open in time may answer later.
            if (!timedOut) probeCache_.Store(s_.Core, path, output);
        }
    }
    // The same text of the same unchanged file always says the same: the
    // builder's probe of the source the Filename setter probed reads nothing.
    if (!lastProbe_ || lastProbe_->path != path || lastProbe_->stamp != *stamp || lastProbe_->description != output)
        lastProbe_ = ParseProbe(path, *stamp, std::move(output));
    const ParsedProbe& p = *lastProbe_;

    // Copied even when the last parse is reused, since the settings may have changed in between.
    s_.Duration = p.duration;
    s_.VideoWidth = p.videoWidth;
    s_.VideoHeight = p.videoHeight;
    src_ = p.src;
    s_.VideoStreamCount = p.videoCount;
    s_.AudioStreamCount = p.audioCount;
    s_.SubtitleStreamCount = p.subtitleCount;
    s_.VideoStreamInfo = p.videoInfo;
    s_.AudioStreamInfo = p.audioInfo;
    s_.SubtitleStreamInfo = p.subtitleInfo;
    s_.SourceFormat = p.sourceFormat;
    s_.SourceSuffix = p.sourceSuffix;
    // A stream the user picked stays; otherwise the first one of its kind.
    if (s_.DefaultVideoStream.empty()) s_.DefaultVideoStream = p.firstVideoStream;
    if (s_.DefaultAudioStream.empty()) s_.DefaultAudioStream = p.firstAudioStream;
    if (s_.DefaultSubtitleStream.empty()) s_.DefaultSubtitleStream = p.firstSubtitleStream;

    s_.Max = s_.Duration;
    // With a duration of 100, points 10 and 40 give a Max of 30. An end point of 0 after a start
    // of 10 gives -10, and a segment as long as the source or longer changes nothing; both keep
    // 100.
    const double segment = static_cast<double>(s_.TimeEndPoint) - s_.TimeStartPoint;
    if (segment > 0 && segment < s_.Max) s_.Max = vb::CSng(segment);
    s_.FileInfo = p.fileInfo;

    // Raised once all fields are set, so a handler sees the new source complete.
    FileInfoChange();
    return s_.FileInfo + "\r\n\r\n" + p.result;
}

// Starts the tool's description early, for ProbeMediaFile to take up later. It is only a head
// start: failures are swallowed, because ProbeMediaFile runs the tool itself when nothing is
// waiting.
void FFmpegX::StartProbeAhead(const std::string& path) {
    try {
        // A description made in process needs nothing ahead.
        if (path.empty() || DescribesInProcess() || !engine::FileExists(s_.Core) ||
            platform::files::SourceKindOf(path) != platform::files::SourceKind::Regular ||
            probeCache_.Find(s_.Core, path)) {
            // Also gives up a run started for an earlier source, which is no longer wanted.
            probeAhead_.Drop();
            return;
        }
        // Tool and path must be the same pair ProbeMediaFile passes to Take, and the arguments the
        // same as its own probe's, for the result to stand in for a fresh run.
        probeAhead_.Start(s_.Core, path, LaunchArguments({s_.Core, "-i", path}));
    } catch (...) {
    }
}

}  // namespace vyx::engine
