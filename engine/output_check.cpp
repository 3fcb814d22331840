#include "engine/output_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/media/media_survey.h"

namespace vyx::engine {

namespace output_check {
namespace {

namespace media = platform::media;

// A pair of source pictures this far apart (mean grey levels) shows motion;
// output pictures closer than kStill show one picture held. Coding noise of a
// held picture stays well below kStill, motion of any kind far above kMoving.
constexpr double kMoving = 3.0;
constexpr double kStill = 1.0;
// Places the source's motion is sampled at, and pairs of them compared in the output.
constexpr int kSourcePairs = 3;
constexpr std::size_t kComparedPairs = 2;
// A stream with fewer packets per second of its length than this holds only a token of it.
constexpr double kTokenPacketsPerSecond = 0.5;
// The length asked for may be missed by this much: a frame rate's rounding,
// an audio coder's padding.
constexpr double kToleranceSeconds = 0.5;
constexpr double kToleranceShare = 0.03;

// What a line of ffmpeg or MEncoder says of the file it writes.
struct LineFacts {
    bool readable = false;  // a line of ffmpeg or MEncoder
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
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "12.5", "00:01:02.5" or "1:02": seconds; nothing for anything else.
std::optional<double> TimeText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t colon = text.find(':', at);
        const std::string part = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size() || v < 0) return std::nullopt;
        total = total * 60 + v;
        if (colon == std::string::npos) return total;
        at = colon + 1;
    }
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
}

LineFacts ReadLine(const std::vector<std::string>& args) {
    LineFacts f;
    if (args.empty()) return f;
    std::string tool = Lower(args[0]);
    if (const auto slash = tool.find_last_of('/'); slash != std::string::npos) tool = tool.substr(slash + 1);
    if (tool.find("mencoder") != std::string::npos) {
        f.readable = true;
        ReadMencoderLine(args, f);
    } else if (tool.find("ffmpeg") != std::string::npos) {
        f.readable = true;
        ReadFFmpegLine(args, f);
    }
    return f;
}

bool IsKind(const media::StreamSurvey& s, media::StreamKind k) { return s.kind == k && !s.coverPicture; }

// What the streams of one kind span in a file.
struct KindSpan {
    bool present = false;
    bool timed = false, own = true;
    double start = 0, end = 0;
    std::int64_t fewestPackets = -1;
    double Length() const { return end - start; }
};

KindSpan SpanOf(const media::MediaSurvey& m, media::StreamKind kind) {
    KindSpan k;
    for (const auto& s : m.streams) {
        if (!IsKind(s, kind)) continue;
        if (k.fewestPackets < 0 || s.packets < k.fewestPackets) k.fewestPackets = s.packets;
        k.present = true;
        if (!s.timed) continue;
        k.start = k.timed ? std::min(k.start, s.start) : s.start;
        k.end = k.timed ? std::max(k.end, s.end) : s.end;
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

std::string KindName(media::StreamKind k) { return k == media::StreamKind::Video ? "视频" : "音频"; }

// The last keyframe at or before `t`; 0 when none is known.
double KeyBefore(const std::vector<double>& keys, double t) {
    const auto it = std::upper_bound(keys.begin(), keys.end(), t);
    return it == keys.begin() ? 0.0 : *(it - 1);
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "；") + p;
    return out;
}

}  // namespace
}  // namespace output_check

using namespace output_check;

