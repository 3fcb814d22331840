#include "platform/draw/text_pieces.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw/draw_switches.h"
#include "platform/draw/glyph_fonts.h"
#include "platform/draw/text_engine.h"

namespace vyx::platform::draw::text {
namespace {

// Characters with no bidi, no marks, no breaks, tabs or ignorables: Pango
// itemizes and shapes them as plain left-to-right text.
bool PlainChar(gunichar c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0x3000 && c <= 0x3029) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF5E);
}

hb_tag_t Tag(const char* t) { return HB_TAG(t[0], t[1], t[2], t[3]); }

bool HasTable(hb_face_t* face, const char* tag) {
    hb_blob_t* blob = hb_face_reference_table(face, Tag(tag));
    const bool has = hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return has;
}

// Adds the glyphs of every pair of a legacy 'kern' table; false for a
// table this reader does not know (HarfBuzz may kern with it).
bool AddKernPairs(hb_face_t* face, hb_set_t* touched) {
    hb_blob_t* blob = hb_face_reference_table(face, Tag("kern"));
    unsigned size = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(hb_blob_get_data(blob, &size));
    auto u16 = [&](unsigned at) { return static_cast<unsigned>(p[at] << 8 | p[at + 1]); };
    bool known = true;
    if (size >= 4) {
        known = u16(0) == 0;  // the OpenType version; Apple's is another
        const unsigned tables = u16(2);
        unsigned at = 4;
        for (unsigned t = 0; known && t < tables; ++t) {
            if (at + 14 > size) {
                known = false;
                break;
            }
            const unsigned length = u16(at + 2), format = u16(at + 4) >> 8;
            const unsigned pairs = u16(at + 6);
            if (format != 0 || length < 14 || at + 14 + pairs * 6u > size) {
                known = false;
                break;
            }
            for (unsigned i = 0; i < pairs; ++i) {
                hb_set_add(touched, u16(at + 14 + i * 6));
                hb_set_add(touched, u16(at + 14 + i * 6 + 2));
            }
            at += length;
        }
    }
    hb_blob_destroy(blob);
    return known;
}

// The glyphs a font's shaping of one script and language can change or
// look at: every lookup of its shape plan, and the pairs of a kern table.
// A glyph outside them is shaped alone as within any neighbours.
struct Reach {
    hb_set_t* touched = nullptr;
    bool usable = false;
    // What each character met so far is to the cuts.
    enum Kind : char { Unknown, Free, Reached, Mark };
    Kind ascii[128] = {};
    std::unordered_map<gunichar, Kind> kinds;
    Kind KindOf(gunichar c, hb_font_t* hb) {
        Kind& k = c < 128 ? ascii[c] : kinds[c];
        if (k != Unknown) return k;
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(hb, c, &glyph))
            k = Reached;  // Pango draws a box: the piece says so
        // Lookups that skip marks could reach across a mark.
        else if (hb_ot_layout_get_glyph_class(hb_font_get_face(hb), glyph) == HB_OT_LAYOUT_GLYPH_CLASS_MARK)
            k = Mark;
        else
            k = hb_set_has(touched, glyph) ? Reached : Free;
        return k;
    }
};

Reach FindReach(PangoFont* font, const PangoAnalysis& analysis) {
    Reach r;
    r.touched = hb_set_create();
    hb_font_t* hb = pango_font_get_hb_font(font);
    if (!hb) return r;
    hb_face_t* face = hb_font_get_face(hb);
    // Apple's layout tables shape instead of OpenType's.
    for (const char* t : {"morx", "mort", "kerx", "trak"})
        if (HasTable(face, t)) return r;
    if (!AddKernPairs(face, r.touched)) return r;
    hb_feature_t features[32];
    guint count = 0;
    pango_font_get_features(font, features, 32, &count);
    hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
    props.direction = HB_DIRECTION_LTR;
    props.script = hb_script_from_iso15924_tag(g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(analysis.script)));
    props.language = hb_language_from_string(pango_language_to_string(analysis.language), -1);
    hb_shape_plan_t* plan = hb_shape_plan_create_cached(face, &props, features, count, nullptr);
    for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        hb_set_t* lookups = hb_set_create();
        hb_ot_shape_plan_collect_lookups(plan, table, lookups);
        for (hb_codepoint_t i = HB_SET_VALUE_INVALID; hb_set_next(lookups, &i);)
            hb_ot_layout_lookup_collect_glyphs(face, table, i, r.touched, r.touched, r.touched, r.touched);
        hb_set_destroy(lookups);
    }
    hb_shape_plan_destroy(plan);
    r.usable = true;
    return r;
}

