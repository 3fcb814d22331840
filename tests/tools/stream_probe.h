// The codecs, picture size and length of a media file, as ffprobe reads them.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/process/capture.h"

namespace vyx::testing {

struct Probe {
    std::string video, audio;
    int width = 0, height = 0;
    double duration = 0;
};

inline std::string ProbeValue(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    if (at == std::string::npos) return {};
    const auto end = text.find('\n', at);
    return text.substr(at + key.size() + 1, end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
}

inline Probe ProbeFile(const std::string& path) {
    using platform::process::CaptureOutput;
    Probe p;
    platform::process::CaptureOptions options;
    options.spawn.stdinPipe = false;
    const auto streams = [&](const char* kind) {
        return CaptureOutput({"ffprobe", "-v", "error", "-select_streams", kind, "-show_entries",
                              "stream=codec_name,width,height,duration", "-of", "default=nw=1", path},
                             options)
            .output;
    };
    const std::string v = streams("v:0"), a = streams("a:0");
    p.video = ProbeValue(v, "codec_name");
    p.audio = ProbeValue(a, "codec_name");
    p.width = std::atoi(ProbeValue(v, "width").c_str());
    p.height = std::atoi(ProbeValue(v, "height").c_str());
    const std::string f =
        CaptureOutput({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1", path}, options)
            .output;
    // the video's own length where there is video: AAC at 8 kHz pads the
    // audio (and the container) by up to two 128 ms frames
    const std::string own = ProbeValue(v, "duration");
    p.duration = std::atof((p.video.empty() || own.empty() || own == "N/A" ? ProbeValue(f, "duration") : own).c_str());
    return p;
}

}  // namespace vyx::testing
