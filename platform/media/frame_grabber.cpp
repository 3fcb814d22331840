#include "platform/media/frame_grabber.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/media/frame_buffers.h"
#include "platform/media/media_description.h"
#include "platform/media/media_libraries.h"
#include "platform/media/stream_info.h"

namespace vyx::platform::media {

namespace {

constexpr std::int64_t kNoPts = AV_NOPTS_VALUE;
// A stream that keeps failing is given up instead of being read to its end.
constexpr int kMaxDecodeErrors = 64;
// Decoding starts on one thread: handing each packet to frame threads costs
// more than it saves on frames that decode in a millisecond. After this many
// frames past the keyframe (which costs several later frames and tells
// nothing of them) a stream whose frames cost more CPU than
// kHeavyFrameSeconds each is decoded again from its keyframe on threads when
// the target is far enough for the threads to win back the frames decoded
// twice.
constexpr int kCostSampleFrames = 6;
constexpr double kHeavyFrameSeconds = 0.002;
constexpr double kNearTargetFrames = 48;

double ThreadCpuSeconds() {
    timespec t{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What tells one state of a file from another without reading it.
struct FileStamp {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Nothing for a path that is no regular file.
std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{path, st.st_dev, st.st_ino, st.st_size,
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::atomic<std::size_t> g_probes{0};

// The probes of the files opened last: a file whose stamp is unchanged is
// not probed again (a screenshot after another of the same video).
class ModelCache {
    using StreamModel = FrameGrabber::StreamModel;

public:
    static ModelCache& Get() {
        static ModelCache cache;
        return cache;
    }
    std::shared_ptr<const StreamModel> Find(const FileStamp& stamp) {
        std::lock_guard<std::mutex> hold(lock_);
        for (const auto& e : entries_)
            if (e.first == stamp) return e.second;
        return nullptr;
    }
    void Store(const FileStamp& stamp, std::shared_ptr<const StreamModel> model) {
        if (!model) return;
        std::lock_guard<std::mutex> hold(lock_);
        std::erase_if(entries_, [&](const auto& e) { return e.first.path == stamp.path; });
        entries_.emplace_front(stamp, std::move(model));
        if (entries_.size() > kEntries) entries_.pop_back();
    }

private:
    static constexpr std::size_t kEntries = 8;
    std::mutex lock_;
    std::deque<std::pair<FileStamp, std::shared_ptr<const StreamModel>>> entries_;
};

}  // namespace

struct FrameGrabber::Impl {
    FrameBuffers buffers;  // outlives the decoder: freed after the destructor's body
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* cur = nullptr;   // the frame showing at the last target
    AVFrame* next = nullptr;  // a frame decoded past the last target, kept for the next one
    AVFrame* tmp = nullptr;
    SwsContext* sws = nullptr;
    const AVCodec* codec = nullptr;
    int stream = -1;
    int maxThreads = 1;     // what the decoder may take once its frames prove costly
    bool threaded = false;  // decided: no more switching
    double costlyFrame = kHeavyFrameSeconds;
    bool wantThreads = false;
    double frameSeconds = 0;  // one frame duration, 0 when the stream states no rate
    // Cost of the frames decoded since the first after the last seek, on one thread.
    int costFrames = 0;
    std::int64_t seekTs = 0;
    double costStart = 0;
    bool haveCur = false, haveNext = false;
    bool eof = false;
    std::int64_t lastPts = kNoPts;
    // A packet is sent once the next one is read: only then is it known
    // whether a later packet shows closer to the target.
    AVPacket* held = nullptr;
    bool haveHeld = false;
    // While set, a non-reference frame is skipped when another packet shows
    // after it and still at or before this time: it cannot be the frame
    // showing there. The two times after it count from the start of Advance.
    std::int64_t skipTarget = kNoPts;
    std::int64_t closest = kNoPts;     // the latest showing time at or before skipTarget of a packet sent unskipped
    std::int64_t skippedTop = kNoPts;  // the latest of a packet sent skippable

    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&cur);
        av_frame_free(&next);
        av_frame_free(&tmp);
        av_packet_free(&pkt);
        av_packet_free(&held);
        avcodec_free_context(&dec);
        if (fmt) avformat_close_input(&fmt);
    }

    AVStream* St() const { return fmt->streams[stream]; }

    // Index entries of some containers (MP4) carry decode times, which run
    // ahead of the shown times when frames are reordered: the keyframe entry
    // for a shown time is looked up that much earlier.
    std::int64_t IndexShift() const {
        const AVStream* st = St();
        const AVIndexEntry* first = avformat_index_get_entry(const_cast<AVStream*>(st), 0);
        if (!first || st->start_time == kNoPts || first->timestamp >= st->start_time) return 0;
        return first->timestamp - st->start_time;
    }
    // The index entry of the keyframe that decoding to a shown time starts from.
    const AVIndexEntry* KeyEntry(std::int64_t target) const {
        return avformat_index_get_entry_from_timestamp(St(), target + IndexShift(), AVSEEK_FLAG_BACKWARD);
    }

    std::int64_t PtsOf(const AVFrame* f) {
        std::int64_t p = f->best_effort_timestamp;
        if (p == kNoPts) p = f->pts;
        if (p == kNoPts) p = lastPts == kNoPts ? 0 : lastPts + 1;
        lastPts = p;
        return p;
    }

    void Reset() {
        av_frame_unref(cur);
        av_frame_unref(next);
        haveCur = haveNext = false;
        eof = false;
        lastPts = kNoPts;
        av_packet_unref(held);
        haveHeld = false;
    }

    // Whether the frame held for the target may be older than a skipped one
    // that shows there: every skippable packet must lie before a frame that
    // came out.
    bool MaySkipShowing() const {
        return skippedTop != kNoPts && (!haveCur || cur->best_effort_timestamp < skippedTop);
    }

    // Sends the held packet; `after` is the showing time of the packet read
    // after it (none at the end).
    int SendHeld(std::int64_t after) {
        haveHeld = false;
        bool skippable = false;
        const std::int64_t p = held->pts;
        if (skipTarget != kNoPts && p != kNoPts && p <= skipTarget) {
            skippable = (closest != kNoPts && closest > p) || (after != kNoPts && after > p && after <= skipTarget);
            if (skippable) skippedTop = skippedTop == kNoPts ? p : std::max(skippedTop, p);
            else closest = p;
        }
        dec->skip_frame = skippable ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        const int s = avcodec_send_packet(dec, held);
        av_packet_unref(held);
        return s;
    }

    bool OpenDecoder(int threads) {
        avcodec_free_context(&dec);
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, St()->codecpar) < 0) return false;
        dec->thread_count = threads;
        buffers.Serve(dec);
        return avcodec_open2(dec, codec, nullptr) >= 0;
    }

