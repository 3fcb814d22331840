// The theme as the start resolves it from the variant and the stored settings.
#include <gtest/gtest.h>

#include "app/build_values.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "start_fixture.h"

namespace startseq {
namespace {

using modMain::Program;

// Writes theme settings to the registry, runs the start and reads the resulting theme from
// Program().
class ThemeResolution : public StartFixture {
protected:
    // A start that is not a new build, with these stored theme texts (nullptr: absent).
    void StartWith(const char* style, const char* colour, std::int32_t variant = modMain::MainVariant) {
        // The variant selects the row, and the row names the settings key, so it must be set
        // before the key is built.
        build_.ProductVariant = variant;
        const modMain::VariantRow* row = modMain::FindVariantRow(variant);
        const std::string key = modRegistry::BuildSettingsKeyPath(row->SettingsName);
        // Clearing the key first removes what an earlier call stored; otherwise nullptr would not
        // mean an absent value.
        modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, key);
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, "Build", std::to_string(modMain::kRevision));
        if (style) modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, "ThemeStyle", style);
        if (colour) modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, "ThemeColor", colour);
        Start();
    }
};

TEST_F(ThemeResolution, StoredTextsAndTheirFailures) {
    PlaceCoreTool();
    StartWith(nullptr, nullptr);
    // A copy, because the starts that follow overwrite the colours in Program().
    const modMain::ThemeColorSet absent = Program().ThemeColors;
    EXPECT_EQ(Program().ThemeStyle, 26);
    EXPECT_EQ(absent.ThemeBaseColor, 0xA29192);
    EXPECT_EQ(absent.ThemeBackColor, 0xD5C4C5);

    StartWith(nullptr, "-1");
    EXPECT_EQ(Program().ThemeColors.ThemeBaseColor, absent.ThemeBaseColor) << "-1 is the variant's colour";
    EXPECT_EQ(Program().ThemeColors.ThemeBackColor, absent.ThemeBackColor);
    EXPECT_EQ(Program().ThemeColors.ThemeAccentColor, absent.ThemeAccentColor);

    // Text that gives no usable number is not treated like an absent value for the style: it
    // becomes 0 instead of the default 26. The colour does fall back to the variant's own. "1e400"
    // is a number in form but lies beyond the range of a double.
    for (const char* bad : {"abc", "", "1e400"}) {
        StartWith(bad, bad);
        EXPECT_EQ(Program().ThemeStyle, 0) << '"' << bad << '"';
        EXPECT_EQ(Program().ThemeColors.ThemeBaseColor, 0xA29192) << '"' << bad << '"';
        EXPECT_TRUE(Program().ThemeColors.ThemeShowLight) << "style 0 shows the light spot";
    }

    // 1776411 is 27 x 65793, which is 0x1B in each of the three channels.
    StartWith("15", "1776411");
    EXPECT_EQ(Program().ThemeStyle, 15);
    EXPECT_EQ(Program().ThemeColors.ThemeBaseColor, 0x1B1B1B);
    // The factor is slightly below 0.7 as a Single, so the sum is just under 205.5 and rounds to
    // 205, or CD.
    EXPECT_EQ(Program().ThemeColors.ThemeTextColor, 0xCDCDCD) << "a dark base: 27 + 3.5 x 0.2 x 255";

    // Other variants read neither setting.
    StartWith("27", "255", modMain::SegmentVariant);
    // The stored 27 and 255 are ignored, and the variant's own style and colour apply.
    EXPECT_EQ(Program().ThemeStyle, 15);
    EXPECT_EQ(Program().ThemeColors.ThemeBaseColor, 0xB0B0B0);
}

}  // namespace
}  // namespace startseq
