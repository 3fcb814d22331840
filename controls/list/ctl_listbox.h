// ctlListbox: the owner-drawn list and property-grid control. This file holds
// its shell: the control-level and look properties (one table,
// list_properties.inc), the Style presets, the stored description, the life
// from construction to destruction, the constituents and the window hooks.
//
// Name notes for hosts:
// - Refresh() / SetRefresh(v) is the paint switch; the surface refresh of the
//   control host is UserControl::Refresh().
// - Enabled() / SetEnabled(v) is the control's flag: the window itself stays
//   enabled and the handlers test the flag.
// - SetVisible(bool) commits and closes the in-place editors; the extender's
//   visibility is UserControl::SetVisible.
// - Create(...) makes the window and the five constituents; then Load(bag)
//   (a stored description) or LoadNew() (a new control).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/self_subclasser.h"
#include "controls/list/list_item.h"
#include "platform/draw/color.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/runtime/event.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/font_object.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/timer_control.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

struct ListPaintState;
class ListPainter;

#define VYX_LIST_T_Bool bool
#define VYX_LIST_T_Long std::int32_t
#define VYX_LIST_T_Color platform::draw::ColorRef
#define VYX_LIST_T_Byte std::uint8_t
#define VYX_LIST_T_Text std::string
#define VYX_LIST_T_Picture platform::draw::PicturePtr
#define VYX_LIST_T_Font platform::ui::FontObject
#define VYX_ROW_T_Text std::string
#define VYX_ROW_T_Long std::int32_t
#define VYX_ROW_T_Bool bool
#define VYX_ROW_T_Picture platform::draw::PicturePtr

class ctlListbox : public platform::ui::UserControl {
public:
    using Hwnd = platform::ui::Hwnd;
    using ColorRef = platform::draw::ColorRef;

    ctlListbox();
    ~ctlListbox() override;

    // The window on `container` and the constituents, in container units.
    bool Create(Hwnd container, platform::ui::Form* form, std::string name, float left, float top, float width,
                float height, int index = -1);

    // ---- properties (getters return the field; setters as the table says)
#define VYX_LIST_PROP(type, name, key, ctor, load, setter)                \
    const VYX_LIST_T_##type& name() const { return m##name; }             \
    void Set##name(VYX_LIST_T_##type value);
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP

    Hwnd hWnd() const { return UserControl::hWnd(); }

    // ---- rows (the item store)
    void AddItem(const AddItemArgs& args);
    void AddItem(std::string ListKey, std::string Text);
    void Clear();
    // -1, ListCount and beyond do nothing.
    void RemoveItem(std::int32_t Index);
    std::int32_t ListCount() const { return static_cast<std::int32_t>(items_.size()); }

    // ---- the task-list file (UTF-8, CR LF, one section per row)
    // False when nothing could be written; the old file then stays whole.
    bool SaveListToFile(const std::string& Filename);
    // Appends one row per section (Clear first when ListClear); false when
    // the file cannot be read.
    bool LoadListFromFile(const std::string& Filename, bool ListClear = false);

    // ---- selection and order
    std::int32_t ListIndex() const { return mListIndex; }
    void SetListIndex(std::int32_t v);
    // arrangemode: 0 up one place, 1 down one, 2 to the top, 3 to the bottom.
    void SetItemArrange(std::int32_t Index, std::int32_t arrangemode);
    void SetItemArrangeToIndex(std::int32_t Index, std::int32_t toIndex);

