/*
 * Covers the derivation of theme colours from a base colour and a brightness, and the storing of
 * theme choices in the settings. The fixture gives a test a fresh Program() and a temporary
 * settings directory, so results depend neither on the user's configuration nor on test order.
 * ApplyVariant picks style, base colour and brightness for a product variant, BuildThemeColors
 * derives the remaining colours into Program().ThemeColors, and the modTheme functions read and
 * write the palette, the menu mapping and the stored values. Colours are integers with red in the
 * lowest byte, and they are stored as decimal text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/colour_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/theme_colors.h"
#include "theme/theme_model.h"
#include "tests/support/test_media.h"

namespace {

using namespace modMain;

// Replaces the global state around a test: both Program() and the VYX_CONFIG_HOME variable are
// saved in SetUp and put back in TearDown.
class ThemeModel : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Program();
        Program() = ProgramState{};
        const char* config = std::getenv("VYX_CONFIG_HOME");
        // getenv may return null, which cannot go into a string; an empty string therefore stands
        // for "not set", and TearDown then removes the variable.
        savedConfig_ = config ? config : "";
        ::setenv("VYX_CONFIG_HOME", dir_.file("config").c_str(), 1);
        Program().ProductVariant = MainVariant;
        // The path has to be built again, since the reset two steps earlier cleared it, and Get
        // and Put both address the settings through it.
        Program().SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX");
    }
    void TearDown() override {
        if (savedConfig_.empty()) ::unsetenv("VYX_CONFIG_HOME");
        else ::setenv("VYX_CONFIG_HOME", savedConfig_.c_str(), 1);
        Program() = saved_;
    }
    static std::string Get(const std::string& name) {
        return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, name, "<none>");
    }
    static void Put(const std::string& name, const std::string& value) {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, name, value);
    }
    vyx::testing::TempDir dir_;
    ProgramState saved_;
    std::string savedConfig_;
};

// The theme each variant starts with when nothing is stored.
struct VariantTheme {
    // The text column serves for the decor colour too, as the two are equal in each row.
    std::int32_t variant, style, base, back, text, accent, tag;
    bool light;
};

TEST_F(ThemeModel, EveryVariantsDefaultTheme) {
    const VariantTheme rows[] = {
        {SegmentVariant, 15, 0xB0B0B0, 0xE3E3E3, 0x000000, 0x969696, 0x303030, true},
        {MainVariant, 26, 0xA29192, 0xD5C4C5, 0x000000, 0xAF9E9F, 0x2275FF, false},
        {HandsetVariant, 15, 0xB6B6B6, 0xE9E9E9, 0x000000, 0x9C9C9C, 0xAE784D, true},
        {TailoredVariant, 10, 0x1B1B1B, 0x414141, 0xA1A1A1, 0x000000, 0x050505, false},
        {BackdropVariant, 15, 0x999999, 0xCCCCCC, 0x000000, 0x7F7F7F, 0x1A1A1A, true},
        {AudioOnlyVariant, 15, 0xB6B6B6, 0xE9E9E9, 0x000000, 0x9C9C9C, 0x800080, true},
        {RealMediaVariant, 15, 0xB6B6B6, 0xE9E9E9, 0x000000, 0x9C9C9C, 0xAE784D, true},
        {KaraokeVariant, 15, 0xB6B6B6, 0xE9E9E9, 0x000000, 0x9C9C9C, 0x0000CC, true},
        {CaptionFormatsVariant, 15, 0x999999, 0xCCCCCC, 0x000000, 0x7F7F7F, 0x1A1A1A, true},
        {CaptionTimingVariant, 15, 0x999999, 0xCCCCCC, 0x000000, 0x7F7F7F, 0x1A1A1A, true},
        {CompactVariant, 26, 0xA29192, 0xD5C4C5, 0x000000, 0xAF9E9F, 0x2275FF, false},
        {ThumbnailVariant, 15, 0x999999, 0xCCCCCC, 0x000000, 0x7F7F7F, 0x1A1A1A, true},
        {TrimVariant, 14, 0xB0B0B0, 0xE3E3E3, 0x000000, 0x969696, 0x008000, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.variant);
        // A reference to the global, not a copy, because BuildThemeColors writes its results into
        // Program().
        ProgramState& p = Program();
        // Starts from a blank state, so that no colour of the previous row can make this one pass.
        p = ProgramState{};
        p.ProductVariant = r.variant;
        p.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX");
        ApplyVariant(p, false, [] { return std::string("/tmp/x"); });
        BuildThemeColors(p.ThemeColors.ThemeBaseColor, p.ThemeColors.ThemeBrightness);
        const ThemeColorSet& c = p.ThemeColors;
        EXPECT_EQ(p.ThemeStyle, r.style);
        EXPECT_EQ(c.ThemeBaseColor, r.base);
        // The back colour is the base raised by brightness x 255 per channel: 0.2 x 255 = 51 turns
        // 0xB0 into 0xE3. The tailored variant has 0.15, which is 38 and turns 0x1B into 0x41.
        EXPECT_EQ(c.ThemeBackColor, r.back);
        EXPECT_EQ(c.ThemeTextColor, r.text);
        EXPECT_EQ(c.ThemeDecorColor, r.text);
        EXPECT_EQ(c.ThemeLightColor, 0xFFFFFF);
        EXPECT_EQ(c.ThemeAccentColor, r.accent);
        EXPECT_EQ(c.ThemeTagColor, r.tag);
        EXPECT_EQ(c.ThemeShowLight, r.light);
        EXPECT_EQ(c.ThemeBrightness, r.variant == TailoredVariant ? 0.15f : 0.2f);
    }
}

// In the main variant the style alone changes the result for one base. The accent is the base
// moved by 0.05, or 13 steps per channel: style 15 goes down from 0xA2 to 0x95, the others go up
// to 0xAF. Style 24 takes its text colour from the system.
TEST_F(ThemeModel, MainVariantStyles) {
    const std::tuple<std::int32_t, std::int32_t, std::int32_t, bool> styles[] = {
        {15, 0x000000, 0x958485, true},
        {24, kSystemButtonTextColor, 0xAF9E9F, true},
        {26, 0x000000, 0xAF9E9F, false},
        {10, 0x000000, 0xAF9E9F, false},
    };
    for (const auto& [style, text, accent, light] : styles) {
        Program().ThemeStyle = style;
        BuildThemeColors(0xA29192, 0.2f);
        const ThemeColorSet& c = Program().ThemeColors;
        EXPECT_EQ(c.ThemeTextColor, text) << style;
        EXPECT_EQ(c.ThemeDecorColor, text) << style;
        EXPECT_EQ(c.ThemeAccentColor, accent) << style;
        EXPECT_EQ(c.ThemeShowLight, light) << style;
    }
}

// Light means numerically greater than 0x800000, not bright to the eye: 0x7FFFFF has red and green
// at full yet counts as dark, because blue sits in the highest byte.
TEST_F(ThemeModel, LightTestAndItsBoundary) {
    EXPECT_FALSE(modTheme::IsLightColor(0x800000));
    EXPECT_TRUE(modTheme::IsLightColor(0x800001));
    EXPECT_FALSE(modTheme::IsLightColor(0x7FFFFF));
    EXPECT_TRUE(modTheme::IsLightColor(0xFFFFFF));
    EXPECT_FALSE(modTheme::IsLightColor(kSystemButtonTextColor)) << "system colours are negative";
    // The derivation agrees: &H800000 takes the dark base's lighter text.
    ThemeColorSet dark, light;
    ComputeThemeColors(dark, 0x800000, 0.2f, 15, SegmentVariant);
    ComputeThemeColors(light, 0x800001, 0.2f, 15, SegmentVariant);
    // A dark base gets lighter text, raised by 3.5 times the brightness, here 0.7. A light base is
    // lowered by 5 x 0.2 = 1.0, the full range, which ends in black.
    EXPECT_EQ(dark.ThemeTextColor, AdjustBrightness(0x800000, 3.5f * 0.2f));
    EXPECT_EQ(light.ThemeTextColor, AdjustBrightness(0x800001, -5 * 0.2f));
}

TEST_F(ThemeModel, PaletteDefaultsAndStoredTexts) {
    const std::int32_t defaults[] = {12829635, 10654098, 10066329, 16777215, 6305045, 1776411};
    // Nothing is stored yet, so PaletteColor has to fall back to the default of each slot.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(modTheme::kPaletteDefaults[i], defaults[i]);
        EXPECT_EQ(modTheme::PaletteColor(i), defaults[i]) << i;
    }
    // Ties the second slot to the main variant's colours: 0xAF9E9F lowered by 13 per channel is
    // that variant's base, 0xA29192.
    EXPECT_EQ(modTheme::kPaletteDefaults[1], AdjustBrightness(0xAF9E9F, -0.05f));
    // Slots count from 0 in code but from 1 in the setting names.
    EXPECT_EQ(modTheme::PaletteSettingName(0), "ThemeColorPalette1");
    EXPECT_EQ(modTheme::PaletteSettingName(5), "ThemeColorPalette6");
    // Spaces around a number are accepted. Text that is stored but is not a usable number,
    // including empty text and 1e400, which exceeds a double, gives no colour; the default does
    // not step in.
    const std::pair<const char*, std::optional<std::int32_t>> texts[] = {
        {"255", 255}, {" 16711680 ", 16711680}, {"abc", std::nullopt}, {"", std::nullopt}, {"1e400", std::nullopt}};
    for (const auto& [text, want] : texts) {
        Put("ThemeColorPalette3", text);
        EXPECT_EQ(modTheme::PaletteColor(2), want) << text;
    }
    EXPECT_EQ(modTheme::PaletteColor(-1), std::nullopt);
    EXPECT_EQ(modTheme::PaletteColor(6), std::nullopt);
}

TEST_F(ThemeModel, MenuMapping) {
    const std::int32_t styles[] = {15, 26, 10, 27};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modTheme::ThemeMenuStyle(i), styles[i]);
        // The two functions are inverse for the four menu items, so the menu can mark the current
        // style.
        EXPECT_EQ(modTheme::ThemeMenuItem(styles[i]), i);
    }
    EXPECT_EQ(modTheme::ThemeMenuStyle(4), std::nullopt);
    EXPECT_EQ(modTheme::ThemeMenuStyle(-1), std::nullopt);
    // Styles without a menu item give -1, even those in real use, such as 14, which the trim
    // variant starts with.
    for (std::int32_t other : {0, 14, 24, 25}) EXPECT_EQ(modTheme::ThemeMenuItem(other), -1);
}

TEST_F(ThemeModel, WritersStoreInTheMainVariantOnly) {
    EXPECT_TRUE(modTheme::WriteThemeStyle(27));
    EXPECT_TRUE(modTheme::WriteThemeColor(0x603515));
    EXPECT_TRUE(modTheme::WritePaletteColor(4, 123));
    EXPECT_FALSE(modTheme::WritePaletteColor(6, 123));
    EXPECT_EQ(Get("ThemeStyle"), "27");
    // The colour is written in decimal: 0x603515 is 6305045.
    EXPECT_EQ(Get("ThemeColor"), "6305045");
    EXPECT_EQ(Get("ThemeColorPalette5"), "123");
    // 9 is not an accepted value; the writer resets the field itself to 0 as well as the stored
    // text, so memory and settings agree.
    Program().ThemeTransparent = 9;
    modTheme::WriteThemeTransparent();
    EXPECT_EQ(Program().ThemeTransparent, 0);
    EXPECT_EQ(Get("ThemeTransparent"), "0");

    // What was written is what the next start reads.
    ProgramState next;
    // Only the variant and the path are carried over, so the style 27 found below must have come
    // from the settings.
    next.ProductVariant = MainVariant;
    next.SettingsKeyPath = Program().SettingsKeyPath;
    ApplyVariant(next, false, nullptr);
    EXPECT_EQ(next.ThemeStyle, 27);

    Program().ProductVariant = SegmentVariant;
    // Switching to this variant's own path matters for the check: under the old one, Get would
    // still find the values written above and could not show that nothing new was stored.
    Program().SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX Segmenter");
    EXPECT_FALSE(modTheme::WriteThemeStyle(15));
    EXPECT_FALSE(modTheme::WriteThemeColor(1));
    EXPECT_FALSE(modTheme::WritePaletteColor(0, 1));
    EXPECT_EQ(Get("ThemeStyle"), "<none>");
    EXPECT_EQ(Get("ThemeColor"), "<none>");
}

}  // namespace
