// The owner-drawn button: command button, check box, option button, text
// box, drop-down list, folder and file picker and the window bars, all in
// one control whose look and behaviour are its properties. It hooks its own
// window and its parent form at run time and reports 28 events.
//
// At run time a form loads its buttons from a bag (Load; an empty bag gives
// every default), as a saved control is loaded: that read ends in the hook
// start. LoadNew is the control newly placed in a designer, which is never hooked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/button/button_types.h"
#include "platform/draw/region.h"
#include "platform/runtime/event.h"
#include "platform/ui/property_bag.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

class SelfSubclasser;
}  // namespace vyx::controls
namespace vyx::platform::draw {
class DeviceContext;
class Dib;
class Picture;
struct LogFont;
}  // namespace vyx::platform::draw
namespace vyx::platform::ui {
class ComboBox;
class EditBox;
class TimerControl;
class TooltipWindow;
}  // namespace vyx::platform::ui
namespace vyx::controls {

enum class ColourRecipe : int;

// Every property (and the bag key "ID") by its row in button_properties.inc.
enum class ButtonProp : int {
    None = -1,
#define BUTTON_PROP(type, name, ...) name,
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP
    Count
};

// One redraw request as RefreshButton received it.
struct RedrawRequest {
    std::string reason;
    std::int32_t status = 0;
    bool fadeIn = false;
    std::int32_t interval = 0;
    bool rerender = false;
    friend bool operator==(const RedrawRequest&, const RedrawRequest&) = default;
};

// One blend of a state picture onto the control's surface, as the fade made it.
struct FadeBlend {
    std::int32_t status = 0;
    std::int32_t alpha = 0;
    std::uint32_t tick = 0;  // the host clock when it was drawn
    friend bool operator==(const FadeBlend&, const FadeBlend&) = default;
};

// Behaviour codes of Mode.
enum ButtonMode : std::int32_t {
    ucModeCommandButton = 0,
    ucModeCheckBox = 1,
    ucModeOptionButton = 2,
    ucModeTextBox = 3,
    ucModeComboBox = 4,
    ucModeStatusBar = 5,
    ucModeFolder = 6,
    ucModeFile = 7,
    ucModeStatusBarButton = 8,
};

// What the painter's recording seam saw: every gradient fill and every text
// call, in order, as they were asked for (drawn or not).
struct GradientCall {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    float angle = 0;
    std::uint32_t color1 = 0, color2 = 0;
    bool gdiPlus = false;
    friend bool operator==(const GradientCall&, const GradientCall&) = default;
};
struct TextCall {
    bool path = false;  // the GDI+ text path; else one GDI pass
    std::string text;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the box (GDI: the moved rectangle)
    std::uint32_t color1 = 0, color2 = 0, outlineColor = 0;
    std::string fontName;  // GDI: the selected font's face
    float fontSize = 0;    // GDI: the selected font's height
    std::int32_t fontStyle = 0;
    float penWidth = 0;
    std::uint8_t shadowAlpha = 0;
    bool shadow = false;
    std::uint32_t alignment = 0;  // StringAlignment, or the GDI format flags
};
struct PaintRecord {
    std::vector<GradientCall> gradients;
    std::vector<TextCall> texts;
};

class ctlButton : public platform::ui::UserControl {
public:
    using Hwnd = platform::ui::Hwnd;

    ctlButton();
    ~ctlButton() override;

    // Creates the window and the constituents (timers, drop-down list, text box).
    bool Create(Hwnd container, platform::ui::Form* form, std::string name, float left, float top, float width,
                float height, int index = -1);

    // ---- events, in their order of declaration; Status and Resize, which
    // are also names of members, carry the suffix Event.
    Event<> Click;
    Event<> DblClick;
    Event<> MouseEnter;
    Event<std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/> MouseMove;
    Event<> MouseLeave;
    Event<std::int16_t, std::int16_t, float, float> MouseDown;
    Event<std::int16_t, std::int16_t, float, float> MouseUp;
    Event<std::int16_t /*ucMouseWheel*/> MouseWheel;
    Event<> MouseActivate;
    Event<std::int16_t /*KeyCode*/, std::int16_t /*Shift*/> KeyDown;
    Event<std::int16_t /*KeyAscii*/> KeyPress;
    Event<std::int16_t /*KeyCode*/, std::int16_t /*Shift*/> KeyUp;
    Event<> ValueChange;
    Event<> CaptionChange;
    Event<> SelectedChange;
    Event<std::int16_t /*KeyAscii*/> InputError;
    Event<const std::string& /*sStatus*/> StatusEvent;
    Event<> WindowPosChanged;
    Event<> ResizeEvent;
    Event<> ExitSized;
    Event<> ExitSizeMove;
    Event<bool /*bActivated*/> WindowActivated;
    Event<> WindowMINIMIZE;
    Event<> WindowMAXIMIZE;
    Event<> TimerInitailized;
    Event<std::int32_t& /*nTime*/> TimerElapsed;
    Event<std::int32_t /*nTime*/> TimerRemaining;
    Event<> TimerTerminated;

