// GTK's own texts in the program's language, numbers still in "C".
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "platform/gtk/desktop_locale.h"
#include "platform/runtime/vb.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

// The label of the dialog's button for `response`, "" when there is none.
std::string ButtonLabel(GtkWidget* dialog, int response) {
    GtkWidget* b = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (!b || !GTK_IS_BUTTON(b)) return {};
    const char* text = gtk_button_get_label(GTK_BUTTON(b));
    return text ? text : "";
}

TEST(GtkLocale, DialogButtonsAreChineseAndNumbersStayC) {
    if (!ChineseMessagesAvailable())
        GTEST_SKIP() << "the zh_CN.UTF-8 locale is not generated (scripts/setup.sh makes it)";
    VYX_NEED_DISPLAY();  // initialises GTK, which sets the program's locale first
    // The colour chooser's buttons come from GTK's translations.
    GtkWidget* d = gtk_color_chooser_dialog_new("颜色", nullptr);
    const std::string cancel = ButtonLabel(d, GTK_RESPONSE_CANCEL);
    const std::string select = ButtonLabel(d, GTK_RESPONSE_OK);
    gtk_widget_destroy(d);
    EXPECT_EQ(cancel, "取消(_C)");
    EXPECT_EQ(select, "选择(_S)");
    // Numbers: the C notation in this process whatever the environment says.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 2.5);
    EXPECT_STREQ(text, "2.50");
    EXPECT_DOUBLE_EQ(std::strtod("1.25", nullptr), 1.25);
    EXPECT_EQ(vb::CStr(0.5), "0.5");
}

}  // namespace
}  // namespace vyx::platform::gtk
