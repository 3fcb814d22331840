// ctlCustomFrame: a rectangle outlined by four coloured, dotted border lines,
// with an optional etched 3-D look, a caption at the centre and an opaque or
// see-through background; its mouse input is forwarded as its own events.
// Behaviour in custom_frame.cpp, the drawing of its elements in
// custom_frame_drawing.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

// One line element: end points in twips from the control's top-left corner.
struct FrameLine {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int32_t Color = 8421504;
    int Width = 1;      // pixels
    bool Dotted = false;
    bool Visible = true;
};

class ctlCustomFrame : public platform::ui::UserControl {
public:
    enum LineId { LineTop, LineBottom, LineLeft, LineRight, line3DTop, line3DBot, line3DLeft, line3DRight };
    static constexpr std::int32_t kGrey = 8421504;
    static constexpr std::int32_t kWhite = 16777215;
    static constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(2147483663u);

    ctlCustomFrame();
    ~ctlCustomFrame() override;

    // The label's mouse events, passed on unchanged (by reference; changes ignored).
    Event<> Click;
    Event<std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/> MouseDown;
    Event<std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/> MouseUp;
    Event<std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/> MouseMove;

    // ---- properties. A setter returning bool reports false when the value
    // cannot be taken (a width or mode beyond 16 bits, a width below 1);
    // it then changes nothing.
    const std::string& FrameCaption() const { return caption_; }
    void SetFrameCaption(std::string s);
    std::int32_t FrameBackType() const { return backType_; }
    bool SetFrameBackType(std::int32_t v);
    std::int32_t LineTopColor() const { return lineColors_[LineTop]; }
    void SetLineTopColor(std::int32_t c) { SetLineColor(LineTop, c); }
    std::int32_t LineBottomColor() const { return lineColors_[LineBottom]; }
    void SetLineBottomColor(std::int32_t c) { SetLineColor(LineBottom, c); }
    std::int32_t LineLeftColor() const { return lineColors_[LineLeft]; }
    void SetLineLeftColor(std::int32_t c) { SetLineColor(LineLeft, c); }
    std::int32_t LineRightColor() const { return lineColors_[LineRight]; }
    void SetLineRightColor(std::int32_t c) { SetLineColor(LineRight, c); }
    std::int32_t BackColor() const { return backColor_; }
    void SetBackColor(std::int32_t c);
    std::int32_t FrameColor() const { return frameColor_; }
    void SetFrameColor(std::int32_t c);
    std::int32_t FrameType() const { return frameType_; }
    void SetFrameType(std::int32_t v);
    std::int32_t CustomWidth() const { return customWidth_; }
    bool SetCustomWidth(std::int32_t w);
    bool Frame3D() const { return frame3D_; }
    void SetFrame3D(bool f);

    // ---- elements, for hosts and tests
    const FrameLine& Line(LineId id) const { return lines_[id]; }
    // Drawing order of the lines, back to front.
    const std::vector<LineId>& LineOrder() const { return order_; }
    // The label taking the mouse input: (left, top, width, height) in twips.
    std::array<float, 4> EventArea() const { return eventArea_; }
    // Insets in twips: top, bottom, left, right.
    std::array<std::int16_t, 4> Insets() const { return {insetTop_, insetBottom_, insetLeft_, insetRight_}; }
    // Where the caption starts, in twips.
    std::array<float, 2> CaptionPosition() const;
    // The colour the see-through background is keyed out with; nothing is drawn in it.
    static constexpr std::uint32_t kSeeThroughKey = 0x00FD01FE;

protected:
#include "controls/common/user_control_events.inc"
    void Resize() override;
    bool CanGetFocus() const override { return false; }

private:
    void SetLineColor(LineId id, std::int32_t c);
    bool ComputeInsets(std::int32_t w);
    void LayoutPass();
    void Show3D();
    void Hide3D();
    void ApplyBorderWidth(std::int32_t w);
    void ApplyFrameColor(std::int32_t c);
    void ApplyGreyBorder();
    void ApplyProperties();
    void DeriveFrameColor();
    void BringToFront(LineId id);
    float W() const;
    float H() const;
    float Tpp() const;
    // Clears the surface, draws the caption and the visible lines, and
    // keys the see-through background out.
    void Repaint();
    void Forward(Event<std::int16_t&, std::int16_t&, float&, float&>& e, std::int16_t button,
                 platform::ui::WParam w, platform::ui::LParam l);

    std::string caption_;
    std::int32_t backType_ = 1;
    std::array<std::int32_t, 4> lineColors_{kGrey, kGrey, kGrey, kGrey};
    std::int32_t backColor_ = kButtonFace;
    std::int32_t frameColor_ = kGrey;
    std::int32_t frameType_ = 4;
    std::int32_t customWidth_ = 1;
    bool frame3D_ = false;
    std::int16_t insetTop_ = 0, insetBottom_ = 0, insetLeft_ = 0, insetRight_ = 0;
    std::array<FrameLine, 8> lines_;
    std::vector<LineId> order_;
    std::array<float, 4> eventArea_{0, 0, 0, 0};
    bool laidOut_ = false;
    bool pressedInside_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls
