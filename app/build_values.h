// The values a build of the program carries: its version, its product
// variant and its tool package. Kept here alone so a build changes one file.
#pragma once

#include <cstdint>
#include <string_view>

namespace modMain {

inline constexpr std::int32_t kVersionMajor = 1;
inline constexpr std::int32_t kVersionMinor = 0;
// Compared with the stored setting "Build" to tell a newer build.
inline constexpr std::int32_t kRevision = 100;

// The variant when neither the command line nor the environment names one.
inline constexpr std::int32_t kBuildVariant = 1;  // MainVariant

// The tool package beside the program and its exact size; size 0: this build
// ships no package.
inline constexpr std::string_view kToolPackageName = "VYXTools.pkz";
inline constexpr std::uint64_t kToolPackageSize = 0;

}  // namespace modMain
