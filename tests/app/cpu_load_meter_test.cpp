/*
 * Checks the processor load meter and the /proc/stat parser beneath it. The tests with made-up
 * counters feed the meter from a queue, one text per reading, so the expected load follows from
 * known tick counts; two others read the machine's real counters. The meter measures between
 * readings: Initialize takes the base, and each successful Query gives the load in percent since
 * that base and becomes the next one. A failed reading gives -1.
 */
#include "app/cpu_load_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <deque>

#include <unistd.h>

namespace {

// /proc/stat text for the given per-processor (busy, idle) tick counts.
std::string Stat(const std::vector<std::pair<long, long>>& cpus) {
    // Busy ticks go into the first counter and idle ticks into the fourth, and the total line is
    // the sum over the processors, as in the real file.
    long busy = 0, idle = 0;
    for (auto [b, i] : cpus) busy += b, idle += i;
    std::string s = "cpu  " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\n";
    for (std::size_t n = 0; n < cpus.size(); ++n)
        s += "cpu" + std::to_string(n) + " " + std::to_string(cpus[n].first) + " 0 0 " +
             std::to_string(cpus[n].second) + " 0 0 0 0 0 0\n";
    // Lines after the processor lines, which the parser has to pass over.
    s += "intr 12345\nctxt 999\nbtime 1700000000\n";
    return s;
}

struct Samples {
    std::deque<std::optional<std::string>> queue;
    // The reader points back to this object, so the Samples must outlive the meter. An empty queue
    // acts as a failed reading.
    clsCPUUsage::StatReader Reader() {
        return [this]() -> std::optional<std::string> {
            if (queue.empty()) return std::nullopt;
            auto s = queue.front();
            queue.pop_front();
            return s;
        };
    }
};

TEST(CpuLoadMeter, LoadBetweenTwoReadings) {
    struct Case {
        const char* what;
        std::vector<std::pair<long, long>> before, after;
        std::int32_t load;
    };
    // 100 ticks per second: 50 ticks are 500 ms.
    const std::vector<Case> cases = {
        {"two processors, one busy one idle", {{1000, 1000}, {1000, 1000}}, {{1050, 1000}, {1000, 1050}}, 50},
        {"idle single processor", {{100, 100}}, {{100, 150}}, 0},
        {"busy single processor", {{100, 100}}, {{150, 100}}, 100},
        {"four processors, three busy", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{50, 0}, {50, 0}, {50, 0}, {0, 50}}, 75},
        {"quarter busy single", {{0, 0}}, {{25, 75}}, 25},
    };
    for (const auto& c : cases) {
        Samples s;
        // Initialize takes the first text and Query the second. In the first case 50 of the 100
        // ticks that pass across both processors are idle, which gives 50.
        s.queue = {Stat(c.before), Stat(c.after)};
        clsCPUUsage meter(s.Reader(), 100);
        meter.Initialize();
        EXPECT_EQ(meter.Query(), c.load) << c.what;
    }
}

TEST(CpuLoadMeter, FailedReadingGivesMinusOneAndKeepsBase) {
    Samples s;
    // The two middle readings fail in different ways: one gives no text at all, the other a text
    // that cannot be parsed.
    s.queue = {Stat({{0, 0}}), std::nullopt, std::string("garbage"), Stat({{30, 70}})};
    clsCPUUsage meter(s.Reader(), 100);
    meter.Initialize();
    EXPECT_EQ(meter.Query(), -1);
    EXPECT_EQ(meter.Query(), -1);
    EXPECT_EQ(meter.Query(), 30);  // still measured from the first reading
}

TEST(CpuLoadMeter, EachQueryCoversTheTimeSinceThePrevious) {
    Samples s;
    // The last two texts are equal, so the third Query has an elapsed time of zero to deal with.
    s.queue = {Stat({{0, 0}}), Stat({{100, 0}}), Stat({{100, 100}}), Stat({{100, 100}})};
    clsCPUUsage meter(s.Reader(), 100);
    meter.Initialize();
    EXPECT_EQ(meter.Query(), 100);
    EXPECT_EQ(meter.Query(), 0);
    // No time passed: the previous result stands.
    EXPECT_EQ(meter.Query(), 0);
    meter.Terminate();
}

