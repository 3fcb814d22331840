// A test on the headless host with its scripted desktop (dialogs, menus and
// message boxes answered from a script) and a private folder.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

class HeadlessDesktopTest : public ::testing::Test {
protected:
    TempDir dir;
    platform::ui::HeadlessHost host;
    platform::ui::WindowSystem sys{host};
    platform::ui::HeadlessDesktop desktop;
    platform::ui::ScopedDesktop scopedDesktop{desktop};
};

}  // namespace vyx::testing
