/*
 * Shows a program's notification icons as GtkStatusIcon objects and their balloons through the
 * desktop's D-Bus notification service. GtkDesktop::NotifyIcon adds, changes and deletes icons,
 * which are kept by window and id; clicks, tooltip queries and balloon signals come back through
 * Post as messages to the icon's window. Balloons are asynchronous: ShowBalloon sends the request,
 * OnNotifyAnswered stores the id the service gave, and OnSignal later finds the icon by that id. A
 * deleted icon whose balloon is still up moves from `icons` to `closing` until the service reports
 * the close.
 */
#include "platform/gtk/gtk_notify_icons.h"

#include <algorithm>

#include "platform/ui/window_system.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // GtkStatusIcon is the tray icon GTK 3 has

namespace vyx::platform::gtk {

namespace {

using Icon = GtkDesktop::NotifyIcons::Icon;

// GDK numbers the buttons 1 left, 2 middle, 3 right; a button other than 2 or 3 counts as the left
// one, here and in UpCode.
std::uint32_t DownCode(guint button, bool twice) {
    if (button == 3) return twice ? ui::notify_code::RightDouble : ui::notify_code::RightDown;
    if (button == 2) return twice ? ui::notify_code::MiddleDouble : ui::notify_code::MiddleDown;
    return twice ? ui::notify_code::LeftDouble : ui::notify_code::LeftDown;
}
std::uint32_t UpCode(guint button) {
    return button == 3 ? ui::notify_code::RightUp : button == 2 ? ui::notify_code::MiddleUp : ui::notify_code::LeftUp;
}

gboolean OnPress(GtkStatusIcon*, GdkEventButton* e, gpointer p) {
    auto* icon = static_cast<Icon*>(p);
    // GDK sends a double click's second press as an ordinary press and then as GDK_2BUTTON_PRESS,
    // so the window gets Down, Up, Down, Double, Up. A triple press matches neither type and posts
    // nothing.
    if (e->type == GDK_BUTTON_PRESS || e->type == GDK_2BUTTON_PRESS)
        icon->owner->Post(*icon, DownCode(e->button, e->type == GDK_2BUTTON_PRESS));
    return TRUE;
}
gboolean OnRelease(GtkStatusIcon*, GdkEventButton* e, gpointer p) {
    auto* icon = static_cast<Icon*>(p);
    icon->owner->Post(*icon, UpCode(e->button));
    return TRUE;
}
// The pointer over the icon: GTK asks for its tooltip, which is the tip
// given last.
gboolean OnTooltip(GtkStatusIcon*, gint, gint, gboolean, GtkTooltip* tooltip, gpointer p) {
    auto* icon = static_cast<Icon*>(p);
    // ApplyTip reads this time to judge whether a tooltip may be on the screen.
    icon->tipAskedAt = g_get_monotonic_time();
    icon->owner->Post(*icon, ui::notify_code::MouseMove);
    if (icon->tip.empty()) return FALSE;
    gtk_tooltip_set_text(tooltip, icon->tip.c_str());
    return TRUE;
}
void OnEmbedded(GObject* o, GParamSpec*, gpointer p) {
    auto* icon = static_cast<Icon*>(p);
    const bool embedded = gtk_status_icon_is_embedded(GTK_STATUS_ICON(o));
    if (!embedded) {
        // Only an icon that has been in a tray and is still meant to be visible counts as lost;
        // one the program hid, or one that never found a tray, does not.
        if (icon->embeddedOnce && gtk_status_icon_get_visible(GTK_STATUS_ICON(o))) icon->lost = true;
        return;
    }
    icon->embeddedOnce = true;
    // The first embedding stops here, since nothing was lost before it. In, out, then in again
    // passes and tells the window once, so that it can add its icons anew.
    if (!icon->lost) return;
    icon->lost = false;
    // The tray came back.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current())
        sys->PostMessage(icon->window, sys->RegisterWindowMessage("TaskbarCreated"));
}

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member, GVariant* params,
              gpointer p) {
    auto* self = static_cast<GtkDesktop::NotifyIcons*>(p);
    // The type is checked first because g_variant_get must be given a format that matches the
    // value.
    if (g_strcmp0(member, "NotificationClosed") == 0 && g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0, reason = 0;
        g_variant_get(params, "(uu)", &id, &reason);
        if (Icon* icon = self->ByNotification(id)) {
            // Reason 3 is the specification's number for a close through CloseNotification. The
            // closing flag covers a service that gives another reason after CloseBalloon, so the
            // window still gets BalloonHide, not BalloonTimeout.
            const bool byProgram = reason == 3 || icon->closing;
            icon->notification = 0;
            icon->closing = false;
            self->Post(*icon, byProgram ? ui::notify_code::BalloonHide : ui::notify_code::BalloonTimeout);
            self->closing.erase(id);  // may free `icon`
        }
    } else if (g_strcmp0(member, "ActionInvoked") == 0 && g_variant_is_of_type(params, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        const gchar* key = nullptr;
        // "&s" borrows the string from `params`: it is not freed here and is valid only as long as
        // `params` is.
        g_variant_get(params, "(u&s)", &id, &key);
        if (Icon* icon = self->ByNotification(id); icon && g_strcmp0(key, "default") == 0)
            self->Post(*icon, ui::notify_code::BalloonUserClick);
    }
}

// What a Notify call carries to its answer, which may come after the icon or the whole NotifyIcons
// is gone. So the icon is named by its key, not by a pointer, and `self` may be used only while
// `alive` has not expired.
struct NotifyReply {
    std::weak_ptr<bool> alive;
    GtkDesktop::NotifyIcons* self;
    std::pair<ui::Hwnd, std::uint32_t> key;
};

void OnNotifyAnswered(GObject* source, GAsyncResult* res, gpointer p) {
    // Takes ownership at once, so that each return below frees the reply.
    std::unique_ptr<NotifyReply> reply(static_cast<NotifyReply*>(p));
    GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, nullptr);
    if (!v) return;  // no notification service: the balloon never shows
    guint32 id = 0;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE("(u)"))) g_variant_get(v, "(u)", &id);
    g_variant_unref(v);
    if (reply->alive.expired()) return;
    // The icon may have been deleted while the call was under way; then the answer is dropped.
    auto it = reply->self->icons.find(reply->key);
    if (it == reply->self->icons.end() || id == 0) return;
    it->second->notification = id;
    reply->self->Post(*it->second, ui::notify_code::BalloonShow);
}

