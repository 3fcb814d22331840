// The font and colour choosers on GTK, each shown and cancelled, with a font
// that is installed and one that is not: GTK reports no warning or failed
// assertion, and a cancel answers nothing.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

namespace ui = vyx::platform::ui;

// GTK's warnings and failed assertions while `run` runs, with every dialog
// that maps cancelled once it has drawn.
std::vector<std::string> WarningsWhile(const std::function<void()>& run) {
    std::vector<std::string> seen;
    const char* const domains[] = {"Gtk", "Gdk", "GLib-GObject", "GLib", "Pango"};
    const GLogLevelFlags levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    auto record = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer out) {
        static_cast<std::vector<std::string>*>(out)->push_back(std::string(domain ? domain : "") + ": " + message);
    };
    std::vector<guint> handlers;
    for (const char* d : domains) handlers.push_back(g_log_set_handler(d, levels, record, &seen));
    const guint cancelling = g_timeout_add(
        50,
        [](gpointer) -> gboolean {
            GList* tops = gtk_window_list_toplevels();
            for (GList* l = tops; l; l = l->next)
                if (GTK_IS_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
                    gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_CANCEL);
            g_list_free(tops);
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    run();
    g_source_remove(cancelling);
    for (std::size_t i = 0; i < handlers.size(); ++i) g_log_remove_handler(domains[i], handlers[i]);
    return seen;
}

TEST(GtkChoosers, FontAndColourChoosersCancelWithoutGtkWarnings) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    ui::WindowSystem sys(host);
    GtkDesktop desktop(host);
    for (const char* family : {"DejaVu Sans", "Trebuchet MS", ""}) {
        SCOPED_TRACE(family);
        ui::FontDialogRequest r;
        r.initial.name = family;
        r.initial.size = 9;
        std::optional<ui::FontDialogResult> answer;
        for (const std::string& w : WarningsWhile([&] { answer = desktop.ChooseFont(r); })) ADD_FAILURE() << w;
        EXPECT_FALSE(answer);
    }
    ui::CustomColors custom{};
    std::optional<std::uint32_t> colour;
    for (const std::string& w : WarningsWhile([&] { colour = desktop.ChooseColor({0, 0x3060C0, true}, custom); }))
        ADD_FAILURE() << w;
    EXPECT_FALSE(colour);
}

}  // namespace
}  // namespace vyx::platform::gtk
