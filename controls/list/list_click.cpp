// ClickIt: what a click on a row opens. The in-place editors build on it.
#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

void ctlListbox::ClickIt(std::int32_t, int, int, float, float) {}

}  // namespace vyx::controls
