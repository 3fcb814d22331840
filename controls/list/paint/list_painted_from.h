// What a list picture was drawn from: every look property, the layout and
// pointer state the painter reads, and copies of the rows it drew. Two such
// records tell whether only some rows' own fields changed between pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

// A picture as a record sees it: the same one or another, without keeping
// it alive (a weak reference keeps its control block, so no address is reused).
class PictureRef {
public:
    PictureRef() = default;
    PictureRef(const platform::draw::PicturePtr& p) : p_(p) {}  // NOLINT: a record copies fields as they are
    friend bool operator==(const PictureRef& a, const PictureRef& b) {
        return !a.p_.owner_before(b.p_) && !b.p_.owner_before(a.p_);
    }

private:
    std::weak_ptr<const platform::draw::Picture> p_;
};

template <class T>
struct Recorded {
    using type = T;
};
template <>
struct Recorded<platform::draw::PicturePtr> {
    using type = PictureRef;
};

// Every control-level and look property, as the property table lists them.
struct ListLook {
#define VYX_LIST_PROP(kind, name, key, ctor, load, setter) Recorded<VYX_LIST_T_##kind>::type name{};
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP
    friend bool operator==(const ListLook&, const ListLook&) = default;
};

// One row's fields as the row table lists them.
struct ListDrawnRow {
    std::int32_t Value = 0;
#define VYX_ITEM_FIELD(type, row, arg, init) type row;
#define VYX_ITEM_IMAGE(type, row, arg) PictureRef row;
#define VYX_ITEM_ARG(type, arg, init)
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
    explicit ListDrawnRow(const ListItem& item);
    friend bool operator==(const ListDrawnRow&, const ListDrawnRow&) = default;
};

struct ListPaintedFrom {
    // Everything but the rows' fields.
    struct Frame {
        ListLook look;
        // The layout of the redraw and the state of the pointer and the scroll.
        std::int32_t width = 0, height = 0, count = 0, listIndex = -1;
        std::int32_t scrollOffset = 0, scrollLimit = 0, tip = 0, strip = 0, thumbLength = 0;
        std::int32_t hoverZone = -1, hot = -1;
        float state = 0;
        bool stripPressed = false, scrolling = false, systemBar = false;
        // The drawing switches.
        bool gdipUnavailable = false, fontsMissing = false, visualStylesOff = false;
        // The rows drawn: `drawnRows` from `firstRow` on.
        std::int32_t firstRow = 0, drawnRows = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    } frame;
    // The drawn rows, then the row after them (its mode decides the last
    // row's grid line) when there is one.
    std::vector<ListDrawnRow> rows;
};

// The drawn rows whose own fields alone changed from `before` to `now`, in
// order; none when anything else changed (a look, the layout, the state, a
// row's mode, which also sets its neighbour's grid line) or when nothing did.
std::optional<std::vector<std::int32_t>> RowsChangedAlone(const ListPaintedFrom& before, const ListPaintedFrom& now);

}  // namespace vyx::controls
