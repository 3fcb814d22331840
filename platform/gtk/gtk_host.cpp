#include "platform/gtk/gtk_host.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include <glib-unix.h>
#include <gdk/gdkx.h>

#include "platform/gtk/desktop_locale.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::gtk {

using namespace vyx::platform::ui;

bool DisplayAvailable(int* argc, char*** argv) {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!d || !*d) && (!w || !*w)) return false;
    static int known = -1;
    if (known >= 0) return known == 1;
    UseProgramLocale();
    // Everything here is drawn with cairo: GDK's GL probe at display open
    // would load the GL driver stack (on a server without GPU a software
    // rasteriser and its compiler) for nothing, a good part of a start. The
    // switch is read once, here; a GDK_GL the user set stays, and ours is
    // taken back so the tools and programs started later do not inherit it.
    const bool ownGlSwitch = std::getenv("GDK_GL") == nullptr;
    if (ownGlSwitch) ::setenv("GDK_GL", "disable", 0);
    known = gtk_init_check(argc, argv) ? 1 : 0;
    if (ownGlSwitch) ::unsetenv("GDK_GL");
    return known == 1;
}

struct GtkHost::Native {
    GtkHost* host = nullptr;
    Hwnd hwnd = 0;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkIMContext* im = nullptr;
    cairo_surface_t* image = nullptr;
    Rect rect;                // where we last put it
    bool shown = false;
    bool popup = false;
    bool inSizeMove = false;  // a window-manager move or resize is going on
    guint quietTimer = 0;
    std::uint8_t alpha = 255;
    std::optional<Region> shape;  // the shape the window was last given
    // What the window manager was last told of the window's frame.
    std::optional<DesktopFrame> frame;
    bool deletable = true;
    // The window manager shows it maximised (as it last said, or as we asked).
    bool maximized = false;
    // The window manager shows it iconified (as it last said, or as we asked).
    bool iconified = false;
    // What the window manager was last given of `frame` (a maximised
    // window's is kept resizable, see ToldFrame).
    std::optional<DesktopFrame> told;
    // The window manager's own drag runs while the button is held.
    bool desktopDrag = false;
    guint dragWatch = 0;
    // Shown a moment ago: the window manager's placement of the new window
    // (its first position reports) is no move of the user's.
    bool settling = false;
    std::string title;  // what the window manager was last given
    // The graphics context of the image requests, made at the first.
    GC gc = nullptr;
    Display* gcDisplay = nullptr;
};