// A shaped piece: its glyphs, their ink columns and its logical box.
struct Piece {
    std::vector<PangoGlyphInfo> glyphs;
    std::vector<std::pair<int, int>> ink;  // x and width, Pango units
    int width = 0, top = 0, bottom = 0;    // the logical box, from the baseline
    bool unknown = false;                  // a glyph the font lacks: Pango draws a box
};

Piece Shape(std::string_view text, const PangoAnalysis& analysis) {
    Piece p;
    PangoGlyphString* gs = pango_glyph_string_new();
    pango_shape_with_flags(text.data(), static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()),
                           &analysis, gs, PANGO_SHAPE_NONE);
    PangoRectangle logical{};
    pango_glyph_string_extents(gs, analysis.font, nullptr, &logical);
    p.width = logical.width;
    p.top = logical.y;
    p.bottom = logical.y + logical.height;
    p.glyphs.assign(gs->glyphs, gs->glyphs + gs->num_glyphs);
    for (const PangoGlyphInfo& g : p.glyphs) {
        PangoRectangle ink{};
        if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) p.unknown = true;
        if (g.glyph != PANGO_GLYPH_EMPTY && !p.unknown) pango_font_get_glyph_extents(analysis.font, g.glyph, &ink, nullptr);
        p.ink.emplace_back(ink.x, ink.width);
    }
    if (gs->num_glyphs == 0) p.unknown = true;
    pango_glyph_string_free(gs);
    return p;
}

// The thread's pieces and the reach of the fonts they were shaped in. The
// fonts are held while their pieces are kept: a piece is keyed by address.
class PieceKeeper {
public:
    ~PieceKeeper() { Clear(); }
    Reach& ReachOf(PangoFont* font, const PangoAnalysis& a) {
        Key(font, a, {}, key_);
        auto it = reach_.find(key_);
        if (it == reach_.end()) {
            g_object_ref(font);
            it = reach_.emplace(key_, FindReach(font, a)).first;
        }
        return it->second;
    }
    const Piece& Get(std::string_view text, const PangoAnalysis& a) {
        Key(a.font, a, text, key_);
        auto it = pieces_.find(key_);
        if (it != pieces_.end()) return it->second;
        return pieces_.emplace(key_, Shape(text, a)).first->second;
    }
    // How Pango sets a line of these runs (fonts, scripts, languages): the
    // baseline offset of each run, and whether the pieces gave its layout.
    struct Line {
        bool same = false;
        std::vector<int> offsets;
    };
    Line* FindLine(const std::string& runs) {
        auto it = lines_.find(runs);
        return it == lines_.end() ? nullptr : &it->second;
    }
    void Learn(const std::string& runs, Line line) { lines_[runs] = std::move(line); }
    // A run's worth of reports makes many figures: start again now and then.
    void Trim() {
        if (pieces_.size() > kPieces) Clear();
    }

private:
    static constexpr std::size_t kPieces = 4096;
    // Into one buffer: a look-up allocates nothing.
    static void Key(PangoFont* font, const PangoAnalysis& a, std::string_view text, std::string& key) {
        key.assign(reinterpret_cast<const char*>(&font), sizeof font);
        key.append(reinterpret_cast<const char*>(&a.script), sizeof a.script);
        key.append(reinterpret_cast<const char*>(&a.language), sizeof a.language);
        key.append(text);
    }
    void Clear() {
        pieces_.clear();
        lines_.clear();
        for (auto& [key, reach] : reach_) {
            hb_set_destroy(reach.touched);
            PangoFont* font = nullptr;
            std::memcpy(&font, key.data(), sizeof font);
            g_object_unref(font);
        }
        reach_.clear();
    }
    std::unordered_map<std::string, Reach> reach_;
    std::unordered_map<std::string, Piece> pieces_;
    std::unordered_map<std::string, Line> lines_;
    std::string key_;
};