    // ---- properties: a getter for each, a setter unless read only
#define BUTTON_GETTER_Bool(name) bool name() const { return name##_; }
#define BUTTON_GETTER_Int32(name) std::int32_t name() const { return name##_; }
#define BUTTON_GETTER_Byte(name) std::uint8_t name() const { return name##_; }
#define BUTTON_GETTER_Double(name) double name() const { return name##_; }
#define BUTTON_GETTER_Text(name) const std::string& name() const { return name##_; }
#define BUTTON_GETTER_Colour(name) std::uint32_t name() const { return name##_; }
#define BUTTON_GETTER_Font(name) const button_types::Font& name() const { return name##_; }
#define BUTTON_GETTER_Picture(name) const button_types::Picture& name() const { return name##_; }
#define BUTTON_GETTER_Computed(name)
#define BUTTON_GETTER_OF(type, name) BUTTON_GETTER_##type(name)
#define BUTTON_GET_Std(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_Guard(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_Colour(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_Keep(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_Own(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_None(type, name) BUTTON_GETTER_OF(type, name)
#define BUTTON_GET_Hidden(type, name)
#define BUTTON_SETTER_OF(type, name) void Set##name(button_types::type v);
#define BUTTON_SET_Std(type, name) BUTTON_SETTER_OF(type, name)
#define BUTTON_SET_Guard(type, name) BUTTON_SETTER_OF(type, name)
#define BUTTON_SET_Colour(type, name) BUTTON_SETTER_OF(type, name)
#define BUTTON_SET_Keep(type, name) BUTTON_SETTER_OF(type, name)
#define BUTTON_SET_Own(type, name) BUTTON_SETTER_OF(type, name)
#define BUTTON_SET_None(type, name)
#define BUTTON_SET_Hidden(type, name)
#define BUTTON_PROP(type, name, key, def, base, factor, setter, ...) \
    BUTTON_GET_##setter(type, name) BUTTON_SET_##setter(type, name)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP

    // Computed members.
    // With "|" in ComboBoxItems: the entry equal to Caption (-1 none) and the
    // number of entries, empty ones counted; without: 0 and 0.
    std::int32_t ListIndex() const;
    // An index outside the entries (or no "|") does nothing; no event.
    void SetListIndex(std::int32_t i);
    std::int32_t ListCount() const;
    bool TextBoxVisible() const;
    // Milliseconds of "##:##:##,###"; 0 for any other text.
    static double ParseTimeCode(const std::string& text);
    // Two-digit hours (more from 100 hours), minutes and seconds, three-digit milliseconds.
    static std::string FormatTimeCode(std::int32_t ms);
    std::intptr_t hdc();
    Hwnd hWnd() const { return UserControl::hWnd(); }
    bool IsWinNT() const { return isWinNT_; }

    // ---- methods
    // Each of red, green and blue + PercentInDecimal × 255, rounded half-even,
    // clamped at 255 for a positive factor, else at 0.
    std::uint32_t ShiftColor(std::uint32_t Color, float PercentInDecimal) const;
    // Re-tints hover, pressed, border and progress colours to bColor; BackColor stays.
    void SetThemeColor(std::int32_t bThemeColor, std::int32_t bColor);
    // Returns at once while Refresh is False. Rerender paints the four state
    // pictures again and sets the window region; then the picture of the
    // current Status fades in (FadeIn, ShowEffect, enabled, run mode) or is
    // shown at once, which lets pending messages run.
    void RefreshButton(std::string Reason, std::int32_t Status, bool FadeIn, std::int32_t Interval, bool Rerender);
    void ReleaseStateBitmaps();
    // Shows state newValue, and the normal state again IntervalMilliseconds later.
    void FlashButton(std::int32_t newValue, std::int32_t IntervalMilliseconds);
    // The click of the current Mode as if made with the left button.
    void ClickIt(bool fullselect = false);
    void ShellOpen();
    std::string SelectForFolder(Hwnd hWnd, const std::string& Title, const std::string& RootPath = "");
    // The 0-based index of the chosen item, or -1.
    std::int32_t PopupMenu(const std::string& bItems, std::int32_t bDefault = -1, const std::string& bChecked = "",
                           const std::string& bDisabled = "", const std::string& bGrayed = "", std::int32_t X = -1,
                           std::int32_t Y = -1, std::int64_t bControlHwnd = -1);