    // ---- fields by index and by key (a row not reached reads the default
    // and writes nothing); values are copies, safe across events
#define VYX_ROW_BY_INDEX(prop, field, type, write)                          \
    VYX_ROW_T_##type prop(std::int32_t Index) const;                         \
    void Set##prop(std::int32_t Index, VYX_ROW_T_##type value);
#define VYX_ROW_BY_KEY(prop, field, type)                                   \
    VYX_ROW_T_##type prop(const std::string& Key) const;                     \
    void Set##prop(const std::string& Key, VYX_ROW_T_##type value);
#include "controls/list/list_access.inc"
#undef VYX_ROW_BY_INDEX
#undef VYX_ROW_BY_KEY
    // The row's Value as decimal text; a write takes a number ("." decimal
    // mark, blanks around, halves to even) and ignores anything else.
    std::string Value(std::int32_t Index) const;
    void SetValue(std::int32_t Index, const std::string& value);
    // The first row with the key; 0 when none has it or the key is empty.
    std::int32_t ListIndexFromKey(const std::string& Key) const;
    std::string ListFromKey(const std::string& Key) const;
    void SetListFromKey(const std::string& Key, std::string value);
    // Position of Text among the "|"-parts of ComboBoxItems (ItemMode 1 only).
    std::int32_t ComboListIndexFromKey(const std::string& Key) const;
    void SetComboListIndexFromKey(const std::string& Key, std::int32_t n);
    std::int32_t ComboListCountFromKey(const std::string& Key) const;

    // ---- value editors and helpers
    // Hex digits, blue-green-red, upper case, no leading zeros ("0" for black).
    static std::string ColorToText(std::uint32_t colour);
    // The last six characters as blue-green-red pairs; a bad pair gives 0.
    static std::uint32_t TextToColor(std::string_view text);
    // (colour, cancelled); the control's 16 custom colours go along.
    std::pair<std::uint32_t, bool> ShowColorDialog(Hwnd owner, std::uint32_t initial);
    // The FontSettingText of the chosen font; "" when cancelled.
    std::string ShowFontDialog(const platform::ui::FontObject& font, std::uint32_t colour);
    static void SortComboItems(platform::ui::ComboBox& combo);
    void RenderThumb(platform::draw::DeviceContext& dc, const platform::draw::PicturePtr& picture, std::int32_t Left,
                     std::int32_t Top, std::int32_t Width, std::int32_t Height);
    std::int32_t ItemRowHeight(std::int32_t index) const;
    // Sum of the row heights 0..index; -2 is the last row, -1 gives 0.
    std::int32_t ItemRowBottom(std::int32_t index) const;
    static double FitScale(std::int32_t PictureWidth, std::int32_t PictureHeight, std::int32_t BoxWidth,
                           std::int32_t BoxHeight);
    // Mode 0 across, 1 down; right and bottom edges not painted.
    static void FillGradientRect(platform::draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1,
                                 std::int32_t X2, std::int32_t Y2, std::int32_t Mode, std::uint32_t Color1,
                                 std::uint32_t Color2);
    const platform::ui::CustomColors& CustomColors() const { return customColors_; }
    // Opens the text box (or the drop-down, filled and dropped) on a row as
    // a click on its value does, whatever Editable and Enabled say.
    void ShowEditor(std::int32_t index, bool dropDown);
    std::int32_t EditIndex() const { return editIndex_; }

    // ---- scrolling
    void SetScrollRange(bool DoEvents);
    void ctlScrollbar1_Change();
    void ctlScrollbar1_Scroll();
    // One tick of the animated scroll (drags, page clicks, the wheel, Scroll).
    void tmrTimer_Timer();
    // < 0 up, > 0 down: an animated scroll of |value| / 5 ticks, or (without
    // ScrollEffect) the selection one row up or down; 0 does nothing.
    void Scroll(std::int32_t value);
    std::int32_t ScrollOffset() const { return mScrollOffset; }
    std::int32_t ScrollLimit() const { return mScrollLimit; }
    void SetScrollOffsetForTests(std::int32_t v) { mScrollOffset = v; }
    std::int32_t FirstVisibleRow() const { return firstVisible_; }
    std::int32_t LastVisibleRow() const { return lastVisible_; }
    std::int32_t ScrollStripWidth() const { return stripWidth_; }

    // ---- methods
    // Stops the animated scroll; finishes a running fade at once.
    void StopScroll();
    // Commits and closes the in-place editors (every caller passes false).
    void SetVisible(bool visible);
    // Repaints the list (only the rows whose own fields alone changed since
    // the last picture, when that is all); returns at once while Refresh is False.
    void RedrawList(float State, std::int32_t HotIndex, const std::string& Cause, bool Fade);

    // ---- painting (controls/list/paint)
    // Each channel + PercentInDecimal × 255, halves to even, clamped.
    static ColorRef ShiftColor(ColorRef Color, float PercentInDecimal) { return Shifted(Color, PercentInDecimal); }
    // Angle counter-clockwise in degrees (270: Color1 on top); through GDI+
    // while UseGDIPlus is on and the redraw runs it.
    void DrawGradient(platform::draw::DeviceContext& hDC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                      std::int32_t Height, float Angle, std::uint32_t Color1, std::uint32_t Color2);
    void FillGradientPath(platform::draw::DeviceContext& hDC, float Left, float Top, float Right, float Bottom,
                          std::uint32_t Color1, std::uint32_t Color2, std::uint8_t Alpha1, std::uint8_t Alpha2);
    // FontName "" and FontSize -1: the control's font. Returns the draws made.
    int DrawTextEffect(platform::draw::DeviceContext& hDC, const std::string& Text, const platform::draw::Rect& rect,
                       unsigned Format, std::uint32_t TextColor, std::uint32_t EffectColor, std::int32_t Effect,
                       const std::string& FontName = "", float FontSize = -1, bool Bold = false);
    static void DrawLine(platform::draw::DeviceContext& hDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                         std::int32_t Y2, std::uint32_t Color, std::int32_t Width);
    static void DrawRoundRect(platform::draw::DeviceContext& hDC, std::int32_t Left, std::int32_t Top,
                              std::int32_t Right, std::int32_t Bottom, std::uint32_t Color, std::int32_t PenWidth,
                              bool Fill, std::int32_t CornerSize);
    void BlendContainerBackground(platform::draw::DeviceContext& hDC, std::uint8_t Alpha);
    // One step of the fade-in (tmrTimerDraw's tick).
    void tmrTimerDraw_Timer();
    // What the last redraw left for the input handling, beside the visible rows.
    std::int32_t TipReserve() const { return mTipHeight; }
    std::int32_t ThumbLength() const { return thumbLength_; }
    const platform::draw::Rect& ThumbRect() const { return thumbRect_; }
    std::uint8_t FadeAlpha() const { return fadeAlpha_; }
    bool GdiPlusStarted() const;
    // The back buffer of the last redraw; null before the first.
    const platform::draw::DeviceContext* BackBuffer() const;
    // The painter's state of the last redraw (its row layouts); null before the first.
    const ListPaintState* PaintState() const { return backBuffer_.get(); }
    void SetHoverZoneForTests(std::int32_t v) { mHoverZone = v; }
    void SetStripPressedForTests(bool v) { stripPressed_ = v; }
    // ---- input: the control's own mouse and key handlers (client pixels;
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt)
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void UserControl_DblClick();
    void UserControl_KeyDown(int KeyCode, int Shift);
    void UserControl_KeyUp(int KeyCode, int Shift);
    // A click on a row: its check box, expander or in-place editor.
    void ClickIt(std::int32_t bIndex, int Button, int Shift, float X, float Y);

    // ---- the in-place editors' routines
    // The entries a drop-down row offers: ItemMode 1 (a "|" list, a macro
    // such as "#FontSize#" or "#0-100-5#", or one word), 8 (the screen
    // fonts in the platform's order; the editor sorts them) or 11 (a "|"
    // list; "#WINDOWS#" lists that folder). No entries for anything else.
    static std::vector<std::string> ComboBoxEntries(std::int32_t ItemMode, const std::string& ComboBoxItems);
    // The path with a trailing "/" unless its last "/" ends it; "" stays "".
    static std::string AddBackslash(std::string_view path);
    // The folder with one trailing "/"; "" stays "" (never the root).
    static std::string cPath(std::string_view path);
    // Style 0: the text before the last `delim`, the whole text without one.
    static std::string GetFileString(std::string_view text, std::string_view delim, std::int32_t style);
    // The special folder with the platform's number ("36" the Windows
    // folder, which this system has not); "" when there is none.
    static std::string GetSpecialFolder(Hwnd owner, const std::string& folderNumber);
    // The folder dialog with `title` as its prompt; "" when cancelled.
    static std::string BrowseForFolder(Hwnd owner, const std::string& title);
    // Opens the drop-down's list when it is closed, closes it when open,
    // then lets pending messages run. A hidden drop-down opens nothing.
    void ToggleDropDown();
    // A message box naming the control.
    void About();
    std::int32_t HoverIndex() const { return mHoverIndex; }
    std::int32_t PressIndex() const { return mPressIndex; }
    bool HasFocus() const { return hasFocus_; }

    // ---- the window hook's handler
    void zSubclass_Proc(bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, Hwnd& lng_hWnd,
                        platform::ui::MessageId& uMsg, platform::ui::WParam& wParam, platform::ui::LParam& lParam);

    // ---- the events, in declaration order
    Event<> Click;
    Event<> DblClick;
    Event<> IndexChange;
    Event<int& /*Key*/, bool /*Shift: any modifier down*/> KeyUp;
    Event<int& /*KeyCode*/, int /*Shift*/> KeyDown;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/, std::int32_t /*Index*/> MouseDown;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/, std::int32_t /*Index*/> MouseMove;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/, std::int32_t /*Index*/> MouseUp;
    Event<> EnterFocus;
    Event<> ExitFocus;
    Event<> MouseEnter;
    Event<> MouseLeave;
    Event<std::int16_t& /*cMouseWheel: 1 down, 0 up*/> MouseWheel;
    Event<> MouseActivate;
    Event<const std::string& /*sStatus*/> Status;
    Event<> WindowPosChanged;
    Event<> Resize;
    Event<> ExitSized;
    Event<> ExitSizeMove;
    Event<bool /*bActivated*/> WindowActivated;
    Event<> WindowMINIMIZE;
    Event<> WindowMAXIMIZE;
    Event<std::int32_t& /*Index*/, std::int32_t& /*Count*/> ItemChange;
    Event<std::int32_t& /*Index*/, std::int32_t& /*Count*/> ValueChange;

    // ---- constituents
    platform::ui::ScrollBar ctlScrollbar1;
    platform::ui::ComboBox cmbCombo;
    platform::ui::EditBox txtText;
    platform::ui::TimerControl tmrTimer;
    platform::ui::TimerControl tmrTimerDraw;

    // ---- state that tests and the painter read
    struct RedrawRecord {
        int count = 0;            // redraws that passed the Refresh gate
        std::string cause;        // the last one's cause
        bool fade = false;
        float state = 0;
        std::int32_t hotIndex = -1;
        std::vector<std::int32_t> offsets;  // the scroll offset at each redraw (the last 256)
        int partial = 0;                  // redraws that drew only the rows that changed
        std::vector<std::int32_t> rows;   // the rows the last one drew alone; empty: it drew the whole list
    };
    void ClearRedrawTrail() { redraw_.offsets.clear(); }
    const RedrawRecord& LastRedraw() const { return redraw_; }
    struct HookState {
        bool moved = false;
        bool inside = false;
        bool active = false;
    };
    const HookState& Hook() const { return hookState_; }
    bool Hooked() const { return subclass_.AttachedCount() > 0; }
    const SelfSubclasser& Subclasser() const { return subclass_; }
    std::int32_t HoverZone() const { return mHoverZone; }
    bool ConstituentsMade() const { return constituentsMade_; }
    bool BackBufferMade() const { return backBuffer_ != nullptr; }

    // A colour shifted by `factor` × 255 per channel (the program's one rule).
    static ColorRef Shifted(ColorRef color, float factor);

