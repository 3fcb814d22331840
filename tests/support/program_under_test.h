// The program's executable as the build names it for a test or benchmark
// target (VYX_PROGRAM), "" for a target that names none.
#pragma once

namespace vyx::testing {

#ifdef VYX_PROGRAM
inline constexpr const char* kProgram = VYX_PROGRAM;
#else
inline constexpr const char* kProgram = "";
#endif

}  // namespace vyx::testing
