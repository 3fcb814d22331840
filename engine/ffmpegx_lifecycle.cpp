// Restore and save of the engine's description, showing, sizing and the
// clean-up when its window unloads.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/commandline/command_line_build.h"
#include "engine/engine_file_services.h"
#include "engine/engine_window.h"
#include "engine/ffmpegx.h"
#include "platform/ui/scale.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

namespace {

namespace ui = platform::ui;

// The bag holds 32-bit numbers; 16-bit properties are stored as such.
ui::PropertyValue Stored(const std::string& v) { return v; }
ui::PropertyValue Stored(bool v) { return v; }
ui::PropertyValue Stored(std::int32_t v) { return v; }
ui::PropertyValue Stored(std::int16_t v) { return static_cast<std::int32_t>(v); }
ui::PropertyValue Stored(float v) { return v; }

struct SavedEntry {
    int number;
    const char* name;
    std::function<void(const EngineSettings&, PropertyBag&)> write;
    std::function<void(EngineSettings&, const PropertyBag&)> read;
};

// The saved entries in the order they are read and written.
const std::vector<SavedEntry>& SavedEntries() {
    static const std::vector<SavedEntry> entries = [] {
        std::vector<SavedEntry> v;
#define VYX_PROP(acc, type, name, init, rule)
#define VYX_SAVED(acc, type, name, init, rule, no, restore)                                           \
    v.push_back({no, #name,                                                                            \
                 [](const EngineSettings& s, PropertyBag& bag) {                                       \
                     bag.WriteProperty(#name, Stored(s.name), Stored(static_cast<prop::type>(restore))); \
                 },                                                                                    \
                 [](EngineSettings& s, const PropertyBag& bag) {                                       \
                     s.name = bag.ReadProperty<prop::type>(#name, static_cast<prop::type>(restore));   \
                 }});
#include "engine/engine_properties.inc"
#undef VYX_PROP
#undef VYX_SAVED
        std::sort(v.begin(), v.end(),
                  [](const SavedEntry& a, const SavedEntry& b) { return a.number < b.number; });
        return v;
    }();
    return entries;
}

}  // namespace

// ---- the engine's window

bool FFmpegX::Create(ui::Hwnd container, ui::Form* form, std::string name, float left, float top, int index) {
    try {
        if (!window_->Create(container, form, std::move(name), left, top, 480, 480, index)) return false;
        // The window's size follows the engine's, whatever the container's units.
        Resize(0, 0);
        return true;
    } catch (...) {
        return false;
    }
}

void FFmpegX::LoadNew() { window_->LoadNew(); }
void FFmpegX::Load(const PropertyBag& stored) { window_->Load(stored); }
PropertyBag FFmpegX::Save() { return window_->Save(); }
void FFmpegX::Release() { window_->Release(); }
ui::Hwnd FFmpegX::hWnd() const { return window_->hWnd(); }
ui::UserControl& FFmpegX::Window() { return *window_; }
ui::AmbientProperties& FFmpegX::Ambient() { return window_->Ambient(); }

void FFmpegX::MarkDescriptionChanged(std::string_view name) {
    descriptionChanged_ = true;
    window_->PropertyChanged(name);
}

// ---- lifecycle

void FFmpegX::InitProperties() {
    // A newly placed engine keeps its construction values; its window is
    // hooked all the same, or its progress timer would never report.
    HookOwnWindow();
}

void FFmpegX::ReadProperties(const PropertyBag& bag) {
    for (const SavedEntry& e : SavedEntries()) {
        try {
            e.read(s_, bag);
        } catch (...) {
            // an unreadable entry keeps its construction value
        }
    }
    restored_ = true;
    HookOwnWindow();
}

void FFmpegX::WriteProperties(PropertyBag& bag) const {
    for (const SavedEntry& e : SavedEntries()) {
        try {
            e.write(s_, bag);
        } catch (...) {
        }
    }
    descriptionChanged_ = false;
    window_->ClearChanged();
}

void FFmpegX::HookOwnWindow() {
    try {
        const ui::Hwnd h = window_->hWnd();
        if (h == 0) return;
        const std::int32_t place = AttachSubclass(h);
        if (place < 0) return;
        timerId_ = static_cast<std::uintptr_t>(place);
        timerWindow_ = h;
        AddSubclassMessage(h, ui::WM_TIMER, 1);
    } catch (...) {
    }
}

void FFmpegX::Show() {
    if (visible_) SetVisible(false);
}

void FFmpegX::SetVisible(bool v) {
    visible_ = v;
    if (window_->hWnd() != 0) window_->SetVisible(v);
}

void FFmpegX::Resize(std::int32_t, std::int32_t) {
    widthTwips_ = 480;
    heightTwips_ = 480;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const ui::Hwnd h = window_->hWnd();
    if (!sys || h == 0 || !sys->IsWindow(h)) return;
    const int w = ui::UnitsToPixelsX(static_cast<float>(widthTwips_), ui::ScaleMode::Twips);
    const int hh = ui::UnitsToPixelsY(static_cast<float>(heightTwips_), ui::ScaleMode::Twips);
    const ui::Rect r = sys->RectInParent(h);
    // The move's own WM_SIZE finds the size right and stops here.
    if (r.Width() != w || r.Height() != hh) sys->MoveWindow(h, r.left, r.top, w, hh);
}

void FFmpegX::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    try {
        DeleteScriptFiles();
        engine::DeletePassLogFiles(tempFileBase_);
        if (!tempFileBase_.empty() && engine::FileExists(tempFileBase_)) ::unlink(tempFileBase_.c_str());
        EnableProgressTimer(false);
        // In a form designer as at run time: a hook left behind would call an engine that is gone.
        DetachAllSubclasses();
    } catch (...) {
    }
}

}  // namespace vyx::engine
