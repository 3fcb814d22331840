#pragma once
// Pango services shared by the device context and the GDI+ text paths.
// Layouts come from one context with fixed font options, so measurements
// depend only on the installed fonts.
#include <pango/pangocairo.h>

#include <string>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/draw/font.h"

namespace vyx::platform::draw::text {

// Em size in pixels of a logical font (negative height: em; positive: cell).
double EmPixels(const LogFont& font);
// A new description (caller frees) for a family, em size, weight and slant.
PangoFontDescription* MakeDescription(const std::string& family, double emPixels, int weight, bool italic);
// A new single-paragraph layout of the font's text (glyph fonts mapped,
// underline and strike-out as attributes). Caller unrefs.
PangoLayout* MakeLayout(const LogFont& font, std::string_view utf8);
PangoLayout* MakeLayout(const std::string& family, double emPixels, int weight, bool italic, bool underline,
                        bool strikeOut, bool antialias, std::string_view utf8);
// GDI metrics of a font.
TextMetrics Metrics(const LogFont& font);
// Logical extent of a layout in whole pixels.
Size LayoutSize(PangoLayout* layout);
int BaselinePixels(PangoLayout* layout);

}  // namespace vyx::platform::draw::text
