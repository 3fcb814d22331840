/*
 * Checks that a one-second clip can be made with ffmpeg in a temporary folder and that the folder
 * is gone once its TempDir ends.
 */
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(TestMedia, GeneratesAClipInAPrivateFolder) {
    // Declared outside the block to outlive the TempDir.
    std::string kept;
    {
        vyx::testing::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        kept = dir.path();
        ASSERT_TRUE(vyx::testing::HaveTool("ffmpeg"));
        vyx::testing::ClipSpec spec;
        spec.seconds = 1;
        ASSERT_TRUE(vyx::testing::MakeClip(dir.file("clip.mkv"), spec));
        EXPECT_GT(std::filesystem::file_size(dir.file("clip.mkv")), 1024u);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}