    // ---- painting (paint/): one state picture into a device context of
    // ScaleWidth × ScaleHeight; nothing is kept between calls.
    void DrawButton(platform::draw::DeviceContext& hDC, std::int32_t State);
    // Each channel Color1 + Ratio × (Color2 - Color1), rounded half-even, unclamped.
    std::uint32_t BlendColor(std::uint32_t Color1, std::uint32_t Color2, float Ratio) const;
    static std::int32_t ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue);
    // A two-colour gradient; GDI+ while UseGDIPlus, else the pixel table.
    void DrawGradientRect(platform::draw::DeviceContext& hDC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                          std::int32_t Height, float Angle, std::uint32_t Color1, std::uint32_t Color2);
    void DrawLightEllipse(platform::draw::DeviceContext& hDC, std::int32_t State, std::uint32_t Color);
    void DrawRoundRectPath(platform::draw::DeviceContext& hDC, float X1, float Y1, float X2, float Y2, float PenWidth,
                           std::uint32_t Color, std::int16_t RadiusTopLeft, std::int16_t RadiusTopRight,
                           std::int16_t RadiusBottomLeft, std::int16_t RadiusBottomRight);
    // False when no GDI+ session or no font family could be had: the caller
    // then draws the text with GDI. FontStyle is normalised in place.
    bool DrawTextPath(platform::draw::DeviceContext& hDC, const std::string& Text, float X1, float Y1, float X2,
                      float Y2, const std::string& FontName, float FontSize, std::int32_t& FontStyle,
                      std::uint32_t Color1, std::uint32_t Color2, std::uint32_t OutlineColor, std::uint32_t ShadowColor,
                      std::uint8_t Alpha1, std::uint8_t Alpha2, std::uint8_t OutlineAlpha, std::uint8_t ShadowAlpha,
                      float PenWidth, bool ShowShadow, std::int32_t StringAlignment);
    void DrawLine(platform::draw::DeviceContext& hDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                  std::int32_t Y2, std::int32_t Width, std::uint32_t Color);
    void FontToLogFont(const button_types::Font& font, platform::draw::LogFont& lf);
    // The container's pixels under the control over hDC at Level / 255.
    void BlendParentBackground(platform::draw::DeviceContext& hDC, std::uint8_t Level);
    void DrawCaptionText(platform::draw::DeviceContext& hDC, const std::string& Text, const platform::ui::Rect& r,
                         std::uint32_t Color, std::uint32_t Format);
    void DrawTextAt(platform::draw::DeviceContext& hDC, const std::string& Text, const platform::ui::Rect& r,
                    std::uint32_t Color, std::uint32_t Format, std::int32_t dx, std::int32_t dy);
    // ShadowColor -1: no shadow.
    void PaintImage(const platform::draw::Picture* hImage, platform::draw::DeviceContext& hdc, std::int32_t X,
                    std::int32_t Y, std::int32_t W, std::int32_t H, std::uint8_t MaxAlpha, std::uint32_t MaskColor,
                    std::int64_t ShadowColor, std::int32_t ShadowOpacity, std::int32_t xOffset, std::int32_t yOffset);
    bool PrepareImage(const platform::draw::Picture* Handle, std::uint32_t MaskColor, std::int64_t ShadowColor,
                      std::int32_t ShadowOpacity, std::int32_t xOffset, std::int32_t yOffset);
    void FreeImageBuffer();
    // The working picture between PrepareImage and FreeImageBuffer (bottom-up, premultiplied).
    const platform::draw::Dib* ImageBuffer() const;
    // The recording seam: while set, gradient and text calls are written to it.
    void SetPaintRecord(PaintRecord* record) { paintRecord_ = record; }

    // ---- run-time state, read by tests and by the painter
    bool MouseInside() const { return mouseInside_; }
    bool ParentActive() const { return parentActive_; }
    bool LeftPressed() const { return leftPressed_; }
    bool HasFocus() const { return hasFocus_; }
    std::int16_t LastButton() const { return lastButton_; }
    std::int16_t LastShift() const { return lastShift_; }
    const platform::ui::Rect& GripRect() const { return gripRect_; }
    const platform::ui::MinMaxInfo& SizeLimits() const { return sizeLimits_; }
    bool TimerRunning() const { return timerRunning_; }
    // The current tooltip (nullptr when none was made).
    const platform::ui::TooltipWindow* TooltipWindow() const;
    std::int32_t TimerCount() const { return timerCount_; }
    bool Hooked() const;
    bool HoldsShellLibrary() const { return shellLibrary_; }
    // The constituents (nullptr before Create and after termination).
    platform::ui::TimerControl* tmrTimer() const { return tmrTimer_.get(); }
    platform::ui::TimerControl* tmrTimerHover() const { return tmrTimerHover_.get(); }
    platform::ui::ComboBox* cmbCombo() const { return cmbCombo_.get(); }
    platform::ui::EditBox* txtText() const { return txtText_.get(); }
    // The cached picture of a state (nullptr before the first render or for a size of 0).
    // Drawn now when it was left for a later use.
    const platform::draw::Dib* StatePicture(int state);
    // The back buffer the fade blends into; the window surface shows a copy of it.
    const platform::draw::Dib* BackBuffer() const;
    std::int32_t FadeAlpha() const { return fadeAlpha_; }
    // The blends since the last clear, in order (the latest ones: see kept_records.h).
    const std::vector<FadeBlend>& FadeBlends() const { return blends_; }
    void ClearFadeBlends() { blends_.clear(); }
    // The redraw requests since the last clear, in order (the latest ones).
    const std::vector<RedrawRequest>& RedrawRequests() const { return redraws_; }
    void ClearRedrawRequests() { redraws_.clear(); }
    // How many renders drew only what a value step or a caption changed.
    std::uint64_t PartRenders() const { return partRenders_; }
    // The keys marked changed since the last clear, in order, repeats kept (the latest ones).
    const std::vector<std::string>& MarkedKeys() const { return marks_; }
    void ClearMarkedKeys() { marks_.clear(); }

protected:
#include "controls/common/user_control_events.inc"
    void Resize() override;
    void Terminate() override;
    void ParentUnloading() override;

private:
    friend struct ButtonRows;

    // Store, mark and redraw as the property's row says.
    template <typename T>
    void SetByRow(ButtonProp p, T& field, T v);
    // Records a property set; `lookChanged` false: set to the value it had.
    void Mark(ButtonProp p, bool lookChanged = true);
    void Redraw(std::string reason, bool fadeIn, bool rerender);
    // Raises an event with failures suppressed; false when the control is gone.
    template <typename E, typename... A>
    bool Raise(E& e, A&&... args);
    bool RaiseStatus(const std::string& text);

    // Painting steps (paint/).
    struct StateColours {
        std::uint32_t back = 0, fade = 0, border = 0, text = 0;
    };
    StateColours ColoursOf(std::int32_t State) const;
    // The fill's width in a picture W wide at `value` (Value by default);
    // none where no fill is drawn.
    std::optional<std::int32_t> ProgressWidth(std::int32_t W) const { return ProgressWidthAt(W, Value_); }
    std::optional<std::int32_t> ProgressWidthAt(std::int32_t W, double value) const;
    // Whether the picture of State draws the face (and so the fill), or the container's pixels.
    bool DrawsFace(std::int32_t State) const;
    // Where the pictures of State at values `from` and `to` can differ, the
    // look otherwise the same: empty when nowhere, none when only a whole
    // render can tell.
    std::optional<platform::draw::Region> FillChange(std::int32_t State, double from, double to) const;
    // Where picture k drawn with the caption `from` and with Caption can
    // differ, the look otherwise the same; none when only a whole render can tell.
    std::optional<platform::draw::Region> TextChange(int k, const std::string& from);
    // The device box the caption layer can touch showing `caption` (Caption
    // or, when empty, CaptionNullText) in picture k; none when unknown.
    std::optional<platform::draw::Rect> CaptionReach(int k, const std::string& caption);
    // Cairo blends a see-through antialiased shape cut by a clip a level apart
    // from the uncut one: looks with such a shape need the whole picture.
    bool ClipCutsSeeThroughShapes(std::int32_t State) const;
    // Whether the pixel gradient's columns are the same at both widths.
    static bool GradientColumnsAgree(std::int32_t Width1, std::int32_t Width2, std::int32_t Height, float Angle);
    void DrawFace(platform::draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H);
    void DrawVisualStyleFace(platform::draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H);
    void DrawSeparators(platform::draw::DeviceContext& dc, std::uint32_t border, std::int32_t W, std::int32_t H);
    void DrawGrip(platform::draw::DeviceContext& dc);
    void DrawInnerLine(platform::draw::DeviceContext& dc, std::int32_t W, std::int32_t H);
    void DrawBorder(platform::draw::DeviceContext& dc, std::int32_t State, std::uint32_t border, std::int32_t W,
                    std::int32_t H);
    void ApplyTransparency(platform::draw::DeviceContext& dc, std::int32_t State);
    void CopyParentBackground(platform::draw::DeviceContext& dc, std::int32_t W, std::int32_t H);
    void DrawIconPicture(platform::draw::DeviceContext& dc, std::int32_t State, std::int32_t H);
    void DrawGlyph(platform::draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H);
    // The text a caption shows: CaptionNullText in place of none.
    const std::string& Shown(const std::string& caption) const { return caption.empty() ? CaptionNullText_ : caption; }
    // The comment, the title and `caption` (with `captionOnly`, the caption alone).
    void DrawTexts(platform::draw::DeviceContext& dc, std::uint32_t text, std::int32_t W, std::int32_t H,
                   const std::string& caption, bool captionOnly = false);
    void DrawDropDownSymbol(platform::draw::DeviceContext& dc, std::int32_t W, std::int32_t H);
    bool CreateImageBuffer(std::int32_t BW, std::int32_t BH);
    void FillImageBuffer(std::uint32_t Color);
    void ApplyMaskColor(std::uint32_t MaskColor);
    void ApplyIconMask(const platform::draw::Picture& icon);
    void AddImageShadow(std::uint32_t ShadowColor, std::int32_t ShadowOpacity, std::int32_t xOffset,
                        std::int32_t yOffset);

    // Colour recipes.
    void RunRecipe(ColourRecipe recipe, float borderFactor);

    // Lifecycle and hook.
    bool StartHooking();
    void MakeHook();
    // The parent form's messages reach the control (its size query among them).
    bool HookParentForm();
    void DetachAllSubclasses();
    void HookProc(bool bBefore, bool& bHandled, platform::ui::LResult& lReturn, Hwnd hWnd,
                  platform::ui::MessageId& uMsg, platform::ui::WParam& wParam, platform::ui::LParam& lParam);
    void TrackMouseLeave(Hwnd h);
    void ResetFormButtons();
    // Calls `act` on each button of the parent form that still lives, over a
    // snapshot (redraws pump messages); stops when this button dies.
    void ForEachFormButton(const std::function<void(ctlButton&)>& act);
    void OnActivate(platform::ui::WParam w);

    void GiveConstituentsFont();

    // Editors and the drop-down list (button_editors.cpp).
    void WireEditors();
    void OpenTextEditor();
    void HideTextEditor();
    void SelectField(int index);
    void OnEditorChange();
    void OnEditorLostFocus();
    void OnEditorKeyDown(int& KeyCode, int Shift);
    void OnEditorKeyPress(int& KeyAscii);
    void OnEditorMouse(int button, bool down);
    void WheelTimeCode(bool towardsUser);
    void OpenDropDown();
    void ToggleDropDown();
    void OnListChoice(const char* reason, bool fade);

    // Count-down timer and tooltip (button_timer.cpp).
    void EnableButtonTimer(bool Start);
    void OnTimerTick();
    void ShowButtonTooltip();

    // Window bars (button_window_bar.cpp). False: the move's processing ends.
    bool BarMouseMove(int X, int Y, int Button);
    void FillSizeLimits();
    void SizeLimitsChanged();
    void OnParentMessage(platform::ui::MessageId uMsg, platform::ui::WParam wParam, platform::ui::LParam lParam);

