#pragma once
// The middle of a benchmark's samples: one run of a busy machine's slow
// spell moves it less than it moves a mean; and the pairs of sides measured
// in turn.
#include <algorithm>
#include <vector>

namespace vyx::bench {

// 0 for no samples; the upper middle of an even count.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs both sides of pair `i`, the side that goes first alternating with `i`:
// a slow spell of the machine then falls on both sides of the pairs.
template <class A, class B>
void RunPairAlternately(int i, const A& a, const B& b) {
    if (i % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

}  // namespace vyx::bench
