#include "engine/output_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/media/media_survey.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace output_check {
namespace {

namespace media = platform::media;
using media::StreamKind;

// Output pictures closer than kStill (mean grey levels) show one picture
// held; source pictures this far apart show motion. Coding noise of a held
// picture stays well below kStill, motion of any kind far above kMoving.
constexpr double kMoving = 3.0;
constexpr double kStill = 1.0;
// Keyframes of a file compared with its first one.
constexpr int kPictures = 4;
// A stretch shorter than this shows too little to call a picture held.
constexpr double kShortestStretch = 0.4;
// A stream with fewer packets per second of its length than this holds only a token of it.
constexpr double kTokenPacketsPerSecond = 0.5;
// The length asked for may be missed by this much: a frame rate's rounding,
// an audio coder's padding.
constexpr double kToleranceSeconds = 0.5;
constexpr double kToleranceShare = 0.03;

// What a line of ffmpeg or MEncoder says of the file it writes.
struct LineFacts {
    bool readable = false;  // a line of ffmpeg or MEncoder
    bool mencoder = false;
    bool noVideo = false, noAudio = false;
    bool copyVideo = false, copyAudio = false;
    // The line picks its own streams or adds inputs: the source alone does
    // not tell which kinds the output holds.
    bool choosesStreams = false;
    std::string format;  // the muxer named, "" for the one the output's name picks
    double start = 0;
    std::optional<double> length;
    bool lengthOpen = false;  // a limit the length is not worked out from
    bool onePicture = false;
    std::vector<std::string> filters;  // the video filter chains, in order
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Split(const std::string& text, char by) { return vb::Split(text, std::string(1, by)); }

std::optional<double> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// "12.5", "00:01:02.5" or "1:02": seconds; nothing for anything else.
std::optional<double> TimeText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    for (const std::string& part : Split(text, ':')) {
        const auto v = Number(part);
        if (!v || *v < 0) return std::nullopt;
        total = total * 60 + *v;
    }
    return total;
}

std::string Muxer(const std::string& target) {
    // "-target pal-dvd" writes with the muxer named after the dash.
    const auto dash = target.find('-');
    return dash == std::string::npos ? target : target.substr(dash + 1);
}

void ReadFFmpegLine(const std::vector<std::string>& a, LineFacts& f) {
    int inputs = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& w = a[i];
        const bool valued = i + 1 < a.size();
        const std::string v = valued ? a[i + 1] : std::string();
        if (w == "-vn") f.noVideo = true;
        else if (w == "-an") f.noAudio = true;
        else if (w == "-i" && valued) ++inputs;
        else if (w == "-map" || w == "-filter_complex" || w == "-lavfi") f.choosesStreams = true;
        else if (w == "-f" && valued) f.format = v;
        else if (w == "-target" && valued) f.format = Muxer(v);
        else if ((w == "-vf" || w == "-filter:v") && valued) f.filters.push_back(v);
        else if (w == "-ss" && valued) {
            if (const auto t = TimeText(v)) f.start = *t;
            else f.lengthOpen = true;
        } else if (w == "-t" && valued) {
            f.length = TimeText(v);
            if (!f.length) f.lengthOpen = true;
        } else if (w == "-vframes" || w == "-frames:v" || w == "-frames" || w == "-dframes") {
            if (v == "1") f.onePicture = true;
            else f.lengthOpen = true;
        } else if (w == "-to" || w == "-fs" || w == "-shortest" || w == "-stream_loop" || w == "-aframes" ||
                   w == "-frames:a") {
            f.lengthOpen = true;
        }
        if (!valued || v != "copy") continue;
        if (w == "-vcodec" || w == "-c:v" || w == "-codec:v") f.copyVideo = true;
        if (w == "-acodec" || w == "-c:a" || w == "-codec:a") f.copyAudio = true;
        if (w == "-c" || w == "-codec") f.copyVideo = f.copyAudio = true;
    }
    if (inputs != 1) f.choosesStreams = true;
}