struct Run {
    const PangoItem* item;
    std::vector<const Piece*> pieces;
    int width = 0, top = 0, bottom = 0;
};

// The line from its runs' pieces, each run raised by its offset.
std::optional<LaidOut> Assemble(const std::vector<Run>& runs, const std::vector<int>& offsets) {
    // As Pango sums a line's runs, from an empty box at the origin.
    int top = 0, bottom = 0, width = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        top = std::min(top, runs[r].top - offsets[r]);
        bottom = std::max(bottom, runs[r].bottom - offsets[r]);
        width += runs[r].width;
    }
    LaidOut laid;
    laid.logical = PangoRectangle{0, 0, width, bottom - top};
    laid.baseline = -top;
    laid.lines = 1;
    auto places = std::make_shared<GlyphPlaces>();
    int at = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        PangoFont* font = runs[r].item->analysis.font;
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        places->held.emplace_back(cairo_scaled_font_reference(scaled), cairo_scaled_font_destroy);
        GlyphPlaces::Run kept{scaled, {}};
        for (const Piece* p : runs[r].pieces) {
            for (std::size_t i = 0; i < p->glyphs.size(); ++i) {
                const PangoGlyphInfo& g = p->glyphs[i];
                const int place = at + g.geometry.x_offset;
                at += g.geometry.width;
                if (g.glyph == PANGO_GLYPH_EMPTY) continue;
                const int rise = laid.baseline - offsets[r] + g.geometry.y_offset;
                kept.glyphs.push_back(GlyphPlaces::At(g.glyph, place, rise, p->ink[i].first, p->ink[i].second));
            }
        }
        if (!kept.glyphs.empty()) places->runs.push_back(std::move(kept));
    }
    laid.places = std::move(places);
    return laid;
}

bool SamePlaces(const GlyphPlaces& a, const GlyphPlaces& b) {
    if (a.whole || b.whole || a.runs.size() != b.runs.size()) return false;
    for (std::size_t r = 0; r < a.runs.size(); ++r) {
        const auto& x = a.runs[r];
        const auto& y = b.runs[r];
        if (x.font != y.font || x.glyphs.size() != y.glyphs.size()) return false;
        for (std::size_t i = 0; i < x.glyphs.size(); ++i) {
            const auto& g = x.glyphs[i];
            const auto& h = y.glyphs[i];
            if (g.at.index != h.at.index || g.at.x != h.at.x || g.at.y != h.at.y || g.from != h.from || g.to != h.to)
                return false;
        }
    }
    return true;
}

// Lays the line out whole once for its runs: Pango raises a run to line up
// its font's baseline with the one before it, and the pieces must give
// the same glyphs, places, box and baseline as that layout.
PieceKeeper::Line LearnLine(const LogFont& font, std::string_view utf8, const LayoutShape& shape,
                            const std::vector<Run>& runs) {
    PieceKeeper::Line line;
    PangoLayout* whole = MakeLayout(font, utf8, shape);
    PangoRectangle logical;
    pango_layout_get_extents(whole, nullptr, &logical);
    const PangoLayoutLine* first = pango_layout_get_line_readonly(whole, 0);
    if (pango_layout_get_line_count(whole) == 1 && first && g_slist_length(first->runs) == runs.size()) {
        std::size_t r = 0;
        bool alike = true;
        for (GSList* l = first->runs; l; l = l->next, ++r) {
            const PangoGlyphItem* run = static_cast<PangoGlyphItem*>(l->data);
            const PangoAnalysis& a = run->item->analysis;
            const PangoAnalysis& b = runs[r].item->analysis;
            alike = alike && a.font == b.font && a.script == b.script && a.language == b.language &&
                    run->item->offset == runs[r].item->offset && run->item->length == runs[r].item->length;
            line.offsets.push_back(run->y_offset);
        }
        const std::optional<LaidOut> pieced = alike ? Assemble(runs, line.offsets) : std::nullopt;
        line.same = pieced && pieced->logical.x == logical.x && pieced->logical.y == logical.y &&
                    pieced->logical.width == logical.width && pieced->logical.height == logical.height &&
                    pieced->baseline == pango_layout_get_baseline(whole) &&
                    SamePlaces(*pieced->places, *ReadPlaces(whole));
    }
    g_object_unref(whole);
    return line;
}

