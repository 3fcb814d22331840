// The property setters of ctlListbox: the common pattern from the table, the
// special setters, and the Style presets.
#include <array>

#include "app/colour_routines.h"
#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

using platform::draw::ColorRef;

// Only the low 24 bits go to AdjustBrightness. A set top bit would otherwise make the signed
// argument negative; 0x80000005 goes in as 5.
ctlListbox::ColorRef ctlListbox::Shifted(ColorRef color, float factor) {
    return static_cast<ColorRef>(modMain::AdjustBrightness(static_cast<std::int32_t>(color & 0xFFFFFFu), factor));
}

// One string serves as the name of the changed property and as the cause recorded by the redraw.
void ctlListbox::MarkAndRedraw(const char* name) {
    PropertyChanged(name);
    RedrawList(0, -1, name, false);
}

// ---- the common pattern
#define VYX_LIST_SET_Plain(type, name, key)                 \
    void ctlListbox::Set##name(VYX_LIST_T_##type value) {   \
        m##name = std::move(value);                         \
        PropertyChanged(key);                               \
        RedrawList(0, -1, #name, false);                    \
    }
// Here the order is reversed: the list is repainted before the change is announced, so whoever
// reacts to PropertyChanged finds the new picture in place.
#define VYX_LIST_SET_RedrawMark(type, name, key)            \
    void ctlListbox::Set##name(VYX_LIST_T_##type value) {   \
        m##name = std::move(value);                         \
        RedrawList(0, -1, #name, false);                    \
        PropertyChanged(key);                               \
    }
// This form repaints without calling PropertyChanged, so the setter itself does not report the
// change.
#define VYX_LIST_SET_NoMark(type, name, key)                \
    void ctlListbox::Set##name(VYX_LIST_T_##type value) {   \
        m##name = std::move(value);                         \
        RedrawList(0, -1, #name, false);                    \
    }
// Expands to nothing, because the setter is written by hand below. A row marked Special whose
// setter has no body fails at link time once something calls it.
#define VYX_LIST_SET_Special(type, name, key)
// The table's setter column is pasted into the macro name, so a new word in that column needs a
// VYX_LIST_SET_ macro of its own.
#define VYX_LIST_PROP(type, name, key, ctor, load, setter) VYX_LIST_SET_##setter(type, name, key)
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP

// ---- the special setters

void ctlListbox::SetItemHeight(std::int32_t value) {
    mItemHeight = value;
    // The expand height is set to the same value, so a caller that wants two different heights
    // must set ItemHeight first.
    SetExpandItemHeight(value);
    RedrawList(0, -1, "ItemHeight", false);
}

void ctlListbox::SetRefresh(bool value) {
    mRefresh = value;
    PropertyChanged("Refresh");
    // Switching off just stores the flag, and RedrawList then returns early. Switching on repaints
    // what was held back and calls ItemChange, even if the flag was already on, as there is no
    // test for an equal value.
    if (!value) return;
    RedrawList(0, -1, "Refresh", false);
    std::int32_t index = mListIndex, count = ListCount();
    ItemChange(index, count);
}

void ctlListbox::SetEnabled(bool value) {
    if (value == mEnabled) return;
    mEnabled = value;
    if (!value) SetVisible(false);
    PropertyChanged("Enabled");
    RedrawList(0, -1, "Enabled", false);
}

void ctlListbox::SetShowSystemScrollBar(bool value) {
    mShowSystemScrollBar = value;
    // The flag dictates the width, 17 for the system bar and 6 for the drawn strip, and replaces a
    // width set earlier.
    mScrollBarWidth = value ? 17 : 6;
    PropertyChanged("ShowSystemScrollBar");
    // Moves the bar to its new width and also redraws the list, so no separate RedrawList is
    // needed.
    UserControl_Resize();
}

void ctlListbox::SetBackColor(ColorRef value) {
    mBackColor = value;
    // The border and item colours follow the background, so a caller that wants its own values for
    // them must set them after BackColor.
    mBorderColor = Shifted(mBackColor, -0.1f);
    mItemColor = mBackColor;
    MarkAndRedraw("BackColor");
}

void ctlListbox::SetListTipText(std::string value) {
    if (value == mListTipText) return;
    mListTipText = std::move(value);
    MarkAndRedraw("ListTipText");
}

void ctlListbox::SetFont(platform::ui::FontObject value) {
    mFont = std::move(value);
    // The text box and the combo hold fonts of their own and would keep the old one without these
    // calls.
    txtText.SetFont(mFont);
    cmbCombo.SetFont(mFont);
    MarkAndRedraw("Font");
}

// ---- Style

