#pragma once
// One-line texts put together from kept pieces. A status bar's caption is
// new at every report, but only its figures change. The line is cut at the
// characters whose glyphs no substitution or positioning of the font can
// reach (the space, most punctuation); each piece is shaped once and kept,
// and the line's glyphs, box and baseline are summed from the pieces in
// Pango's whole units, which is exactly what a layout of the line gives.
#include <optional>
#include <string_view>

#include "platform/draw/font.h"
#include "platform/draw/text_layouts.h"

namespace vyx::platform::draw::text {

// The line of `utf8` in `font` with `shape`, put together from pieces. None
// where that could differ from Pango's own layout: wrapping, a width that
// needs an ellipsis or aligns the line, underline or strike-out, a symbol
// face, a character beyond printable ASCII, CJK punctuation, ideographs
// and full-width forms, a font with lookups or kerning across a cut, a
// glyph the font lacks.
std::optional<LaidOut> LayOutInPieces(const LogFont& font, std::string_view utf8, const LayoutShape& shape);

}  // namespace vyx::platform::draw::text
