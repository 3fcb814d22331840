#include "platform/media/media_survey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include "platform/media/media_description.h"

namespace vyx::platform::media {

namespace survey {
namespace {

constexpr std::int64_t kNoTime = AV_NOPTS_VALUE;
// The small grey copy pictures are compared on.
constexpr int kThumbWidth = 64, kThumbHeight = 36;
// Two pictures of a sampled pair lie this far apart.
constexpr double kPairGap = 0.5;
// Frames one picture may cost; a picture further from its keyframe is not taken.
constexpr int kFramesPerPicture = 300;

using Thumb = std::vector<std::uint8_t>;

StreamKind KindOf(AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_VIDEO: return StreamKind::Video;
        case AVMEDIA_TYPE_AUDIO: return StreamKind::Audio;
        case AVMEDIA_TYPE_SUBTITLE: return StreamKind::Subtitle;
        default: return StreamKind::Other;
    }
}

bool IsPictureDemuxer(const char* name) {
    const std::string n = name ? name : "";
    return n == "image2" || (n.size() > 5 && n.compare(n.size() - 5, 5, "_pipe") == 0);
}

// Whether a demuxer of libav names the file's extension (or is named by it).
bool ExtensionKnown(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = path.substr(dot + 1);
    if (ext.empty()) return false;
    void* it = nullptr;
    while (const AVInputFormat* f = av_demuxer_iterate(&it)) {
        if (f->extensions && av_match_ext(path.c_str(), f->extensions)) return true;
        if (av_match_name(ext.c_str(), f->name)) return true;
    }
    return false;
}

std::string ErrorText(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

struct Input {
    AVFormatContext* ic = nullptr;
    ~Input() {
        if (ic) avformat_close_input(&ic);
    }
    double Start() const { return ic->start_time == kNoTime ? 0.0 : static_cast<double>(ic->start_time) / AV_TIME_BASE; }
};

// The first video stream that is no cover picture; -1 for none.
int MainVideo(const AVFormatContext* ic) {
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

double Difference(const Thumb& a, const Thumb& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    long total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) total += std::abs(int(a[i]) - int(b[i]));
    return static_cast<double>(total) / static_cast<double>(a.size());
}

// Pictures of one video stream at given times. Decoding is made cheap (no
// loop filter, non-reference frames skipped): the pictures only have to tell
// motion from a held picture.
class PictureReader {
public:
    PictureReader(AVFormatContext* ic, int stream, double fileStart, std::vector<double> keyframes)
        : ic_(ic), stream_(stream), start_(fileStart), keyframes_(std::move(keyframes)) {
        const AVStream* st = ic_->streams[stream_];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return;
        dec_ = avcodec_alloc_context3(codec);
        if (!dec_ || avcodec_parameters_to_context(dec_, st->codecpar) < 0) return;
        dec_->thread_count = 1;
        dec_->skip_loop_filter = AVDISCARD_ALL;
        dec_->skip_frame = AVDISCARD_NONREF;
        dec_->flags2 |= AV_CODEC_FLAG2_FAST;
        if (avcodec_open2(dec_, codec, nullptr) < 0) return;
        pkt_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        halfFrame_ = rate.num > 0 && rate.den > 0 ? 0.5 / av_q2d(rate) : 0.02;
        ok_ = pkt_ && frame_;
    }
    ~PictureReader() {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&pkt_);
        avcodec_free_context(&dec_);
    }
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    bool Ok() const { return ok_; }

    // The keyframe decoding to `seconds` starts from: the last known one at
    // or before it, else the index's; nothing when neither tells.
    std::optional<double> KeyframeBefore(double seconds) const {
        if (!keyframes_.empty()) {
            const auto it = std::upper_bound(keyframes_.begin(), keyframes_.end(), seconds + 1e-6);
            if (it == keyframes_.begin()) return std::nullopt;
            return *(it - 1);
        }
        AVStream* st = ic_->streams[stream_];
        const AVIndexEntry* e =
            avformat_index_get_entry_from_timestamp(st, ToStream(seconds), AVSEEK_FLAG_BACKWARD);
        if (!e) return std::nullopt;
        return Time(e->timestamp);
    }

    // The picture showing at `seconds` (or the first after it), with its
    // time. Decoding goes on from the last picture when the target lies in
    // the same stretch after a keyframe; otherwise it starts at the keyframe
    // before the target.
    std::optional<std::pair<double, Thumb>> At(double seconds) {
        const std::optional<double> key = KeyframeBefore(seconds);
        const bool onward = last_ && *last_ <= seconds + halfFrame_ && (!key || *key <= *last_ + halfFrame_);
        if (!onward) {
            if (av_seek_frame(ic_, stream_, ToStream(std::max(0.0, seconds)), AVSEEK_FLAG_BACKWARD) < 0 &&
                av_seek_frame(ic_, stream_, ToStream(0), AVSEEK_FLAG_BACKWARD) < 0)
                return std::nullopt;
            avcodec_flush_buffers(dec_);
            eof_ = false;
            last_.reset();
        }
        for (int n = 0; n < kFramesPerPicture; ++n) {
            if (!NextFrame()) return std::nullopt;
            std::int64_t pts = frame_->best_effort_timestamp;
            if (pts == kNoTime) pts = frame_->pts;
            if (pts == kNoTime) continue;
            const double t = Time(pts);
            last_ = t;
            if (t + halfFrame_ < seconds) continue;
            Thumb thumb;
            if (!MakeThumb(thumb)) return std::nullopt;
            return std::make_pair(t, std::move(thumb));
        }
        return std::nullopt;
    }

private:
    std::int64_t ToStream(double seconds) const {
        return static_cast<std::int64_t>(std::llround((seconds + start_) / av_q2d(ic_->streams[stream_]->time_base)));
    }
    double Time(std::int64_t ts) const { return static_cast<double>(ts) * av_q2d(ic_->streams[stream_]->time_base) - start_; }

    bool NextFrame() {
        for (int errors = 0; errors < 64;) {
            const int r = avcodec_receive_frame(dec_, frame_);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN)) return false;
            if (eof_) return false;
            const int read = av_read_frame(ic_, pkt_);
            if (read < 0) {
                eof_ = true;
                avcodec_send_packet(dec_, nullptr);
                continue;
            }
            if (pkt_->stream_index == stream_ && avcodec_send_packet(dec_, pkt_) < 0) ++errors;
            av_packet_unref(pkt_);
        }
        return false;
    }

