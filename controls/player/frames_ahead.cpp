/*
 * Decodes frames on worker threads and hands them out by index, with one promise and one future
 * per time. The futures exist before any thread starts, and each worker fills its own stride of
 * promises. Destruction makes the workers skip further decoding, then joins them.
 */
#include "controls/player/frames_ahead.h"

#include "platform/media/frame_grabber.h"

namespace vyx::controls::player {

FramesAhead::FramesAhead(std::string path, std::vector<double> times, int width, int height, int workers)
    : path_(std::move(path)), times_(std::move(times)), width_(width), height_(height), promises_(times_.size()) {
    for (auto& p : promises_) futures_.push_back(p.get_future());
    // At least one and at most one worker per time: 10 times with 3 workers give worker 0 the
    // cells 0, 3, 6 and 9.
    const std::size_t n = std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(workers), times_.size()));
    try {
        for (std::size_t w = 0; w < n; ++w) workers_.emplace_back([this, w, n] { Work(w, n); });
    } catch (...) {
        // No thread to be had: the cells without a worker are grabbed here.
        for (std::size_t w = workers_.size(); w < n; ++w) Work(w, n);
    }
}

FramesAhead::~FramesAhead() {
    stop_ = true;
    for (auto& t : workers_) t.join();
}

void FramesAhead::Work(std::size_t first, std::size_t step) {
    std::unique_ptr<platform::media::FrameGrabber> grabber;
    try {
        grabber = platform::media::FrameGrabber::Open(path_);
    } catch (...) {
    }
    for (std::size_t i = first; i < times_.size(); i += step) {
        GrabbedFrame f;
        if (!stop_ && grabber) {
            try {
                grabber->Seek(times_[i]);
                f.position = grabber->Position();
                f.dib = grabber->Grab(width_, height_);
            } catch (...) {
                f.dib.reset();
            }
        }
        // Set even after a failure or a stop, so a waiting Take gets an empty frame instead of
        // blocking.
        promises_[i].set_value(std::move(f));
    }
}

GrabbedFrame FramesAhead::Take(std::size_t i) {
    // get() leaves the future invalid, so a second Take of the same cell returns an empty frame.
    if (i >= futures_.size() || !futures_[i].valid()) return {};
    return futures_[i].get();
}

}  // namespace vyx::controls::player
