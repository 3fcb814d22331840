// The crop picker page (17): the selected task's video in a panel player
// scaled to the source's aspect, a frame over it showing what remains after
// cropping, four drop-down buttons with the left, top, right and bottom
// values, and a drag with the left button that sets all four at once. The
// values live only in the buttons' captions until the OK command stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "panels/info/info_panel.h"
#include "panels/info/panel_player.h"

namespace vyx::panels::info {

inline constexpr int kCropStatusBarHeight = 32;

// "0|4|8|…" up to the limit (included when a multiple of 4); at most "0".
std::string CropValueList(std::int64_t limit);

// The scale and the player's place for a source in a window's inner size;
// none when the source has no picture size or the window no room for it.
struct CropGeometry {
    float Scale = 0;
    PanelPlace Player;
    bool operator==(const CropGeometry&) const = default;
};
std::optional<CropGeometry> CropGeometryOf(int width, int height, int sourceWidth, int sourceHeight);

// The frame of the area left by the four values; a width or height that
// would be negative (values larger than the source) is 0.
PanelPlace CropFrameOf(const CropGeometry& g, int sourceWidth, int sourceHeight, std::int64_t left, std::int64_t top,
                       std::int64_t right, std::int64_t bottom);

// An odd value goes up to the next even one.
std::int64_t EvenUp(std::int64_t v);
// A side's value: its caption's leading number, cut towards minus infinity.
std::int64_t CropValueOf(const std::string& caption);

void CropPage(InfoPanel& panel, MainWindowView& view);

// The crop player's pointer events on page 17 (x, y relative to the player).
void CropMouseDown(InfoPanel& panel, MainWindowView& view, int button, float x, float y);
void CropMouseMove(InfoPanel& panel, MainWindowView& view, int button, float x, float y);
void CropMouseUp(InfoPanel& panel, MainWindowView& view, int button, float x, float y);
// A value picked from a side button's list: the caption the button now
// shows (other page buttons: nothing).
void CropSideChosen(InfoPanel& panel, MainWindowView& view, int index, const std::string& caption);

// After the show: the crop player takes the main player's position when it
// shows the same file, then plays.
void StartCropPlayer(PanelPlayer& crop, const std::string& mainPlayerFile, double mainPlayerPosition);

}  // namespace vyx::panels::info
