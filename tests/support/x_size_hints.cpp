/*
 * Reads a GTK window's size hints back from the X server, as a window manager would see them.
 */
#include "tests/support/x_size_hints.h"

#include <gdk/gdkx.h>
#include <X11/Xutil.h>

namespace vyx::testing {

NormalHints ReadNormalHints(GtkWindow* window) {
    NormalHints h;
    GdkWindow* gw = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    // An unrealised window has no GdkWindow yet, so the result keeps ok false.
    if (!gw) return h;
    XSizeHints x{};
    long supplied = 0;
    if (!XGetWMNormalHints(GDK_WINDOW_XDISPLAY(gw), GDK_WINDOW_XID(gw), &x, &supplied)) return h;
    h.ok = true;
    h.hasMin = (x.flags & PMinSize) != 0;
    h.hasMax = (x.flags & PMaxSize) != 0;
    h.minWidth = x.min_width, h.minHeight = x.min_height, h.maxWidth = x.max_width, h.maxHeight = x.max_height;
    return h;
}

}  // namespace vyx::testing
