// ctlCustomFrame's behaviour: property setters, the insets and layout of
// its line elements, the 3-D look, colour presets, persistence, and the
// mouse events of its event label.
#include "controls/small/custom_frame.h"
#include "controls/common/mouse_arguments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

bool Fits16(std::int64_t v) { return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max(); }

// The stored properties: key and default, in the order they are read.
struct FrameKey {
    const char* key;
    std::variant<std::int32_t, bool, std::string> def;
};
const FrameKey kReadKeys[] = {
    {"LineTopColor", ctlCustomFrame::kGrey}, {"LineBottomColor", ctlCustomFrame::kGrey},
    {"LineLeftColor", ctlCustomFrame::kGrey}, {"LineRightColor", ctlCustomFrame::kGrey},
    {"BackColor", ctlCustomFrame::kButtonFace}, {"CustomWidth", std::int32_t{1}},
    {"Frame3D", false}, {"FrameCaption", std::string()}, {"FrameBackType", std::int32_t{1}},
};
// Saving writes the same keys in its own order.
const char* const kWriteOrder[] = {"LineTopColor", "LineBottomColor", "LineRightColor", "LineLeftColor", "BackColor",
                                   "CustomWidth",  "Frame3D",         "FrameCaption",   "FrameBackType"};

// An unknown key gets the first row, whose default is a colour number, so callers must pass only
// keys from the table.
const FrameKey& KeyRow(std::string_view key) {
    for (const FrameKey& k : kReadKeys)
        if (key == k.key) return k;
    return kReadKeys[0];
}

}  // namespace

ctlCustomFrame::ctlCustomFrame() : UserControl("VyxCustomFrame") {
    SetAutoRedraw(true);
    // Counts through the ids, so the four 3-D lines must stay next to each other in the enum, from
    // line3DTop to line3DRight.
    for (int id = line3DTop; id <= line3DRight; ++id) lines_[id].Visible = false;
    // The list runs from back to front, as BringToFront appends; the 3-D lines start behind the
    // plain ones.
    order_ = {line3DTop, line3DBot, line3DLeft, line3DRight, LineTop, LineBottom, LineLeft, LineRight};
}

ctlCustomFrame::~ctlCustomFrame() {
    *alive_ = false;
    Release();
}

// Twips per pixel across. Without a window system it assumes 96 dots per inch: 1440 twips / 96 =
// 15.
float ctlCustomFrame::Tpp() const {
    ui::WindowSystem* s = ui::WindowSystem::Current();
    return s ? s->TwipsPerPixelX() : 15.0f;
}
float ctlCustomFrame::W() const { return static_cast<float>(ScaleWidth()) * Tpp(); }
float ctlCustomFrame::H() const {
    ui::WindowSystem* s = ui::WindowSystem::Current();
    return static_cast<float>(ScaleHeight()) * (s ? s->TwipsPerPixelY() : 15.0f);
}

// Centres the caption by estimate, not by measuring: 46 twips for half a character and 105 for
// half the line. Ten characters in a width of 3000 start at 1500 - 460 = 1040.
std::array<float, 2> ctlCustomFrame::CaptionPosition() const {
    return {W() / 2 - 46.0f * static_cast<float>(vb::Len(caption_)), H() / 2 - 105.0f};
}

void ctlCustomFrame::BringToFront(LineId id) {
    std::erase(order_, id);
    order_.push_back(id);
}

// ---- setters

void ctlCustomFrame::SetFrameCaption(std::string s) {
    caption_ = std::move(s);
    Repaint();
    PropertyChanged("FrameCaption");
}

bool ctlCustomFrame::SetFrameBackType(std::int32_t v) {
    if (!Fits16(v)) return false;
    backType_ = v;
    Repaint();
    return true;
}

// Writes both the colour drawn now and the stored one. The 3-D look changes only the drawn
// colours, and Hide3D brings the stored ones back.
void ctlCustomFrame::SetLineColor(LineId id, std::int32_t c) {
    lines_[id].Color = c;
    lineColors_[id] = c;
    DeriveFrameColor();
    Repaint();
}

void ctlCustomFrame::DeriveFrameColor() {
    const auto& c = lineColors_;
    // With differing sides the frame colour reads 0, which is also what four black sides give.
    frameColor_ = (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) ? c[0] : 0;
}

void ctlCustomFrame::SetBackColor(std::int32_t c) {
    backColor_ = c;
    Repaint();
}

