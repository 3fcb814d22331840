// Threads that stay for the next batch of work, and leave when idle.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/media/worker_pool.h"

using vyx::platform::media::WorkerPool;

namespace {

// Runs `count` jobs that only finish once all of them run at the same time,
// and gives the threads they ran on.
std::set<std::thread::id> RunTogether(WorkerPool& pool, int count) {
    // The jobs share what they meet at: they may still be leaving it after
    // this thread went on.
    struct Meeting {
        explicit Meeting(int n) : all(n) {}
        std::barrier<> all;
        std::mutex lock;
        std::set<std::thread::id> ids;
    };
    auto meeting = std::make_shared<Meeting>(count + 1);
    for (int i = 0; i < count; ++i) {
        pool.Run([meeting] {
            {
                std::lock_guard<std::mutex> hold(meeting->lock);
                meeting->ids.insert(std::this_thread::get_id());
            }
            meeting->all.arrive_and_wait();
        });
    }
    meeting->all.arrive_and_wait();
    std::lock_guard<std::mutex> hold(meeting->lock);
    return meeting->ids;
}

bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(WorkerPool, JobsNeverWaitForEachOtherAndThreadsAreKeptForTheNext) {
    WorkerPool pool(std::chrono::seconds(30));
    const auto first = RunTogether(pool, 6);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_FALSE(first.count(std::this_thread::get_id()));
    // The six are idle again once their jobs returned; the next six jobs run
    // on them, and two more jobs at once need two new threads.
    ASSERT_TRUE(WaitFor([&] { return pool.Idle() == 6; }));
    const auto second = RunTogether(pool, 8);
    EXPECT_EQ(second.size(), 8u);
    std::size_t kept = 0;
    for (const auto& id : second) kept += first.count(id);
    EXPECT_EQ(kept, 6u);
    EXPECT_TRUE(WaitFor([&] { return pool.Idle() == 8; }));
    EXPECT_EQ(pool.Threads(), 8u);
}

TEST(WorkerPool, IdleThreadsLeaveAndTheDestructorRunsWhatWasHandedOver) {
    {
        WorkerPool pool(std::chrono::milliseconds(20));
        RunTogether(pool, 3);
        EXPECT_TRUE(WaitFor([&] { return pool.Threads() == 0; })) << "idle threads stayed";
        RunTogether(pool, 2);  // the pool still starts threads after they left
    }
    std::atomic<int> ran{0};
    {
        WorkerPool pool(std::chrono::seconds(30));
        for (int i = 0; i < 20; ++i)
            pool.Run([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 20);
}
