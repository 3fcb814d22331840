/*
 * Turns logical fonts into Pango layouts, measures them and sends their glyphs to Cairo. A font's
 * face and height become a description, which is joined with one of two shared contexts,
 * antialiased or not, into a layout the caller owns. Drawing goes whole through Pango, or glyph by
 * glyph from places read out of the layout once and stored back with the text for the next partial
 * draw.
 */
#include "platform/draw/text_engine.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw/draw_switches.h"
#include "platform/draw/glyph_fonts.h"

namespace vyx::platform::draw::text {
namespace {

PangoContext* MakeContext(bool antialias) {
    LoadFontSubstitutions();
    static PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(fontMap);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Unhinted outlines and metrics: text geometry depends on the fonts only.
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(opts, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    pango_cairo_context_set_resolution(ctx, 96.0);
    // Advances keep their fractions; rounded ones would each snap to a whole pixel and add up to a
    // different line width.
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

// The first call builds both contexts, whichever it asks for. They live as long as the process,
// and callers only borrow them.
PangoContext* Context(bool antialias) {
    static PangoContext* aa = MakeContext(true);
    static PangoContext* mono = MakeContext(false);
    return antialias ? aa : mono;
}

}  // namespace

// A height of -16 gives 16 and 0 gives 12. For 20, a probe with an em of 100 pixels is measured:
// if its cell is 125, the em is 20 * 100 / 125 = 16. The probe must use the MakeLayout that takes
// a family, since the one taking a LogFont calls back here.
double EmPixels(const LogFont& font) {
    if (font.height < 0) return -static_cast<double>(font.height);
    if (font.height == 0) return 12.0;
    // A cell height: scale the em so that ascent + descent match it.
    PangoLayout* probe = MakeLayout(ResolveFontFamily(font.faceName), 100.0, font.weight, font.italic, false, false,
                                    true, "Xg");
    PangoFontMetrics* m = pango_context_get_metrics(pango_layout_get_context(probe),
                                                    pango_layout_get_font_description(probe), nullptr);
    const double cell = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / double(PANGO_SCALE);
    pango_font_metrics_unref(m);
    g_object_unref(probe);
    if (cell <= 0) return font.height;
    return font.height * 100.0 / cell;
}

PangoFontDescription* MakeDescription(const std::string& family, double emPixels, int weight, bool italic) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_absolute_size(d, std::max(1.0, emPixels) * PANGO_SCALE);
    // A weight of 0 or less becomes the regular 400; others are held to a range, so 50 gives 100
    // and 1200 gives 1000.
    const int w = weight <= 0 ? 400 : std::clamp(weight, 100, 1000);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(w));
    pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

PangoLayout* MakeLayout(const std::string& family, double emPixels, int weight, bool italic, bool underline,
                        bool strikeOut, bool antialias, std::string_view utf8) {
    PangoLayout* layout = pango_layout_new(Context(antialias));
    PangoFontDescription* d = MakeDescription(family, emPixels, weight, italic);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    // The list is set only when it has something in it: ReadPlaces takes any attribute list as a
    // sign that Pango must draw the layout whole.
    if (underline || strikeOut) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    // Invalid UTF-8 would be refused by Pango; keep the valid part.
    const char* end = nullptr;
    // What stays is the prefix before the first bad byte: "ab", a stray 0xFF and "cd" give "ab". A
    // NUL within the length counts as bad too.
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end))
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(end - utf8.data()));
    else
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

namespace {
bool Antialiased(const LogFont& font) {
    return font.quality != font_quality::NonAntialiased && font.quality != font_quality::Draft;
}
}  // namespace

PangoLayout* MakeLayout(const LogFont& font, std::string_view utf8) {
    const std::string mapped = MapGlyphText(font.faceName, utf8);
    return MakeLayout(ResolveFontFamily(font.faceName), EmPixels(font), font.weight, font.italic, font.underline,
                      font.strikeOut, Antialiased(font), mapped);
}

