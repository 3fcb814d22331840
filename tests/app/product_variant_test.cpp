/*
 * Checks what ApplyVariant writes into a ProgramState for each product code and how stored
 * settings change it. One table runs every listed code as a new build and compares switches,
 * styles, colours and names. The settings tests then save texts under the state's key path and
 * apply the main variant again, so their steps build on one another. The last test supplies a name
 * source and watches how the karaoke variant uses it.
 */
#include <set>

#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace modMain;
using startup_test::TempFolderTest;

// Folds the switches into 15 characters, 'Y' for on and '.' for off, so that one string compare
// covers them all and a failure shows which column differs. The order here must stay that of the
// column heading above the rows.
std::string SwitchText(const VariantFeatureSwitches& f) {
    std::string s;
    for (bool b : {f.AcceptVideoFiles, f.AcceptAudioFiles, f.AcceptImageFiles, f.AcceptSubtitleFiles, f.VideoFeatures,
                   f.AudioFeatures, f.ImageFeatures, f.SubtitleCreationMenu, f.DvdTaskEnabled, f.TailoredBuildMode,
                   f.AboutMenuItem, f.PlayerFeatures[0], f.PlayerFeatures[1], f.ProfileListEnabled,
                   f.ThemeColorSetting})
        s += b ? 'Y' : '.';
    return s;
}

TEST(ProductVariants, TableOfSwitchesAndDefaults) {
    struct Row {
        int code;
        const char* switches;
        int player, theme, base;
        float brightness;
        bool splash, preset;
    };
    // vid aud img sub | vF aF iF | subMenu dvd tailored about | play cut | profiles themeColor
    const Row rows[] = {
        {0, "YY..YY....YYY..", 2, 15, 0xB0B0B0, 0.2f, true, false},
        {1, "YYYYYYYYY.YYYYY", 2, 26, 0xA29192, 0.2f, true, false},
        {2, "Y...YY..Y.YYY..", 2, 15, 0xB6B6B6, 0.2f, true, false},
        {3, "YY..YYYYYYYYYY.", 2, 10, 0x1B1B1B, 0.15f, true, false},
        {4, "..Y...Y...Y....", 2, 15, 0x999999, 0.2f, false, true},
        {5, "YY...Y....YYY..", 2, 15, 0xB6B6B6, 0.2f, true, false},
        {7, "Y...Y.....YY...", 2, 15, 0xB6B6B6, 0.2f, true, false},
        {8, "..Y.YY....YYYY.", 2, 15, 0xB6B6B6, 0.2f, true, false},
        {9, "...Y......Y....", 0, 15, 0x999999, 0.2f, true, true},
        {10, "...Y......Y....", 0, 15, 0x999999, 0.2f, false, true},
        {11, "YYY.YYY...YYYY.", 2, 26, 0xA29192, 0.2f, true, false},
        {12, "Y.....Y...Y....", 0, 15, 0x999999, 0.2f, false, true},
        {21, "YY..YY.....YY..", 2, 14, 0xB0B0B0, 0.2f, false, false},
    };
    // With equal counts and each code below found, a variant added to the program without a row
    // here fails the test.
    ASSERT_EQ(VariantRows().size(), std::size(rows));
    // A set drops duplicates, so its size reaches the row count only if no two variants share a
    // name. Two variants with one settings name would otherwise go unnoticed.
    std::set<std::string_view> displayNames, settingsNames;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const VariantRow* row = FindVariantRow(r.code);
        ASSERT_NE(row, nullptr);
        ProgramState state;
        state.ProductVariant = r.code;
        // As a new build the variant takes its built-in styles, so nothing stored can bend the
        // table.
        ApplyVariant(state, /*newBuild=*/true, nullptr);
        EXPECT_EQ(SwitchText(state.VariantFeatures), r.switches);
        EXPECT_EQ(state.PlayerStyle, r.player);
        EXPECT_EQ(state.ThemeStyle, r.theme);
        EXPECT_EQ(state.ThemeColors.ThemeBaseColor, r.base);
        EXPECT_EQ(state.ThemeColors.ThemeBrightness, r.brightness);
        EXPECT_EQ(state.CoreToolsPresent, r.preset);
        EXPECT_EQ(row->ShowSplash, r.splash);
        displayNames.insert(row->DisplayName);
        settingsNames.insert(row->SettingsName);
        if (r.code == 0 || r.code == 7 || r.code == 21) { EXPECT_EQ(row->DisplayName, row->SettingsName); }
    }
    EXPECT_EQ(displayNames.size(), std::size(rows));
    EXPECT_EQ(settingsNames.size(), std::size(rows));
    EXPECT_EQ(FindVariantRow(1)->DisplayName, "VYX");
    EXPECT_EQ(FindVariantRow(8)->SettingsName, "Sonevra");
    EXPECT_EQ(FindVariantRow(12)->DisplayName, "Vistrel");
    EXPECT_EQ(FindVariantRow(6), nullptr);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blanks around the number, a sign
