// One row of a ctlListbox, and the parameters of AddItem, both from one field
// table. AddItemArgs carries the parameters in their order, with their
// defaults, so a host fills a leading run (designated initialisers) and
// leaves the rest:
//   list.AddItem({.ListKey = "k", .Text = "a.mp4", .TextPath = path});
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/picture.h"

namespace vyx::controls {

struct ListItem {
    // The progress value, set by the list (0 when added).
    std::int32_t Value = 0;
#define VYX_ITEM_FIELD(type, row, arg, init) type row = init;
#define VYX_ITEM_IMAGE(type, row, arg) type row;  // shared with the host: the reference, not a copy
#define VYX_ITEM_ARG(type, arg, init)
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
};

// ItemMode codes.
namespace item_mode {
constexpr std::int32_t Text = 0, Choice = 1, Colour = 2, File = 3, Folder = 4, Font = 5, ReadOnly = 6,
                       Command = 7, FontName = 8, Separator = 9, ChoiceWithFolder = 11, GroupHeader = 100;
}

struct AddItemArgs {
#define VYX_ITEM_FIELD(type, row, arg, init) type arg = init;
#define VYX_ITEM_IMAGE(type, row, arg) type arg{};
#define VYX_ITEM_ARG(type, arg, init) type arg = init;
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
};

// The record AddItem appends (Value 0).
ListItem MakeListItem(const AddItemArgs& a);
// The duplicate check: the 34 compared values (Image is not compared; the
// existing row's Value against 0).
bool SameAsNewRecord(const ListItem& existing, const ListItem& fresh);

}  // namespace vyx::controls
