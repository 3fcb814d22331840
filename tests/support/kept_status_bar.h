// A status-bar button for tests and benchmarks: it keeps what it is given
// and shows nothing.
#pragma once

#include <string>

#include "panels/status_and_player_views.h"

namespace vyx::testing {

struct KeptStatusBar : panels::StatusBarView {
    std::string caption;
    double max = 100, value = 0;
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& v) override { caption = v; }
    void SetRefresh(bool) override {}
    double Max() const override { return max; }
    void SetMax(double v) override { max = v; }
    double Value() const override { return value; }
    void SetValue(double v) override { value = v; }
};

}  // namespace vyx::testing