    // Whether the frames decoded so far say the rest is better done on
    // threads; `target` tells how much is left.
    bool WorthThreads(std::int64_t target) {
        if (threaded || costFrames != kCostSampleFrames + 1) return false;
        if (ThreadCpuSeconds() - costStart < costlyFrame * kCostSampleFrames) {
            threaded = true;  // cheap frames: one thread stays best
            return false;
        }
        const double left = static_cast<double>(target - lastPts) * av_q2d(St()->time_base);
        const double near = frameSeconds > 0 ? kNearTargetFrames * frameSeconds : 2.0;
        return left > near;
    }

    bool SeekTo(std::int64_t ts) {
        seekTs = ts;
        Reset();
        costFrames = 0;
        costStart = ThreadCpuSeconds();
        const int r = av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD);
        if (dec) avcodec_flush_buffers(dec);
        return r >= 0;
    }

    // Whether decoding on from the frame held reaches `target` sooner than
    // a seek would: the keyframe before the target is not after it.
    bool CanContinue(std::int64_t target) {
        if (!haveCur || eof) return haveCur && eof && cur->best_effort_timestamp <= target;
        if (cur->best_effort_timestamp > target) return false;
        const AVIndexEntry* e = KeyEntry(target);
        if (!e) return false;
        return e->timestamp - IndexShift() <= cur->best_effort_timestamp;
    }

    // Decodes on until the frame after `target` shows up (kept in `next`)
    // or the stream ends; `cur` is then the frame showing at the target.
    void Advance(std::int64_t target) {
        closest = skippedTop = kNoPts;
        if (haveNext) {
            if (next->best_effort_timestamp > target) return;
            av_frame_unref(cur);
            av_frame_move_ref(cur, next);
            haveCur = true;
            haveNext = false;
        }
        int errors = 0;
        bool flushing = eof;
        while (!eof) {
            const int r = avcodec_receive_frame(dec, tmp);
            if (r == 0) {
                tmp->best_effort_timestamp = PtsOf(tmp);
                // The sample of the frames' cost starts after the keyframe.
                if (++costFrames == 1) costStart = ThreadCpuSeconds();
                if (WorthThreads(target)) {
                    av_frame_unref(tmp);
                    wantThreads = true;
                    return;
                }
                if (!haveCur || tmp->best_effort_timestamp <= target) {
                    av_frame_unref(cur);
                    av_frame_move_ref(cur, tmp);
                    haveCur = true;
                    if (cur->best_effort_timestamp >= target) return;
                    continue;
                }
                av_frame_move_ref(next, tmp);
                haveNext = true;
                return;
            }
            if (r == AVERROR_EOF) {
                eof = true;
                break;
            }
            if (r != AVERROR(EAGAIN)) {
                if (++errors > kMaxDecodeErrors) break;
                continue;
            }
            if (flushing) {
                eof = true;
                break;
            }
            const int rr = av_read_frame(fmt, pkt);
            if (rr < 0) {
                if (haveHeld) SendHeld(kNoPts);
                avcodec_send_packet(dec, nullptr);
                flushing = true;
                continue;
            }
            if (pkt->stream_index != stream) {
                av_packet_unref(pkt);
                continue;
            }
            const int s = haveHeld ? SendHeld(pkt->pts) : 0;
            av_packet_move_ref(held, pkt);
            haveHeld = true;
            if (s < 0 && s != AVERROR(EAGAIN) && ++errors > kMaxDecodeErrors) break;
        }
    }
};

