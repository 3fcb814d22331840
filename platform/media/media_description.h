// What ffmpeg's "-i" says of a file, made in this process by the libavformat
// the program links: the same input dump (container, metadata, duration,
// stream lines) and the same error line, without starting the tool. Only an
// ffmpeg built on this very libavformat prints the same text.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::platform::media {

// The text ffmpeg -i prints for `path` after its banner, lines ended by "\n";
// nothing when the text could not be captured or the media libraries are
// missing (the caller asks the tool).
// The caller waits `wait` at most: a source that does not open by then (a
// pipe without a writer, a stalled share) gives ffmpeg's error line
// "<path>: Connection timed out", with `timedOut` set.
std::optional<std::string> DescribeMediaFile(const std::string& path, bool* timedOut = nullptr,
                                             std::chrono::milliseconds wait = std::chrono::seconds(5));

// What libavformat reads of a file itself: the length (a stream without a
// stated one, such as a raw H.264 stream, has its frames counted), the
// picture size and the frame rate of its video; 0 for what it cannot tell.
// Nothing when the file does not open, or the reading takes longer than `wait`
// (a stalled share).
struct MediaReading {
    double duration = 0;
    int width = 0, height = 0;
    double frameRate = 0;
};
std::optional<MediaReading> ReadMediaFile(const std::string& path,
                                          std::chrono::milliseconds wait = std::chrono::seconds(5));

// Whether an ffmpeg banner names the libavformat this program runs on
// (its "libavformat  59. 27.100 / 59. 27.100" line, the second triple);
// false without the media libraries.
bool BannerUsesLinkedAvformat(std::string_view banner);

// libav's own lines (a broken file's decoding errors) are no longer printed
// by its default routine; the lines DescribeMediaFile captures still come.
void QuietLibavLog();

}  // namespace vyx::platform::media
