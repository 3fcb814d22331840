#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/files/whole_file.h"
#include "platform/runtime/vb.h"

namespace vyx::platform::settings {
namespace {

struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    FileIdentity id;
    if (::stat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return id;
}

struct CachedHive {
    std::string path;
    FileIdentity identity;
    bool loaded = false;
    SettingsDocument doc;
};

std::mutex g_mutex;
CachedHive g_cache[2];
WallpaperSource g_wallpaper;

// The document of the hive as the file now stands; nullptr when unreadable.
const SettingsDocument* Current(Hive hive) {
    CachedHive& c = g_cache[hive == Hive::CurrentUser ? 0 : 1];
    std::string path = HiveFilePath(hive);
    FileIdentity id = Identify(path);
    if (c.loaded && c.path == path && c.identity == id) return &c.doc;
    std::string text;
    if (id.exists) {
        auto bytes = files::ReadFileBytes(path);
        // A file gone since it was looked at is an empty store.
        if (!bytes && Identify(path).exists) return nullptr;
        if (bytes) text = std::move(*bytes);
    }
    c.doc = SettingsDocument::Parse(text);
    c.path = std::move(path);
    c.identity = id;
    c.loaded = true;
    return &c.doc;
}

// The hive file stays private to the user, as it always was.
bool ReplaceFileAtomically(const std::string& path, const std::string& data, bool waitForDisk) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return files::WriteFileAtomically(path, data, 0600, waitForDisk);
}

// The hive file as this process last wrote it without waiting for the disk.
std::optional<FileIdentity> g_unsynced;

// A replace waits for the disk (an fsync can take seconds while others
// write much) only where a crash could cost what was safe there. A new file,
// or one this process wrote without waiting and nobody replaced since, has
// nothing safe to lose: at worst a crash leaves the state before this
// process's writes, no file at all (a first start's settings, all of them
// written while its window is built).
bool ReplaceWaitsForDisk(const FileIdentity& before) {
    return before.exists && !(g_unsynced && *g_unsynced == before);
}

// Serialises read-modify-write cycles of several program instances.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

template <typename Change>
bool Modify(Hive hive, Change change) {
    if (hive != Hive::CurrentUser) return false;
    std::lock_guard lock(g_mutex);
    const std::string path = HiveFilePath(hive);
    FileLock fileLock(path);
    const SettingsDocument* current = Current(hive);
    if (!current) return false;
    SettingsDocument next = *current;
    if (!change(next)) return true;  // nothing to change
    const bool wait = ReplaceWaitsForDisk(Identify(path));
    if (!ReplaceFileAtomically(path, next.Serialize(), wait)) return false;
    CachedHive& c = g_cache[0];
    c.doc = std::move(next);
    c.path = path;
    c.identity = Identify(path);
    c.loaded = true;
    if (wait) g_unsynced.reset();
    else g_unsynced = c.identity;
    return true;
}

bool IsWallpaperValue(std::string_view keyPath, std::string_view name) {
    return vyx::vb::TextEquals(keyPath, "Control Panel\\Desktop") && vyx::vb::TextEquals(name, "Wallpaper");
}

}  // namespace

std::string ConfigFolder() {
    if (const char* v = std::getenv("VYX_CONFIG_HOME"); v && *v) return v;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/vyx";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/vyx";
}

std::string HiveFilePath(Hive hive) {
    if (hive == Hive::CurrentUser) return ConfigFolder() + "/user.settings";
    if (const char* v = std::getenv("VYX_CONFIG_HOME"); v && *v) return std::string(v) + "/machine.settings";
    return "/etc/vyx/machine.settings";
}

std::optional<StoredValue> ReadValue(Hive hive, std::string_view keyPath, std::string_view name) {
    try {
        if (hive == Hive::CurrentUser && IsWallpaperValue(keyPath, name)) {
            WallpaperSource source;
            {
                std::lock_guard lock(g_mutex);
                source = g_wallpaper;
            }
            std::optional<std::string> answer;
            if (source) answer = source();
            if (!answer && !std::getenv("VYX_CONFIG_HOME")) answer = ReadGnomeWallpaper();
            if (answer) return StoredValue{ValueType::String, *answer};
        }
        std::lock_guard lock(g_mutex);
        const SettingsDocument* doc = Current(hive);
        if (!doc) return std::nullopt;
        return doc->Find(keyPath, name);
    } catch (...) {
        return std::nullopt;
    }
}

bool WriteValue(Hive hive, std::string_view keyPath, std::string_view name, const StoredValue& value) {
    try {
        if (!SettingsDocument::IsStorableKey(keyPath)) return false;
        return Modify(hive, [&](SettingsDocument& d) {
            if (d.Find(keyPath, name) == value) return false;
            d.Set(keyPath, name, value);
            return true;
        });
    } catch (...) {
        return false;
    }
}

bool DeleteKey(Hive hive, std::string_view keyPath) {
    try {
        return Modify(hive, [&](SettingsDocument& d) { return d.RemoveKey(keyPath); });
    } catch (...) {
        return false;
    }
}

bool DeleteValue(Hive hive, std::string_view keyPath, std::string_view name) {
    try {
        return Modify(hive, [&](SettingsDocument& d) { return d.RemoveValue(keyPath, name); });
    } catch (...) {
        return false;
    }
}

void SetWallpaperSource(WallpaperSource source) {
    std::lock_guard lock(g_mutex);
    g_wallpaper = std::move(source);
}

}  // namespace vyx::platform::settings
