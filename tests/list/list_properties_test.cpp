// The list control's properties: defaults, setters with their marks and
// redraw causes, the special setters and the Style presets.
#include <functional>

#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

using platform::draw::PicturePtr;

// Checks the list's properties without looking at pixels: the default, the stored value, the
// change mark and the redraw each setter causes. This row type feeds a table test in which one
// loop runs the same steps on a new list for each property. Setters that do more than store and
// redraw are followed on one list, where each block builds on the state left by the one before.
// The Style presets have their own table, in which a marker value stands for properties that a
// preset leaves alone.
struct PropRow {
    const char* name;
    std::function<bool(const ctlListbox&)> isDefault;  // the construction default
    std::function<void(ctlListbox&)> set;
    std::function<bool(const ctlListbox&)> isSet;
    const char* key;    // marked changed; nullptr: not marked
    const char* cause;  // the redraw's cause
};

// Builds getter, setter and text from one name, so a property must follow the Name and SetName
// pattern. The set and isSet functions capture by reference, so the table must not outlive the
// locals it uses. The default check captures nothing, so its value cannot be a local variable.
#define ROW(Name, def, val, key, cause)                                           \
    PropRow{#Name, [](const ctlListbox& c) { return c.Name() == (def); },          \
            [&](ctlListbox& c) { c.Set##Name(val); },                               \
            [&](const ctlListbox& c) { return c.Name() == (val); }, key, cause}

// Runs every table row through the same steps: default, clear marks, set, then compare value,
// mark, redraw count, cause and fade.
TEST_F(ListTest, EveryPropertyDefaultSetMarkAndCause) {
    const auto pic = platform::draw::Picture::FromDib(platform::draw::Dib::Create(4, 4));
    ui::FontObject bigFont;
    // An unusual size, so the value set differs from the ambient font used as the default.
    bigFont.Size = 12.75f;
    // Most rows use the property name for both mark and cause. The exceptions are
    // ShowSystemScrollBar, whose last redraw comes from the resize, the two item heights, which
    // mark nothing, and padding, which is marked with a capital letter but redraws with a small
    // one.
    const std::vector<PropRow> rows = {
        ROW(Locked, false, true, "Locked", "Locked"),
        ROW(MoveMouse, false, true, "MoveMouse", "MoveMouse"),
        ROW(ThumbBlack, false, true, "ThumbBlack", "ThumbBlack"),
        ROW(ShowItemPressShadow, false, true, "ShowItemPressShadow", "ShowItemPressShadow"),
        ROW(ShowFocus, false, true, "ShowFocus", "ShowFocus"),
        ROW(ShowSegmentationLine, false, true, "ShowSegmentationLine", "ShowSegmentationLine"),
        ROW(ScrollEffect, true, false, "ScrollEffect", "ScrollEffect"),
        ROW(ShowEffect, true, false, "ShowEffect", "ShowEffect"),
        ROW(UseGDIPlus, false, true, "UseGDIPlus", "UseGDIPlus"),
        ROW(ShowListIndexInTitle, false, true, "ShowListIndexInTitle", "ShowListIndexInTitle"),
        ROW(ShowListTip, false, true, "ShowListTip", "ShowListTip"),
        ROW(ShowHighlight, true, false, "ShowHighlight", "ShowHighlight"),
        ROW(ShowItemHoverShadow, false, true, "ShowItemHoverShadow", "ShowItemHoverShadow"),
        ROW(TransparentBack, false, true, "TransparentBack", "TransparentBack"),
        ROW(ShowScrollIndex, false, true, "ShowScrollIndex", "ShowScrollIndex"),
        ROW(ShowGridLine, true, false, "ShowGridLine", "ShowGridLine"),
        ROW(Editable, false, true, "Editable", "Editable"),
        ROW(ShowCheckBox, false, true, "ShowCheckBox", "ShowCheckBox"),
        ROW(AutoSelectable, false, true, "AutoSelectable", "AutoSelectable"),
        ROW(Selectable, true, false, "Selectable", "Selectable"),
        ROW(ProgressBarHeight, 5, 9, "ProgressBarHeight", "ProgressBarHeight"),
        ROW(ProgressBarStyle, 0, 2, "ProgressBarStyle", "ProgressBarStyle"),
        ROW(TitleStyle, 0, 2, "TitleStyle", "TitleStyle"),
        ROW(ScrollIndexStyle, 0, 1, "ScrollIndexStyle", "ScrollIndexStyle"),
        ROW(ScrollBarWidth, 6, 11, "ScrollBarWidth", "ScrollBarWidth"),
        ROW(FocusStyle, 0, 3, "FocusStyle", "FocusStyle"),
        ROW(BorderStyle, 0, 4, "BorderStyle", "BorderStyle"),
        ROW(ShowBorder, true, false, "ShowBorder", "ShowBorder"),
        ROW(TextAlign, 0, 2, "TextAlign", "TextAlign"),
        ROW(TitleAlign, 1, 0, "TitleAlign", "TitleAlign"),
        ROW(Enabled, true, false, "Enabled", "Enabled"),
        ROW(Style, 0, 3, "Style", "Style"),
        ROW(ShowSystemScrollBar, false, true, "ShowSystemScrollBar", "UserControl_Resize"),
        ROW(ForeColor, 0x80000012u, 0x123456u, "ForeColor", "ForeColor"),
        ROW(ForeColorSelected, 0x8000000Eu, 0x123456u, "ForeColorSelected", "ForeColorSelected"),
        ROW(TextEffect, 0, 4, "TextEffect", "TextEffect"),
        ROW(TextEffectColor, 0xFFFFFFu, 0x10u, "TextEffectColor", "TextEffectColor"),
        ROW(BorderColor, 0xE5E5E5u, 0x10u, "BorderColor", "BorderColor"),
        ROW(BackColor, 0xFFFFFFu, 0x202020u, "BackColor", "BackColor"),
        ROW(ItemColor, 0xFFFFFFu, 0x10u, "ItemColor", "ItemColor"),
        ROW(GridLineColor, 0x8000000Fu, 0x10u, "GridLineColor", "GridLineColor"),
        ROW(FocusColor, 0x808080u, 0x10u, "FocusColor", "FocusColor"),
        ROW(SegmentationLineColor, 0x400000u, 0x10u, "SegmentationLineColor", "SegmentationLineColor"),
        ROW(ItemColorPressed, 0xF2F2F2u, 0x10u, "ItemColorPressed", "ItemColorPressed"),
        ROW(ProgressBarPointColor, 0xFFu, 0x10u, "ProgressBarPointColor", "ProgressBarPointColor"),
        ROW(ProgressBarColor, 0xFF0000u, 0x10u, "ProgressBarColor", "ProgressBarColor"),
        ROW(PictureImage, PicturePtr{}, pic, "PictureImage", "PictureImage"),
        ROW(PictureVideo, PicturePtr{}, pic, "PictureVideo", "PictureVideo"),
        ROW(PictureAudio, PicturePtr{}, pic, "PictureAudio", "PictureAudio"),
        ROW(PictureOther, PicturePtr{}, pic, "PictureOther", "PictureOther"),
        ROW(PictureCheckBox, PicturePtr{}, pic, "PictureCheckBox", "PictureCheckBox"),
        ROW(DefaultImage, PicturePtr{}, pic, "DefaultImage", "DefaultImage"),
        ROW(ListTipBoxHeight, 25, 30, "ListTipBoxHeight", "ListTipBoxHeight"),
        ROW(ItemHeight, 64, 30, nullptr, "ItemHeight"),
        ROW(ExpandItemHeight, 64, 90, nullptr, "ExpandItemHeight"),
        ROW(TitleWidth, 64, 80, "TitleWidth", "TitleWidth"),
        ROW(ListTitle, std::string(), std::string("标题"), "ListTitle", "ListTitle"),
        ROW(ListTipText, std::string(), std::string("提示"), "ListTipText", "ListTipText"),
        ROW(DefaultText, std::string(), std::string("空"), "DefaultText", "DefaultText"),
        ROW(DefaultNullListText, std::string(), std::string("-"), "DefaultNullListText", "DefaultNullListText"),
        ROW(Transparent, 0, 128, "Transparent", "Transparent"),
        ROW(padding, 8, 3, "Padding", "padding"),
        ROW(SegmentationLinePadding, 0, 2, "SegmentationLinePadding", "SegmentationLinePadding"),
        ROW(GridLinePadding, 0, 2, "GridLinePadding", "GridLinePadding"),
        ROW(Font, ui::AmbientFont(), bigFont, "Font", "Font"),
    };
    for (const PropRow& r : rows) {
        // A new list for each row keeps marks, counts and causes of earlier setters out of the
        // result.
        auto list = MakeList();
        // The default is read from a second control that was never loaded, because loading could
        // already have changed a value.
        ctlListbox fresh;  // construction defaults, never loaded
        EXPECT_TRUE(r.isDefault(fresh)) << r.name << " construction default";
        // Creating the list may leave marks behind, and they would hide a setter that fails to
        // mark.
        list->ClearChanged();
        const int before = list->LastRedraw().count;
        r.set(*list);
        EXPECT_TRUE(r.isSet(*list)) << r.name;
        if (r.key) {
            EXPECT_TRUE(list->IsPropertyChanged(r.key)) << r.name;
        } else {
            EXPECT_TRUE(list->ChangedProperties().empty()) << r.name << " marks nothing";
        }
        // Asks for at least one redraw, not exactly one, as a setter may draw more than once; the
        // cause checked next is that of the last.
        EXPECT_GT(list->LastRedraw().count, before) << r.name;
        EXPECT_EQ(list->LastRedraw().cause, r.cause) << r.name;
        EXPECT_FALSE(list->LastRedraw().fade) << r.name;
    }
}

// Works through one list from top to bottom, so the counter n is read again before each block that
// compares redraw counts.
TEST_F(ListTest, SetterSideEffects) {
    auto list = MakeList();
    // Enabled to its own value: nothing at all.
    list->ClearChanged();
    int n = list->LastRedraw().count;
    list->SetEnabled(true);
    EXPECT_EQ(list->LastRedraw().count, n);
    EXPECT_FALSE(list->IsPropertyChanged("Enabled"));
    list->SetEnabled(false);
    EXPECT_TRUE(sys.IsEnabled(list->hWnd())) << "the window itself stays enabled";

    // Refresh False never draws; True draws once and raises ItemChange.
    int itemChanges = 0;
    // Neither start value is an expected one, so the checks below fail if the event never delivers
    // its arguments.
    std::int32_t seenIndex = 99, seenCount = 99;
    list->ItemChange.Connect([&](std::int32_t& i, std::int32_t& c) {
        ++itemChanges;
        seenIndex = i;
        seenCount = c;
    });
    list->SetRefresh(false);
    n = list->LastRedraw().count;
    // These two setters would each redraw on their own. Held back, they share the single redraw
    // that turning Refresh on brings.
    list->SetShowGridLine(false);
    list->SetBackColor(0x123456);
    EXPECT_EQ(list->LastRedraw().count, n);
    EXPECT_EQ(itemChanges, 0);
    list->SetRefresh(true);
    EXPECT_EQ(list->LastRedraw().count, n + 1);
    EXPECT_EQ(list->LastRedraw().cause, "Refresh");
    EXPECT_EQ(itemChanges, 1);
    // The list is still empty, so the event reports no selection (-1) and a count of 0.
    EXPECT_EQ(seenIndex, -1);
    EXPECT_EQ(seenCount, 0);

    // ShowSystemScrollBar sets the width whatever it was.
    list->SetScrollBarWidth(40);
    list->ClearChanged();
    list->SetShowSystemScrollBar(true);
    EXPECT_EQ(list->ScrollBarWidth(), 17);
    // The width is changed as a side effect and stays unmarked, although SetScrollBarWidth itself
    // marks it.
    EXPECT_FALSE(list->IsPropertyChanged("ScrollBarWidth"));
    // The scroll bar is 17 wide and keeps one pixel free at the top, right and bottom.
    EXPECT_EQ(sys.RectInParent(list->ctlScrollbar1.hWnd()),
              (ui::Rect{list->ScaleWidth() - 17 - 1, 1, list->ScaleWidth() - 1, list->ScaleHeight() - 1}));
    list->SetShowSystemScrollBar(false);
    // Turning it off goes to the fixed width of 6 and does not bring back the 40 set earlier.
    EXPECT_EQ(list->ScrollBarWidth(), 6);

    // BackColor moves ItemColor and BorderColor, not ItemColorPressed.
    const auto pressed = list->ItemColorPressed();
    list->SetBackColor(0x202020);
    EXPECT_EQ(list->ItemColor(), 0x202020u);
    // The border is darker by a tenth of 255, not of the channel itself: 0x20 is 32, less about
    // 25.5, which leaves 6. In the same way 0xF5 becomes 219, or 0xDB.
    EXPECT_EQ(list->BorderColor(), 0x060606u);
    EXPECT_EQ(list->ItemColorPressed(), pressed);
    list->SetBackColor(0xF5F5F5);
    EXPECT_EQ(list->BorderColor(), 0xDBDBDBu);

    // ItemHeight carries ExpandItemHeight along; not the other way.
    list->SetItemHeight(30);
    EXPECT_EQ(list->ExpandItemHeight(), 30);
    // Set apart on purpose: the next check shows that the plain height keeps its 30.
    list->SetExpandItemHeight(50);
    EXPECT_EQ(list->ItemHeight(), 30);
    EXPECT_EQ(list->ExpandItemHeight(), 50);
    // Zero and negative heights are neither rejected nor limited, so code that divides by the
    // height has to cope with them.
    list->SetItemHeight(0);  // stored unchanged
    EXPECT_EQ(list->ItemHeight(), 0);
    list->SetItemHeight(-5);
    EXPECT_EQ(list->ItemHeight(), -5);

    // ListTipText to its own text: no redraw.
    list->SetListTipText("提示");
    // Read after the first call, which does redraw; only the repeated text must leave the count
    // alone.
    n = list->LastRedraw().count;
    list->SetListTipText("提示");
    EXPECT_EQ(list->LastRedraw().count, n);

    // Font goes to the editors too.
    ui::FontObject f;
    f.Name = "黑体";
    f.Size = 9.75f;
    list->SetFont(f);
    // The text box and the combo box are separate controls with fonts of their own, so the list
    // has to pass the new one on.
    EXPECT_EQ(list->txtText.Font(), f);
    EXPECT_EQ(list->cmbCombo.Font(), f);
}

// Gives each list recognisable colours first, applies one preset, and then checks what was
// replaced, what was kept and what was marked as changed.
TEST_F(ListTest, StylePresets) {
    // Expected property values after one preset. The kept marker may stand in item, pressed and
    // grid only, as the loop compares the other colours literally.
    struct StyleRow {
        std::int32_t style;
        std::uint32_t back, fore, foreSel, item, pressed, seg, progress, effect;
        std::uint32_t grid;  // 1: kept (the host's 0x111111)
        int showGrid;        // -1: kept (the host's False)
        std::uint32_t border;
        bool showBorder;
    };
    // Works as a marker because no preset in the table produces the colour 0x000001.
    constexpr std::uint32_t K = 1;  // kept
    // Unknown numbers still give a full set of colours: -7 matches style 4, and 99 has a set of
    // its own. From 11 to 27 the progress colour is the pressed colour darkened by a tenth of 255,
    // so 0x767676 gives 0x5C5C5C and black stays black.
    const std::vector<StyleRow> rows = {
        {0, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0, 0x400000, 0xFF0000, 0x000000, K, 1, 0xE5E5E5, true},
        {1, 0xFFFFFF, 0x000000, 0xFF0000, 0xCEE4EC, 0xCEE4EC, 0x808080, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {2, 0xFFFFFF, 0x000000, 0xFF0000, 0xDAE2E2, 0xDAE2E2, 0x808080, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {3, 0xFFFFFF, 0x000000, 0xFF0000, 0xBDABAC, 0xBDABAC, 0x808080, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {4, 0xFFFFFF, 0x000000, 0xFF0000, 0xFFFFFF, 0x808080, 0xE0E0E0, 0xFF0000, 0xFFFFFF, K, -1, 0xE5E5E5, true},
        {5, 0xFFFFFF, 0xFFFFFF, 0xFF0000, K, K, 0x808080, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {6, 0xFFFFFF, 0x000000, 0x000000, 0xD9C192, 0xCD954E, 0xFF0000, 0x404040, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {7, 0xFFFFFF, 0x000000, 0x000000, 0xC5BBB4, 0x3E97FD, 0x0080FF, 0x404040, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {10, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xBF5F39, 0xB65834, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {11, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xE1D6D5, 0xB65834, 0xC7BCBB, 0xFFFFFF, 0xE1D6D5, 1, 0xE5E5E5, true},
        {12, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xE1D6D5, 0xB65834, 0xC7BCBB, 0xFFFFFF, 0xE1D6D5, 1, 0xE5E5E5, true},
        {13, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x80C0FF, 0xB65834, 0x66A6E5, 0xFFFFFF, 0xE1D6D5, 1, 0xE5E5E5, true},
        {14, 0xF5F5F5, 0x000000, 0xFFFFFF, 0xF5F5F5, 0x767676, 0xB65834, 0x5C5C5C, 0xFFFFFF, 0xE1D6D5, 1, 0xDBDBDB, true},
        {16, 0xF5F5F5, 0x000000, 0xFFFFFF, 0xF5F5F5, 0x767676, 0xB65834, 0x5C5C5C, 0xFFFFFF, 0xE1D6D5, 1, 0xDBDBDB, true},
        {27, 0x202020, 0xFFFFFF, 0xFFFFFF, 0x202020, 0x000000, 0xB65834, 0x000000, 0xFFFFFF, 0xE1D6D5, 0, 0x060606, false},
        {99, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0x000000, 0x372013, 0x808080, 0xFF0000, 0xFFFFFF, K, 1, 0xE5E5E5, true},
        {-7, 0xFFFFFF, 0x000000, 0xFF0000, 0xFFFFFF, 0x808080, 0xE0E0E0, 0xFF0000, 0xFFFFFF, K, -1, 0xE5E5E5, true},
    };
    for (const StyleRow& r : rows) {
        auto list = MakeList();
        // These values differ from the preset colours in the table, so a kept colour can be told
        // from a replaced one.
        list->SetItemColor(0xABCDEF);
        list->SetItemColorPressed(0x345678);
        list->SetGridLineColor(0x111111);
        list->SetShowGridLine(false);
        // Every preset must replace this value, so the FocusColor check below has no kept case.
        list->SetFocusColor(0x1);
        // Comes after the host's own setters, which leave marks, and before SetStyle, so only
        // marks from the preset remain.
        list->ClearChanged();
        list->SetStyle(r.style);
        const std::string at = "Style " + std::to_string(r.style);
        EXPECT_EQ(list->Style(), r.style) << at;
        EXPECT_EQ(list->BackColor(), r.back) << at;
        EXPECT_EQ(list->ForeColor(), r.fore) << at;
        EXPECT_EQ(list->ForeColorSelected(), r.foreSel) << at;
        // A kept entry is compared with the colour set on the list above, the others with the
        // table.
        EXPECT_EQ(list->ItemColor(), r.item == K ? 0xABCDEFu : r.item) << at;
        EXPECT_EQ(list->ItemColorPressed(), r.pressed == K ? 0x345678u : r.pressed) << at;
        EXPECT_EQ(list->SegmentationLineColor(), r.seg) << at;
        EXPECT_EQ(list->ProgressBarColor(), r.progress) << at;
        EXPECT_EQ(list->TextEffectColor(), r.effect) << at;
        EXPECT_EQ(list->GridLineColor(), r.grid == K ? 0x111111u : r.grid) << at;
        // A negative entry means the preset leaves the flag alone, so the False set above must
        // still be there.
        EXPECT_EQ(list->ShowGridLine(), r.showGrid < 0 ? false : r.showGrid == 1) << at;
        // Follows from the background in every row: white gives 0xE5E5E5, 0xF5F5F5 gives 0xDBDBDB
        // and 0x202020 gives 0x060606.
        EXPECT_EQ(list->BorderColor(), r.border) << at;
        EXPECT_EQ(list->FocusColor(), 0x808080u) << at;
        EXPECT_EQ(list->ShowBorder(), r.showBorder) << at;
        EXPECT_EQ(list->LastRedraw().cause, "Style") << at;
        EXPECT_TRUE(list->IsPropertyChanged("Style")) << at;
        EXPECT_FALSE(list->IsPropertyChanged("BackColor")) << at << ": preset fields are not marked";
        // Style 27 is the one row that turns the border off, and the only one where that change is
        // marked.
        EXPECT_EQ(list->IsPropertyChanged("ShowBorder"), r.style == 27) << at;
    }
    // The same number twice applies the preset twice.
    auto list = MakeList();
    list->SetStyle(1);
    // Changes one preset colour by hand, so the second call has something to put back.
    list->SetItemColor(0x10);
    // Unlike SetEnabled, this setter does not stop when the number is unchanged, so repeating a
    // style undoes later colour changes.
    list->SetStyle(1);
    EXPECT_EQ(list->ItemColor(), 0xCEE4ECu);
}

}  // namespace
}  // namespace vyx::controls::testing
