#pragma once
// Threads that stay a while after their work, for the next batch of it:
// decoders started on a thread that has decoded before find their memory
// already mapped, where a new thread's would be faulted in again page by page.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace vyx::platform::media {

class WorkerPool {
public:
    // The process's pool; its threads leave after ten idle seconds.
    static WorkerPool& Shared();

    explicit WorkerPool(std::chrono::milliseconds idle);
    // Waits for the jobs handed over and for every thread to leave.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs the job on an idle thread, or on a new one when none is idle: jobs
    // never wait for each other. When no thread can be made, the job runs
    // on the caller's thread before Run returns.
    void Run(std::function<void()> job);
    // Threads alive now (running a job or idle), and those idle.
    std::size_t Threads() const;
    std::size_t Idle() const;

private:
    void Serve();

    const std::chrono::milliseconds idle_;
    mutable std::mutex lock_;
    std::condition_variable wake_, left_;
    std::deque<std::function<void()>> jobs_;
    std::size_t threads_ = 0, waiting_ = 0;
    bool closing_ = false;
};

}  // namespace vyx::platform::media