// Whether an item is shaped as plain left-to-right text in one font.
bool PlainItem(const PangoItem* item) {
    const PangoAnalysis& a = item->analysis;
    return a.font && a.level == 0 && a.gravity == PANGO_GRAVITY_SOUTH && !a.extra_attrs &&
           !(a.flags & (PANGO_ANALYSIS_FLAG_CENTERED_BASELINE | PANGO_ANALYSIS_FLAG_IS_ELLIPSIS |
                        PANGO_ANALYSIS_FLAG_NEED_HYPHEN));
}

void FreeItems(GList* items) { g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free)); }

// The items of the last font's texts. Texts alike but for their digits (a
// caption's figures) itemize alike where every digit takes the font the
// digit 0 takes: digits share their script, direction and emoji class, so
// only the font chosen for each could tell them apart.
class FontItems {
public:
    ~FontItems() { Reset(); }
    // The items of `utf8` in `font`, held until the next call.
    const GList* Itemize(const LogFont& font, std::string_view utf8) {
        if (!attrs_ || !(font_ == font) || missing_ != FontsMissing()) Start(font);
        PangoContext* ctx = ContextOf(font);
        key_.assign(utf8);
        bool figures = false;
        for (char& c : key_)
            if (c >= '1' && c <= '9') c = '0', figures = true;
        if (!figures) return Items(ctx, key_);
        const GList* alike = Items(ctx, key_);
        bool same = true;
        for (const GList* l = alike; l && same; l = l->next) {
            const PangoItem* item = static_cast<const PangoItem*>(l->data);
            const std::string_view part = utf8.substr(static_cast<std::size_t>(item->offset),
                                                      static_cast<std::size_t>(item->length));
            if (part.find_first_of("123456789") != std::string_view::npos) same = DigitsAlike(ctx, item->analysis.language);
        }
        if (same) return alike;
        FreeItems(own_);
        own_ = pango_itemize(ctx, utf8.data(), 0, static_cast<int>(utf8.size()), attrs_, nullptr);
        return own_;
    }

private:
    static constexpr std::size_t kTexts = 64;
    void Start(const LogFont& font) {
        Reset();
        font_ = font;
        missing_ = FontsMissing();
        attrs_ = pango_attr_list_new();
        // The font as an attribute over the whole text, as a layout's own font.
        PangoFontDescription* desc = DescriptionOf(font);
        pango_attr_list_insert(attrs_, pango_attr_font_desc_new(desc));
        // What the itemizer asks the font map for: the context's font with it.
        merged_ = pango_font_description_copy(pango_context_get_font_description(ContextOf(font)));
        pango_font_description_merge(merged_, desc, TRUE);
        pango_font_description_free(desc);
    }
    void Reset() {
        for (auto& [text, items] : texts_) FreeItems(items);
        texts_.clear();
        digits_.clear();
        FreeItems(own_);
        own_ = nullptr;
        if (attrs_) pango_attr_list_unref(attrs_);
        attrs_ = nullptr;
        if (merged_) pango_font_description_free(merged_);
        merged_ = nullptr;
    }
    const GList* Items(PangoContext* ctx, const std::string& text) {
        auto it = texts_.find(text);
        if (it != texts_.end()) return it->second;
        if (texts_.size() >= kTexts) {
            for (auto& [t, items] : texts_) FreeItems(items);
            texts_.clear();
        }
        GList* items = pango_itemize(ctx, text.data(), 0, static_cast<int>(text.size()), attrs_, nullptr);
        return texts_.emplace(text, items).first->second;
    }
    // Whether the font map gives every digit the font it gives 0, in the
    // fonts for this language.
    bool DigitsAlike(PangoContext* ctx, PangoLanguage* language) {
        auto it = digits_.find(language);
        if (it != digits_.end()) return it->second;
        bool alike = false;
        if (PangoFontset* set = pango_font_map_load_fontset(pango_context_get_font_map(ctx), ctx, merged_, language)) {
            PangoFont* zero = pango_fontset_get_font(set, '0');
            alike = zero != nullptr;
            for (gunichar d = '1'; d <= '9'; ++d) {
                PangoFont* f = pango_fontset_get_font(set, d);
                alike = alike && f == zero;
                if (f) g_object_unref(f);
            }
            if (zero) g_object_unref(zero);
            g_object_unref(set);
        }
        return digits_[language] = alike;
    }
    LogFont font_;
    bool missing_ = false;
    PangoAttrList* attrs_ = nullptr;
    PangoFontDescription* merged_ = nullptr;
    std::unordered_map<std::string, GList*> texts_;
    std::unordered_map<PangoLanguage*, bool> digits_;
    GList* own_ = nullptr;
    std::string key_;
};

}  // namespace

