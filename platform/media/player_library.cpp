#include "platform/media/player_library.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/media/late_library.h"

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
    std::vector<void*> handles;
    if (!OpenLibraries({name}, handles, L.problem)) {
        g_tried = true;
        return;
    }
    bool all = true;
#define VYX_RESOLVE(fn, ret, params, args)                               \
    L.fn = reinterpret_cast<ret(*) params>(FindFunction(handles, #fn));  \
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

}  // namespace

std::string PlayerLibraryName() {
    const char* v = std::getenv("VYX_PLAYER_LIBRARY");
    return v && *v ? v : "libmpv.so.2";
}

bool LoadPlayerLibrary() { return Loaded().loaded; }

std::string PlayerLibraryProblem() {
    if (g_tried) return g_library.loaded ? "" : g_library.problem;
    return LibraryFileProblem(PlayerLibraryName());
}

}  // namespace vyx::platform::media

// The library's functions as the player calls them, each passed on to the
// loaded library; without it they answer as a failed call would.
extern "C" {
#define VYX_FORWARD(fn, ret, params, args)                                \
    ret fn params {                                                       \
        const auto& L = vyx::platform::media::Loaded();                   \
        if (!L.loaded) return vyx::platform::media::FailedCall<ret>(MPV_ERROR_UNINITIALIZED); \
        return L.fn args;                                                 \
    }
VYX_PLAYER_FUNCTIONS(VYX_FORWARD)
#undef VYX_FORWARD
}
