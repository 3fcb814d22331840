// GNOME keeps the wallpaper in GSettings (org.gnome.desktop.background,
// picture-uri). GIO is loaded at run time so that the platform library needs
// no desktop libraries; without GIO or the schema there is no answer.
#include <dlfcn.h>

#include "platform/settings/settings_store.h"

namespace vyx::platform::settings {
namespace {

using SchemaSourceGetDefault = void* (*)();
using SchemaSourceLookup = void* (*)(void*, const char*, int);
using SchemaUnref = void (*)(void*);
using SettingsNew = void* (*)(const char*);
using SettingsGetString = char* (*)(void*, const char*);
using ObjectUnref = void (*)(void*);
using Free = void (*)(void*);
using FilenameFromUri = char* (*)(const char*, char**, void**);

constexpr const char* kSchema = "org.gnome.desktop.background";

}  // namespace

std::optional<std::string> ReadGnomeWallpaper() {
    // Kept loaded: GIO registers types that cannot be unloaded safely.
    static void* gio = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!gio) return std::nullopt;
    auto getDefault = reinterpret_cast<SchemaSourceGetDefault>(::dlsym(gio, "g_settings_schema_source_get_default"));
    auto lookup = reinterpret_cast<SchemaSourceLookup>(::dlsym(gio, "g_settings_schema_source_lookup"));
    auto schemaUnref = reinterpret_cast<SchemaUnref>(::dlsym(gio, "g_settings_schema_unref"));
    auto settingsNew = reinterpret_cast<SettingsNew>(::dlsym(gio, "g_settings_new"));
    auto getString = reinterpret_cast<SettingsGetString>(::dlsym(gio, "g_settings_get_string"));
    auto objectUnref = reinterpret_cast<ObjectUnref>(::dlsym(gio, "g_object_unref"));
    auto gFree = reinterpret_cast<Free>(::dlsym(gio, "g_free"));
    auto fromUri = reinterpret_cast<FilenameFromUri>(::dlsym(gio, "g_filename_from_uri"));
    if (!getDefault || !lookup || !schemaUnref || !settingsNew || !getString || !objectUnref || !gFree || !fromUri)
        return std::nullopt;

    void* source = getDefault();
    if (!source) return std::nullopt;
    // g_settings_new aborts on an unknown schema, so ask first.
    void* schema = lookup(source, kSchema, 1);
    if (!schema) return std::nullopt;
    schemaUnref(schema);

    void* settings = settingsNew(kSchema);
    if (!settings) return std::nullopt;
    std::optional<std::string> result;
    if (char* uri = getString(settings, "picture-uri")) {
        if (*uri) {
            if (char* path = fromUri(uri, nullptr, nullptr)) {
                result = std::string(path);
                gFree(path);
            }
        }
        gFree(uri);
    }
    objectUnref(settings);
    return result;
}

}  // namespace vyx::platform::settings