// What a second grabber of the same file takes over instead of probing it.
struct FrameGrabber::StreamModel {
    AVCodecParameters* par = nullptr;
    int stream = -1;
    AVRational timeBase{0, 1}, avgRate{0, 1}, rRate{0, 1};
    std::int64_t startTime = kNoPts;
    double duration = 0;
    ~StreamModel() { avcodec_parameters_free(&par); }
};

std::shared_ptr<const FrameGrabber::StreamModel> FrameGrabber::Model() const {
    if (!impl_ || !impl_->fmt || impl_->stream < 0) return nullptr;
    auto model = std::make_shared<StreamModel>();
    const AVStream* st = impl_->St();
    model->par = avcodec_parameters_alloc();
    if (!model->par || avcodec_parameters_copy(model->par, st->codecpar) < 0) return nullptr;
    model->stream = impl_->stream;
    model->timeBase = st->time_base;
    model->avgRate = st->avg_frame_rate;
    model->rRate = st->r_frame_rate;
    model->startTime = st->start_time;
    model->duration = duration_;
    return model;
}

std::unique_ptr<FrameGrabber> FrameGrabber::Open(const std::string& path, int decoderThreads) {
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) return nullptr;
    ModelCache& cache = ModelCache::Get();
    std::unique_ptr<FrameGrabber> g = OpenFile(path, decoderThreads, cache.Find(*stamp));
    if (g && g->probed_) cache.Store(*stamp, g->Model());
    return g;
}

std::size_t FrameGrabber::Probes() { return g_probes.load(); }

std::unique_ptr<FrameGrabber> FrameGrabber::Open(const std::string& path, int decoderThreads,
                                                 const std::shared_ptr<const StreamModel>& model) {
    if (!StampOf(path)) return nullptr;
    return OpenFile(path, decoderThreads, model);
}

std::unique_ptr<FrameGrabber> FrameGrabber::OpenFile(const std::string& path, int decoderThreads,
                                                     const std::shared_ptr<const StreamModel>& model) {
    if (!LoadMediaLibraries()) return nullptr;
    QuietLibavLog();
    std::unique_ptr<FrameGrabber> g(new FrameGrabber());
    g->impl_ = std::make_unique<Impl>();
    Impl& m = *g->impl_;
    if (avformat_open_input(&m.fmt, path.c_str(), nullptr, nullptr) < 0) {
        m.fmt = nullptr;
        return nullptr;
    }
    // The model's stream, when the file's header shows the same one: the
    // probe's findings are copied over instead of probing again.
    bool modelled = false;
    if (model && model->par && model->stream >= 0 && static_cast<unsigned>(model->stream) < m.fmt->nb_streams) {
        AVStream* s = m.fmt->streams[model->stream];
        if (s->codecpar->codec_id == model->par->codec_id && av_cmp_q(s->time_base, model->timeBase) == 0 &&
            avcodec_parameters_copy(s->codecpar, model->par) >= 0) {
            s->start_time = model->startTime;
            s->avg_frame_rate = model->avgRate;
            s->r_frame_rate = model->rRate;
            m.stream = model->stream;
            modelled = true;
        }
    }
    if (!modelled) {
        ++g_probes;
        g->probed_ = true;
        if (FindStreamInfo(m.fmt) < 0) return nullptr;
        // Cover art of sound files is no video.
        for (unsigned i = 0; i < m.fmt->nb_streams; ++i) {
            const AVStream* s = m.fmt->streams[i];
            if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
            if (s->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
            if (s->codecpar->width <= 0 || s->codecpar->height <= 0) continue;
            if (!avcodec_find_decoder(s->codecpar->codec_id)) continue;
            m.stream = static_cast<int>(i);
            break;
        }
    }
    if (m.stream < 0) return nullptr;
    const AVStream* st = m.St();
    m.codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!m.codec) return nullptr;
    g->SetDecoderThreads(decoderThreads);
    if (!m.OpenDecoder(1)) return nullptr;
    m.pkt = av_packet_alloc();
    m.held = av_packet_alloc();
    m.cur = av_frame_alloc();
    m.next = av_frame_alloc();
    m.tmp = av_frame_alloc();
    if (!m.pkt || !m.held || !m.cur || !m.next || !m.tmp) return nullptr;

    const AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate
                                                                                      : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) m.frameSeconds = 1 / av_q2d(rate);
    g->width_ = st->codecpar->width;
    g->height_ = st->codecpar->height;
    if (modelled) {
        g->duration_ = model->duration;
    } else if (m.fmt->duration != kNoPts && m.fmt->duration > 0) {
        g->duration_ = static_cast<double>(m.fmt->duration) / AV_TIME_BASE;
    } else if (st->duration != kNoPts && st->duration > 0) {
        g->duration_ = static_cast<double>(st->duration) * av_q2d(st->time_base);
    }
    return g;
}

