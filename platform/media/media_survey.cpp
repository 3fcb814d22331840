/*
 * Surveys a media file with libavformat and fills one record with its streams, their time spans,
 * packet counts, the main video's keyframe times and a few picture comparisons. The entry point
 * opens the file, takes what the header states, then optionally reads the packets, and last of all
 * decodes pictures. That order matters: packet reading goes on from where opening left the input,
 * while taking pictures seeks about in the same input. Packet times replace header times, and the
 * pictures are then chosen from the keyframes and length that result. Times are seconds from the
 * file's own start.
 */
#include "platform/media/media_survey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/media/media_description.h"
#include "platform/media/media_libraries.h"
#include "platform/media/stream_info.h"

namespace vyx::platform::media {

namespace survey {
namespace {

// AV_NOPTS_VALUE is the lowest 64-bit integer, so a timestamp has to be compared with it before it
// is scaled; otherwise it becomes an enormous negative time.
constexpr std::int64_t kNoTime = AV_NOPTS_VALUE;
// The small grey copy pictures are compared on.
constexpr int kThumbWidth = 64, kThumbHeight = 36;
// Frames one picture away from a keyframe may cost; a picture further from
// its keyframe is not taken.
constexpr int kFramesPerPicture = 300;
// Packets read past a seek before the keyframe it aimed at.
constexpr int kPacketsToKeyframe = 400;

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
    // The size test keeps the comparison's start inside the string; "png_pipe" has 8 letters, so
    // its last 5 are compared from position 3.
    return n == "image2" || (n.size() > 5 && n.compare(n.size() - 5, 5, "_pipe") == 0);
}

// Whether a demuxer of libav names the file's extension (or is named by it).
bool ExtensionKnown(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: in "/a.b/clip" the dot is at 2 and the
    // slash at 4, so the file has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = path.substr(dot + 1);
    if (ext.empty()) return false;
    void* it = nullptr;
    while (const AVInputFormat* f = av_demuxer_iterate(&it)) {
        // The first test takes the whole path and looks its extension up in the demuxer's list;
        // the second compares the bare extension with the demuxer's own comma-separated names,
        // which covers demuxers that list no extensions.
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
        // A failed avformat_open_input leaves the pointer null, so there is nothing to close then.
        if (ic) avformat_close_input(&ic);
    }
    // The container's start is in units of 1/AV_TIME_BASE (microseconds): 1400000 gives 1.4. A
    // file that states none counts as starting at 0.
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

// The clockwise turn the stream's display matrix asks for: 0, 90, 180 or 270.
int RotationOf(AVStream* st) {
    // The matrix belongs to the stream and is not freed here; a stream without one is not turned.
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return 0;
    const double ccw = av_display_rotation_get(matrix);
    if (std::isnan(ccw)) return 0;
    // libav gives the angle counterclockwise, hence the minus sign. The remainder of a negative
    // number is negative in C++, so 4 is added before the second remainder: 90 counterclockwise
    // gives turn -1, then 3, so 270 clockwise. An angle between quarters goes to the nearest one.
    const long turn = std::lround(-ccw / 90.0);
    return static_cast<int>(((turn % 4) + 4) % 4) * 90;
}

// A region of the shown picture as a region of the coded one.
Region CodedRegion(const Region& r, int rotation) {
    // Shown x runs against coded y after a 90 degree clockwise turn, and shown y runs along coded
    // x. The left quarter of the shown picture {0, 0, 0.25, 1} is therefore {0, 0.75, 1, 0.25},
    // the bottom quarter of the coded one. Width and height change places for 90 and 270.
    switch (rotation) {
        case 90: return {r.y, 1 - r.x - r.w, r.h, r.w};
        case 180: return {1 - r.x - r.w, 1 - r.y - r.h, r.w, r.h};
        case 270: return {1 - r.y - r.h, r.x, r.h, r.w};
        default: return r;
    }
}

// The mean absolute step per pixel, 0 to 255: if half of the pixels differ by 10 and the rest
// match, the result is 5. Copies that cannot be compared count as equal.
double Difference(const Thumb& a, const Thumb& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    long total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) total += std::abs(int(a[i]) - int(b[i]));
    return static_cast<double>(total) / static_cast<double>(a.size());
}

// Pictures of one video stream: a keyframe decoded alone, or the picture
// showing at a time, decoded from the keyframe before it. Decoding is made
// cheap (no loop filter, one thread): the pictures only have to tell motion
// from a held picture.
class PictureReader {
public:
    // The format context is borrowed and has to outlive the reader; the decoder, packet, frame and
    // scaler are owned. Each early return leaves ok_ false, so callers must ask Ok() before asking
    // for pictures.
    PictureReader(AVFormatContext* ic, int stream, double fileStart, Region coded)
        : ic_(ic), stream_(stream), start_(fileStart), region_(coded) {
        const AVStream* st = ic_->streams[stream_];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return;
        dec_ = avcodec_alloc_context3(codec);
        if (!dec_ || avcodec_parameters_to_context(dec_, st->codecpar) < 0) return;
        dec_->thread_count = 1;
        dec_->skip_loop_filter = AVDISCARD_ALL;
        dec_->flags2 |= AV_CODEC_FLAG2_FAST;
        if (avcodec_open2(dec_, codec, nullptr) < 0) return;
        pkt_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        // Half a frame is the slack when a picture's time is compared with the time asked for, so
        // rounding between time bases does not miss it. 25 frames a second give 0.02 s, 50 give
        // 0.01 s; an unknown rate is treated as 25.
        halfFrame_ = rate.num > 0 && rate.den > 0 ? 0.5 / av_q2d(rate) : 0.02;
        ok_ = pkt_ && frame_;
    }
    // The libav free functions accept null, so this also cleans up after a constructor that
    // returned halfway.
    ~PictureReader() {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&pkt_);
        avcodec_free_context(&dec_);
    }
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    bool Ok() const { return ok_; }

