// Screenshot tests on the real GTK host. Without a display a test runs its own
// program again under `xvfb-run -a` (1280x1024x24), filtered to itself, and
// passes or fails with that run; without xvfb-run it is skipped.
//
//   TEST(GtkList, PopupOpen) {
//       VYX_NEED_DISPLAY();
//       ... GtkHost host; ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gtk/gtk_host.h"

namespace vyx::testing {

// True when $DISPLAY names a display.
bool HaveDisplay();
// Runs this test program again under xvfb-run with --gtest_filter=`filter`;
// its exit code, or -1 when xvfb-run is missing or cannot start.
int RerunUnderXvfb(const std::string& filter);
// "Suite.Name" of the running test.
std::string CurrentTestName();

}  // namespace vyx::testing

#define VYX_NEED_DISPLAY()                                                                  \
    do {                                                                                    \
        if (!::vyx::testing::HaveDisplay()) {                                               \
            const int vyxRc = ::vyx::testing::RerunUnderXvfb(::vyx::testing::CurrentTestName()); \
            if (vyxRc < 0) GTEST_SKIP() << "no display and no xvfb-run";                    \
            EXPECT_EQ(vyxRc, 0) << "the run under xvfb-run failed";                         \
            return;                                                                         \
        }                                                                                   \
        if (!::vyx::platform::gtk::DisplayAvailable()) GTEST_SKIP() << "the display cannot be opened"; \
    } while (0)
