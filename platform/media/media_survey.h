// What a media file holds, read in this process with the libavformat the
// program links: its streams, how many packets each carries and the time they
// span (from the container's own tables where it keeps them, else by reading
// the packets, never decoding them), and a few pictures that decode alone
// (keyframes) that tell whether its video moves. Made to judge a file a tool
// has just written against its source without decoding either of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyx::platform::media {

enum class StreamKind { Video, Audio, Subtitle, Other };

struct StreamSurvey {
    StreamKind kind = StreamKind::Other;
    std::string codec;
    bool codecKnown = true;  // libav names the codec (MEncoder's frame-number track it does not)
    // Packets that hold data; known only when `MediaSurvey::counted`.
    std::int64_t packets = 0;
    // Of them, those whose time lies in the request's window (read packets only).
    std::int64_t windowPackets = 0;
    // Seconds from the file's start: the packets' own times when they were
    // read, else the stream's header, else the file's duration.
    double start = 0, end = 0;
    bool timed = false;        // start and end are known
    bool ownLength = false;    // the length is the stream's own, not the file's
    bool coverPicture = false;  // an attached picture (a cover), no video
};

// Two pictures of the main video stream, times in seconds from the file's
// start, and how much they differ: the mean absolute difference of their
// grey levels (0 to 255) on a small copy of the region asked for.
struct PicturePair {
    double first = 0, second = 0;
    double difference = 0;
};

// A part of the picture as it is shown (after its rotation tag), in shares
// of its width and height.
struct Region {
    double x = 0, y = 0, w = 1, h = 1;
};

struct MediaSurvey {
    bool opened = false;
    std::string error;         // libav's reason when the file did not open
    bool formatKnown = false;  // a demuxer of libav takes files of this name or content
    std::string format;        // the demuxer's name ("mov,mp4,m4a,3gp,3g2,mj2")
    std::string formatExtensions;  // the extensions the demuxer names, comma-separated
    double duration = 0;       // the file's own, seconds; 0 when it states none
    bool durationGuessed = false;  // worked out from the bit rate: no length to trust
    bool picture = false;      // a still-picture format (one picture per file)
    bool counted = false;      // the streams' packets are counted (header or read)
    bool read = false;         // ... by reading every packet
    // The main video's picture as shown: its size and its rotation tag
    // (clockwise degrees, 0, 90, 180 or 270).
    int width = 0, height = 0, rotation = 0;
    std::vector<StreamSurvey> streams;
    // The first picture asked for against each later one taken.
    std::vector<PicturePair> pictures;
    // Times of the main video stream's keyframes: from the packets when they
    // were read, else from the container's index.
    std::vector<double> keyframes;
};

enum class PacketCount {
    None,          // the header's streams and lengths alone
    HeaderOrRead,  // counts from a container that keeps them (MP4, MOV), else read
    Read,          // every packet read
};

struct SurveyRequest {
    PacketCount packets = PacketCount::None;
    // The window of file times `windowPackets` counts (to 0: the end).
    double windowFrom = 0, windowTo = 0;
    // Up to this many keyframes of the main video spread over [from, to]
    // (to 0: the end), each decoded alone; where fewer than two lie there,
    // pictures decoded onward from its start instead. Taken from `region`.
    int pictureCount = 0;
    double picturesFrom = 0, picturesTo = 0;
    Region region;
    // Pictures stop once one differs from the first by this much (0: all taken).
    double enough = 0;
};

// Only a regular file is opened: nothing here waits on a pipe or a device.
MediaSurvey SurveyMediaFile(const std::string& path, const SurveyRequest& request = {});

// The kinds of stream the muxer named `format` (or, when empty, the one
// libav picks for `path`) writes when it is given no choice of streams; a
// cover-picture codec is no video. Nothing is known of a format libav lacks.
struct MuxerKinds {
    bool known = false;
    std::string name;  // the muxer's name
    bool video = false, audio = false;
    bool picture = false;  // writes pictures one per file (image2)
};
MuxerKinds DefaultMuxerKinds(const std::string& format, const std::string& path);

}  // namespace vyx::platform::media
