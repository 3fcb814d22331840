#include "platform/media/media_description.h"

#include "platform/media/media_libraries.h"
#include "platform/media/stream_info.h"
#include "platform/runtime/bounded_call.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace vyx::platform::media {

namespace {

// The lines of this thread's description while it is being made, and what
// the tool's own log routine keeps between lines: the prefix state, the last
// line and how often it came again.
struct Capturing {
    std::string* out = nullptr;
    int prefix = 1;
    std::string previous;
    int repeated = 0;
};
thread_local Capturing t_capture;

// Lines of the thread describing a file are kept as ffmpeg writes them (info
// and above, 1024 bytes at most, control characters as "?", a repeated line
// counted); every other line goes where libav's lines go by default.
void Capture(void* ptr, int level, const char* fmt, va_list vl) {
    Capturing& c = t_capture;
    if (!c.out) {
        av_log_default_callback(ptr, level, fmt, vl);
        return;
    }
    if (level > AV_LOG_INFO) return;
    char buffer[1024];
    va_list copy;
    va_copy(copy, vl);
    const int wasPrefix = c.prefix;
    av_log_format_line2(ptr, level, fmt, copy, buffer, sizeof buffer, &c.prefix);
    va_end(copy);
    std::string line(buffer);
    for (char& ch : line) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x08 || (u > 0x0D && u < 0x20)) ch = '?';
    }
    if (wasPrefix && !line.empty() && line == c.previous && line.back() != '\r') {
        ++c.repeated;
        return;
    }
    if (c.repeated > 0) {
        *c.out += "    Last message repeated " + std::to_string(c.repeated) + " times\n";
        c.repeated = 0;
    }
    c.previous = line;
    *c.out += line;
}

struct CaptureScope {
    explicit CaptureScope(std::string& out) {
        t_capture = Capturing{};
        t_capture.out = &out;
    }
    ~CaptureScope() { t_capture = Capturing{}; }
};

// Asked by libav between its steps: the caller stopped waiting.
int Interrupted(void* abandoned) { return static_cast<std::atomic<bool>*>(abandoned)->load() ? 1 : 0; }

// The callback is global: set again each time, as a player library may have
// put its own in place meanwhile. Only the setting is shared: the lines go to
// the calling thread's own text, so a reading that hangs in the kernel holds
// up no other.
void UseCapture() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    av_log_set_callback(Capture);
}

// A context whose reading gives up once the caller stopped waiting.
AVFormatContext* InterruptibleContext(const std::shared_ptr<std::atomic<bool>>& abandoned) {
    AVFormatContext* ic = avformat_alloc_context();
    if (!ic) return nullptr;
    ic->flags |= AVFMT_FLAG_NONBLOCK;
    ic->interrupt_callback.callback = Interrupted;
    ic->interrupt_callback.opaque = abandoned.get();
    return ic;
}

