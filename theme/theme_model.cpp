/*
 * Reads and writes the theme's settings as text under the program's key in the current user's
 * registry, and maps menu items to styles and back. Writers of user choices first ask
 * UserThemeStored and return false without touching the registry in other variants.
 */
#include "theme/theme_model.h"

#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"

namespace modTheme {
namespace {

// The position is the menu item, so reordering changes the menu: style 10 is item 2.
constexpr std::array<std::int32_t, 4> kMenuStyles = {15, 26, 10, 27};

void Save(const std::string& name, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, name, value);
}

bool UserThemeStored() { return modMain::Program().ProductVariant == modMain::MainVariant; }

}  // namespace

std::string PaletteSettingName(int square) { return "ThemeColorPalette" + std::to_string(square + 1); }

std::optional<std::int32_t> PaletteColor(int square) {
    // Also protects the index into kPaletteDefaults below.
    if (square < 0 || square >= kPaletteSize) return std::nullopt;
    // The default goes in as text too, so both cases share one parse: 0xFFFFFF becomes "16777215".
    const std::string text =
        modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath,
                                PaletteSettingName(square), std::to_string(kPaletteDefaults[square]));
    return modMain::ParseWholeNumber(text);
}

std::optional<std::int32_t> ThemeMenuStyle(int item) {
    if (item < 0 || item >= static_cast<int>(kMenuStyles.size())) return std::nullopt;
    return kMenuStyles[static_cast<std::size_t>(item)];
}

int ThemeMenuItem(std::int32_t style) {
    for (std::size_t i = 0; i < kMenuStyles.size(); ++i)
        if (kMenuStyles[i] == style) return static_cast<int>(i);
    return -1;
}

bool WriteThemeStyle(std::int32_t style) {
    if (!UserThemeStored()) return false;
    Save("ThemeStyle", std::to_string(style));
    return true;
}

bool WriteThemeColor(std::int32_t baseColor) {
    if (!UserThemeStored()) return false;
    Save("ThemeColor", std::to_string(baseColor));
    return true;
}

bool WritePaletteColor(int square, std::int32_t colour) {
    if (!UserThemeStored() || square < 0 || square >= kPaletteSize) return false;
    Save(PaletteSettingName(square), std::to_string(colour));
    return true;
}

void WriteThemeTransparent() {
    // Set in memory before the save, so a failing save still leaves the level at 0. No variant
    // check applies here.
    modMain::Program().ThemeTransparent = 0;
    Save("ThemeTransparent", "0");
}

}  // namespace modTheme
