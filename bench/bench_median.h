#pragma once
// The middle of a benchmark's samples: one run of a busy machine's slow
// spell moves it less than it moves a mean.
#include <algorithm>
#include <vector>

namespace vyx::bench {

// 0 for no samples; the upper middle of an even count.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace vyx::bench
