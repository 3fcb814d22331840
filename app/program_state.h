// Program-wide values that the start routine fills once and the windows read
// for the life of the process. One instance, reached through Program().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modMain {

// Switches of the product variant.
struct VariantFeatureSwitches {
    bool AcceptVideoFiles = false;
    bool AcceptAudioFiles = false;
    bool AcceptImageFiles = false;
    bool AcceptSubtitleFiles = false;
    bool VideoFeatures = false;
    bool AudioFeatures = false;
    bool ImageFeatures = false;
    bool SubtitleCreationMenu = false;
    bool DvdTaskEnabled = false;
    bool TailoredBuildMode = false;
    bool AboutMenuItem = false;
    // [0] the play-control bar under the player, [1] the cut bar (tag range).
    std::array<bool, 2> PlayerFeatures{false, false};
    bool ProfileListEnabled = false;
    bool ThemeColorSetting = false;
    bool operator==(const VariantFeatureSwitches&) const = default;
};

// Colours are colour references (red in the lowest byte).
struct ThemeColorSet {
    std::int32_t ThemeBaseColor = 0;
    float ThemeBrightness = 0.0f;
    std::int32_t ThemeBackColor = 0;
    std::int32_t ThemeTextColor = 0;
    std::int32_t ThemeLightColor = 0;
    std::int32_t ThemeDecorColor = 0;
    std::int32_t ThemeAccentColor = 0;
    std::int32_t ThemeTagColor = 0;
    bool ThemeShowLight = false;
};

// Full paths of the outside tools, each in the tools folder unless found on
// PATH (see LoadToolPaths).
struct ToolPathSet {
    std::string FFmpegPath;
    std::string MEncoderPath;
    std::string MP4BoxPath;
    std::string MkvMergePath;
    std::string RmEditorPath;
    std::string ProducerPath;
    std::string AsfBinPath;
    std::string VSFilterPath;
    std::string PictureShowPath;
    std::string KlmCodecPath;
    std::string AviSynthSetupPath;
};

struct ProgramState {
    std::int32_t LoadTime = 0;  // tick count, the zero of the diagnostics log
    bool HasDwmAbove6 = false;
    bool DwmVista = false;
    std::string UiFontName = "Trebuchet MS";
    std::int32_t UiFontSize = 9;
    std::int32_t ProcessorCount = 1;
    std::int32_t CurrentSettingsGroup = 99;
    bool bSearchFileCanceled = true;
    bool PlayerUseGdiPlus = false;

    std::int32_t ProductVariant = 1;  // MainVariant unless the build says otherwise
    std::string DisplayName;
    std::string SettingsName;
    bool ShowSplash = false;
    VariantFeatureSwitches VariantFeatures;
    std::int32_t PlayerStyle = 0;
    std::string SettingsKeyPath;
    bool ShowSystemEffect = false;
    std::int32_t ThemeStyle = 0;
    std::int32_t ThemeTransparent = 0;
    ThemeColorSet ThemeColors;

    std::string ToolsFolder;  // ends with "/"
    ToolPathSet ToolPaths;
    bool CoreToolsPresent = false;
    bool SettingsWereReset = false;

    std::string WindowTitle;
    std::string VersionText;
    std::int32_t TaskListCap = 3000;
    std::vector<std::string> BuiltInProfileLines;
    std::string ProfileNames;
    bool SplashShown = false;

    // The main window's life: a close goes through only with ExitNow; the
    // placement is stored only once LoadOver; StartUpTime is the load's ms.
    bool ExitNow = false;
    bool LoadOver = false;
    // A second start whose hand-over the running instance did not confirm:
    // the process ends with a failure.
    bool HandOverUnconfirmed = false;
    // The program's command line as one text of quoted words ("a" "b"), as
    // the single-instance object parses and hands it over.
    std::string CommandText;
    std::int32_t StartUpTime = 0;
    // The output formats offered, built once at load ("|"-joined).
    std::string FormatList;
    std::string MoreFormatList;

    // Options made from an imported preset file, waiting for the Preset page
    // to take them over (it empties the text).
    std::string PendingPresetText;

    // Drawn at start in the karaoke product only; empty otherwise.
    std::string KaraokeScriptFile;
    std::string KaraokeWorkFile;
    std::string KaraokeCaptionFile;
};

ProgramState& Program();

}  // namespace modMain
