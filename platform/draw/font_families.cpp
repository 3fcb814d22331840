// The list of installed font families, for font pickers.
#include <pango/pangocairo.h>

#include "platform/draw/draw_switches.h"
#include "platform/draw/font.h"

namespace vyx::platform::draw {

std::vector<std::string> InstalledFontFamilies() {
    // Runs first so that the configuration is in place before Pango lists families from it.
    LoadFontSubstitutions();
    std::vector<std::string> out;
    if (FontsMissing()) return out;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (!map) return out;
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(map, &families, &n);
    out.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
        if (const char* name = pango_font_family_get_name(families[i])) out.emplace_back(name);
    // Only the array belongs to the caller; the families stay with the font map, and their names
    // were copied into out above.
    g_free(families);
    return out;
}

}  // namespace vyx::platform::draw
