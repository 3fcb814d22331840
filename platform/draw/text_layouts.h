#pragma once
// The thread's last laid-out texts, for every text call of the device
// context: a control drawn or measured again with the same text (a progress
// bar's fill steps, a status bar's caption measured and then drawn, a list's
// rows between two redraws) shapes it once. A layout is only read once made,
// so a kept one gives exactly what a fresh one would.
#include <pango/pangocairo.h>

#include <memory>
#include <string_view>
#include <vector>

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

// Each glyph of a text with its place: the offsets and baselines Pango
// would draw it at, in pixels from the layout's top-left (multiples of
// 1/PANGO_SCALE, exact in a double), and the columns its ink can reach.
struct GlyphPlaces {
    struct Glyph {
        cairo_glyph_t at;
        double from, to;
    };
    struct Run {
        cairo_scaled_font_t* font;  // held by the layout's Pango font, or in `held`
        std::vector<Glyph> glyphs;
    };
    std::vector<Run> runs;
    // The runs' fonts where no layout holds them (a line from pieces).
    std::vector<std::shared_ptr<cairo_scaled_font_t>> held;
    bool whole = false;  // a layout Pango must draw itself
    // Cairo puts a glyph at its position rounded to a pixel, and antialiasing
    // reaches the pixel its outline touches: a glyph stays within its ink box
    // widened by this many pixels.
    static constexpr double kSlack = 2.0;
    // A glyph at `place` (Pango units from the text's left) and `rise`
    // (from its top), its ink box `inkX` from its place and `inkWidth` wide.
    static Glyph At(PangoGlyph glyph, int place, int rise, int inkX, int inkWidth) {
        return Glyph{{glyph, place / double(PANGO_SCALE), rise / double(PANGO_SCALE)},
                     (place + inkX) / double(PANGO_SCALE) - kSlack,
                     (place + inkX + inkWidth) / double(PANGO_SCALE) + kSlack};
    }
};

struct LaidOut {
    // Owned by the keeper; read only. None for a line put together from
    // kept pieces (see text_pieces.h): its places say it all.
    PangoLayout* layout = nullptr;
    PangoRectangle logical{};  // Pango units
    int baseline = 0;          // Pango units from the top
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
