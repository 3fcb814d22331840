/*
 * Looks up the search address first and starts the shell launcher only when the engine name was
 * found.
 */
#include "app/web_search.h"

#include "platform/system/shell_launcher.h"

namespace modMain {

void WebSearch(std::intptr_t ownerWindow, std::string_view engineName, std::string_view query) {
    const auto address = WebSearchAddress(engineName, query);
    if (!address) return;
    vyx::platform::system::CurrentShellLauncher().Open(*address);
}

}  // namespace modMain
