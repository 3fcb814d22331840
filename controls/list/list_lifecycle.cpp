// The life of a ctlListbox: construction with its constituents, the stored
// description read and written with the load defaults, show, resize, the
// parent form's unload and destruction.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "controls/list/ctl_listbox.h"
#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// ---- reading one stored value; nullopt: the value is there but unreadable
template <typename T>
struct Reader;

template <>
struct Reader<bool> {
    static std::optional<bool> Read(const ui::PropertyValue& v) {
        // Text and bytes are refused before the conversion, so a flag stored as a string counts as
        // unreadable and ReadInto keeps the member as it was.
        if (std::holds_alternative<std::string>(v) || std::holds_alternative<ui::Bytes>(v)) return std::nullopt;
        return ui::PropertyAsBool(v);
    }
};
template <>
struct Reader<std::int32_t> {
    static std::optional<std::int32_t> Read(const ui::PropertyValue& v) {
        if (std::holds_alternative<std::string>(v) || std::holds_alternative<ui::Bytes>(v)) return std::nullopt;
        auto n = ui::PropertyAsInt(v);
        // The range is tested before narrowing: 2147483648 is refused here, where the cast alone
        // would wrap it to a negative number.
        if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(*n);
    }
};
template <>
struct Reader<std::uint32_t> {  // colours: the 32-bit pattern
    static std::optional<std::uint32_t> Read(const ui::PropertyValue& v) {
        if (std::holds_alternative<std::string>(v) || std::holds_alternative<ui::Bytes>(v) ||
            std::holds_alternative<bool>(v))
            return std::nullopt;
        auto n = ui::PropertyAsInt(v);
        // Both spellings of a 32-bit pattern are accepted, as Stored writes colours signed: -1 and
        // 4294967295 both come back as 0xFFFFFFFF.
        if (!n || *n < INT32_MIN || *n > 0xFFFFFFFFll) return std::nullopt;
        return static_cast<std::uint32_t>(*n);
    }
};
template <>
struct Reader<std::uint8_t> {
    static std::optional<std::uint8_t> Read(const ui::PropertyValue& v) {
        // Going through the 32-bit reader refuses text and bytes as well; 256 and -1 then fail the
        // range test below instead of wrapping into a byte.
        auto n = Reader<std::int32_t>::Read(v);
        if (!n || *n < 0 || *n > 255) return std::nullopt;
        return static_cast<std::uint8_t>(*n);
    }
};
template <>
struct Reader<std::string> {
    static std::optional<std::string> Read(const ui::PropertyValue& v) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return std::nullopt;
    }
};
template <>
struct Reader<draw::PicturePtr> {
    static std::optional<draw::PicturePtr> Read(const ui::PropertyValue& v) {
        auto* b = std::get_if<ui::Bytes>(&v);
        if (!b) return std::nullopt;
        // Empty bytes are a readable value meaning no picture, so the member is cleared. Bytes
        // that do not load as a picture are unreadable and leave the member alone.
        if (b->empty()) return draw::PicturePtr{};
        auto p = draw::Picture::LoadFromBytes(*b);
        if (!p) return std::nullopt;
        return p;
    }
};

template <>
struct Reader<ui::FontObject> {
    static std::optional<ui::FontObject> Read(const ui::PropertyValue& v) {
        auto* s = std::get_if<std::string>(&v);
        if (!s) return std::nullopt;
        return ui::FontFromStoredText(*s);
    }
};

// There are three outcomes: a missing key sets the load default, a readable value replaces the
// member, and an unreadable one changes nothing. A bag without the key therefore still overwrites
// what the constructor set.
template <typename T>
void ReadInto(const ui::PropertyBag& bag, std::string_view key, T& member, const T& loadDefault) {
    const ui::PropertyValue* v = bag.Find(key);
    if (!v) {
        member = loadDefault;
        return;
    }
    if (auto got = Reader<T>::Read(*v)) member = std::move(*got);  // unreadable: the member stays
}

