/*
 * Takes a top-level window through its life: Create makes it hidden and raises Load, window
 * messages become Resize, Activate and Deactivate, and Unload asks the handlers before destroying
 * it. A nonzero hwnd_ means the form is loaded; caption, colour and scale mode can also be set
 * without a window and are then just stored. A handler may delete the form, so Create and Unload
 * keep a copy of the shared alive_ flag and test it before touching a member again. The form does
 * not own its controls.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/ui/owned_window_proc.h"
#include "platform/ui/user_control.h"

namespace vyx::platform::ui {

Form::Form(std::string className) : className_(std::move(className)) {}

// Clearing alive_ tells a Create or Unload still on the stack, through its copy of the pointer,
// that the members are gone.
Form::~Form() {
    *alive_ = false;
    // The controls can outlive the form, so their pointers back to it are cleared.
    for (UserControl* c : controls_) c->form_ = nullptr;
    controls_.clear();
    if (WindowSystem* s = WindowSystem::Current(); s && hwnd_) {
        Hwnd h = hwnd_;
        hwnd_ = 0;
        s->DestroyWindow(h);
    }
}

// Also returns false when the form already has a window, or when a Load handler unloaded or
// deleted it.
bool Form::Create(std::string caption, int x, int y, int width, int height, std::uint32_t style,
                  std::uint32_t exStyle, Hwnd owner) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || hwnd_) return false;
    sys->RegisterClass({className_, CS_DBLCLKS, {}, kDefaultBackColor});
    caption_ = std::move(caption);
    CreateParams p;
    p.className = className_;
    p.text = caption_;
    // Without WS_CHILD the window is top-level, and without WS_VISIBLE it stays hidden until Show.
    p.style = style & ~(WS_CHILD | WS_VISIBLE);
    p.exStyle = exStyle;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.owner = owner;
    // The lambda holds a bare this, so it must not run once the form is gone.
    p.proc = OwnedWindowProc(alive_, hwnd_,
                             [this](Hwnd h, MessageId m, WParam w, LParam l) { return WindowProc(h, m, w, l); });
    hwnd_ = sys->CreateWindow(p);
    if (!hwnd_) return false;
    // Set before Load, so that handlers already find the scale mode on the window.
    sys->SetProp(hwnd_, kScaleModeProp, static_cast<std::intptr_t>(scaleMode_));
    // The class is registered with the default colour, so only another one needs a fill.
    if (backColor_ != kDefaultBackColor) SetBackColor(backColor_);
    auto a = alive_;
    Load();
    // *a must be read first: if Load deleted the form, hwnd_ no longer exists.
    return *a && hwnd_ != 0;
}

bool Form::CreateCentred(std::string caption, int width, int height, std::uint32_t style, std::uint32_t exStyle,
                         Hwnd owner) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return false;
    const Rect work = sys->WorkArea();
    // On a work area of 1920 by 1040 at 0,0, a 400 by 300 window lands at 760,370. A window larger
    // than the area starts left of it or above it.
    return Create(std::move(caption), work.left + (work.Width() - width) / 2, work.top + (work.Height() - height) / 2,
                  width, height, style, exStyle, owner);
}

void Form::SetBackColor(Pixel p) {
    backColor_ = p;
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !hwnd_) return;
    if (Surface* s = sys->WindowSurface(hwnd_)) s->Fill(p);
    sys->InvalidateRect(hwnd_);
}

LResult Form::WindowProc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return 0;
    switch (m) {
    case WM_CLOSE:
        // The default procedure is not called, so a cancelled unload leaves the window open.
        Unload(UnloadMode::FormControlMenu);
        return 0;
    case WM_SIZE: {
        // The result is kept in a local, so returning it is valid even if a Resize handler deletes
        // the form.
        LResult r = sys->DefWindowProc(h, m, w, l);
        Resize();
        return r;
    }
    case WM_ACTIVATE: {
        LResult r = sys->DefWindowProc(h, m, w, l);
        // The low word holds the activation state; the high word tells whether the window is
        // minimized.
        if (LoWord(w) != WA_INACTIVE) Activate();
        else Deactivate();
        return r;
    }
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

void Form::Show(int cmd) {
    if (WindowSystem* s = WindowSystem::Current(); s && hwnd_) s->ShowWindow(hwnd_, cmd);
}
void Form::Hide() { Show(SW_HIDE); }

bool Form::Unload(UnloadMode mode) {
    WindowSystem* sys = WindowSystem::Current();
    // unloading_ refuses a second Unload made from an UnloadNotice handler.
    if (!sys || !hwnd_ || unloading_) return false;
    auto alive = alive_;
    int cancel = 0;
    QueryUnload(cancel, static_cast<int>(mode));
    // The alive test comes first, since hwnd_ can't be read after a handler deleted the form.
    if (!*alive || cancel || !hwnd_) return false;
    UnloadEvent(cancel);
    if (!*alive || cancel || !hwnd_) return false;
    unloading_ = true;
    UnloadNotice();
    // The destructor has already dealt with the window, so this still counts as unloaded.
    if (!*alive) return true;
    unloading_ = false;
    Hwnd h = hwnd_;
    // Cleared before the call, so Loaded() is false while the window is being destroyed. The
    // object remains and Create can be called again.
    hwnd_ = 0;
    sys->DestroyWindow(h);
    return true;
}

void Form::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    if (WindowSystem* s = WindowSystem::Current(); s && hwnd_) s->SetWindowText(hwnd_, caption_);
}

void Form::SetScaleMode(ScaleMode m) {
    scaleMode_ = m;
    if (WindowSystem* s = WindowSystem::Current(); s && hwnd_)
        s->SetProp(hwnd_, kScaleModeProp, static_cast<std::intptr_t>(m));
}

float Form::Left() const {
    WindowSystem* s = WindowSystem::Current();
    // With 15 twips per pixel, a left edge at pixel 100 reads as 1500.
    return s ? PixelsToUnitsX(static_cast<float>(s->WindowRect(hwnd_).left), ScaleMode::Twips) : 0;
}
float Form::Top() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsY(static_cast<float>(s->WindowRect(hwnd_).top), ScaleMode::Twips) : 0;
}
float Form::Width() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsX(static_cast<float>(s->WindowRect(hwnd_).Width()), ScaleMode::Twips) : 0;
}
float Form::Height() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? PixelsToUnitsY(static_cast<float>(s->WindowRect(hwnd_).Height()), ScaleMode::Twips) : 0;
}
void Form::Move(float left, float top, float width, float height) {
    if (WindowSystem* s = WindowSystem::Current(); s && hwnd_)
        s->MoveWindow(hwnd_, UnitsToPixelsX(left, ScaleMode::Twips), UnitsToPixelsY(top, ScaleMode::Twips),
                      UnitsToPixelsX(width, ScaleMode::Twips), UnitsToPixelsY(height, ScaleMode::Twips));
}
WindowState Form::GetWindowState() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->State(hwnd_) : WindowState::Normal;
}
void Form::SetWindowState(WindowState st) {
    WindowSystem* s = WindowSystem::Current();
    if (!s || !hwnd_) return;
    int cmd = st == WindowState::Minimized ? SW_MINIMIZE : st == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE;
    // Read before ShowWindow, because SW_RESTORE also shows a hidden window; a form hidden before
    // is then hidden again.
    bool visible = s->HasVisibleStyle(hwnd_);
    s->ShowWindow(hwnd_, cmd);
    if (!visible && st == WindowState::Normal) s->ShowWindow(hwnd_, SW_HIDE);
}
int Form::ScaleWidth() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->ClientRect(hwnd_).Width() : 0;
}
int Form::ScaleHeight() const {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->ClientRect(hwnd_).Height() : 0;
}

void Form::AddControl(UserControl* c) {
    // Adding a control twice keeps its first place in the order.
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}
void Form::RemoveControl(UserControl* c) { std::erase(controls_, c); }

}  // namespace vyx::platform::ui