// and an exponent are accepted, but trailing letters or a value beyond 32 bits give no number at
// all.
TEST(ProductVariants, WholeNumbersAsStoredTextsReadThem) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"26", 26}, {" -1 ", -1}, {"2.5", 2}, {"3.5", 4}, {"1e1", 10}, {"", std::nullopt},
        {"abc", std::nullopt}, {"12abc", std::nullopt}, {"99999999999", std::nullopt}, {"+7", 7}, {".", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseWholeNumber(text), expected) << text;
}

class VariantSettingsTest : public TempFolderTest {};

TEST_F(VariantSettingsTest, MainVariantTakesStoredStylesUnlessNewBuild) {
    ProgramState state;
    state.ProductVariant = MainVariant;
    // The key path has to be in the state before ApplyVariant, which looks up the stored styles
    // under it.
    state.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX");
    ApplyVariant(state, false, nullptr);
    EXPECT_EQ(state.PlayerStyle, 2);  // defaults of the settings
    EXPECT_EQ(state.ThemeStyle, 26);
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, state.SettingsKeyPath, "PlayerStyle", "1");
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, state.SettingsKeyPath, "ThemeStyle", "24");
    ApplyVariant(state, false, nullptr);
    EXPECT_EQ(state.PlayerStyle, 1);
    EXPECT_EQ(state.ThemeStyle, 24);
    // The texts "1" and "24" are still stored here; the new build passes over them without
    // deleting them.
    ApplyVariant(state, true, nullptr);
    EXPECT_EQ(state.PlayerStyle, 2);
    EXPECT_EQ(state.ThemeStyle, 26);
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, state.SettingsKeyPath, "ThemeStyle", "modern");
    // A missing ThemeStyle falls back to 26, but one that is present and unreadable does not.
    ApplyVariant(state, false, nullptr);
    EXPECT_EQ(state.ThemeStyle, 0) << "no whole number leaves 0";
}

TEST_F(VariantSettingsTest, KaraokeDrawsThreeWorkFiles) {
    ProgramState state;
    state.ProductVariant = KaraokeVariant;
    int drawn = 0;
    // The counter makes the order of the draws visible: script first, then work file, then caption
    // file. The first and last get their extension added behind the drawn name.
    ApplyVariant(state, true, [&] { return Path("tmp" + std::to_string(++drawn)); });
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(state.KaraokeScriptFile, Path("tmp1") + ".avs");
    EXPECT_EQ(state.KaraokeWorkFile, Path("tmp2"));
    EXPECT_EQ(state.KaraokeCaptionFile, Path("tmp3") + ".ssa");
    ProgramState other;
    other.ProductVariant = MainVariant;
    // The source would hand out a name if asked, so an empty script path shows that the main
    // variant does not use it.
    ApplyVariant(other, true, [&] { return Path("never"); });
    EXPECT_TRUE(other.KaraokeScriptFile.empty());
}

}  // namespace