std::string CheckToolOutput(const OutputCheckJob& job) {
    using media::StreamKind;
    const LineFacts line = ReadLine(job.args);
    const media::MuxerKinds muxer = media::DefaultMuxerKinds(line.format, job.output);

    media::SurveyRequest packets;
    packets.readPackets = true;
    const media::MediaSurvey out = media::SurveyMediaFile(job.output, packets);
    // A file libav cannot open is broken only in a format libav both writes and reads.
    if (!out.opened) return muxer.known && out.formatKnown ? "输出文件无法打开：" + out.error : std::string();

    const KindSpan outVideo = SpanOf(out, StreamKind::Video), outAudio = SpanOf(out, StreamKind::Audio);
    if (out.picture || line.onePicture || muxer.picture) {
        if (outVideo.fewestPackets > 0) return {};
        return "输出文件不完整：没有图像";
    }

    // The source: its streams from its header, and where its video is
    // seen to move, sampled only when the output's motion is to be judged.
    const bool judgeMotion = job.builtLine && line.readable && !line.copyVideo && outVideo.present;
    media::SurveyRequest sampling;
    if (judgeMotion) {
        sampling.samplePairs = kSourcePairs;
        sampling.from = line.start;
        sampling.to = line.length ? line.start + *line.length : 0;
    }
    const media::MediaSurvey src =
        job.source.empty() ? media::MediaSurvey{} : media::SurveyMediaFile(job.source, sampling);
    KindSpan srcVideo = SpanOf(src, StreamKind::Video), srcAudio = SpanOf(src, StreamKind::Audio);
    double total = src.duration;
    if (!src.opened) {
        srcVideo.present = job.sourceVideo > 0;
        srcAudio.present = job.sourceAudio > 0;
        total = job.sourceSeconds;
    } else if (total <= 0) {
        total = std::max(srcVideo.end, srcAudio.end);
    }

    std::vector<std::string> missing, wrong;
    const bool judgeKinds = line.readable && !line.choosesStreams && muxer.known;
    if (judgeKinds && srcVideo.present && !line.noVideo && muxer.video && !outVideo.present) missing.push_back("没有视频");
    if (judgeKinds && srcAudio.present && !line.noAudio && muxer.audio && !outAudio.present) missing.push_back("没有音频");

    // The window of the source the line asked for.
    const bool judgeLength = job.builtLine && line.readable && !line.lengthOpen && !src.durationGuessed && total > 0;
    const double from = line.start;
    const double to = std::min(total, line.length ? from + *line.length : total);
    auto expected = [&](const KindSpan& k) {
        if (!src.opened || !k.timed) return std::max(0.0, to - from);
        return std::max(0.0, std::min(to, k.end) - std::max(from, k.start));
    };
    const bool sourceStill = !src.pictures.empty() && std::all_of(src.pictures.begin(), src.pictures.end(),
                                                                  [](const auto& p) { return p.difference < kStill; });
    const double outLength = std::max(outVideo.timed ? outVideo.Length() : 0.0, outAudio.timed ? outAudio.Length() : 0.0);

    std::vector<StreamKind> failed;
    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        const KindSpan& o = kind == StreamKind::Video ? outVideo : outAudio;
        const KindSpan& s = kind == StreamKind::Video ? srcVideo : srcAudio;
        // A kind the source lacks is judged by nothing here: a cover picture
        // becomes a video stream of one frame.
        if (!o.present || (src.opened && !s.present)) continue;
        // A held picture of a still source may be written as few packets.
        if (kind == StreamKind::Video && sourceStill) continue;
        const double ref = judgeLength && s.present ? expected(s) : outLength;
        if (o.fewestPackets <= 1 || static_cast<double>(o.fewestPackets) < kTokenPacketsPerSecond * ref) {
            missing.push_back(KindName(kind) + "只有 " + std::to_string(o.fewestPackets) + " 个数据包");
            failed.push_back(kind);
        }
    }

    if (judgeLength) {
        // Each kind against its own length in the source where the source's
        // header states it; else the whole output against the whole window,
        // when it holds every kind the source had.
        const bool allKinds = (!srcVideo.present || outVideo.present) && (!srcAudio.present || outAudio.present);
        auto judge = [&](const std::string& what, double length, double asked, bool copied) {
            const double tolerance = kToleranceSeconds + kToleranceShare * asked;
            if (length < asked - tolerance)
                missing.push_back(what + "只有 " + Seconds(length) + " 秒，应有 " + Seconds(asked) + " 秒");
            // A copy that starts inside the source starts at the keyframe before.
            else if (length > asked + tolerance && !(copied && from > 0))
                wrong.push_back((what.empty() ? "时长 " : what + "长 ") + Seconds(length) + " 秒，应为 " + Seconds(asked) + " 秒");
        };
        bool judgedAll = true;
        for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
            const KindSpan& o = kind == StreamKind::Video ? outVideo : outAudio;
            const KindSpan& s = kind == StreamKind::Video ? srcVideo : srcAudio;
            if (!o.present || !s.present) continue;
            if (!src.opened || !s.own || !o.timed) {
                judgedAll = false;
                continue;
            }
            if (std::find(failed.begin(), failed.end(), kind) != failed.end()) continue;
            judge(KindName(kind), o.Length(), expected(s), kind == StreamKind::Video ? line.copyVideo : line.copyAudio);
        }
        if (!judgedAll && allKinds && failed.empty())
            judge("", outLength, std::max(0.0, to - from), line.copyVideo || line.copyAudio);
    }

    // Motion: the output's pictures at the times a source pair moved, the
    // pairs cheapest to reach from the output's keyframes first.
    const bool videoFailed = std::find(failed.begin(), failed.end(), StreamKind::Video) != failed.end();
    if (judgeMotion && !videoFailed) {
        std::vector<media::PicturePair> moving;
        for (const auto& p : src.pictures)
            if (p.difference >= kMoving && p.first >= from) moving.push_back(p);
        auto cost = [&](const media::PicturePair& p) {
            const double t = p.first - from;
            return t - KeyBefore(out.keyframes, t);
        };
        std::sort(moving.begin(), moving.end(), [&](const auto& x, const auto& y) { return cost(x) < cost(y); });
        if (moving.size() > kComparedPairs) moving.resize(kComparedPairs);
        // One pair that moves is enough; a second is tried before a held picture is named.
        bool compared = false, moved = false;
        for (const auto& p : moving) {
            media::SurveyRequest compare;
            compare.keyframes = out.keyframes;
            compare.compare.emplace_back(p.first - from, p.second - from);
            const media::MediaSurvey seen = media::SurveyMediaFile(job.output, compare);
            if (seen.pictures.empty()) continue;
            compared = true;
            if (seen.pictures.front().difference >= kStill) {
                moved = true;
                break;
            }
        }
        if (compared && !moved) wrong.push_back("视频画面静止不动");
    }

    std::string text;
    if (!missing.empty()) text = "输出文件不完整：" + Join(missing);
    if (!wrong.empty()) text += (text.empty() ? "" : "；") + std::string("输出文件有误：") + Join(wrong);
    return text;
}

}  // namespace vyx::engine