    // Redraw (button_redraw.cpp).
    // The picture shown is drawn, the others wait; a `tracked` step (the
    // value, the caption) draws only what it changed where it can.
    void RenderStatePictures(bool tracked = false);
    void RenderStatePicture(int k);
    // Picture k drawn again only where the value or the caption changed it
    // since its last render; false (nothing done) when the look may have
    // changed otherwise.
    bool RenderChangedParts(int k);
    // Renders picture k now when a step of a Value animation left it for later.
    void RenderIfStale(int k);
    // Draws the waiting pictures before the look changes without a re-render.
    void KeepStaleLook();
    // The focus mark is part of the look the waiting pictures keep.
    void SetHasFocus(bool on) {
        if (on != hasFocus_) {
            KeepStaleLook();
            ++lookChanges_;
        }
        hasFocus_ = on;
    }
    void SetButtonRegion();
    void FadeStep();
    // Fade steps whose pump is running: a step run by that pump (its timer
    // came due meanwhile, or a whole task run inside a click) pumps no more.
    static inline int fadePumps_ = 0;
    bool ShowsStatePicture(bool rerendered);
    // Set while a press resets the form's buttons to their normal state.
    static inline bool formReset_ = false;
    // Waits until the host's clock reaches `due` (headless: at once).
    void PauseUntil(std::uint32_t due);
    // Whether a step of the Value animation drawn at tick `at` would be on
    // the screen for a frame: the last picture has had its frame, and the
    // next comes at `nextPictureAt`, at least a frame later.
    bool StepReachesScreen(std::uint32_t at, std::uint32_t nextPictureAt);
    // Whether a step of the Value animation at Value_ would change the
    // picture shown: a long run's report moves the fill by less than a
    // pixel, and its steps would draw, present and pause for nothing.
    bool StepChangesFill() const;

    // Modes.
    void MouseClick();
    void UncheckOptionGroup(bool value);
    void ReleaseCheck();
    void PickFolder();
    void PickFile();
    Hwnd ParentFormHwnd() const;

#define BUTTON_FIELD_Bool(name) bool name##_ = false;
#define BUTTON_FIELD_Int32(name) std::int32_t name##_ = 0;
#define BUTTON_FIELD_Byte(name) std::uint8_t name##_ = 0;
#define BUTTON_FIELD_Double(name) double name##_ = 0;
#define BUTTON_FIELD_Text(name) std::string name##_;
#define BUTTON_FIELD_Colour(name) std::uint32_t name##_ = 0;
#define BUTTON_FIELD_Font(name) button_types::Font name##_;
#define BUTTON_FIELD_Picture(name) button_types::Picture name##_;
#define BUTTON_FIELD_Computed(name)
#define BUTTON_PROP(type, name, ...) BUTTON_FIELD_##type(name)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP

    // Run-time state; all of it zero when the control is created.
    bool mouseInside_ = false;
    bool parentActive_ = false;
    bool leftPressed_ = false;
    bool hasFocus_ = false;
    std::int16_t lastButton_ = 0;
    std::int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    bool trackingAvailable_ = false;
    bool useUser32Tracking_ = false;
    bool isWinNT_ = false;
    bool shellLibrary_ = false;
    platform::ui::Rect gripRect_;
    platform::ui::MinMaxInfo sizeLimits_{};
    bool formHooked_ = false;
    bool parentMoving_ = false;
    bool timerRunning_ = false;
    std::int32_t timerCount_ = 0;
    // The click notification: the button pressed on the window, and whether
    // that press was the second of a double-click.
    int pressedButton_ = 0;
    // The editor's caret and selection saved at key-down.
    std::int32_t editCaret_ = 0;
    std::int32_t editSelLength_ = 0;
    bool pressWasDouble_ = false;