// Gives the token whose lifetime stands for that of `self`: replies hold it weakly, the map holds
// it strongly. The destructor resets the slot but leaves it in the map, so a later object at the
// same address gets a fresh token. The map has no lock, so calls must stay on one thread.
std::shared_ptr<bool>& AliveToken(GtkDesktop::NotifyIcons* self) {
    static std::map<GtkDesktop::NotifyIcons*, std::shared_ptr<bool>> tokens;
    auto& t = tokens[self];
    if (!t) t = std::make_shared<bool>(true);
    return t;
}

}  // namespace

// Copies the bitmap into a new RGBA pixbuf that the caller must unref; nullptr without a picture
// or bitmap.
GdkPixbuf* PixbufFromPicture(const draw::Picture* picture) {
    if (!picture || !picture->Bitmap()) return nullptr;
    const draw::Dib& dib = *picture->Bitmap();
    const int w = dib.Width(), h = dib.Height();
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
    if (!pb) return nullptr;
    // Drawing cairo still holds back must reach the memory before the rows are read directly.
    cairo_surface_flush(dib.Surface());
    guchar* px = gdk_pixbuf_get_pixels(pb);
    const int stride = gdk_pixbuf_get_rowstride(pb);
    const bool alpha = dib.PerPixelAlpha();
    const bool icon = picture->Type() == draw::PictureType::Icon;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = dib.Row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = row[x];
            std::uint32_t a = alpha ? v >> 24 : 255;
            // An icon without per-pixel alpha takes its transparency from the mask: a set bit
            // makes the pixel clear.
            if (icon && picture->MaskBit(x, y) && !alpha) a = 0;
            guchar* o = px + y * stride + x * 4;
            auto channel = [&](int shift) {
                std::uint32_t c = (v >> shift) & 0xFF;
                // Cairo's colours are premultiplied by alpha, a pixbuf's are not, so the alpha is
                // divided out with rounding: channel 64 at alpha 128 gives (64 * 255 + 64) / 128 =
                // 128. Alpha 0 skips the division, and the cap keeps a channel larger than its
                // alpha within a byte.
                if (alpha && a) c = std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                return static_cast<guchar>(c);
            };
            o[0] = channel(16);
            o[1] = channel(8);
            o[2] = channel(0);
            o[3] = static_cast<guchar>(a);
        }
    }
    return pb;
}

GtkDesktop::NotifyIcons::~NotifyIcons() {
    *AliveToken(this) = false;
    // Drops the only lasting reference, so a Notify answer still to come finds its token expired
    // and leaves this object alone.
    AliveToken(this).reset();
    if (subscribed) {
        g_dbus_connection_signal_unsubscribe(subscribed, closedSignal);
        g_dbus_connection_signal_unsubscribe(subscribed, actionSignal);
    }
    for (auto& [key, icon] : icons)
        if (icon->status) {
            // The handlers go first: hiding the icon can change its embedded state, and OnEmbedded
            // would then run during the teardown.
            g_signal_handlers_disconnect_by_data(icon->status, icon.get());
            gtk_status_icon_set_visible(icon->status, FALSE);
            g_object_unref(icon->status);
        }
}

