// A form with list controls on a headless host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/list/ctl_listbox.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::controls::testing {

// The colours the list's paint tests give, as 0x00BBGGRR.
inline constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;

namespace ui = platform::ui;

// A solid picture of w × h in `colour`.
inline platform::draw::PicturePtr Solid(int w, int h, std::uint32_t colour) {
    auto dib = platform::draw::Dib::Create(w, -h);
    platform::draw::DeviceContext dc(dib);
    dc.FillRect({0, 0, w, h}, platform::draw::Brush::Solid(colour));
    return platform::draw::Picture::FromDib(dib);
}

class ListTest : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    std::vector<std::string> statuses;

    void SetUp() override {
        ASSERT_TRUE(form->Create("列表", 100, 100, 600, 400));
        form->SetScaleMode(ui::ScaleMode::Pixels);
        form->Show();
        sys.SetActiveWindow(form->hWnd());
    }
    // A list on the form, loaded from `bag` (run time unless `designer`).
    std::unique_ptr<ctlListbox> MakeList(const ui::PropertyBag& bag = {}, bool designer = false, int x = 10) {
        auto l = std::make_unique<ctlListbox>();
        l->Ambient().UserMode = !designer;
        EXPECT_TRUE(l->Create(form->hWnd(), form.get(), "ctlListbox1", static_cast<float>(x), 10, 200, 300));
        l->Status.Connect([this](const std::string& s) { statuses.push_back(s); });
        l->Load(bag);
        return l;
    }
};

}  // namespace vyx::controls::testing
