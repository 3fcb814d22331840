// The information panel on the recording main window: its lists real, the
// built-in pages registered, a recording shell.
#pragma once

#include <memory>

#include "panels/info/info_pages.h"
#include "panels/info/info_panel.h"
#include "platform/system/shell_launcher.h"
#include "tests/settings/recording_view.h"

namespace info_test {

namespace info = vyx::panels::info;

class InfoTest : public settings_test::ViewTest {
protected:
    std::unique_ptr<info::InfoPanel> panel;
    std::shared_ptr<vyx::platform::system::RecordingShellLauncher> shell =
        std::make_shared<vyx::platform::system::RecordingShellLauncher>();

    void SetUp() override {
        ViewTest::SetUp();
        panel = std::make_unique<info::InfoPanel>(view);
        info::SetCurrentInfoPanel(panel.get());
        info::RegisterBuiltInPages();
        vyx::platform::system::SetShellLauncher(shell);
        modMain::Program().HasDwmAbove6 = true;
    }
    void TearDown() override {
        vyx::platform::system::SetShellLauncher(nullptr);
        info::SetCurrentInfoPanel(nullptr);
        panel.reset();
        ViewTest::TearDown();
    }
    // The calls of the view from the one that equals `from` on.
    std::vector<std::string> CallsFrom(const std::string& from) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& c : view.calls) {
            on = on || c == from;
            if (on) out.push_back(c);
        }
        return out;
    }
    std::vector<std::string> Blends() const {
        std::vector<std::string> out;
        for (const auto& c : view.calls)
            if (c.rfind("Blend ", 0) == 0 || c.rfind("Sleep ", 0) == 0) out.push_back(c);
        return out;
    }
};

}  // namespace info_test