void ReadMencoderLine(const std::vector<std::string>& a, LineFacts& f) {
    f.format = "avi";
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& w = a[i];
        const std::string v = i + 1 < a.size() ? a[i + 1] : std::string();
        if (w == "-ovc" && v == "frameno") f.noVideo = true;
        else if (w == "-ovc" && v == "copy") f.copyVideo = true;
        else if (w == "-oac" && v == "copy") f.copyAudio = true;
        else if (w == "-nosound") f.noAudio = true;
        else if (w == "-novideo") f.noVideo = true;
        else if (w == "-audiofile") f.choosesStreams = true;
        else if (w == "-of") {
            if (v == "rawaudio") {
                f.format.clear();
                f.noVideo = true;
            } else if (v == "rawvideo") {
                f.format.clear();
                f.noAudio = true;
            } else if (v != "lavf") {
                f.format = v;
            }
        } else if (w == "-lavfopts") {
            const auto at = v.find("format=");
            if (at != std::string::npos) f.format = v.substr(at + 7, v.find_first_of(":,", at) - at - 7);
        } else if (w == "-ss") {
            if (const auto t = TimeText(v)) f.start = *t;
            else f.lengthOpen = true;
        } else if (w == "-endpos") {
            f.length = TimeText(v);  // a size ("10mb") is no length
            if (!f.length) f.lengthOpen = true;
        } else if (w == "-frames") {
            f.lengthOpen = true;
        }
    }
    // MEncoder's scale and expand are not followed: its motion is judged whole.
}

LineFacts ReadLine(const std::vector<std::string>& args) {
    LineFacts f;
    if (args.empty()) return f;
    std::string tool = Lower(args[0]);
    if (const auto slash = tool.find_last_of('/'); slash != std::string::npos) tool = tool.substr(slash + 1);
    if (tool.find("mencoder") != std::string::npos) {
        f.readable = f.mencoder = true;
        ReadMencoderLine(args, f);
    } else if (tool.find("ffmpeg") != std::string::npos) {
        f.readable = true;
        ReadFFmpegLine(args, f);
    }
    return f;
}

// Where the picture the output shows comes from: the region of the source
// its filters keep (crop), and the region of the output that shows it (pad);
// scaling and flips keep both. Not readable: a filter that moves the
// picture in ways not followed here (rotate), or a size it cannot work out.
struct Geometry {
    bool readable = true;
    media::Region kept, content;
};

// A filter's options: positional ones under their place's name, named ones under theirs.
std::optional<double> FilterValue(const std::vector<std::string>& opts, std::size_t place,
                                  std::initializer_list<const char*> names, bool& readable) {
    std::optional<std::string> text;
    std::size_t positional = 0;
    for (const std::string& o : opts) {
        const auto eq = o.find('=');
        if (eq == std::string::npos) {
            if (positional++ == place) text = o;
            continue;
        }
        for (const char* n : names)
            if (o.compare(0, eq, n) == 0) text = o.substr(eq + 1);
    }
    if (!text) return std::nullopt;
    const auto v = Number(*text);
    if (!v) readable = false;
    return v;
}

Geometry Unfollowed() {
    Geometry g;
    g.readable = false;
    return g;
}