    bool MakeThumb(Thumb& out) {
        if (frame_->width <= 0 || frame_->height <= 0) return false;
        sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                    kThumbWidth, kThumbHeight, AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        out.assign(static_cast<std::size_t>(kThumbWidth) * kThumbHeight, 0);
        std::uint8_t* planes[4] = {out.data(), nullptr, nullptr, nullptr};
        int strides[4] = {kThumbWidth, 0, 0, 0};
        return sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) == kThumbHeight;
    }

    AVFormatContext* ic_;
    int stream_;
    double start_;
    std::vector<double> keyframes_;
    AVCodecContext* dec_ = nullptr;
    AVPacket* pkt_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    double halfFrame_ = 0.02;
    std::optional<double> last_;  // time of the last picture decoded since the last seek
    bool eof_ = false;
    bool ok_ = false;
};

void ReadPackets(const Input& in, MediaSurvey& survey, int video) {
    AVFormatContext* ic = in.ic;
    const double base = in.Start();
    const unsigned n = ic->nb_streams;
    std::vector<std::int64_t> first(n, std::numeric_limits<std::int64_t>::max());
    std::vector<std::int64_t> last(n, std::numeric_limits<std::int64_t>::min());
    std::vector<std::int64_t> previous(n, kNoTime);
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return;
    while (av_read_frame(ic, pkt) >= 0) {
        const int s = pkt->stream_index;
        if (s >= 0 && static_cast<unsigned>(s) < n && pkt->size > 0) {
            ++survey.streams[s].packets;
            const std::int64_t ts = pkt->pts != kNoTime ? pkt->pts : pkt->dts;
            if (ts != kNoTime) {
                // A packet without a duration lasts as long as the step before it.
                std::int64_t length = pkt->duration;
                if (length <= 0 && previous[s] != kNoTime && ts > previous[s]) length = ts - previous[s];
                previous[s] = ts;
                first[s] = std::min(first[s], ts);
                last[s] = std::max(last[s], ts + std::max<std::int64_t>(length, 0));
                if (s == video && (pkt->flags & AV_PKT_FLAG_KEY))
                    survey.keyframes.push_back(static_cast<double>(ts) * av_q2d(ic->streams[s]->time_base) - base);
            }
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    std::sort(survey.keyframes.begin(), survey.keyframes.end());
    for (unsigned i = 0; i < n; ++i) {
        StreamSurvey& s = survey.streams[i];
        if (first[i] > last[i]) {
            s.timed = false;
            continue;
        }
        const double tb = av_q2d(ic->streams[i]->time_base);
        s.start = static_cast<double>(first[i]) * tb - base;
        s.end = static_cast<double>(last[i]) * tb - base;
        s.timed = s.ownLength = true;
    }
}

// Pairs of pictures kPairGap apart at `count` places over [from, to]; each
// pair starts at the keyframe before its place when that lies inside the
// range, which costs one frame, else at the place itself.
void SamplePairs(PictureReader& reader, const SurveyRequest& request, double length, MediaSurvey& survey) {
    const double from = std::max(0.0, request.from);
    double to = request.to > 0 ? request.to : length;
    if (length > 0) to = std::min(to, length);
    if (to - from < kPairGap) return;
    const double span = to - from - kPairGap;
    for (int i = 0; i < request.samplePairs; ++i) {
        double place = from + span * (i + 0.5) / request.samplePairs;
        if (const auto key = reader.KeyframeBefore(place); key && *key >= from) place = *key;
        const auto first = reader.At(place);
        if (!first) continue;
        const bool repeated = std::any_of(survey.pictures.begin(), survey.pictures.end(),
                                          [&](const PicturePair& p) { return std::abs(p.first - first->first) < 1e-3; });
        if (repeated) continue;
        const auto second = reader.At(first->first + kPairGap);
        if (!second) continue;
        survey.pictures.push_back({first->first, second->first, Difference(first->second, second->second)});
    }
}

void ComparePairs(PictureReader& reader, const SurveyRequest& request, MediaSurvey& survey) {
    for (const auto& [a, b] : request.compare) {
        const auto first = reader.At(a);
        if (!first) continue;
        const auto second = reader.At(b);
        if (!second) continue;
        survey.pictures.push_back({first->first, second->first, Difference(first->second, second->second)});
    }
}

}  // namespace
}  // namespace survey