// The message carries the icon's id as its first parameter and the event code as its second.
// Nothing is posted once the window is gone.
void GtkDesktop::NotifyIcons::Post(const Icon& icon, std::uint32_t code) const {
    if (ui::WindowSystem* sys = ui::WindowSystem::Current(); sys && sys->IsWindow(icon.window))
        sys->PostMessage(icon.window, icon.message, icon.id, static_cast<ui::LParam>(code));
}

Icon* GtkDesktop::NotifyIcons::ByNotification(std::uint32_t id) {
    // 0 marks an icon without a balloon, so searching for it would match the first such icon.
    if (id == 0) return nullptr;
    for (auto& [key, icon] : icons)
        if (icon->notification == id) return icon.get();
    auto it = closing.find(id);
    return it == closing.end() ? nullptr : it->second.get();
}

// Subscribes once, on the first connection given; later calls return at once. The connection is
// kept without a reference of its own, so it must outlive this object.
void GtkDesktop::NotifyIcons::Subscribe(GDBusConnection* bus) {
    if (!bus || subscribed) return;
    subscribed = bus;
    closedSignal = g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.Notifications",
                                                      "NotificationClosed", "/org/freedesktop/Notifications", nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, this, nullptr);
    actionSignal = g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.Notifications", "ActionInvoked",
                                                      "/org/freedesktop/Notifications", nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, this, nullptr);
}

// Takes over only the fields whose flags are set and leaves the others as they were.
void GtkDesktop::NotifyIcons::Apply(Icon& icon, const ui::NotifyIconRequest& r, std::uint32_t flags) {
    if (flags & ui::notify_flags::Message) icon.message = r.callbackMessage;
    // The tray control sends its picture with every tip: the same picture
    // is not made into a pixbuf and set again.
    if ((flags & ui::notify_flags::Icon) && !(icon.pictureSet && r.icon == icon.picture)) {
        icon.picture = r.icon;
        // Tells a picture never set from one set to null, so a first request with a null picture
        // still gets the fallback icon.
        icon.pictureSet = true;
        if (GdkPixbuf* pb = PixbufFromPicture(r.icon.get())) {
            gtk_status_icon_set_from_pixbuf(icon.status, pb);
            g_object_unref(pb);
        } else {
            gtk_status_icon_set_from_icon_name(icon.status, "image-missing");
        }
    }
    if (flags & ui::notify_flags::Tip) ApplyTip(icon, r.tip);
}

// GTK asks the X server where the pointer is, through a grab of the server
// and a query down the window tree, each time an icon's tooltip text is set.
// A running task changes the tip at every progress report: the new tip is
// only kept, and the tooltip GTK asks for when the pointer comes is made
// from it. Only while a tooltip may be on the screen (GTK asked lately),
// or to give or take away the tooltip, is GTK told at once.
void GtkDesktop::NotifyIcons::ApplyTip(Icon& icon, const std::string& tip) {
    constexpr gint64 kShownMicroseconds = 10 * G_USEC_PER_SEC;
    // tipHeld says whether GTK has been given a tooltip; a repeated tip returns here only if that
    // agrees with it.
    if (tip == icon.tip && icon.tipHeld == !tip.empty()) return;
    icon.tip = tip;
    const bool asked = icon.tipAskedAt != 0 && g_get_monotonic_time() - icon.tipAskedAt < kShownMicroseconds;
    // With a tooltip held and last asked for 12 seconds ago, a change from "40%" to "41%" ends
    // here; asked for 3 seconds ago, it goes on to GTK.
    if (icon.tipHeld && !tip.empty() && !asked) return;
    gtk_status_icon_set_tooltip_text(icon.status, tip.empty() ? nullptr : tip.c_str());
    icon.tipHeld = !tip.empty();
}