Geometry FollowFilters(const std::vector<std::string>& chains, double width, double height) {
    Geometry g;
    double w = width, h = height;  // the picture's size at this point of the chain, 0: unknown
    media::Region& kept = g.kept;
    media::Region& content = g.content;
    for (const std::string& chain : chains) {
        for (const std::string& filter : Split(chain, ',')) {
            const auto eq = filter.find('=');
            const std::string name = filter.substr(0, eq);
            const std::vector<std::string> opts =
                eq == std::string::npos ? std::vector<std::string>{} : Split(filter.substr(eq + 1), ':');
            if (name == "crop") {
                const bool whole = content.x == 0 && content.y == 0 && content.w == 1 && content.h == 1;
                const auto cw = FilterValue(opts, 0, {"w", "out_w"}, g.readable);
                const auto ch = FilterValue(opts, 1, {"h", "out_h"}, g.readable);
                if (!g.readable || !whole || !(w > 0 && h > 0) || !cw || !ch || *cw <= 0 || *ch <= 0) return Unfollowed();
                const double x = FilterValue(opts, 2, {"x"}, g.readable).value_or((w - *cw) / 2);
                const double y = FilterValue(opts, 3, {"y"}, g.readable).value_or((h - *ch) / 2);
                if (!g.readable) return Unfollowed();
                kept = {kept.x + x / w * kept.w, kept.y + y / h * kept.h, *cw / w * kept.w, *ch / h * kept.h};
                w = *cw;
                h = *ch;
            } else if (name == "pad") {
                double pw = FilterValue(opts, 0, {"w", "width"}, g.readable).value_or(0);
                double ph = FilterValue(opts, 1, {"h", "height"}, g.readable).value_or(0);
                const double x = FilterValue(opts, 2, {"x"}, g.readable).value_or(0);
                const double y = FilterValue(opts, 3, {"y"}, g.readable).value_or(0);
                if (!g.readable || !(w > 0 && h > 0)) return Unfollowed();
                if (pw <= 0) pw = w;
                if (ph <= 0) ph = h;
                content = {(x + content.x * w) / pw, (y + content.y * h) / ph, content.w * w / pw, content.h * h / ph};
                w = pw;
                h = ph;
            } else if (name == "scale") {
                bool known = true;
                const auto sw = FilterValue(opts, 0, {"w", "width"}, known);
                const auto sh = FilterValue(opts, 1, {"h", "height"}, known);
                if (!known || !sw || !sh || (*sw <= 0 && *sh <= 0) || !(w > 0 && h > 0)) {
                    w = h = 0;  // the shares stay; a later size in pixels cannot be followed
                    continue;
                }
                const double nw = *sw > 0 ? *sw : *sh * w / h, nh = *sh > 0 ? *sh : *sw * h / w;
                w = nw;
                h = nh;
            } else if (name == "transpose") {
                if (content.x != 0 || content.y != 0 || content.w != 1 || content.h != 1) return Unfollowed();
                std::swap(w, h);
            } else if (name == "rotate") {
                if (!opts.empty() && opts[0] != "0") return Unfollowed();
            }
        }
    }
    return g;
}

bool IsKind(const media::StreamSurvey& s, StreamKind k) { return s.kind == k && !s.coverPicture; }

// What the streams of one kind hold in a file: their span, the shortest
// and longest of them, and the fewest packets.
struct KindSpan {
    bool present = false;
    bool timed = false, own = true;
    double start = 0, end = 0;
    double shortestEnd = 0, latestStart = 0;  // the span every stream of the kind covers
    std::int64_t fewestPackets = -1, windowPackets = -1;
    double Length() const { return end - start; }
};

KindSpan SpanOf(const media::MediaSurvey& m, StreamKind kind) {
    KindSpan k;
    for (const auto& s : m.streams) {
        if (!IsKind(s, kind)) continue;
        if (k.fewestPackets < 0 || s.packets < k.fewestPackets) k.fewestPackets = s.packets;
        k.windowPackets = std::max(k.windowPackets, s.windowPackets);
        k.present = true;
        if (!s.timed) continue;
        k.start = k.timed ? std::min(k.start, s.start) : s.start;
        k.end = k.timed ? std::max(k.end, s.end) : s.end;
        k.latestStart = k.timed ? std::max(k.latestStart, s.start) : s.start;
        k.shortestEnd = k.timed ? std::min(k.shortestEnd, s.end) : s.end;
        k.timed = true;
        k.own = k.own && s.ownLength;
    }
    return k;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

std::string KindName(StreamKind k) { return k == StreamKind::Video ? "视频" : "音频"; }

std::string Join(const std::vector<std::string>& parts) { return vb::Join(parts, "；"); }

std::string Extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return Lower(path.substr(dot + 1));
}

