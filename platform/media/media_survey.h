// What a media file holds, read in this process with the libavformat the
// program links: its streams, how many packets each carries and the time they
// span (packets are read, not decoded), and a few decoded pictures that tell
// whether its video moves. Made to judge a file a tool has just written
// against its source without decoding either of them whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyx::platform::media {

enum class StreamKind { Video, Audio, Subtitle, Other };

struct StreamSurvey {
    StreamKind kind = StreamKind::Other;
    std::string codec;
    // Packets that hold data; counted only when the packets were read.
    std::int64_t packets = 0;
    // Seconds from the file's start: the packets' own times when they were
    // read, else the stream's header, else the file's duration.
    double start = 0, end = 0;
    bool timed = false;        // start and end are known
    bool ownLength = false;    // the length is the stream's own, not the file's
    bool coverPicture = false;  // an attached picture (a cover), no video
};

// Two pictures of the main video stream, times in seconds from the file's
// start, and how much they differ: the mean absolute difference of their
// grey levels (0 to 255) on a small copy of each picture.
struct PicturePair {
    double first = 0, second = 0;
    double difference = 0;
};

struct MediaSurvey {
    bool opened = false;
    std::string error;         // libav's reason when the file did not open
    bool formatKnown = false;  // a demuxer of libav takes files of this name or content
    std::string format;        // the demuxer's name
    double duration = 0;       // the file's own, seconds; 0 when it states none
    bool durationGuessed = false;  // worked out from the bit rate: no length to trust
    bool picture = false;      // a still-picture format (one picture per file)
    std::vector<StreamSurvey> streams;
    // The pairs sampled (`samplePairs`) or compared (`compare`) that could be decoded.
    std::vector<PicturePair> pictures;
    // Times of the main video stream's keyframes, when the packets were read.
    std::vector<double> keyframes;
};

struct SurveyRequest {
    bool readPackets = false;
    // Pairs of pictures about half a second apart at this many places spread
    // over [from, to] (to 0: the end), each starting at a keyframe where the
    // file's index shows one, so few frames are decoded.
    int samplePairs = 0;
    double from = 0, to = 0;
    // Pairs of times whose showing pictures are decoded and compared; each
    // is reached from the last of `keyframes` (an earlier survey's) before
    // it, or from the file's index.
    std::vector<std::pair<double, double>> compare;
    std::vector<double> keyframes;
};

// Only a regular file is opened: nothing here waits on a pipe or a device.
MediaSurvey SurveyMediaFile(const std::string& path, const SurveyRequest& request = {});

// The kinds of stream the muxer named `format` (or, when empty, the one
// libav picks for `path`) writes when it is given no choice of streams; a
// cover-picture codec is no video. Nothing is known of a format libav lacks.
struct MuxerKinds {
    bool known = false;
    bool video = false, audio = false;
    bool picture = false;  // writes pictures one per file (image2)
};
MuxerKinds DefaultMuxerKinds(const std::string& format, const std::string& path);

}  // namespace vyx::platform::media
