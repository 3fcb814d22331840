/*
 * Checks elapsed time across the day's wrap and the remaining/total text with its size estimate.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/progress_timer.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;

TEST(ProgressTimer, ElapsedAcrossMidnight) {
    const double start = (23 * 3600 + 59 * 60 + 50) * 1000.0;
    // 10 s before midnight plus 10 s after it give 20000 ms.
    EXPECT_DOUBLE_EQ(ElapsedMsOfDay(start, 10 * 1000.0), 20000.0);
    EXPECT_DOUBLE_EQ(ElapsedMsOfDay(1000.0, 61000.0), 60000.0);
}

TEST(ProgressTimer, RemainderAndSizes) {
    vyx::testing::TempDir dir;
    EXPECT_EQ(RemainderText(60000, 30, 120, dir.file("none")), "00:03:00/00:04:00");
    const std::string out = dir.file("out.bin");
    { std::ofstream f(out, std::ios::binary); f.seekp(5242880 - 1); f.put('\0'); }
    // 30 of 120 done in 1 minute makes 4 in total, 3 left; 5 MB likewise grows to 20.
    EXPECT_EQ(RemainderText(60000, 30, 120, out), "00:03:00/00:04:00, 5.00MB/20.00MB");
}