void ctlCustomFrame::SetFrameColor(std::int32_t c) {
    ApplyFrameColor(c);
    frameColor_ = c;
    Repaint();
}

// Types 1, 2 and 4 first turn all sides grey; 1 then whitens bottom and right, 2 top and left. Any
// other number is stored without changing a colour.
void ctlCustomFrame::SetFrameType(std::int32_t v) {
    if (v == 1 || v == 2 || v == 4) ApplyGreyBorder();
    if (v == 1) {
        for (LineId id : {LineBottom, LineRight}) lines_[id].Color = lineColors_[id] = kWhite;
    } else if (v == 2) {
        for (LineId id : {LineTop, LineLeft}) lines_[id].Color = lineColors_[id] = kWhite;
    }
    frameType_ = v;
    Repaint();
}

// The largest width accepted is 6553, as 5 * 6553 = 32765 still fits 16 bits and 5 * 6554 = 32770
// does not.
bool ctlCustomFrame::SetCustomWidth(std::int32_t w) {
    // Widths below one pixel, or whose insets leave 16 bits, are refused whole.
    if (w < 1 || !Fits16(w) || !Fits16(5LL * w - 5 + 5)) return false;
    // Setting a width also ends the 3-D look, because Hide3D clears frame3D_.
    Hide3D();
    ApplyBorderWidth(w);
    customWidth_ = w;
    return true;
}

void ctlCustomFrame::SetFrame3D(bool f) {
    if (f) Show3D();
    else Hide3D();
    // Stored after the call because Show3D does not set the flag itself.
    frame3D_ = f;
}

// ---- internal steps

bool ctlCustomFrame::ComputeInsets(std::int32_t w) {
    // Worked out in 64 bits so that the range test sees the true value. Width 1 gives 0 and width
    // 3 gives 10 on all sides; width 2 gives 5 at the bottom and right but 10 at the top and left.
    // On failure the old insets and layout stay.
    const std::int64_t base = 5LL * w - 5;
    const std::int64_t topLeft = w == 2 ? base + 5 : base;
    if (!Fits16(base) || !Fits16(topLeft)) return false;
    insetBottom_ = insetRight_ = static_cast<std::int16_t>(base);
    insetTop_ = insetLeft_ = static_cast<std::int16_t>(topLeft);
    LayoutPass();
    return true;
}

// Places the lines from the control's size and the insets, in twips, where 15 is one pixel at 96
// dots per inch. It must run again after either changes, as Resize and ComputeInsets do.
void ctlCustomFrame::LayoutPass() {
    laidOut_ = true;
    const float w = W(), h = H();
    const float t = insetTop_, b = insetBottom_, l = insetLeft_, r = insetRight_;
    auto place = [&](LineId id, float x1, float y1, float x2, float y2) {
        lines_[id].X1 = x1, lines_[id].Y1 = y1, lines_[id].X2 = x2, lines_[id].Y2 = y2;
    };
    place(LineLeft, l, 0, l, h - 15);
    BringToFront(LineLeft);
    place(LineBottom, b, h - 15 - b, w, h - 15 - b);
    BringToFront(LineBottom);
    place(LineRight, w - 15 - r, r, w - 15 - r, h);
    BringToFront(LineRight);
    // The top line is raised last, so it covers the others where they cross.
    place(LineTop, 0, t, w, t);
    BringToFront(LineTop);
    for (LineId id : {LineTop, LineBottom, LineLeft, LineRight}) lines_[id].Dotted = true;
    // Each 3-D line lies 15 twips further in than its plain partner, which makes the pair read as
    // a groove.
    place(line3DTop, 0, t + 15, w, t + 15);
    place(line3DBot, b, h - 30 - b, w, h - 30 - b);
    place(line3DLeft, l + 15, 0, l + 15, h - 15);
    place(line3DRight, w - 30 - r, r, w - 30 - r, h);
    eventArea_ = {0, 0, w, h};
    Repaint();
}

