/*
 * Sets the process locale once, ahead of GTK, whose own setlocale is switched off. The order
 * matters: LC_ALL first, then the two categories it would otherwise overwrite, with numbers kept
 * in "C" form.
 */
#include "platform/gtk/desktop_locale.h"

#include <clocale>
#include <locale.h>

#include <gtk/gtk.h>

namespace vyx::platform::gtk {

bool ChineseMessagesAvailable() {
    const locale_t l = ::newlocale(LC_MESSAGES_MASK, kChineseMessagesLocale, static_cast<locale_t>(nullptr));
    if (!l) return false;
    ::freelocale(l);
    return true;
}

void UseProgramLocale() {
    static bool done = false;
    if (done) return;
    done = true;
    gtk_disable_setlocale();
    std::setlocale(LC_ALL, "");
    if (ChineseMessagesAvailable()) std::setlocale(LC_MESSAGES, kChineseMessagesLocale);
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace vyx::platform::gtk
