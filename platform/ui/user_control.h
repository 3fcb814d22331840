// The base of every user control: its child window, stored description
// (InitProperties / ReadProperties / WriteProperties with "changed" marks),
// Ambient, extender (position in container units, Visible, Tag, Index), its
// persistent canvas, and the host form's unload notice.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/event.h"
#include "platform/ui/font_object.h"
#include "platform/ui/property_bag.h"
#include "platform/ui/scale.h"
#include "platform/ui/surface.h"
#include "platform/ui/surface_dc.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class Form;

struct AmbientProperties {
    bool UserMode = true;            // false inside a form designer
    FontObject Font = AmbientFont(); // the host window's font
};

class UserControl {
public:
    explicit UserControl(std::string className = "VyxUserControl");
    virtual ~UserControl();
    UserControl(const UserControl&) = delete;
    UserControl& operator=(const UserControl&) = delete;

    // Creates the control's window on `container` (a form's window or another
    // control's). Position and size in the container's units. `form` may be
    // nullptr for a control that sits on no form.
    bool Create(Hwnd container, Form* form, std::string name, float left, float top, float width,
                float height, int index = -1);
    // A newly placed control: InitProperties, then Show.
    void LoadNew();
    // A saved control: ReadProperties, then Show.
    void Load(const PropertyBag& stored);
    // The stored description, through WriteProperties.
    PropertyBag Save();
    // Terminate, detach from the form, destroy the window (idempotent).
    void Release();

    // ---- members of the control host
    Hwnd hWnd() const { return hwnd_; }
    Hwnd ContainerHwnd() const { return container_; }
    Form* ParentForm() const { return form_; }
    AmbientProperties& Ambient() { return ambient_; }
    const AmbientProperties& Ambient() const { return ambient_; }
    void PropertyChanged(std::string_view name);
    bool IsPropertyChanged(std::string_view name) const;
    const std::set<std::string>& ChangedProperties() const { return changed_; }
    void ClearChanged() { changed_.clear(); }

    // ---- extender
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool Visible() const;
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    ScaleMode ContainerScaleMode() const;
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void Move(float left, float top, float width, float height);  // container units
    void MovePixels(int x, int y, int w, int h);
    int ScaleWidth() const;   // client pixels
    int ScaleHeight() const;

    // ---- persistent canvas
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool v) { autoRedraw_ = v; }
    Pixel BackColor() const { return backColor_; }
    void SetBackColor(Pixel p) { backColor_ = p; }
    // The colour the control's own drawing writes text and lines in.
    Pixel ForeColor() const { return foreColor_; }
    void SetForeColor(Pixel p) { foreColor_ = p; }
    const std::shared_ptr<Surface>& Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<Surface> picture);
    // Clears the canvas to BackColor and draws Picture at (0, 0); CurrentX/Y to 0.
    void Cls();
    float CurrentX = 0;
    float CurrentY = 0;
    Surface* Canvas();
    // The container's own surface, without its child windows.
    Surface* ContainerSurface();
    // The one device context over the canvas: what it draws lands in the
    // window surface. Null while the control has no surface. Call Refresh()
    // after drawing.
    draw::DeviceContext* CanvasDC();
    void Refresh();

protected:
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag& /*bag*/) {}
    virtual void WriteProperties(PropertyBag& /*bag*/) {}
    virtual void Resize() {}
    virtual void Show() {}
    virtual void Terminate() {}
    // The host form is unloading (it is still a window).
    virtual void ParentUnloading() {}
    // The control window's own procedure, under any hooks on it.
    virtual LResult WindowProc(Hwnd h, MessageId m, WParam w, LParam l);
    // Whether a left press gives the control the focus.
    virtual bool CanGetFocus() const { return true; }

private:
    friend class Form;
    std::string className_;
    Hwnd hwnd_ = 0;
    Hwnd container_ = 0;
    Form* form_ = nullptr;
    EventConnection unloadConnection_ = 0;
    AmbientProperties ambient_;
    std::set<std::string> changed_;
    std::string name_;
    int index_ = -1;
    std::string tag_;
    bool autoRedraw_ = false;
    Pixel backColor_ = 0xFFF0F0F0u;
    Pixel foreColor_ = 0xFF000000u;
    std::shared_ptr<Surface> picture_;
    SurfaceDC canvasDC_;
    bool released_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui
