// The main window's controls that a running conversion switches off.
#pragma once

#include <vector>

namespace vyx::taskrun {

struct RunLockedControl {
    const char* name;
    std::vector<int> elements;  // {-1}: the control is not an array
};

// In the order they are switched: the tool buttons but Start, options and
// about; the player transport; the output row; the split fields' buttons;
// the info list; the settings summary.
const std::vector<RunLockedControl>& RunLockedControls();

}  // namespace vyx::taskrun