PangoLayout* MakeLayout(const LogFont& font, std::string_view utf8, const LayoutShape& shape) {
    PangoLayout* layout = MakeLayout(font, utf8);
    if (shape.width >= 0) pango_layout_set_width(layout, shape.width * PANGO_SCALE);
    // A layout with a width and no ellipsis breaks between words anyway; this mode also breaks
    // inside a word too long for its line.
    if (shape.wrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (shape.ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_ellipsize(layout, shape.ellipsize);
        if (shape.height > 0) pango_layout_set_height(layout, shape.height * PANGO_SCALE);
    }
    pango_layout_set_alignment(layout, shape.align);
    return layout;
}

// Family and em size must be found just as in MakeLayout, or text itemized with this description
// could get other fonts than the layout.
PangoFontDescription* DescriptionOf(const LogFont& font) {
    return MakeDescription(ResolveFontFamily(font.faceName), EmPixels(font), font.weight, font.italic);
}

PangoContext* ContextOf(const LogFont& font) { return Context(Antialiased(font)); }

TextMetrics Metrics(const LogFont& font) {
    // Painters ask for the same few fonts again and again.
    // The "font missing" switch changes the family, so it is part of the key.
    static std::vector<std::tuple<LogFont, bool, TextMetrics>> cache;
    const bool missing = FontsMissing();
    for (const auto& [f, miss, m] : cache)
        if (f == font && miss == missing) return m;
    TextMetrics tm;
    PangoLayout* layout = MakeLayout(font, "x");
    PangoFontMetrics* m = pango_context_get_metrics(pango_layout_get_context(layout),
                                                    pango_layout_get_font_description(layout), nullptr);
    // Each part is rounded up on its own: 14.2 and 3.4 give 15 + 4 = 19, where their sum alone
    // would give 18.
    tm.ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
    tm.descent = static_cast<int>(std::ceil(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
    tm.height = tm.ascent + tm.descent;
    // The leading is what the cell has beyond the em: a height of 19 with an em of 16 gives 3, and
    // never less than 0.
    tm.internalLeading = std::max(0, tm.height - static_cast<int>(std::lround(EmPixels(font))));
    tm.aveCharWidth = static_cast<int>(std::lround(pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)));
    tm.maxCharWidth = tm.aveCharWidth * 2;
    pango_font_metrics_unref(m);
    g_object_unref(layout);
    // The entry made first goes, however recently it was used, since a hit does not reorder the
    // list.
    if (cache.size() >= 64) cache.erase(cache.begin());
    cache.emplace_back(font, missing, tm);
    return tm;
}

int BaselinePixels(const LaidOut& laid) { return static_cast<int>(std::lround(laid.baseline / double(PANGO_SCALE))); }

namespace {

// Empty glyphs count here, while ShowLayout's partial path leaves them out, so the two totals can
// differ for the same text.
int GlyphCount(PangoLayout* layout) {
    int n = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next)
            n += static_cast<PangoGlyphItem*>(r->data)->glyphs->num_glyphs;
    return n;
}

int ShowWhole(cairo_t* cr, PangoLayout* layout, int x, int y) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    return GlyphCount(layout);
}

}  // namespace

// When `whole` is set the runs may be incomplete, so test it first. The scaled fonts are not
// referenced here: the layout must outlive the drawing of its places.
std::shared_ptr<const GlyphPlaces> ReadPlaces(PangoLayout* layout) {
    auto places = std::make_shared<GlyphPlaces>();
    // Attributes (underline, strike-out, rise) add drawing of Pango's own.
    if (pango_layout_get_attributes(layout)) {
        places->whole = true;
        return places;
    }
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle lineBox;
        pango_layout_iter_get_line_extents(it, nullptr, &lineBox);
        const int baseline = pango_layout_iter_get_baseline(it);
        // The line's own x holds its alignment: 100 pixels centred in 200 start at 50.
        int runX = lineBox.x;
        // A break below leaves one loop only; the `whole` flag in the outer conditions ends the
        // rest, and the iterator is still freed.
        for (GSList* r = line->runs; r && !places->whole; r = r->next) {
            const PangoGlyphItem* run = static_cast<PangoGlyphItem*>(r->data);
            if (run->start_x_offset != 0 || run->end_x_offset != 0 || run->item->analysis.extra_attrs ||
                (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE)) {
                places->whole = true;
                break;
            }
            PangoFont* font = run->item->analysis.font;
            cairo_scaled_font_t* scaled = font ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)) : nullptr;
            // Pango draws boxes for a font Cairo cannot use.
            if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
                places->whole = true;
                break;
            }
            GlyphPlaces::Run kept{scaled, {}};
            int at = runX;
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& g = run->glyphs->glyphs[i];
                // Pango draws boxes of its own for glyphs a font lacks.
                if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                    places->whole = true;
                    break;
                }
                // The offset moves this glyph but not the pen: with 1024 units to the pixel, an
                // offset of 512 and a width of 8192 from pen 0 draw at 0.5 pixels and leave the
                // pen at 8.
                const int place = at + g.geometry.x_offset;
                at += g.geometry.width;
                // Skipped only after the pen has moved, or the text behind an empty glyph would
                // slide left.
                if (g.glyph == PANGO_GLYPH_EMPTY) continue;
                PangoRectangle ink;
                pango_font_get_glyph_extents(font, g.glyph, &ink, nullptr);
                // A run's offset lines up the baselines of its fonts.
                const int rise = baseline - run->y_offset + g.geometry.y_offset;
                kept.glyphs.push_back(GlyphPlaces::At(g.glyph, place, rise, ink.x, ink.width));
            }
            runX = at;
            if (!kept.glyphs.empty()) places->runs.push_back(std::move(kept));
        }
    } while (!places->whole && pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return places;
}

