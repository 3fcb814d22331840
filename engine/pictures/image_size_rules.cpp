/*
 * Works out whole-pixel sizes for picture conversion. ImageTargetSize tries the forms of the size
 * text in turn and lets the source's sides stand in for unusable results; FillPlacement then fits
 * the picture to the canvas that came of it. Both round through Side, which turns NaN and infinity
 * into 0.
 */
#include "engine/pictures/image_size_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/vb.h"

namespace vyx::engine::pictures {

namespace {

// Whole pixels of a computed side; sides beyond any picture stay huge so
// that making the canvas fails instead of wrapping round.
int Side(double v) {
    if (!std::isfinite(v)) return 0;
    return vb::CLng(v);
}

}  // namespace

TargetSize ImageTargetSize(std::string_view text, double w, double h) {
    double W = 0, H = 0;
    const double n = vb::Val(text);
    const std::string number = vb::CStr(n);
    if (text.empty()) {
        W = w;
        H = h;
    } else if (text == number + "max") {
        if (n >= w && n >= h) {
            W = w;
            H = h;
        } else if (w > h) {
            W = n;
            H = h * (Side(W) / w);
        } else {
            H = n;
            W = w * (Side(H) / h);
        }
    } else if (text == number + "%") {
        W = w * n / 100;
        H = h * n / 100;
    } else if (const auto x = text.find('x'); x != std::string_view::npos) {
        W = vb::Val(text.substr(0, x));
        std::string_view rest = text.substr(x + 1);
        if (const auto x2 = rest.find('x'); x2 != std::string_view::npos) rest = rest.substr(0, x2);
        H = vb::Val(rest);
        // A zero side follows the source's proportions: for 1600x1200, "640x0" gives 0.75 * 640 =
        // 480.
        if (Side(W) == 0) W = Side(H) / (h / w);
        if (Side(H) == 0) H = (h / w) * Side(W);
    }
    TargetSize t{Side(W), Side(H)};
    if (t.width < 3) t.width = Side(w);
    if (t.height < 3) t.height = Side(h);
    return t;
}

Placement FillPlacement(double w, double h, int W, int H) {
    Placement p;
    if (!(w > 0) || !(h > 0) || W < 1 || H < 1) return p;
    const double a = w / h;
    // For 1600x900 on 400x300, 4 > 3, so the height decides: 301 high, 534 wide, left -68, top -1.
    if (w / W > h / H) {
        p.height = Side(H + 1.0);
        p.width = Side(a * H + 1);
        p.left = Side((W - a * H) / 2) - 1;
        p.top = -1;
    } else {
        p.width = Side(W + 1.0);
        p.height = Side(W / a + 1);
        p.left = -1;
        p.top = Side((H - W / a) / 2) - 1;
    }
    return p;
}

}  // namespace vyx::engine::pictures