bool InList(const std::string& list, const std::string& word) {
    if (word.empty()) return false;
    for (const std::string& w : Split(list, ','))
        if (w == word) return true;
    return false;
}

// Whether the file's content is of the format its name says: the demuxer
// that read it names the extension, or reads what the name's muxer writes.
bool ContentMatchesName(const media::MediaSurvey& out, const std::string& path) {
    const std::string ext = Extension(path);
    const media::MuxerKinds named = media::DefaultMuxerKinds("", path);
    if (ext.empty() || !named.known) return true;  // no name to hold the file to
    if (InList(out.formatExtensions, ext) || InList(out.format, named.name)) return true;
    // Muxers whose files another name's demuxer reads.
    static const std::pair<const char*, const char*> kReadBy[] = {
        {"ipod", "mp4"}, {"m4v", "mp4"}, {"psp", "mp4"}, {"ismv", "mp4"}, {"f4v", "mp4"}, {"adts", "aac"},
        {"dvd", "mpeg"}, {"vcd", "mpeg"}, {"svcd", "mpeg"}, {"vob", "mpeg"}, {"webm", "matroska"}};
    for (const auto& [muxer, demuxer] : kReadBy)
        if (named.name == muxer && InList(out.format, demuxer)) return true;
    return false;
}

std::string FormatWord(const media::MediaSurvey& out) {
    const std::vector<std::string> names = Split(out.format, ',');
    std::string first = names.empty() ? std::string() : names.front();
    if (first == "mov") first = "mp4";
    for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return first;
}

// The judgement of one stream kind's packets and length against the source.
struct Judged {
    std::vector<std::string> missing, wrong;
    std::vector<StreamKind> failed;
    bool Failed(StreamKind k) const { return std::find(failed.begin(), failed.end(), k) != failed.end(); }
    bool Empty() const { return missing.empty() && wrong.empty(); }
};

struct Source {
    media::MediaSurvey survey;
    KindSpan video, audio;
    double total = 0;
    const KindSpan& Of(StreamKind k) const { return k == StreamKind::Video ? video : audio; }
};

Source SurveySource(const OutputCheckJob& job, const media::SurveyRequest& request) {
    Source s;
    s.survey = job.source.empty() ? media::MediaSurvey{} : media::SurveyMediaFile(job.source, request);
    s.video = SpanOf(s.survey, StreamKind::Video);
    s.audio = SpanOf(s.survey, StreamKind::Audio);
    s.total = s.survey.duration;
    if (!s.survey.opened) {
        s.video.present = job.sourceVideo > 0;
        s.audio.present = job.sourceAudio > 0;
        s.total = job.sourceSeconds;
    } else if (s.survey.read || s.total <= 0) {
        // Read packets tell what the file holds; its header may promise more.
        s.total = std::max(s.video.end, s.audio.end);
    }
    return s;
}

struct Output {
    media::MediaSurvey survey;
    KindSpan video, audio;
    const KindSpan& Of(StreamKind k) const { return k == StreamKind::Video ? video : audio; }
};