namespace {

WindowSystem* Sys() { return WindowSystem::Current(); }

// The window's image at `size`; a new size starts a new image, which the
// window system then fills whole.
void SizeImage(GtkHost::Native* n, Size size) {
    if (n->image && (cairo_image_surface_get_width(n->image) != size.cx ||
                     cairo_image_surface_get_height(n->image) != size.cy)) {
        cairo_surface_destroy(n->image);
        n->image = nullptr;
    }
    if (!n->image && size.cx > 0 && size.cy > 0)
        n->image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
}

// Puts the `areas` of the image straight on the X window as image requests,
// which the server answers with nothing: cairo's upload of them through a
// shared-memory segment brings back a completion event for each, and each
// event wakes the next wait of the loop for nothing. False where the
// window's pixels are not the image's (another depth or channel order).
bool PutImageAreas(GtkHost::Native* n, GdkWindow* top, GdkWindow* area, const std::vector<Rect>& areas) {
    GdkVisual* visual = gdk_window_get_visual(area);
    guint32 red = 0, green = 0, blue = 0;
    if (!visual) return false;
    gdk_visual_get_red_pixel_details(visual, &red, nullptr, nullptr);
    gdk_visual_get_green_pixel_details(visual, &green, nullptr, nullptr);
    gdk_visual_get_blue_pixel_details(visual, &blue, nullptr, nullptr);
    if (gdk_visual_get_depth(visual) != 24 || gdk_visual_get_visual_type(visual) != GDK_VISUAL_TRUE_COLOR ||
        red != 0xFF0000u || green != 0xFF00u || blue != 0xFFu)
        return false;
    // The drawing area is a part of the toplevel's X window unless GDK gave
    // it one of its own.
    int ox = 0, oy = 0;
    GdkWindow* native = area;
    for (; native != top && !gdk_window_has_native(native); native = gdk_window_get_parent(native)) {
        int x = 0, y = 0;
        gdk_window_get_position(native, &x, &y);
        ox += x, oy += y;
    }
    Display* dpy = GDK_WINDOW_XDISPLAY(native);
    const Window xid = GDK_WINDOW_XID(native);
    if (!n->gc) {
        XGCValues values{};
        values.graphics_exposures = False;
        n->gc = XCreateGC(dpy, xid, GCGraphicsExposures, &values);
        n->gcDisplay = dpy;
    }
    // The image's pixels are 32-bit words 0x00RRGGBB in the machine's order.
    XImage img{};
    img.width = cairo_image_surface_get_width(n->image);
    img.height = cairo_image_surface_get_height(n->image);
    img.format = ZPixmap;
    img.data = reinterpret_cast<char*>(cairo_image_surface_get_data(n->image));
    img.byte_order = img.bitmap_bit_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    img.bitmap_unit = img.bitmap_pad = img.bits_per_pixel = 32;
    img.depth = 24;
    img.bytes_per_line = cairo_image_surface_get_stride(n->image);
    img.red_mask = red, img.green_mask = green, img.blue_mask = blue;
    if (!img.data || !XInitImage(&img)) return false;
    const Rect shown = Rect{0, 0, gdk_window_get_width(area), gdk_window_get_height(area)}.Intersect(
        {0, 0, img.width, img.height});
    for (const Rect& r : areas) {
        const Rect a = r.Intersect(shown);
        if (!a.IsEmpty())
            XPutImage(dpy, xid, n->gc, &img, a.left, a.top, a.left + ox, a.top + oy, static_cast<unsigned>(a.Width()),
                      static_cast<unsigned>(a.Height()));
    }
    return true;
}

// Puts the `areas` of the image on an X11 window at once, drawn together
// and sent in one flush. GTK's own redraw of a queued area runs a whole frame
// of the toplevel (its frame clock's phases, the window's background, the
// frame counter and, without a window manager, a round trip to the X server
// for its hints) for the few pixels of a progress step. Elsewhere, or while
// the window is not on the screen, false: the caller queues the areas.
bool DrawNow(GtkHost::Native* n, const std::vector<Rect>& areas) {
    if (areas.empty() || !gtk_widget_get_mapped(n->area)) return false;
    GdkWindow* top = gtk_widget_get_window(n->window);
    if (!top || !GDK_IS_X11_WINDOW(top) || !gdk_window_is_viewable(top)) return false;
    GdkWindow* area = gtk_widget_get_window(n->area);
    if (!area) return false;
    cairo_surface_flush(n->image);
    if (!PutImageAreas(n, top, area, areas)) {
        // Straight onto the window's own surface, which GDK keeps, clipped
        // to the drawing area: a drawing frame would first make a buffer of
        // the region and then copy it.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        cairo_t* cr = gdk_cairo_create(area);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (!cr) return false;
        for (const Rect& a : areas) cairo_rectangle(cr, a.left, a.top, a.Width(), a.Height());
        cairo_clip(cr);
        cairo_set_source_surface(cr, n->image, 0, 0);
        cairo_paint(cr);
        const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        if (!drawn) return false;
    }
    gdk_display_flush(gdk_window_get_display(top));
    return true;
}

// Copies the changed parts into the image and puts just them on the screen;
// false when GTK was asked to draw them at the loop's next turn instead.
bool ToImage(GtkHost::Native* n, const std::vector<PresentedPart>& parts) {
    if (!n->image) return true;
    cairo_surface_flush(n->image);
    unsigned char* data = cairo_image_surface_get_data(n->image);
    const int stride = cairo_image_surface_get_stride(n->image);
    const Rect bounds{0, 0, cairo_image_surface_get_width(n->image), cairo_image_surface_get_height(n->image)};
    std::vector<Rect> changed;
    for (const PresentedPart& p : parts) {
        const Rect a = p.area.Intersect(bounds);
        if (a.IsEmpty() || p.pixels.Width() != p.area.Width() || p.pixels.Height() != p.area.Height()) continue;
        for (int y = a.top; y < a.bottom; ++y)
            std::memcpy(data + y * stride + a.left * 4, p.pixels.Row(y - p.area.top) + (a.left - p.area.left),
                        static_cast<std::size_t>(a.Width()) * 4);
        cairo_surface_mark_dirty_rectangle(n->image, a.left, a.top, a.Width(), a.Height());
        changed.push_back(a);
    }
    if (!n->shown || changed.empty() || DrawNow(n, changed)) return true;
    for (const Rect& a : changed) gtk_widget_queue_draw_area(n->area, a.left, a.top, a.Width(), a.Height());
    return false;
}

cairo_region_t* ShapeOf(const Region& r) {
    cairo_region_t* reg = cairo_region_create();
    for (const Rect& part : r.Rects()) {
        cairo_rectangle_int_t run{part.left, part.top, part.Width(), part.Height()};
        cairo_region_union_rectangle(reg, &run);
    }
    return reg;
}

// A window whose frame pins its size is not resizable: the window manager
// offers no border drag and no maximise. Otherwise the limits are its
// geometry hints, and the drawing area asks for no size of its own, so that
// the window can also be made smaller.
bool Fixed(const GtkHost::Native* n) { return n->popup || (n->told && !n->told->resizable); }

void TellSize(GtkHost::Native* n, const Rect& r) {
    n->rect = r;
    if (Fixed(n)) gtk_widget_set_size_request(n->area, r.Width(), r.Height());
    else gtk_widget_set_size_request(n->area, -1, -1);
    gtk_window_resize(GTK_WINDOW(n->window), r.Width(), r.Height());
    gtk_window_move(GTK_WINDOW(n->window), r.left, r.top);
}

// A window manager drops the maximised state of a window that may not be
// sized or maximised (a page keeps the window at its size): while it is
// maximised, it is told a frame it may keep maximised, and the window's own
// frame once it is back in its normal state.
DesktopFrame ToldFrame(const GtkHost::Native* n) {
    DesktopFrame f = *n->frame;
    if (n->maximized && !f.maximizable) {
        f.resizable = f.maximizable = true;
        f.minSize = {1, 1};
        f.maxSize = {std::max(f.maxSize.cx, 32767), std::max(f.maxSize.cy, 32767)};
    }
    return f;
}

void ApplyFrame(GtkHost::Native* n) {
    if (n->popup || !n->frame) return;
    const DesktopFrame f = ToldFrame(n);
    if (n->told && *n->told == f) return;
    const bool sizesChanged = !n->told || !(n->told->minSize == f.minSize) || !(n->told->maxSize == f.maxSize) ||
                              n->told->resizable != f.resizable;
    n->told = f;
    if (f.closable != n->deletable) {
        n->deletable = f.closable;
        gtk_window_set_deletable(GTK_WINDOW(n->window), f.closable ? TRUE : FALSE);
    }
    // The title-bar commands, as the window manager's functions (after the
    // deletable flag, which sets them too).
    if (GdkWindow* gw = gtk_widget_get_window(n->window)) {
        int fn = GDK_FUNC_MOVE;
        if (f.resizable) fn |= GDK_FUNC_RESIZE;
        if (f.minimizable) fn |= GDK_FUNC_MINIMIZE;
        if (f.maximizable) fn |= GDK_FUNC_MAXIMIZE;
        if (f.closable) fn |= GDK_FUNC_CLOSE;
        gdk_window_set_functions(gw, static_cast<GdkWMFunction>(fn));
    }
    if (!sizesChanged) return;
    GdkGeometry g{};
    g.min_width = std::max(1, f.minSize.cx);
    g.min_height = std::max(1, f.minSize.cy);
    g.max_width = std::max(g.min_width, f.maxSize.cx);
    g.max_height = std::max(g.min_height, f.maxSize.cy);
    g.win_gravity = GDK_GRAVITY_STATIC;
    gtk_window_set_geometry_hints(
        GTK_WINDOW(n->window), nullptr, &g,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE | GDK_HINT_WIN_GRAVITY));
    gtk_window_set_resizable(GTK_WINDOW(n->window), Fixed(n) ? FALSE : TRUE);
    if (n->rect.Width() > 0 && !n->maximized) TellSize(n, n->rect);
}