void ctlCustomFrame::Show3D() {
    // Reads the width from the line before the next step sets it to 1, so that Hide3D can restore
    // it. The lines must therefore already carry the wanted width when this is called.
    customWidth_ = lines_[LineTop].Width;
    for (LineId id : {LineTop, LineBottom, LineLeft, LineRight}) lines_[id].Width = 1;
    ComputeInsets(1);
    // Only the drawn colours change here; lineColors_ keeps the user's choice for Hide3D and for
    // saving.
    lines_[LineTop].Color = kGrey;
    lines_[LineRight].Color = kWhite;
    lines_[LineLeft].Color = kGrey;
    lines_[LineBottom].Color = kWhite;
    lines_[line3DTop].Color = kWhite;
    lines_[line3DRight].Color = kGrey;
    lines_[line3DLeft].Color = kWhite;
    lines_[line3DBot].Color = kGrey;
    for (LineId id : {line3DTop, line3DRight, line3DLeft, line3DBot}) lines_[id].Visible = true;
    // The layout left the top line in front; this puts the right one over it.
    BringToFront(LineRight);
    Repaint();
}

// Undoes Show3D from customWidth_ and lineColors_, then recomputes the insets for that width. It
// is also correct when the 3-D look was not on, and SetCustomWidth uses it so.
void ctlCustomFrame::Hide3D() {
    for (LineId id : {LineTop, LineBottom, LineLeft, LineRight}) lines_[id].Width = customWidth_;
    for (LineId id : {LineTop, LineRight, LineLeft, LineBottom}) lines_[id].Color = lineColors_[id];
    for (LineId id : {line3DTop, line3DBot, line3DLeft, line3DRight}) lines_[id].Visible = false;
    ComputeInsets(customWidth_);
    frame3D_ = false;
    Repaint();
}

void ctlCustomFrame::ApplyBorderWidth(std::int32_t w) {
    for (LineId id : {LineTop, LineBottom, LineLeft, LineRight}) lines_[id].Width = w;
    ComputeInsets(w);
    customWidth_ = w;
}

void ctlCustomFrame::ApplyFrameColor(std::int32_t c) {
    for (LineId id : {LineTop, LineRight, LineLeft, LineBottom}) lines_[id].Color = lineColors_[id] = c;
}

void ctlCustomFrame::ApplyGreyBorder() {
    for (LineId id : {LineTop, LineRight, LineBottom, LineLeft}) lines_[id].Color = lineColors_[id] = kGrey;
}

// Brings the lines in step with freshly loaded fields. The frame colour is not stored, so it is
// derived from the four sides.
void ctlCustomFrame::ApplyProperties() {
    for (LineId id : {LineTop, LineBottom, LineLeft, LineRight}) lines_[id].Color = lineColors_[id];
    DeriveFrameColor();
    if (backType_ > 1) backType_ = 1;
    // Has to come before Show3D, which takes the width to remember from the top line.
    ApplyBorderWidth(customWidth_);
    if (frame3D_) Show3D();
    else Hide3D();
    Repaint();
}

// ---- lifecycle and persistence

void ctlCustomFrame::InitProperties() { Repaint(); }

void ctlCustomFrame::ReadProperties(ui::PropertyBag& bag) {
    // Only for keys whose default in the table is a 32-bit number; std::get throws for a row of
    // another type.
    auto num = [&](const char* key) { return bag.ReadProperty(key, std::get<std::int32_t>(KeyRow(key).def)); };
    lineColors_[LineTop] = num("LineTopColor");
    lineColors_[LineBottom] = num("LineBottomColor");
    lineColors_[LineLeft] = num("LineLeftColor");
    lineColors_[LineRight] = num("LineRightColor");
    backColor_ = num("BackColor");
    customWidth_ = num("CustomWidth");
    // A stored width no line can take loads as the default.
    if (customWidth_ < 1 || !Fits16(customWidth_) || !Fits16(5LL * customWidth_)) customWidth_ = 1;
    // The defaults of Frame3D and FrameCaption are written out here, while saving takes them from
    // the table. Change both together, or a property saved against one default would be loaded
    // with the other.
    frame3D_ = bag.ReadProperty("Frame3D", false);
    caption_ = bag.ReadProperty("FrameCaption", std::string());
    backType_ = num("FrameBackType");
    // A back type that is negative or leaves 16 bits loads as 1, and ApplyProperties lowers
    // anything above 1 to 1, so after loading it is 0 or 1.
    if (!Fits16(backType_) || backType_ < 0) backType_ = 1;
    // The frame type is not among the saved keys, so every load sets it to 4 and leaves the loaded
    // colours alone.
    frameType_ = 4;
    ApplyProperties();
}

