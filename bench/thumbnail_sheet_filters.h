#pragma once
// The 4x4 sheet both thumbnail benches make, and the ffmpeg filters that
// make the same sheet: the same 16 times (duration / 17 x i), one frame each.
#include <cstdio>
#include <string>

namespace vyx::bench::sheet {

constexpr int kColumns = 4, kRows = 4, kCellWidth = 320;
constexpr double kSeconds = 60;

inline std::string FfmpegFilters() {
    std::string select = "select='";
    const int cells = kColumns * kRows;
    for (int k = 1; k <= cells; ++k) {
        const double t = kSeconds / (cells + 1) * k;
        if (k > 1) select += "+";
        char buf[96];
        std::snprintf(buf, sizeof buf, "between(t\\,%.4f\\,%.4f)", t, t + 0.0399);
        select += buf;
    }
    select += "'";
    return select + ",scale=" + std::to_string(kCellWidth) + ":180,tile=" + std::to_string(kColumns) + "x" +
           std::to_string(kRows) + ":margin=8:padding=8";
}

}  // namespace vyx::bench::sheet
