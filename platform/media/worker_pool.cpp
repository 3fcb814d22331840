#include "platform/media/worker_pool.h"

#include <system_error>
#include <thread>

namespace vyx::platform::media {

WorkerPool& WorkerPool::Shared() {
    // Never destroyed: idle threads may still wait on it while the process ends.
    static WorkerPool* pool = new WorkerPool(std::chrono::seconds(10));
    return *pool;
}

WorkerPool::WorkerPool(std::chrono::milliseconds idle) : idle_(idle) {}

WorkerPool::~WorkerPool() {
    std::unique_lock<std::mutex> hold(lock_);
    closing_ = true;
    wake_.notify_all();
    left_.wait(hold, [&] { return threads_ == 0; });
}

void WorkerPool::Run(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back(std::move(job));
        // Each waiting thread takes one job: more jobs than that need a new thread.
        if (waiting_ >= jobs_.size()) {
            wake_.notify_one();
            return;
        }
        try {
            std::thread([this] { Serve(); }).detach();
            ++threads_;
            return;
        } catch (const std::system_error&) {
            job = std::move(jobs_.back());
            jobs_.pop_back();
        }
    }
    job();
}

std::size_t WorkerPool::Threads() const {
    std::lock_guard<std::mutex> hold(lock_);
    return threads_;
}

std::size_t WorkerPool::Idle() const {
    std::lock_guard<std::mutex> hold(lock_);
    return waiting_;
}

void WorkerPool::Serve() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        ++waiting_;
        const bool got = wake_.wait_for(hold, idle_, [&] { return !jobs_.empty() || closing_; });
        --waiting_;
        if (!got || jobs_.empty()) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        hold.unlock();
        job();
        job = nullptr;  // what the job holds goes before the thread waits again
        hold.lock();
    }
    --threads_;
    left_.notify_all();
}

}  // namespace vyx::platform::media
