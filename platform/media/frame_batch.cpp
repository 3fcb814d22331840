/*
 * Groups the requested times by keyframe, hands the groups to pool workers and collects the
 * finished frames for a caller who waits on them. Start fixes the task list before any worker
 * runs; workers then claim tasks through an atomic counter, decode without the lock and take it
 * only to publish a frame. Take and WaitForMore sleep on the condition those publications signal.
 * Stop raises a flag, and the destructor waits until the last worker has signed off.
 */
#include "platform/media/frame_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

#include "platform/media/frame_grabber.h"
#include "platform/media/worker_pool.h"

namespace vyx::platform::media {

// Indices of the times that decode from one keyframe, in time order, and
// how far past that keyframe the last of them lies. Outside the anonymous
// namespace: FrameBatch::Shared, of a class every file can name, holds them.
struct FrameBatchTask {
    std::vector<std::size_t> frames;
    double span = 0;
};

namespace {

using Task = FrameBatchTask;

// With keyframes at 0 and 10, times {12, 3, 19, 5} sort to indices 1, 3, 0, 2 and form tasks {1,
// 3} with span 5 and {0, 2} with span 9; the second is then put first.
std::vector<Task> PlanTasks(const std::vector<double>& times, const FrameGrabber* grabber) {
    std::vector<std::size_t> order(times.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    std::vector<Task> tasks;
    std::optional<double> lastKey;
    for (std::size_t i : order) {
        const std::optional<double> key = grabber ? grabber->KeyframeBefore(times[i]) : std::nullopt;
        // Without an index every time is a task of its own.
        if (tasks.empty() || !key || !lastKey || *key != *lastKey) tasks.emplace_back();
        tasks.back().frames.push_back(i);
        // Overwritten by each later time, so the last and largest distance stays.
        tasks.back().span = key ? times[i] - *key : times[i];
        lastKey = key;
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.span > b.span; });
    return tasks;
}

}  // namespace

struct FrameBatch::Shared {
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::optional<Frame>> frames;
    // Neighbouring elements share storage, so even writes to different indices need the lock.
    std::vector<bool> done;
    std::size_t decoded = 0;
    std::atomic<bool> stop{false};
    std::vector<Task> tasks;
    std::atomic<std::size_t> nextTask{0};
    int running = 0;  // workers not finished yet
    std::condition_variable finished;
    std::unique_ptr<FrameGrabber> handed;  // for the worker of the first task
};

FrameBatch::FrameBatch(const std::string& path, std::vector<double> times, int width, int height, unsigned workers,
                       const FrameGrabber* plan)
    : shared_(std::make_shared<Shared>()) {
    Start(path, std::move(times), width, height, workers, plan);
}

FrameBatch::FrameBatch(const std::string& path, std::vector<double> times, int width, int height, unsigned workers,
                       std::unique_ptr<FrameGrabber> plan)
    : shared_(std::make_shared<Shared>()) {
    // Must come before Start, whose first worker may pick it up at once.
    shared_->handed = std::move(plan);
    Start(path, std::move(times), width, height, workers, shared_->handed.get());
}

void FrameBatch::Start(const std::string& path, std::vector<double> times, int width, int height, unsigned workers,
                       const FrameGrabber* plan) {
    const std::size_t n = times.size();
    shared_->frames.resize(n);
    shared_->done.assign(n, false);
    // Past this point there is at least one task, so the division by count below is sound.
    if (n == 0) return;
    std::unique_ptr<FrameGrabber> own;
    if (!plan) {
        own = FrameGrabber::Open(path, 1);
        plan = own.get();
    }
    shared_->tasks = PlanTasks(times, plan);
    // The workers' grabbers take over the plan's probe.
    std::shared_ptr<const FrameGrabber::StreamModel> model = plan ? plan->Model() : nullptr;
    own.reset();
    const unsigned cores = workers == 0 ? std::max(1u, std::thread::hardware_concurrency()) : workers;
    const auto count = static_cast<unsigned>(std::min<std::size_t>(cores, shared_->tasks.size()));
    // Fewer tasks than cores: the decoders share the rest, the longest tasks'
    // decoders first.
    const unsigned base = std::max(1u, cores / count), extra = cores > count ? cores % count : 0;
    auto shared = shared_;
    // Set before the first Run, or an early worker could count down to zero while others are still
    // to start.
    shared_->running = static_cast<int>(count);
    for (unsigned w = 0; w < count; ++w) {
        WorkerPool::Shared().Run([shared, path, times, width, height, base, extra, model] {
            std::unique_ptr<FrameGrabber> grabber;
            bool opened = false;
            for (;;) {
                const std::size_t t = shared->nextTask.fetch_add(1);
                if (t >= shared->tasks.size()) break;
                if (!opened && !shared->stop) {
                    const int threads = static_cast<int>(base + (t < extra ? 1 : 0));
                    // Only one worker ever claims task 0, so this needs no lock.
                    if (t == 0 && shared->handed) {
                        grabber = std::move(shared->handed);
                        grabber->SetDecoderThreads(threads);
                    } else {
                        grabber = FrameGrabber::Open(path, threads, model);
                    }
                    // Set even when opening failed: the worker does not try again, and its frames
                    // get no picture.
                    opened = true;
                }
                for (std::size_t i : shared->tasks[t].frames) {
                    Frame f;
                    // After Stop the remaining frames are still marked done, without a picture, so
                    // nobody waiting in Take is left hanging.
                    if (!shared->stop && grabber) {
                        grabber->Seek(times[i]);
                        f.position = grabber->Position();
                        f.picture = grabber->Grab(width, height);
                    }
                    std::lock_guard<std::mutex> hold(shared->lock);
                    shared->frames[i] = std::move(f);
                    shared->done[i] = true;
                    ++shared->decoded;
                    shared->ready.notify_all();
                }
            }
            // Closes the file before signing off, as the destructor may return right after.
            grabber.reset();
            std::lock_guard<std::mutex> hold(shared->lock);
            if (--shared->running == 0) shared->finished.notify_all();
        });
    }
}

FrameBatch::~FrameBatch() {
    Stop();
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->finished.wait(hold, [&] { return shared_->running == 0; });
}

std::size_t FrameBatch::Count() const { return shared_->frames.size(); }

std::optional<FrameBatch::Frame> FrameBatch::Take(std::size_t i, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(shared_->lock);
    if (i >= shared_->frames.size()) return std::nullopt;
    if (!shared_->ready.wait_for(hold, wait, [&] { return shared_->done[i]; })) return std::nullopt;
    std::optional<Frame> f = std::move(shared_->frames[i]);
    // A moved-from optional still holds a value; without the reset a second Take would return a
    // frame with no picture instead of nothing.
    shared_->frames[i].reset();
    return f;
}

std::size_t FrameBatch::Decoded() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->decoded;
}

// Once all frames are decoded, passing the full count waits out the whole time and returns false.
bool FrameBatch::WaitForMore(std::size_t decoded, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(shared_->lock);
    return shared_->ready.wait_for(hold, wait, [&] { return shared_->decoded > decoded; });
}

void FrameBatch::Stop() { shared_->stop = true; }

}  // namespace vyx::platform::media