std::optional<std::string> DescribeNow(const std::string& path, const std::shared_ptr<std::atomic<bool>>& abandoned) {
    UseCapture();
    std::string out;
    {
        CaptureScope scope(out);
        AVFormatContext* ic = InterruptibleContext(abandoned);
        if (!ic) return std::nullopt;
        // As ffmpeg opens its inputs: every program of a transport stream.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
        const int err = avformat_open_input(&ic, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (err < 0) {
            char text[AV_ERROR_MAX_STRING_SIZE] = {};
            if (av_strerror(err, text, sizeof text) < 0) std::snprintf(text, sizeof text, "Error number %d", err);
            av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", path.c_str(), text);
            return out;
        }
        if (FindStreamInfo(ic) < 0) {
            av_log(nullptr, AV_LOG_FATAL, "%s: could not find codec parameters\n", path.c_str());
            if (ic->nb_streams == 0) {
                avformat_close_input(&ic);
                return out;
            }
        }
        av_dump_format(ic, 0, path.c_str(), 0);
        avformat_close_input(&ic);
        av_log(nullptr, AV_LOG_FATAL, "At least one output file must be specified\n");
    }
    // A line of the dump missing: another callback took the lines.
    if (out.find("Input #") == std::string::npos) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> DescribeMediaFile(const std::string& path, bool* timedOut, std::chrono::milliseconds wait) {
    if (timedOut) *timedOut = false;
    if (!LoadMediaLibraries()) return std::nullopt;
    // On a thread of its own: opening a pipe, or a file on a share that
    // stopped answering, blocks in the kernel where no interrupt reaches.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    std::optional<std::optional<std::string>> r = runtime::CallWithin<std::optional<std::string>>(
        wait, [path, abandoned] { return DescribeNow(path, abandoned); }, abandoned);
    if (r) return std::move(*r);
    if (timedOut) *timedOut = true;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(AVERROR(ETIMEDOUT), text, sizeof text);
    return path + ": " + text + "\n";
}

namespace {

// The length of stream `index` from its packets: the frames over the frame
// rate, or the packets' own durations where no rate is known.
double CountedLength(AVFormatContext* ic, int index, double frameRate) {
    const AVRational tb = ic->streams[index]->time_base;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return 0;
    std::int64_t frames = 0, ticks = 0;
    while (av_read_frame(ic, pkt) >= 0) {
        if (pkt->stream_index == index) {
            ++frames;
            if (pkt->duration > 0) ticks += pkt->duration;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    if (frameRate > 0) return static_cast<double>(frames) / frameRate;
    return ticks > 0 && tb.den > 0 ? static_cast<double>(ticks) * av_q2d(tb) : 0;
}

std::optional<MediaReading> ReadNow(const std::string& path, const std::shared_ptr<std::atomic<bool>>& abandoned) {
    // The library's lines of this reading go nowhere: the tool's description
    // already said what there was to say.
    UseCapture();
    std::string discarded;
    CaptureScope scope(discarded);
    AVFormatContext* ic = InterruptibleContext(abandoned);
    if (!ic) return std::nullopt;
    if (avformat_open_input(&ic, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    MediaReading r;
    if (FindStreamInfo(ic) < 0 || ic->nb_streams == 0) {
        avformat_close_input(&ic);
        return std::nullopt;
    }
    int index = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const bool video = index >= 0;
    if (video) {
        const AVStream* st = ic->streams[index];
        r.width = st->codecpar->width;
        r.height = st->codecpar->height;
        const AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate
                                                                                         : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) r.frameRate = av_q2d(rate);
    } else {
        index = av_find_best_stream(ic, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    }
    if (ic->duration != AV_NOPTS_VALUE && ic->duration > 0) {
        r.duration = static_cast<double>(ic->duration) / AV_TIME_BASE;
    } else if (index >= 0) {
        r.duration = CountedLength(ic, index, video ? r.frameRate : 0);
    }
    avformat_close_input(&ic);
    return r;
}

}  // namespace

std::optional<MediaReading> ReadMediaFile(const std::string& path, std::chrono::milliseconds wait) {
    if (!LoadMediaLibraries()) return std::nullopt;
    // On a thread of its own, as the description is: the source may sit on a
    // share that stopped answering.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    std::optional<std::optional<MediaReading>> r = runtime::CallWithin<std::optional<MediaReading>>(
        wait, [path, abandoned] { return ReadNow(path, abandoned); }, abandoned);
    if (!r) return std::nullopt;
    return std::move(*r);
}

void QuietLibavLog() {
    static const bool once = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)once;
}

bool BannerUsesLinkedAvformat(std::string_view banner) {
    const auto at = banner.find("libavformat");
    if (at == std::string_view::npos || !LoadMediaLibraries()) return false;
    const auto end = banner.find('\n', at);
    std::istringstream line(std::string(banner.substr(at + 11, end == std::string_view::npos ? end : end - at - 11)));
    unsigned a[3] = {}, b[3] = {};
    char dot1 = 0, dot2 = 0, slash = 0, dot3 = 0, dot4 = 0;
    if (!(line >> a[0] >> dot1 >> a[1] >> dot2 >> a[2] >> slash >> b[0] >> dot3 >> b[1] >> dot4 >> b[2])) return false;
    if (dot1 != '.' || dot2 != '.' || slash != '/' || dot3 != '.' || dot4 != '.') return false;
    const unsigned v = avformat_version();
    return b[0] == AV_VERSION_MAJOR(v) && b[1] == AV_VERSION_MINOR(v) && b[2] == AV_VERSION_MICRO(v);
}

}  // namespace vyx::platform::media
