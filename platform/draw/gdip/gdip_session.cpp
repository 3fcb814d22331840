/*
 * Hands out increasing session tokens and keeps the open ones in a set, where erasing an unknown
 * token changes nothing.
 */
#include <set>

#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/gdip_types.h"

namespace vyx::platform::draw::gdip {
namespace {
std::set<std::uintptr_t> g_tokens;
// Counts from 1, apart from the 0 that a failed Startup leaves.
std::uintptr_t g_next = 1;
}  // namespace

Status Startup(std::uintptr_t& token) {
    token = 0;
    if (GdiPlusUnavailable()) return Status::Win32Error;
    token = g_next++;
    g_tokens.insert(token);
    return Status::Ok;
}

void Shutdown(std::uintptr_t token) { g_tokens.erase(token); }

int OpenSessions() { return static_cast<int>(g_tokens.size()); }

}  // namespace vyx::platform::draw::gdip