std::optional<LaidOut> LayOutInPieces(const LogFont& font, std::string_view utf8, const LayoutShape& shape) {
    if (shape.wrap || shape.height != 0) return std::nullopt;
    // A width without an ellipsis wraps; with one, only a left line stays put.
    if (shape.width >= 0 && (shape.ellipsize == PANGO_ELLIPSIZE_NONE || shape.align != PANGO_ALIGN_LEFT))
        return std::nullopt;
    if (font.underline || font.strikeOut || IsGlyphFont(font.faceName) || utf8.empty()) return std::nullopt;
    const char* end = nullptr;
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end)) return std::nullopt;
    for (const char* c = utf8.data(); c < end; c = g_utf8_next_char(c))
        if (!PlainChar(g_utf8_get_char(c))) return std::nullopt;

    thread_local FontItems itemizer;
    const GList* items = itemizer.Itemize(font, utf8);
    if (!items) return std::nullopt;

    thread_local PieceKeeper keeper;
    keeper.Trim();
    std::vector<Run> runs;
    std::string signature;  // the runs' fonts, scripts and languages
    int lineWidth = 0;
    for (const GList* l = items; l; l = l->next) {
        const PangoItem* item = static_cast<const PangoItem*>(l->data);
        if (!PlainItem(item)) return std::nullopt;
        Reach& reach = keeper.ReachOf(item->analysis.font, item->analysis);
        if (!reach.usable) return std::nullopt;
        hb_font_t* hb = pango_font_get_hb_font(item->analysis.font);
        Run run{item, {}};
        const char* text = utf8.data() + item->offset;
        const char* const stop = text + item->length;
        // A piece runs up to a glyph no lookup reaches, which is a piece alone.
        const char* from = text;
        auto add = [&](const char* a, const char* b) {
            if (a == b) return true;
            const Piece& p = keeper.Get(std::string_view(a, static_cast<std::size_t>(b - a)), item->analysis);
            if (p.unknown) return false;
            run.top = run.pieces.empty() ? p.top : std::min(run.top, p.top);
            run.bottom = run.pieces.empty() ? p.bottom : std::max(run.bottom, p.bottom);
            run.width += p.width;
            run.pieces.push_back(&p);
            return true;
        };
        for (const char* c = text; c < stop;) {
            const char* next = g_utf8_next_char(c);
            const Reach::Kind kind = reach.KindOf(g_utf8_get_char(c), hb);
            if (kind == Reach::Mark) return std::nullopt;
            if (kind == Reach::Free) {
                if (!add(from, c) || !add(c, next)) return std::nullopt;
                from = next;
            }
            c = next;
        }
        if (!add(from, stop)) return std::nullopt;
        lineWidth += run.width;
        const PangoAnalysis& a = item->analysis;
        signature.append(reinterpret_cast<const char*>(&a.font), sizeof a.font);
        signature.append(reinterpret_cast<const char*>(&a.script), sizeof a.script);
        signature.append(reinterpret_cast<const char*>(&a.language), sizeof a.language);
        runs.push_back(std::move(run));
    }
    if (runs.empty()) return std::nullopt;
    // A line wider than its box is ellipsized by Pango.
    if (shape.width >= 0 && lineWidth > shape.width * PANGO_SCALE) return std::nullopt;

    signature += static_cast<char>(shape.width >= 0 ? 1 + shape.ellipsize : 0);
    signature += static_cast<char>(shape.align);
    PieceKeeper::Line* line = keeper.FindLine(signature);
    if (!line) {
        keeper.Learn(signature, LearnLine(font, utf8, shape, runs));
        line = keeper.FindLine(signature);
    }
    if (!line->same) return std::nullopt;
    return Assemble(runs, line->offsets);
}

}  // namespace vyx::platform::draw::text
