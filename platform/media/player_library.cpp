#include "platform/media/player_library.h"

#include <dlfcn.h>
#include <link.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <sys/stat.h>

#include <dirent.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <type_traits>
#include <vector>

namespace vyx::platform::media {

// Every function of the library that the player calls: name, return, arguments.
#define VYX_PLAYER_FUNCTIONS(X)                                                                          \
    X(mpv_create, mpv_handle*, (void), ())                                                              \
    X(mpv_initialize, int, (mpv_handle * c), (c))                                                       \
    X(mpv_terminate_destroy, void, (mpv_handle * c), (c))                                               \
    X(mpv_set_option_string, int, (mpv_handle * c, const char* n, const char* d), (c, n, d))            \
    X(mpv_command, int, (mpv_handle * c, const char** a), (c, a))                                       \
    X(mpv_set_property, int, (mpv_handle * c, const char* n, mpv_format f, void* d), (c, n, f, d))      \
    X(mpv_set_property_string, int, (mpv_handle * c, const char* n, const char* d), (c, n, d))          \
    X(mpv_get_property, int, (mpv_handle * c, const char* n, mpv_format f, void* d), (c, n, f, d))      \
    X(mpv_wait_event, mpv_event*, (mpv_handle * c, double t), (c, t))                                   \
    X(mpv_set_wakeup_callback, void, (mpv_handle * c, void (*cb)(void*), void* d), (c, cb, d))          \
    X(mpv_free, void, (void* d), (d))                                                                   \
    X(mpv_render_context_create, int, (mpv_render_context * *r, mpv_handle * c, mpv_render_param * p),  \
      (r, c, p))                                                                                        \
    X(mpv_render_context_set_update_callback, void,                                                     \
      (mpv_render_context * r, mpv_render_update_fn f, void* d), (r, f, d))                             \
    X(mpv_render_context_update, uint64_t, (mpv_render_context * r), (r))                               \
    X(mpv_render_context_render, int, (mpv_render_context * r, mpv_render_param * p), (r, p))           \
    X(mpv_render_context_free, void, (mpv_render_context * r), (r))

namespace {

struct Library {
#define VYX_POINTER(name, ret, params, args) ret(*name) params = nullptr;
    VYX_PLAYER_FUNCTIONS(VYX_POINTER)
#undef VYX_POINTER
    bool loaded = false;
    std::string problem;
};

std::once_flag g_once;
std::atomic<bool> g_tried{false};
Library g_library;

void Load() {
    Library& L = g_library;
    const std::string name = PlayerLibraryName();
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        L.problem = why ? why : name + ": cannot be loaded";
        g_tried = true;
        return;
    }
    bool all = true;
#define VYX_RESOLVE(fn, ret, params, args)                               \
    L.fn = reinterpret_cast<ret(*) params>(::dlsym(handle, #fn));         \
    if (!L.fn) {                                                          \
        all = false;                                                      \
        if (L.problem.empty()) L.problem = name + ": " #fn " is missing"; \
    }
    VYX_PLAYER_FUNCTIONS(VYX_RESOLVE)
#undef VYX_RESOLVE
    // A library without every function is no player: none of it is used.
    L.loaded = all;
    g_tried = true;
}

const Library& Loaded() {
    std::call_once(g_once, Load);
    return g_library;
}

template <typename R>
R Failed() {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, int>) {
        return MPV_ERROR_UNINITIALIZED;
    } else {
        return R{};
    }
}

// The folders the dynamic loader looks in for a bare name, in its order:
// LD_LIBRARY_PATH, the folders of /etc/ld.so.conf.d, the system's own
// (the C library's folder among them).
std::vector<std::string> LoaderFolders() {
    std::vector<std::string> out;
    auto split = [&](const std::string& list) {
        std::size_t at = 0;
        while (at <= list.size()) {
            const std::size_t end = list.find_first_of(":;", at);
            const std::string d = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!d.empty()) out.push_back(d);
            if (end == std::string::npos) break;
            at = end + 1;
        }
    };
    if (const char* p = std::getenv("LD_LIBRARY_PATH")) split(p);
    std::ifstream conf("/etc/ld.so.conf");
    std::vector<std::string> confFiles;
    for (std::string line; std::getline(conf, line);)
        if (line.rfind("include ", 0) != 0 && !line.empty() && line[0] == '/') out.push_back(line);
    // The conf.d files name one folder a line.
    if (DIR* d = ::opendir("/etc/ld.so.conf.d")) {
        while (dirent* e = ::readdir(d)) {
            const std::string f = e->d_name;
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".conf") == 0) confFiles.push_back("/etc/ld.so.conf.d/" + f);
        }
        ::closedir(d);
    }
    for (const std::string& f : confFiles) {
        std::ifstream in(f);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '/') out.push_back(line);
    }
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::malloc), &info) && info.dli_fname) {
        std::string libc = info.dli_fname;
        if (const auto slash = libc.rfind('/'); slash != std::string::npos) {
            const std::string dir = libc.substr(0, slash);
            out.push_back(dir);
            if (dir.rfind("/usr/", 0) != 0) out.push_back("/usr" + dir);
        }
    }
    for (const char* d : {"/lib", "/usr/lib", "/usr/local/lib"}) out.push_back(d);
    return out;
}

bool IsFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string PlayerLibraryName() {
    const char* v = std::getenv("VYX_PLAYER_LIBRARY");
    return v && *v ? v : "libmpv.so.2";
}

bool LoadPlayerLibrary() { return Loaded().loaded; }

std::string PlayerLibraryProblem() {
    if (g_tried) return g_library.loaded ? "" : g_library.problem;
    const std::string name = PlayerLibraryName();
    if (name.find('/') != std::string::npos) return IsFile(name) ? "" : name + ": cannot open shared object file";
    for (const std::string& d : LoaderFolders())
        if (IsFile(d + "/" + name)) return "";
    return name + ": cannot open shared object file";
}

}  // namespace vyx::platform::media

// The library's functions as the player calls them, each passed on to the
// loaded library; without it they answer as a failed call would.
extern "C" {
#define VYX_FORWARD(fn, ret, params, args)                                \
    ret fn params {                                                       \
        const auto& L = vyx::platform::media::Loaded();                   \
        if (!L.loaded) return vyx::platform::media::Failed<ret>();        \
        return L.fn args;                                                 \
    }
VYX_PLAYER_FUNCTIONS(VYX_FORWARD)
#undef VYX_FORWARD
}
