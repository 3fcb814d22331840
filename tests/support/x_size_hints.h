#pragma once
// What a window manager reads of a GTK window's sizes: its X window's
// normal hints (kept apart from the X headers, whose macros clash with the
// window layer's names).
#include <gtk/gtk.h>

namespace vyx::testing {

struct NormalHints {
    bool ok = false;  // the X window has the property
    bool hasMin = false, hasMax = false;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

NormalHints ReadNormalHints(GtkWindow* window);

}  // namespace vyx::testing
