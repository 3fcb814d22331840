/*
 * Defines PulseAudio's client functions under their own names and passes each call to libraries
 * loaded at run time. One macro list drives everything: it is expanded once into an enum, once
 * into the names to look up and once into the forwarding functions, so a function is added or
 * removed in a single place. The forwarders, LoadSoundLibrary and SoundLibraryProblem all work on
 * the one loader object that Libraries() returns, and so share its state.
 */
#include "platform/audio/sound_library.h"

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include "platform/system/late_library.h"

namespace vyx::platform::audio {

// Every function of the libraries that the program calls: name, return, arguments.
#define VYX_SOUND_FUNCTIONS(X)                                                                                 \
    X(pa_simple_new, pa_simple*,                                                                              \
      (const char* server, const char* name, pa_stream_direction_t dir, const char* dev,                      \
       const char* stream_name, const pa_sample_spec* ss, const pa_channel_map* map,                          \
       const pa_buffer_attr* attr, int* error),                                                               \
      (server, name, dir, dev, stream_name, ss, map, attr, error))                                            \
    X(pa_simple_free, void, (pa_simple * s), (s))                                                             \
    X(pa_simple_write, int, (pa_simple * s, const void* data, size_t bytes, int* error), (s, data, bytes, error)) \
    X(pa_simple_read, int, (pa_simple * s, void* data, size_t bytes, int* error), (s, data, bytes, error))   \
    X(pa_simple_drain, int, (pa_simple * s, int* error), (s, error))                                          \
    X(pa_simple_flush, int, (pa_simple * s, int* error), (s, error))                                          \
    X(pa_sample_spec_valid, int, (const pa_sample_spec* spec), (spec))                                        \
    X(pa_mainloop_new, pa_mainloop*, (void), ())                                                              \
    X(pa_mainloop_get_api, pa_mainloop_api*, (pa_mainloop * m), (m))                                          \
    X(pa_mainloop_prepare, int, (pa_mainloop * m, int timeout), (m, timeout))                                 \
    X(pa_mainloop_poll, int, (pa_mainloop * m), (m))                                                          \
    X(pa_mainloop_dispatch, int, (pa_mainloop * m), (m))                                                      \
    X(pa_mainloop_free, void, (pa_mainloop * m), (m))                                                         \
    X(pa_context_new, pa_context*, (pa_mainloop_api * mainloop, const char* name), (mainloop, name))          \
    X(pa_context_connect, int,                                                                                \
      (pa_context * c, const char* server, pa_context_flags_t flags, const pa_spawn_api* api),                \
      (c, server, flags, api))                                                                                \
    X(pa_context_get_state, pa_context_state_t, (const pa_context* c), (c))                                   \
    X(pa_context_disconnect, void, (pa_context * c), (c))                                                     \
    X(pa_context_unref, void, (pa_context * c), (c))                                                          \
    X(pa_context_get_sink_info_by_name, pa_operation*,                                                        \
      (pa_context * c, const char* name, pa_sink_info_cb_t cb, void* userdata), (c, name, cb, userdata))      \
    X(pa_context_set_sink_volume_by_name, pa_operation*,                                                      \
      (pa_context * c, const char* name, const pa_cvolume* volume, pa_context_success_cb_t cb, void* userdata), \
      (c, name, volume, cb, userdata))                                                                        \
    X(pa_operation_get_state, pa_operation_state_t, (const pa_operation* o), (o))                             \
    X(pa_operation_cancel, void, (pa_operation * o), (o))                                                     \
    X(pa_operation_unref, void, (pa_operation * o), (o))                                                      \
    X(pa_cvolume_max, pa_volume_t, (const pa_cvolume* a), (a))                                                \
    X(pa_cvolume_set, pa_cvolume*, (pa_cvolume * a, unsigned channels, pa_volume_t v), (a, channels, v))

namespace sound_library {

// The enumerators and the name list given to LateLibraries below come from the same macro list, so
// both keep the same order. Writing either by hand would let a function and its name drift apart.
enum class Function { VYX_SOUND_FUNCTIONS(VYX_LATE_INDEX) };

// The loader is made at the first call, which the language makes safe when several threads arrive
// together. It is never deleted, so a destructor that still makes a PulseAudio call while the
// process exits finds it alive. SoundLibraryNames is passed as a function and is not called here.
system::LateLibraries& Libraries() {
    static auto* libraries = new system::LateLibraries(SoundLibraryNames, {VYX_SOUND_FUNCTIONS(VYX_LATE_NAME)});
    return *libraries;
}

}  // namespace sound_library

std::vector<std::string> SoundLibraryNames() {
    // libpulse-simple needs libpulse: it is opened first.
    return system::LibraryNames("VYX_SOUND_LIBRARIES", {"libpulse.so.0", "libpulse-simple.so.0"});
}

// Works on the same object as the forwarders, so a load made here serves their calls too.
bool LoadSoundLibrary() { return sound_library::Libraries().Load(); }

std::string SoundLibraryProblem() { return sound_library::Libraries().Problem(); }

}  // namespace vyx::platform::audio

// The libraries' functions as the program calls them, each passed on to the
// loaded library; without it they answer as a failed call would (no stream,
// no context, no operation), as when no server answers.
extern "C" {
// The params and args entries keep their parentheses so that a list with commas travels as one
// macro argument: pa_simple_drain brings (pa_simple * s, int* error) and (s, error). The -1
// follows PulseAudio's habit of reporting failure from calls such as pa_simple_write by a negative
// int.
#define VYX_FORWARD(fn, ret, params, args)                                                                  \
    VYX_LATE_FORWARD(vyx::platform::audio::sound_library::Libraries(), vyx::platform::audio::sound_library::Function, \
                     -1, fn, ret, params, args)
// Each definition must match the declaration in the PulseAudio headers included above, as two C
// functions of one name cannot differ in their parameters. A call to a function missing from the
// list would not link.
VYX_SOUND_FUNCTIONS(VYX_FORWARD)
#undef VYX_FORWARD
}