void ctlCustomFrame::WriteProperties(ui::PropertyBag& bag) {
    for (const char* key : kWriteOrder) {
        const FrameKey& row = KeyRow(key);
        ui::PropertyValue value;
        std::string_view k = key;
        // Each key in kWriteOrder needs its own branch here. The final else belongs to
        // FrameBackType, and a new key without a branch would be saved with that value.
        if (k == "LineTopColor") value = lineColors_[LineTop];
        else if (k == "LineBottomColor") value = lineColors_[LineBottom];
        else if (k == "LineRightColor") value = lineColors_[LineRight];
        else if (k == "LineLeftColor") value = lineColors_[LineLeft];
        else if (k == "BackColor") value = backColor_;
        else if (k == "CustomWidth") value = customWidth_;
        else if (k == "Frame3D") value = frame3D_;
        else if (k == "FrameCaption") value = caption_;
        else value = backType_;
        // Turns the row's default, whichever type it holds, into the property value that
        // WriteProperty receives beside the current one.
        ui::PropertyValue def = std::visit([](const auto& d) { return ui::PropertyValue(d); }, row.def);
        bag.WriteProperty(key, value, def);
    }
}

void ctlCustomFrame::Resize() { LayoutPass(); }

void ctlCustomFrame::Show() {
    // A control shown before any layout gets one now; later shows only repaint.
    if (!laidOut_) LayoutPass();
    else Repaint();
}

// ---- mouse: the event label covers the whole control

void ctlCustomFrame::Forward(Event<std::int16_t&, std::int16_t&, float&, float&>& e, std::int16_t button,
                             ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // The event takes its arguments by reference, so they are held in locals, and what a handler
    // writes into them is dropped.
    std::int16_t b = button, s = MouseShiftState(ui::WindowSystem::Current(), w);
    // The coordinates are read as signed because a captured drag can leave the control to the left
    // or above. They go out in twips: 10 pixels become 150 at 15 twips per pixel.
    float x = static_cast<float>(ui::LoSigned(static_cast<std::uintptr_t>(l))) * Tpp();
    float y = static_cast<float>(ui::HiSigned(static_cast<std::uintptr_t>(l))) *
              (sys ? sys->TwipsPerPixelY() : 15.0f);
    e(b, s, x, y);
}

ui::LResult ctlCustomFrame::WindowProc(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // A handler may destroy the control. The weak pointer lives on the stack and can still be
    // asked afterwards, when the members can't.
    std::weak_ptr<bool> alive = alive_;
    auto down = [&](std::int16_t button) {
        // Capture makes the release arrive here even when the pointer has left the control.
        if (sys) sys->SetCapture(h);
        if (button == 1) pressedInside_ = true;
        Forward(MouseDown, button, w, l);
        return 0;
    };
    auto up = [&](std::int16_t button) {
        // Capture is kept while another button is still down: with left and right pressed, letting
        // go of the left one does not end it.
        if (sys && HeldMouseButtons(w) == 0 && sys->GetCapture() == h) sys->ReleaseCapture();
        Forward(MouseUp, button, w, l);
        // The MouseUp handler may have ended the control, so this must come before any member is
        // read.
        if (alive.expired()) return 0;
        const int x = ui::LoSigned(static_cast<std::uintptr_t>(l)), y = ui::HiSigned(static_cast<std::uintptr_t>(l));
        // A click needs the left button pressed on this control and released inside its client
        // area; dragging out before the release raises MouseUp only.
        if (button == 1 && pressedInside_ && x >= 0 && y >= 0 && x < ScaleWidth() && y < ScaleHeight()) {
            pressedInside_ = false;
            Click();
        }
        if (button == 1) pressedInside_ = false;
        return 0;
    };
    switch (m) {
    case ui::WM_LBUTTONDOWN:
    // Windows sends the double-click message in place of the second press, so it is handled as a
    // press; otherwise a fast second click would lose its MouseDown.
    case ui::WM_LBUTTONDBLCLK: return down(1);
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK: return down(2);
    case ui::WM_MBUTTONDOWN:
    case ui::WM_MBUTTONDBLCLK: return down(4);
    case ui::WM_LBUTTONUP: return up(1);
    case ui::WM_RBUTTONUP: return up(2);
    case ui::WM_MBUTTONUP: return up(4);
    // A move reports the buttons held during it, where the press and release events report the one
    // that changed.
    case ui::WM_MOUSEMOVE: Forward(MouseMove, HeldMouseButtons(w), w, l); return 0;
    default: return UserControl::WindowProc(h, m, w, l);
    }
}

}  // namespace vyx::controls
