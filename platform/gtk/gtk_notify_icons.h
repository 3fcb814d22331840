// The GTK desktop's notification-area icons: one status icon per (window,
// id) of the requests, and balloons as org.freedesktop.Notifications.
#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/gtk/gtk_desktop.h"

namespace vyx::platform::gtk {

struct GtkDesktop::NotifyIcons {
    struct Icon {
        NotifyIcons* owner = nullptr;
        ui::Hwnd window = 0;
        std::uint32_t id = 0;
        ui::MessageId message = 0;
        GtkStatusIcon* status = nullptr;
        bool embeddedOnce = false;  // the tray took it once
        bool lost = false;          // the tray went away since
        std::uint32_t notification = 0;  // the open balloon's id, 0 none
        bool closing = false;            // the program closes that balloon
        std::shared_ptr<const draw::Picture> picture;  // the one shown (held: its address names it)
        bool pictureSet = false;
        std::string tip;           // the tip the icon shows now
        bool tipHeld = false;      // GTK holds a tip: the icon has a tooltip
        gint64 tipAskedAt = 0;     // when GTK last asked for it (monotonic µs)
    };
    GtkDesktop* desktop = nullptr;
    std::map<std::pair<ui::Hwnd, std::uint32_t>, std::unique_ptr<Icon>> icons;
    // Balloons of deleted icons that the program is closing, by notification id.
    std::map<std::uint32_t, std::unique_ptr<Icon>> closing;
    guint closedSignal = 0, actionSignal = 0;
    GDBusConnection* subscribed = nullptr;

    ~NotifyIcons();
    void Post(const Icon& icon, std::uint32_t code) const;
    Icon* ByNotification(std::uint32_t id);
    void Subscribe(GDBusConnection* bus);
    void Apply(Icon& icon, const ui::NotifyIconRequest& r, std::uint32_t flags);
    void ApplyTip(Icon& icon, const std::string& tip);
    void ShowBalloon(Icon& icon, const ui::NotifyIconRequest& r, GDBusConnection* bus);
    void CloseBalloon(Icon& icon, GDBusConnection* bus);
};

// A picture as a pixbuf: straight alpha, icon masks applied. nullptr for none.
GdkPixbuf* PixbufFromPicture(const draw::Picture* picture);

}  // namespace vyx::platform::gtk
