// Shared pieces of the picture tests: the engine's private state where a
// test plays the host, a recorder of events, and picture-file readers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/status/engine_status.h"
#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

namespace vyx::testing::pictures {

// Settings are never written, but keep them out of the user's folder.
inline void PrivateConfigHome(const TempDir& dir) { ::setenv("VYX_CONFIG_HOME", dir.path().c_str(), 1); }

struct EventLog {
    std::vector<std::string> lines;
    explicit EventLog(engine::IEngine& e) {
        e.StatusChange.Connect([this](int s, const std::string& t) {
            lines.push_back(engine::GetStatusString(s) + ":" + t);
        });
        e.ProgressChange.Connect([this](int v, int m, int, const std::string&, const std::string&, bool) {
            lines.push_back("Progress:" + std::to_string(v) + "/" + std::to_string(m));
        });
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The first value of the first quantisation table of a JPEG (luminance DC):
// libjpeg scales 16 by the quality (1 at 100, 5 at 85, 16 at 50).
inline int JpegFirstQuantValue(const std::vector<std::uint8_t>& b) {
    for (std::size_t i = 2; i + 5 < b.size();) {
        if (b[i] != 0xFF) return -1;
        const int marker = b[i + 1];
        const std::size_t len = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        if (marker == 0xDB) return b[i + 5];
        if (marker == 0xDA) return -1;
        i += 2 + len;
    }
    return -1;
}

inline std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// SamplesPerPixel (tag 277) of the first directory of a little-endian TIFF;
// -1 when absent. The picture readers always hand TIFF back with alpha.
inline int TiffSamplesPerPixel(const std::vector<std::uint8_t>& b) {
    if (b.size() < 8 || b[0] != 'I' || b[1] != 'I') return -1;
    const std::size_t ifd = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::size_t>(b[7]) << 24);
    if (ifd + 2 > b.size()) return -1;
    const int count = Le16(b, ifd);
    for (int i = 0; i < count; ++i) {
        const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(i);
        if (e + 12 > b.size()) return -1;
        if (Le16(b, e) == 277) return Le16(b, e + 8);
    }
    return -1;
}

}  // namespace vyx::testing::pictures
