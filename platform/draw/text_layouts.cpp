/*
 * Keeps each thread's recent texts laid out, 160 at most, and finds them again by font, text and
 * shape. A request is hashed and looked for among the stamps, then checked against the full key; a
 * miss lays the text out from pieces, or else with Pango, and stores it, replacing the least
 * recently used entry once full. The reference handed out points into a vector, so the next call
 * can move or overwrite what it names.
 */
#include "platform/draw/text_layouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/draw_switches.h"
#include "platform/draw/text_engine.h"
#include "platform/draw/text_pieces.h"

namespace vyx::platform::draw::text {
namespace {

// Room for a window's worth of texts: a status bar's new caption every
// report must not push a list's rows out before its next redraw.
constexpr std::size_t kEntries = 160;

class LayoutKeeper {
public:
    // Dropping a LaidOut does not release its layout, so the keeper does it by hand, here and when
    // an entry is replaced.
    ~LayoutKeeper() {
        for (Entry& e : entries_)
            if (e.laid.layout) g_object_unref(e.laid.layout);
    }
    const LaidOut& Get(const LogFont& font, std::string_view text, const LayoutShape& shape) {
        // The "font missing" switch changes the family a face resolves to.
        const bool missing = FontsMissing();
        const std::size_t hash = Hash(font, missing, text, shape);
        ++clock_;
        // The hashes and ages sit apart from the entries: a look-up reads a
        // few cache lines, not one for each entry.
        for (std::size_t i = 0; i < stamps_.size(); ++i) {
            if (stamps_[i].hash != hash) continue;
            Entry& e = entries_[i];
            // Equal hashes only suggest a match; the full key decides.
            if (e.shape == shape && e.missing == missing && e.text == text && e.font == font) {
                stamps_[i].used = clock_;
                return e.laid;
            }
        }
        Entry fresh{font, missing, std::string(text), shape, Make(font, text, shape)};
        if (entries_.size() < kEntries) {
            // Stamp and entry are added together so that one index serves both.
            stamps_.push_back(Stamp{hash, clock_});
            return entries_.emplace_back(std::move(fresh)).laid;
        }
        // Full: the entry used longest ago makes room.
        const std::size_t oldest = static_cast<std::size_t>(
            std::min_element(stamps_.begin(), stamps_.end(),
                             [](const Stamp& a, const Stamp& b) { return a.used < b.used; }) -
            stamps_.begin());
        if (entries_[oldest].laid.layout) g_object_unref(entries_[oldest].laid.layout);
        entries_[oldest] = std::move(fresh);
        stamps_[oldest] = Stamp{hash, clock_};
        return entries_[oldest].laid;
    }

private:
    struct Stamp {
        std::size_t hash;
        std::uint64_t used;
    };
    struct Entry {
        LogFont font;
        bool missing;
        std::string text;
        LayoutShape shape;
        LaidOut laid;
    };
    // Pieces give a single line with its places but no layout; texts they cannot serve get a
    // layout, whose places are read later if needed.
    static LaidOut Make(const LogFont& font, std::string_view text, const LayoutShape& shape) {
        if (std::optional<LaidOut> pieced = LayOutInPieces(font, text, shape)) return std::move(*pieced);
        LaidOut made;
        PangoLayout* layout = MakeLayout(font, text, shape);
        pango_layout_get_extents(layout, nullptr, &made.logical);
        made.baseline = pango_layout_get_baseline(layout);
        made.lines = std::max(1, pango_layout_get_line_count(layout));
        made.layout = layout;
        return made;
    }
    static std::size_t Hash(const LogFont& font, bool missing, std::string_view text, const LayoutShape& shape) {
        std::size_t h = std::hash<std::string_view>{}(text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>{}(font.faceName));
        mix(static_cast<std::size_t>(font.height) * 31 + static_cast<std::size_t>(font.weight));
        // One bit for each flag and the quality from bit 4 up: italic, missing and a quality of 3
        // give 1 + 8 + 48 = 57.
        mix((font.italic ? 1u : 0u) | (font.underline ? 2u : 0u) | (font.strikeOut ? 4u : 0u) | (missing ? 8u : 0u) |
            static_cast<unsigned>(font.quality) << 4);
        // Going through unsigned keeps a width of -1 from filling the upper bits before the shift.
        mix(static_cast<std::size_t>(static_cast<unsigned>(shape.width)) << 20 ^ static_cast<unsigned>(shape.height));
        mix(static_cast<std::size_t>(shape.ellipsize) * 7 + static_cast<std::size_t>(shape.align) * 3 +
            (shape.wrap ? 1u : 0u));
        return h;
    }
    std::vector<Stamp> stamps_;  // one for each entry, at its index
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace

// The box grows outward to whole pixels: with 1024 units to the pixel, x 512 and width 1024 become
// x 0 and width 2, where CeilSize gives a width of 1.
PangoRectangle LaidOut::PixelLogical() const {
    PangoRectangle r = logical;
    pango_extents_to_pixels(&r, nullptr);
    return r;
}

Size LaidOut::CeilSize() const {
    return Size{static_cast<int>(std::ceil(logical.width / double(PANGO_SCALE))),
                static_cast<int>(std::ceil(logical.height / double(PANGO_SCALE)))};
}

const LaidOut& Layout(const LogFont& font, std::string_view utf8, const LayoutShape& shape) {
    thread_local LayoutKeeper keeper;
    return keeper.Get(font, utf8, shape);
}

}  // namespace vyx::platform::draw::text
