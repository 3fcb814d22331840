// Target sizes of picture conversion: "800max", "50%", "640x480", "640x0",
// and the fill-and-centre placement of the picture on the new canvas.
#pragma once

#include <string_view>

namespace vyx::engine::pictures {

struct TargetSize {
    int width = 0, height = 0;
};
// w x h is the source picture's size; sides below 3 fall back to it.
TargetSize ImageTargetSize(std::string_view sizeText, double w, double h);

// Where the whole picture is drawn on a W x H canvas so that it covers it,
// centred, one pixel larger than the exact fit on each side.
struct Placement {
    int left = 0, top = 0, width = 0, height = 0;
};
Placement FillPlacement(double w, double h, int targetWidth, int targetHeight);

}  // namespace vyx::engine::pictures
