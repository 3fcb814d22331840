/*
 * Checks how byte counts become text, first from plain numbers around the unit limits, then from
 * real paths.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "engine/size_texts.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;

TEST(SizeTexts, UnitBoundaries) {
    // The unit is chosen before rounding, so 1048575 stays in KB as 1024.00KB. GB starts at 1000
    // MB, not 1024: 1048576000 / 1073741824 is 0.98. With two false the decimals go, 1.5 becoming
    // 2KB.
    const struct { double bytes; bool two; const char* text; } table[] = {
        {0, true, "0B"},
        {512, true, "512B"},
        {1023, true, "1023B"},
        {1023.5, true, "1023.5B"},  // an estimate keeps its decimals
        {1024, true, "1.00KB"},
        {1536, true, "1.50KB"},
        {1536, false, "2KB"},
        {1048575, true, "1024.00KB"},
        {1048576, true, "1.00MB"},
        {1048576000.0 - 1, true, "1000.00MB"},
        {1048576000.0, true, "0.98GB"},
        {5.0 * 1024 * 1024 * 1024, true, "5.00GB"},
        {5242880, true, "5.00MB"},
        {20971520, true, "20.00MB"},
    };
    for (const auto& row : table)
        EXPECT_EQ(FormatByteSize(row.bytes, row.two), row.text) << row.bytes;
}

TEST(SizeTexts, FileSizeOfMissingAndSparseFiles) {
    vyx::testing::TempDir dir;
    EXPECT_EQ(FormatFileSize(dir.file("missing.bin"), true), "0B");
    // A sparse file of 5 GiB: the size is exact above 4 GB.
    const std::string big = dir.file("big.bin");
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extends the file without writing data; the LL keeps the product in 64 bits, as it is past
    // int range.
    ASSERT_EQ(::ftruncate(fd, 5LL * 1024 * 1024 * 1024), 0);
    ::close(fd);
    EXPECT_EQ(FormatFileSize(big, true), "5.00GB");
    EXPECT_EQ(FormatFileSize(dir.path(), true), "0B");  // a folder counts as 0
}
