/*
 * Works out where a picture lands on an output canvas; it draws nothing and keeps no state.
 * PlaceShowImage picks the source rectangle, settles the canvas size from it, then places the
 * picture by style, with fit and fill as the shared rules. The order matters because a cut
 * replaces the picture size that the later ratios use. Divisions by an empty size are left to give
 * infinity or NaN, which Whole and Finite then turn into an empty result.
 */
#include "controls/player/show_image_geometry.h"

#include <cmath>

#include "platform/runtime/vb.h"

namespace vyx::controls::player {

namespace {
double Nearest(double v) { return std::nearbyint(v); }
bool Finite(const ShowImagePlacement& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.width) && std::isfinite(p.height);
}
// A whole number of pixels, or nothing for values no canvas can have.
std::optional<std::int32_t> Whole(double v) {
    // The range is tested before the cast because converting a double that does not fit is
    // undefined.
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return std::nullopt;
    return static_cast<std::int32_t>(Nearest(v));
}
}  // namespace

std::optional<ShowImagePlacement> PlaceShowImage(const ShowImageGeometryArgs& a) {
    ShowImagePlacement p;
    double W0 = a.imageWidth, H0 = a.imageHeight;
    const double Z = a.zoom, m = a.margin;
    p.srcW = W0;
    p.srcH = H0;
    // Only styles 1 and 3 honour a cut. A position of -1 or a size of 0 in either direction means
    // the whole picture.
    if ((a.style == 1 || a.style == 3) && a.cutX != -1 && a.cutY != -1 && a.cutW != 0 && a.cutH != 0) {
        p.srcX = a.cutX, p.srcY = a.cutY, p.srcW = a.cutW, p.srcH = a.cutH;
        W0 = a.cutW, H0 = a.cutH;
    }

    std::optional<std::int32_t> ow, oh;
    if (a.outWidth == -1) ow = Whole(W0 * Z);
    else if (a.outWidth == 0) ow = Whole(a.outHeight / (H0 / W0));
    else ow = a.outWidth;
    // -1 takes the zoomed picture size and 0 follows the requested width by the picture's shape: a
    // 400 by 200 picture with width 300 gets height 150.
    if (a.outHeight == -1) oh = Whole(H0 * Z);
    else if (a.outHeight == 0) oh = Whole(H0 / W0 * a.outWidth);
    else oh = a.outHeight;
    // Sizes under 3, negative ones included, fall back to the picture's own size without zoom.
    if (ow && *ow < 3) ow = Whole(W0);
    if (oh && *oh < 3) oh = Whole(H0);
    if (!ow || !oh) return std::nullopt;
    p.outWidth = *ow, p.outHeight = *oh;
    const double OW = *ow, OH = *oh;

    const bool wide = W0 / OW > H0 / OH;
    auto fit = [&] {  // style 6
        // The tighter side fills the canvas and the other is centred. At zoom 1, 400 by 200 on 300
        // by 300 gives 300 by 150 with y at 75 plus the margin.
        if (wide) {
            p.x = (OW - OW * Z) / 2 + m;
            p.y = (OH - OW * H0 / W0 * Z) / 2 + m;
            p.width = OW * Z;
            p.height = OW * H0 / W0 * Z;
        } else {
            p.x = (OW - OH * W0 / H0 * Z) / 2 + m;
            p.y = (OH - OH * Z) / 2 + m;
            p.width = OH * W0 / H0 * Z;
            p.height = OH * Z;
        }
    };
    auto fill = [&](int style) {  // styles 2 to 5 and 8 and above
        // R is the canvas size minus the covering size, so it is zero or negative. For 400 by 200
        // on 300 by 300 it is 300 - 600 = -300, and style 2 starts x at -150 + m - 1.
        double R = 0, free = 0;
        if (wide) {
            R = OW - OH * W0 / H0;
            p.width = W0 / H0 * OH + 1;
            p.height = OH + 1;
        } else {
            R = OH - OW / (W0 / H0);
            p.width = OW + 1;
            p.height = OW / (W0 / H0) + 1;
        }
        switch (style) {
            case 2: free = Nearest(R / 2) + m - 1; break;
            case 3: free = m - 1; break;
            case 4: free = R + m - 1; break;
            case 5: free = Nearest(R * a.random) + m - 1; break;
            default: break;
        }
        // Styles above 7 start at the origin and ignore the margin.
        if (style > 7) {
            p.x = 0, p.y = 0;
        } else if (wide) {
            p.x = free, p.y = m - 1;
        } else {
            p.x = m - 1, p.y = free;
        }
    };

    switch (a.style) {
        case 0:
            if (W0 <= OW && H0 <= OH) {
                p.x = (OW - W0 * Z) / 2 + m;
                p.y = (OH - H0 * Z) / 2 + m;
                p.width = W0 * Z;
                p.height = H0 * Z;
            } else {
                fit();
            }
            break;
        case 6: fit(); break;
        case 1:
            p.x = (OW - OW * Z) / 2 + m;
            p.y = (OH - OH * Z) / 2 + m;
            p.width = OW * Z - 2 * m;
            p.height = OH * Z - 2 * m;
            break;
        case 7:
            // Unlike style 0, this neither shrinks a picture that is too large nor adds the
            // margin.
            p.x = (OW - W0 * Z) / 2;
            p.y = (OH - H0 * Z) / 2;
            p.width = W0 * Z;
            p.height = H0 * Z;
            break;
        default: fill(a.style); break;
    }
    if (!Finite(p)) return std::nullopt;
    return p;
}

}  // namespace vyx::controls::player
