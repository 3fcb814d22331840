// Shared libraries that the program loads when they are first needed rather
// than with the program (the player's, the media and the sound libraries): a
// start that shows no clip and plays no sound never pays for their loading.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace vyx::platform::system {

// Why the dynamic loader would not find `name`, "" when it would: a name
// with a "/" is a path taken as it is, a bare name is looked for where the
// loader looks. Nothing is loaded.
std::string LibraryFileProblem(const std::string& name);

// The names the environment variable `variable` lists, separated by ":"
// (names or paths); `builtIn` when it is unset or empty.
std::vector<std::string> LibraryNames(const char* variable, std::vector<std::string> builtIn);

// Opens `names` in turn into `handles`; each stays loaded for the rest of the
// run. False at the first that cannot be loaded, with the loader's reason in
// `problem`.
bool OpenLibraries(const std::vector<std::string>& names, std::vector<void*>& handles, std::string& problem);

// The address of `function` in the first of `handles` that has it; nullptr
// when none has it.
void* FindFunction(const std::vector<void*>& handles, const char* function);

// What a function of a library that could not be loaded answers: what a
// failed call would (`error` for a number, "" for a text, none otherwise).
template <typename R>
R FailedCall(int error) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, const char*>) {
        return "";
    } else if constexpr (std::is_same_v<R, int>) {
        return error;
    } else {
        return R{};
    }
}

// Libraries loaded at the first call that needs them, once, from any thread,
// with the functions the program calls from them. A table of those functions
// X(name, return, (parameters), (arguments)) gives, through the macros
// below, their numbers, their names and the program's own definitions,
// each passed on to the loaded library. Made once and never destroyed:
// objects that go at the program's exit still call into the libraries.
class LateLibraries {
public:
    using NameList = std::vector<std::string> (*)();
    // `names` gives the files to open, in order (read at the load);
    // `functions` the names to find in them.
    LateLibraries(NameList names, std::vector<const char*> functions);
    LateLibraries(const LateLibraries&) = delete;
    LateLibraries& operator=(const LateLibraries&) = delete;

    // Loads if no call did yet; false when a library cannot be loaded or
    // lacks a function (then none of them is used).
    bool Load();
    // The address of functions[i]; only after Load was true.
    void* Function(std::size_t i) const { return addresses_[i]; }
    // Why they cannot be used, "" when they may be. Before the first load it
    // only looks for the files where the loader would (nothing is loaded);
    // after a failed load it gives the loader's own reason.
    std::string Problem() const;

private:
    void LoadNow();

    NameList names_;
    std::vector<const char*> functions_;
    std::vector<void*> addresses_;
    std::once_flag once_;
    std::atomic<bool> tried_{false};
    bool ok_ = false;
    std::string problem_;
};

}  // namespace vyx::platform::system

#define VYX_LATE_INDEX(fn, ret, params, args) fn,
#define VYX_LATE_NAME(fn, ret, params, args) #fn,
// The definition of `fn`: the loaded library's function, or what a failed
// call answers (`error` for a number) when `libraries` cannot be loaded.
#define VYX_LATE_FORWARD(libraries, index, error, fn, ret, params, args)                        \
    ret fn params {                                                                            \
        vyx::platform::system::LateLibraries& L = libraries;                                   \
        if (!L.Load()) return vyx::platform::system::FailedCall<ret>(error);                   \
        return reinterpret_cast<ret(*) params>(L.Function(static_cast<std::size_t>(index::fn))) args; \
    }
