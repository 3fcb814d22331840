// Shared libraries that the program loads when they are first needed rather
// than with the program (the player's, the media libraries): a start that
// shows no clip never pays for their loading.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace vyx::platform::media {

// Why the dynamic loader would not find `name`, "" when it would: a name
// with a "/" is a path taken as it is, a bare name is looked for where the
// loader looks. Nothing is loaded.
std::string LibraryFileProblem(const std::string& name);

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

}  // namespace vyx::platform::media
