// The item store of ctlListbox: AddItem with its duplicate check, Clear,
// RemoveItem, and the row geometry.
#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

// Expands the shared field table into one assignment per stored field. Entries marked VYX_ITEM_ARG
// are parameters only and leave nothing in the row. A field added to the table thus gets here, and
// into the two structs, without an edit.
ListItem MakeListItem(const AddItemArgs& a) {
    ListItem r;
#define VYX_ITEM_FIELD(type, row, arg, init) r.row = a.arg;
#define VYX_ITEM_IMAGE(type, row, arg) r.row = a.arg;
#define VYX_ITEM_ARG(type, arg, init)
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
    return r;
}

bool SameAsNewRecord(const ListItem& e, const ListItem& n) {
    // The table continues this expression with one comparison per field. Because the chain begins
    // with Value, a row whose progress has moved off 0 no longer counts as a duplicate.
    return e.Value == 0
#define VYX_ITEM_FIELD(type, row, arg, init) && e.row == n.row
#define VYX_ITEM_IMAGE(type, row, arg)
#define VYX_ITEM_ARG(type, arg, init)
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
        ;
}

// The pointer leads into items_ and dies when rows are added or removed. It must not be kept
// across a call that may run host code.
ListItem* ctlListbox::Row(std::int32_t index) {
    if (index < 0 || index >= ListCount()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}
const ListItem* ctlListbox::Row(std::int32_t index) const {
    if (index < 0 || index >= ListCount()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}
ListItem* ctlListbox::RowByKey(const std::string& key) {
    // An empty key finds nothing, so rows added without a key can't be reached this way. When
    // several rows share a key, the first one wins.
    if (key.empty()) return nullptr;
    for (ListItem& r : items_)
        if (r.Key == key) return &r;
    return nullptr;
}
const ListItem* ctlListbox::RowByKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const ListItem& r : items_)
        if (r.Key == key) return &r;
    return nullptr;
}

void ctlListbox::AddItem(std::string ListKey, std::string Text) {
    AddItemArgs a;
    a.ListKey = std::move(ListKey);
    a.Text = std::move(Text);
    AddItem(a);
}

void ctlListbox::AddItem(const AddItemArgs& args) {
    try {
        ListItem fresh = MakeListItem(args);
        // A duplicate is dropped silently, with no redraw and no ItemChange. The check walks
        // through all rows, so its cost grows with the list.
        if (args.checkduplicate)
            for (const ListItem& e : items_)
                if (SameAsNewRecord(e, fresh)) return;
        items_.push_back(std::move(fresh));
        std::weak_ptr<bool> alive = alive_;
        if (EditorOpen()) SetVisible(false);
        if (alive.expired()) return;
        RedrawList(0, -1, "AddItem", false);
        // ItemChange reports the current selection and the new count, not the index of the added
        // row.
        std::int32_t index = mListIndex, count = ListCount();
        ItemChange(index, count);
    } catch (...) {
    }
}

void ctlListbox::Clear() {
    try {
        std::weak_ptr<bool> alive = alive_;
        // The scroll is stopped before the rows go, and the index is reset before IndexChange, so
        // the host's handler meets an empty list with no selection.
        StopScroll();
        items_.clear();
        mListIndex = -1;
        IndexChange();
        if (alive.expired()) return;
        mScrollOffset = 0;
        // The edited row is gone: the editor's text is dropped.
        editIndex_ = -1;
        if (platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current()) {
            for (Hwnd h : {txtText.hWnd(), cmbCombo.hWnd()})
                if (h && sys->HasVisibleStyle(h)) sys->ShowWindow(h, platform::ui::SW_HIDE);
            cmbCombo.ShowDropDown(false);
        }
        RedrawList(0, -1, "Clear", true);
        if (alive.expired()) return;
        std::int32_t index = -1, count = 0;
        ItemChange(index, count);
    } catch (...) {
    }
}

void ctlListbox::RemoveItem(std::int32_t Index) {
    if (Index < 0 || Index > ListCount() - 1) return;
    try {
        std::weak_ptr<bool> alive = alive_;
        SetVisible(false);
        if (alive.expired()) return;
        StopScroll();
        // Any removal clears the selection, even when another row was selected.
        mListIndex = -1;
        IndexChange();
        if (alive.expired()) return;
        // The handlers may have changed the rows: look the index up again.
        if (Index > ListCount() - 1) return;
        // The height must be read while the row still exists, since an expanded row has its own.
        // The offset shrinks by it but not below 0: with a height of 24, 100 becomes 76 and 10
        // becomes 0.
        const std::int32_t height = ItemRowHeight(Index);
        mScrollOffset = std::max(0, mScrollOffset - height);
        if (mScrollLimit > 0) SyncScrollBar();
        if (alive.expired() || Index > ListCount() - 1) return;
        items_.erase(items_.begin() + Index);
        if (items_.empty()) items_.shrink_to_fit();
        RedrawList(0, -1, "RemoveItem", true);
        if (alive.expired()) return;
        std::int32_t index = mListIndex, count = ListCount();
        ItemChange(index, count);
    } catch (...) {
    }
}

std::int32_t ctlListbox::ItemRowHeight(std::int32_t index) const {
    // Index -1 asks for the plain row height; an index outside the list gets the same answer.
    if (index == -1) return mItemHeight;
    const ListItem* r = Row(index);
    return r && r->ItemExpanded ? mExpandItemHeight : mItemHeight;
}

std::int32_t ctlListbox::ItemRowBottom(std::int32_t index) const {
    // -2 stands for the last row. With heights of 20, 60 and 20, index 1 gives 80 and -2 gives
    // 100. An empty list gives 0, and an index past the end is taken as the last row.
    if (index == -2) index = ListCount() - 1;
    if (index < 0) return 0;
    index = std::min(index, ListCount() - 1);
    // Added up in 64 bits and clamped at the end, so a very long list can't overflow the result.
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i <= index; ++i) sum += ItemRowHeight(i);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace vyx::controls