FrameGrabber::~FrameGrabber() = default;

void FrameGrabber::SetDecoderThreads(int threads) {
    if (!impl_) return;
    impl_->maxThreads = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    impl_->threaded = impl_->maxThreads <= 1;
}

void FrameGrabber::SetCostlyFrameSeconds(double seconds) {
    if (impl_ && std::isfinite(seconds)) impl_->costlyFrame = std::max(0.0, seconds);
}

double FrameGrabber::SettledTime(double seconds, double duration) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (duration > 0 && seconds > duration) seconds = duration;
    return seconds;
}

void FrameGrabber::Seek(double seconds) { position_ = SettledTime(seconds, duration_); }

bool FrameGrabber::DecodeTo(std::int64_t target) {
    Impl& m = *impl_;
    // Decodes on to the target; costly frames are decoded again from their
    // keyframe on threads.
    auto advance = [&](bool skip) {
        m.skipTarget = skip ? target : kNoPts;
        m.Advance(target);
        if (m.wantThreads) {
            m.wantThreads = false;
            m.threaded = true;
            if (m.OpenDecoder(m.maxThreads) || m.OpenDecoder(1)) {
                m.SeekTo(m.seekTs);
                m.Advance(target);
            }
        }
        m.skipTarget = kNoPts;
        return m.dec != nullptr;
    };
    if (!m.dec) return false;
    if (!m.CanContinue(target)) m.SeekTo(target);
    if (!advance(skipNonReference_)) return false;
    if (m.MaySkipShowing()) {
        // A frame that should have come out after a skipped one did not (a
        // broken frame, or times out of order): decode every frame instead.
        m.SeekTo(target);
        if (!advance(false)) return false;
    }
    if (!m.haveCur) {
        // The seek may land past every keyframe before the target (files
        // without an index): decode from the very start instead.
        const AVStream* st = m.St();
        m.SeekTo(st->start_time == kNoPts ? 0 : st->start_time);
        if (!advance(false)) return false;
    }
    return m.haveCur;
}

std::optional<double> FrameGrabber::KeyframeBefore(double seconds) const {
    if (!impl_ || !std::isfinite(seconds)) return std::nullopt;
    const AVStream* st = impl_->St();
    const double tb = av_q2d(st->time_base);
    if (!(tb > 0)) return std::nullopt;
    if (seconds < 0) seconds = 0;
    if (duration_ > 0 && seconds > duration_) seconds = duration_;
    const std::int64_t start = st->start_time == kNoPts ? 0 : st->start_time;
    const double ticks = std::floor(seconds / tb + 1e-6);
    if (ticks > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) return std::nullopt;
    const AVIndexEntry* e = impl_->KeyEntry(start + static_cast<std::int64_t>(ticks));
    if (!e) return std::nullopt;
    return std::max(0.0, static_cast<double>(e->timestamp - impl_->IndexShift() - start) * tb);
}

draw::DibPtr FrameGrabber::Grab(int width, int height) {
    if (!impl_) return nullptr;
    Impl& m = *impl_;
    const AVStream* st = m.St();
    const double tb = av_q2d(st->time_base);
    if (!(tb > 0)) return nullptr;
    const std::int64_t start = st->start_time == kNoPts ? 0 : st->start_time;
    const double ticks = std::floor(position_ / tb + 1e-6);
    if (ticks > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) return nullptr;
    if (!DecodeTo(start + static_cast<std::int64_t>(ticks))) return nullptr;

    const AVFrame* f = m.cur;
    if (f->width <= 0 || f->height <= 0) return nullptr;
    if (width <= 0 || height <= 0) {
        width = width_;
        height = height_;
    }
    auto dib = draw::Dib::Create(width, -height);
    if (!dib) return nullptr;
    const int flags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT;
    m.sws = sws_getCachedContext(m.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                 AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    if (!m.sws) return nullptr;
    std::uint8_t* dst[4] = {dib->Bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {dib->Stride(), 0, 0, 0};
    const int rows = sws_scale(m.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    if (rows <= 0) return nullptr;
    dib->MarkDirty();
    return dib;
}

}  // namespace vyx::platform::media