// A text without a layout must arrive with its places filled, as Assemble leaves it, because there
// is nothing to read them from.
int ShowLayout(cairo_t* cr, const LaidOut& laid, int x, int y, bool narrowed) {
    PangoLayout* layout = laid.layout;
    // Infinite columns stand for no limit. Top and bottom serve only to spot an empty clip; rows
    // are not filtered.
    double left = -HUGE_VAL, top = 0, right = HUGE_VAL, bottom = 0;
    if (narrowed) {
        cairo_clip_extents(cr, &left, &top, &right, &bottom);
        if (right <= left || bottom <= top) return 0;  // all clipped away
        // A clip over the text's logical box and the 4 pixels around it that
        // the device context lets a text reach draws it whole. (The layout's
        // ink is not asked for: a new text's first drawing would pay for it.)
        constexpr double kAround = 4.0;
        // With x at 10 and a logical box 100 wide from 0, the clip must cover 6 to 114.
        if (left <= x + laid.logical.x / double(PANGO_SCALE) - kAround &&
            right >= x + (laid.logical.x + laid.logical.width) / double(PANGO_SCALE) + kAround)
            left = -HUGE_VAL, right = HUGE_VAL;
    }
    const bool all = left == -HUGE_VAL && right == HUGE_VAL;
    if (all && layout) return ShowWhole(cr, layout, x, y);
    if (!laid.places) laid.places = ReadPlaces(layout);
    if (laid.places->whole) return ShowWhole(cr, layout, x, y);
    // Each run goes to Cairo as pango_cairo_show_glyph_string sends it (its
    // font's scaled font, one call a run, the glyphs in their order), with
    // only the glyphs that reach the clip's columns.
    thread_local std::vector<cairo_glyph_t> part;
    int drawn = 0;
    for (const GlyphPlaces::Run& run : laid.places->runs) {
        part.clear();
        for (const GlyphPlaces::Glyph& g : run.glyphs) {
            // Ink 10 wide at place 40 has `from` 38 and `to` 52. With x at 10 that is 48 to 62: a
            // clip starting at 60 keeps the glyph, one starting at 63 drops it.
            if (x + g.to < left || x + g.from > right) continue;
            part.push_back(cairo_glyph_t{g.at.index, x + g.at.x, y + g.at.y});
        }
        if (part.empty()) continue;
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, part.data(), static_cast<int>(part.size()));
        drawn += static_cast<int>(part.size());
    }
    return drawn;
}

}  // namespace vyx::platform::draw::text

// Fontconfig and Pango keep process-lifetime caches whose blocks LeakSanitizer
// cannot trace; they are not leaks of ours. Weak, so a program may define its own.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    // The literals join into one string, one pattern a line; a leak is left out of the report when
    // a pattern matches a module in its allocation stack.
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n";
}

extern "C" __attribute__((weak, used)) const char* __lsan_default_options() { return "print_suppressions=0"; }
