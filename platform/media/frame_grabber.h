#pragma once
// Still frames of a video file through libavformat, libavcodec and
// libswscale: exact seeking (the frame showing at a time), deterministic
// pixels, no player involved.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/dib.h"

namespace vyx::platform::media {

class FrameGrabber {
public:
    // nullptr when the file is missing, no media, or holds no decodable
    // video stream. Decoding runs on the calling thread and moves to at most
    // decoderThreads threads (0: one per core) only for costly frames. A file
    // opened lately whose device, inode, size and modification time are
    // unchanged is not probed again: the grabber takes over that probe.
    static std::unique_ptr<FrameGrabber> Open(const std::string& path, int decoderThreads = 0);
    // Files probed so far by this process.
    static std::size_t Probes();

    // What the probe of this grabber's file found, for further grabbers of
    // the same file: they skip their own probe and give the same frames.
    struct StreamModel;
    std::shared_ptr<const StreamModel> Model() const;
    // A model whose stream the file does not show is ignored (the file is probed).
    static std::unique_ptr<FrameGrabber> Open(const std::string& path, int decoderThreads,
                                              const std::shared_ptr<const StreamModel>& model);
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Native frame size of the video stream in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Seconds; 0 when the file states none.
    double Duration() const { return duration_; }

    // Moves to a time in seconds, kept within 0 .. duration; Position()
    // then reports the time settled on.
    void Seek(double seconds);
    // The time a grabber of a file lasting `duration` seconds settles on
    // when asked for `seconds`.
    static double SettledTime(double seconds, double duration);
    double Position() const { return position_; }

    // The frame showing at Position() (the last frame at or past the end),
    // scaled to width x height (0, 0: native size) as a top-down opaque
    // 32-bit bitmap. nullptr when no frame can be decoded.
    draw::DibPtr Grab(int width = 0, int height = 0);

    // The time (seconds, as Seek takes it) of the keyframe that decoding to
    // `seconds` starts from, by the file's index; nothing without an index.
    // Grabs of times that share a keyframe are cheapest on one grabber.
    std::optional<double> KeyframeBefore(double seconds) const;

    // Non-reference frames that cannot be the one showing at a target (a
    // later packet shows closer to it) are not decoded (on by default); the
    // frames given are the same either way.
    void SetSkipNonReference(bool on) { skipNonReference_ = on; }

    // CPU seconds per frame above which decoding moves to threads (see
    // Open); the frames given are the same either way.
    void SetCostlyFrameSeconds(double seconds);
    // The most threads decoding may move to (0: one per core), as Open
    // takes it; before the first Grab.
    void SetDecoderThreads(int threads);

private:
    FrameGrabber() = default;
    // Open of a path already known to be a regular file.
    static std::unique_ptr<FrameGrabber> OpenFile(const std::string& path, int decoderThreads,
                                                  const std::shared_ptr<const StreamModel>& model);
    struct Impl;
    bool DecodeTo(std::int64_t target);
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    double duration_ = 0;
    double position_ = 0;
    bool skipNonReference_ = true;
    bool probed_ = false;  // opened by its own probe, not a model's
};

}  // namespace vyx::platform::media
