// The GTK open dialog's filters match as the program's filters do.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_desktop.h"

namespace vyx::platform::gtk {
namespace {

// Asks GTK directly whether a filter accepts a name, without a dialog or a file on disk, for a
// table of patterns and names.
bool Shows(GtkFileFilter* ff, const char* name) {
    GtkFileFilterInfo info{};
    info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    const std::string path = std::string("/tmp/") + name;
    info.filename = path.c_str();
    info.display_name = name;
    return gtk_file_filter_filter(ff, &info);
}

TEST(GtkFileFilter, StarDotStarShowsEveryFileAndPatternsIgnoreCase) {
    struct Case {
        std::vector<std::string> patterns;
        const char* name;
        bool shown;
    };
    // README has no dot and still passes *.*, while a.mp4.part fails *.mp4 because a pattern has
    // to cover the whole name.
    const Case cases[] = {
        {{"*.*"}, "README", true},       {{"*.*"}, "a.b", true},          {{"*.mp4"}, "A.MP4", true},
        {{"*.mp4"}, "a.mp4.part", false}, {{"*.mp4", "*.avi"}, "x.Avi", true}, {{"*.srt"}, "x.ass", false},
        {{"视频?.mkv"}, "视频1.MKV", true},
    };
    for (const Case& c : cases) {
        GtkFileFilter* ff = MakeFileFilter({"描述", c.patterns});
        // A new filter carries a floating reference; sinking it makes the test its owner, so the
        // unref below releases it.
        g_object_ref_sink(ff);
        EXPECT_EQ(Shows(ff, c.name), c.shown) << c.patterns[0] << " " << c.name;
        EXPECT_STREQ(gtk_file_filter_get_name(ff), "描述");
        g_object_unref(ff);
    }
}

}  // namespace
}  // namespace vyx::platform::gtk