    // The keyframe at `seconds`, its packet alone decoded.
    std::optional<std::pair<double, Thumb>> Keyframe(double seconds) {
        // The seek also flushes the decoder, which is required here: the previous call ended by
        // draining it, and a drained decoder takes no more packets until it is flushed.
        if (!SeekBefore(seconds)) return std::nullopt;
        onKeys_ = true;
        dec_->skip_frame = AVDISCARD_NONKEY;
        for (int n = 0; n < kPacketsToKeyframe; ++n) {
            if (av_read_frame(ic_, pkt_) < 0) return std::nullopt;
            const bool key = pkt_->stream_index == stream_ && (pkt_->flags & AV_PKT_FLAG_KEY);
            const std::int64_t ts = pkt_->pts != kNoTime ? pkt_->pts : pkt_->dts;
            // The seek may land on an earlier keyframe than the one wanted. At 25 frames a second
            // and a target of 10.0, a keyframe at 8.0 is passed over and one at 9.99 is taken. A
            // keyframe packet without any timestamp is accepted, and its picture is reported at
            // the time asked for.
            if (!key || (ts != kNoTime && Time(ts) + halfFrame_ < seconds)) {
                av_packet_unref(pkt_);
                continue;
            }
            const int sent = avcodec_send_packet(dec_, pkt_);
            av_packet_unref(pkt_);
            if (sent < 0) return std::nullopt;
            avcodec_send_packet(dec_, nullptr);  // the decoder gives back what it holds
            if (avcodec_receive_frame(dec_, frame_) < 0) return std::nullopt;
            Thumb thumb;
            if (!MakeThumb(thumb)) return std::nullopt;
            return std::make_pair(ts != kNoTime ? Time(ts) : seconds, std::move(thumb));
        }
        return std::nullopt;
    }

