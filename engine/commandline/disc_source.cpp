#include "engine/commandline/disc_source.h"

#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {
bool IsDriveLetter(std::string_view path) { return !path.empty() && path.back() == ':'; }
}  // namespace

bool IsDiscSource(std::string_view path) { return IsDriveLetter(path) || path.starts_with("/dev/"); }

std::string DiscDevice(std::string_view path) {
    return IsDriveLetter(path) ? vb::LCase(path) + "/" : std::string(path);
}

}  // namespace vyx::engine
