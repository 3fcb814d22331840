// What every handler of the main window shares: a step whose failure is
// skipped, a stored setting, the questions through the one message box and
// the file manager.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/runtime/guarded_step.h"

namespace vyx::mainwindow {

// Runs one step; a failure skips it and the handler goes on.
template <typename F>
void Guarded(F&& step) noexcept {
    GuardedStep(std::forward<F>(step));
}

// Stores a setting under the program's settings key.
void SaveValue(const std::string& key, const std::string& value);
// The message box over the main window, titled with the display name.
std::int32_t Ask(const std::string& text, std::uint32_t style);
// The folder in the file manager, or a file shown selected in its folder;
// when no file manager answered, a message box says so, once the file
// manager or the opener has told, while the window goes on.
void OpenFolder(const std::string& folder);
void ShowInFolder(const std::string& file);

}  // namespace vyx::mainwindow
