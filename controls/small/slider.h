// ctlSlider: a thumb dragged along a rail between Min and Max, horizontal or
// vertical, with an optional value tip. Behaviour in slider.cpp, the stored
// properties in slider_properties.cpp, the drawing pass in slider_drawing.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/picture.h"
#include "platform/runtime/event.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

// The stored properties, as a new control has them.
struct SliderProperties {
    bool Enabled = true;
    std::uint8_t Transparent = 0;
    bool TransparentBack = false;
    std::int32_t BackColor = 0xF5F5F5;
    std::int32_t Padding = 3;
    std::int32_t ForeColor = 0;
    std::int32_t Max = 100;
    std::int32_t Min = 0;
    double Value = 0;
    std::int32_t Precision = 1;
    std::int32_t Orientation = 0;
    std::int32_t RailStyle = 2;
    std::int32_t SliderStyle = 4;
    platform::draw::PicturePtr SliderIcon;
    platform::draw::PicturePtr RailPicture;
    bool ShowValueTip = false;
    std::string TipString;
    std::string TipAddString;
};

class ctlSlider : public platform::ui::UserControl {
public:
    using Rect = platform::ui::Rect;

    ctlSlider();
    ~ctlSlider() override;

    // Events to the host; arguments by reference, changes ignored.
    Event<> Click;
    Event<> ArrivedFirst;
    Event<> ArrivedLast;
    Event<> ValueChanged;
    Event<std::int16_t& /*Shift*/> MouseDown;
    Event<std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/> MouseMove;
    Event<std::int16_t& /*Shift*/> MouseUp;

    // ---- properties (a setter that returns bool reports false when it
    // refused the value and changed nothing)
    bool Enabled() const { return p_.Enabled; }
    void SetEnabled(bool v);
    std::uint8_t Transparent() const { return p_.Transparent; }
    void SetTransparent(std::uint8_t v);
    bool TransparentBack() const { return p_.TransparentBack; }
    void SetTransparentBack(bool v);
    std::int32_t BackColor() const { return p_.BackColor; }
    void SetBackColor(std::int32_t v);
    std::int32_t padding() const { return p_.Padding; }
    void Setpadding(std::int32_t v);
    std::int32_t ForeColor() const { return p_.ForeColor; }
    void SetForeColor(std::int32_t v);
    std::int32_t Max() const { return p_.Max; }
    void SetMax(std::int32_t n);
    std::int32_t Min() const { return p_.Min; }
    void SetMin(std::int32_t n);
    double Value() const { return p_.Value; }
    bool SetValue(double v);
    std::int32_t Precision() const { return p_.Precision; }
    void SetPrecision(std::int32_t v);
    std::int32_t Orientation() const { return p_.Orientation; }
    void SetOrientation(std::int32_t v);
    std::int32_t RailStyle() const { return p_.RailStyle; }
    void SetRailStyle(std::int32_t v);
    std::int32_t SliderStyle() const { return p_.SliderStyle; }
    void SetSliderStyle(std::int32_t v);
    const platform::draw::PicturePtr& SliderIcon() const { return p_.SliderIcon; }
    void SetSliderIcon(platform::draw::PicturePtr v);
    const platform::draw::PicturePtr& RailPicture() const { return p_.RailPicture; }
    void SetRailPicture(platform::draw::PicturePtr v);
    bool ShowValueTip() const { return p_.ShowValueTip; }
    void SetShowValueTip(bool v);
    const std::string& TipString() const { return p_.TipString; }
    void SetTipString(std::string v);
    const std::string& TipAddString() const { return p_.TipAddString; }
    void SetTipAddString(std::string v);

    // ---- internal state, readable for hosts and tests
    int ThumbLeft() const { return thumbLeft_; }
    int ThumbTop() const { return thumbTop_; }
    int ThumbWidth() const { return thumbWidth_; }
    int ThumbHeight() const { return thumbHeight_; }
    bool Dragging() const { return dragging_; }
    const Rect& RailRect() const { return railRect_; }
    const Rect& TipRect() const { return tipRect_; }
    std::int32_t ValueRange() const { return valueRange_; }
    std::int32_t LastWholeValue() const { return lastWholeValue_; }
    // Number of drawing passes so far.
    int DrawCount() const { return drawCount_; }
    // The tip text a drawing pass would write now.
    std::string TipText() const;

    // The drawing pass: background, rail, thumb, tip, overlay; then the
    // window is refreshed and pending messages run.
    void DrawSlider();

protected:
#include "controls/common/user_control_events.inc"
    void Resize() override;
    bool CanGetFocus() const override { return false; }

private:
    friend struct SliderPropertyTable;
    enum class Effect { Redraw, RedrawNotify, StoreOnly, Layout };
    void Changed(Effect e, const char* key);

    void LayoutPass();
    void ResetThumb();
    void PlaceThumbFor(double v);
    double ValueFromPosition();
    std::optional<double> RoundByPrecision(double v) const;
    int SurfaceWidth() const;
    int SurfaceHeight() const;
    bool PictureRailMode() const { return p_.RailPicture && p_.RailStyle == 99; }

    void OnPress(std::int16_t button, std::int16_t shift, float x, float y);
    void OnMove(std::int16_t button, std::int16_t shift, float x, float y);
    void OnRelease(std::int16_t button, std::int16_t shift, float x, float y);
    void PumpMessages();
    void PaintInto(platform::draw::DeviceContext& dc);

    SliderProperties p_;
    int thumbLeft_ = 0, thumbTop_ = 0;
    int thumbWidth_ = 8, thumbHeight_ = 16;
    bool dragging_ = false;
    float grabX_ = 0, grabY_ = 0;
    Rect railRect_;
    Rect tipRect_;
    std::int32_t valueRange_ = 100;
    std::int32_t lastWholeValue_ = 0;
    std::int32_t unitsPerPixelX_ = 15, unitsPerPixelY_ = 15;
    int drawCount_ = 0;
    bool propertiesSet_ = false;
    bool laidOut_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
