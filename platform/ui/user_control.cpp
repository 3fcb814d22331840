/*
 * Ties a control object to one child window: creation converts container units to pixels, and
 * position, size and state are then asked of the window system on each call instead of being
 * cached here. Create comes first, then LoadNew or Load, which fill the properties before Show
 * runs. Messages reach WindowProc, which passes on to the virtual hooks that derived controls
 * override. Drawing goes to the window's own surface, reached through Canvas. Release undoes the
 * form registration and the window, and the shared alive flag keeps late callbacks off a destroyed
 * object.
 */
#include "platform/ui/user_control.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/owned_window_proc.h"

namespace vyx::platform::ui {

namespace {
// Anything but the stored value for Pixels counts as Twips, so Twips is the fallback.
ScaleMode ScaleModeOf(WindowSystem& sys, Hwnd h) {
    std::intptr_t v = sys.GetProp(h, kScaleModeProp);
    return v == static_cast<std::intptr_t>(ScaleMode::Pixels) ? ScaleMode::Pixels : ScaleMode::Twips;
}
}  // namespace

UserControl::UserControl(std::string className) : className_(std::move(className)) {}

// The flag drops first, so an unload notice arriving during the teardown does nothing. Virtual
// calls made from here reach the base versions: a derived class that needs its own Terminate to
// run must call Release before this destructor is entered.
UserControl::~UserControl() {
    *alive_ = false;
    Release();
}

bool UserControl::Create(Hwnd container, Form* form, std::string name, float left, float top, float width,
                         float height, int index) {
    WindowSystem* sys = WindowSystem::Current();
    // A second call while the window exists fails and leaves the control as it was.
    if (!sys || hwnd_ || !sys->IsWindow(container)) return false;
    sys->RegisterClass({className_, CS_DBLCLKS, {}, 0xFFF0F0F0u});
    name_ = std::move(name);
    index_ = index;
    container_ = container;
    ScaleMode mode = ScaleModeOf(*sys, container);
    CreateParams p;
    p.className = className_;
    p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    p.parent = container;
    p.x = UnitsToPixelsX(left, mode);
    p.y = UnitsToPixelsY(top, mode);
    p.width = UnitsToPixelsX(width, mode);
    p.height = UnitsToPixelsY(height, mode);
    std::weak_ptr<bool> alive = alive_;
    p.proc = OwnedWindowProc(alive, hwnd_,
                             [this](Hwnd h, MessageId m, WParam w, LParam l) { return WindowProc(h, m, w, l); });
    hwnd_ = sys->CreateWindow(p);
    // The form is joined only after this check, so a failed creation leaves nothing registered
    // with it.
    if (!hwnd_) return false;
    if (form) {
        form_ = form;
        form->AddControl(this);
        // The handler holds the flag weakly and tests it before touching `this`.
        unloadConnection_ = form->UnloadNotice.Connect([this, alive] {
            auto a = alive.lock();
            if (a && *a) ParentUnloading();
        });
    }
    return true;
}

void UserControl::LoadNew() {
    InitProperties();
    Show();
}

void UserControl::Load(const PropertyBag& stored) {
    // ReadProperties takes a mutable bag; the copy keeps the caller's stored one unchanged.
    PropertyBag bag = stored;
    ReadProperties(bag);
    Show();
}

// The "changed" marks stay as they are; ClearChanged is a separate call.
PropertyBag UserControl::Save() {
    PropertyBag bag;
    WriteProperties(bag);
    return bag;
}

void UserControl::Release() {
    if (released_) return;
    // Set before Terminate, so a Release called from within it returns at once.
    released_ = true;
    // Runs while the window and the form link still exist, so an override can use both.
    Terminate();
    if (form_) {
        form_->UnloadNotice.Disconnect(unloadConnection_);
        form_->RemoveControl(this);
        form_ = nullptr;
    }
    if (WindowSystem* sys = WindowSystem::Current(); sys && hwnd_) {
        Hwnd h = hwnd_;
        // Cleared before the destruction, so code running during it already sees hWnd() as 0.
        hwnd_ = 0;
        sys->DestroyWindow(h);
    }
}

LResult UserControl::WindowProc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return 0;
    switch (m) {
    case WM_LBUTTONDOWN:
        if (CanGetFocus() && sys->GetFocus() != h) sys->SetFocus(h);
        break;
    case WM_SIZE:
        Resize();
        break;
    case WM_PAINT:
        // With AutoRedraw the surface already holds the picture: the empty paint pair only marks
        // the window as painted, and default processing is skipped.
        if (autoRedraw_) {
            sys->BeginPaint(h);
            sys->EndPaint(h);
            return 0;
        }
        break;
    default:
        break;
    }
    return sys->DefWindowProc(h, m, w, l);
}