protected:
#include "controls/common/user_control_events.inc"
    void Terminate() override;
    void ParentUnloading() override;

private:
    friend class ListPainter;
    static platform::ui::FontObject InitialFont();
    static platform::ui::FontObject AmbientFontOf(const ctlListbox& c) { return c.Ambient().Font; }
    void UserControl_Resize();
    void StartHooks();
    void WheelStep(bool down);
    bool InputMessage(platform::ui::MessageId m, platform::ui::WParam w, platform::ui::LParam l);
    void FocusNotice();
    void ConnectInputConstituents();
    void StartAnimatedScroll(bool towardEnd, std::int32_t steps);
    void FinishScroll();
    bool InRowArea(float x, float y) const;
    bool OnIndicatorStrip(float x, float y) const;
    bool OutsideEdge(float x, float y) const;
    std::int32_t RowAtY(float y) const;
    void ApplyStylePreset(std::int32_t style);
    void MarkAndRedraw(const char* name);
    ListItem* Row(std::int32_t index);
    const ListItem* Row(std::int32_t index) const;
    ListItem* RowByKey(const std::string& key);
    const ListItem* RowByKey(const std::string& key) const;
    void SyncScrollBar();
    void FinishFade();
    void MoveMouseTo(std::int32_t v);
    void LayoutForRedraw();
    bool EditorOpen() const;
    // The in-place editors: placement, opening, the dialog editors, and
    // the handlers of the text box's and the drop-down's events.
    void PlaceEditor(Hwnd editor, std::int32_t index, int height);
    void ColourEditor(std::int32_t index, bool dropDown);
    void OpenTextBox(std::int32_t index, bool readOnly);
    void OpenDropDown(std::int32_t index, std::int32_t mode);
    void EditFont(std::int32_t index);
    void EditColour(std::int32_t index);
    void EditFolder(std::int32_t index);
    void EditFile(std::int32_t index);
    // The row's text becomes the path `choose` returns for it; nothing chosen
    // clears a row that allows it. Either change is reported.
    void EditPath(std::int32_t index, const std::function<std::optional<std::string>(const ListItem&)>& choose);
    void RaiseValueChange(std::int32_t index);
    void ConnectEditorEvents();
    void txtText_LostFocus();
    void cmbCombo_Click();
    void cmbCombo_KeyPress(int KeyAscii);
    // Moves row `from` to place `to` (whole records), committing an open editor first.
    void MoveRow(std::int32_t from, std::int32_t to);
    Hwnd ParentFormHwnd() const;

