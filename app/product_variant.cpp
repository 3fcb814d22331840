/*
 * Keeps one constant table of variants and turns the row that matches a code into program state.
 * FindVariantRow is the lookup that GetVariantInfo and ApplyVariant share, but they part on an
 * unknown code: the first falls back to the main row, the second leaves the state alone.
 * ApplyVariant needs ProductVariant set beforehand, and SettingsKeyPath too when the main variant
 * reads its stored styles. Those stored texts pass through ParseWholeNumber.
 */
#include "app/product_variant.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/colour_routines.h"
#include "app/settings/registry.h"
#include "platform/runtime/vb.h"

namespace modMain {
namespace {

constexpr bool Y = true;
constexpr bool n = false;

// Feature switches in the order of VariantFeatureSwitches.
constexpr VariantFeatureSwitches F(bool video, bool audio, bool image, bool subtitle, bool videoPages,
                                   bool audioPages, bool imagePages, bool subtitleMenu, bool dvd,
                                   bool tailored, bool about, bool play, bool cut, bool profiles,
                                   bool themeColor) {
    // The initialisers follow the field order of VariantFeatureSwitches, with play and cut forming
    // the nested array. All are bool, so two swapped arguments would still compile and silently
    // give a variant the wrong switches.
    return VariantFeatureSwitches{video,    audio, image,          subtitle, videoPages,
                                  audioPages, imagePages, subtitleMenu, dvd, tailored,
                                  about,    {play, cut},  profiles,     themeColor};
}

// The variant's own display names are ours to choose; distinct per row.
constexpr std::array<VariantRow, 13> kRows{{
    //  code  display name              settings name             splash  vid aud img sub vF aF iF sub dvd tlr abt play cut prof tcol     player theme base      shade   bright preset
    {0, "VYX Segmenter", "VYX Segmenter", true, F(Y, Y, n, n, Y, Y, n, n, n, n, Y, Y, Y, n, n), 2, 15, 0xB0B0B0, 0.0f, 0.2f, false},
    {1, "VYX", "VYX", true, F(Y, Y, Y, Y, Y, Y, Y, Y, Y, n, Y, Y, Y, Y, Y), 2, 26, 0xAF9E9F, -0.05f, 0.2f, false},
    {2, "VYX Mobile", "VYX Mobile", true, F(Y, n, n, n, Y, Y, n, n, Y, n, Y, Y, Y, n, n), 2, 15, 0xB6B6B6, 0.0f, 0.2f, false},
    {3, "VYX Studio", "VYX Studio", true, F(Y, Y, n, n, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, n), 2, 10, 0x1B1B1B, 0.0f, 0.15f, false},
    {4, "VYX Wallpaper", "VYX Wallpaper", false, F(n, n, Y, n, n, n, Y, n, n, n, Y, n, n, n, n), 2, 15, 0x999999, 0.0f, 0.2f, true},
    {5, "VYX Audio", "VYX Audio", true, F(Y, Y, n, n, n, Y, n, n, n, n, Y, Y, Y, n, n), 2, 15, 0xB6B6B6, 0.0f, 0.2f, false},
    {7, "VYX RealMedia", "VYX RealMedia", true, F(Y, n, n, n, Y, n, n, n, n, n, Y, Y, n, n, n), 2, 15, 0xB6B6B6, 0.0f, 0.2f, false},
    {8, "Sonevra Karaoke", "Sonevra", true, F(n, n, Y, n, Y, Y, n, n, n, n, Y, Y, Y, Y, n), 2, 15, 0xB6B6B6, 0.0f, 0.2f, false},
    {9, "VYX Subtitle Converter", "VYX Subtitle Converter", true, F(n, n, n, Y, n, n, n, n, n, n, Y, n, n, n, n), 0, 15, 0x999999, 0.0f, 0.2f, true},
    {10, "VYX Subtitle Timer", "VYX Subtitle Timer", false, F(n, n, n, Y, n, n, n, n, n, n, Y, n, n, n, n), 0, 15, 0x999999, 0.0f, 0.2f, true},
    {11, "VYX Compact", "VYX Compact", true, F(Y, Y, Y, n, Y, Y, Y, n, n, n, Y, Y, Y, Y, n), 2, 26, 0xAF9E9F, -0.05f, 0.2f, false},
    {12, "Vistrel", "Vistrel", false, F(Y, n, n, n, n, n, Y, n, n, n, Y, n, n, n, n), 0, 15, 0x999999, 0.0f, 0.2f, true},
    {21, "VYX Trimmer", "VYX Trimmer", false, F(Y, Y, n, n, Y, Y, n, n, n, n, n, Y, Y, n, n), 2, 14, 0xB0B0B0, 0.0f, 0.2f, false},
}};

// The fallback stands in only when GetSetting finds no usable value. A stored text such as "abc"
// comes back as it is, fails to parse and ends as 0, not as the fallback.
std::int32_t ReadStoredNumber(const ProgramState& state, const char* name, const char* fallback) {
    std::string text = modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, state.SettingsKeyPath, name, fallback);
    return ParseWholeNumber(text).value_or(0);
}

}  // namespace

