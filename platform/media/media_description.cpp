#include "platform/media/media_description.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdio>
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

}  // namespace

std::optional<std::string> DescribeMediaFile(const std::string& path) {
    // The callback is global: set again each time, as a player library may
    // have put its own in place meanwhile.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    av_log_set_callback(Capture);
    std::string out;
    {
        CaptureScope scope(out);
        AVFormatContext* ic = avformat_alloc_context();
        if (!ic) return std::nullopt;
        ic->flags |= AVFMT_FLAG_NONBLOCK;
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
        if (avformat_find_stream_info(ic, nullptr) < 0) {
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

bool BannerUsesLinkedAvformat(std::string_view banner) {
    const auto at = banner.find("libavformat");
    if (at == std::string_view::npos) return false;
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
