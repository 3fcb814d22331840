// The seeds of the profile and preset fuzz targets through their checks, so
// the sanitizer build runs them with every test run.
#include <filesystem>

#include <gtest/gtest.h>

#include "fuzz/settings_file_checks.h"
#include "platform/files/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Runs one check over each entry of a corpus folder, reading whole files as bytes. An unreadable
// entry ends this helper through ASSERT_TRUE, not the calling test, which goes on to its next
// statement.
void ReplaySeeds(const char* corpus, void (*check)(std::string_view)) {
    const fs::path folder = fs::path(VYX_TEST_DATA) / "../../../fuzz/corpus" / corpus;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const auto bytes = vyx::platform::files::ReadFileBytes(entry.path().string());
        ASSERT_TRUE(bytes.has_value());
        check(*bytes);
        ++seeds;
    }
    // A folder that exists but holds no seeds would otherwise pass without a single check; a
    // missing one already throws from directory_iterator.
    EXPECT_GE(seeds, 5);
}

TEST(FuzzSeeds, ProfileReader) {
    ReplaySeeds("profile_reader", vyx::fuzz::CheckProfileReader);
    // The check above tells nothing about the result, so this seed is read again and must give two
    // items.
    const auto good = vyx::platform::files::ReadFileBytes(std::string(VYX_TEST_DATA) + "/../../../fuzz/corpus/profile_reader/good");
    ASSERT_TRUE(good.has_value());
    const auto items = modCore::ReadProfileItems(*good, "VYX");
    ASSERT_TRUE(items.has_value()) << "the good seed is a profile";
    EXPECT_EQ(items->size(), 2u);
}

TEST(FuzzSeeds, PresetReader) { ReplaySeeds("preset_reader", vyx::fuzz::CheckPresetReader); }

}  // namespace
