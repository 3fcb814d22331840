/*
 * Defines the libmpv functions the player calls as forwarders into a library loaded at run time.
 * One macro list yields the index enum, the names to look up and the forwarders, so a newly used
 * function needs just one new entry there. All of them share the single loader object that
 * Library() returns, as do the load and problem queries.
 */
#include "platform/media/player_library.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstdlib>
#include <vector>

#include "platform/system/late_library.h"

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

namespace player_library {

// Expanded from the same list as the names given to the loader, so an index and its name keep the
// same place.
enum class Function { VYX_PLAYER_FUNCTIONS(VYX_LATE_INDEX) };

// Built on first use and deliberately never deleted, so forwarders still work while static objects
// are destroyed at exit. The name comes from a function, so the environment is read when the
// loader asks for it.
system::LateLibraries& Library() {
    static auto* library = new system::LateLibraries(
        [] { return std::vector<std::string>{PlayerLibraryName()}; }, {VYX_PLAYER_FUNCTIONS(VYX_LATE_NAME)});
    return *library;
}

}  // namespace player_library

std::string PlayerLibraryName() {
    // A variable that is set but empty counts as unset.
    const char* v = std::getenv("VYX_PLAYER_LIBRARY");
    return v && *v ? v : "libmpv.so.2";
}

bool LoadPlayerLibrary() { return player_library::Library().Load(); }

std::string PlayerLibraryProblem() { return player_library::Library().Problem(); }

}  // namespace vyx::platform::media

// The library's functions as the player calls them, each passed on to the
// loaded library; without it they answer as a failed call would.
extern "C" {
// MPV_ERROR_UNINITIALIZED is negative, so the player's "< 0" checks treat a missing library like
// any other failed call.
#define VYX_FORWARD(fn, ret, params, args)                                                            \
    VYX_LATE_FORWARD(vyx::platform::media::player_library::Library(), vyx::platform::media::player_library::Function, \
                     MPV_ERROR_UNINITIALIZED, fn, ret, params, args)
// Each signature in the list must match the one in libmpv's headers, which are included above; a
// differing one does not compile.
VYX_PLAYER_FUNCTIONS(VYX_FORWARD)
#undef VYX_FORWARD
}