// ---- writing one value
ui::PropertyValue Stored(bool v) { return v; }
ui::PropertyValue Stored(std::int32_t v) { return v; }
// A colour is stored as the signed number with the same bits, so 0xFFFFFFFF is written as -1 and
// its Reader turns it back.
ui::PropertyValue Stored(std::uint32_t v) { return static_cast<std::int32_t>(v); }
ui::PropertyValue Stored(std::uint8_t v) { return static_cast<std::int32_t>(v); }
ui::PropertyValue Stored(const std::string& v) { return v; }
ui::PropertyValue Stored(const ui::FontObject& f) { return ui::StoredFontText(f); }
ui::PropertyValue Stored(const draw::PicturePtr& p) {
    if (!p) return ui::Bytes{};
    // The picture's saved file form, through a private temporary file.
    std::string tmpl = (std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                       "/vyxpicXXXXXX";
    // mkstemp creates the file and writes its real name over the X characters, so it needs the
    // string's own buffer, and from here on tmpl is the path in use. The descriptor is closed at
    // once because Save and the stream below open the file by name.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return ui::Bytes{};
    ::close(fd);
    ui::Bytes bytes;
    if (p->Save(tmpl)) {
        std::ifstream in(tmpl, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reached whether Save succeeded or not; after a failed Save the returned bytes are empty.
    std::remove(tmpl.c_str());
    return bytes;
}

}  // namespace

ctlListbox::ctlListbox()
    : UserControl("ctlListbox"),
      subclass_([this](bool bBefore, bool& bHandled, ui::LResult& lReturn, Hwnd& h, ui::MessageId& m,
                       ui::WParam& w, ui::LParam& l) {
          // Called only while the control lives: the hook state ends with it.
          zSubclass_Proc(bBefore, bHandled, lReturn, h, m, w, l);
      }) {
    // Each of the 64 bytes of the custom colours starts at 254.
    customColors_.fill(0x00FEFEFEu);
}

// Handlers and long methods hold weak copies of alive_ and test expired(), not the flag's value.
// That test does not turn true before the members are destroyed, which is after this body and so
// after Release.
ctlListbox::~ctlListbox() {
    *alive_ = false;
    // Terminate must run while the members still stand.
    Release();
}

platform::ui::FontObject ctlListbox::InitialFont() { return ui::AmbientFont(); }

// The base window comes first because the constituents are its children. An exception among them
// is swallowed: constituentsMade_ is then not set, Create still returns true, and the resize and
// layout code leaves the scroll bar alone by testing that flag.
bool ctlListbox::Create(Hwnd container, ui::Form* form, std::string name, float left, float top, float width,
                        float height, int index) {
    if (!UserControl::Create(container, form, std::move(name), left, top, width, height, index)) return false;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const Hwnd h = UserControl::hWnd();
    // The constituents, in their order.
    try {
        const int w = ScaleWidth(), ht = ScaleHeight();
        // The bar stands one pixel in from the right, top and bottom edges: a control 200 wide
        // with a bar of 17 puts it at x = 182. The max calls keep a very small control from asking
        // for negative sizes.
        ctlScrollbar1.Create(h, std::max(0, w - mScrollBarWidth - 1), 1, std::max(0, mScrollBarWidth),
                             std::max(0, ht - 2), true);
        sys->ShowWindow(ctlScrollbar1.hWnd(), ui::SW_HIDE);
        cmbCombo.Create(h, 0, 0, std::max(1, w), 22, true);
        sys->ShowWindow(cmbCombo.hWnd(), ui::SW_HIDE);
        sys->SetWindowPos(cmbCombo.hWnd(), ui::HWND_TOP, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
        // The text box copies the height the combo window really got, so the combo must be created
        // before it.
        txtText.Create(h, 0, 0, std::max(1, w), sys->WindowRect(cmbCombo.hWnd()).Height());
        txtText.SetFlatBorder(true);
        sys->ShowWindow(txtText.hWnd(), ui::SW_HIDE);
        sys->SetWindowPos(txtText.hWnd(), ui::HWND_TOP, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
        tmrTimer.SetOwner(h);
        // Both timers start switched off. tmrTimer drives the animated scroll and is started by
        // StartAnimatedScroll; tmrTimerDraw steps the fade, which FinishFade can cut short.
        tmrTimer.SetEnabled(false);
        tmrTimer.SetInterval(10);
        tmrTimerDraw.SetOwner(h);
        tmrTimerDraw.SetEnabled(false);
        tmrTimerDraw.SetInterval(15);
        // The bar keeps the fixed range 0 to 10000 whatever the list's length; SyncScrollBar and
        // ctlScrollbar1_Change scale between it and the scroll offset. The range is set before the
        // events are connected, so setting it cannot call back into a half-built control.
        ctlScrollbar1.SetMin(0);
        ctlScrollbar1.SetMax(10000);
        // Each handler tests this weak copy before it touches the control, so an event that
        // arrives after the control has gone is dropped.
        std::weak_ptr<bool> alive = alive_;
        ctlScrollbar1.Change.Connect([this, alive] {
            if (!alive.expired()) ctlScrollbar1_Change();
        });
        ctlScrollbar1.Scroll.Connect([this, alive] {
            if (!alive.expired()) ctlScrollbar1_Scroll();
        });
        tmrTimer.Timer.Connect([this, alive] {
            if (!alive.expired()) tmrTimer_Timer();
        });
        tmrTimerDraw.Timer.Connect([this, alive] {
            if (!alive.expired()) tmrTimerDraw_Timer();
        });
        ConnectInputConstituents();
        ConnectEditorEvents();
        txtText.SetFont(mFont);
        cmbCombo.SetFont(mFont);
        // Set last, so that the flag means every step above succeeded.
        constituentsMade_ = true;
    } catch (...) {
    }
    // Persistent drawing in pixels.
    SetAutoRedraw(true);
    return true;
}

void ctlListbox::InitProperties() {
    // A new control keeps its construction defaults; placed on a running
    // form it hooks its window as a read one does (the wheel, the pointer
    // entering and leaving).
    if (Ambient().UserMode) StartHooks();
}

void ctlListbox::ReadProperties(ui::PropertyBag& bag) {
// Each table row expands to its own try block, so one property that throws does not stop the rest.
// Members are written directly, without the setters, so loading neither marks properties changed
// nor redraws once per property.
#define VYX_LIST_PROP(type, name, key, ctor, load, setter)                                 \
    try {                                                                                  \
        ReadInto<VYX_LIST_T_##type>(bag, key, m##name, VYX_LIST_T_##type(load));           \
    } catch (...) {                                                                        \
    }
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP
    // The load wrote mFont without going through SetFont, so the two constituents must be given
    // the font here.
    try {
        txtText.SetFont(mFont);
        cmbCombo.SetFont(mFont);
    } catch (...) {
    }
    if (Ambient().UserMode) StartHooks();
}

void ctlListbox::WriteProperties(ui::PropertyBag& bag) {
// The default passed along is the same load column that ReadProperties falls back on for a missing
// key. The two must stay the same, or a property left out of the bag would read back with another
// value.
#define VYX_LIST_PROP(type, name, key, ctor, load, setter)                                 \
    try {                                                                                  \
        bag.WriteProperty(key, Stored(m##name), Stored(VYX_LIST_T_##type(load)));          \
    } catch (...) {                                                                        \
    }
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP
}

// This paints in design mode; with UserMode on, showing the control does nothing here.
void ctlListbox::Show() {
    if (!Ambient().UserMode) RedrawList(0, -1, "UserControl_Show", false);
}

// Size and focus messages are acted on and then still passed to the base, while one that
// InputMessage consumes stops here with 0.
ui::LResult ctlListbox::WindowProc(Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    if (m == ui::WM_SIZE) {
        std::weak_ptr<bool> alive = alive_;
        try {
            UserControl_Resize();
        } catch (...) {
        }
        // The resize repaints and may run outside code that destroys the control, so the base must
        // not be called on it afterwards.
        if (alive.expired()) return 0;
    } else if (m == ui::WM_SETFOCUS || m == ui::WM_KILLFOCUS) {
        FocusNotice();
    } else if (InputMessage(m, w, l)) {
        return 0;
    }
    return UserControl::WindowProc(h, m, w, l);
}

void ctlListbox::UserControl_Resize() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // A size message can arrive before Create has made the scroll bar, or after its window has
    // gone; then the move is skipped and the rest still runs.
    if (sys && constituentsMade_ && sys->IsWindow(ctlScrollbar1.hWnd())) {
        const int width = std::max(0, mScrollBarWidth);
        sys->MoveWindow(ctlScrollbar1.hWnd(), ScaleWidth() - width - 1, 1, width, std::max(0, ScaleHeight() - 2));
    }
    // The hover state belongs to the old layout. LayoutForRedraw widens the thumb while the zone
    // is 1, so it is cleared before the redraw.
    mHoverZone = -1;
    RedrawList(0, -1, "UserControl_Resize", false);
}

void ctlListbox::Terminate() {
    // Stops quietly at the first failure.
    try {
        // Cleared first, so that any repaint the teardown provokes returns at once from
        // RedrawList.
        mRefresh = false;
        tmrTimer.SetEnabled(false);
        // The hooks go before the windows are destroyed, so the destruction messages no longer
        // reach zSubclass_Proc.
        if (Ambient().UserMode) subclass_.DetachAllSubclasses();
        backBuffer_.reset();
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
            // A constituent may already have gone with its parent window, hence the test of each
            // handle before it is destroyed.
            for (Hwnd c : {ctlScrollbar1.hWnd(), cmbCombo.hWnd(), txtText.hWnd()})
                if (c && sys->IsWindow(c)) sys->DestroyWindow(c);
        }
        cmbCombo.ShowDropDown(false);
        tmrTimer.SetOwner(0);
        tmrTimerDraw.SetEnabled(false);
        constituentsMade_ = false;
    } catch (...) {
    }
}

// Drops the hooks while the form is still unloading, ahead of Terminate. Terminate may ask for the
// same detach again, so a second call has to be harmless.
void ctlListbox::ParentUnloading() {
    try {
        if (Ambient().UserMode) subclass_.DetachAllSubclasses();
    } catch (...) {
    }
}

}  // namespace vyx::controls