#define VYX_LIST_PROP(type, name, key, ctor, load, setter) VYX_LIST_T_##type m##name = ctor;
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP

    std::vector<ListItem> items_;
    std::int32_t mListIndex = -1;
    std::int32_t mScrollOffset = 0;
    std::int32_t mScrollLimit = 0;
    std::int32_t mTipHeight = 0;
    std::int32_t firstVisible_ = 0;
    std::int32_t lastVisible_ = -1;
    std::int32_t stripWidth_ = 0;
    std::int32_t thumbLength_ = 0;
    platform::draw::Rect thumbRect_{};
    bool stripPressed_ = false;  // the scroll strip is held down
    // The animated scroll: remaining and total steps; start and end Y (the
    // press's Y and the drag's Y, or the page's two ends).
    std::int32_t scrollStepsLeft_ = 0;
    std::int32_t scrollSteps_ = 0;
    std::int32_t scrollStart_ = 0;
    std::int32_t scrollEnd_ = 0;
    std::int32_t mHoverZone = -1;
    // The mouse handling: hovered and pressed rows, the press's place.
    std::int32_t mHoverIndex = -1;
    std::int32_t mPressIndex = -1;
    std::int32_t mScrollStep = 0;
    std::int32_t mGrabOffset = 0;
    bool mPressInRows = false;
    bool mScrollingAtPress = false;
    std::int32_t editIndex_ = -1;
    bool droppingEdit_ = false;  // a double click is hiding the text box
    RedrawRecord redraw_;
    HookState hookState_;
    bool mouseTracking_ = false;
    bool trackByUser32_ = false;
    bool hasFocus_ = false;
    bool constituentsMade_ = false;
    std::shared_ptr<ListPaintState> backBuffer_;   // made by the painter on its first redraw
    std::uint8_t fadeAlpha_ = 255;
    platform::ui::CustomColors customColors_{};
    SelfSubclasser subclass_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
