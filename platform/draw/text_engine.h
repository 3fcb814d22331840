#pragma once
// Pango services shared by the device context and the GDI+ text paths.
// Layouts come from one context with fixed font options, so measurements
// depend only on the installed fonts.
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/draw/text_layouts.h"

namespace vyx::platform::draw::text {

// Em size in pixels of a logical font (negative height: em; positive: cell).
double EmPixels(const LogFont& font);
// A new description (caller frees) for a family, em size, weight and slant.
PangoFontDescription* MakeDescription(const std::string& family, double emPixels, int weight, bool italic);
// The description of a logical font's layouts (caller frees), and the
// context they come from (antialiased or not, as the font's quality says).
PangoFontDescription* DescriptionOf(const LogFont& font);
PangoContext* ContextOf(const LogFont& font);
// A new single-paragraph layout of the font's text (glyph fonts mapped,
// underline and strike-out as attributes). Caller unrefs.
PangoLayout* MakeLayout(const LogFont& font, std::string_view utf8);
PangoLayout* MakeLayout(const std::string& family, double emPixels, int weight, bool italic, bool underline,
                        bool strikeOut, bool antialias, std::string_view utf8);
// A new layout of the text with `shape` set on it. Caller unrefs.
PangoLayout* MakeLayout(const LogFont& font, std::string_view utf8, const LayoutShape& shape);
// Where a layout's glyphs go, as Pango draws them.
std::shared_ptr<const GlyphPlaces> ReadPlaces(PangoLayout* layout);
// GDI metrics of a font.
TextMetrics Metrics(const LogFont& font);
// The first line's baseline in whole pixels from the top.
int BaselinePixels(const LaidOut& laid);
// Draws the layout with its top-left at (x, y), as pango_cairo_show_layout
// does; when `narrowed` (the caller's clip cuts into the text's box), only
// the glyphs that can reach the clip's columns: a progress step repaints a
// few columns under a long caption. Returns how many glyphs went to Cairo
// (every glyph when the layout is drawn whole). A line put together from
// pieces has no layout: its glyphs go to Cairo as Pango would send them.
int ShowLayout(cairo_t* cr, const LaidOut& laid, int x, int y, bool narrowed = true);

}  // namespace vyx::platform::draw::text
