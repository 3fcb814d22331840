#pragma once
// Where ShowImage puts a picture: the output size, the source rectangle and
// the placed rectangle for a placement style, zoom, cut rectangle and margin.
#include <cstdint>
#include <optional>

namespace vyx::controls::player {

struct ShowImagePlacement {
    std::int32_t outWidth = 0, outHeight = 0;              // the output (canvas) size
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;         // the source rectangle
    double x = 0, y = 0, width = 0, height = 0;            // the placed rectangle
};

struct ShowImageGeometryArgs {
    std::int16_t style = 0;
    double imageWidth = 0, imageHeight = 0;  // W0, H0 of the loaded picture
    std::int32_t outWidth = -1, outHeight = -1;
    std::int32_t cutX = 0, cutY = 0, cutW = 0, cutH = 0;
    std::int32_t margin = 0;  // CutOffset
    float zoom = 1.0f;
    // The random fraction of style 5, in [0, 1).
    double random = 0;
};

// nullopt when a rule divides by an empty size (a picture that did not load)
// or gives no finite number.
std::optional<ShowImagePlacement> PlaceShowImage(const ShowImageGeometryArgs& a);

// Styles 2 to 5 and 8 and above take a random number (style 5 uses it).
constexpr bool StyleSeedsRandom(std::int16_t style) { return (style >= 2 && style <= 5) || style > 7; }

}  // namespace vyx::controls::player