// Each kind's packets and length against what the source holds in the
// window the line asked for.
Judged JudgeStreams(const LineFacts& line, const OutputCheckJob& job, const Output& out, const Source& src) {
    Judged j;
    const bool judgeLength = job.builtLine && line.readable && !line.lengthOpen && !src.survey.durationGuessed &&
                             src.total > 0;
    const double from = line.start;
    const double to = std::min(src.total, line.length ? from + *line.length : src.total);
    // The least and most a kind's output may last: its streams' spans in the window.
    auto shortest = [&](const KindSpan& k) {
        if (!src.survey.opened || !k.timed) return std::max(0.0, to - from);
        return std::max(0.0, std::min(to, k.shortestEnd) - std::max(from, k.latestStart));
    };
    auto longest = [&](const KindSpan& k) {
        if (!src.survey.opened || !k.timed) return std::max(0.0, to - from);
        return std::max(0.0, std::min(to, k.end) - std::max(from, k.start));
    };
    const double outLength = std::max(out.video.timed ? out.video.Length() : 0.0,
                                      out.audio.timed ? out.audio.Length() : 0.0);

    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        const KindSpan& o = out.Of(kind);
        const KindSpan& s = src.Of(kind);
        // A kind the source lacks is judged by nothing here: a cover picture
        // becomes a video stream of one frame.
        if (!o.present || (src.survey.opened && !s.present) || !out.survey.counted) continue;
        const double ref = judgeLength && s.present ? shortest(s) : outLength;
        const bool token = o.fewestPackets <= 1 || static_cast<double>(o.fewestPackets) < kTokenPacketsPerSecond * ref;
        // All the source holds there is all a copy or a picture can give.
        const bool all = src.survey.read && s.windowPackets >= 0 && o.fewestPackets >= s.windowPackets;
        if (token && !all) {
            j.missing.push_back(KindName(kind) + "只有 " + std::to_string(o.fewestPackets) + " 个数据包");
            j.failed.push_back(kind);
        }
    }
    if (!judgeLength) return j;

    // Each kind against its own length in the source where the source
    // states it; else the whole output against the whole window, when it
    // holds every kind the source had.
    const bool allKinds = (!src.video.present || out.video.present) && (!src.audio.present || out.audio.present);
    auto judge = [&](const std::string& what, double length, double least, double most, bool copied) {
        if (length < least - (kToleranceSeconds + kToleranceShare * least))
            j.missing.push_back(what + "只有 " + Seconds(length) + " 秒，应有 " + Seconds(least) + " 秒");
        // A copy that starts inside the source starts at the keyframe before.
        else if (length > most + kToleranceSeconds + kToleranceShare * most && !(copied && from > 0))
            j.wrong.push_back((what.empty() ? "时长 " : what + "长 ") + Seconds(length) + " 秒，应为 " + Seconds(most) +
                              " 秒");
    };
    bool judgedAll = true;
    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        const KindSpan& o = out.Of(kind);
        const KindSpan& s = src.Of(kind);
        if (!o.present || !s.present) continue;
        if (!src.survey.opened || !s.own || !o.timed) {
            judgedAll = false;
            continue;
        }
        if (j.Failed(kind)) continue;
        judge(KindName(kind), o.Length(), shortest(s), longest(s),
              kind == StreamKind::Video ? line.copyVideo : line.copyAudio);
    }
    if (!judgedAll && allKinds && j.failed.empty()) {
        const double window = std::max(0.0, to - from);
        judge("", outLength, window, window, line.copyVideo || line.copyAudio);
    }
    return j;
}

// Whether the output holds one picture where the source moves: the
// output's keyframes of its shown region (taken with its counts; a moving
// output ends it), then the source's kept region over the same stretch.
bool HeldPicture(const OutputCheckJob& job, const LineFacts& line, const Geometry& g, const Output& out) {
    const auto& seen = out.survey.pictures;
    if (seen.empty()) return false;
    for (const auto& p : seen)
        if (p.difference >= kStill) return false;
    const double a = seen.front().first, b = seen.back().second;
    if (b - a < kShortestStretch) return false;
    media::SurveyRequest pictures;
    pictures.pictureCount = kPictures;
    pictures.picturesFrom = line.start + a;
    pictures.picturesTo = line.start + b;
    pictures.region = g.kept;
    pictures.enough = kMoving;
    const media::MediaSurvey source = media::SurveyMediaFile(job.source, pictures);
    return std::any_of(source.pictures.begin(), source.pictures.end(),
                       [](const auto& p) { return p.difference >= kMoving; });
}