void UserControl::PropertyChanged(std::string_view name) { changed_.insert(std::string(name)); }
bool UserControl::IsPropertyChanged(std::string_view name) const { return changed_.count(std::string(name)) != 0; }

bool UserControl::Visible() const {
    WindowSystem* s = WindowSystem::Current();
    return s && s->HasVisibleStyle(hwnd_);
}
void UserControl::SetVisible(bool v) {
    // SW_SHOWNA shows the window without activating it.
    if (WindowSystem* s = WindowSystem::Current()) s->ShowWindow(hwnd_, v ? SW_SHOWNA : SW_HIDE);
}
bool UserControl::Enabled() const {
    WindowSystem* s = WindowSystem::Current();
    return s && s->IsEnabled(hwnd_);
}
void UserControl::SetEnabled(bool v) {
    if (WindowSystem* s = WindowSystem::Current()) s->EnableWindow(hwnd_, v);
}

ScaleMode UserControl::ContainerScaleMode() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? ScaleModeOf(*s, container_) : ScaleMode::Twips;
}

float UserControl::Left() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsX(static_cast<float>(s->RectInParent(hwnd_).left), ContainerScaleMode()) : 0;
}
float UserControl::Top() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsY(static_cast<float>(s->RectInParent(hwnd_).top), ContainerScaleMode()) : 0;
}
float UserControl::Width() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsX(static_cast<float>(s->RectInParent(hwnd_).Width()), ContainerScaleMode()) : 0;
}
float UserControl::Height() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsY(static_cast<float>(s->RectInParent(hwnd_).Height()), ContainerScaleMode()) : 0;
}

void UserControl::Move(float left, float top, float width, float height) {
    ScaleMode m = ContainerScaleMode();
    MovePixels(UnitsToPixelsX(left, m), UnitsToPixelsY(top, m), UnitsToPixelsX(width, m), UnitsToPixelsY(height, m));
}
void UserControl::MovePixels(int x, int y, int w, int h) {
    if (WindowSystem* s = WindowSystem::Current()) s->MoveWindow(hwnd_, x, y, w, h, true);
}
// Client pixels whatever the container's scale mode, unlike Width.
int UserControl::ScaleWidth() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->ClientRect(hwnd_).Width() : 0;
}
int UserControl::ScaleHeight() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->ClientRect(hwnd_).Height() : 0;
}

void UserControl::SetPicture(std::shared_ptr<Surface> picture) {
    picture_ = std::move(picture);
    Cls();
}

// The drawing position is reset even when there is no surface. The background goes down first, so
// it remains visible wherever the picture does not reach.
void UserControl::Cls() {
    CurrentX = 0;
    CurrentY = 0;
    Surface* c = Canvas();
    if (!c) return;
    c->Fill(backColor_);
    if (picture_) c->Blit(*picture_, 0, 0);
    if (WindowSystem* s = WindowSystem::Current()) s->InvalidateRect(hwnd_);
}

Surface* UserControl::Canvas() {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->WindowSurface(hwnd_) : nullptr;
}
Surface* UserControl::ContainerSurface() {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->WindowSurface(container_) : nullptr;
}
// The surface is looked up on each call, so a caller should ask again rather than keep the
// pointer.
draw::DeviceContext* UserControl::CanvasDC() { return canvasDC_.For(Canvas()); }
void UserControl::Refresh() {
    if (WindowSystem* s = WindowSystem::Current()) {
        // UpdateWindow paints only what is already invalid, so the invalidation has to come first.
        s->InvalidateRect(hwnd_);
        s->UpdateWindow(hwnd_);
    }
}

}  // namespace vyx::platform::ui