void GtkDesktop::NotifyIcons::ShowBalloon(Icon& icon, const ui::NotifyIconRequest& r, GDBusConnection* bus) {
    if (!bus) return;
    Subscribe(bus);
    const char* iconName = r.balloonStyle == 3   ? "dialog-error"
                           : r.balloonStyle == 2 ? "dialog-warning"
                           : r.balloonStyle == 1 ? "dialog-information"
                                                 : "";
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // Actions go in pairs of key and label; "default" is the key OnSignal looks for to report a
    // click.
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "显示");
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // A timeout of 5000 is passed on as 5000 ms; 0, or 0x7FFFFFFF and above, becomes -1, which
    // leaves the time to the service.
    const gint32 expire = r.timeoutOrVersion > 0 && r.timeoutOrVersion < 0x7FFFFFFF
                              ? static_cast<gint32>(r.timeoutOrVersion)
                              : -1;
    auto* reply = new NotifyReply{AliveToken(this), this, {icon.window, icon.id}};
    // The current id goes along as the one to replace: 0 asks for a new balloon, another value
    // updates the one shown. The call does not block; OnNotifyAnswered frees `reply`, also when
    // the call fails or times out.
    g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify",
                           g_variant_new("(susssasa{sv}i)", "VYX", icon.notification, iconName,
                                         r.balloonTitle.c_str(), r.balloonText.c_str(), &actions, &hints, expire),
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &OnNotifyAnswered, reply);
}

void GtkDesktop::NotifyIcons::CloseBalloon(Icon& icon, GDBusConnection* bus) {
    if (!bus || icon.notification == 0) return;
    // The id stays set until NotificationClosed arrives, because ByNotification needs it to find
    // the icon then.
    icon.closing = true;
    g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "CloseNotification",
                           g_variant_new("(u)", icon.notification), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                           nullptr, nullptr);
}

bool GtkDesktop::NotifyIconEmbedded() const {
    if (!notify_) return false;
    for (auto& [key, icon] : notify_->icons)
        if (icon->status && gtk_status_icon_is_embedded(icon->status)) return true;
    return false;
}

// The state is created at the first call, whatever the operation. False means that Add met an
// existing key or that another operation met an unknown one.
bool GtkDesktop::NotifyIcon(ui::NotifyIconOp op, const ui::NotifyIconRequest& r) {
    if (!notify_) {
        notify_ = std::make_unique<NotifyIcons>();
        notify_->desktop = this;
    }
    const auto key = std::make_pair(r.window, r.id);
    auto it = notify_->icons.find(key);
    switch (op) {
    case ui::NotifyIconOp::Add: {
        if (it != notify_->icons.end()) return false;
        auto icon = std::make_unique<Icon>();
        icon->owner = notify_.get();
        icon->window = r.window;
        icon->id = r.id;
        icon->status = gtk_status_icon_new();
        // The handlers keep a plain pointer to the Icon. Moving the unique_ptr into the map leaves
        // the object where it is, so the pointer holds until the handlers are disconnected.
        g_signal_connect(icon->status, "button-press-event", G_CALLBACK(&OnPress), icon.get());
        g_signal_connect(icon->status, "button-release-event", G_CALLBACK(&OnRelease), icon.get());
        g_signal_connect(icon->status, "query-tooltip", G_CALLBACK(&OnTooltip), icon.get());
        g_signal_connect(icon->status, "notify::embedded", G_CALLBACK(&OnEmbedded), icon.get());
        // Message is applied even if the request lacks its flag, and all this comes before the
        // icon is made visible.
        notify_->Apply(*icon, r, r.flags | ui::notify_flags::Message);
        gtk_status_icon_set_visible(icon->status, TRUE);
        notify_->icons.emplace(key, std::move(icon));
        return true;  // shown where a tray is; TrayIconShown tells
    }
    case ui::NotifyIconOp::Modify:
        if (it == notify_->icons.end()) return false;
        notify_->Apply(*it->second, r, r.flags);
        // Without a bus no balloon is sent, yet the change itself still succeeds.
        if (r.flags & ui::notify_flags::Info) notify_->ShowBalloon(*it->second, r, Bus());
        return true;
    case ui::NotifyIconOp::Delete: {
        if (it == notify_->icons.end()) return false;
        std::unique_ptr<Icon> icon = std::move(it->second);
        // Erasing the key now lets the program add the same id again while the old balloon is
        // still closing.
        notify_->icons.erase(it);
        g_signal_handlers_disconnect_by_data(icon->status, icon.get());
        gtk_status_icon_set_visible(icon->status, FALSE);
        g_object_unref(icon->status);
        icon->status = nullptr;
        if (icon->notification != 0 && Bus()) {
            // Deleting the icon takes its balloon away; the answer still reaches the window.
            notify_->CloseBalloon(*icon, Bus());
            const std::uint32_t id = icon->notification;
            // Keeps the Icon alive until OnSignal has posted the close and erases it; without a
            // balloon it is freed on leaving this case.
            notify_->closing[id] = std::move(icon);
        }
        return true;
    }
    case ui::NotifyIconOp::SetVersion: return it != notify_->icons.end();
    }
    return false;
}

}  // namespace vyx::platform::gtk
