// Small media files that are whole yet unlike an ordinary clip, made with the
// installed ffmpeg: the kinds of source a check of a converted file has to
// judge right (one picture, a clip of half a second, a still half, a moving
// dot, variable frame rate, silence, a rotation tag, two audio tracks, a
// slideshow, timestamps that start late, a cut-off download).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_media.h"

namespace vyx::testing {

enum class AwkwardMedia {
    Picture,     // a 1280x720 JPEG
    HalfSecond,  // 0.5 s of moving video and sound
    StillLeft,   // 320x120: the left half one colour, the right half moving (4 s)
    MovingDot,   // a grey picture with a 4x4 dot crossing it (4 s)
    Vfr,         // frames at uneven times (Matroska, 4 s)
    Silence,     // 20 s of video with a silent track
    Rotated,     // a 4 s MP4 tagged to be shown turned by 90 degrees
    TwoAudio,    // a 4 s MP4 with two audio tracks, the second of 2 s
    Slideshow,   // two pictures in 10 s (Matroska)
    LateStart,   // a 4 s Matroska whose timestamps start at 30 s
    CutOff,      // the first half of an 8 s Matroska
};

inline bool MakeAwkwardMedia(const std::string& path, AwkwardMedia kind) {
    using W = std::vector<std::string>;
    const W head = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"};
    const std::string moving = "testsrc=size=160x120:rate=25";
    auto run = [&](const W& args, const std::string& out) {
        W a = head;
        a.insert(a.end(), args.begin(), args.end());
        a.push_back(out);
        return RunQuiet(a) == 0 && std::filesystem::exists(out);
    };
    const std::string whole = path + ".whole.mkv";
    switch (kind) {
        case AwkwardMedia::Picture:
            return run({"-f", "lavfi", "-i", "testsrc=size=1280x720", "-frames:v", "1"}, path);
        case AwkwardMedia::HalfSecond:
            return run({"-f", "lavfi", "-i", moving + ":duration=0.5", "-f", "lavfi", "-i", "sine=duration=0.5"}, path);
        case AwkwardMedia::StillLeft:
            return run({"-f", "lavfi", "-i", "color=c=0x336699:size=160x120:rate=25:duration=4", "-f", "lavfi", "-i",
                        moving + ":duration=4", "-filter_complex", "[0:v][1:v]hstack", "-c:v", "libx264", "-preset",
                        "veryfast"},
                       path);
        case AwkwardMedia::MovingDot:
            return run({"-f", "lavfi", "-i", "color=c=gray:size=320x240:rate=25:duration=4", "-f", "lavfi", "-i",
                        "color=c=white:size=4x4:rate=25:duration=4", "-f", "lavfi", "-i", "sine=duration=4",
                        "-filter_complex", "[0:v][1:v]overlay=x='t*60':y=100", "-c:v", "libx264", "-preset",
                        "veryfast"},
                       path);
        case AwkwardMedia::Vfr:
            return run({"-f", "lavfi", "-i", moving + ":duration=4", "-f", "lavfi", "-i", "sine=duration=4", "-vf",
                        "select='lt(mod(n,10),4)'", "-fps_mode", "vfr"},
                       path);
        case AwkwardMedia::Silence:
            return run({"-f", "lavfi", "-i", "color=c=gray:size=160x120:rate=25:duration=20", "-f", "lavfi", "-i",
                        "anullsrc=duration=20", "-shortest"},
                       path);
        case AwkwardMedia::Rotated: {
            // The tag is written on a copy.
            const std::string plain = path + ".plain.mp4";
            const bool made = run({"-f", "lavfi", "-i", moving + ":duration=4", "-f", "lavfi", "-i", "sine=duration=4"},
                                  plain) &&
                              run({"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"}, path);
            std::filesystem::remove(plain);
            return made;
        }
        case AwkwardMedia::TwoAudio:
            return run({"-f", "lavfi", "-i", moving + ":duration=4", "-f", "lavfi", "-i", "sine=duration=4", "-f",
                        "lavfi", "-i", "sine=frequency=880:duration=2", "-map", "0", "-map", "1", "-map", "2"},
                       path);
        case AwkwardMedia::Slideshow:
            return run({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=0.2:duration=10", "-c:v", "libx264"}, path);
        case AwkwardMedia::LateStart:
            return run({"-f", "lavfi", "-i", moving + ":duration=4", "-f", "lavfi", "-i", "sine=duration=4",
                        "-output_ts_offset", "30"},
                       path);
        case AwkwardMedia::CutOff: {
            if (!run({"-f", "lavfi", "-i", moving + ":duration=8", "-f", "lavfi", "-i", "sine=duration=8"}, whole))
                return false;
            std::error_code ec;
            std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::remove(whole);
            if (ec) return false;
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2, ec);
            return !ec;
        }
    }
    return false;
}

}  // namespace vyx::testing