void TellFrame(GtkHost::Native* n, const DesktopFrame& f) {
    if (n->popup || (n->frame && *n->frame == f)) return;
    n->frame = f;
    ApplyFrame(n);
}

// The left button as the X server holds it (also while another client has
// the pointer grabbed).
bool LeftButtonHeld(GtkHost::Native* n) {
    GdkWindow* gw = gtk_widget_get_window(n->window);
    GdkDisplay* d = gw ? gdk_window_get_display(gw) : nullptr;
    GdkDevice* pointer = d ? gdk_seat_get_pointer(gdk_display_get_default_seat(d)) : nullptr;
    if (!pointer) return false;
    GdkModifierType mask{};
    gdk_window_get_device_position(gdk_screen_get_root_window(gdk_window_get_screen(gw)), pointer, nullptr, nullptr,
                                   &mask);
    return (mask & GDK_BUTTON1_MASK) != 0;
}

}  // namespace

struct Callbacks {
    static gboolean Draw(GtkWidget*, cairo_t* cr, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        if (n->image) {
            cairo_set_source_surface(cr, n->image, 0, 0);
            cairo_paint(cr);
        }
        return TRUE;
    }
    static MouseButton Button(guint b) {
        return b == 3 ? MouseButton::Right : b == 2 ? MouseButton::Middle : MouseButton::Left;
    }
    static gboolean QueueButton(InputEvent::Kind kind, GdkEventButton* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        n->host->Queue({.kind = kind, .pt = n->host->ScreenPoint(n->hwnd, e->x, e->y), .button = Button(e->button)});
        return TRUE;
    }
    static gboolean Press(GtkWidget*, GdkEventButton* e, gpointer p) {
        if (e->type != GDK_BUTTON_PRESS || e->button > 3) return TRUE;  // the layer pairs double clicks itself
        return QueueButton(InputEvent::Kind::ButtonDown, e, p);
    }
    static gboolean Release(GtkWidget*, GdkEventButton* e, gpointer p) {
        if (e->button > 3) return TRUE;
        return QueueButton(InputEvent::Kind::ButtonUp, e, p);
    }
    static gboolean Motion(GtkWidget*, GdkEventMotion* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        InputEvent ev;
        ev.kind = InputEvent::Kind::MouseMove;
        ev.pt = n->host->ScreenPoint(n->hwnd, e->x, e->y);
        n->host->Queue(ev);
        return TRUE;
    }
    static gboolean Scroll(GtkWidget*, GdkEventScroll* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        int delta = 0;
        if (e->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
        else if (e->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
        else if (e->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-e->delta_y * WHEEL_DELTA);
        if (!delta) return TRUE;
        InputEvent mv;
        mv.kind = InputEvent::Kind::MouseMove;
        mv.pt = n->host->ScreenPoint(n->hwnd, e->x, e->y);
        n->host->Queue(mv);
        InputEvent ev;
        ev.kind = InputEvent::Kind::Wheel;
        ev.wheelDelta = delta;
        ev.pt = mv.pt;
        n->host->Queue(ev);
        return TRUE;
    }
    static gboolean Key(GtkWidget*, GdkEventKey* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        bool down = e->type == GDK_KEY_PRESS;
        int vk = VirtualKeyFromEvent(e->keyval, e->hardware_keycode);
        if (vk) {
            InputEvent ev;
            ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            ev.key = vk;
            n->host->Queue(ev);
        }
        bool ctrlOrAlt = (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
        if (!ctrlOrAlt && n->im && gtk_im_context_filter_keypress(n->im, e)) return TRUE;
        if (down) {
            if (int c = ControlCharFromKeyval(e->keyval)) {
                InputEvent ch;
                ch.kind = InputEvent::Kind::Char;
                ch.key = c;
                n->host->Queue(ch);
            }
        }
        return TRUE;
    }
    static void Commit(GtkIMContext*, gchar* text, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        for (const gchar* s = text; s && *s; s = g_utf8_next_char(s)) {
            gunichar c = g_utf8_get_char_validated(s, -1);
            if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
            InputEvent ch;
            ch.kind = InputEvent::Kind::Char;
            ch.key = static_cast<int>(c);
            n->host->Queue(ch);
        }
    }
    static gboolean Focus(GtkWidget*, GdkEventFocus* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        if (n->im) {
            if (e->in) gtk_im_context_focus_in(n->im);
            else gtk_im_context_focus_out(n->im);
        }
        if (e->in && !n->popup) {
            Hwnd h = n->hwnd;
            n->host->Later([h] {
                WindowSystem* s = Sys();
                if (s && s->IsWindow(h) && s->GetActiveWindow() != h && s->IsEnabled(h)) s->SetActiveWindow(h);
            });
        }
        return FALSE;
    }
    static gboolean Delete(GtkWidget*, GdkEvent*, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        Hwnd h = n->hwnd;
        n->host->Later([h] {
            if (WindowSystem* s = Sys(); s && s->IsWindow(h)) s->PostMessage(h, WM_SYSCOMMAND, SC_CLOSE);
        });
        return TRUE;  // the program decides
    }
    static gboolean Quiet(gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        n->quietTimer = 0;
        if (n->desktopDrag) return G_SOURCE_REMOVE;  // a rest of the hand; the release ends it
        // The end of the window manager's placement of a new window is no
        // end of a move of the user's.
        const bool userLoop = !n->settling;
        n->settling = false;
        Hwnd h = n->hwnd;
        n->inSizeMove = false;
        GtkHost* host = n->host;
        host->Later([h, host, userLoop] {
            WindowSystem* s = Sys();
            if (!s || !s->IsWindow(h)) return;
            if (userLoop) s->SendMessage(h, WM_EXITSIZEMOVE);
            // A size the window refused (its limits, which a window manager
            // may ignore) is given back, so that no part of it stays undrawn.
            auto it = host->natives_.find(h);
            if (!s->IsWindow(h) || it == host->natives_.end() || !it->second) return;
            const Rect ours = s->WindowRect(h);
            if (ours == it->second->rect || s->State(h) != WindowState::Normal) return;
            TellSize(it->second, ours);
            // GTK asked for this size already and would not ask again.
            if (GdkWindow* gw = gtk_widget_get_window(it->second->window))
                gdk_window_move_resize(gw, ours.left, ours.top, ours.Width(), ours.Height());
        });
        return G_SOURCE_REMOVE;
    }
    // Watches the button of the window manager's drag, which has the pointer.
    static gboolean DragWatch(gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        if (LeftButtonHeld(n)) return G_SOURCE_CONTINUE;
        n->dragWatch = 0;
        n->desktopDrag = false;
        RestartQuiet(n);  // the loop ends once the last configure event has come
        return G_SOURCE_REMOVE;
    }
    static void RestartQuiet(GtkHost::Native* n) {
        if (n->quietTimer) g_source_remove(n->quietTimer);
        n->quietTimer = g_timeout_add(GtkHost::kSizeMoveQuietMs, &Callbacks::Quiet, n);
    }
    static gboolean Configure(GtkWidget*, GdkEventConfigure* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        Rect now = Rect::FromSize(e->x, e->y, e->width, e->height);
        if (!n->shown || n->popup || n->iconified || now == n->rect) return FALSE;
        const bool sized = now.Width() != n->rect.Width() || now.Height() != n->rect.Height();
        n->rect = now;
        Hwnd h = n->hwnd;
        if (n->settling || n->maximized) {
            // The window manager places a new window or fits a maximised
            // one: the window takes the place, with no move or size loop.
            n->host->Later([h, now] {
                WindowSystem* s = Sys();
                if (s && s->IsWindow(h))
                    s->SetWindowPos(h, 0, now.left, now.top, now.Width(), now.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            });
            if (n->settling) RestartQuiet(n);
            return FALSE;
        }
        // The window manager moved or sized the window: the program sees a
        // move or size loop, ended by a short quiet period.
        bool starting = !n->inSizeMove;
        n->inSizeMove = true;
        n->host->Later([h, now, sized, starting] {
            WindowSystem* s = Sys();
            if (!s || !s->IsWindow(h)) return;
            if (starting) s->SendMessage(h, WM_ENTERSIZEMOVE);
            Rect r = now;
            s->SendMessage(h, sized ? WM_SIZING : WM_MOVING, sized ? WMSZ_BOTTOMRIGHT : 0, reinterpret_cast<LParam>(&r));
            s->SetWindowPos(h, 0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        });
        RestartQuiet(n);
        return FALSE;
    }
    // The window manager minimised, maximised or restored the window (its
    // title bar, a double click on it, a task bar): the window takes that
    // state, a minimise or restore as the system command Windows sends.
    static gboolean State(GtkWidget*, GdkEventWindowState* e, gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        Hwnd h = n->hwnd;
        const bool withdrawn = (e->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) != 0;
        if ((e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) && !withdrawn) {
            const bool iconified = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
            if (iconified != n->iconified) {
                n->iconified = iconified;
                n->host->Later([h, iconified] {
                    WindowSystem* s = Sys();
                    if (s && s->IsWindow(h) && s->IsIconic(h) != iconified)
                        s->SendMessage(h, WM_SYSCOMMAND, iconified ? SC_MINIMIZE : SC_RESTORE);
                });
            }
        }
        if (!(e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)) return FALSE;
        const bool maximized = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        if (maximized == n->maximized) return FALSE;
        // A window that may not leave its size (a page shows) stays maximised.
        if (!maximized && n->frame && !n->frame->maximizable && !n->frame->resizable) {
            gtk_window_maximize(GTK_WINDOW(n->window));
            return FALSE;
        }
        n->maximized = maximized;
        ApplyFrame(n);
        n->host->Later([h, maximized] {
            WindowSystem* s = Sys();
            if (!s || !s->IsWindow(h) || s->IsIconic(h)) return;
            const bool ours = s->State(h) == WindowState::Maximized;
            if (maximized != ours) s->ShowWindow(h, maximized ? SW_MAXIMIZE : SW_SHOWNORMAL);
        });
        return FALSE;
    }
    static void Drop(GtkWidget*, GdkDragContext* ctx, gint x, gint y, GtkSelectionData* data, guint, guint time,
                     gpointer p) {
        auto* n = static_cast<GtkHost::Native*>(p);
        // A window held off by a modal box tells the source the drop failed.
        if (WindowSystem* s = Sys(); s && s->IsWindow(n->hwnd) && !s->IsEnabled(n->hwnd)) {
            gtk_drag_finish(ctx, FALSE, FALSE, time);
            return;
        }
        gchar** uris = gtk_selection_data_get_uris(data);
        InputEvent ev;
        ev.kind = InputEvent::Kind::DropFiles;
        ev.pt = n->host->ScreenPoint(n->hwnd, x, y);
        for (gchar** u = uris; u && *u; ++u)
            if (gchar* f = g_filename_from_uri(*u, nullptr, nullptr)) {
                ev.files.emplace_back(f);
                g_free(f);
            }
        g_strfreev(uris);
        if (!ev.files.empty()) n->host->Queue(ev);
        gtk_drag_finish(ctx, !ev.files.empty(), FALSE, time);
    }
};

GtkHost::GtkHost() {
    // The main thread holds GLib's loop for the host's life: a source another
    // thread adds then wakes the loop, which a pump that leaves out its turn
    // sees (see NothingDue).
    ownsLoop_ = g_main_context_acquire(g_main_context_default());
}

GtkHost::~GtkHost() {
    for (auto& [h, n] : natives_) {
        if (n->quietTimer) g_source_remove(n->quietTimer);
        if (n->dragWatch) g_source_remove(n->dragWatch);
        if (n->im) g_object_unref(n->im);
        if (n->gc) XFreeGC(n->gcDisplay, n->gc);
        if (n->window) gtk_widget_destroy(n->window);
        if (n->image) cairo_surface_destroy(n->image);
        delete n;
    }
    natives_.clear();
    for (auto& [fd, w] : watched_)
        if (w->source) g_source_remove(w->source);
    watched_.clear();
    if (waitWatch_.source) g_source_remove(waitWatch_.source);
    if (ownsLoop_) g_main_context_release(g_main_context_default());
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

std::uint32_t GtkHost::TickCount() { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

namespace {
GdkMonitor* Primary() {
    GdkDisplay* d = gdk_display_get_default();
    if (!d) return nullptr;
    GdkMonitor* m = gdk_display_get_primary_monitor(d);
    return m ? m : gdk_display_get_monitor(d, 0);
}
}  // namespace

Size GtkHost::ScreenSize() {
    GdkMonitor* m = Primary();
    if (!m) return {1024, 768};
    GdkRectangle g;
    gdk_monitor_get_geometry(m, &g);
    return {g.x + g.width, g.y + g.height};
}

Rect GtkHost::WorkArea() {
    const std::int64_t now = g_get_monotonic_time() / 1000;
    if (workArea_ && now - workAreaAt_ < kWorkAreaMs) return *workArea_;
    GdkMonitor* m = Primary();
    if (!m) return {0, 0, 1024, 768};
    GdkRectangle g;
    gdk_monitor_get_workarea(m, &g);
    workArea_ = Rect::FromSize(g.x, g.y, g.width, g.height);
    workAreaAt_ = now;
    return *workArea_;
}

std::vector<ui::Monitor> GtkHost::Monitors() {
    std::vector<ui::Monitor> out;
    GdkDisplay* d = gdk_display_get_default();
    const int n = d ? gdk_display_get_n_monitors(d) : 0;
    for (int i = 0; i < n; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(d, i);
        if (!m) continue;
        GdkRectangle g, w;
        gdk_monitor_get_geometry(m, &g);
        gdk_monitor_get_workarea(m, &w);
        out.push_back({Rect::FromSize(g.x, g.y, g.width, g.height), Rect::FromSize(w.x, w.y, w.width, w.height)});
    }
    if (out.empty()) return Host::Monitors();
    return out;
}

std::optional<InputEvent> GtkHost::NextInput() {
    if (input_.empty()) return std::nullopt;
    InputEvent e = std::move(input_.front());
    input_.pop_front();
    return e;
}

bool GtkHost::WaitUntilOrReady(int fd, short events, std::uint32_t tick) {
    if (fd < 0) return false;
    WaitWatch& w = waitWatch_;
    if (w.source && (w.fd != fd || w.events != events)) {
        g_source_remove(w.source);
        w.source = 0;
    }
    // A watch that ran out stays for the next wait on the descriptor (a
    // tool's end, waited for report after report). poll() flags and
    // GIOCondition share their values on this system; the hang-up is always
    // reported, asked for or not.
    if (!w.source) {
        w.fd = fd;
        w.events = events;
        w.source = g_unix_fd_add(
            fd, static_cast<GIOCondition>(events | G_IO_HUP),
            [](gint, GIOCondition, gpointer p) -> gboolean {
                auto* me = static_cast<WaitWatch*>(p);
                me->ready = true;
                me->source = 0;
                return G_SOURCE_REMOVE;
            },
            &w);
    }
    w.ready = false;
    if (const std::int64_t now = g_get_monotonic_time(); answersDue_ > now) {
        const auto held = TickCount() + static_cast<std::uint32_t>((answersDue_ - now + 999) / 1000);
        xHeld_ = true;
        WaitUntilOr(static_cast<std::int32_t>(held - tick) < 0 ? held : tick, w.ready);
        xHeld_ = false;
    }
    answersDue_ = 0;
    WaitUntilOr(tick, w.ready);
    return true;
}

void GtkHost::WatchDescriptor(int fd, short events) {
    Touched();
    if (fd < 0) return;
    std::unique_ptr<Watched>& w = watched_[fd];
    if (!w) w = std::make_unique<Watched>();
    if (w->source && w->events == events) return;
    if (w->source) g_source_remove(w->source);
    w->host = this;
    w->events = events;
    // Reported once: the pump that follows takes what waits and watches on,
    // so a ready descriptor never keeps the main loop spinning.
    w->source = g_unix_fd_add(
        fd, static_cast<GIOCondition>(events | G_IO_HUP),
        [](gint, GIOCondition, gpointer p) -> gboolean {
            auto* me = static_cast<Watched*>(p);
            me->source = 0;
            me->host->watchedReady_ = true;
            return G_SOURCE_REMOVE;
        },
        w.get());
}

void GtkHost::UnwatchDescriptor(int fd) {
    Touched();
    auto it = watched_.find(fd);
    if (it == watched_.end()) return;
    if (it->second->source) g_source_remove(it->second->source);
    watched_.erase(it);
}

void GtkHost::Wake() {
    wakeRequested_.store(true);
    g_main_context_wakeup(nullptr);
}

bool GtkHost::WaitForInput(std::uint32_t timeoutMs) {
    // Only input ends this wait (a size-move loop ends without any); a ready
    // descriptor is the next pump's.
    const bool never = false;
    WaitUntilOr(TickCount() + timeoutMs, never, false);
    return Pending();
}

Point GtkHost::ScreenPoint(Hwnd h, double x, double y) const {
    WindowSystem* s = Sys();
    Rect r = s && s->IsWindow(h) ? s->WindowRect(h) : Rect{};
    return {r.left + static_cast<int>(x), r.top + static_cast<int>(y)};
}

void GtkHost::Present(Hwnd h, const std::vector<PresentedPart>& parts, const Rect& screenRect,
                      std::uint8_t alpha) {
    WindowSystem* s = Sys();
    if (!s) return;
    auto found = natives_.find(h);
    Native* n = found == natives_.end() ? nullptr : found->second;
    // A window shows once it has pixels.
    if (!n && (parts.empty() || screenRect.IsEmpty())) return;
    // Pixels put on the screen at once give GLib's loop nothing to do; the
    // rest (a new window, a title, a place, a frame, …) may.
    struct Seen {
        std::optional<DesktopFrame> told;
        bool maximized = false, iconified = false, shown = false;
        Rect rect{};
        std::uint8_t alpha = 0;
        bool shaped = false;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [](const Native* n) {
        return Seen{n->told, n->maximized, n->iconified, n->shown, n->rect, n->alpha, n->shape.has_value()};
    };
    bool titled = false;
    const bool existed = n != nullptr;
    const Seen before = existed ? seen(n) : Seen{};
    bool drawnNow = true;
    if (!n) {
        n = natives_[h] = new Native;
        n->host = this;
        n->hwnd = h;
        std::uint32_t style = s->GetWindowLong(h, GWL_STYLE), ex = s->GetWindowLong(h, GWL_EXSTYLE);
        n->popup = (ex & WS_EX_TOOLWINDOW) && !(style & WS_CAPTION);
        n->window = gtk_window_new(n->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        gtk_window_set_decorated(GTK_WINDOW(n->window), (style & WS_CAPTION) == WS_CAPTION);
        gtk_window_set_resizable(GTK_WINDOW(n->window), TRUE);
        // The window's place is its client area's, as the layer counts it,
        // not its frame's.
        gtk_window_set_gravity(GTK_WINDOW(n->window), GDK_GRAVITY_STATIC);
        if (ex & WS_EX_TOPMOST) gtk_window_set_keep_above(GTK_WINDOW(n->window), TRUE);
        if (ex & WS_EX_TOOLWINDOW) gtk_window_set_skip_taskbar_hint(GTK_WINDOW(n->window), TRUE);
        if (Hwnd owner = s->GetOwner(h)) {
            auto it = natives_.find(owner);
            if (it != natives_.end() && it->second && it->second->window)
                gtk_window_set_transient_for(GTK_WINDOW(n->window), GTK_WINDOW(it->second->window));
        }
        n->area = gtk_drawing_area_new();
        gtk_widget_set_can_focus(n->area, TRUE);
        gtk_container_add(GTK_CONTAINER(n->window), n->area);
        gtk_widget_add_events(n->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                           GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
        gtk_widget_add_events(n->window, GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK);
        g_signal_connect(n->area, "draw", G_CALLBACK(&Callbacks::Draw), n);
        g_signal_connect(n->area, "button-press-event", G_CALLBACK(&Callbacks::Press), n);
        g_signal_connect(n->area, "button-release-event", G_CALLBACK(&Callbacks::Release), n);
        g_signal_connect(n->area, "motion-notify-event", G_CALLBACK(&Callbacks::Motion), n);
        g_signal_connect(n->area, "scroll-event", G_CALLBACK(&Callbacks::Scroll), n);
        g_signal_connect(n->window, "key-press-event", G_CALLBACK(&Callbacks::Key), n);
        g_signal_connect(n->window, "key-release-event", G_CALLBACK(&Callbacks::Key), n);
        g_signal_connect(n->window, "focus-in-event", G_CALLBACK(&Callbacks::Focus), n);
        g_signal_connect(n->window, "focus-out-event", G_CALLBACK(&Callbacks::Focus), n);
        g_signal_connect(n->window, "delete-event", G_CALLBACK(&Callbacks::Delete), n);
        g_signal_connect(n->window, "configure-event", G_CALLBACK(&Callbacks::Configure), n);
        g_signal_connect(n->window, "window-state-event", G_CALLBACK(&Callbacks::State), n);
        static GtkTargetEntry uriTarget{const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_dest_set(n->area, GTK_DEST_DEFAULT_ALL, &uriTarget, 1, GDK_ACTION_COPY);
        g_signal_connect(n->area, "drag-data-received", G_CALLBACK(&Callbacks::Drop), n);
        n->im = gtk_im_multicontext_new();
        g_signal_connect(n->im, "commit", G_CALLBACK(&Callbacks::Commit), n);
        gtk_widget_realize(n->window);  // its X window takes the frame's functions before it maps
    }
    // A minimised window is iconified; its image and place stay for its
    // restore (the layer parks it far off the screen).
    const bool iconic = !n->popup && s->IsIconic(h);
    if (!n->popup) {
        // The window manager learns the state; a maximised window keeps its
        // normal place to go back to, also while it is iconified. The state
        // goes first: the frame told depends on it.
        const bool maximized = iconic ? n->maximized : s->State(h) == WindowState::Maximized;
        if (maximized != n->maximized) {
            n->maximized = maximized;
            if (maximized) {
                if (!n->shown)
                    if (auto placement = s->GetPlacement(h)) TellSize(n, placement->normalPosition);
                gtk_window_maximize(GTK_WINDOW(n->window));
            } else {
                gtk_window_unmaximize(GTK_WINDOW(n->window));
            }
        }
        if (auto pending = pendingFrames_.find(h); pending != pendingFrames_.end()) {
            TellFrame(n, pending->second);
            pendingFrames_.erase(pending);
        } else {
            ApplyFrame(n);
        }
        if (iconic != n->iconified) {
            n->iconified = iconic;
            if (iconic) gtk_window_iconify(GTK_WINDOW(n->window));
            else gtk_window_deiconify(GTK_WINDOW(n->window));
        }
    }
    const std::string title = s->GetWindowText(h);
    if (title.c_str() != n->title) {
        n->title = title.c_str();  // the text up to a NUL
        gtk_window_set_title(GTK_WINDOW(n->window), n->title.c_str());
        titled = true;
        answersDue_ = g_get_monotonic_time() + kAnswersGatherUs;
    }
    if (!iconic) {
        SizeImage(n, {screenRect.Width(), screenRect.Height()});
        drawnNow = ToImage(n, parts);
        // A window shown again (hidden at its minimise) asks for its place
        // again, or the window manager places it as a new one.
        if (!n->inSizeMove && !n->maximized && (!n->shown || !(screenRect == n->rect))) TellSize(n, screenRect);
    }
    if (alpha != n->alpha) {
        n->alpha = alpha;
        gtk_widget_set_opacity(n->window, alpha / 255.0);
    }
    // The shape only when it changed: the X server redoes the window's shape.
    const Region* region = s->WindowRegion(h);
    if (region ? !n->shape || !(*n->shape == *region) : n->shape.has_value()) {
        cairo_region_t* shape = region ? ShapeOf(*region) : nullptr;
        gtk_widget_shape_combine_region(n->window, shape);
        if (shape) cairo_region_destroy(shape);
        n->shape = region ? std::optional<Region>(*region) : std::nullopt;
    }
    if (!n->shown) {
        n->shown = true;
        if (!n->popup) {
            n->settling = true;
            Callbacks::RestartQuiet(n);
        }
        gtk_widget_show_all(n->window);
        if (!n->popup) gtk_widget_grab_focus(n->area);
        gtk_im_context_set_client_window(n->im, gtk_widget_get_window(n->area));
        CursorChanged(cursor_);
        gtk_widget_queue_draw(n->area);
        // The first picture goes out with the map request, not at the
        // loop's next turn, which a long step of the caller may hold up.
        if (iconic || !n->image ||
            !DrawNow(n, {Rect{0, 0, cairo_image_surface_get_width(n->image), cairo_image_surface_get_height(n->image)}}))
            gdk_display_flush(gtk_widget_get_display(n->window));
    }
    if (!drawnNow || titled || !existed || !(before == seen(n))) Touched();
}

bool GtkHost::BeginDesktopDrag(Hwnd h, bool sizing) {
    Touched();
    auto it = natives_.find(h);
    Native* n = it == natives_.end() ? nullptr : it->second;
    if (!n || n->popup || !n->shown || n->iconified) return false;
    GdkWindow* gw = gtk_widget_get_window(n->window);
    if (!gw || !GDK_IS_X11_WINDOW(gw)) return false;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gw)));
    if (!pointer) return false;
    int x = 0, y = 0;
    GdkModifierType mask{};
    gdk_window_get_device_position(gdk_screen_get_root_window(gdk_window_get_screen(gw)), pointer, &x, &y, &mask);
    n->settling = false;
    n->inSizeMove = true;  // the layer has begun the loop
    n->desktopDrag = true;
    if (mask & GDK_BUTTON1_MASK) {
        // GTK hands the pointer over to the window manager (or drags the
        // window itself where none runs).
        if (sizing)
            gtk_window_begin_resize_drag(GTK_WINDOW(n->window), GDK_WINDOW_EDGE_SOUTH_EAST, 1, x, y, GDK_CURRENT_TIME);
        else
            gtk_window_begin_move_drag(GTK_WINDOW(n->window), 1, x, y, GDK_CURRENT_TIME);
    }
    if (n->dragWatch) g_source_remove(n->dragWatch);
    n->dragWatch = g_timeout_add(kDragWatchMs, &Callbacks::DragWatch, n);
    return true;
}

bool GtkHost::DesktopDragRunning(Hwnd h) {
    auto it = natives_.find(h);
    return it != natives_.end() && it->second && (it->second->desktopDrag || it->second->inSizeMove);
}

void GtkHost::FrameChanged(Hwnd h, const DesktopFrame& f) {
    Touched();
    auto it = natives_.find(h);
    if (it == natives_.end() || !it->second) pendingFrames_[h] = f;  // told when it first shows
    else TellFrame(it->second, f);
}

void GtkHost::WindowHidden(Hwnd h) {
    Touched();
    auto it = natives_.find(h);
    if (it == natives_.end() || !it->second) return;
    it->second->shown = false;
    gtk_widget_hide(it->second->window);
}

void GtkHost::WindowDestroyed(Hwnd h) {
    Touched();
    pendingFrames_.erase(h);
    auto it = natives_.find(h);
    if (it == natives_.end()) return;
    Native* n = it->second;
    natives_.erase(it);
    if (!n) return;
    if (n->quietTimer) g_source_remove(n->quietTimer);
    if (n->dragWatch) g_source_remove(n->dragWatch);
    if (n->im) {
        gtk_im_context_set_client_window(n->im, nullptr);
        g_object_unref(n->im);
    }
    if (n->gc) XFreeGC(n->gcDisplay, n->gc);
    if (n->window) gtk_widget_destroy(n->window);
    if (n->image) cairo_surface_destroy(n->image);
    delete n;
}

void GtkHost::CursorChanged(int cursorId) {
    Touched();
    cursor_ = cursorId;
    GdkDisplay* d = gdk_display_get_default();
    if (!d) return;
    GdkCursorType t = GDK_LEFT_PTR;
    switch (cursorId) {
    case IDC_IBEAM: t = GDK_XTERM; break;
    case IDC_WAIT: t = GDK_WATCH; break;
    case IDC_HAND: t = GDK_HAND2; break;
    case IDC_SIZEALL: t = GDK_FLEUR; break;
    case IDC_SIZENWSE: t = GDK_BOTTOM_RIGHT_CORNER; break;
    default: break;
    }
    GdkCursor* c = gdk_cursor_new_for_display(d, t);
    for (auto& [h, n] : natives_)
        if (n && n->area && gtk_widget_get_window(n->area)) gdk_window_set_cursor(gtk_widget_get_window(n->area), c);
    if (c) g_object_unref(c);
}

GtkWindow* GtkHost::NativeWindow(Hwnd h) const {
    auto it = natives_.find(h);
    return it == natives_.end() || !it->second ? nullptr : GTK_WINDOW(it->second->window);
}

bool GtkHost::SaveScreenPng(const Rect& r, const std::string& path) {
    GdkWindow* root = gdk_get_default_root_window();
    if (!root || r.IsEmpty()) return false;
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, r.left, r.top, r.Width(), r.Height());
    if (!pb) return false;
    bool ok = gdk_pixbuf_save(pb, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pb);
    return ok;
}

}  // namespace vyx::platform::gtk
