#pragma once
// The thread's last laid-out texts, for every text call of the device
// context: a control drawn or measured again with the same text (a progress
// bar's fill steps, a status bar's caption measured and then drawn, a list's
// rows between two redraws) shapes it once. A layout is only read once made,
// so a kept one gives exactly what a fresh one would.
#include <pango/pangocairo.h>

#include <memory>
#include <string_view>

#include "platform/draw/font.h"
#include "platform/draw/geometry.h"

namespace vyx::platform::draw::text {

// How a text is laid out beyond its font: none of these set is one line of
// the text's own width, aligned left.
struct LayoutShape {
    int width = -1;   // pixels; -1: no width
    int height = 0;   // pixels, with wrapping and an ellipsis; 0: none
    bool wrap = false;
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    PangoAlignment align = PANGO_ALIGN_LEFT;
    bool operator==(const LayoutShape&) const = default;
};

// Where a layout's glyphs go (see ShowLayout).
struct GlyphPlaces;

struct LaidOut {
    PangoLayout* layout = nullptr;  // owned by the keeper; read only
    PangoRectangle logical{};       // Pango units
    int lines = 1;
    // Read from the layout at its first drawing in part and kept with it: a
    // progress step draws a few columns of the same caption again and again.
    mutable std::shared_ptr<const GlyphPlaces> places;
    // The logical box in whole pixels, as pango_layout_get_pixel_extents gives it.
    PangoRectangle PixelLogical() const;
    // The logical width and height rounded up to whole pixels.
    Size CeilSize() const;
};

// The layout of `utf8` in `font` with `shape`, kept for the thread until
// newer ones push it out. The result stays valid until the thread's next call.
const LaidOut& Layout(const LogFont& font, std::string_view utf8, const LayoutShape& shape = {});

}  // namespace vyx::platform::draw::text