    std::unique_ptr<SelfSubclasser> hook_;
    // Constituents: the fade and flash timers, the drop-down list, the in-place editor.
    std::unique_ptr<platform::ui::TimerControl> tmrTimer_;
    std::unique_ptr<platform::ui::TimerControl> tmrTimerHover_;
    std::unique_ptr<platform::ui::ComboBox> cmbCombo_;
    std::unique_ptr<platform::ui::EditBox> txtText_;
    std::unique_ptr<platform::ui::TooltipWindow> tooltip_;
    std::vector<RedrawRequest> redraws_;
    // The four state pictures, the fade's back buffer and its alpha.
    std::array<std::unique_ptr<platform::draw::DeviceContext>, 4> statePictures_;
    // A re-render draws only the picture shown; the others (bits 0-3) wait
    // for a use, drawn from the look they would have had.
    unsigned staleStates_ = 0;
    // What each picture was last drawn from: the look's count of changes,
    // the value, the caption and the place in the container (its pixels
    // show through).
    struct DrawnLook {
        std::uint64_t look = 0;
        double value = 0;
        std::string caption;
        float left = 0, top = 0;
    };
    DrawnLook LookNow() const { return DrawnLook{lookChanges_, Value_, Caption_, Left(), Top()}; }
    // Picture k was drawn in the look and at the place the button has now:
    // only its value and caption may have changed since.
    bool DrawnInTheLookNow(int k) const {
        const std::optional<DrawnLook>& drawn = drawnLooks_[k];
        return drawn && drawn->look == lookChanges_ && drawn->left == Left() && drawn->top == Top();
    }
    std::array<std::optional<DrawnLook>, 4> drawnLooks_;
    // Counts every change of the look other than the value and the caption.
    std::uint64_t lookChanges_ = 0;
    std::uint64_t partRenders_ = 0;
    // The last caption whose reach a dry run found, and what it was found
    // for: a status bar's next report asks for the old caption's reach again.
    struct KnownReach {
        std::uint64_t look = 0;
        int state = -1, width = 0, height = 0;
        std::string caption;
        platform::draw::Rect reach{};
    };
    std::optional<KnownReach> knownReach_;
    // A part render whose clip misses every text leaves the text layer out.
    bool textsClipped_ = false;
    // A request to the next RefreshButton: the look is unchanged but for
    // what DrawnLook records apart (the value, the caption).
    bool trackedStep_ = false;
    std::unique_ptr<platform::draw::DeviceContext> backBuffer_;
    std::int32_t fadeAlpha_ = 255;
    // The state whose picture the last whole blend (at 255) showed; -1: none.
    std::int32_t statusShown_ = -1;
    // The part of that state's picture drawn again since that blend; unset:
    // unknown (the picture was made anew), the whole is blended.
    std::optional<platform::draw::Rect> shownChange_;
    std::vector<FadeBlend> blends_;
    // The host clock when a blend last reached the surface; none yet: unset.
    std::optional<std::uint32_t> blendedAt_;
    // A GDI+ session that the current re-render started.
    bool gdipStarted_ = false;
    std::uintptr_t gdipToken_ = 0;
    PaintRecord* paintRecord_ = nullptr;
    // The image buffer of PaintImage; empty between calls.
    std::unique_ptr<platform::draw::DeviceContext> imageBuffer_;
    std::vector<std::string> marks_;
    bool terminated_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <typename E, typename... A>
bool ctlButton::Raise(E& e, A&&... args) {
    std::shared_ptr<bool> alive = alive_;
    try {
        e(std::forward<A>(args)...);
    } catch (...) {
        // a failing host handler is skipped
    }
    return *alive;
}

}  // namespace vyx::controls

#undef BUTTON_GETTER_Bool
#undef BUTTON_GETTER_Int32
#undef BUTTON_GETTER_Byte
#undef BUTTON_GETTER_Double
#undef BUTTON_GETTER_Text
#undef BUTTON_GETTER_Colour
#undef BUTTON_GETTER_Font
#undef BUTTON_GETTER_Picture
#undef BUTTON_GETTER_Computed
#undef BUTTON_GETTER_OF
#undef BUTTON_GET_Std
#undef BUTTON_GET_Guard
#undef BUTTON_GET_Colour
#undef BUTTON_GET_Keep
#undef BUTTON_GET_Own
#undef BUTTON_GET_None
#undef BUTTON_GET_Hidden
#undef BUTTON_SETTER_OF
#undef BUTTON_SET_Std
#undef BUTTON_SET_Guard
#undef BUTTON_SET_Colour
#undef BUTTON_SET_Keep
#undef BUTTON_SET_Own
#undef BUTTON_SET_None
#undef BUTTON_SET_Hidden
#undef BUTTON_FIELD_Bool
#undef BUTTON_FIELD_Int32
#undef BUTTON_FIELD_Byte
#undef BUTTON_FIELD_Double
#undef BUTTON_FIELD_Text
#undef BUTTON_FIELD_Colour
#undef BUTTON_FIELD_Font
#undef BUTTON_FIELD_Picture
#undef BUTTON_FIELD_Computed
