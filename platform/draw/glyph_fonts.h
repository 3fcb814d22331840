#pragma once
// The symbol fonts "Webdings" and "Marlett" are drawn from Unicode symbols:
// each character the program uses maps to a symbol of our own table.
#include <string>
#include <string_view>

namespace vyx::platform::draw {

bool IsGlyphFont(std::string_view faceName);
// The text as it is drawn in that face: mapped characters become their
// symbol, others stay. Text of any other face is returned unchanged.
std::string MapGlyphText(std::string_view faceName, std::string_view text);

}  // namespace vyx::platform::draw