std::string Verdict(const Judged& j) {
    std::string text;
    if (!j.missing.empty()) text = "输出文件不完整：" + Join(j.missing);
    if (!j.wrong.empty()) text += (text.empty() ? "" : "；") + std::string("输出文件有误：") + Join(j.wrong);
    return text;
}

}  // namespace
}  // namespace output_check

using namespace output_check;

std::string CheckToolOutput(const OutputCheckJob& job) {
    const LineFacts line = ReadLine(job.args);
    const media::MuxerKinds muxer = media::DefaultMuxerKinds(line.format, job.output);
    const bool picture = line.onePicture || muxer.picture;

    // The source from its header first; its packets are read only when the
    // header's figures would fail the output, to judge it by what it holds.
    Source src = picture ? Source{} : SurveySource(job, {});
    const Geometry geometry = FollowFilters(line.filters, src.survey.width, src.survey.height);
    const bool judgeMotion = !picture && job.builtLine && line.readable && !line.copyVideo && geometry.readable &&
                             src.survey.opened && src.video.present;

    media::SurveyRequest counts;
    counts.packets = media::PacketCount::HeaderOrRead;
    if (judgeMotion) {
        counts.pictureCount = kPictures;
        counts.region = geometry.content;
        counts.enough = kStill;
    }
    Output out;
    out.survey = media::SurveyMediaFile(job.output, counts);
    // A file libav cannot open is broken only in a format libav both writes and reads.
    if (!out.survey.opened)
        return muxer.known && out.survey.formatKnown ? "输出文件无法打开：" + out.survey.error : std::string();
    out.video = SpanOf(out.survey, StreamKind::Video);
    out.audio = SpanOf(out.survey, StreamKind::Audio);

    // MEncoder writes its default AVI, or a raw stream, whatever the name says.
    if (line.mencoder && !ContentMatchesName(out.survey, job.output))
        return "输出文件有误：文件内容是 " + FormatWord(out.survey) + " 格式，与文件名 ." +
               Extension(job.output) + " 不符";
    // A track no decoder reads (MEncoder's frame numbers) is no picture or sound.
    for (const auto& s : out.survey.streams) {
        const bool copied = s.kind == StreamKind::Video ? line.copyVideo : line.copyAudio;
        if ((s.kind == StreamKind::Video || s.kind == StreamKind::Audio) && !s.codecKnown && !copied)
            return "输出文件有误：含有无法读取的" + KindName(s.kind) + "流";
    }

    if (out.survey.picture || picture) {
        if (!out.survey.counted || out.video.fewestPackets > 0) return {};
        return "输出文件不完整：没有图像";
    }

    Judged j;
    const bool judgeKinds = line.readable && !line.choosesStreams && muxer.known;
    if (judgeKinds && src.video.present && !line.noVideo && muxer.video && !out.video.present)
        j.missing.push_back("没有视频");
    if (judgeKinds && src.audio.present && !line.noAudio && muxer.audio && !out.audio.present)
        j.missing.push_back("没有音频");

    Judged streams = JudgeStreams(line, job, out, src);
    if (!streams.Empty() && src.survey.opened) {
        media::SurveyRequest packets;
        packets.packets = media::PacketCount::Read;
        packets.windowFrom = line.start;
        packets.windowTo = line.length ? line.start + *line.length : 0;
        src = SurveySource(job, packets);
        streams = JudgeStreams(line, job, out, src);
    }
    j.missing.insert(j.missing.end(), streams.missing.begin(), streams.missing.end());
    j.wrong.insert(j.wrong.end(), streams.wrong.begin(), streams.wrong.end());

    if (judgeMotion && out.video.present && !streams.Failed(StreamKind::Video) && HeldPicture(job, line, geometry, out))
        j.wrong.push_back("视频画面静止不动");
    return Verdict(j);
}

}  // namespace vyx::engine
