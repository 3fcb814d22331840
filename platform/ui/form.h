// The base of every form: a top-level window with its caption, position in
// twips, ScaleMode, its controls in creation order, and the load, activate,
// resize and unload events of a form.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/ui/scale.h"
#include "platform/ui/surface.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class UserControl;

// Why a form unloads (QueryUnload's UnloadMode).
enum class UnloadMode { FormControlMenu = 0, FormCode = 1, AppWindows = 2, TaskManager = 3 };

class Form {
public:
    explicit Form(std::string className = "VyxForm");
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the (hidden) window; position and size in pixels.
    bool Create(std::string caption, int x, int y, int width, int height,
                std::uint32_t style = WS_POPUP | WS_CLIPCHILDREN, std::uint32_t exStyle = 0, Hwnd owner = 0);
    // The same, centred on the work area of the screen.
    bool CreateCentred(std::string caption, int width, int height,
                       std::uint32_t style = WS_POPUP | WS_CLIPCHILDREN, std::uint32_t exStyle = 0, Hwnd owner = 0);
    Hwnd hWnd() const { return hwnd_; }
    bool Loaded() const { return hwnd_ != 0; }

    void Show(int cmd = SW_SHOW);
    void Hide();
    // QueryUnload, Unload (either may cancel), the unload notice to the
    // controls, then the window goes. Returns false when cancelled.
    bool Unload(UnloadMode mode = UnloadMode::FormCode);

    // The colour the form's own surface shows where no control covers it (and
    // what a see-through control on the form blends with). Setting it clears
    // the surface to it.
    Pixel BackColor() const { return backColor_; }
    void SetBackColor(Pixel p);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode m);
    // Position and size in twips, as forms keep them.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void Move(float left, float top, float width, float height);
    WindowState GetWindowState() const;
    void SetWindowState(WindowState s);
    int ScaleWidth() const;   // client size in pixels
    int ScaleHeight() const;

    // The controls on the form, in creation order (the form's collection).
    const std::vector<UserControl*>& Controls() const { return controls_; }

    Event<> Load;
    Event<> Activate;
    Event<> Deactivate;
    Event<> Resize;
    Event<int& /*Cancel*/, int /*UnloadMode*/> QueryUnload;
    Event<int& /*Cancel*/> UnloadEvent;
    // Raised while unloading, after Unload was not cancelled: controls detach here.
    Event<> UnloadNotice;

protected:
    // The form window's own procedure, under any hooks on it.
    virtual LResult WindowProc(Hwnd h, MessageId m, WParam w, LParam l);

private:
    friend class UserControl;
    void AddControl(UserControl* c);
    void RemoveControl(UserControl* c);
    std::string className_;
    Hwnd hwnd_ = 0;
    std::string caption_;
    static constexpr Pixel kDefaultBackColor = 0xFFF0F0F0u;
    Pixel backColor_ = kDefaultBackColor;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    std::vector<UserControl*> controls_;
    bool unloading_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The default instance of a form class, the one the program opens by the
// class's name: derive F from DefaultInstance<F> and F::Current(), F::Make()
// and F::Release() are the one object of the class.
template <typename F>
class DefaultInstance {
public:
    // nullptr before Make and after Release.
    static F* Current() { return Slot().get(); }
    // A new instance in place of any earlier one (which goes after the new one
    // exists, as an assignment to the form variable does).
    template <typename... Args>
    static F* Make(Args&&... args) {
        auto made = std::make_unique<F>(std::forward<Args>(args)...);
        Slot() = std::move(made);
        return Slot().get();
    }
    static void Release() { Slot().reset(); }

private:
    static std::unique_ptr<F>& Slot() {
        static std::unique_ptr<F> instance;
        return instance;
    }
};

}  // namespace vyx::platform::ui