    // The picture showing at `seconds` (or the first after it; the last of
    // the file for a time past its end), with its time.
    std::optional<std::pair<double, Thumb>> At(double seconds) {
        // Onward from the last picture when it is the nearer start.
        const bool onward = last_ && *last_ < seconds && !onKeys_;
        // Going onward needs a target later than the last picture and a decoder that was not last
        // fed keyframes alone; otherwise decoding restarts from a keyframe at or before the
        // target.
        if (!onward && !SeekBefore(seconds)) return std::nullopt;
        onKeys_ = false;
        // Frames that no other frame refers to are skipped to save time. The picture returned may
        // thus be a little later than the target, which is why its real time is returned with it.
        dec_->skip_frame = AVDISCARD_NONREF;
        std::optional<std::pair<double, Thumb>> last;
        // The limit counts frames the decoder gives out, those without a time included. If none is
        // skipped, 300 frames reach 12 s at 25 frames a second.
        for (int n = 0; n < kFramesPerPicture; ++n) {
            if (!NextFrame()) return last;
            std::int64_t pts = frame_->best_effort_timestamp;
            if (pts == kNoTime) pts = frame_->pts;
            if (pts == kNoTime) continue;
            const double t = Time(pts);
            last_ = t;
            // A picture is made only where it may be the one returned.
            if (t + halfFrame_ < seconds && !eof_) continue;
            // Once the input has ended, each remaining frame may be the file's last, so each is
            // kept in turn; when the frames run out, the latest one answers a time past the end.
            Thumb thumb;
            if (!MakeThumb(thumb)) return std::nullopt;
            last = std::make_pair(t, std::move(thumb));
            if (t + halfFrame_ >= seconds) return last;
        }
        return std::nullopt;
    }

private:
    // The inverse of Time(): with a start of 1.4 s and a time base of 1/90000, second 2.0 becomes
    // (2.0 + 1.4) * 90000 = 306000, and Time(306000) is 2.0 again.
    std::int64_t ToStream(double seconds) const {
        return static_cast<std::int64_t>(std::llround((seconds + start_) / av_q2d(ic_->streams[stream_]->time_base)));
    }
    double Time(std::int64_t ts) const { return static_cast<double>(ts) * av_q2d(ic_->streams[stream_]->time_base) - start_; }

    bool SeekBefore(double seconds) {
        // If the index offers nothing for the target, the file's start is tried, from where
        // decoding can still run onward.
        if (av_seek_frame(ic_, stream_, ToStream(std::max(0.0, seconds)), AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(ic_, stream_, ToStream(0), AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Frames and references from the old position must not leak into the new one, and the
        // flush also ends a drain. The end flag and the last time describe the old position, so
        // they are reset with it.
        avcodec_flush_buffers(dec_);
        eof_ = false;
        last_.reset();
        return true;
    }

    bool NextFrame() {
        for (int errors = 0; errors < 64;) {
            // Output is taken before input is given: a packet is sent only after the decoder has
            // said EAGAIN, so it has room for it. One packet may yield no frame or several.
            const int r = avcodec_receive_frame(dec_, frame_);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN)) return false;
            if (eof_) return false;
            const int read = av_read_frame(ic_, pkt_);
            if (read < 0) {
                // The null packet starts the drain, and the loop goes on to collect the frames
                // still held back. The flag keeps the input from being read again after that.
                eof_ = true;
                avcodec_send_packet(dec_, nullptr);
                continue;
            }
            // A damaged packet is dropped and decoding goes on, until 64 packets have been refused
            // in one call.
            if (pkt_->stream_index == stream_ && avcodec_send_packet(dec_, pkt_) < 0) ++errors;
            av_packet_unref(pkt_);
        }
        return false;
    }

    // The region asked for, scaled to the grey thumb: each plane starts at
    // the region's corner, the corner kept on whole chroma samples.
    bool MakeThumb(Thumb& out) {
        const int W = frame_->width, H = frame_->height;
        if (W <= 0 || H <= 0) return false;
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame_->format));
        if (!desc) return false;
        int x = 0, y = 0, w = W, h = H;
        // Plane pointers can be moved only where pixels are whole bytes in memory. A palette sits
        // in the second plane, bitstream formats pack pixels below a byte, and hardware frames
        // hold no such planes, so these are scaled whole.
        const bool cuttable = !(desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL));
        if (cuttable) {
            const int ax = 1 << desc->log2_chroma_w, ay = 1 << desc->log2_chroma_h;
            // Integer division rounds the corner down to a chroma sample: with W 1000, a share of
            // 0.3335 and chroma at half width, 333 becomes 332. The clamps leave at least one
            // pixel of width and height inside the frame.
            x = std::clamp(static_cast<int>(region_.x * W) / ax * ax, 0, W - 1);
            y = std::clamp(static_cast<int>(region_.y * H) / ay * ay, 0, H - 1);
            w = std::clamp(static_cast<int>(std::lround(region_.w * W)), 1, W - x);
            h = std::clamp(static_cast<int>(std::lround(region_.h * H)), 1, H - y);
        }
        const std::uint8_t* planes[4] = {};
        int steps[4] = {1, 1, 1, 1};
        // The step is the distance in bytes between neighbouring samples of a plane. In NV12 the
        // second plane holds two interleaved chroma values, so its step is 2: x 332 is chroma
        // sample 166, at byte 332. A fourth plane (alpha) has full size, so its corner is not
        // halved.
        for (int c = 0; c < desc->nb_components; ++c) steps[desc->comp[c].plane] = std::max(1, desc->comp[c].step);
        const bool yuv = !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        for (int p = 0; p < 4 && frame_->data[p]; ++p) {
            const bool chroma = yuv && (p == 1 || p == 2);
            const int px = chroma ? x >> desc->log2_chroma_w : x, py = chroma ? y >> desc->log2_chroma_h : y;
            planes[p] = frame_->data[p] + static_cast<std::ptrdiff_t>(py) * frame_->linesize[p] +
                        static_cast<std::ptrdiff_t>(px) * steps[p];
        }
        // The scaler is reused while size and format stay the same; otherwise the call frees the
        // old one, so the result must always be stored back in sws_.
        sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame_->format), kThumbWidth, kThumbHeight,
                                    AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        out.assign(static_cast<std::size_t>(kThumbWidth) * kThumbHeight, 0);
        std::uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
        int strides[4] = {kThumbWidth, 0, 0, 0};
        // The frame's own line sizes still apply, since the moved pointers step through the rows
        // of the full frame. Anything short of 36 rows written is a failure.
        return sws_scale(sws_, planes, frame_->linesize, 0, h, dst, strides) == kThumbHeight;
    }

    AVFormatContext* ic_;
    int stream_;
    double start_;
    Region region_;
    AVCodecContext* dec_ = nullptr;
    AVPacket* pkt_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    double halfFrame_ = 0.02;
    std::optional<double> last_;  // time of the last picture decoded since the last seek
    bool onKeys_ = false;         // the decoder was last given keyframes alone
    // Set once the input is used up and the decoder is draining; cleared by the next seek.
    bool eof_ = false;
    bool ok_ = false;
};

void ReadPackets(const Input& in, const SurveyRequest& request, MediaSurvey& survey, int video) {
    AVFormatContext* ic = in.ic;
    const double base = in.Start();
    const unsigned n = ic->nb_streams;
    // The two limits start crossed, so a stream that never gets a timed packet keeps first > last
    // and is marked untimed below.
    std::vector<std::int64_t> first(n, std::numeric_limits<std::int64_t>::max());
    std::vector<std::int64_t> last(n, std::numeric_limits<std::int64_t>::min());
    std::vector<std::int64_t> previous(n, kNoTime);
    const double windowTo = request.windowTo > 0 ? request.windowTo : std::numeric_limits<double>::max();
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return;
    // Times from the container's index give way to those of the packets, so that no keyframe is
    // listed twice.
    survey.keyframes.clear();
    while (av_read_frame(ic, pkt) >= 0) {
        const int s = pkt->stream_index;
        // A stream can first turn up while packets are read; it has no entry in these vectors or
        // in the survey, so its packets are passed over.
        if (s >= 0 && static_cast<unsigned>(s) < n && pkt->size > 0) {
            ++survey.streams[s].packets;
            const std::int64_t ts = pkt->pts != kNoTime ? pkt->pts : pkt->dts;
            if (ts != kNoTime) {
                // A packet without a duration lasts as long as the step before it.
                std::int64_t length = pkt->duration;
                // Packets at 0, 3600 and 7200 without durations give the last one a length of
                // 3600, so the stream ends at 10800. When times step backwards, as with reordered
                // frames, no length is assumed.
                if (length <= 0 && previous[s] != kNoTime && ts > previous[s]) length = ts - previous[s];
                previous[s] = ts;
                first[s] = std::min(first[s], ts);
                last[s] = std::max(last[s], ts + std::max<std::int64_t>(length, 0));
                const double t = static_cast<double>(ts) * av_q2d(ic->streams[s]->time_base) - base;
                // The window takes its start, with a millisecond of slack for rounding, and leaves
                // out its end.
                if (t >= request.windowFrom - 1e-3 && t < windowTo) ++survey.streams[s].windowPackets;
                if (s == video && (pkt->flags & AV_PKT_FLAG_KEY)) survey.keyframes.push_back(t);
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
    survey.counted = survey.read = true;
}

// MP4 and MOV keep every sample's size and time in their tables: the
// header's counts are the packets'. Other containers' packets are read.
bool CountFromHeader(const AVFormatContext* ic, MediaSurvey& survey) {
    if (std::string(ic->iformat->name).find("mp4") == std::string::npos) return false;
    // Every audio and video stream except covers must have both a count and a length of its own.
    // All are checked before anything is written, because after a refusal ReadPackets adds to the
    // packet counts and needs them still at 0.
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        const StreamSurvey& s = survey.streams[i];
        if ((s.kind == StreamKind::Video || s.kind == StreamKind::Audio) && !s.coverPicture &&
            (st->nb_frames <= 0 || !s.ownLength))
            return false;
    }
    for (unsigned i = 0; i < ic->nb_streams; ++i) survey.streams[i].packets = ic->streams[i]->nb_frames;
    survey.counted = true;
    return true;
}

// The main video's keyframes as the container's index lists them.
void IndexedKeyframes(AVFormatContext* ic, int video, double base, MediaSurvey& survey) {
    AVStream* st = ic->streams[video];
    const double tb = av_q2d(st->time_base);
    const int n = avformat_index_get_entries_count(st);
    for (int i = 0; i < n; ++i) {
        const AVIndexEntry* e = avformat_index_get_entry(st, i);
        if (e && (e->flags & AVINDEX_KEYFRAME) && e->timestamp != kNoTime)
            survey.keyframes.push_back(static_cast<double>(e->timestamp) * tb - base);
    }
    std::sort(survey.keyframes.begin(), survey.keyframes.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    survey.keyframes.erase(std::unique(survey.keyframes.begin(), survey.keyframes.end()), survey.keyframes.end());
}

// The first picture of [from, to] against later ones, until one differs by
// `enough`: up to `count` keyframes spread over it, each decoded alone; with
// fewer than two there, the pictures showing at times ever further apart
// (0.5 s, 1.5 s, 3.5 s ... after the first, and its end), decoded onward.
void TakePictures(PictureReader& reader, const SurveyRequest& request, double length, MediaSurvey& survey) {
    const double from = std::max(0.0, request.picturesFrom);
    // An end of 0 means the whole length, and a known length caps any end given. With neither
    // known, `to` stays 0 and no pictures are taken.
    double to = request.picturesTo > 0 ? request.picturesTo : length;
    if (length > 0) to = std::min(to, length);
    if (to <= from) return;
    std::vector<double> keys;
    for (const double k : survey.keyframes)
        if (k >= from - 1e-3 && k <= to + 1e-3) keys.push_back(k);
    std::vector<double> times;
    const bool alone = keys.size() >= 2;
    if (alone) {
        // At least two, since one picture has nothing to be compared with and count - 1 is a
        // divisor below.
        const int count = std::max(2, request.pictureCount);
        for (int i = 0; i < count; ++i) {
            // Spreads the picks evenly with both ends included: 11 keyframes and a count of 4 give
            // indexes 0, 3, 7 and 10. With fewer keyframes than picks an index repeats (2
            // keyframes give 0, 0, 1, 1), and the next line drops the repeats.
            const double k = keys[static_cast<std::size_t>(std::lround(i * double(keys.size() - 1) / (count - 1)))];
            if (times.empty() || times.back() != k) times.push_back(k);
        }
    } else {
        // The last picture starts a frame before the end.
        const double last = std::max(from, to - 0.1);
        // From 0 to 5 s the times are 0, 0.5, 1.5, 3.5 and then 4.9, so a long stretch needs few
        // pictures. The strict comparison keeps the last time from being added twice.
        for (double gap = 0; from + gap < last; gap = gap * 2 + 0.5) times.push_back(from + gap);
        times.push_back(last);
    }
    std::optional<std::pair<double, Thumb>> first;
    for (const double t : times) {
        auto shot = alone ? reader.Keyframe(t) : reader.At(t);
        if (!shot) continue;
        // The first picture that decodes is the reference for all later ones, even if earlier
        // times failed.
        if (!first) {
            first = std::move(shot);
            continue;
        }
        // Two times can lead to the same picture; comparing it with itself would report a
        // difference of 0 and pass for a still video.
        if (shot->first <= first->first) continue;
        const double d = Difference(first->second, shot->second);
        survey.pictures.push_back({first->first, shot->first, d});
        if (request.enough > 0 && d >= request.enough) break;
    }
}

}  // namespace
}  // namespace survey

using namespace survey;

MediaSurvey SurveyMediaFile(const std::string& path, const SurveyRequest& request) {
    MediaSurvey survey;
    // This has to precede every libav call, since those functions are served by the loader.
    if (!LoadMediaLibraries()) {
        survey.error = MediaLibraryProblem();
        return survey;
    }
    QuietLibavLog();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        survey.error = "not a regular file";
        return survey;
    }
    Input in;
    const int err = avformat_open_input(&in.ic, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        survey.error = ErrorText(err);
        // The content gave no answer, so only the file's name can tell whether libav has a demuxer
        // for it.
        survey.formatKnown = ExtensionKnown(path);
        return survey;
    }
    survey.formatKnown = true;
    // A failed probe is accepted as long as the header listed streams; their codec facts may then
    // be incomplete.
    if (const int info = FindStreamInfo(in.ic); info < 0 && in.ic->nb_streams == 0) {
        survey.error = ErrorText(info);
        return survey;
    }
    AVFormatContext* ic = in.ic;
    survey.opened = true;
    survey.format = ic->iformat->name;
    survey.formatExtensions = ic->iformat->extensions ? ic->iformat->extensions : "";
    survey.picture = IsPictureDemuxer(ic->iformat->name);
    survey.duration = ic->duration > 0 ? static_cast<double>(ic->duration) / AV_TIME_BASE : 0;
    survey.durationGuessed = ic->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    const double base = in.Start();
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* s = ic->streams[i];
        StreamSurvey out;
        out.kind = KindOf(s->codecpar->codec_type);
        out.codec = avcodec_get_name(s->codecpar->codec_id);
        out.codecKnown = s->codecpar->codec_id != AV_CODEC_ID_NONE;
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
        // One entry per libav stream in the same order, covers included: the other functions use
        // libav's stream index directly on this vector.
        survey.streams.push_back(out);
    }
    const int video = MainVideo(ic);
    if (video >= 0) {
        AVStream* v = ic->streams[video];
        survey.rotation = RotationOf(v);
        // A quarter turn swaps the sides: 1920x1080 coded with a rotation of 90 is shown as
        // 1080x1920.
        const bool turned = survey.rotation == 90 || survey.rotation == 270;
        survey.width = turned ? v->codecpar->height : v->codecpar->width;
        survey.height = turned ? v->codecpar->width : v->codecpar->height;
        IndexedKeyframes(ic, video, base, survey);
    }
    if (request.packets == PacketCount::Read ||
        (request.packets == PacketCount::HeaderOrRead && !CountFromHeader(ic, survey)))
        ReadPackets(in, request, survey, video);
    if (video >= 0 && request.pictureCount > 0) {
        // The request's region refers to the shown picture, but decoded frames are not turned, so
        // it is mapped to coded coordinates first.
        PictureReader reader(ic, video, base, CodedRegion(request.region, survey.rotation));
        if (reader.Ok()) {
            const StreamSurvey& v = survey.streams[video];
            TakePictures(reader, request, v.timed ? v.end : survey.duration, survey);
        }
    }
    return survey;
}

MuxerKinds DefaultMuxerKinds(const std::string& format, const std::string& path) {
    if (!LoadMediaLibraries()) return {};
    // An empty format is passed as null, which leaves the choice to the path's extension.
    const AVOutputFormat* of = av_guess_format(format.empty() ? nullptr : format.c_str(), path.c_str(), nullptr);
    MuxerKinds k;
    if (!of) return k;
    k.known = true;
    const std::string name = of->name ? of->name : "";
    k.name = name;
    // This must be known before the video test that follows: for a picture muxer a PNG default
    // counts as video, for others it does not.
    k.picture = name == "image2" || name == "image2pipe";
    // An audio muxer that takes a cover names a picture codec for video.
    k.video = of->video_codec != AV_CODEC_ID_NONE && (k.picture || of->video_codec != AV_CODEC_ID_PNG);
    k.audio = of->audio_codec != AV_CODEC_ID_NONE;
    return k;
}

}  // namespace vyx::platform::media
