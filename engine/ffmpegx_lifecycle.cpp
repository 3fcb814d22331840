// Restore and save of the engine's description, showing, sizing and the
// clean-up when its window unloads.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

namespace {

std::string ToText(const std::string& v) { return v; }
std::string ToText(bool v) { return vb::CStr(v); }
std::string ToText(std::int32_t v) { return vb::CStr(v); }
std::string ToText(std::int16_t v) { return vb::CStr(static_cast<std::int32_t>(v)); }
std::string ToText(float v) { return vb::CStr(v); }

void FromText(const std::string& t, std::string& out) { out = t; }
void FromText(const std::string& t, bool& out) {
    out = vb::TextEquals(vb::Trim(t), "True") || vb::Val(t) != 0;
}
void FromText(const std::string& t, std::int32_t& out) { out = vb::CLng(vb::Val(t)); }
void FromText(const std::string& t, std::int16_t& out) { out = vb::CInt(vb::Val(t)); }
void FromText(const std::string& t, float& out) { out = vb::CSng(vb::Val(t)); }

struct SavedEntry {
    int number;
    const char* name;
    std::function<std::string(const EngineSettings&)> get;
    std::function<void(EngineSettings&, const std::string&)> set;
    std::function<std::string()> restoreDefault;
};

// The saved entries in the order they are read and written.
const std::vector<SavedEntry>& SavedEntries() {
    static const std::vector<SavedEntry> entries = [] {
        std::vector<SavedEntry> v;
#define VYX_PROP(acc, type, name, init, rule)
#define VYX_SAVED(acc, type, name, init, rule, no, restore)                                  \
    v.push_back({no, #name, [](const EngineSettings& s) { return ToText(s.name); },            \
                 [](EngineSettings& s, const std::string& t) { FromText(t, s.name); },         \
                 [] { return ToText(static_cast<prop::type>(restore)); }});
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

void FFmpegX::ReadProperties(const PropertyBag& bag) {
    for (const SavedEntry& e : SavedEntries()) {
        try {
            const std::optional<std::string> stored = bag.Read(e.name);
            e.set(s_, stored ? *stored : e.restoreDefault());
        } catch (...) {
            // an unreadable entry keeps its construction value
        }
    }
    restored_ = true;
}

void FFmpegX::WriteProperties(PropertyBag& bag) const {
    for (const SavedEntry& e : SavedEntries()) {
        try {
            bag.Write(e.name, e.get(s_), e.restoreDefault());
        } catch (...) {
        }
    }
    descriptionChanged_ = false;
}

void FFmpegX::Show() {
    if (visible_) visible_ = false;
}

void FFmpegX::Resize(std::int32_t, std::int32_t) {
    widthTwips_ = 480;
    heightTwips_ = 480;
}

void FFmpegX::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    DeleteScriptFiles();
    if (!tempFileBase_.empty() && engine::FileExists(tempFileBase_)) ::unlink(tempFileBase_.c_str());
    EnableProgressTimer(false);
}

}  // namespace vyx::engine