const VariantRow* FindVariantRow(std::int32_t code) {
    // The codes have gaps, so a code cannot index the table: 7 sits at index 6, and 6 matches no
    // row.
    for (const auto& row : kRows)
        if (row.Code == code) return &row;
    return nullptr;
}

std::span<const VariantRow> VariantRows() { return kRows; }

VariantInfo GetVariantInfo() {
    const VariantRow* row = FindVariantRow(Program().ProductVariant);
    // The table must keep its MainVariant row: this second result is dereferenced without a null
    // test.
    if (!row) row = FindVariantRow(MainVariant);
    return VariantInfo{std::string(row->DisplayName), row->Code, row->ShowSplash};
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::string t = vyx::vb::Trim(text);
    if (t.empty()) return std::nullopt;
    // Decimal digits with an optional sign, fraction and exponent only.
    std::size_t i = 0;
    // strtod alone would also take "inf", "nan" and "0x10"; this scan admits plain decimal text
    // first. " -1.5e3 " passes and gives -1500, while "12px" stops at index 2 and is refused.
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    }
    // One flag covers both sides of the point, so "5." and ".5" pass but "." and "-" do not.
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool exp = false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, exp = true;
        if (!exp) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    errno = 0;
    double value = std::strtod(t.c_str(), nullptr);
    double rounded = std::nearbyint(value);
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, 2147483647.5
    // becomes 2147483648 and is refused. The cast below would be undefined for a value outside the
    // range.
    if (errno == ERANGE || !(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

void ApplyVariant(ProgramState& state, bool newBuild, const std::function<std::string()>& drawTempFile) {
    const VariantRow* row = FindVariantRow(state.ProductVariant);
    if (!row) return;
    state.VariantFeatures = row->Features;
    state.PlayerStyle = row->PlayerStyle;
    state.ThemeStyle = row->ThemeStyle;
    state.ThemeColors.ThemeBaseColor =
        row->ThemeBaseShade == 0.0f ? row->ThemeBaseSource : AdjustBrightness(row->ThemeBaseSource, row->ThemeBaseShade);
    state.ThemeColors.ThemeBrightness = row->ThemeBrightness;
    // Only ever raised here; a row without the preset leaves an earlier true standing.
    if (row->CoreToolsPreset) state.CoreToolsPresent = true;

    if (row->Code == MainVariant) {
        if (newBuild) {
            state.PlayerStyle = 2;
            state.ThemeStyle = 26;
        } else {
            state.PlayerStyle = ReadStoredNumber(state, "PlayerStyle", "2");
            state.ThemeStyle = ReadStoredNumber(state, "ThemeStyle", "26");
        }
    }
    if (row->Code == KaraokeVariant && drawTempFile) {
        std::string script = drawTempFile();
        // The extension is added to the name only: "/tmp/a" gives "/tmp/a.avs", a file this code
        // does not create. A failed draw keeps the field empty instead of leaving a bare ".avs".
        state.KaraokeScriptFile = script.empty() ? std::string() : script + ".avs";
        state.KaraokeWorkFile = drawTempFile();
        std::string caption = drawTempFile();
        state.KaraokeCaptionFile = caption.empty() ? std::string() : caption + ".ssa";
    }
}

}  // namespace modMain