TEST(CpuLoadMeter, QueryWithoutInitializeStartsFromZero) {
    Samples s;
    s.queue = {Stat({{300, 100}}), Stat({{350, 150}})};
    clsCPUUsage meter(s.Reader(), 100);
    // With no base taken, the first Query measures from zero: 300 busy of 400 ticks is 75. That
    // reading then serves as the base, and 50 of the next 100 ticks are busy.
    EXPECT_EQ(meter.Query(), 75);  // everything since the counters began
    EXPECT_EQ(meter.Query(), 50);
}

TEST(CpuLoadMeter, ReadsTheRealCounters) {
    clsCPUUsage meter;
    meter.Initialize();
    const auto load = meter.Query();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

// Only the cpu lines are read, every one of them.
TEST(CpuLoadMeter, ReadsTheCpuLinesOfTheRealFile) {
    std::ifstream in("/proc/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(all.empty());
    const auto lines = ReadProcStatCpuLines();
    ASSERT_TRUE(lines);
    ASSERT_FALSE(lines->empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(lines->rfind("cpu ", 0), 0u);
    EXPECT_EQ(lines->back(), '\n');
    EXPECT_EQ(lines->find("intr"), std::string::npos);
    const auto fromLines = ParseProcStat(*lines, 100);
    const auto fromAll = ParseProcStat(all, 100);
    ASSERT_TRUE(fromLines && fromAll);
    EXPECT_EQ(fromLines->processors, fromAll->processors);
    // One line is the total over all processors and is not counted.
    EXPECT_EQ(fromLines->processors, static_cast<std::int32_t>(std::count(lines->begin(), lines->end(), '\n')) - 1);
    // The file is kept open between readings: each one is the kernel's
    // counters of that moment, not the first reading's again.
    const double first = fromLines->timeMs;
    bool moved = false;
    // The counters move in ticks, several of which may be needed to show a change, so the loop
    // polls with 1 ms pauses and gives up after 5000 tries.
    for (int i = 0; i < 5000 && !moved; ++i) {
        const auto later = ReadProcStatCpuLines();
        ASSERT_TRUE(later);
        const auto s = ParseProcStat(*later, 100);
        ASSERT_TRUE(s);
        ASSERT_GE(s->timeMs, first);
        moved = s->timeMs > first;
        if (!moved) ::usleep(1000);
    }
    EXPECT_TRUE(moved) << "the counters move on between readings";
}

TEST(ProcStat, IdleIncludesIoWaitAndProcessorsAreCounted) {
    const auto s = ParseProcStat("cpu  10 20 30 40 50 60 70 80 90 100\ncpu0 1\ncpu1 1\n", 100);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->processors, 2);
    // Idle 40 and I/O wait 50 make 90 ticks of 10 ms. Idle time is summed over the processors,
    // while the elapsed time below is divided by their number.
    EXPECT_DOUBLE_EQ(s->idleMs, 900);
    // 360 is the sum of the first eight counters; the last two are guest time, which the kernel
    // already includes in earlier ones.
    EXPECT_DOUBLE_EQ(s->timeMs, 1800);  // 360 ticks * 10 ms / 2 processors
    // Without the total line there is no result, even when a processor line is complete.
    EXPECT_FALSE(ParseProcStat("cpu0 1 2 3 4\n", 100));
    EXPECT_FALSE(ParseProcStat("", 100));
    // Too few counters; fewer than eight are counted as they are, without a newline at the end.
    EXPECT_FALSE(ParseProcStat("cpu  1 2 3\ncpu0 1\n", 100));
    // A tab separates as well as a blank, and reading stops at the "x", so the 9 is left out: 10
    // ticks in all, 4 of them idle.
    const auto four = ParseProcStat("cpu\t1 2 3 4 x 9\ncpu0 1", 100);
    ASSERT_TRUE(four);
    EXPECT_DOUBLE_EQ(four->idleMs, 40);
    EXPECT_DOUBLE_EQ(four->timeMs, 100);
}

}  // namespace
