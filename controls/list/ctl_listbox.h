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
#include <memory>
#include <string>
#include <vector>

#include "controls/common/self_subclasser.h"
#include "platform/draw/color.h"
#include "platform/draw/picture.h"
#include "platform/runtime/event.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/font_object.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/timer_control.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

#define VYX_LIST_T_Bool bool
#define VYX_LIST_T_Long std::int32_t
#define VYX_LIST_T_Color platform::draw::ColorRef
#define VYX_LIST_T_Byte std::uint8_t
#define VYX_LIST_T_Text std::string
#define VYX_LIST_T_Picture platform::draw::PicturePtr
#define VYX_LIST_T_Font platform::ui::FontObject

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
    std::int32_t ListIndex() const { return mListIndex; }
    std::int32_t ListCount() const { return 0; }

    // ---- methods
    // Stops the animated scroll; finishes a running fade at once.
    void StopScroll();
    // Commits and closes the in-place editors (every caller passes false).
    void SetVisible(bool visible);
    // Repaints the whole list; returns at once while Refresh is False.
    void RedrawList(float State, std::int32_t HotIndex, const std::string& Cause, bool Fade);

    // ---- the window hook's handler
    void zSubclass_Proc(bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, Hwnd& lng_hWnd,
                        platform::ui::MessageId& uMsg, platform::ui::WParam& wParam, platform::ui::LParam& lParam);

    // ---- the events, in declaration order
    Event<> Click;
    Event<> DblClick;
    Event<> IndexChange;
    Event<int& /*Key*/, int /*Shift*/> KeyUp;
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
    };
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
    void InitProperties() override;
    void ReadProperties(platform::ui::PropertyBag& bag) override;
    void WriteProperties(platform::ui::PropertyBag& bag) override;
    void Show() override;
    void Terminate() override;
    void ParentUnloading() override;
    platform::ui::LResult WindowProc(Hwnd h, platform::ui::MessageId m, platform::ui::WParam w,
                                     platform::ui::LParam l) override;

private:
    static platform::ui::FontObject InitialFont();
    static platform::ui::FontObject AmbientFontOf(const ctlListbox& c) { return c.Ambient().Font; }
    void UserControl_Resize();
    void StartHooks();
    void WheelStep(bool down);
    void ApplyStylePreset(std::int32_t style);
    void MarkAndRedraw(const char* name);
    Hwnd ParentFormHwnd() const;

#define VYX_LIST_PROP(type, name, key, ctor, load, setter) VYX_LIST_T_##type m##name = ctor;
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP

    std::int32_t mListIndex = -1;
    std::int32_t mHoverZone = -1;
    std::int32_t editIndex_ = -1;
    RedrawRecord redraw_;
    HookState hookState_;
    bool mouseTracking_ = false;
    bool trackByUser32_ = false;
    bool hasFocus_ = false;
    bool constituentsMade_ = false;
    std::shared_ptr<void> backBuffer_;   // made by the painter on its first redraw
    std::uint8_t fadeAlpha_ = 255;
    platform::ui::CustomColors customColors_{};
    SelfSubclasser subclass_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
