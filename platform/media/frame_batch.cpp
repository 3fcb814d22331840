#include "platform/media/frame_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/media/frame_grabber.h"

namespace vyx::platform::media {

struct FrameBatch::Shared {
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::optional<Frame>> frames;
    std::vector<bool> done;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};

FrameBatch::FrameBatch(const std::string& path, std::vector<double> times, int width, int height, unsigned workers)
    : shared_(std::make_shared<Shared>()) {
    const std::size_t n = times.size();
    shared_->frames.resize(n);
    shared_->done.assign(n, false);
    if (n == 0) return;
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, n));
    auto shared = shared_;
    // Each worker takes a block of consecutive times, so its grabber mostly
    // decodes on instead of seeking back.
    for (unsigned w = 0; w < workers; ++w) {
        const std::size_t first = n * w / workers, last = n * (w + 1) / workers;
        shared_->workers.emplace_back([shared, path, times, width, height, first, last] {
            // One decoding thread each: the batch itself is the parallel part.
            std::unique_ptr<FrameGrabber> grabber = FrameGrabber::Open(path, 1);
            for (std::size_t i = first; i < last; ++i) {
                Frame f;
                if (!shared->stop && grabber) {
                    grabber->Seek(times[i]);
                    f.position = grabber->Position();
                    f.picture = grabber->Grab(width, height);
                }
                std::lock_guard<std::mutex> hold(shared->lock);
                shared->frames[i] = std::move(f);
                shared->done[i] = true;
                shared->ready.notify_all();
            }
        });
    }
}

FrameBatch::~FrameBatch() {
    Stop();
    for (std::thread& t : shared_->workers)
        if (t.joinable()) t.join();
}

std::size_t FrameBatch::Count() const { return shared_->frames.size(); }

std::optional<FrameBatch::Frame> FrameBatch::Take(std::size_t i, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(shared_->lock);
    if (i >= shared_->frames.size()) return std::nullopt;
    if (!shared_->ready.wait_for(hold, wait, [&] { return shared_->done[i]; })) return std::nullopt;
    std::optional<Frame> f = std::move(shared_->frames[i]);
    shared_->frames[i].reset();
    return f;
}

void FrameBatch::Stop() { shared_->stop = true; }

}  // namespace vyx::platform::media