using namespace survey;

MediaSurvey SurveyMediaFile(const std::string& path, const SurveyRequest& request) {
    QuietLibavLog();
    MediaSurvey survey;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        survey.error = "not a regular file";
        return survey;
    }
    Input in;
    const int err = avformat_open_input(&in.ic, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        survey.error = ErrorText(err);
        survey.formatKnown = ExtensionKnown(path);
        return survey;
    }
    survey.formatKnown = true;
    if (const int info = avformat_find_stream_info(in.ic, nullptr); info < 0 && in.ic->nb_streams == 0) {
        survey.error = ErrorText(info);
        return survey;
    }
    AVFormatContext* ic = in.ic;
    survey.opened = true;
    survey.format = ic->iformat->name;
    survey.picture = IsPictureDemuxer(ic->iformat->name);
    survey.duration = ic->duration > 0 ? static_cast<double>(ic->duration) / AV_TIME_BASE : 0;
    survey.durationGuessed = ic->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    const double base = in.Start();
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* s = ic->streams[i];
        StreamSurvey out;
        out.kind = KindOf(s->codecpar->codec_type);
        out.codec = avcodec_get_name(s->codecpar->codec_id);
        out.coverPicture = (s->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (s->duration != kNoTime && s->duration > 0) {
            const double tb = av_q2d(s->time_base);
            out.start = s->start_time != kNoTime ? static_cast<double>(s->start_time) * tb - base : 0.0;
            out.end = out.start + static_cast<double>(s->duration) * tb;
            out.timed = out.ownLength = true;
        } else if (survey.duration > 0) {
            out.end = survey.duration;
            out.timed = true;
        }
        survey.streams.push_back(out);
    }
    const int video = MainVideo(ic);
    if (request.readPackets) ReadPackets(in, survey, video);
    if (video >= 0 && (request.samplePairs > 0 || !request.compare.empty())) {
        PictureReader reader(ic, video, base,
                             !request.keyframes.empty() ? request.keyframes : survey.keyframes);
        if (reader.Ok()) {
            const StreamSurvey& v = survey.streams[video];
            SamplePairs(reader, request, v.timed ? v.end : survey.duration, survey);
            ComparePairs(reader, request, survey);
        }
    }
    return survey;
}

MuxerKinds DefaultMuxerKinds(const std::string& format, const std::string& path) {
    const AVOutputFormat* of = av_guess_format(format.empty() ? nullptr : format.c_str(), path.c_str(), nullptr);
    MuxerKinds k;
    if (!of) return k;
    k.known = true;
    const std::string name = of->name ? of->name : "";
    k.picture = name == "image2" || name == "image2pipe";
    // An audio muxer that takes a cover names a picture codec for video.
    k.video = of->video_codec != AV_CODEC_ID_NONE && (k.picture || of->video_codec != AV_CODEC_ID_PNG);
    k.audio = of->audio_codec != AV_CODEC_ID_NONE;
    return k;
}

}  // namespace vyx::platform::media