namespace {

// How a preset sets one field.
enum class Take { Keep, Value, Back, BackHalfDarker, PressedTenthDarker };
struct Cell {
    Take take = Take::Keep;
    ColorRef value = 0;
};
constexpr Cell V(ColorRef c) { return {Take::Value, c}; }
constexpr Cell kKeep{Take::Keep, 0};
constexpr Cell kBack{Take::Back, 0};
constexpr Cell kBackHalf{Take::BackHalfDarker, 0};
constexpr Cell kPressedTenth{Take::PressedTenthDarker, 0};

enum class Grid { Keep, On, Off };

struct StylePreset {
    std::array<int, 3> numbers;  // -1 unused; all -1: any other number
    Cell back, fore, foreSelected, item, itemPressed, segmentation, progress, textEffect, gridColor;
    Grid grid;
};

// The last row must stay the fallback, because PresetOf returns back(). The array size must match
// the rows too: with too few, the tail would be filled with empty presets and back() would be one
// of those, whose cells all mean Keep.
constexpr std::array<StylePreset, 14> kPresets = {{
    {{0, -1, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xFFFFFF), V(0xC0C0C0), V(0x400000), V(0xFF0000), V(0x000000), kKeep, Grid::On},
    {{1, -1, -1}, V(0xFFFFFF), V(0x000000), V(0xFF0000), V(0xCEE4EC), V(0xCEE4EC), V(0x808080), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{2, -1, -1}, V(0xFFFFFF), V(0x000000), V(0xFF0000), V(0xDAE2E2), V(0xDAE2E2), V(0x808080), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{3, -1, -1}, V(0xFFFFFF), V(0x000000), V(0xFF0000), V(0xBDABAC), V(0xBDABAC), V(0x808080), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{5, -1, -1}, V(0xFFFFFF), V(0xFFFFFF), V(0xFF0000), kKeep, kKeep, V(0x808080), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{6, -1, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xD9C192), V(0xCD954E), V(0xFF0000), V(0x404040), V(0xFFFFFF), kKeep, Grid::On},
    {{7, -1, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xC5BBB4), V(0x3E97FD), V(0x0080FF), V(0x404040), V(0xFFFFFF), kKeep, Grid::On},
    {{10, -1, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xFFFFFF), V(0xBF5F39), V(0xB65834), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{11, 12, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xFFFFFF), V(0xE1D6D5), V(0xB65834), kPressedTenth, V(0xFFFFFF), V(0xE1D6D5), Grid::On},
    {{13, -1, -1}, V(0xFFFFFF), V(0x000000), V(0x000000), V(0xFFFFFF), V(0x80C0FF), V(0xB65834), kPressedTenth, V(0xFFFFFF), V(0xE1D6D5), Grid::On},
    {{14, 15, 16}, V(0xF5F5F5), V(0x000000), V(0xFFFFFF), kBack, kBackHalf, V(0xB65834), kPressedTenth, V(0xFFFFFF), V(0xE1D6D5), Grid::On},
    {{27, -1, -1}, V(0x202020), V(0xFFFFFF), V(0xFFFFFF), kBack, kBackHalf, V(0xB65834), kPressedTenth, V(0xFFFFFF), V(0xE1D6D5), Grid::Off},
    {{99, -1, -1}, V(0xFFFFFF), V(0xFFFFFF), V(0xFF0000), V(0x000000), V(0x372013), V(0x808080), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::On},
    {{-1, -1, -1}, V(0xFFFFFF), V(0x000000), V(0xFF0000), kBack, kBackHalf, V(0xE0E0E0), V(0xFF0000), V(0xFFFFFF), kKeep, Grid::Keep},
}};

// Style 15 finds the row shared by 14, 15 and 16, while style 4, which has no row, gets the last
// one. The test n >= 0 keeps style -1 from matching the unused slots of the first row.
const StylePreset& PresetOf(std::int32_t style) {
    for (const StylePreset& p : kPresets)
        for (int n : p.numbers)
            if (n >= 0 && n == style) return p;
    return kPresets.back();
}

}  // namespace

void ctlListbox::ApplyStylePreset(std::int32_t style) {
    const StylePreset& p = PresetOf(style);
    auto apply = [&](const Cell& c, ColorRef& field) {
        switch (c.take) {
        // The field keeps whatever an earlier style or setter left in it, so the result can depend
        // on what came before: style 5 leaves both item colours as they were.
        case Take::Keep: break;
        case Take::Value: field = c.value; break;
        case Take::Back: field = mBackColor; break;
        case Take::BackHalfDarker: field = Shifted(mBackColor, -0.5f); break;
        // Reads the pressed colour this same preset has just set. For style 14 the background
        // 0xF5F5F5 gives the pressed colour by a shift of -0.5, and the progress colour is that
        // result shifted by a further -0.1.
        case Take::PressedTenthDarker: field = Shifted(mItemColorPressed, -0.1f); break;
        }
    };
    // In this order: the derived cells read fields set before them.
    apply(p.back, mBackColor);
    apply(p.fore, mForeColor);
    apply(p.foreSelected, mForeColorSelected);
    apply(p.item, mItemColor);
    apply(p.itemPressed, mItemColorPressed);
    apply(p.segmentation, mSegmentationLineColor);
    apply(p.progress, mProgressBarColor);
    apply(p.textEffect, mTextEffectColor);
    apply(p.gridColor, mGridLineColor);
    if (p.grid != Grid::Keep) mShowGridLine = p.grid == Grid::On;
    // Goes through the setter, unlike the cells, so whatever that setter triggers finds the
    // preset's colours already in place.
    if (style == 27) SetShowBorder(false);
}

void ctlListbox::SetStyle(std::int32_t value) {
    mStyle = value;
    PropertyChanged("Style");
    ApplyStylePreset(value);
    // Must follow the preset, since it is derived from the background the preset has just set.
    // Choosing a style thus replaces border and focus colours set by hand.
    mBorderColor = Shifted(mBackColor, -0.1f);
    mFocusColor = 0x808080u;
    RedrawList(0, -1, "Style", false);
}

}  // namespace vyx::controls
